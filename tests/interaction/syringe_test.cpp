/*
 * Tests how a held syringe is filled, emptied, dropped and taken back, and how its charge count,
 * graphics and three events keep in step. LoadGun places the gun on a table with three stations
 * around it; TakeGun and UseAt then play through the real aiming, selecting and using. Events and
 * Shown turn the state into short lists, so one comparison covers what is on and what is off. The
 * second test calls Recharge and UnCharge directly, to tell silent changes from those that touch
 * the events.
 */
#include "interaction/items/grabbable.h"
#include "interaction/support/items_world.h"
#include "interaction/weapons/syringe.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

/// The held item's buttons, which count their re-tests.
class TestGrabButtons final : public OnGrabDrop {
public:
    // Counted so that a test can see the syringe asking the held item's buttons to test their
    // conditions again.
    int updates = 0;
    COMPONENT(TestGrabButtons, OnGrabDrop);
    void DoOnGrab() override {}
    void DoOnUpdate() override { ++updates; }
    void DoOnHide() override {}
    void DoOnShow() override {}
    void DoOnDrop() override {}
};

/// A station of the grease gun: it sets the kind of what is in the hand, then fills or empties it.
std::string Station(const std::string& name, float x, const std::string& reactions) {
    // Doubled braces come out as single ones in the YAML, while {0}, {1} and {2} are filled in.
    // The reactions have to be indented by four spaces, to stand in the components list after
    // Interactable.
    return Format(R"(
- name: {0}
  position: [{1}, 1.2, 1]
  components:
    - BoxCollider: {{size: 0.3}}
    - Selectable: {{itemName: {0}}}
    - Interactable
{2})",
                  name, x, reactions);
}

/// The grease gun on the table, with oil (poison, kind 1) at the drum, grease (cure, kind 0) at the pot, and the
/// seized valve that takes a charge.
class SyringeTest : public ItemsTest {
protected:
    void LoadGun() {
        // The table's top is at 0.4 + 0.8 / 2 = 0.8, and the gun's box of 0.1 around 0.85 reaches
        // down to just that height, so it rests on the table. At the stations the kind is listed
        // before the filling, so that the filling works with the new kind.
        LoadLevel(R"(
- name: Table
  position: [0.5, 0.4, 0.3]
  components: [BoxCollider: {size: [0.3, 0.8, 0.8]}]
- name: GreaseGun
  layer: Items
  position: [0.5, 0.85, 0.3]
  components:
    - Rigidbody: {isKinematic: true}
    - BoxCollider: {size: 0.1}
    - Selectable: {itemName: item_grease_gun}
    - Interactable
    - Grabbable: {itemAsset: {type: ItemDataAsset, itemName: GreaseGun}}
    - Syringe: {syringeChargedGeneralEventName: GunCharged, syringeWithCureOnHandEventName: GreaseInHand, syringeWithPoisonOnHandEventName: OilInHand, cureGraphic: Grease, poisonGraphic: Oil}
    - TestGrabButtons
  children: [{name: GrabTransform}, {name: Grease, active: false}, {name: Oil, active: false}]
)" +
                  Station("Drum", -0.5f,
                          "    - SetChargeTypeToSyringeOnInteract: {chargeType: 1}\n    - RechargableOnInteract: "
                          "{chargeAmount: 5}\n") +
                  Station("Pot", 0,
                          "    - SetChargeTypeToSyringeOnInteract: {chargeType: 0}\n    - RechargableOnInteract: "
                          "{chargeAmount: 1}\n") +
                  Station("Valve", 0.5f, "    - ConsumeRechargableOnInteract: {unchargeAmount: 3}\n"));
        gun = At("/GreaseGun");
        syringe = gun->Require<Syringe>();
    }
    void TakeGun() {
        LookAt(gun->Position());
        Use();
        // Carrying alone is not enough: the grab has to be over as well before the next use.
        ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
    }
    void UseAt(const std::string& path) {
        // Aims at the middle of the near face: the box is 0.3 deep, so the face lies 0.15 before
        // its centre, at z = 0.85.
        LookAt(At(path)->Position() + Vector3(0, 0, -0.15f));
        // Makes sure that the station itself is selected, so that the use does not go to something
        // in front of it.
        ASSERT_EQ(selector->ItemSelected(), Get<ISelectable>(path)) << path;
        Use();
        // Use does not wait for its end, so this gives the station's reactions time to run.
        Run(0.3f);
    }
    /// The three events, in the order charged, grease, oil.
    std::vector<bool> Events() { return {Achieved("GunCharged"), Achieved("GreaseInHand"), Achieved("OilInHand")}; }
    // The order is grease, then oil. The graphics are read by their own flags, wherever the gun is
    // at the moment.
    std::vector<bool> Shown() { return {gun->FindChild("Grease")->ActiveSelf(), gun->FindChild("Oil")->ActiveSelf()}; }

    Ref<SceneObject> gun;
    Ref<Syringe> syringe;
};

TEST_F(SyringeTest, OilFromTheDrumFillsTwoChargesThatTheValveTakesOneAtATime) {
    LoadGun();
    EXPECT_EQ(syringe->Charges(), 1) << "its start amount";
    EXPECT_EQ(Events(), (std::vector<bool>{false, false, false})) << "starting changes no event";
    // The gun is still on the table, so neither reaction of the drum finds a syringe to work on.
    UseAt("/Drum");
    EXPECT_EQ(syringe->ChargeType(), 0) << "nothing in the hand: nothing changes";
    EXPECT_EQ(syringe->Charges(), 1);

    TakeGun();
    UseAt("/Drum");
    EXPECT_EQ(syringe->Charges(), 2) << "five asked, two held";
    EXPECT_EQ(Events(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true}));
    // The drum ran two reactions, setting the kind and filling, but the buttons were updated once.
    EXPECT_EQ(gun->Require<TestGrabButtons>()->updates, 1) << "the buttons test their conditions again";

    // The valve asks for 3 and takes 1: the count goes from 2 to 1, then to 0 at the next use. The
    // events and the graphic change only at 0.
    UseAt("/Valve");
    EXPECT_EQ(syringe->Charges(), 1) << "one charge, whatever is asked";
    EXPECT_EQ(Events(), (std::vector<bool>{true, false, true}));
    UseAt("/Valve");
    EXPECT_EQ(syringe->Charges(), 0);
    EXPECT_EQ(Events(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));

    // Filling an empty gun with the other kind brings up grease alone; the oil event and graphic
    // stay off.
    UseAt("/Pot");
    EXPECT_EQ(syringe->Charges(), 1);
    EXPECT_EQ(Events(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
}

TEST_F(SyringeTest, AFullRechargeIsSilentUnlessEmptyAndADropFailsTheEventsUntilTheNextFilling) {
    LoadGun();
    TakeGun();
    // The gun already holds its start charge of 1, so the count rises to 2 but no event is
    // achieved.
    syringe->Recharge();
    EXPECT_EQ(syringe->Charges(), 2);
    EXPECT_EQ(Events(), (std::vector<bool>{false, false, false})) << "a count set silently";
    syringe->Recharge(1);
    EXPECT_EQ(syringe->Charges(), 1) << "the new count replaces the old";
    EXPECT_EQ(Events(), (std::vector<bool>{true, true, false}));
    // Takes the count from 1 to 0, so the call below meets an empty syringe and, unlike the first
    // one, achieves the events.
    syringe->UnCharge(1);
    syringe->Recharge();
    EXPECT_EQ(syringe->Charges(), 2) << "empty, it is filled";
    EXPECT_EQ(Events(), (std::vector<bool>{true, true, false}));

    // Turned towards -x, away from the table at x = 0.5 where the gun was taken.
    LookAt(camera->Position() + Vector3(-1, -0.3f, 0));
    Await(grabber->DropItem());
    EXPECT_EQ(Events(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(syringe->Charges(), 2) << "charges and graphics stay";
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
    Run(1);
    // The syringe comes back with its two charges, yet the events stay failed: holding a filled
    // one is not enough, and it takes a new filling to achieve them.
    Await(grabber->GrabItem(gun->Require<IGrabbable>(), {}));
    EXPECT_EQ(Events(), (std::vector<bool>{false, false, false})) << "taking it back achieves nothing";
}

} // namespace
} // namespace Testing
