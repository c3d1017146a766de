// The board game of the Filter House's Galleries in the shipped game: a game of the tin-duck gallery started at its
// bell, and a death in the middle of it.

#include "session_world.h"
#include "support/engine_test.h"

#include "ai/brain/basic_ai.h"
#include "chapters/hx5/board_cleaner.h"
#include "chapters/hx5/prototype_patrol.h"
#include "chapters/hx5/villain_rest.h"
#include "interaction/api/interactable_component.h"
#include "player/api/hands.h"
#include "puzzles/board/board.h"
#include "state/api/checkable_events.h"

namespace Testing {
namespace {

using Tolbarrows::Data::ICheckableEventsProvider;
using Tolbarrows::Game::Interaction::Interactable;

// The booth of the gallery: in front of its counter, facing the ducks on the west wall.
constexpr Vector3 booth{-4.8f, -60, 40};

class GalleriesTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        for (const char* keeper : {"/Warden", "/FilterHouseGalleries/Porter", "/FilterHouseGalleries/Automaton"})
            At(keeper)->SetActive(false);
        gun = At("/FilterHouseGalleries/TinDuckGallery/CorkGun");
    }
    Ref<Interactable> Bell() { return Get<Interactable>("/FilterHouseGalleries/TinDuckGallery/Bell"); }
    Ref<SceneObject> Held() {
        const auto grabber = Player()->ItemsGrabber();
        return grabber->CarryingItem() ? ObjectOf(grabber->CurrentItem()) : nullptr;
    }
    /// Rings the bell from the booth, by the use key.
    void Ring() {
        Stand(booth);
        LookAt(At("/FilterHouseGalleries/TinDuckGallery/Bell")->Position());
        ASSERT_TRUE(Aims(At("/FilterHouseGalleries/TinDuckGallery/Bell"))) << "the bell cannot be aimed at";
        Press(Key::E, 3);
        ASSERT_TRUE(RunUntil([&] { return Held() == gun; }, 4)) << "the cork gun never came to hand";
    }

    /// The gun's object, wherever the hands take it.
    Ref<SceneObject> gun;
};

TEST_F(GalleriesTest, ADeathMidGameEndsItOutsideTheBoothAndTheNextLifeIsNotLeftWithTheGun) {
    Ring();
    EXPECT_FALSE(Bell()->Enabled()) << "the bell is off during a game";
    KeepScreenshot("galleries-mid-game");

    Player()->ForceDeath();
    AwaitNextLife();
    Run(1);
    EXPECT_TRUE(Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GalleryEnd")->Achieved())
        << "the new life begins outside the booth, and stepping out ends the game";
    EXPECT_TRUE(Bell()->Enabled()) << "the bell is back for another game";
    EXPECT_FALSE(gun->ActiveSelf()) << "the gun is put away";
    EXPECT_NE(Held(), gun) << "the next life does not hold the gun";
    EXPECT_GT(glm::distance(Player()->PlayerTransform()->Position(), booth), 3.0f);
}

TEST_F(GalleriesTest, TheWiperClimbsRowByRowTheLyingPorterHidesBehindHisCurtainAndTheAutomatonFlashesRed) {
    using HX5::Game::IA::Enemy::Behaviour::VXBoardCleanerBehaviour;
    using Tolbarrows::Game::Puzzles::BoardSquare;
    Ring();
    const auto duck = [&](int number) {
        return Get<BoardSquare>("/FilterHouseGalleries/TinDuckGallery/Board/Duck" + std::to_string(number));
    };
    const Ref<VXBoardCleanerBehaviour> wiper =
        Get<VXBoardCleanerBehaviour>("/FilterHouseGalleries/TinDuckGallery/Wiper");
    LookAt(duck(5)->Owner().Position() + Vector3(0, 0.5f, 0));
    KeepScreenshot("galleries-rope-long");
    // A duck shot above the wiper's: it climbs a row, and the rope winds by half; then the top row.
    duck(4)->Check();
    Run(2.5f);
    EXPECT_NEAR(wiper->PulleyValue(), 50, 0.5f);
    KeepScreenshot("galleries-rope-middle");
    ASSERT_TRUE(RunUntil([&] { return !duck(4)->Checked(); }, 4)) << "the wiper stands the duck up";
    duck(1)->Check();
    Run(2.5f);
    EXPECT_NEAR(wiper->PulleyValue(), 100, 0.5f);
    KeepScreenshot("galleries-rope-short");

    // The Porter, woken for this, goes to lie down; the automaton sounds its alarm.
    At("/FilterHouseGalleries/Porter")->SetActive(true);
    At("/FilterHouseGalleries/Automaton")->SetActive(true);
    Await(Get<Tolbarrows::Game::IA::Enemy::MainEnemyAI>("/FilterHouseGalleries/Porter")->StartAI({}));
    Await(Get<Tolbarrows::Game::IA::Enemy::MainEnemyAI>("/FilterHouseGalleries/Automaton")->StartAI({}));
    const auto rest = Get<HX5::Game::IA::Enemy::Behaviour::EnemyRestGorvBehaviour>("/FilterHouseGalleries/Porter");
    ASSERT_TRUE(RunUntil([&] { return rest->InPrimaryRest(); }, 40)) << "he never lay down";
    Run(1.5f);
    const Vector3 galleries{0, -60, 40};
    Stand(galleries + Vector3(-1, 0, 1.5f));
    LookAt(galleries + Vector3(-1, 1.2f, 6.6f));
    KeepScreenshot("galleries-porter-" + rest->CurrentRestSpot()->Owner().Name());
    const auto automaton =
        Get<HX5::Game::IA::Enemy::Behaviour::VXPrototypePatrolBehaviour>("/FilterHouseGalleries/Automaton");
    Detach(automaton->DoAlarm({}));
    RunFrames(3);
    EXPECT_TRUE(At("/FilterHouseGalleries/Automaton/AlarmCheeks")->ActiveSelf());
    const Vector3 machine = At("/FilterHouseGalleries/Automaton")->Position();
    // From the Galleries' side of it, 2.5 m away.
    const Vector3 towardsMiddle = glm::normalize(Maths::Flattened(galleries - machine));
    Stand(machine + towardsMiddle * 2.5f);
    LookAt(machine + Vector3(0, 0.9f, 0));
    KeepScreenshot("galleries-automaton-alarm");
    automaton->StopAlarm();
}

} // namespace
} // namespace Testing
