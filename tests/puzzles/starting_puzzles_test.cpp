/*
 * Checks how a player's starting situation is picked and set up. A manager chooses the current
 * puzzle, in turn, at random or from a replaceable list, and showing a puzzle resets the objects,
 * events and interactables it names. The tests read the choice back through the parent of the
 * current spawn point, and the visibility through a child called Thing. Showing a puzzle and
 * announcing it as shown are separate calls, and the cutscene reaction hangs on the second.
 */
#include "puzzles_test.h"

#include "interaction/api/interactable_component.h"
#include "puzzles/api/starting_puzzles.h"
#include "puzzles/swapping/player_swapper.h"

namespace Testing {
namespace {

/// A starting situation named `name`: its spawn point, and one object of its own.
std::string Puzzle(const std::string& name, const std::string& fields = "") {
    // Doubled braces come out as single ones in the YAML. `fields` lands directly after
    // objectsInPuzzle, so a non-empty value has to begin with a comma. The spawn's x is the
    // character code of the first letter, for example 67 for Cellar, which keeps puzzles with
    // different initials apart.
    return Format(R"(
    - name: {0}
      components: [{{FirstPuzzle: {{playerPuzzleTransform: Spawn, objectsInPuzzle: [Thing]{1}}}}}]
      children:
        - {{name: Spawn, position: [{2}, 0, 0]}}
        - {{name: Thing, active: false}}
)",
                  name, fields, static_cast<int>(name[0]));
}

struct StartingPuzzlesTest : PuzzleTest {
    // Has to be set after each LoadLevel and before Current(), which dereferences it.
    Ref<IFirstPuzzleManager> manager;

    /// Where the player would be spawned: the name of the current puzzle.
    std::string Current() { return manager->PlayerPuzzleTransform()->Parent()->Name(); }
    // Thing is inactive in the level text, so true means that its puzzle was shown and has not
    // been hidden since.
    bool Shown(const std::string& path) { return At(path + "/Thing")->ActiveSelf(); }
};

TEST_F(StartingPuzzlesTest, EachLifeOfACharacterStartsAtItsNextSituationAndEachCharacterKeepsItsTurn) {
    LoadLevel(R"(
- {name: Swapper, components: [PlayerSwapper]}
- name: Puzzles
  components:
    - FirstPuzzleManager2Players:
        playerSwapper: /Swapper
        tutorialFirstPuzzle: Tutorial
        playerPuzzles:
          - {playerID: 0, firstPuzzles: [Cellar, Attic]}
          - {playerID: 1, firstPuzzles: [Kitchen, Garden, Barn]}
  children:)" +
              Puzzle("Tutorial") + Puzzle("Cellar") + Puzzle("Attic") + Puzzle("Kitchen") + Puzzle("Garden") +
              Puzzle("Barn"));
    manager = Scenes::Find<IFirstPuzzleManager>();
    const Ref<PlayerSwapper> swapper = Get<PlayerSwapper>("/Swapper");
    // The lives below rely on this: they walk the list of character 1, not the first list in the
    // level.
    ASSERT_EQ(swapper->CurrentPlayerID(), 1) << "a level starts with character 1";

    manager->ShowTutorialPuzzle();
    EXPECT_EQ(Current(), "Tutorial");
    EXPECT_TRUE(Shown("/Puzzles/Tutorial"));

    std::vector<std::string> lives;
    // Four lives on a list of three, so the last one shows the turn wrapping round to Kitchen.
    for (int life = 0; life < 4; ++life) {
        manager->ShowNextPuzzle();
        lives.push_back(Current());
    }
    EXPECT_EQ(lives, (std::vector<std::string>{"Kitchen", "Garden", "Barn", "Kitchen"}));
    EXPECT_TRUE(Shown("/Puzzles/Kitchen"));
    EXPECT_FALSE(Shown("/Puzzles/Barn")) << "the other situations are hidden";
    EXPECT_TRUE(Shown("/Puzzles/Tutorial")) << "the tutorial situation belongs to no character's list";

    // Character 0 has had no life yet and so begins at the head of its own list, however far
    // character 1 has gone.
    swapper->SetCurrentPlayerID(0);
    manager->ShowNextPuzzle();
    EXPECT_EQ(Current(), "Cellar");
    swapper->SetCurrentPlayerID(1);
    manager->ShowNextPuzzle();
    // Character 1 last stood on Kitchen after wrapping, so its next one is Garden and not a fresh
    // start.
    EXPECT_EQ(Current(), "Garden") << "character 1 goes on where it stopped";
}

// The first half walks the children in order, the second draws at random on a newly loaded
// manager, so that no turn is carried over.
TEST_F(StartingPuzzlesTest, TheManagerTakesItsPuzzlesInTurnAfterTheTutorialOrDrawsThemWithoutRepeats) {
    LoadLevel(R"(
- name: Puzzles
  components: [FirstPuzzleManager]
  children:)" +
              Puzzle("Alpha") + Puzzle("Bravo") + Puzzle("Charlie"));
    manager = Get<IFirstPuzzleManager>("/Puzzles");
    manager->ShowTutorialPuzzle();
    std::vector<std::string> shown{Current()};
    for (int life = 0; life < 4; ++life) {
        manager->ShowNextPuzzle();
        shown.push_back(Current());
    }
    // The tutorial call already takes Alpha, so the first life moves on to Bravo and the third
    // wraps back to Alpha.
    EXPECT_EQ(shown, (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Alpha", "Bravo"}));

    // A fresh manager: Alpha is current, so the first draw is another one, and a cycle never repeats itself.
    LoadLevel(R"(
- name: Puzzles
  components: [FirstPuzzleManager]
  children:)" +
              Puzzle("Alpha") + Puzzle("Bravo") + Puzzle("Charlie"));
    manager = Get<IFirstPuzzleManager>("/Puzzles");
    std::vector<std::string> draws;
    for (int life = 0; life < 30; ++life) {
        manager->ShowRandomPuzzle();
        draws.push_back(Current());
    }
    EXPECT_NE(draws[0], "Alpha");
    // The first pool holds only Bravo and Charlie, so draws 0 and 1 empty it. Draw 2 refills it
    // with all three, which last for draws 2, 3 and 4, and the next refill is draw 5. The skipped
    // indices are therefore 2, 5, 8 and so on.
    for (std::size_t draw = 1; draw < draws.size(); ++draw)
        // Every third draw refills the pool, and may then give the last one again.
        if ((draw + 1) % 3 != 0)
            EXPECT_NE(draws[draw], draws[draw - 1]) << "draw " << draw;
    EXPECT_TRUE(Shown("/Puzzles/" + draws.back()));
    // Alpha is missing from the first pool only; the refill at draw 2 has to bring it within draws
    // 2 to 4.
    EXPECT_NE(std::ranges::find(draws, "Alpha"), draws.end()) << "after a refill the first one comes too";
}

TEST_F(StartingPuzzlesTest, ShowingASituationResetsItsObjectsEventsAndInteractables) {
    LoadLevel(R"(
- name: Room
  components:
    - FirstPuzzle:
        playerPuzzleTransform: .
        beginStandingUp: false
        beginVisible: true
        objectsInPuzzle: [Key, Lamp]
        objectsToDisable: [Rubble]
        interactablesToEnable: [Hatch]
        interactablesToDisable: [Lever]
        checkableEventsToFail: [HatchOpen]
        checkableEventsToAchieveOnShowPuzzle: [PowerOn]
        checkableEventToFailOnShowPuzzle: KeyTaken
        itemPositionRestorer: Restorer
  children:
    - {name: Key, active: false, layer: Items, components: [PuzzleConsumable], children: [{name: Label, layer: HUD}]}
    - {name: Lamp, layer: NotCutscenes}
    - {name: Rubble}
    - {name: Hatch, components: [{Interactable: {enabledItem: false}}]}
    - {name: Lever, components: [Interactable]}
    - {name: Restorer, components: [{ItemPositionRestorer: {itemsToRestore: [/Crate]}}]}
- {name: Crate, position: [1, 0, 0]}
)");
    const Ref<IPuzzle> puzzle = Get<IPuzzle>("/Room");
    int shown = 0;
    puzzle->OnPuzzleShown.Subscribe(&listener, [&] { ++shown; });
    // These steps put the key, the events and the crate into the state a previous life could
    // leave, so that each check below sees a real change.
    Get<IConsumable>("/Room/Key")->SetConsumed(true);
    Flag("HatchOpen")->Achieve();
    Flag("KeyTaken")->Achieve();
    At("/Crate")->SetPosition({5, 0, 5});

    puzzle->ShowPuzzle();
    const Ref<SceneObject> key = At("/Room/Key");
    EXPECT_TRUE(key->ActiveSelf());
    EXPECT_FALSE(Get<IConsumable>("/Room/Key")->Consumed());
    // The key moves from Items to Default, but its HUD child and the NotCutscenes lamp keep their
    // layers, so the reset neither spreads to children nor touches every layer.
    EXPECT_EQ(key->GetLayer(), Layer::Named("Default"));
    EXPECT_EQ(At("/Room/Key/Label")->GetLayer(), Layer::Named("HUD"));
    EXPECT_EQ(At("/Room/Lamp")->GetLayer(), Layer::Named("NotCutscenes"));
    EXPECT_FALSE(At("/Room/Rubble")->ActiveSelf());
    EXPECT_TRUE(Get<IInteractable>("/Room/Hatch")->Enabled());
    EXPECT_FALSE(Get<IInteractable>("/Room/Lever")->Enabled());
    EXPECT_FALSE(Flag("HatchOpen")->Achieved());
    EXPECT_FALSE(Flag("KeyTaken")->Achieved());
    EXPECT_TRUE(Flag("PowerOn")->Achieved());
    // The crate was moved to (5, 0, 5); the restorer named by the puzzle brings it back to where
    // the level placed it.
    EXPECT_THAT(At("/Crate")->Position(), IsNear(Vector3(1, 0, 0), 1e-4));
    EXPECT_EQ(shown, 0) << "only the life's start announces the situation";
    puzzle->SetPuzzleShown();
    EXPECT_EQ(shown, 1);

    puzzle->HidePuzzle();
    EXPECT_FALSE(key->ActiveSelf());
    // Hiding switches off the puzzle's own objects, but Rubble, disabled by showing, is not
    // switched on again.
    EXPECT_FALSE(At("/Room/Rubble")->ActiveSelf()) << "hiding undoes nothing else";
}

TEST_F(StartingPuzzlesTest, AProviderListReplacedInPlayIsUsedFromTheNextRefill) {
    LoadLevel(R"(
- name: Puzzles
  components:
    - {FirstPuzzleManagerUsingProvider: {puzzlesProvider: .}}
    - {PuzzleListProvider: {firstPuzzles: [Alpha]}}
    - Interactable
    - {SetPuzzlesProviderOnInteract: {puzzleListProvider: ., firstPuzzles: [Bravo]}}
  children:)" +
              Puzzle("Alpha") + Puzzle("Bravo"));
    manager = Get<IFirstPuzzleManager>("/Puzzles");
    manager->ShowRandomPuzzle();
    EXPECT_EQ(Current(), "Alpha") << "a single puzzle comes every time";
    // Replaces the provider's list through an interaction. The only puzzle of the old list has
    // been drawn by now, so the next draw has to refill.
    ASSERT_TRUE(Await(Get<IInteractable>("/Puzzles")->Interact({})));
    manager->ShowRandomPuzzle();
    EXPECT_EQ(Current(), "Bravo") << "the pool was empty, so it was refilled from the new list";
    manager->ShowRandomPuzzle();
    // With one puzzle in the list each draw empties the pool and the next refills it, so repeats
    // are expected.
    EXPECT_EQ(Current(), "Bravo");
}

TEST_F(StartingPuzzlesTest, AShownSituationPlaysItsCutsceneAndCoversItsEnd) {
    LoadLevel(R"(
- name: Room
  components:
    - {FirstPuzzle: {playerPuzzleTransform: .}}
    - {PlayCutsceneOnPuzzleShown: {cutsceneName: Wakeup, fadeTime: 0}}
- name: Attic
  components:
    - {FirstPuzzle: {playerPuzzleTransform: .}}
    - {PlayCutsceneOnPuzzleShown: {cutsceneName: Missing, fadeTime: 2}}
)");
    // A cast to a reference throws std::bad_cast if the service is of another type, so a wrong
    // set-up fails here and not later on a null pointer.
    auto& cutscenes = dynamic_cast<CutsceneLog&>(*Resolve<ICutsceneManager>());
    auto& transition = dynamic_cast<TransitionLog&>(*Resolve<ISceneTransitionView>());
    cutscenes.cutscenes.Add(MakeShared<NamedCutscene>());
    cutscenes.cutscenes[0]->name = "Wakeup";
    // Three seconds remain while fadeTime is 0; the first fade of 0.1 below shows that these three
    // seconds were not used.
    cutscenes.cutscenes[0]->leftTime = 3;

    Get<IPuzzle>("/Room")->SetPuzzleShown();
    RunFrames();
    EXPECT_EQ(cutscenes.played, std::vector<std::string>{"Wakeup"});
    ASSERT_EQ(transition.fades.size(), 2u);
    EXPECT_NEAR(transition.fades[0], 0.1f, 1e-6) << "without a fade time the cutscene's remaining time is not waited";
    EXPECT_FLOAT_EQ(transition.fades[1], -0.5f);
    EXPECT_EQ(cutscenes.stopped, std::vector<std::string>{"Wakeup"});

    Get<IPuzzle>("/Attic")->SetPuzzleShown();
    RunFrames();
    EXPECT_EQ(cutscenes.played.back(), "Missing");
    // The logs are not cleared between the rooms, so 2 fades and 1 stop are the Room's own. The
    // attic adds only its attempt to play.
    EXPECT_EQ(transition.fades.size(), 2u) << "an unknown cutscene ends the reaction";
    EXPECT_EQ(cutscenes.stopped.size(), 1u);
}

} // namespace
} // namespace Testing
