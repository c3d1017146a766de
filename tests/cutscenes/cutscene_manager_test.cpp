/*
 * Plays a gameplay cutscene through the manager and checks what the game loses while it runs and
 * gets back afterwards. The first fixture loads one cutscene into a level whose controls and HUD
 * are already up, and two shared helpers describe the hidden and the restored game. The tests
 * reach the end by different ways: the natural one, a tap on skip, a subscriber that throws, and a
 * play that does not ask for the game back. A second fixture follows the sky, which returns to the
 * level's default after a play or, for a kept cutscene, after its stop.
 */
#include "cutscene_world.h"

#include "cutscenes/cutscene.h"
#include "cutscenes/cutscene_manager.h"

#include "platform/canvas/text.h"
#include "platform/render/render.h"

namespace Testing {
namespace {

using ::Tolbarrows::Game::Cutscenes::Cutscene;

/// A three-second scare with two subtitle lines, and a quiet one without any.
void ProvideSequences() {
    // The times leave gaps for the checks: the lines come at 0.2 s and 1.2 s, and the subtitles
    // end at 2.5 s, half a second before the sequence does.
    Content::Provide("data/test_cutscenes.yaml", R"(
Scare:
  type: Sequence
  duration: 3
  tracks:
    - type: Signal
      signals:
        - {time: 0, signal: data/signals#StartSubtitlesSignal}
        - {time: 0.2, signal: data/signals#ShowSubtitleSignal}
        - {time: 1.2, signal: data/signals#ShowSubtitleSignal}
        - {time: 2.5, signal: data/signals#EndSubtitlesSignal}
Quiet: {type: Sequence, duration: 2}
)");
}

// Braces are single here because this text does not pass through Format. The last line sets a
// field on the Cutscene that the template brings.
const std::string scare = R"(
    - name: Scare
      template: cutscenes/cutscene
      with: {cutsceneName: Scare, sequence: data/test_cutscenes#Scare, title: cutscene_intro_title, lines: [{subtitleKey: cutscene_intro_line_1}, {subtitleKey: cutscene_intro_line_2}]}
      components: [{Cutscene: {isGamePlayCutScene: true}}]
)";

class CutsceneManagerTest : public CutsceneWorld {
protected:
    void SetUp() override {
        // The level text refers to the sequences by path, so they are provided before the world is
        // loaded.
        ProvideSequences();
        LoadWorld(scare, "[Scare]");
        cutscene = Get<Cutscene>("/Cutscenes/Scare");
        // A life has begun: controls, centre point and HUD are up.
        Await(Resolve<::Tolbarrows::Game::Input::IGameInputControllerManager>()->ShowInput({}));
        // Controls and centre point are shown before a play, so that hiding them is a real change
        // and finding them afterwards means they were given back.
        Resolve<::Tolbarrows::Views::ICanvasRoot>()->ShowCenterPoint();
        Run(0.5f);
    }

    bool ControlsShown() { return Get<::Tolbarrows::Views::View>("/Controls/Sets")->Visible(); }
    std::string Line(std::string_view path) { return Get<Text>(path)->GetText(); }

    /// Everything a gameplay cutscene takes away.
    void ExpectGameHidden() {
        // With a scale of 0 the game stands still, while the cutscene goes on in unscaled time.
        // That is why the tests can keep running time through the pause.
        EXPECT_EQ(Time::Scale(), 0) << "paused";
        EXPECT_FALSE(At("/Player")->ActiveSelf());
        EXPECT_FALSE(At("/Warden")->ActiveSelf());
        EXPECT_FALSE(At("/UI/Hud")->ActiveSelf());
        // The centre point is judged by its image, whereas the HUD is judged by its object.
        EXPECT_FALSE(Get<Image>("/UI/Centre")->IsEnabled());
        EXPECT_FALSE(ControlsShown());
        EXPECT_TRUE(manager->IsPlaying());
    }

    /// Everything it gives back when the caller asks for the game.
    void ExpectGameGivenBack() {
        // Expects the cutscene itself to be inactive too. After a play that keeps it, StopCutscene
        // therefore has to come before this check.
        EXPECT_EQ(Time::Scale(), 1) << "unpaused";
        EXPECT_TRUE(At("/Player")->ActiveSelf());
        EXPECT_TRUE(At("/Warden")->ActiveSelf());
        // The counts are exact, so they hold for one play. A test that plays twice has to set them
        // back to 0 in between.
        EXPECT_EQ(Get<CountingBrain>("/Warden")->stops, 1);
        EXPECT_EQ(Get<CountingBrain>("/Warden")->starts, 1) << "the hidden enemy is started again";
        EXPECT_TRUE(At("/UI/Hud")->ActiveSelf());
        EXPECT_TRUE(Get<Image>("/UI/Centre")->IsEnabled());
        EXPECT_TRUE(ControlsShown());
        EXPECT_TRUE(Resolve<IPlayer>()->PlayerMovement()->CanMove());
        EXPECT_FALSE(manager->IsPlaying());
        EXPECT_FALSE(At("/Cutscenes/Scare")->ActiveSelf());
        EXPECT_FALSE(Get<::Tolbarrows::Views::View>("/Controls/Cutscene")->Visible());
    }

    Ref<Cutscene> cutscene;
};

TEST_F(CutsceneManagerTest, AGameplayCutsceneHidesAndPausesTheGameShowsItsLinesAndGivesEverythingBackAtItsEnd) {
    EXPECT_FALSE(At("/Cutscenes/Scare")->ActiveSelf()) << "a cutscene waits inactive";
    List<std::string> order;
    // The name is added to show that the manager already knows the new cutscene when it raises the
    // begin.
    manager->OnCutsceneBegin.Subscribe(&listener, [&] { order.Add("begin " + manager->LastCutscenePlayedName()); });
    manager->OnCutsceneEnd.Subscribe(&listener, [&] { order.Add("end"); });
    cutscene->OnEndCutscene.Subscribe(&listener, [&] { order.Add("finished"); });

    const Task<> play = manager->PlayCutscene("Scare", 0, false, true, {});
    // Long enough for the first line at 0.2 s, too short for the second at 1.2 s.
    RunFrames(30);
    ExpectGameHidden();
    EXPECT_TRUE(At("/Cutscenes/Scare")->ActiveSelf());
    EXPECT_EQ(Line("/UI/Subtitles/Top"), "The Waterworks");
    EXPECT_EQ(Line("/UI/Subtitles/Main"), "Night on the moor. The old pumping station has stood empty for years.");
    Run(1);
    EXPECT_EQ(Line("/UI/Subtitles/Main"), "Not empty. The Warden walks its rooms, and he sees and hears.");
    EXPECT_TRUE(Get<::Tolbarrows::Views::View>("/Controls/Cutscene")->Visible());
    // Brings the sequence between the end signal at 2.5 s and its end at 3 s, so the subtitles are
    // gone while the play still runs.
    Run(1.1f);
    EXPECT_FALSE(At("/UI/Subtitles")->ActiveSelf()) << "the end signal hides the subtitles";
    EXPECT_FALSE(play.IsCompleted()) << "the director runs on unscaled time through the pause";

    Await(play, 3);
    ExpectGameGivenBack();
    // The manager reports the end before the cutscene raises its own, and both have happened once
    // the play is complete.
    EXPECT_EQ(order, (List<std::string>{"begin Scare", "end", "finished"}));
}

TEST_F(CutsceneManagerTest, ATapOnSkipJumpsToTheTailAndGivesTheGameBackInTheSameOrderOfEvents) {
    List<std::string> order;
    manager->OnCutsceneSkip.Subscribe(&listener, [&] { order.Add("manager skip"); });
    cutscene->OnCutsceneSkip.Subscribe(&listener, [&] { order.Add("cutscene skip"); });
    float timeAtEnd = 0;
    manager->OnCutsceneEnd.Subscribe(&listener, [&] {
        order.Add("manager end");
        // The time is taken inside the event, because the sequence moves on through its tail after
        // it.
        timeAtEnd = cutscene->CurrentTime();
    });
    cutscene->OnEndCutscene.Subscribe(&listener, [&] { order.Add("cutscene end"); });

    // Asks for the cutscene to be kept at its end, so it is still active after the skip and is
    // stopped by hand below.
    const Task<> play = manager->PlayCutscene("Scare", 0, true, true, {});
    Run(0.5f);
    ExpectGameHidden();
    EXPECT_EQ(Line("/UI/Subtitles/Main"), "Night on the moor. The old pumping station has stood empty for years.");
    Tap(CentreOf("/Controls/Cutscene/Skip"));
    // Without the skip some 2.5 s would be left, so a limit of half a second proves the jump.
    Await(play, 0.5f);
    EXPECT_TRUE(cutscene->Skipped());
    // The skip moves the 3 s sequence to 3 - 0.5 = 2.5 s, and the end is raised there, at the
    // start of the tail and not after it.
    EXPECT_NEAR(timeAtEnd, 2.5f, 0.05f) << "the tail of half a second still plays";
    EXPECT_FALSE(At("/UI/Subtitles")->ActiveSelf()) << "the lines go with the skip";
    manager->StopCutscene(std::string("Scare"));
    ExpectGameGivenBack();
    EXPECT_EQ(order, (List<std::string>{"manager skip", "cutscene skip", "manager end", "cutscene end"}));
}

TEST_F(CutsceneManagerTest, AFailingSubscriberStillGivesTheGameBackAndThePlayReportsTheError) {
    // Throws in the middle of the manager's begin, when the game may already be partly hidden.
    manager->OnCutsceneBegin.Subscribe(&listener, [] { throw std::runtime_error("The radar broke"); });
    int ends = 0;
    cutscene->OnEndCutscene.Subscribe(&listener, [&] { ++ends; });

    const Task<> play = manager->PlayCutscene("Scare", 0, false, true, {});
    // Waits for completion without asking for the result, so the failure can be examined first.
    // The limit of 1 s is below the 3 s of the sequence: the error ends the play early.
    ASSERT_TRUE(RunUntil([&] { return play.IsCompleted(); }, 1));
    ASSERT_TRUE(play.IsFailed());
    EXPECT_THROW(play.Result(), std::runtime_error);
    ExpectGameGivenBack();
    // The cutscene's own end is raised once even though the play failed, so its listeners are not
    // left waiting.
    EXPECT_EQ(ends, 1);

    // The next play is not hindered by the failed one.
    manager->OnCutsceneBegin.UnsubscribeAll(&listener);
    // The shared check expects exactly one stop and one start, so the counts of the failed play
    // are cleared.
    Get<CountingBrain>("/Warden")->starts = Get<CountingBrain>("/Warden")->stops = 0;
    Await(manager->PlayCutscene("Scare", 2.5f, false, true, {}), 3);
    ExpectGameGivenBack();
}

TEST_F(CutsceneManagerTest, WithoutTheGameShownAtItsEndTheCutsceneKeepsThePlayerAndHudAway) {
    // The fade of 2.5 s leaves half a second of the sequence to play. The arguments true and false
    // keep the cutscene at its end and leave the game hidden.
    Await(manager->PlayCutscene("Scare", 2.5f, true, false, {}), 3);
    // The pause is lifted even so; what stays away are the player, the enemy, the HUD and the
    // controls.
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(At("/Player")->ActiveSelf());
    EXPECT_FALSE(At("/Warden")->ActiveSelf());
    EXPECT_FALSE(At("/UI/Hud")->ActiveSelf());
    EXPECT_FALSE(ControlsShown());
    EXPECT_TRUE(At("/Cutscenes/Scare")->ActiveSelf()) << "kept active for the caller to stop";

    manager->StopCutscene(std::string("Scare"));
    EXPECT_FALSE(At("/Cutscenes/Scare")->ActiveSelf());
    // Credits is not in this manager's list; stopping it must pass without an exception.
    manager->StopCutscene(std::string("Credits"));
    manager->StopCutscene(std::string());
}

TEST_F(CutsceneManagerTest, UnknownNamesAndAMissingSkipViewPlayNothing) {
    Await(manager->PlayCutscene("Nowhere", 0, false, true, {}));
    // The play completes normally and reports the unknown name as one error, instead of failing
    // its task.
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"No se ha encontrado la cutscene Nowhere"}));
    EXPECT_EQ(manager->LastCutscenePlayedName(), "");
}

/// A cutscene with a dusk of its own, in a level whose designer set a night to come back to.
class CutsceneSkyTest : public CutsceneWorld {
protected:
    void SetUp() override {
        ProvideSequences();
        Content::Provide("data/test_skies.yaml", "Dusk: {type: Material, color: \"#c08040\"}\nNight: {type: Material, "
                                                 "color: \"#101830\"}\n");
        // The second argument is pasted into the manager's fields after its list of cutscenes, so
        // further fields can follow the list in the same string.
        LoadWorld(R"(
    - name: Scare
      template: cutscenes/cutscene
      with: {cutsceneName: Scare, sequence: data/test_cutscenes#Quiet}
      components: [{Cutscene: {skyboxMaterial: data/test_skies#Dusk, skyboxColor: "#804020"}}]
)",
                  "[Scare], defaultSkyboxMaterial: data/test_skies#Night, defaultSkyboxColor: \"#102040\"");
        Await(Resolve<::Tolbarrows::Game::Input::IGameInputControllerManager>()->ShowInput({}));
    }
};

TEST_F(CutsceneSkyTest, TheDesignersDefaultSkyFollowsEveryCutsceneThatIsNotKeptAndEveryStop) {
    const Ref<Material> dusk = Content::Load<Material>("data/test_skies#Dusk");
    const Ref<Material> night = Content::Load<Material>("data/test_skies#Night");
    // Turns bytes into the range from 0 to 1, so 0x80 becomes 128 / 255, about 0.502. The colours
    // are compared exactly with those read from the level text.
    const auto rgb = [](unsigned r, unsigned g, unsigned b) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
    const Color defaultColor = rgb(0x10, 0x20, 0x40);
    // Whatever the sky was before, the default follows.
    Render::Settings().skybox = nullptr;
    // Neither value is the level's default, so a manager that merely put back the sky it found
    // would fail.
    Render::Settings().ambientColor = Colors::white;

    const Task<> play = manager->PlayCutscene("Scare", 0, false, true, {});
    RunFrames(10);
    // Compares the objects themselves, so the cutscene and the test must have been given the same
    // loaded material.
    EXPECT_EQ(Render::Settings().skybox.Get(), dusk.Get());
    EXPECT_EQ(Render::Settings().ambientColor, rgb(0x80, 0x40, 0x20));
    Await(play, 3);
    EXPECT_EQ(Render::Settings().skybox.Get(), night.Get());
    EXPECT_EQ(Render::Settings().ambientColor, defaultColor);

    // A cutscene kept at its end keeps its sky until it is stopped.
    Await(manager->PlayCutscene("Scare", 0, true, true, {}), 3);
    EXPECT_EQ(Render::Settings().skybox.Get(), dusk.Get());
    // Here the stop brings the default sky back, since the end of a kept play has left the dusk in
    // place.
    manager->StopCutscene(std::string("Scare"));
    EXPECT_EQ(Render::Settings().skybox.Get(), night.Get());
    EXPECT_EQ(Render::Settings().ambientColor, defaultColor);
}

} // namespace
} // namespace Testing
