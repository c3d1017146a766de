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

#include <set>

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

    Ref<Tolbarrows::Game::Puzzles::BoardSquare> Duck(int number) {
        return Get<Tolbarrows::Game::Puzzles::BoardSquare>("/FilterHouseGalleries/TinDuckGallery/Board/Duck" +
                                                           std::to_string(number));
    }
    /// Aims at the middle of the duck and fires the gun with its key; true when the cork laid it flat.
    bool Shoot(int number) {
        const Ref<SceneObject> duck = Ref<SceneObject>(Duck(number)->Owner());
        LookAt(duck->Position() + Vector3(0, 0.14f, 0));
        // The gun's pause between corks.
        Run(0.4f);
        Press(Key::R);
        return RunUntil(
            [&] { return duck->FindChild("Flat")->ActiveSelf() && !duck->FindChild("Standing")->ActiveSelf(); }, 1);
    }
    bool Achieved(const std::string& name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieved();
    }

    /// The gun's object, wherever the hands take it.
    Ref<SceneObject> gun;
};

TEST_F(GalleriesTest, EveryDuckCanBeShotFlatFromTheBoothAndAllNineWinTheGameAndItsNote) {
    // The cork leaves the gun's muzzle, a hand below the eye and a long arm ahead of it: from the booth and pressed
    // against the counter, the bottom row is struck over the counter's top, not from inside it.
    Ring();
    Stand(booth - Vector3(0.3f, 0, 0));
    LookAt(Duck(8)->Owner().Position());
    for (const int number : {7, 8, 9}) {
        EXPECT_TRUE(Shoot(number)) << "duck " << number << " shot from against the counter";
        EXPECT_TRUE(Achieved("Duck_" + std::to_string(number)));
    }
    // Leave gives the game up, and the ducks stand again.
    Press(Key::Backspace);
    ASSERT_TRUE(RunUntil([&] { return Achieved("GalleryEnd") && Bell()->Enabled(); }, 4)) << "Leave did not end it";
    EXPECT_FALSE(Duck(7)->Checked());
    EXPECT_FALSE(Achieved("Duck_7"));

    // From the booth: the duck under the wiper first, which holds it there in anger, then the rest.
    Ring();
    for (const int number : {7, 8, 9, 4, 5, 6, 1, 2, 3})
        EXPECT_TRUE(Shoot(number)) << "duck " << number << " shot from the booth";
    EXPECT_TRUE(RunUntil([&] { return Achieved("GalleryWon"); }, 1));
    const Ref<SceneObject> note = At("/FilterHouseGalleries/TinDuckGallery/PrizeDrawer/Note");
    EXPECT_TRUE(note->ActiveInHierarchy()) << "the prize drawer shows its note";
    EXPECT_TRUE(RunUntil([&] { return Bell()->Enabled() && Held() != gun; }, 3)) << "the won game ends";
    EXPECT_TRUE(Duck(1)->Checked()) << "a won board is not stood up";

    // The note is read where it lies, by the use key.
    Stand(booth);
    LookAt(note->Position());
    ASSERT_TRUE(Aims(note)) << "the prize note cannot be aimed at";
    Press(Key::E, 3);
    EXPECT_TRUE(Achieved("CodeRead"));
}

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
    // The route widget has given the screen to the game by now.
    Run(0.3f);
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
    const Vector3 galleries{0, -60, 40};
    // Seen from the Galleries' side of the spot he lies at: the drawn curtain of his bed, or him on the sacks. He
    // draws his spot afresh at each rest, so a few of his rounds show both.
    std::set<std::string> seen;
    for (int round = 0; round < 4 && seen.size() < 2; ++round) {
        if (round > 0) {
            ASSERT_TRUE(RunUntil([&] { return !rest->InPrimaryRest(); }, 40)) << "he never got up";
            ASSERT_TRUE(RunUntil([&] { return rest->InPrimaryRest(); }, 90)) << "he never lay down again";
        }
        Run(1.5f);
        const std::string spot = rest->CurrentRestSpot()->Owner().Name();
        if (!seen.insert(spot).second)
            continue;
        const Vector3 him = At("/FilterHouseGalleries/Porter")->Position();
        const bool bed = spot != "SackSpot";
        Stand(him + glm::normalize(Maths::Flattened(galleries - him)) * (bed ? 3.0f : 2.4f));
        LookAt(him + Vector3(0, bed ? 0.9f : 0.4f, 0));
        KeepScreenshot("galleries-porter-" + spot);
    }
    const auto automaton =
        Get<HX5::Game::IA::Enemy::Behaviour::VXPrototypePatrolBehaviour>("/FilterHouseGalleries/Automaton");
    Detach(automaton->DoAlarm({}));
    RunFrames(3);
    EXPECT_TRUE(At("/FilterHouseGalleries/Automaton/AlarmCheeks")->ActiveSelf());
    // From the Galleries' side of it, 2.5 m away, the startled machine turned to the player: its cheeks face the view.
    const Ref<SceneObject> machine = At("/FilterHouseGalleries/Automaton");
    const Vector3 eye = machine->Position() + glm::normalize(Maths::Flattened(galleries - machine->Position())) * 2.5f;
    Stand(eye);
    machine->LookAt(Vector3(eye.x, machine->Position().y, eye.z));
    LookAt(At("/FilterHouseGalleries/Automaton/AlarmCheeks")->Position());
    KeepScreenshot("galleries-automaton-alarm");
    automaton->StopAlarm();
}

} // namespace
} // namespace Testing
