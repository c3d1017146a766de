/*
 * Checks the radars and the line that leads the player to a target. The fixtures load a level with
 * named targets, a book that sends the switch events and a readout that records what it is told; a
 * test moves a target, switches a radar on through Basic or Advanced, runs frames and reads the
 * record. Most path tests leave the radar out and call ShowPath themselves, while the last takes
 * zones, radar and line together. LoadRadar has to run before the helpers, which look up objects
 * of the loaded level.
 */
#include "hints/power_ups_world.h"

#include "app/null_services.h"

#include "hints/radar/radars.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/character_controller.h"
#include "ui/api/overlays.h"
#include "ui/api/view.h"

namespace Testing {

using ::Tolbarrows::Data::Progression::Cheat::AdvancedRadarManager;
using ::Tolbarrows::Data::Progression::Cheat::AdvancedRadarZonesManager;
using ::Tolbarrows::Data::Progression::Cheat::RadarManager;
using ::Tolbarrows::Game::Hints::DrawNavmeshPath;
using ::Tolbarrows::Game::Hints::ICheatElement;
using ::Tolbarrows::Game::Hints::IRadarListener;

/// A radar target where its object stands, or nowhere while `missing` is set.
class RadarTarget final : public Component, public virtual ICheatElement {
public:
    std::string name;
    bool missing = false;
    COMPONENT(RadarTarget, Component, FIELD(name), FIELD(missing));
    std::string Name() const override { return name; }
    std::string TextToDisplay() const override { return {}; }
    std::optional<Vector3> ElementPosition() const override {
        return missing ? std::nullopt : std::optional<Vector3>(Owner().Position());
    }
    Task<> DoCheat(CancellationToken) override { co_return; }
};

/// The radar's readout, keeping what it was last told.
class RadarReadout final : public ::Tolbarrows::Views::View, public virtual ::Tolbarrows::Views::IRadarView {
public:
    COMPONENT(RadarReadout, ::Tolbarrows::Views::View);
    // Empty until the first reading and again after HideDistance, so a test can tell no reading
    // from a distance of 0.
    std::optional<float> distance;
    std::string name;
    /// "up", "down" or empty.
    std::string arrow;
    // Rises with SetDistance alone. A count that stays the same over several frames is how the
    // tests show that a radar has gone quiet, even when the last distance is still there.
    int updates = 0;

    void HideDistance() override { distance.reset(); }
    void HideHighIcon() override { arrow.clear(); }
    void SetDistance(float metres) override {
        distance = metres;
        ++updates;
    }
    void SetDownIcon() override { arrow = "down"; }
    void SetElementName(std::string key) override { name = key; }
    void SetUpIcon() override { arrow = "up"; }
};

/// The hint book's radar switches.
class RadarBook final : public ::Tolbarrows::Views::View, public virtual IRadarListener {
public:
    COMPONENT(RadarBook, ::Tolbarrows::Views::View);
};

/// Cutscenes that the test begins and ends.
struct Cutscenes final : Service, NullCutsceneManager {};

// Binds the cutscene manager only in levels that include this component, so the other tests run
// without the Cutscenes service.
class CutsceneBinding final : public Installer {
public:
    COMPONENT(CutsceneBinding, Installer);
    void InstallBindings(Container& container) override { container.Bind<ICutsceneManager>().To<Cutscenes>(); }
};

namespace {

/// Two floors: the ground, and a deck 3 m up from x 15 to 25, reached by a ramp that rises from x 5 to x 15.
const std::string twoFloors = R"(
- name: Deck
  position: [20, 2.75, 0]
  components: [{BoxCollider: {size: [10, 0.5, 10]}}]
- name: Ramp
  position: [10.04, 1.356, 0]
  rotation: [0, 0, 16.7]
  components: [{BoxCollider: {size: [10.8, 0.3, 4]}}]
- name: Below
  layer: Triggers
  position: [0, 1, 0]
  components: [{BoxCollider: {size: [60, 3, 60], isTrigger: true}}, {RadarZone: {zoneColliders: [.]}}]
- name: Above
  layer: Triggers
  position: [20, 4, 0]
  components: [{BoxCollider: {size: [10, 2, 10], isTrigger: true}}, {RadarZone: {zoneColliders: [.]}}]
- name: RampFoot
  position: [4.5, 0, 0]
- name: RampHead
  position: [15.5, 3, 0]
- name: Zones
  components:
    - AdvancedRadarZonesManager:
        radarZonesConections:
          - {connection: /RampFoot, playerZone: /Below, elementZone: /Above}
          - {connection: /RampHead, playerZone: /Above, elementZone: /Below}
- name: Path
  components: [{DrawNavmeshPath: {lineRenderer: Line}}]
  children: [{name: Line, components: [{LineRenderer: {useWorldSpace: true, width: 0.06}}]}]
)";

} // namespace

struct RadarTest : PowerUpsTest {
    // Appends the managers and then the level to the common objects. The targets cover the lookup
    // cases: one unique name, one name shared by Twin and TwinAgain, and one target that has no
    // position. The managers refer to /PowerUps, the parent of all four.
    void LoadRadar(const std::string& level, const std::string& managers) {
        LoadPowerUps(R"(
- name: Book
  components: [RectTransform, Canvas, CanvasGroup, RadarBook]
- name: Readout
  components: [RectTransform, Canvas, CanvasGroup, RadarReadout]
- name: PowerUps
  components: [CheaterManager]
  children:
    - {name: Target, position: [10, 0, 0], components: [{RadarTarget: {name: item_target}}]}
    - {name: Twin, position: [-5, 0, 0], components: [{RadarTarget: {name: item_twin}}]}
    - {name: TwinAgain, position: [-6, 0, 0], components: [{RadarTarget: {name: item_twin}}]}
    - {name: Lost, components: [{RadarTarget: {name: item_lost, missing: true}}]}
)" + managers + level);
        // The book and the readout among the game's views, after the message line.
        List<Ref<::Tolbarrows::Views::View>>& views =
            Resolve<::Tolbarrows::Views::ICanvasRoot>().As<MessageCanvas>()->views;
        views.Add(Get<RadarBook>("/Book"));
        views.Add(Get<RadarReadout>("/Readout"));
        // Comes after both views are in the canvas list, because a level start is when a radar
        // begins to listen to the book, and the book has to be there to be found.
        Resolve<IGameRestarter>()->StartLevel();
    }
    RadarBook& Book() { return *Get<RadarBook>("/Book"); }
    RadarReadout& Readout() { return *Get<RadarReadout>("/Readout"); }
    ISettings& Settings() { return *Resolve<ISettings>(); }
    Vector3 Feet() { return Get<CharacterController>("/Player")->Owner().Position(); }
    /// Puts the target at an offset from the player.
    void PlaceTarget(Vector3 offset) { At("/PowerUps/Target")->SetPosition(Feet() + offset); }
    // The setting is written before the event goes out, so a listener that reads the setting
    // during the event gets the new value. Advanced keeps the same order.
    void Basic(const std::string& name, bool on) {
        Settings().SetRadarEnable(on);
        Book().OnRadar(name, on);
    }
    void Kill() { player->OnKilledByEnemy(); }
    void Achieve(const std::string& name) { AchieveEvent(name); }
    void Advanced(const std::string& name, bool on) {
        Settings().SetAdvancedRadarEnable(on);
        Book().OnAdvancedRadar(name, on);
    }
};

namespace {

const std::string basicRadar = R"(
- name: Radar
  components: [{RadarManager: {cheaterManager: /PowerUps, eventsToStopRadar: [GameCompleted]}}]
)";

// Refers to /Path and /Zones, which twoFloors provides, so the two texts have to be loaded
// together.
const std::string advancedRadar = R"(
- name: Advanced
  components: [{AdvancedRadarManager: {cheaterManager: /PowerUps, drawNavmeshPath: /Path, zonesManager: /Zones, eventsToStopRadar: [GameCompleted]}}]
)";

} // namespace

TEST_F(RadarTest, TheBasicRadarReadsTheFloorDistanceAndPointsUpOrDownPastItsThresholds) {
    LoadRadar("", basicRadar);
    struct Case {
        Vector3 offset;
        float distance;
        std::string arrow;
    };
    // The distance leaves height out: the offset 6, 4, 8 gives the root of 36 + 64, which is 10.
    // The heights sit on both sides of each threshold: 3 m up shows no arrow and 4 m does, 2 m
    // down shows none and 2.5 m does.
    for (const Case& reading : std::vector<Case>{
             {{10, 3, 0}, 10, ""}, {{6, 4, 8}, 10, "up"}, {{0, -2.5f, 4}, 4, "down"}, {{3, -2, 4}, 5, ""}}) {
        SCOPED_TRACE(Format("{0} {1} {2}", reading.offset.x, reading.offset.y, reading.offset.z));
        PlaceTarget(reading.offset);
        Basic("item_target", true);
        RunFrames(2);
        ASSERT_TRUE(Readout().distance);
        EXPECT_NEAR(*Readout().distance, reading.distance, 0.05f);
        EXPECT_EQ(Readout().arrow, reading.arrow);
        EXPECT_EQ(Readout().name, "item_target");
    }
}

TEST_F(RadarTest, EverySwitchOffStopsTheReadingsAndClearsTheBooksFlag) {
    struct Case {
        std::string what;
        std::function<void(RadarTest&)> switchOff;
    };
    // The first case puts the target 4 m overhead but only about 0.42 m away across the floor, so
    // reaching it is a matter of floor distance and not of height.
    const std::vector<Case> cases{
        {"the player reaches the target", [](RadarTest& test) { test.PlaceTarget({0.3f, 4, 0.3f}); }},
        {"an enemy kills the player", [](RadarTest& test) { test.Kill(); }},
        {"a stop event", [](RadarTest& test) { test.Achieve("GameCompleted"); }},
        {"the game ends", [](RadarTest& test) { test.Resolve<IGameRestarter>()->EndGame(); }},
        {"the book switches it off", [](RadarTest& test) { test.Basic("item_target", false); }},
    };
    for (const Case& switchOff : cases) {
        SCOPED_TRACE(switchOff.what);
        Restart();
        LoadRadar("", basicRadar);
        PlaceTarget({8, 0, 0});
        Basic("item_target", true);
        RunFrames(2);
        ASSERT_GT(Readout().updates, 0);
        switchOff.switchOff(*this);
        RunFrames(2);
        // Taken two frames after the switch-off, which leaves room for a last reading on the way
        // out; the three frames that follow may add none.
        const int updates = Readout().updates;
        RunFrames(3);
        EXPECT_EQ(Readout().updates, updates);
        EXPECT_FALSE(Get<RadarManager>("/Radar")->RadarActive());
        // The last case clears this setting itself through Basic. In the other four the test
        // leaves it on, so the radar has to clear it.
        EXPECT_FALSE(Settings().RadarEnable());
        // The book can switch it on again.
        PlaceTarget({8, 0, 0});
        Basic("item_target", true);
        RunFrames(2);
        EXPECT_GT(Readout().updates, updates);
    }
}

TEST_F(RadarTest, ANameThatFindsNoTargetOrTwoLeavesNothingOnTheRadar) {
    LoadRadar("", basicRadar);
    // A valid target goes on the radar first, so the bad names below have to take it off; on an
    // empty radar the checks would pass without proving that.
    PlaceTarget({8, 0, 0});
    Basic("item_target", true);
    RunFrames(2);
    for (const std::string name : {"item_nobody", "item_twin"}) {
        SCOPED_TRACE(name);
        Basic(name, true);
        // One error for each name, whether nothing matches or two targets do: a shared name isn't
        // settled by taking the first.
        EXPECT_EQ(TakeErrors().size(), 1u);
        EXPECT_FALSE(Get<RadarManager>("/Radar")->ElementOnRadar());
        const int updates = Readout().updates;
        RunFrames(3);
        EXPECT_EQ(Readout().updates, updates);
    }
    // A target with no place to be found writes no reading either, and nothing fails.
    Basic("item_lost", true);
    const int updates = Readout().updates;
    RunFrames(3);
    EXPECT_EQ(Readout().updates, updates);
}

TEST_F(RadarTest, EachLevelStartListensToTheBookOnce) {
    // LoadRadar has already started the level once, so this test makes three starts, and a
    // listener added at each would leave a count of 3. Switching the radar off keeps the listener,
    // or the book couldn't switch it on again.
    LoadRadar("", basicRadar);
    Resolve<IGameRestarter>()->StartLevel();
    Resolve<IGameRestarter>()->StartLevel();
    PlaceTarget({8, 0, 0});
    Basic("item_target", true);
    Basic("item_target", false);
    EXPECT_EQ(Book().OnRadar.ListenerCount(), 1);
}

TEST_F(RadarTest, TheBasicRadarHidesThroughACutsceneAndTheAdvancedOneRunsOn) {
    LoadRadar(twoFloors, R"(
- name: Cutscenes
  components: [CutsceneBinding]
)" + basicRadar + R"(
- name: Advanced
  components: [{AdvancedRadarManager: {cheaterManager: /PowerUps, drawNavmeshPath: /Path}}]
)");
    ICutsceneManager& cutscenes = *Resolve<ICutsceneManager>();
    const Ref<RadarManager> basic = Get<RadarManager>("/Radar");
    const Ref<AdvancedRadarManager> advanced = Get<AdvancedRadarManager>("/Advanced");
    PlaceTarget({8, 0, 0});
    Basic("item_target", true);
    Advanced("item_target", true);
    RunFrames(2);
    // Both radars are in the level, yet the event has a single listener: the basic radar is the
    // one that hides for cutscenes.
    ASSERT_EQ(cutscenes.OnCutsceneBegin.ListenerCount(), 1);
    // No frame runs between the event and the checks, so the radar has to change state inside the
    // event call itself.
    cutscenes.OnCutsceneBegin();
    EXPECT_FALSE(basic->RadarActive());
    EXPECT_TRUE(advanced->RadarActive());
    cutscenes.OnCutsceneEnd();
    EXPECT_TRUE(basic->RadarActive());

    // Only a radar still switched on in the book comes back.
    Basic("item_target", false);
    cutscenes.OnCutsceneBegin();
    cutscenes.OnCutsceneEnd();
    EXPECT_FALSE(basic->RadarActive());
}

struct PathTest : RadarTest {
    DrawNavmeshPath& Path() { return *Get<DrawNavmeshPath>("/Path"); }
    LineRenderer& Line() { return *Get<LineRenderer>("/Path/Line"); }
};

TEST_F(PathTest, TheLineClimbsTheRampToATargetOnTheDeck) {
    // No radar manager is loaded, so nothing but the test calls ShowPath. The ramp gains 3 m over
    // 10 m, a slope of about 16.7 degrees, and ends level with the deck's top at 2.75 + 0.25 = 3.
    LoadRadar(twoFloors, "");
    EXPECT_FALSE(At("/Path/Line")->ActiveSelf());
    // Off the line of the ramp, so that the way turns at it.
    Path().ShowPath({24, 3, 4.5f});
    EXPECT_TRUE(At("/Path/Line")->ActiveSelf());
    const List<Vector3>& points = Line().positions;
    ASSERT_GE(points.Count(), 3);
    // From the feet, a little above the floor, up the ramp, to the target's place at the deck's height.
    EXPECT_NEAR(points[0].x, Feet().x, 0.5f);
    EXPECT_NEAR(points[0].y, 0.1f, 0.15f);
    bool onRamp = false;
    // The line holds corner points, so one of them on the ramp is enough. The ramp is 4 m wide, 2
    // m to each side of its middle, and the limit of 2.1 leaves a little slack.
    for (const Vector3& point : points)
        onRamp = onRamp || (point.x > 4 && point.x < 16.5f && std::abs(point.z) < 2.1f);
    EXPECT_TRUE(onRamp);
    const Vector3 end = points[points.Count() - 1];
    EXPECT_NEAR(end.x, 24, 0.01f);
    EXPECT_NEAR(end.z, 4.5f, 0.01f);
    // The deck's top at 3 m plus the same lift of about 0.1 m that the first point has above the
    // ground.
    EXPECT_NEAR(end.y, 3.1f, 0.15f);
}

TEST_F(PathTest, TheEndPointIsSnappedAgainOnlyWhenTheTargetMovesMoreThanATenth) {
    LoadRadar(twoFloors, "");
    Path().ShowPath({22, 3.5f, 1});
    const Vector3 snapped = Path().LastCalculatePos();
    EXPECT_NEAR(snapped.y, 3, 0.2f);
    // A move of 0.08 m stays under the tenth, so the snapped point and the stored target both keep
    // their old values. The next call moves the target about 1 m and has to snap again.
    Path().ShowPath({22.08f, 3.5f, 1});
    EXPECT_EQ(Path().LastCalculatePos(), snapped);
    EXPECT_EQ(Path().TargetPosition(), Vector3(22, 3.5f, 1));
    Path().ShowPath({23, 3.5f, 1});
    EXPECT_NE(Path().LastCalculatePos(), snapped);
    // Far from any floor, no sample finds the mesh: the line heads for the target itself, not the world's origin.
    Path().ShowPath({200, 60, 200});
    EXPECT_EQ(Path().LastCalculatePos(), Vector3(200, 60, 200));
    // Nor does a point found at the origin count as none.
    Path().ShowPath({0, 0.5f, 0});
    EXPECT_NEAR(glm::distance(Path().LastCalculatePos(), Vector3(0, 0, 0)), 0, 0.5f);
}

TEST_F(PathTest, FromAPocketOffTheMeshTheLineSetsOffOnThePlayersSideOfItsWalls) {
    // Walled north, west and east, too narrow for the mesh, open to the south: the mesh nearest the player lies a
    // step beyond a wall, and the way out is through the open end.
    LoadRadar(R"(
- name: North
  position: [0, 1, 0.45]
  components: [{BoxCollider: {size: [3, 2, 0.1]}}]
- name: West
  position: [-0.45, 1, -0.3]
  components: [{BoxCollider: {size: [0.1, 2, 1.6]}}]
- name: East
  position: [0.45, 1, -0.3]
  components: [{BoxCollider: {size: [0.1, 2, 1.6]}}]
- name: Path
  components: [{DrawNavmeshPath: {lineRenderer: Line}}]
  children: [{name: Line, components: [{LineRenderer: {useWorldSpace: true, width: 0.06}}]}]
)",
              "");
    // The target lies due north, straight behind the closed wall, which tempts the line to start
    // on the wrong side. The side walls end at z -1.1, so a first point south of -1 and within
    // 0.45 of the middle lies at the open end. The line then has to turn back round the walls,
    // hence at least three points.
    Path().ShowPath({0, 0, 8});
    const List<Vector3>& points = Line().positions;
    ASSERT_GE(points.Count(), 3);
    EXPECT_LT(points[0].z, -1.0f) << ToString(points[0]);
    EXPECT_LT(std::abs(points[0].x), 0.45f) << ToString(points[0]);
    EXPECT_NEAR(points[points.Count() - 1].z, 8, 0.01f);
}

TEST_F(PathTest, TheAdvancedRadarLeadsToTheStairsOfTheTargetsFloorAndStopsAtGameEnd) {
    LoadRadar(twoFloors, advancedRadar);
    const auto& zones = *Get<AdvancedRadarZonesManager>("/Zones");
    const Ref<ICheatElement> target = Get<ICheatElement>("/PowerUps/Target");
    // The player stands in Below, which reaches from y -0.5 to 2.5. At y 3 the target is outside
    // it and on the bottom face of Above, which spans 3 to 5 and counts as inside. The matching
    // connection leads to the ramp's foot at x 4.5. The later position at y 0 under the deck is in
    // Below alone.
    At("/PowerUps/Target")->SetPosition({22, 3, 0});
    EXPECT_EQ(zones.GetRadarDestination(target), Vector3(4.5f, 0, 0));
    // In the player's own zone the line leads straight there, though the deck's connection would match too.
    At("/PowerUps/Target")->SetPosition({18, 0, 3});
    EXPECT_EQ(zones.GetRadarDestination(target), Vector3(18, 0, 3));

    At("/PowerUps/Target")->SetPosition({22, 3, 0});
    Advanced("item_target", true);
    RunFrames(2);
    EXPECT_EQ(Path().TargetPosition(), Vector3(4.5f, 0, 0));
    EXPECT_TRUE(At("/Path/Line")->ActiveSelf());
    ASSERT_TRUE(Readout().distance);
    // The readout gives the floor distance to the target itself, about 22 m, while the line leads
    // to the ramp's foot about 4.5 m away.
    EXPECT_NEAR(*Readout().distance, glm::distance(Vector2(22, 0), Vector2(Feet().x, Feet().z)), 0.05f);
    EXPECT_EQ(Readout().arrow, "");

    Resolve<IGameRestarter>()->EndGame();
    // One frame after the game ends, the setting, the line and the radar all have to be off.
    RunFrames(1);
    EXPECT_FALSE(Settings().AdvancedRadarEnable());
    EXPECT_FALSE(At("/Path/Line")->ActiveSelf());
    EXPECT_FALSE(Get<AdvancedRadarManager>("/Advanced")->RadarActive());
}

} // namespace Testing
