// The board game of the Filter House's Galleries in the shipped game: a game of the tin-duck gallery started at its
// bell, and a death in the middle of it.

#include "session_world.h"
#include "support/engine_test.h"

#include "interaction/api/interactable_component.h"
#include "player/api/hands.h"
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

} // namespace
} // namespace Testing
