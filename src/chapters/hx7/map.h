#pragma once

#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "chapters/api/map.h"
#include "platform/canvas/controls.h"
#include "state/api/save_load.h"
#include "state/api/state_reactions.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"

namespace HX7::Config {

/// One place of the map as the designer leaves it, and as play has changed it since. The current flags live as long as
/// the program and are never saved: the level's initializers put the defaults back when it starts.
class MapLocationConfig final : public Asset, public virtual IMapLocationConfig, public virtual IInitializer {
    bool unlockedDefaultState = false;
    bool isInLocationDefaultState = false;
    bool unlocked = false;
    bool isInLocation = false;

public:
    DATA_ASSET(MapLocationConfig, Asset, FIELD(unlockedDefaultState), FIELD(isInLocationDefaultState), FIELD(unlocked),
               FIELD(isInLocation));

    bool Unlocked() const override { return unlocked; }
    void SetUnlocked(bool value) override { unlocked = value; }
    bool IsInLocation() const override { return isInLocation; }
    void SetIsInLocation(bool value) override { isInLocation = value; }
    void Init() override {
        unlocked = unlockedDefaultState;
        isInLocation = isInLocationDefaultState;
    }
};

} // namespace HX7::Config

namespace HX7::Game::Utilities {

/// Puts every listed place of the map back to its designer defaults.
class MapConfigsInitializer final : public Component, public virtual IInitializer {
    List<Ref<Config::MapLocationConfig>> mapLocations;

public:
    COMPONENT(MapConfigsInitializer, Component, FIELD(mapLocations));

    void Init() override;
};

/// Runs the initializers of its listed objects, in order, when the scene starts. Objects without one are skipped.
class InitLocalizationOnStart final : public Component {
    List<Ref<SceneObject>> initializers;
    List<Ref<IInitializer>> found;

protected:
    void Start() override;

public:
    COMPONENT(InitLocalizationOnStart, Component, FIELD(initializers));

    void InitAll();
    /// The initializers found when it started.
    const List<Ref<IInitializer>>& Initializers() const { return found; }
};

} // namespace HX7::Game::Utilities

namespace HX7::UI::Map {

/// One place's button on the map. Each showing decides its look: selected (the player is there), unlocked (a click
/// travels) or locked (a click only says why not). It keeps at most one click listener of its own on the button, and
/// only its own: a click sound or any other listener that the scene puts there stays.
class MapLocationControllerView final : public View,
                                        public virtual IButtonSelectable,
                                        public virtual IButtonLockeable,
                                        public virtual IButtonUnlockeable {
    Ref<Button> button;
    Subscription clickListener = Subscription::none;

    void ListenForClick(void (MapLocationControllerView::*handler)());
    void DropClickListener();

public:
    COMPONENT(MapLocationControllerView, View, FIELD(button));

    Event<> OnShowMapButton;
    Event<> OnUnlockedButton;
    Event<> OnLockedButton;

    using View::Show;
    Task<> Show(float showDuration, CancellationToken token) override;
    void PrepareIsInLocation();
    void PrepareUnlocked();
    void PrepareLocked();
    void ClickUnlocked();
    void ClickLocked();
    bool ListensForClick() const { return clickListener != Subscription::none; }
};

/// The lift's map. Showing it decides every button's look first; the game pauses while it is up.
class MapTransportView final : public View {
    List<Ref<MapLocationControllerView>> mapLocationButtons;

public:
    COMPONENT(MapTransportView, View, FIELD(mapLocationButtons));

    Event<> OnShowMap;
    Event<> OnHideMap;

    using View::Hide;
    using View::Show;
    Task<> Show(float showSeconds, CancellationToken token) override;
    /// Completes at once; the fades run on.
    Task<> Hide(float seconds, CancellationToken token) override;
};

/// The places of the map.
class MapTransportModel final : public Component {
    List<Ref<Config::MapLocationConfig>> mapLocationsConfig;

public:
    COMPONENT(MapTransportModel, Component, FIELD(mapLocationsConfig));

    void Init();
};

/// Pauses the game, without the pause menu, while the map is up.
class MapTransportPresenter final : public Component {
    Ref<MapTransportView> mapTransportView;
    Ref<MapTransportModel> mapTransportModel;
    Ref<IPauseController> pauseController;
    Ref<ICancellationTokenProvider> ctProvider;

protected:
    void Start() override;

public:
    COMPONENT(MapTransportPresenter, Component, FIELD(mapTransportView), FIELD(mapTransportModel),
              SERVICE(pauseController), SERVICE(ctProvider));

    void ShowMap();
    void HideMap();
};

/// One place's flags.
class MapLocationControllerModel final : public Component {
    Ref<Config::MapLocationConfig> mapLocationConfig;

public:
    COMPONENT(MapLocationControllerModel, Component, FIELD(mapLocationConfig));

    Ref<Config::IMapLocationConfig> MapLocationConfig() const { return mapLocationConfig; }
};

/// Gives a place's button its look from the place's flags each time it shows; being there wins over being unlocked.
class MapLocationControllerPresenter final : public Component {
    Ref<MapLocationControllerView> mapLocationControllerView;
    Ref<MapLocationControllerModel> mapLocationControllerModel;

protected:
    void Awake() override;

public:
    COMPONENT(MapLocationControllerPresenter, Component, FIELD(mapLocationControllerView),
              FIELD(mapLocationControllerModel));

    void ShowMapButton();
};

} // namespace HX7::UI::Map
