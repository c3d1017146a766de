#include "app/api/routes.h"
#include "hints/api/hints.h"
#include "hints/routes/route_widget.h"
#include "platform/canvas/canvas_particles.h"
#include "platform/canvas/controls.h"
#include "platform/input/input.h"
#include "player/api/controls.h"
#include "player/input/button_views.h"
#include "player/input/input_actions.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"
#include "ui/api/view.h"

namespace Tolbarrows::UI::Utilities {

/// The route variant of the hint-button switch: a failed event brings the buttons back only while a route hint is
/// current, still locked, and the route is not the free one.
class ShowOrHideHintRouteButtonOnAchieveCheckableEvent final
    : public ::Tolbarrows::Views::Input::ShowOrHideHintButtonOnAchieveCheckableEvent {
    Ref<Game::Hints::IRouteHintsManager> routeHintsManager;
    Ref<IRouteManager> routeManager;

public:
    COMPONENT(ShowOrHideHintRouteButtonOnAchieveCheckableEvent, ShowOrHideHintButtonOnAchieveCheckableEvent,
              SERVICE(routeHintsManager), SERVICE(routeManager));

protected:
    void EventCheckableOnFail() override {
        const Ref<Game::Hints::IRouteHint> hint = routeHintsManager->CurrentHint();
        if (hint && !routeManager->IsFreeRoute() && !hint->Unlocked())
            ShowOrHideHintButtonOnAchieveCheckableEvent::EventCheckableOnFail();
    }
};

/// A short burst on the route widget's unlocks: it finds the widget below the open-hints button of the control set
/// active when it first runs. Without a widget there it never plays.
class PlayUIParticlesOnUnlockHint final : public Component {
    Ref<CanvasParticles> vfx;
    Ref<IGameInputControllerManager> inputControllerManager;
    Ref<Game::Hints::RouteHintsWidgetView> routeHintsView;

public:
    COMPONENT(PlayUIParticlesOnUnlockHint, Component, FIELD(vfx), SERVICE(inputControllerManager));

protected:
    void Start() override {
        if (const Ref<IGameInputController> controls = inputControllerManager->GameInputController())
            if (const Ref<SceneObject> button = ObjectOf(controls->OpenHintsInputButton()))
                routeHintsView = button->FindInChildren<Game::Hints::RouteHintsWidgetView>(true);
        if (routeHintsView)
            routeHintsView->OnUnlockHint.Subscribe(this, &PlayUIParticlesOnUnlockHint::PlayVFX);
    }

private:
    void PlayVFX(int, int) {
        if (vfx)
            vfx->Play();
    }
};

} // namespace Tolbarrows::UI::Utilities

namespace Tolbarrows::UI {

/// The mark on the open-hints button: lit while an item or a puzzle hint is active. Opening the hints during play
/// jumps the book to that puzzle, else that item, and clears the mark.
class UI_Notification_Hints final : public Component {
    std::string hintItemActiveName;
    std::string hintPuzleActiveName;
    Ref<SceneObject> notification_icon;
    Ref<ISettings> settings;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<ICheckableTypedEventsProvider<Ref<IAssetData>>> checkableAssetEventsProvider;
    Ref<IOpenHintsInputAction> openHintsInputAction;
    Ref<IAssetData> currentItem;
    Ref<IAssetData> currentPuzle;
    Ref<ICheckableTypedEvent<Ref<IAssetData>>> itemEvent;
    Ref<ICheckableTypedEvent<Ref<IAssetData>>> puzleEvent;

public:
    COMPONENT(UI_Notification_Hints, Component, FIELD(hintItemActiveName), FIELD(hintPuzleActiveName),
              FIELD(notification_icon), SERVICE(settings), SERVICE(canvasRoot), SERVICE(gameInputControllerManager),
              SERVICE(checkableAssetEventsProvider));

    Ref<IAssetData> SelectedAsset() const { return currentPuzle ? currentPuzle : currentItem; }

protected:
    void OnEnable() override {
        openHintsInputAction = nullptr;
        for (const Ref<InputAction>& action : gameInputControllerManager->InputActions())
            if ((openHintsInputAction = action.As<IOpenHintsInputAction>()))
                break;
        if (openHintsInputAction)
            openHintsInputAction->OnActionBegin.Subscribe(this, &UI_Notification_Hints::OnOpenDiary);
        itemEvent = checkableAssetEventsProvider->GetCheckableEvent(hintItemActiveName);
        puzleEvent = checkableAssetEventsProvider->GetCheckableEvent(hintPuzleActiveName);
        itemEvent->OnAchieve.Subscribe(this, [this](const Ref<IAssetData>& asset) {
            currentItem = asset;
            UpdateIcon();
        });
        puzleEvent->OnAchieve.Subscribe(this, [this](const Ref<IAssetData>& asset) {
            currentPuzle = asset;
            UpdateIcon();
        });
        itemEvent->OnFail.Subscribe(this, [this] {
            currentItem = nullptr;
            UpdateIcon();
        });
        puzleEvent->OnFail.Subscribe(this, [this] {
            currentPuzle = nullptr;
            UpdateIcon();
        });
    }

    void OnDisable() override { Unsubscribe(); }
    void OnDestroy() override {
        if (checkableAssetEventsProvider)
            Unsubscribe();
    }

private:
    void Unsubscribe() {
        if (openHintsInputAction)
            openHintsInputAction->OnActionBegin.UnsubscribeAll(this);
        for (const Ref<ICheckableTypedEvent<Ref<IAssetData>>>& event : {itemEvent, puzleEvent})
            if (event) {
                event->OnAchieve.UnsubscribeAll(this);
                event->OnFail.UnsubscribeAll(this);
            }
    }

    void UpdateIcon() { notification_icon->SetActive(currentPuzle || currentItem); }

    void OnOpenDiary() { Detach(JumpToHint(this)); }

    static Task<> JumpToHint(Ref<UI_Notification_Hints> self) {
        Log::Info("OnOpenDiary");
        if (!self->settings->IsPlaying() || !self->notification_icon->ActiveSelf())
            co_return;
        // The same input opens the book through the player's controller; the jump waits for it.
        co_await Wait::RealSeconds(0.1);
        if (!self)
            co_return;
        if (const Ref<IAssetData> asset = self->SelectedAsset())
            if (const Ref<Game::Hints::IHintsUIView> book =
                    Utilities::ViewExtensions::GetFirstViewOfType<Game::Hints::IHintsUIView>(
                        self->canvasRoot->GameViews())) {
                if (const Ref<IItemData> item = asset.As<IItemData>())
                    book->SelectItem(item);
                else if (const Ref<IPuzleData> puzzle = asset.As<IPuzleData>())
                    book->SelectPuzle(puzzle);
            }
        self->notification_icon->SetActive(false);
    }
};

} // namespace Tolbarrows::UI

namespace Tolbarrows::UI::Widgets {

/// Presses a button when its key goes down, while the button is shown and interactable: the HUD's keys with the
/// cursor locked, where no pointer reaches the button.
class PressButtonOnKey final : public Component {
    Key key = Key::Tab;
    Ref<Button> button;

public:
    COMPONENT(PressButtonOnKey, Component, FIELD(key), FIELD(button));

protected:
    void Update() override {
        if (button && UserInput::GetKeyDown(key) && button->Owner().ActiveInHierarchy() && button->IsInteractable() &&
            Shown())
            button->Press();
    }

private:
    /// Not faded out by a canvas group above it.
    bool Shown() const {
        for (Ref<SceneObject> at = &button->Owner(); at; at = at->Parent())
            if (const Ref<CanvasGroup> group = at->Find<CanvasGroup>()) {
                if (group->Alpha() <= 0 || !group->Interactable())
                    return false;
                if (group->IgnoreParentGroups())
                    break;
            }
        return true;
    }
};

} // namespace Tolbarrows::UI::Widgets
