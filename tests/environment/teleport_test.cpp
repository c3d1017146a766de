/*
 * Sends a player through pairs of teleport ends and checks the fades, the place of arrival, the
 * mission starts and that control comes back. LoadEnds builds the level from YAML pieces and
 * begins the player's life; Start then hands the player, the transition and a progress service to
 * StartTeleportZones. A trip begins either with StepInto, which moves the player into a volume, or
 * with a direct OnEnterZone call, and the tests run game time until the controller reports no
 * trip. The doubles write down what was asked of them, and the log tells which trips started and
 * ended.
 */
#include "ai/zones/zones.h"
#include "app/null_services.h"
#include "app/session/teleports.h"
#include "player/support/player_world.h"

namespace Testing {

using Tolbarrows::Data::IGameProgressItem;
using Tolbarrows::Data::IGameProgressService;
using Tolbarrows::Game::Environment::ITeleportZonesController;
using Tolbarrows::Game::IA::Location;

/// The transition as the player sees it: shown or not, with its fades written down. It fades over game time and can
/// be told to break.
class FadingTransition final : public Component, public NullSceneTransitionView {
public:
    COMPONENT(FadingTransition, Component);

    // True from the first moment of Show until Hide has finished its wait, so a fade under way
    // still counts as a covered screen.
    bool shown = false;
    bool breakOnShow = false;
    std::vector<std::string> fades;

    Task<> Show(float seconds, CancellationToken token) override {
        fades.push_back(Format("show {0}", seconds));
        shown = true;
        // Thrown after the fade is noted and shown is set: the screen stays covered until somebody
        // calls Hide, which is what the failure test relies on.
        if (breakOnShow)
            throw std::runtime_error("The transition broke");
        co_await Wait::Seconds(seconds, token);
    }
    Task<> Hide(float seconds, CancellationToken token) override {
        fades.push_back(Format("hide {0}", seconds));
        co_await Wait::Seconds(seconds, token);
        shown = false;
    }
};

/// A game of missions, each starting at its location, as a level of several areas has. Starting one at a location
/// makes it the current game.
class AreasProgress final : public Component, public virtual IGameProgressService, public virtual IGameProgressItem {
public:
    COMPONENT(AreasProgress, Component);

    Location startLocation = Location::Initial;
    std::vector<Location> started;

    // The same component is both the service and its game, so StartLocation returns what
    // OnStartLocation last stored.
    Ref<IGameProgressItem> CurrentGame() const override { return Find<IGameProgressItem>(); }
    void InitializeGame(CancellationToken) override {}
    Task<> OnStartLocation(Location location, CancellationToken) override {
        started.push_back(location);
        startLocation = location;
        co_return;
    }
    void OnStartNewDay() override {}

    std::string ChapterName() const override { return {}; }
    Location StartLocation() const override { return startLocation; }
    std::string StartMessage() const override { return {}; }
    List<Ref<Tolbarrows::Data::IGamePuzzleItem>> Puzzles() const override { return {}; }
    void Init() override {}
    List<std::string> AchieventEventNamesOnStart() const override { return {}; }
};

namespace {

/// A scripted animation one second long, under an object placed where it should play. `giveBack` is whether it gives
/// the player back movement and look at its end, as an enter animation does and an exit one must not.
std::string Animation(const std::string& name, Vector3 position, bool giveBack) {
    // Doubled braces are literal braces for Format. The clip moves Dummy along x from 0 to 1 in
    // one second, so an animation placed at x = 0 ends at x = 1. The one flag fills both unblock
    // fields.
    return Format(R"(
- name: {0}
  position: [{1}, {2}, {3}]
  children:
    - name: Dummy
      components:
        - Animator:
            enabled: false
            controller:
              layers: [{{name: Base, states: [{{name: Walk, clip: {{curves: [{{path: ., property: position.x, curve: [[0, 0], [1, 1]]}}]}}}}]}}]
        - DummyAnimation:
            animator: .
            customAnimation: {{curves: [{{path: ., property: position.x, curve: [[0, 0], [1, 1]]}}]}}
            preparePlayerForAnimationTime: 0.2
            unblockPlayerMoveOnEnd: {4}
            unblockPlayerLookOnEnd: {4}
)",
                  name, position.x, position.y, position.z, giveBack ? "true" : "false");
}

/// A teleport end: a zone volume with one waypoint and its end point. `extra` adds keys to the end point.
std::string End(const std::string& name, Vector3 position, const std::string& endPoint) {
    // The three braces around argument 4 give a literal pair around the keys: "location: 4,
    // zoneName: Loft" becomes {location: 4, zoneName: Loft}. The indentation fits the children
    // list under Ends. ZoneTrigger says Initial for each end; the locations that differ are set on
    // TeleportZone. The waypoint lies 1 below the centre, at y = 0 for an end at y = 1.
    return Format(R"(
    - name: {0}
      position: [{1}, {2}, {3}]
      components:
        - BoxCollider: {{isTrigger: true, size: [2, 2, 2]}}
        - ZoneTrigger: {{location: Initial, availableAsStartPoint: false}}
        - TeleportZone: {{{4}}}
      children:
        - {{name: Waypoint, position: [0, -1, 0], components: [ZoneWaypointData]}}
)",
                  name, position.x, position.y, position.z, endPoint);
}

class TeleportTest : public PlayerTest {
protected:
    /// The level's controller, the transition and the ends under /Ends, with the player's life begun.
    void LoadEnds(const std::string& ends, const std::string& more = "") {
        // The ends follow directly after "children:", so their text must be indented below it,
        // while `more` adds objects at the top level.
        LoadLevel(R"(
- name: Teleports
  components: [TeleportZonesController, TeleportZonesInstaller: {teleportZonesController: .}]
- {name: Transition, components: [FadingTransition]}
- {name: Progress, components: [AreasProgress]}
- name: Ends
  layer: Triggers
  children:
)" + ends + more);
        StartLife();
        transition = Get<FadingTransition>("/Transition");
        progress = Get<AreasProgress>("/Progress");
        controller = Resolve<ITeleportZonesController>();
    }

    // Separate from LoadEnds so that a test picks the service: one with missions, one without, or
    // an empty reference.
    void Start(Ref<IGameProgressService> service) {
        Tolbarrows::Game::StartTeleportZones(*player, transition, std::move(service));
    }

    /// Puts the player in the middle of an end's volume, as walking in would.
    void StepInto(const std::string& end) {
        // The two frames give the physics time to report the entry.
        player->Teleport(At("/Ends/" + end));
        RunFrames(2);
    }

    // The screen must be clear too, and it clears only after Hide's wait, so this can still be
    // false shortly after a trip was broken off.
    bool Playable() const {
        return player->CanMove() && player->CanLook() && !controller->Teleporting() && !transition->shown;
    }

    // Filled by LoadEnds, which has to run before Start, StepInto or Playable.
    Ref<FadingTransition> transition;
    Ref<AreasProgress> progress;
    Ref<ITeleportZonesController> controller;
};

// Grating and Sump both lead to Outfall, but only Sump has a mission, and Outfall leads back to
// Sump. The trip from Sump takes its fade out of 0.5 from the end it leaves and its fade in of 1
// from the end it reaches, hence "show 0.5" and "hide 1".
const std::string culvert =
    End("Grating", {-6, 1, 0}, "location: Initial, zoneName: Grating, zoneToTeleportName: Outfall, hasMission: false") +
    End("Sump", {6, 1, 0},
        "location: Initial, zoneName: Sump, zoneToTeleportName: Outfall, hasMission: true, exitPlayAnimation: "
        "/SumpExit/Dummy, fadeOutDuration: 0.5") +
    End("Outfall", {0, 1, 12},
        "location: 3, zoneName: Outfall, zoneToTeleportName: Sump, enterPlayAnimation: /OutfallArrival/Dummy, "
        "fadeInDuration: 1, hasMission: false");
// The arrival plays at z = 15, clear of Outfall's volume, which spans z = 11 to 13. An arrival
// inside it could set off the trip back.
const std::string culvertAnimations =
    Animation("SumpExit", {6, 0.5f, 0}, false) + Animation("OutfallArrival", {0, 1.1f, 15}, true);

TEST_F(TeleportTest, InTheFirstLocationOnlyAMissionEndCarriesThePlayerAndStartsTheMissionThere) {
    LoadEnds(culvert, culvertAnimations);
    Start(progress);

    StepInto("Grating");
    Run(0.5f);
    EXPECT_FALSE(controller->Teleporting()) << "not a mission end";
    EXPECT_TRUE(transition->fades.empty());

    StepInto("Sump");
    EXPECT_TRUE(controller->Teleporting());
    EXPECT_FALSE(player->CanMove());
    // Calls the controller directly, as the player cannot walk into another end while movement is
    // blocked.
    controller->OnEnterZone(Get<Tolbarrows::Game::IA::ZoneTrigger>("/Ends/Grating"), {});
    // Stops short of the 5 s hold, so the mission has started but the arrival has not.
    Run(4.5f);
    // Logged matches part of a line: the same trip is counted here and again below under its full
    // text.
    EXPECT_EQ(Logged("START teleport"), 1) << "a second end during the trip does nothing";
    EXPECT_EQ(progress->started, std::vector<Location>{static_cast<Location>(3)}) << "at the partner's location";
    EXPECT_EQ(Logged("Play enter animation"), 0) << "the mission's start holds the arrival back 5 s";
    EXPECT_TRUE(transition->shown);

    ASSERT_TRUE(RunUntil([&] { return !controller->Teleporting(); }, 6));
    EXPECT_EQ(Logged("START teleport from zone Initial to zone 3"), 1);
    EXPECT_EQ(Logged("END teleport from zone Initial to zone 3"), 1);
    // The animation stands at x = 0, z = 15 and moves 1 along x, so the player ends near (1, 15).
    const Vector3 arrival = player->Owner().Position();
    EXPECT_NEAR(arrival.x, 1, 0.2f) << "where the enter animation ends";
    EXPECT_NEAR(arrival.z, 15, 0.2f);
    EXPECT_TRUE(Playable()) << "the enter animation gave the controls back and the screen cleared";
    EXPECT_EQ(transition->fades, (std::vector<std::string>{"show 0.5", "hide 1"}));
    Run(1);
    EXPECT_FALSE(controller->Teleporting()) << "arriving outside the volume starts no trip back";

    // Out of the first location every end with a partner carries the player, a mission end or not.
    StepInto("Outfall");
    // By now the progress double holds 3 as its start location, and Outfall, itself at location 3,
    // has hasMission set to false.
    EXPECT_TRUE(controller->Teleporting());
    ASSERT_TRUE(RunUntil([&] { return !controller->Teleporting(); }, 4));
    EXPECT_EQ(progress->started.size(), 1u) << "no second mission start";
    EXPECT_EQ(Logged("END teleport from zone 3 to zone Initial"), 1);
    EXPECT_TRUE(Playable()) << "an arrival without an enter animation gives the controls back itself";
}

TEST_F(TeleportTest, TheFirstEndOfANameIsTheDestinationAndAnUnknownNameCarriesNobody) {
    // Two ends share the name Loft and differ in location, 4 and 5, so the logged destination
    // tells which was chosen. No end is called Nowhere, so Cellar has no partner.
    LoadEnds(End("Hatch", {-6, 1, 0}, "location: Initial, zoneName: Hatch, zoneToTeleportName: Loft") +
             End("Loft", {0, 1, 12}, "location: 4, zoneName: Loft, zoneToTeleportName: Hatch") +
             End("LoftAgain", {0, 1, -12}, "location: 5, zoneName: Loft, zoneToTeleportName: Hatch") +
             End("Cellar", {6, 1, 0}, "location: Initial, zoneName: Cellar, zoneToTeleportName: Nowhere"));
    // A service without missions counts as none: every end carries the player.
    const auto basic = MakeShared<Tolbarrows::Data::BasicGameProgressService>();
    Start(basic);

    StepInto("Cellar");
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(Logged("No hay una zona con ese nombre"), 1);
    EXPECT_FALSE(controller->Teleporting());

    StepInto("Hatch");
    ASSERT_TRUE(RunUntil([&] { return !controller->Teleporting(); }, 4));
    EXPECT_EQ(Logged("END teleport from zone Initial to zone 4"), 1) << "the first in the scene's order";
    EXPECT_TRUE(Playable());
}

// A passage that the level opens only at times: its ends are off when the game starts, and carry the player once on.
TEST_F(TeleportTest, EndsThatAreOffAtTheStartCarryThePlayerOnceTheyAreOn) {
    // Shifts an end four spaces deeper, to sit one level further down. The text begins with a line
    // break, so its first line is shifted too. The search resumes 5 characters on, past the break
    // and the inserted spaces: "\n- a\n" becomes "\n    - a\n    ".
    const auto under = [](std::string end) {
        for (std::size_t at = end.find('\n'); at != std::string::npos; at = end.find('\n', at + 5))
            end.insert(at + 1, "    ");
        return end;
    };
    LoadEnds("    - name: Dry\n      active: false\n      children:" +
             under(End("Hatch", {-6, 1, 0}, "location: Initial, zoneName: Hatch, zoneToTeleportName: Loft") +
                   End("Loft", {0, 1, 12}, "location: 4, zoneName: Loft, zoneToTeleportName: Hatch")));
    // Started while Dry and the ends below it are inactive; the controller must still find them
    // later.
    Start({});
    At("/Ends/Dry")->SetActive(true);
    RunFrames(2);
    controller->OnEnterZone(Get<Tolbarrows::Game::IA::ZoneTrigger>("/Ends/Dry/Hatch"), {});
    // Had no trip begun, this wait would end at once; the END line below proves that one ran.
    ASSERT_TRUE(RunUntil([&] { return !controller->Teleporting(); }, 4));
    EXPECT_EQ(Logged("END teleport from zone Initial to zone 4"), 1);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TeleportTest, ATripThatFailsOrIsCancelledLeavesThePlayerPlayableAndTheEndsWorking) {
    LoadEnds(End("Hatch", {-6, 1, 0}, "location: Initial, zoneName: Hatch, zoneToTeleportName: Loft") +
             End("Loft", {0, 1, 12}, "location: 4, zoneName: Loft, zoneToTeleportName: Hatch"));
    Start({});
    const Ref<Tolbarrows::Game::IA::ILocationTrigger> hatch = Get<Tolbarrows::Game::IA::ZoneTrigger>("/Ends/Hatch");

    CancellationSource source;
    controller->OnEnterZone(hatch, source.Token());
    Run(0.5f);
    source.Cancel();
    RunFrames(2);
    EXPECT_FALSE(controller->Teleporting()) << "cancelled in the wait before the fade back";
    // The trip is over before the screen is clear, so the hiding fade gets a little time to
    // finish.
    Run(0.2f);
    EXPECT_TRUE(Playable());

    // Show now fails with the screen already covered, so the controller has to uncover it although
    // the fade never completed.
    transition->breakOnShow = true;
    controller->OnEnterZone(hatch, {});
    RunFrames(2);
    EXPECT_EQ(TakeErrors().size(), 1u) << "the failure is passed on";
    Run(0.2f);
    EXPECT_TRUE(Playable());

    transition->breakOnShow = false;
    controller->OnEnterZone(hatch, {});
    EXPECT_TRUE(controller->Teleporting()) << "the guard was released";
    ASSERT_TRUE(RunUntil([&] { return !controller->Teleporting(); }, 4));
    // One line for three trips: the cancelled one and the broken one logged no end.
    EXPECT_EQ(Logged("END teleport"), 1);
    EXPECT_TRUE(Playable());
}

} // namespace
} // namespace Testing
