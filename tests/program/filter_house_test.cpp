// The Filter House under the moor in the shipped game: the lift and its map, the sludge trolley's console, the plate
// and the shutter, the lower gate's levers with their brass balls, and the rides down and up.

#include "session_world.h"
#include "support/engine_test.h"

#include "app/api/session.h"
#include "interaction/api/codes.h"
#include "interaction/api/interactable_component.h"
#include "state/api/checkable_events.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

using Tolbarrows::Data::ICheckableEventsProvider;
using Tolbarrows::Game::IPauseController;
using Tolbarrows::Game::Interaction::Interactable;
using Tolbarrows::Game::Interaction::IPasswordsProvider;
using Tolbarrows::Views::View;

// The Filter House's origin, under the moor north of the station.
constexpr Vector3 house{0, -60, 40};

class FilterHouseTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        // The Warden, and the keepers of the Galleries' board game, are out of the way of the machinery.
        for (const char* keeper : {"/Warden", "/FilterHouseGalleries/Porter", "/FilterHouseGalleries/Automaton"})
            At(keeper)->SetActive(false);
    }
    static void Keep(const std::string& name) { KeepScreenshot("filter-house-" + name); }
    Ref<View> Map() { return Get<View>("/FilterHouse/LiftMap/Map"); }
    bool Achieved(const char* name) { return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieved(); }
    Vector3 Feet() { return Player()->PlayerTransform()->Position() - Vector3(0, 0.6f, 0); }
    /// Aims at a lift panel from the floor in front of it and uses it: the map comes up over the paused game.
    void CallTheLift(const std::string& panel) {
        // Each panel faces into its room, 1.25 m over the floor.
        const Ref<SceneObject> target = At(panel);
        const Vector3 front = target->Position() + target->Forward() * 1.0f;
        Stand({front.x, target->Position().y - 1.25f, front.z});
        LookAt(target->Position());
        ASSERT_TRUE(Aims(target)) << panel;
        Press(Key::E, 3);
        ASSERT_TRUE(RunUntil([&] { return Map()->Visible() && Map()->CanvasGroup()->Alpha() > 0.99f; }, 3));
        EXPECT_TRUE(Resolve<IPauseController>()->IsPaused()) << "the game waits while the map is up";
    }
    /// Taps a stop on the map and waits until the ride is over.
    void RideTo(const char* stop, Vector3 landing) {
        TapWhenShown(stop, 3);
        ASSERT_TRUE(RunUntil([&] { return !Map()->Visible(); }, 2)) << "the map stays up";
        ASSERT_TRUE(RunUntil([&] { return glm::distance(Feet(), landing) < 0.8f && Player()->CanMove(); }, 12))
            << "never arrived at " << stop << ", at " << ToString(Feet());
        EXPECT_FALSE(Resolve<IPauseController>()->IsPaused());
    }
    void Use(const std::string& path) {
        Detach(Get<Interactable>(path)->Interact({}));
        RunFrames(3);
    }
};

TEST_F(FilterHouseTest, TheLiftTheTrolleyAndTheLeversTakeThePlayerDownToTheRecreationRoomAndBackUp) {
    // Down from the office, where the stop of the Recreation room is barred.
    CallTheLift("/OfficeLift/Panel");
    Keep("lift-map");
    RideTo("Galleries", house + Vector3(10.6f, 0, -0.6f));
    CallTheLift("/FilterHouse/Lift/GalleriesPanel");
    TapWhenShown("Recreation", 3);
    EXPECT_TRUE(Shown("The lift won't go down there: the gate is barred.")) << "a barred stop says why";
    EXPECT_TRUE(Map()->Visible()) << "and the map stays for another choice";
    TapWhenShown("Back", 3);
    ASSERT_TRUE(RunUntil([&] { return !Map()->Visible() && Player()->CanMove(); }, 3));

    // The console: three moves are short, a fifth buzzes, RESET clears it; then a program to the plate.
    for (const char* key : {"Up", "Left", "Down", "Store"})
        Use(std::string("/FilterHouse/Console/") + key);
    EXPECT_TRUE(Shown("Four moves, no fewer."));
    for (const char* key : {"Up", "Right"})
        Use(std::string("/FilterHouse/Console/") + key);
    EXPECT_TRUE(Shown("The console buzzes."));
    EXPECT_FALSE(At("/FilterHouse/Console/Slot3/Right")->ActiveSelf()) << "the fifth move is refused";
    Use("/FilterHouse/Console/Reset");
    EXPECT_FALSE(At("/FilterHouse/Console/Slot0/Up")->ActiveSelf());
    const Vector3 stand = At("/FilterHouse/Trolley")->Position();
    for (const char* key : {"Left", "Up", "Right", "Down"})
        Use(std::string("/FilterHouse/Console/") + key);
    Stand(house + Vector3(10.8f, 0, 1.1f));
    LookAt(At("/FilterHouse/Console")->Position());
    Keep("console-arrows");
    Use("/FilterHouse/Console/Store");
    ASSERT_TRUE(RunUntil([&] { return Achieved("TrolleyOnPlate"); }, 30))
        << "the tub stopped at " << ToString(At("/FilterHouse/Trolley")->Position());
    EXPECT_GT(glm::distance(stand, At("/FilterHouse/Trolley")->Position()), 5);
    Stand(house + Vector3(2.2f, 0, 0.6f));
    LookAt(At("/FilterHouse/Plate")->Position() + Vector3(0, 0.5f, 0));
    Keep("trolley-on-plate");
    Run(2);
    EXPECT_GT(At("/FilterHouse/Shutter/Leaf")->LocalPosition().y, 0.7f) << "the bell lifts the shutter";
    Stand(house + Vector3(2.6f, 0, 3.2f));
    LookAt(At("/FilterHouse/Shutter/Slate")->Position());
    Keep("chalk-code");

    // The chalked code, one wrong lever first: the balls drop into their cups and the gate lifts.
    const std::string code = Resolve<IPasswordsProvider>()->GetPassword("LiftCode").value_or("");
    ASSERT_EQ(code.size(), 3u);
    const char wrong = code[0] == '4' ? '1' : static_cast<char>(code[0] + 1);
    Use(std::string("/FilterHouse/GateLock/Lever") + wrong);
    Run(2);
    EXPECT_FALSE(Achieved("LowerGateOpen"));
    for (std::size_t place = 0; place < code.size(); ++place) {
        if (place > 0)
            Run(1.3f);
        Use(std::string("/FilterHouse/GateLock/Lever") + code[place]);
    }
    ASSERT_TRUE(RunUntil([&] { return Achieved("LowerGateOpen"); }, 3));
    Run(0.45f);
    for (int cup = 0; cup < 3; ++cup)
        EXPECT_LT(glm::distance(At(Format("/FilterHouse/GateLock/Balls/B{0}", cup))->Position(),
                                At(Format("/FilterHouse/GateLock/Cups/C{0}", cup))->Position()),
                  0.01f)
            << "ball " << cup;
    Stand(house + Vector3(7.2f, 0, -3.6f));
    LookAt(At("/FilterHouse/GateLock")->Position() + Vector3(0, 0.4f, 0));
    Keep("balls-in-cups");
    Run(1.8f);
    EXPECT_GT(At("/FilterHouse/BarredGate/Bars")->LocalPosition().y, 2.2f) << "the gate is up";

    // Down to the Recreation room, and up to the office again.
    CallTheLift("/FilterHouse/Lift/GalleriesPanel");
    RideTo("Recreation", house + Vector3(10.6f, 0, -11.8f));
    CallTheLift("/FilterHouse/Lift/RecreationPanel");
    RideTo("Office", Vector3(12.9f, 0, 12.9f));

    // A wrong figure now bars the gate and the lift's stop again.
    Use(std::string("/FilterHouse/GateLock/Lever") + wrong);
    Run(1.5f);
    EXPECT_FALSE(Achieved("LowerGateOpen"));
    EXPECT_LT(At("/FilterHouse/BarredGate/Bars")->LocalPosition().y, 0.05f) << "the gate is down";
    CallTheLift("/OfficeLift/Panel");
    TapWhenShown("Recreation", 3);
    EXPECT_TRUE(Shown("The lift won't go down there: the gate is barred."));
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace Testing
