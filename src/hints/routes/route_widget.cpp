// The route widget, its presenter, and the two radars that follow the route's hints into the widget's own radar view.

#include "hints/routes/route_widget.h"

#include "hints/radar/radars.h"
#include "platform/animation/animator.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "player/api/controls.h"
#include "player/input/button_views.h"

namespace Tolbarrows::Game::Hints {

// The widget.

void RouteHintsWidgetView::Awake() {
    // Each button and the restarter may be absent. A missing one only leaves out its subscription,
    // and the rest of the widget works on.
    View::Awake();
    if (buttonHideShowWidget)
        buttonHideShowWidget->onClick.Subscribe(this, &RouteHintsWidgetView::CollapseOrExpand);
    if (buttonUnlockHint)
        buttonUnlockHint->onClick.Subscribe(this, &RouteHintsWidgetView::UnlockHintButton);
    if (buttonNextHint)
        buttonNextHint->onClick.Subscribe(this, &RouteHintsWidgetView::NextHint);
    if (buttonPrevHint)
        buttonPrevHint->onClick.Subscribe(this, &RouteHintsWidgetView::PrevHint);
    if (buttonToggleRadar)
        buttonToggleRadar->onClick.Subscribe(this, &RouteHintsWidgetView::ToggleRadar);
    if (gameRestarter)
        gameRestarter->OnStartGame.Subscribe(this, &RouteHintsWidgetView::StartGame);
}

// Enabling the widget decides afresh whether there is a route to show, so a route chosen while it
// was disabled is picked up here.
void RouteHintsWidgetView::OnEnable() {
    Initialize();
}

void RouteHintsWidgetView::StartGame() {
    // Nothing is on display until the route announces this game's first hint.
    routeMission = {};
    // With both references empty, HasHint() is false, and the browse, unlock and radar presses
    // return early until ShowHint stores a new pair.
    routeHint = {};
    Initialize();
}

// Free play counts as having no route. A true result also guarantees that routeHintsManager is
// set, which Initialize relies on when it reads the radar switch.
bool RouteHintsWidgetView::HasRoute() const {
    return routeManager && routeHintsManager && routeManager->CurrentRoute() != IRouteManager::freeRoute;
}

// Runs on enabling and at the start of a game. The shows and hides are detached, so this returns
// without waiting for them to finish.
void RouteHintsWidgetView::Initialize() {
    if (!HasRoute()) {
        Detach(Hide(Token()));
        return;
    }
    Detach(Show(Token()));
    if (radarView)
        Detach(radarView->Show(Token()));
    // Hard starts folded. The other difficulties leave the fold as it was; nothing here opens a
    // widget that was folded before.
    if (settings->DifficultyMode() == DifficultyMode::Hard)
        Collapse();
    if (checkRadar)
        checkRadar->EnableComponent(routeHintsManager->IsRadarEnabled());
}

void RouteHintsWidgetView::Collapse() {
    if (animator)
        animator->Play(closeState);
    // The flag is set even without an animator, so CollapseOrExpand still alternates between the
    // two states.
    showed = false;
}

void RouteHintsWidgetView::Expand() {
    if (animator)
        animator->Play(openState);
    showed = true;
}

void RouteHintsWidgetView::CollapseOrExpand() {
    if (showed)
        Collapse();
    else
        Expand();
}

// If either argument is null, the hint already on display stays. The pair is stored before drawing
// because ShowUnlocked and ShowLocked read the members. The lock is asked for on each call, so
// passing the same hint again after it was unlocked turns the locked layout into the unlocked one.
void RouteHintsWidgetView::ShowHint(Ref<IRouteMission> mission, Ref<IRouteHint> hint) {
    if (!mission || !hint)
        return;
    routeMission = std::move(mission);
    routeHint = std::move(hint);
    if (routeHint->Unlocked())
        ShowUnlocked();
    else
        ShowLocked();
}

// Counterpart of ShowLocked: the lock text, unlock button, icon and radar part are set in both, so
// either layout can follow the other without leftovers. An element added to one needs its opposite
// in the other.
void RouteHintsWidgetView::ShowUnlocked() {
    if (titleMissionText)
        titleMissionText->SetText(localizationService->GetLocalizedText(routeMission->MissionTitle()));
    if (descriptionHintText)
        descriptionHintText->SetText(routeHint->HintLocalizationDescription());
    const Ref<RouteHintData> data = routeHint->HintData();
    if (iconHint) {
        // Hint data and its icon are both optional. Without an icon the image is switched off, so
        // the previous hint's picture does not stay beside the new text.
        const bool hasIcon = data && data->Icon();
        iconHint->EnableComponent(hasIcon);
        if (hasIcon)
            iconHint->SetSprite(data->Icon());
    }
    if (lockHintText)
        lockHintText->EnableComponent(false);
    if (buttonUnlockHintContainer && buttonUnlockHintContainer->ActiveSelf())
        buttonUnlockHintContainer->SetActive(false);
    if (hintButton)
        Detach(hintButton->Hide(Token()));
    ShowRadarPart();
}

void RouteHintsWidgetView::ShowLocked() {
    if (titleMissionText)
        titleMissionText->SetText(localizationService->GetLocalizedText(routeMission->MissionTitle()));
    // A locked hint shows only its name; the description is put up by ShowUnlocked.
    if (descriptionHintText)
        descriptionHintText->SetText(routeHint->HintLocalizationName());
    if (iconHint)
        iconHint->EnableComponent(false);
    if (lockHintText)
        lockHintText->EnableComponent(true);
    if (buttonUnlockHintContainer && !buttonUnlockHintContainer->ActiveSelf())
        buttonUnlockHintContainer->SetActive(true);
    if (hintButton)
        Detach(hintButton->Show(Token()));
    // Stopping the radar here keeps it from leading on to a target while the hint on display is
    // locked.
    HideRadarPart();
}

void RouteHintsWidgetView::ShowRadarPart() {
    if (radarView)
        Detach(radarView->Show(Token()));
    if (radarContainer && !radarContainer->ActiveSelf())
        radarContainer->SetActive(true);
    if (checkRadar)
        checkRadar->EnableComponent(routeHintsManager->IsRadarEnabled());
    // The request goes out whether the radar switch is on or off; this method reads the switch
    // only for the check mark. It needs routeHint to be set, which ShowHint and ToggleRadar see to
    // before calling.
    routeHintsManager->DoRadar(routeHint->RadarElementName(), true);
}

// The saved radar switch is not touched, so the player's choice still holds when the next unlocked
// hint is shown.
void RouteHintsWidgetView::HideRadarPart() {
    if (radarContainer && radarContainer->ActiveSelf())
        radarContainer->SetActive(false);
    routeHintsManager->StopRadar();
}

// Only asks for a move: with hint 2 on display it raises the event with 3. The stored hint and the
// texts stay as they are until ShowHint is called with another one.
void RouteHintsWidgetView::NextHint() {
    if (HasHint())
        OnNextHint(routeMission->Index(), routeHint->Index() + 1);
}

void RouteHintsWidgetView::PrevHint() {
    // The index goes out unchecked, so hint 0 sends -1 to the subscriber.
    if (HasHint())
        OnPrevHint(routeMission->Index(), routeHint->Index() - 1);
}

void RouteHintsWidgetView::ToggleRadar() {
    if (!HasHint())
        return;
    if (routeHintsManager->IsRadarEnabled()) {
        if (checkRadar)
            checkRadar->EnableComponent(false);
        // Switching off saves the state and stops the radar, but leaves the radar container in
        // view, so the switch can be pressed again.
        routeHintsManager->SetRadarState(false);
        routeHintsManager->StopRadar();
        return;
    }
    if (checkRadar)
        checkRadar->EnableComponent(true);
    // The state must be saved before ShowRadarPart, which reads it back for the check mark. In the
    // other order the mark just switched on would be switched off again.
    routeHintsManager->SetRadarState(true);
    ShowRadarPart();
}

void RouteHintsWidgetView::UnlockHintButton() {
    if (!HasHint() || !adsRVDisplayer)
        return;
    const Ref<RouteHintData> data = routeHint->HintData();
    // The hint's name in capitals goes along with the advert request, or an empty string when the
    // hint has no data. The press returns at once and the task runs on by itself.
    Detach(WatchToUnlock(this, Strings::ToUpper(data ? data->Name() : std::string())));
}

// Static, with its arguments taken by value, so the reference and the text live in the coroutine
// while the advert plays. A member coroutine would hold only a bare this across the wait.
Task<> RouteHintsWidgetView::WatchToUnlock(Ref<RouteHintsWidgetView> self, std::string info) {
    Monetization::Ads::AdCachePlacementInfo request;
    request.placementName = self->adPlacementName;
    request.info = std::move(info);
    const bool earned = co_await self->adsRVDisplayer->DisplayAd(request);
    // A refused or unfinished advert changes nothing.
    if (!earned || !self || !self->HasHint())
        co_return;
    // The indices are read after the wait and name the hint on display at that moment. The widget
    // does not unlock anything itself; it only raises the event.
    self->OnUnlockHint(self->routeMission->Index(), self->routeHint->Index());
    if (self->audioProvider)
        self->audioProvider->PlaySound(self->unlockHintAudio);
}

/// Connects the widget and the route hints manager, both ways.
class RouteHintsWidgetPresenter final : public Component {
    Ref<RouteHintsWidgetView> routeHintsWidgetView;
    Ref<IRouteHintsManager> routeHintsManager;

public:
    COMPONENT(RouteHintsWidgetPresenter, Component, FIELD(routeHintsWidgetView), OPTIONAL_SERVICE(routeHintsManager));

protected:
    void Awake() override {
        // Without the manager nothing is subscribed, so the three handlers below can use it
        // without testing. With it, routeHintsWidgetView must be assigned, as it is used untested.
        if (!routeHintsManager)
            return;
        routeHintsManager->OnUpdateHint.Subscribe(this, &RouteHintsWidgetPresenter::ShowHint);
        routeHintsWidgetView->OnUnlockHint.Subscribe(this, &RouteHintsWidgetPresenter::UnlockCurrentHint);
        // Next and previous share one handler because the widget has already worked out the target
        // index.
        routeHintsWidgetView->OnNextHint.Subscribe(this, &RouteHintsWidgetPresenter::GoToHint);
        routeHintsWidgetView->OnPrevHint.Subscribe(this, &RouteHintsWidgetPresenter::GoToHint);
    }

private:
    void ShowHint(Ref<IRouteMission> mission, Ref<IRouteHint> hint) { routeHintsWidgetView->ShowHint(mission, hint); }
    void UnlockCurrentHint(int missionIndex, int hintIndex) { routeHintsManager->UnlockHint(missionIndex, hintIndex); }
    void GoToHint(int missionIndex, int hintIndex) { routeHintsManager->ShowHint(missionIndex, hintIndex); }
};

/// A radar listener that never asks for anything. Listed among the game views it would be the first listener the
/// hint book's radars find, and they would hear nothing.
class RouteHintsWidgetListener final : public ::Tolbarrows::Views::View, public virtual IRadarListener {
public:
    COMPONENT(RouteHintsWidgetListener, View);
};

// Keeping the widget clear of close-ups.

bool ClearRouteWidgetOfCloseUps::CloseUpHolds() const {
    // The views are asked first, so the physics query runs only when none of them is visible.
    // Empty list entries are skipped.
    for (const Ref<::Tolbarrows::Views::View>& view : closeUpViews)
        if (view && view->Visible())
            return true;
    return PlayerInCloseUpPlace();
}

bool ClearRouteWidgetOfCloseUps::PlayerInCloseUpPlace() const {
    if (!player || !player->PlayerTransform())
        return false;
    // A small sphere around the player's position stands for the player, so being near a place is
    // not enough; the sphere has to touch its volume.
    constexpr float reach = 0.1f;
    for (const Ref<Collider>& collider :
         Physics::OverlapSphere(player->PlayerTransform()->Position(), reach, LayerMask::All()))
        if (collider->IsTrigger() && collider->Owner().Find<CloseUpPlace>())
            return true;
    return false;
}

void ClearRouteWidgetOfCloseUps::LateUpdate() {
    if (!widget || !widget->CanvasGroup())
        return;
    const bool holds = CloseUpHolds();
    // At rest, cleared is false and presence is 1, so the group is not written to and its alpha is
    // left to others.
    if (!holds && !cleared)
        return;
    // The widget's own shows and hides deactivate it and replay its opening, so it is not hidden as a view: its group
    // is faded here, and the widget keeps its state, open or folded, underneath.
    const Ref<::Engine::CanvasGroup> group = widget->CanvasGroup();
    // Unscaled time lets the fade run while the game's time is slowed or stopped. With fadeSeconds
    // at 0.2, a frame of 0.05 s gives a step of 0.25, so a full fade takes four such frames.
    const float step = Time::UnscaledDeltaTime() / fadeSeconds;
    // The clamp absorbs long frames: 0.3 s gives a step of 1.5, which ends the fade at once. A
    // close-up that lets go midway turns the fade round from where it stands.
    presence = std::clamp(presence + (holds ? -step : step), 0.0f, 1.0f);
    // Stays true through the fade back, so presses return only at full presence. The frame that
    // reaches 1 still goes on to write the final alpha and reopen the group; the next one returns
    // early.
    cleared = holds || presence < 1;
    // A hidden widget's group is left alone, so the end of a close-up does not bring it into view.
    if (!widget->Visible())
        return;
    group->SetAlpha(presence);
    group->SetInteractable(!cleared);
    group->SetBlocksRaycasts(!cleared);
}

} // namespace Tolbarrows::Game::Hints

namespace Tolbarrows::Data::Progression::Cheat {

using Game::Hints::IRouteHintsManager;
using Game::Hints::RouteHintsWidgetView;

namespace {

/// The widget below the active control set's open-hints button, looked up each time.
Ref<RouteHintsWidgetView> RouteWidget(const Ref<IGameInputControllerManager>& controls) {
    if (!controls || !controls->GameInputController())
        return {};
    const Ref<SceneObject> button = ObjectOf(controls->GameInputController()->OpenHintsInputButton());
    return button ? button->FindInChildren<RouteHintsWidgetView>(true) : Ref<RouteHintsWidgetView>();
}

// The element's position is optional and is dereferenced here, so callers must test it first, as
// both DoRadar methods do. From (0,0,0) to (3,0,4) the result is 5.
float StraightDistance(Vector3 from, const ICheatElement& element) {
    return glm::distance(from, *element.ElementPosition());
}

} // namespace

/// The basic radar of the route: the distance in a straight line, in the widget. It neither stops when the player
/// gets there nor names the target.
class RouteRadarManager final : public RadarManager {
    Ref<IRouteHintsManager> routeHintsManager;
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(RouteRadarManager, RadarManager, SERVICE(routeHintsManager), SERVICE(gameInputControllerManager));

    // The hints manager itself serves as the listener, reached through a cast.
    Ref<IRadarListener> GetRadarListener() override {
        return routeHintsManager ? routeHintsManager.As<IRadarListener>() : Ref<IRadarListener>();
    }
    Ref<::Tolbarrows::Views::IRadarView> GetRadarView() override {
        const Ref<RouteHintsWidgetView> widget = RouteWidget(gameInputControllerManager);
        return widget ? widget->RadarView() : Ref<::Tolbarrows::Views::IRadarView>();
    }
    void DoRadar(Ref<ICheatElement> element) override {
        // An element without a position leaves the last distance on display.
        if (!element->ElementPosition() || !radarView)
            return;
        radarView->SetDistance(StraightDistance(PlayerPosition(), *element));
    }
    void StopRadar() override {
        // Two events lead here, so a second call must do nothing. Clearing the flag before the
        // other steps also makes a call that comes back during them return at once.
        if (!radarActive)
            return;
        radarActive = false;
        if (radarView)
            radarView->HideDistance();
        settings->SetRadarEnable(false);
    }

protected:
    // A level opened without a game, such as a design tool's, has no route: the radar then never runs.
    void OnEnable() override {
        if (!routeHintsManager)
            return;
        // A new hint ends the radar just as an explicit stop does. OnDisable removes the same two
        // pairs of object and method, so enabling again does not subscribe twice.
        routeHintsManager->OnHint.Subscribe(this, &RouteRadarManager::StopRadar);
        routeHintsManager->OnStopRadar.Subscribe(this, &RouteRadarManager::StopRadar);
    }
    void OnDisable() override {
        if (!routeHintsManager)
            return;
        routeHintsManager->OnHint.Unsubscribe(this, &RouteRadarManager::StopRadar);
        routeHintsManager->OnStopRadar.Unsubscribe(this, &RouteRadarManager::StopRadar);
    }
};

/// The advanced radar of the route: its own line on the floor to the target, with the target's name and distance in
/// the widget.
class RouteAdvancedRadarManager final : public AdvancedRadarManager {
    Ref<IRouteHintsManager> routeHintsManager;
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(RouteAdvancedRadarManager, AdvancedRadarManager, SERVICE(routeHintsManager),
              SERVICE(gameInputControllerManager));

    Ref<IRadarListener> GetRadarListener() override {
        return routeHintsManager ? routeHintsManager.As<IRadarListener>() : Ref<IRadarListener>();
    }
    Ref<::Tolbarrows::Views::IRadarView> GetRadarView() override {
        const Ref<RouteHintsWidgetView> widget = RouteWidget(gameInputControllerManager);
        return widget ? widget->RadarView() : Ref<::Tolbarrows::Views::IRadarView>();
    }
    void DoRadar(Ref<ICheatElement> element) override {
        if (!element->ElementPosition())
            return;
        // The line may end somewhere other than the element, where the zones manager says; without
        // that manager it goes to the element's own position. The distance shown below is measured
        // to the element in either case.
        const Vector3 destination =
            zonesManager ? zonesManager->GetRadarDestination(element) : *element->ElementPosition();
        if (drawNavmeshPath)
            drawNavmeshPath->ShowPath(destination);
        // The line on the floor does not depend on the widget: without a radar view it is still
        // drawn, and only the name and distance are left out.
        if (radarView) {
            radarView->SetElementName(element->Name());
            radarView->SetDistance(StraightDistance(PlayerPosition(), *element));
        }
    }
    void StopRadar() override {
        if (!radarActive)
            return;
        radarActive = false;
        if (drawNavmeshPath)
            drawNavmeshPath->HidePath();
        // This radar has a setting of its own, apart from the basic radar's, so stopping one does
        // not switch off the other's.
        settings->SetAdvancedRadarEnable(false);
    }

protected:
    // A level opened without a game, such as a design tool's, has no route: the radar then never runs.
    void OnEnable() override {
        if (!routeHintsManager)
            return;
        routeHintsManager->OnHint.Subscribe(this, &RouteAdvancedRadarManager::StopRadar);
        routeHintsManager->OnStopRadar.Subscribe(this, &RouteAdvancedRadarManager::StopRadar);
    }
    void OnDisable() override {
        if (!routeHintsManager)
            return;
        // Must mirror the subscriptions in OnEnable; a handler added there needs its removal here.
        routeHintsManager->OnHint.Unsubscribe(this, &RouteAdvancedRadarManager::StopRadar);
        routeHintsManager->OnStopRadar.Unsubscribe(this, &RouteAdvancedRadarManager::StopRadar);
    }
};

} // namespace Tolbarrows::Data::Progression::Cheat
