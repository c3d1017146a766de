// The Ghost difficulty's advert breaks on the shipped game, against a player who asks for the pause at each moment of
// a break: whatever the moment, the game comes back to the player.

#include "session_world.h"

#include "ads/api/ghost_mode.h"
#include "cutscenes/api/cutscenes.h"
#include "platform/canvas/canvas.h"
#include "platform/scene/members.h"
#include "ui/api/transition.h"

namespace Testing {
namespace {

using Tolbarrows::Game::IPauseController;
using Tolbarrows::Game::Cutscenes::ICutsceneManager;
using Tolbarrows::Monetization::Ads::IGhostMode;
using Tolbarrows::Views::ISceneTransitionView;
using Tolbarrows::Views::View;

TEST_F(RealSessionTest, APauseAskedForAtAnyMomentOfAnAdvertBreakGivesTheGameBack) {
    Launch();
    AnswerTheAge();
    StartGame("Ghost");
    // The first break keeps the interval it began with; the later ones come sooner.
    ASSERT_TRUE(CallOperation(*Scenes::Find<IGhostMode>(), "SetGhostModeIVAdsRate", "20"));
    const Ref<View> curtain = Resolve<ISceneTransitionView>().As<View>();
    const Ref<ICutsceneManager> cutscenes = Resolve<ICutsceneManager>();
    const auto fading = [curtain] { return curtain->Visible() && curtain->CanvasGroup()->Alpha() < 0.8f; };

    struct Moment {
        const char* name;
        std::function<bool()> now;
        /// Whether the pause screen can show then: not while the curtain covers it.
        bool pauses;
    };
    const Moment moments[] = {
        {"the curtain fades in", [&] { return fading() && !cutscenes->IsPlaying() && !Player()->CanMove(); }, false},
        {"the filler cutscene plays", [&] { return cutscenes->IsPlaying() && !curtain->Visible(); }, true},
        {"the curtain comes back", [&] { return fading() && cutscenes->IsPlaying(); }, false},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        ASSERT_TRUE(RunUntil(moment.now, 150)) << "no break came to that moment";
        UserInput::PushKey(Key::Escape, true);
        RunFrames();
        UserInput::PushKey(Key::Escape, false);
        if (moment.pauses) {
            ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Continue")); }, 3));
            Run(2);
            TapWhenShown("Continue");
        } else {
            Run(0.5f);
            EXPECT_FALSE(Reachable("Continue"));
        }
        EXPECT_TRUE(RunUntil([&] { return Player()->CanMove() && ControlsShown() && !curtain->Visible(); }, 40))
            << "the break never gave the game back";
        EXPECT_FALSE(Resolve<IPauseController>()->IsPaused());
    }
}

} // namespace
} // namespace Testing
