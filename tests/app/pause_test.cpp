/*
 * Runs two pause controllers through the same interface and compares how they treat the time
 * scale, the pause events and the flag given on unpausing. The fixture's Pause must come first in
 * a test: it loads one Services object with the chosen installer, resolves the controller and
 * subscribes the two counters. The tests then read those counters to tell a change of state from a
 * call that raised nothing.
 */
#include "app/session_doubles.h"

namespace Testing {
namespace {

class ReducedPauseInstaller final : public Installer {
public:
    COMPONENT(ReducedPauseInstaller, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IPauseController>().To<Game::PauseController>();
    }
};

struct PauseTest : EngineTest {
    int pauses = 0, continues = 0;

    Ref<IPauseController> Pause(const std::string& installer) {
        Load("- {name: Services, components: [" + installer + "]}");
        const Ref<IPauseController> pause = Resolve<IPauseController>();
        pause->OnPauseGame.Subscribe(&listener, [this] { ++pauses; });
        pause->OnContinueGame.Subscribe(&listener, [this] { ++continues; });
        return pause;
    }
};

TEST_F(PauseTest, TheGameScenePauseStopsGameTimeOnceAndResumesOnlyToContinue) {
    const Ref<IPauseController> pause = Pause("SessionDoubles");
    EXPECT_TRUE(Await(pause->PauseGame(false, {})));
    EXPECT_TRUE(Await(pause->PauseGame(false, {})));
    EXPECT_EQ(pauses, 1) << "a second pause changes nothing";
    EXPECT_EQ(Time::Scale(), 0);
    const float before = Time::Now();
    RunFrames(10);
    EXPECT_EQ(Time::Now(), before);

    // PauseGame ran twice above, yet a single UnpauseGame(true) resumes below, so pauses do not
    // nest.
    pause->UnpauseGame(false);
    EXPECT_TRUE(pause->IsPaused()) << "not continuing leaves the game paused";
    pause->UnpauseGame(true);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(Time::Scale(), 1);

    pause->ForcePauseAndTimeScale(true, 0.5f);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(Time::Scale(), 0.5f);
    EXPECT_EQ(pauses, 1) << "forcing raises nothing";
    pause->ForcePauseAndTimeScale(false, 1);
}

TEST_F(PauseTest, TheReducedPauseNeverShowsAScreenAndResumesEitherWay) {
    const Ref<IPauseController> pause = Pause("ReducedPauseInstaller");
    EXPECT_TRUE(Await(pause->PauseGame(true, {})));
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(Time::Scale(), 0);
    pause->UnpauseGame(false);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(Time::Scale(), 1);
    // Resuming with false restores the time scale but does not raise OnContinueGame.
    EXPECT_EQ(continues, 0);
}

} // namespace
} // namespace Testing
