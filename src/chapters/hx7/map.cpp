/*
 * Runs the travel map, from preparing its places to pausing the game while it is open. Showing the
 * map first shows its place buttons; each raises an event on which its presenter reads the place's
 * state and picks the selected, unlocked or locked look. That choice also decides which click
 * handler the button gets, and a click comes out as an unlocked or locked event that small
 * components pass on to another button. Other components change the state of a place when
 * checkable events are achieved or fail.
 */
#include "chapters/hx7/map.h"

namespace HX7::Game::Utilities {

void MapConfigsInitializer::Init() {
    for (const Ref<Config::MapLocationConfig>& location : mapLocations)
        location->Init();
}

// Collects the initializers afresh, in list order, passing over empty entries and objects that
// have none. The list is kept, so InitAll can run again without another search.
void InitLocalizationOnStart::Start() {
    found = {};
    for (const Ref<SceneObject>& object : initializers)
        if (const Ref<IInitializer> initializer = object ? object->Find<IInitializer>() : Ref<IInitializer>{})
            found.Add(initializer);
    InitAll();
}

void InitLocalizationOnStart::InitAll() {
    for (const Ref<IInitializer>& initializer : found)
        initializer->Init();
}

/// Clicks another button, whose listeners make the trip, when an unlocked place of the map is clicked.
class ClickButtonOnUnlockedMapLocation final : public Component {
    Ref<UI::Map::MapLocationControllerView> mapLocationControllerView;
    Ref<Button> button;

public:
    COMPONENT(ClickButtonOnUnlockedMapLocation, Component, FIELD(mapLocationControllerView), FIELD(button));

    // Presses a second button instead of acting itself, so what a trip does is decided by that
    // button's listeners.
    void DoClick() { button->Press(); }

protected:
    void Start() override {
        mapLocationControllerView->OnUnlockedButton.Subscribe(this, &ClickButtonOnUnlockedMapLocation::DoClick);
    }
};

/// Clicks another button, whose listeners say why not, when a locked place of the map is clicked.
class ClickButtonOnLockedMapLocation final : public Component {
    Ref<UI::Map::MapLocationControllerView> mapLocationControllerView;
    Ref<Button> button;

public:
    COMPONENT(ClickButtonOnLockedMapLocation, Component, FIELD(mapLocationControllerView), FIELD(button));

    void DoClick() { button->Press(); }

protected:
    void Start() override {
        mapLocationControllerView->OnLockedButton.Subscribe(this, &ClickButtonOnLockedMapLocation::DoClick);
    }
};

/// Marks whether the player is at a place of the map when the event is achieved.
class SetIsInLocationMapLocationOnAchieveCheckableEvent final : public OnAchieveCheckableEvent {
    Ref<Config::MapLocationConfig> mapLocationConfig;
    // The value written when the event is achieved: true marks arrival, false departure, so a trip
    // between two places takes one component for each.
    bool state = false;

public:
    COMPONENT(SetIsInLocationMapLocationOnAchieveCheckableEvent, OnAchieveCheckableEvent, FIELD(mapLocationConfig),
              FIELD(state));

protected:
    void OnAchieveBehaviour() override { mapLocationConfig->SetIsInLocation(state); }
};

/// Opens or closes a place of the map to trips when the event is achieved.
class SetUnlockedMapLocationOnAchieveCheckableEvent final : public OnAchieveCheckableEvent {
    Ref<Config::MapLocationConfig> mapLocationConfig;
    bool state = false;

public:
    COMPONENT(SetUnlockedMapLocationOnAchieveCheckableEvent, OnAchieveCheckableEvent, FIELD(mapLocationConfig),
              FIELD(state));

protected:
    void OnAchieveBehaviour() override { mapLocationConfig->SetUnlocked(state); }
};

/// Opens or closes a place of the map to trips when the event fails.
class SetUnlockedMapLocationOnFailCheckableEvent final : public OnFailCheckableEvent {
    // Failing and achieving have separate components, so a place that opens on success and closes
    // on failure needs one of each kind.
    Ref<Config::MapLocationConfig> mapLocationConfig;
    bool state = false;

public:
    COMPONENT(SetUnlockedMapLocationOnFailCheckableEvent, OnFailCheckableEvent, FIELD(mapLocationConfig), FIELD(state));

protected:
    void OnFailBehaviour() override { mapLocationConfig->SetUnlocked(state); }
};

} // namespace HX7::Game::Utilities

namespace HX7::UI::Map {

// The event goes out before the view appears, so the presenter has chosen the look and the click
// handler by the time the button is visible.
Task<> MapLocationControllerView::Show(float showDuration, CancellationToken token) {
    OnShowMapButton();
    co_await View::Show(showDuration, token);
}

// Can be called repeatedly: with no listener held it does nothing. The handle is cleared even when
// the button is gone, so a stale one is not used later.
void MapLocationControllerView::DropClickListener() {
    if (clickListener == Subscription::none)
        return;
    if (button)
        button->onClick.Unsubscribe(clickListener);
    clickListener = Subscription::none;
}

// Dropping the old listener first keeps at most one on the button. Without that, showing the map
// twice would make one click count twice.
void MapLocationControllerView::ListenForClick(void (MapLocationControllerView::*handler)()) {
    DropClickListener();
    clickListener = button->onClick.Subscribe(this, handler);
}

// The place where the player already is gets no click listener, so a handler left from an earlier
// showing must go as well.
void MapLocationControllerView::PrepareIsInLocation() {
    OnPrepareSelected();
    DropClickListener();
}

void MapLocationControllerView::PrepareUnlocked() {
    OnPrepareUnlocked();
    ListenForClick(&MapLocationControllerView::ClickUnlocked);
}

void MapLocationControllerView::PrepareLocked() {
    OnPrepareLocked();
    ListenForClick(&MapLocationControllerView::ClickLocked);
}

// The listener goes before the reaction runs: the reaction may show the map again and prepare a new one.
void MapLocationControllerView::ClickUnlocked() {
    DropClickListener();
    OnUnlockedButton();
}

void MapLocationControllerView::ClickLocked() {
    DropClickListener();
    OnLockedButton();
}

// The buttons are shown one after another with no duration and awaited, so they are ready before
// the map itself appears. OnShowMap follows when the map's own showing has finished, and that is
// when the presenter pauses the game.
Task<> MapTransportView::Show(float showSeconds, CancellationToken token) {
    for (const Ref<MapLocationControllerView>& button : mapLocationButtons)
        co_await button->Show(0, token);
    co_await View::Show(showSeconds, token);
    OnShowMap();
}

// Waits for nothing: the map and its buttons go on hiding by themselves while OnHideMap is raised
// at once, so the game is unpaused without waiting for the map to finish hiding.
Task<> MapTransportView::Hide(float seconds, CancellationToken token) {
    Detach(View::Hide(seconds, token));
    for (const Ref<MapLocationControllerView>& button : mapLocationButtons)
        Detach(button->Hide(token));
    OnHideMap();
    // With no co_await in the body, this statement is what makes the method a coroutine.
    co_return;
}

void MapTransportModel::Init() {
    for (const Ref<Config::MapLocationConfig>& location : mapLocationsConfig)
        location->Init();
}

void MapTransportPresenter::Start() {
    mapTransportView->OnShowMap.Subscribe(this, &MapTransportPresenter::ShowMap);
    mapTransportView->OnHideMap.Subscribe(this, &MapTransportPresenter::HideMap);
}

void MapTransportPresenter::ShowMap() {
    Detach(pauseController->PauseGame(false, ctProvider->GetToken()));
}

void MapTransportPresenter::HideMap() {
    pauseController->UnpauseGame(true);
}

// The subscription must be in place before the button is first shown, or that showing would pass
// without a look or a click handler being chosen.
void MapLocationControllerPresenter::Awake() {
    mapLocationControllerView->OnShowMapButton.Subscribe(this, &MapLocationControllerPresenter::ShowMapButton);
}

// Being there outranks being unlocked: a place that is both is prepared as the current one and
// takes no clicks. The state is read at each showing, so this presenter picks up a later change
// the next time the button is shown.
void MapLocationControllerPresenter::ShowMapButton() {
    const Ref<Config::IMapLocationConfig> location = mapLocationControllerModel->MapLocationConfig();
    if (location->IsInLocation())
        mapLocationControllerView->PrepareIsInLocation();
    else if (location->Unlocked())
        mapLocationControllerView->PrepareUnlocked();
    else
        mapLocationControllerView->PrepareLocked();
}

} // namespace HX7::UI::Map
