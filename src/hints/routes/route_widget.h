#pragma once

#include "ads/api/ads.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/routes.h"
#include "hints/api/hints.h"
#include "platform/animation/animator.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "player/api/player.h"
#include "player/input/button_views.h"
#include "ui/api/overlays.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Hints {

/// The HUD widget of the route: the current mission's title and one of its hints, locked until a rewarded advert
/// unlocks it, with browsing, folding and the radar switch. It sits below each control set's open-hints button, where
/// the radars and the unlock effects find it. Until a hint has been shown, its presses do nothing; where no route is
/// played (a control set without the route services, as in a design scene), it stays hidden.
class RouteHintsWidgetView final : public ::Tolbarrows::Views::View {
    Ref<Button> buttonHideShowWidget;
    Ref<Button> buttonToggleRadar;
    Ref<Button> buttonUnlockHint;
    Ref<Button> buttonNextHint;
    Ref<Button> buttonPrevHint;
    Ref<::Tolbarrows::Views::IRadarView> radarView;
    Ref<Image> iconHint;
    Ref<Image> checkRadar;
    Ref<Text> titleMissionText;
    Ref<Text> descriptionHintText;
    Ref<Text> lockHintText;
    Ref<SceneObject> buttonUnlockHintContainer;
    Ref<SceneObject> radarContainer;
    std::string unlockHintAudio;
    Ref<Animator> animator;
    Ref<::Tolbarrows::Views::Input::GameInputHintButtonView> hintButton;
    std::string adPlacementName = "HINT_UNLOCK_ROUTE";
    Ref<IRouteHintsManager> routeHintsManager;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;
    Ref<IRouteManager> routeManager;
    Ref<IGameRestarter> gameRestarter;
    Ref<IAudioProvider> audioProvider;
    Ref<IAdsRVDisplayer> adsRVDisplayer;

public:
    COMPONENT(RouteHintsWidgetView, View, FIELD(buttonHideShowWidget), FIELD(buttonToggleRadar),
              FIELD(buttonUnlockHint), FIELD(buttonNextHint), FIELD(buttonPrevHint), FIELD(radarView), FIELD(iconHint),
              FIELD(checkRadar), FIELD(titleMissionText), FIELD(descriptionHintText), FIELD(lockHintText),
              FIELD(buttonUnlockHintContainer), FIELD(radarContainer), FIELD(unlockHintAudio), FIELD(animator),
              FIELD(hintButton), FIELD(adPlacementName), OPTIONAL_SERVICE(routeHintsManager),
              OPTIONAL_SERVICE(localizationService), OPTIONAL_SERVICE(cancellationTokenProvider),
              OPTIONAL_SERVICE(routeManager), OPTIONAL_SERVICE(gameRestarter), OPTIONAL_SERVICE(audioProvider),
              OPTIONAL_SERVICE(adsRVDisplayer));

    static constexpr const char* openState = "Hints_Open";
    static constexpr const char* closeState = "Hints_Close";

    /// A hint unlocked by an earned advert: the mission's index and the hint's.
    Event<int, int> OnUnlockHint;
    Event<int, int> OnNextHint;
    Event<int, int> OnPrevHint;
    /// Never raised.
    Event<> OnStopRadar;

    Ref<::Tolbarrows::Views::IRadarView> RadarView() const { return radarView; }
    bool Showed() const { return showed; }
    Ref<IRouteMission> DisplayedMission() const { return routeMission; }
    Ref<IRouteHint> DisplayedHint() const { return routeHint; }

    /// Whether a route with hints is played, so that the widget has something to show.
    bool HasRoute() const;
    void ShowHint(Ref<IRouteMission> mission, Ref<IRouteHint> hint);
    void Initialize();
    void Collapse();
    void Expand();
    void CollapseOrExpand();
    void NextHint();
    void PrevHint();
    void ToggleRadar();
    void UnlockHintButton();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void StartGame();
    bool HasHint() const { return routeMission && routeHint; }
    void ShowUnlocked();
    void ShowLocked();
    void ShowRadarPart();
    void HideRadarPart();
    CancellationToken Token() const {
        return cancellationTokenProvider ? cancellationTokenProvider->GetToken() : CancellationToken{};
    }
    static Task<> WatchToUnlock(Ref<RouteHintsWidgetView> self, std::string info);

    bool showed = true;
    Ref<IRouteMission> routeMission;
    Ref<IRouteHint> routeHint;
};

/// A place in the level where the player works a close-up of the world (a console's keys, a bank of levers, a
/// cabinet's screen): while the player stands in its trigger volume, the route widget gives the screen to it.
class CloseUpPlace final : public Component {
public:
    COMPONENT(CloseUpPlace, Component);
};

/// Keeps the route widget clear of whatever has the screen for a while: one of the listed views (a spyglass, a code
/// entry, a minigame's leave button), or a close-up place that the player stands in (a console, a lift's panel and
/// its map). The widget fades out while any of them holds, its presses with it, and comes back
/// as it was, open or folded, once all have let go; a widget that had nothing to show stays hidden.
class ClearRouteWidgetOfCloseUps final : public Component {
    Ref<RouteHintsWidgetView> widget;
    List<Ref<::Tolbarrows::Views::View>> closeUpViews;
    Ref<IPlayer> player;

public:
    COMPONENT(ClearRouteWidgetOfCloseUps, Component, FIELD(widget), FIELD(closeUpViews), OPTIONAL_SERVICE(player));

    /// Whether the widget is put away for a close-up at the moment.
    bool Cleared() const { return cleared; }
    /// Whether something has the screen now.
    bool CloseUpHolds() const;

protected:
    void LateUpdate() override;

private:
    static constexpr float fadeSeconds = 0.2f;

    bool PlayerInCloseUpPlace() const;
    bool cleared = false;
    /// How much of the widget shows: 1 with nothing holding the screen, down to 0 during a close-up.
    float presence = 1;
};

} // namespace Tolbarrows::Game::Hints
