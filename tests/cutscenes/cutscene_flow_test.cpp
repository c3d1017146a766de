/*
 * Plays cutscenes through the manager inside a loaded level and checks what hangs on a play:
 * subtitles, cuts, reactions on begin and end, alternatives, fog, signals and stops. The sequences
 * are provided as content first, because the level text refers to them by path. A test then builds
 * that text, mostly with CutsceneYaml, and passes it to LoadWorld before it touches the manager or
 * an object. A play is held as a task while Run moves time on, and Await sees it to its end within
 * a limit. The last subject, a volume that pushes the player back, needs no cutscene at all.
 */
#include "cutscene_world.h"

#include "ai/brain/basic_ai.h"
#include "ai/damage/killable.h"
#include "cutscenes/cutscene.h"
#include "cutscenes/subtitles.h"
#include "player/external_moves.h"
#include "puzzles/api/player_swapper.h"

#include "platform/canvas/text.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"

namespace Testing {
namespace {

using ::Tolbarrows::Game::Cutscenes::Cutscene;

/// The character the player controls, as a level's swapper holds it.
class TestSwapper final : public Component, public virtual ::Tolbarrows::Game::Puzzles::IPlayerSwapper {
public:
    COMPONENT(TestSwapper, Component, FIELD(currentPlayerID));
    // Declared as a field so that the level text can set it. The game over test sets 2, and since
    // the default 1 has an entry there too, a value that was not taken over would show as cutscene
    // C.
    int currentPlayerID = 1;
    int CurrentPlayerID() const override { return currentPlayerID; }
    void SetCurrentPlayerID(int id) override { currentPlayerID = id; }
};

/// The enemy's brain, which counts its restarts.
class RestartCountingAI final : public ::Tolbarrows::Game::IA::Enemy::BasicAI {
public:
    COMPONENT(RestartCountingAI, BasicAI);
    int restarts = 0;
    // Replaces the restart of BasicAI without calling it, so a restart leaves nothing behind but
    // the count.
    void RestartAI() override { ++restarts; }
};

/// Sequences whose signals test the subtitles: "Lines" sends one show more than its two lines; "Cut" has a show
/// that falls just after its cut and another that is due after it.
void ProvideSequences() {
    // The times matter to the tests that run against them. Signals sends the same signal twice, at
    // 0.5 s and 1 s, so that a receiver which toggles goes on and then off within its 2 s.
    Content::Provide("data/test_flow.yaml", R"(
Lines:
  type: Sequence
  duration: 3
  tracks:
    - type: Signal
      signals:
        - {time: 0, signal: data/signals#StartSubtitlesSignal}
        - {time: 0.2, signal: data/signals#ShowSubtitleSignal}
        - {time: 1, signal: data/signals#ShowSubtitleSignal}
        - {time: 1.5, signal: data/signals#ShowSubtitleSignal}
Cut:
  type: Sequence
  duration: 6
  tracks:
    - type: Signal
      signals:
        - {time: 0, signal: data/signals#StartSubtitlesSignal}
        - {time: 0.5, signal: data/signals#ShowSubtitleSignal}
        - {time: 4.55, signal: data/signals#ShowSubtitleSignal}
        - {time: 5, signal: data/signals#ShowSubtitleSignal}
Quiet: {type: Sequence, duration: 2}
Signals:
  type: Sequence
  duration: 2
  tracks:
    - type: Signal
      signals: [{time: 0.5, signal: data/test_flow_signals#Toggle}, {time: 1, signal: data/test_flow_signals#Toggle}]
)");
    Content::Provide("data/test_flow_signals.yaml", "Toggle: {type: SignalAsset}\n");
}

// Builds one cutscene from the template; doubled braces are literal ones for Format. The call
// ("Scare", "Quiet") gives an object Scare playing data/test_flow#Quiet, with a title and two
// lines. The extra text is pasted in as it stands, so it must bring its own indentation: six
// spaces continue this cutscene, four begin a sibling next to it.
std::string CutsceneYaml(const std::string& name, const std::string& sequence, const std::string& extra = "") {
    return Format(R"(
    - name: {0}
      template: cutscenes/cutscene
      with: {{cutsceneName: {0}, sequence: data/test_flow#{1}, title: cutscene_intro_title, lines: [{{subtitleKey: cutscene_intro_line_1}}, {{subtitleKey: cutscene_intro_line_2}}]}}
{2})",
                  name, sequence, extra);
}

class CutsceneFlowTest : public CutsceneWorld {
protected:
    // Leaves LoadWorld to the tests, since each needs a level of its own.
    void SetUp() override { ProvideSequences(); }

    std::string Line(std::string_view path) { return Get<Text>(path)->GetText(); }
    // Goes through the provider that the level resolves, so a test and the components that name
    // the same event meet at one object. The callers use the result unchecked.
    Ref<ICheckableSimpleEvent> EventNamed(const std::string& name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }
    // The fade of 2.9 s is longer than the 2 s of Quiet, so the play is over as soon as it begins,
    // yet begin and end are still raised. With Cut, which lasts 6 s, about 3.1 s would remain and
    // the limit of 2 would be overrun.
    void PlayQuickly(const std::string& name) { Await(manager->PlayCutscene(name, 2.9f, false, true, {}), 2); }
};

TEST_F(CutsceneFlowTest, TheMainGameFindsItsCutscenesInTheShippedTemplateAndTheIntroductionSpeaksSpanish) {
    LoadWorld("", "");
    List<std::string> names;
    for (const Ref<ICutscene>& cutscene : manager->Cutscenes())
        names.Add(cutscene->CutSceneName());
    // Lists compare in order, and the index 1 used below relies on Credits standing second.
    EXPECT_EQ(names, (List<std::string>{"Introduction", "Credits", "PostCredits", "GameOver1", "GameOver2", "Ghost",
                                        "ForemansDiary", "TheEngineer"}));
    // A fade at least as long as its sequence would end the play in the frame it begins, so the
    // credits have to last longer than 110 s.
    EXPECT_GT(manager->Cutscenes()[1]->Duration(), 110) << "the main game fades the credits out 110 s before their end";

    Localization::SetLanguage("Spanish");
    const Task<> play = manager->PlayCutscene("Introduction", 2, true, true, {});
    Run(1);
    EXPECT_EQ(Line("/UI/Subtitles/Top"), "La estación de bombeo");
    EXPECT_EQ(Line("/UI/Subtitles/Main"), "Noche en el páramo. La vieja estación de bombeo lleva años vacía.");
    Await(play, 17);
    // The third argument of the play, true, keeps the cutscene active at its end. It takes this
    // stop to make the object inactive, which the next check looks for.
    manager->StopCutscene(std::string("Introduction"));
    EXPECT_FALSE(At("/Cutscenes/Introduction")->ActiveSelf());
}

TEST_F(CutsceneFlowTest, SubtitlesIgnoreASurplusSignalAndWithTheSettingOffShowOnlyTheTitle) {
    LoadWorld(CutsceneYaml("Lines", "Lines"), "[Lines]");
    const Task<> play = manager->PlayCutscene("Lines", 0, false, true, {});
    // Two seconds take in the title at 0 s, the lines at 0.2 s and 1 s and the surplus show at 1.5
    // s, so the second line must still stand.
    Run(2);
    EXPECT_EQ(Line("/UI/Subtitles/Main"), "Not empty. The Warden walks its rooms, and he sees and hears.")
        << "the third show has no line";
    Await(play, 2);

    Settings().bools["Subtitles"] = false;
    // The label still holds the second line of the first play. Without clearing it the check below
    // could not tell an old text from a new one.
    Get<Text>("/UI/Subtitles/Main")->SetText("");
    const Task<> again = manager->PlayCutscene("Lines", 0, false, true, {});
    // Half a second is past the show at 0.2 s, so a line would have appeared by now if the setting
    // let it.
    Run(0.5f);
    EXPECT_EQ(Line("/UI/Subtitles/Top"), "The Waterworks");
    EXPECT_EQ(Line("/UI/Subtitles/Main"), "");
    Await(again, 3);
}

TEST_F(CutsceneFlowTest, ACutJumpsOverAStretchAndTheLineDueAfterItStillShows) {
    // With modifyIfAchieved false the cut applies while Cuts is not achieved, which is its state
    // in the first play. The six leading spaces place the components inside the cutscene's entry.
    const std::string cut = "      components: [{CutsceneCutModify: {checkEventNameToModify: Cuts, modifyIfAchieved: "
                            "false, startCutTime: 3, endCutTime: 4.5}}]\n";
    LoadWorld(CutsceneYaml("Cut", "Cut", cut), "[Cut]");
    const Ref<Cutscene> cutscene = Get<Cutscene>("/Cutscenes/Cut");
    const Task<> play = manager->PlayCutscene("Cut", 0, false, true, {});
    // After 3.1 s of running, the jump of 1.5 s puts the sequence at about 4.6 s, already past the
    // show at 4.55 s.
    Run(3.1f);
    EXPECT_GE(cutscene->CurrentTime(), 4.5f) << "the stretch from 3 s to 4.5 s was cut";
    // Now at about 4.9 s, still short of the show at 5 s. The first line must stand, as the show
    // at 4.55 s did not move the subtitles on.
    Run(0.3f);
    EXPECT_EQ(Line("/UI/Subtitles/Main"), "Night on the moor. The old pumping station has stood empty for years.")
        << "the show that arrived during the cut is lost";
    // At about 5.5 s the show at 5 s has come. It brings the second line, so the lost show has not
    // used one up.
    Run(0.6f);
    EXPECT_EQ(Line("/UI/Subtitles/Main"), "Not empty. The Warden walks its rooms, and he sees and hears.");
    Await(play, 2);

    // The cut happens only in the event state it asks for.
    EventNamed("Cuts")->Achieve();
    // With Cuts achieved, 3.2 s of running leave the sequence near 3.2 s; a cut would have put it
    // at about 4.7 s. The 2.8 s still to play fit the limit of 4 below.
    const Task<> uncut = manager->PlayCutscene("Cut", 0, false, true, {});
    Run(3.2f);
    EXPECT_LT(cutscene->CurrentTime(), 3.5f);
    Await(uncut, 4);
}

TEST_F(CutsceneFlowTest, ReactionsFollowTheirCutsceneByNameAndPairEveryBeginWithTheNextEnd) {
    // Scare is the cutscene that most reactions name, and Other is there to show that they leave a
    // different one alone. The camera reaction names no cutscene. Shelf has children on two
    // levels, so that the reach of the layer change can be seen.
    LoadWorld(CutsceneYaml("Scare", "Quiet") + CutsceneYaml("Other", "Quiet"), "[Scare, Other]", R"(
- name: Reactions
  components:
    - {AchieveCheckableEventOnBeginCutscene: {cutsceneName: Scare, checkableEvent: SawIt}}
    - {AchieveCheckableEventOnEndCutscene: {cutsceneName: Scare, checkableEvent: Survived, achieveOnce: false}}
    - {ChangeLayerOfObjectOnEndCutscene: {cutsceneName: Scare, objectToChangeLayer: /Shelf, changeLayerName: NotCutscenes}}
    - {ShowTextOnEndCutscene: {cutsceneName: Scare, textToShow: controls_skip_cutscene}}
    - {ChangeCameraDepthOnCutscenesBegin: {cameraToChangeDepth: /Player/Camera, newDepth: 5}}
- name: Idle
  components: [{AchieveCheckableEventOnBeginCutscene: {cutsceneName: Nowhere, checkableEvent: Never}}]
- name: Lamp
  components: [{ActiveObjectOnBeginCutscene: {cutsceneName: Scare}}]
- name: Shelf
  children:
    - {name: A, children: [{name: A1}]}
    - {name: B}
)");
    int sawIt = 0, survived = 0;
    EventNamed("SawIt")->OnAchieve.Subscribe(&listener, [&] { ++sawIt; });
    EventNamed("Survived")->OnAchieve.Subscribe(&listener, [&] { ++survived; });
    // Starts at a depth that is neither the old 0 nor the new 5, so a begin that was never raised
    // fails the check.
    float depthDuringPlay = -1;
    // Reads the depth while the begin is being raised; after PlayQuickly returns the camera is
    // already back at 0.
    manager->OnCutsceneBegin.Subscribe(&listener, [&] { depthDuringPlay = Get<Camera>("/Player/Camera")->depth; });

    PlayQuickly("Scare");
    EXPECT_EQ(depthDuringPlay, 5);
    EXPECT_EQ(Get<Camera>("/Player/Camera")->depth, 0);
    EXPECT_FALSE(At("/Lamp")->ActiveSelf()) << "an active object is toggled off";
    // The layer goes to the direct children alone: A and B change, while Shelf itself and the
    // grandchild A1 stay on Default.
    EXPECT_EQ(At("/Shelf/A")->GetLayer().Name(), "NotCutscenes");
    EXPECT_EQ(At("/Shelf/B")->GetLayer().Name(), "NotCutscenes");
    EXPECT_EQ(At("/Shelf")->GetLayer().Name(), "Default");
    EXPECT_EQ(At("/Shelf/A/A1")->GetLayer().Name(), "Default");
    Run(0.3f);
    EXPECT_EQ(Line("/UI/Message/Label"), "Skip");

    PlayQuickly("Other");
    EXPECT_FALSE(At("/Lamp")->ActiveSelf()) << "another cutscene leaves it alone";
    // The second play of Scare toggles the lamp from off to on, so its reaction has to hear the
    // begin even though its object is inactive.
    PlayQuickly("Scare");
    EXPECT_TRUE(At("/Lamp")->ActiveSelf()) << "it stayed subscribed while inactive";
    EXPECT_EQ(sawIt, 1) << "the begin achieves once";
    EXPECT_EQ(survived, 2) << "without achieveOnce the end achieves at every play";
    // After three plays the depth is still the first one. Had a begin taken the changed 5 for the
    // depth to return to, the camera would be stuck there.
    EXPECT_EQ(Get<Camera>("/Player/Camera")->depth, 0);
}

TEST_F(CutsceneFlowTest, AnEnemyKilledAtTheBeginIsResetAndRestartedTwoHundredMillisecondsAfterTheEnd) {
    // The dots point the components at the enemy they sit on, so killing, resetting and restarting
    // all meet in Ghoul. Spot lies away from the player's way and gives the move a target to
    // compare with.
    LoadWorld(CutsceneYaml("Scare", "Quiet"), "[Scare]", R"(
- name: Ghoul
  position: [4, 0, 4]
  components:
    - KillableEnemy
    - RestartCountingAI
    - {KillEnemyOnBeginCutscene: {cutsceneName: Scare, killableEnemy: .}}
    - {ResetEnemyOnEndCutscene: {cutsceneName: Scare, killableEnemy: ., enemyAI: .}}
    - {MovePlayerToTransformOnBeginCutscene: {cutsceneName: Scare, targetTransform: /Spot}}
- name: Spot
  position: [2, 0.7, -3]
  rotation: [0, 90, 0]
)");
    const Ref<IKillable> ghoul = Get<IKillable>("/Ghoul");
    // Starts as true, so that the check for a dead enemy fails if the end is never raised.
    bool aliveDuringPlay = true;
    int cancelledDeaths = 0;
    Get<::Tolbarrows::Game::IA::Enemy::KillableEnemy>("/Ghoul")->OnCancelDie.Subscribe(&listener,
                                                                                       [&] { ++cancelledDeaths; });
    // At the manager's end event the enemy is still dead; the reset comes later, so the state has
    // to be taken here and not after the play.
    manager->OnCutsceneEnd.Subscribe(&listener, [&] { aliveDuringPlay = ghoul->IsAlive(); });
    Await(manager->PlayCutscene("Scare", 0, false, true, {}), 3);
    EXPECT_FALSE(aliveDuringPlay) << "marked dead without a death sequence";
    EXPECT_THAT(At("/Player")->Position(), IsNear(At("/Spot")->Position(), 0.05f));
    EXPECT_EQ(cancelledDeaths, 1);
    const Ref<RestartCountingAI> brain = Get<RestartCountingAI>("/Ghoul");
    // The two runs close in on the delay of 200 ms: at 0.15 s no restart may have come, at 0.25 s
    // exactly one.
    Run(0.15f);
    EXPECT_EQ(brain->restarts, 0) << "not at once";
    Run(0.1f);
    EXPECT_EQ(brain->restarts, 1);
}

TEST_F(CutsceneFlowTest, ADeadEnemyPlaysTheAlternativeInsteadAndTheManagerEndsIdle) {
    // The path ../Quiet leads from this cutscene to its sibling. The condition is met by Warden
    // being alive, and the alternative steps in when it is not.
    const std::string condition = "      components: [{AlternativeCutsceneEnemiesAliveCondition: {alternativeCutscene: "
                                  "../Quiet, enemiesToBeAlive: [/Warden]}}]\n";
    LoadWorld(CutsceneYaml("Scare", "Quiet", condition) + CutsceneYaml("Quiet", "Quiet"), "[Scare, Quiet]");
    List<std::string> begun;
    // The name is read at the begin, so the list holds the cutscenes that really began and not the
    // names that were asked for.
    manager->OnCutsceneBegin.Subscribe(&listener, [&] { begun.Add(manager->LastCutscenePlayedName()); });

    PlayQuickly("Scare");
    EXPECT_EQ(begun, (List<std::string>{"Scare"})) << "all enemies alive";

    Get<LivingEnemy>("/Warden")->alive = false;
    // Asks for Scare again, but a single new entry, Quiet, may follow: Scare must not begin before
    // it gives way. The fade of 0 lets Quiet run its full 2 s.
    Await(manager->PlayCutscene("Scare", 0, false, true, {}), 3);
    EXPECT_EQ(begun, (List<std::string>{"Scare", "Quiet"}));
    EXPECT_EQ(manager->LastCutscenePlayedName(), "Quiet");
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_FALSE(At("/Cutscenes/Scare")->ActiveSelf());
}

TEST_F(CutsceneFlowTest, TheGameOverProviderPlaysOneCutsceneOfEachEntryOfTheControlledCharacter) {
    // Player 2 has two entries, [A, B] and [D], on either side of the entry for player 1. A
    // provider that stopped at its first match would miss D, and one that ignored the player would
    // play C.
    LoadWorld(CutsceneYaml("A", "Quiet") + CutsceneYaml("B", "Quiet") + CutsceneYaml("C", "Quiet") +
                  CutsceneYaml("D", "Quiet"),
              "[A, B, C, D]", R"(
- name: Swapper
  components: [{TestSwapper: {currentPlayerID: 2}}]
- name: GameOver
  components:
    - CutsceneFromPlayerSwaperProvider:
        cutscenesForPlayers: [{PlayerID: 2, Cutscenes: [A, B]}, {PlayerID: 1, Cutscenes: [C]}, {PlayerID: 2, Cutscenes: [D]}]
)");
    List<std::string> begun;
    manager->OnCutsceneBegin.Subscribe(&listener, [&] { begun.Add(manager->LastCutscenePlayedName()); });
    // The fade of 2 s equals the length of Quiet, so both plays end as they begin and fit the
    // limit together.
    Await(Get<ICutsceneFromPlayerSwaperProvider>("/GameOver")->GetCutsceneForCurrentPlayer(2, true, false, {}), 2);
    // An assertion, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(begun.Count(), 2);
    // Which of the two is picked is left open, so both are accepted.
    EXPECT_TRUE(begun[0] == "A" || begun[0] == "B");
    EXPECT_EQ(begun[1], "D");
    EXPECT_EQ(manager->LastCutscenePlayedName(), "D");
}

TEST_F(CutsceneFlowTest, AGameTimeCutsceneLeavesTheGameRunningAndDarkerTurnsTheFogOffAroundAFoglessOne) {
    // The extra component sets one field on the Cutscene that the template already brings.
    LoadWorld(CutsceneYaml("Scare", "Quiet", "      components: [{Cutscene: {useGameTime: true}}]\n") +
                  CutsceneYaml("Dark", "Quiet"),
              "[Scare, Dark]");
    const float before = Time::Now();
    const Task<> play = manager->PlayCutscene("Scare", 0, false, true, {});
    Run(1);
    EXPECT_EQ(Time::Scale(), 1);
    // A paused game would have held this clock. The demand of 0.9 s leaves some room below the
    // full second that was run.
    EXPECT_GT(Time::Now() - before, 0.9f);
    Await(play, 2);

    Settings().bools["Darker"] = true;
    // The fog is off beforehand, so finding it on after the play shows that the play switched it
    // on and did not merely restore it.
    Render::Settings().fog = false;
    // Starts as true, so that a begin which is never raised cannot pass for fog turned off.
    bool fogDuringPlay = true;
    Get<Cutscene>("/Cutscenes/Dark")->OnCutsceneBegin.Subscribe(&listener, [&] {
        fogDuringPlay = Render::Settings().fog;
    });
    PlayQuickly("Dark");
    EXPECT_FALSE(fogDuringPlay);
    EXPECT_TRUE(Render::Settings().fog) << "on after every play";

    Settings().bools["Darker"] = false;
    // The play before left the fog on, so it is turned off again to see whether this one touches
    // it.
    Render::Settings().fog = false;
    PlayQuickly("Dark");
    EXPECT_FALSE(Render::Settings().fog) << "without Darker the fog is left alone";
}

TEST_F(CutsceneFlowTest, SequenceSignalsSetCheckableEventsAndTheSubtitleReceiverIsConfiguredOnce) {
    // The receiver on Scare passes Toggle on to the component beside it, with Lights as the
    // event's name. Bare is a sibling outside the manager's list, with a receiver that has no
    // reactions yet, for Config to fill.
    LoadWorld(CutsceneYaml("Scare", "Signals", R"(      components:
        - CutsceneEventsReceiver
        - {SignalReceiver: {reactions: [{signal: data/test_flow_signals#Toggle, reaction: [{target: .#CutsceneEventsReceiver, call: AchieveOrFailCheckableEvent, argument: Lights}]}]}}
    - name: Bare
      components: [SignalReceiver, CutsceneSubtitles]
)"),
              "[Scare]");
    List<std::string> states;
    EventNamed("Lights")->OnAchieve.Subscribe(&listener, [&] { states.Add("on"); });
    EventNamed("Lights")->OnFail.Subscribe(&listener, [&] { states.Add("off"); });
    Await(manager->PlayCutscene("Scare", 0, false, true, {}), 3);
    // One call serves both signals: the first achieves the event and the second fails it, so the
    // order is part of the check.
    EXPECT_EQ(states, (List<std::string>{"on", "off"}));

    const Ref<::Tolbarrows::Subtitles::CutsceneSubtitles> subtitles =
        Get<::Tolbarrows::Subtitles::CutsceneSubtitles>("/Cutscenes/Bare");
    subtitles->Config();
    // Held by reference, so the count after the second Config is read from the same list.
    const List<SignalReaction>& reactions = Get<SignalReceiver>("/Cutscenes/Bare")->reactions;
    ASSERT_EQ(reactions.Count(), 3);
    EXPECT_EQ(reactions[0].signal->AssetName(), "StartSubtitlesSignal");
    EXPECT_EQ(reactions[2].reaction.calls[0].call, "EndSubtitles");
    // The list is filled by now, so this call must report the error and add nothing. A single
    // message also shows that the first call had no complaint.
    subtitles->Config();
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Vacia la lista para configurar..."}));
    EXPECT_EQ(reactions.Count(), 3);
}

TEST_F(CutsceneFlowTest, APushBackVolumeSendsTheWalkingPlayerBackTheWayItCame) {
    LoadWorld("", "[]", R"(
- name: Fence
  position: [0, 1, 1.5]
  components:
    - {BoxCollider: {isTrigger: true, size: [4, 2, 0.2]}}
    - {MovePlayerOnTriggerEnter: {curve: [[0, 0], [1, 1]], distance: 1, duration: 0.3}}
)");
    // The push needs a component that the level text above does not give the player, so it is
    // added before the spawn.
    At("/Player")->Add<::Tolbarrows::Game::Player::ExternalMovesReceiver>();
    const Ref<IPlayer> player = Resolve<IPlayer>();
    Await(player->Spawn(At("/Player"), true, {}));
    player->Free();
    Run(0.7f);
    // The push may come while the loop still runs, so the greatest z is kept; the last position
    // would not tell how far the player got.
    float furthest = 0;
    // One call keeps the player walking until StopMovement. The fence stands at z 1.5 with a depth
    // of 0.2, so its near face is at 1.4.
    player->PlayerMovement()->Move({0, 1});
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames();
        furthest = std::max(furthest, At("/Player")->Position().z);
    }
    player->PlayerMovement()->StopMovement();
    // Longer than the push of 0.3 s, so one that began in the last frame of the loop is over too.
    Run(0.5f);
    EXPECT_GT(furthest, 1.2f) << "it reached the fence";
    // Half of the push distance of 1 is enough to pass, as the player may walk on between the push
    // and the stop.
    EXPECT_LT(At("/Player")->Position().z, furthest - 0.5f) << "and was pushed back";
    EXPECT_TRUE(player->CanMove()) << "movement comes back after the push";
}

TEST_F(CutsceneFlowTest, StoppingAllCutscenesEndsAWaitingPlayAsASkip) {
    LoadWorld(CutsceneYaml("Scare", "Cut"), "[Scare]");
    // Plays the 6 s sequence without a fade and asks to keep the cutscene at its end.
    const Task<> play = manager->PlayCutscene("Scare", 0, true, true, {});
    Run(0.5f);
    manager->StopCutscenes();
    // About 5.5 s of the sequence are left, so ending within half a second can only come from the
    // stop. The cutscene is inactive afterwards although the play asked to keep it.
    Await(play, 0.5f);
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_FALSE(At("/Cutscenes/Scare")->ActiveSelf());
    EXPECT_TRUE(Get<Cutscene>("/Cutscenes/Scare")->Skipped());
    EXPECT_TRUE(At("/Player")->ActiveSelf());
}

} // namespace
} // namespace Testing
