/*
 * Drives a map of three places through openings, closings and clicks, and checks which look and
 * which click reaction each place gets. Place configs hold the current and unlocked flags; events
 * change those flags at any time, but the buttons read them only when the map opens. LoadMap must
 * run first in a test, since it provides the configs, builds the scene and subscribes the
 * recorders. A click on a place's button is passed on to a button under Trips or Refusals, and the
 * tests count presses there.
 */
#include "../ui/ui_test.h"

#include "chapters/hx7/map.h"
#include "state/events/checkable_events.h"

namespace Testing {
namespace {

using namespace ::HX7::UI::Map;
using ::HX7::Config::MapLocationConfig;

// Flag resolves the provider bound here, so the tests have events to achieve or fail and the
// reactions in the scene can answer them.
class MapBindings final : public Installer {
public:
    COMPONENT(MapBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
    }
};

// The three entries cover the three looks: Office is unlocked and current, so it shows as
// selected; Galleries is only unlocked; Recreation has neither flag and shows as locked. "selected
// unlocked locked" in the tests comes from these defaults.
const char* const placesYaml = R"(
Office: {type: MapLocationConfig, unlockedDefaultState: true, isInLocationDefaultState: true}
Galleries: {type: MapLocationConfig, unlockedDefaultState: true}
Recreation: {type: MapLocationConfig}
)";

// A place's button: the look components answer the view, a presenter and a model decide which, and two components
// click the buttons that make the trip or say why not.
std::string PlaceYaml(const std::string& name) {
    // Doubled braces are Format's escape and come out single, while {0} becomes the place name.
    // That name must match a key in placesYaml and a child of both Trips and Refusals, because the
    // config reference and the two button paths are built from it.
    return Format(R"(
        - name: {0}
          components:
            - RectTransform
            - CanvasGroup
            - Image
            - Button
            - {{MapLocationControllerView: {{button: ., showTimeSeconds: 0.2, hideTimeSeconds: 0.2}}}}
            - {{MapLocationControllerModel: {{mapLocationConfig: data/tests/lift_places#{0}}}}}
            - {{MapLocationControllerPresenter: {{mapLocationControllerView: ., mapLocationControllerModel: .}}}}
            - {{ClickButtonOnUnlockedMapLocation: {{mapLocationControllerView: ., button: /UI/Trips/{0}}}}}
            - {{ClickButtonOnLockedMapLocation: {{mapLocationControllerView: ., button: /UI/Refusals/{0}}}}}
)",
                  name);
}

// Builds the UI part of the scene. This text doesn't pass through Format, so its braces are
// single, unlike those in PlaceYaml.
std::string MapYaml() {
    std::string yaml = R"(    - name: Map
      components:
        - RectTransform
        - CanvasGroup
        - {MapTransportView: {mapLocationButtons: [Office, Galleries, Recreation], showTimeSeconds: 0.5, hideTimeSeconds: 1}}
        - {MapTransportModel: {mapLocationsConfig: [data/tests/lift_places#Office, data/tests/lift_places#Galleries, data/tests/lift_places#Recreation]}}
        - {MapTransportPresenter: {mapTransportView: ., mapTransportModel: .}}
      children:
)";
    // The places have to be appended straight after the open "children:" key to become children of
    // Map. Trips and Refusals follow at the outer indentation, which makes them siblings of Map
    // and gives paths such as /UI/Trips/Office.
    for (const char* place : {"Office", "Galleries", "Recreation"})
        yaml += PlaceYaml(place);
    yaml += R"(    - name: Trips
      components: [RectTransform]
      children: [{name: Office, components: [RectTransform, Button]}, {name: Galleries, components: [RectTransform, Button]}, {name: Recreation, components: [RectTransform, Button]}]
    - name: Refusals
      components: [RectTransform]
      children: [{name: Office, components: [RectTransform, Button]}, {name: Galleries, components: [RectTransform, Button]}, {name: Recreation, components: [RectTransform, Button]}]
)";
    return yaml;
}

// LiftAt_Galleries drives two flags, setting Galleries as current and clearing Office, so that one
// place at most is current after the ride. LowerGateOpen unlocks Recreation when achieved and
// locks it when failed. Nothing has no components on purpose: Reset lists it to show that such an
// object is skipped.
const char* const reactionsYaml = R"(
- {name: Services, components: [MapBindings]}
- name: Reset
  components: [{InitLocalizationOnStart: {initializers: [/Lift, /Nothing]}}]
- name: Lift
  components:
    - {MapConfigsInitializer: {mapLocations: [data/tests/lift_places#Office, data/tests/lift_places#Galleries, data/tests/lift_places#Recreation]}}
    - {SetIsInLocationMapLocationOnAchieveCheckableEvent: {checkableEventToCheck: LiftAt_Galleries, mapLocationConfig: data/tests/lift_places#Galleries, state: true}}
    - {+SetIsInLocationMapLocationOnAchieveCheckableEvent: {checkableEventToCheck: LiftAt_Galleries, mapLocationConfig: data/tests/lift_places#Office, state: false}}
    - {SetUnlockedMapLocationOnAchieveCheckableEvent: {checkableEventToCheck: LowerGateOpen, mapLocationConfig: data/tests/lift_places#Recreation, state: true}}
    - {SetUnlockedMapLocationOnFailCheckableEvent: {checkableEventToCheck: LowerGateOpen, mapLocationConfig: data/tests/lift_places#Recreation, state: false}}
- name: Nothing
)";

class MapTest : public UiTest {
protected:
    // Reading a missing key creates it with zero, so a place that was never clicked compares equal
    // to 0 without any setup.
    std::map<std::string, int> trips, refusals, sounds;
    std::map<std::string, std::string> looks;
    Ref<MapTransportView> map;

    // The configs are provided before LoadUi because the scene refers to them. The recorders are
    // subscribed after it, when the buttons exist, and before the first Open, so the first looks
    // are caught.
    void LoadMap() {
        Content::Provide("data/tests/lift_places.yaml", placesYaml);
        LoadUi(MapYaml(), reactionsYaml);
        map = Get<MapTransportView>("/UI/Map");
        for (const std::string place : {"Office", "Galleries", "Recreation"}) {
            // The place is captured by value because the loop variable ends with its iteration,
            // while the handler runs much later.
            Get<::Engine::Button>("/UI/Trips/" + place)->onClick.Subscribe(&listener, [this, place] {
                ++trips[place];
            });
            Get<::Engine::Button>("/UI/Refusals/" + place)->onClick.Subscribe(&listener, [this, place] {
                ++refusals[place];
            });
            // Another listener of the place's own button, as a click sound would be.
            Get<::Engine::Button>(PlacePath(place))->onClick.Subscribe(&listener, [this, place] { ++sounds[place]; });
            const Ref<MapLocationControllerView> view = Place(place);
            // Only the latest look is stored, so Looks keeps answering with the previous opening's
            // result until the view announces a new one.
            view->OnPrepareSelected.Subscribe(&listener, [this, place] { looks[place] = "selected"; });
            view->OnPrepareUnlocked.Subscribe(&listener, [this, place] { looks[place] = "unlocked"; });
            view->OnPrepareLocked.Subscribe(&listener, [this, place] { looks[place] = "locked"; });
        }
    }
    static std::string PlacePath(const std::string& place) { return "/UI/Map/" + place; }
    Ref<MapLocationControllerView> Place(const std::string& place) {
        return Get<MapLocationControllerView>(PlacePath(place));
    }
    static Ref<MapLocationConfig> Config(const std::string& place) {
        return Content::Load<MapLocationConfig>("data/tests/lift_places#" + place);
    }
    void Open() { Await(map->Show({}), 5); }
    // Hide completes before its fades do, so Close can return while the map is still fading, and
    // an Open straight after it has to cope with that.
    void Close() { Await(map->Hide({}), 1); }
    void Click(const std::string& place) { Get<::Engine::Button>(PlacePath(place))->Press(); }
    std::string Looks() { return looks["Office"] + " " + looks["Galleries"] + " " + looks["Recreation"]; }
    Ref<ICheckableSimpleEvent> Flag(const std::string& name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }
};

TEST_F(MapTest, EachButtonTakesItsLookWhenTheMapOpensAndBeingThereWinsOverBeingUnlocked) {
    LoadMap();
    Open();
    EXPECT_EQ(Looks(), "selected unlocked locked");
    EXPECT_TRUE(Pause().paused) << "the game pauses while the map is up";
    EXPECT_FALSE(Place("Office")->ListensForClick()) << "the place the player is at gets no listener";

    Click("Office");
    Click("Recreation");
    // Neither count can be negative, so a zero sum means that neither place made a trip.
    EXPECT_EQ(trips["Office"] + trips["Recreation"], 0);
    EXPECT_EQ(refusals["Recreation"], 1) << "a locked place only says why not";
    Click("Galleries");
    EXPECT_EQ(trips["Galleries"], 1);
    // The second press has no trip listener left to reach. The sound count of 2 below proves that
    // the press itself did arrive, so the unchanged trip count isn't due to a dead button.
    Click("Galleries");
    EXPECT_EQ(trips["Galleries"], 1) << "a trip's listener goes with its click";
    EXPECT_EQ(sounds["Galleries"], 2) << "the click sound stays";

    // Reached while the map is closed: the looks change at the next opening only.
    Close();
    Flag("LiftAt_Galleries")->Achieve();
    Flag("LowerGateOpen")->Achieve();
    EXPECT_EQ(Looks(), "selected unlocked locked");
    Open();
    // Office is no longer current but keeps its unlocked flag, Galleries is both unlocked and
    // current so selected wins, and Recreation has just been unlocked.
    EXPECT_EQ(Looks(), "unlocked selected unlocked");
    // The event locks Recreation while the map is up. The trip listener attached at the opening
    // still answers the next click; the lock shows only after the map is closed and opened again.
    Flag("LowerGateOpen")->Fail();
    EXPECT_EQ(Looks(), "unlocked selected unlocked") << "the looks stay as they were while the map is up";
    Click("Recreation");
    EXPECT_EQ(trips["Recreation"], 1) << "and so do the listeners";
    Close();
    Open();
    EXPECT_EQ(looks["Recreation"], "locked");
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(MapTest, AClickAfterThreeShowingsTravelsOnceAndNeverFromThePlaceThatIsNowTheCurrentOne) {
    LoadMap();
    // Every showing attaches listeners again. If they piled up instead of being replaced, the
    // single click after these rounds would count several trips.
    for (int showing = 0; showing < 3; ++showing) {
        Open();
        Close();
    }
    Open();
    Click("Galleries");
    Click("Recreation");
    EXPECT_EQ(trips["Galleries"], 1);
    EXPECT_EQ(refusals["Recreation"], 1);

    // Galleries was unlocked when last shown and the player has since arrived there: the next showing selects it and
    // takes its old listener away, and a locked place turned unlocked loses its refusal.
    Close();
    // The clicks above used up the trip listener of Galleries. This extra showing attaches a fresh
    // one while the place is still only unlocked; without it there would be no old listener for
    // the next opening to remove.
    Open();
    Close();
    Flag("LiftAt_Galleries")->Achieve();
    Flag("LowerGateOpen")->Achieve();
    Open();
    Click("Galleries");
    Click("Recreation");
    EXPECT_EQ(trips["Galleries"], 1);
    EXPECT_EQ(trips["Recreation"], 1);
    EXPECT_EQ(refusals["Recreation"], 1) << "not both reactions";
    // One listener is the sound recorder from LoadMap, which leaves room for at most one from the
    // view. After six showings, a listener left behind each time would go well past 2.
    for (const std::string place : {"Office", "Galleries", "Recreation"})
        EXPECT_LE(Get<::Engine::Button>(PlacePath(place))->onClick.ListenerCount(), 2) << place;
}

TEST_F(MapTest, HidingTheMapUnpausesAtOnceBeforeTheFadesEnd) {
    LoadMap();
    Open();
    ASSERT_TRUE(Pause().paused);
    // The task is kept instead of awaited, so its state can be read before a single frame has run.
    const Task<> hide = map->Hide({});
    EXPECT_TRUE(hide.IsCompleted()) << "the hide does not wait for its fades";
    EXPECT_FALSE(Pause().paused);
    RunFrames(2);
    EXPECT_GT(map->CanvasGroup()->Alpha(), 0.5f) << "the map is still fading out";
    // Outlasts the map's own 1 second fade and the 0.2 second fades of the places, after which the
    // objects must be switched off.
    Run(1.2f);
    EXPECT_FALSE(At("/UI/Map")->ActiveSelf());
    EXPECT_FALSE(At("/UI/Map/Galleries")->ActiveSelf());
}

TEST_F(MapTest, StartingTheLevelPutsEveryListedPlaceBackToItsDefaultsAndSkipsObjectsWithoutAnInitializer) {
    // The assets live for the run, so a level loaded again finds them as the last one left them.
    Content::Provide("data/tests/lift_places.yaml", placesYaml);
    // Each value is the opposite of that place's default, so a reset that missed one of them would
    // show in the checks below.
    Config("Office")->SetIsInLocation(false);
    Config("Galleries")->SetIsInLocation(true);
    Config("Recreation")->SetUnlocked(true);
    LoadMap();
    // Two paths are listed, /Lift and /Nothing, and only Lift carries an initializer, hence 1.
    EXPECT_EQ(Get<::HX7::Game::Utilities::InitLocalizationOnStart>("/Reset")->Initializers().Count(), 1);
    EXPECT_TRUE(Config("Office")->IsInLocation());
    EXPECT_FALSE(Config("Galleries")->IsInLocation());
    EXPECT_FALSE(Config("Recreation")->Unlocked());
    Open();
    EXPECT_EQ(Looks(), "selected unlocked locked");
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace Testing
