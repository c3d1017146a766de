// The Waterworks' wardrobe and lockers used as the README tells a player to: E on the door, walk in, and the door
// shuts behind him with the line that he is hidden; E on the door from inside, and out again. The door may be shut or
// already open when he comes, and a place once left hides him again.

#include "session_world.h"

#include "ai/api/targets.h"
#include "interaction/api/doors.h"
#include "interaction/hiding/hiding.h"
#include "platform/render/renderer.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Interaction::HideOnEnterPlace;
using Tolbarrows::Game::Interaction::IOpenClose;

class HidingPlacesTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        // The places alone are looked at: nobody comes to look inside.
        At("/Warden")->SetActive(false);
    }

    void Hold(Key key, float seconds, const std::function<bool()>& until) {
        UserInput::PushKey(key, true);
        (void)RunUntil(until, seconds);
        UserInput::PushKey(key, false);
        RunFrames(2);
    }
    Vector3 Feet() { return Player()->PlayerTransform()->Position() - Vector3(0, 0.6f, 0); }
    bool Seen() { return Player()->TargetBehaviour()->IsVisible(); }
};

TEST_F(HidingPlacesTest, EveryWardrobeAndLockerHidesThePlayerWhateverStateItsDoorIsIn) {
    // Every piece of furniture that reads as a place to hide, the foreman's locker once the tallies have opened it.
    const std::vector<std::string> places{"/Workshop/Locker", "/LinenRoom/Locker", "/Quarters/Wardrobe",
                                          "/ForemansLocker"};
    Resolve<Tolbarrows::Data::ICheckableEventsProvider>()->GetCheckableEvent("AllTallies")->Achieve();
    for (const Ref<HideOnEnterPlace>& place : Scenes::FindAll<HideOnEnterPlace>()) {
        const std::string root = place->Owner().Parent()->Path();
        EXPECT_NE(std::find(places.begin(), places.end(), root), places.end()) << root << " is not walked into here";
    }
    for (const std::string& path : places) {
        SCOPED_TRACE(path);
        const Ref<SceneObject> furniture = At(path);
        const Ref<HideOnEnterPlace> place = furniture->FindInChildren<HideOnEnterPlace>();
        ASSERT_TRUE(place) << "it does not hide anyone";
        const Ref<IOpenClose> door = furniture->FindChild("Door")->Find<IOpenClose>();
        ASSERT_TRUE(door);
        const Vector3 out = furniture->Rotation() * Vectors::forward;
        // What is drawn is where it stops and shuts: one carcass, and the shut leaf across its open front.
        int carcasses = 0;
        Ref<MeshRenderer> leaf;
        for (const Ref<MeshRenderer>& drawn : furniture->FindAllInChildren<MeshRenderer>(true)) {
            if (!drawn->Owner().IsChildOf(*furniture->FindChild("Door")))
                ++carcasses;
            else if (!leaf)
                leaf = drawn;
        }
        EXPECT_EQ(carcasses, 1);
        ASSERT_TRUE(leaf);
        const Vector3 front = furniture->Position() + out * 0.47f + Vector3(0, 1, 0);
        EXPECT_LT(glm::distance(leaf->WorldBounds().Center(), front), 0.1f)
            << "the shut leaf is drawn at " << ToString(leaf->WorldBounds().Center()) << ", not across the front";
        const Vector3 inside = furniture->Position() + Vector3(0, 1.2f, 0);
        // Come to it shut, then to it left open by the time before.
        for (const bool leftOpen : {false, true}) {
            SCOPED_TRACE(leftOpen ? "its door left open" : "its door shut");
            ASSERT_EQ(door->IsOpen(), leftOpen);
            if (!leftOpen) {
                Stand(furniture->Position() + out * 2.5f);
                LookAt(furniture->Position() + Vector3(0, 1, 0));
                std::string name = "hiding_place" + path;
                std::replace(name.begin(), name.end(), '/', '_');
                KeepScreenshot(name);
            }
            Stand(furniture->Position() + out * 1.1f);
            LookAt(furniture->Position() + out * 0.3f + Vector3(0, 1.2f, 0));
            if (!leftOpen) {
                Press(Key::E, 40);
                ASSERT_TRUE(door->IsOpen()) << "E on its door did not open it";
            }
            LookAt(inside);
            Hold(Key::W, 4, [&] { return place->Hidden(); });
            Run(1.5f);
            ASSERT_TRUE(place->Hidden()) << "walked in and not hidden, at " << ToString(Feet());
            EXPECT_FALSE(door->IsOpen()) << "the door did not shut behind him";
            EXPECT_FALSE(Seen());
            EXPECT_TRUE(Shown("Hidden: the Warden cannot see you here"));

            // Out by its door: turned round to it, E, and a walk away.
            LookAt(furniture->Position() + out * 1.5f + Vector3(0, 1.2f, 0));
            Press(Key::E, 40);
            EXPECT_FALSE(place->Hidden()) << "E on the door from inside did not let him out";
            EXPECT_TRUE(door->IsOpen());
            Hold(Key::W, 3, [&] { return glm::dot(Feet() - furniture->Position(), out) > 1.2f; });
            EXPECT_GT(glm::dot(Feet() - furniture->Position(), out), 1.0f) << "he could not walk out";
            EXPECT_TRUE(Seen());
            EXPECT_FALSE(Shown("Hidden: the Warden cannot see you here"));
        }
        // Shut again for the next.
        Detach(door->SetClosed(true, false));
        RunFrames(2);
    }
}

} // namespace
} // namespace Testing
