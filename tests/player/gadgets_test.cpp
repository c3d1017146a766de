/*
 * Tests the taser and the trap maker in a loaded level, with both on one Gadgets object that SetUp
 * moves under the player. Both act on the same trap control, so a test calls OnStartGame on just
 * the gadget it wants armed and then uses Press. Charges and trap counts are read back from the
 * gadgets, shocks from the enemy double. The last test arms neither gadget and raises the trap
 * maker's advert event itself to watch the button's view.
 */
#include "environment/api/hit_contracts.h"
#include "player/gadgets/gadgets.h"
#include "player/support/player_world.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Player::PlayerTrapMaker;
using Tolbarrows::Game::Player::TaserManager;

/// An enemy that counts its shocks.
class TestShockable final : public Component, public virtual Environment::IElectrocutable {
public:
    // Electrocuted stays true from the first shock on, yet one attack is expected to bring this to
    // 3, so an enemy already shocked has to go on being hit.
    int shocks = 0;
    COMPONENT(TestShockable, Component);

    bool Electrocuted() const override { return shocks > 0; }
    Task<> Electrocute() override {
        ++shocks;
        co_return;
    }
    // Both forms of shock end in one counter, so the count does not depend on which of them the
    // taser calls.
    Task<> Electrocute(float) override { return Electrocute(); }
};

// The enemy's sphere of radius 0.3 at z = 1.5 begins at z = 1.2, which is 0.2 in front of Tip at z
// = 1. The attack clip lasts 0.4 s, so the runs of 0.6 s in the taser test outlast it. Jack comes
// first in trapSpawners and Jill second, which gives them the indices 0 and 1 for SwapTrapSpawner.
const char* const gadgetsYaml = R"(
- name: Gadgets
  components:
    - TaserManager:
        attackPosition: /Gadgets/Tip
        taserAnimator: /Gadgets/Taser
        layerMask: all
        player: /Player
        attackAudioName: TaserAttack
        rechargeAudioName: TaserRecharge
    - PlayerTrapMaker: {trapTransform: /Gadgets/Tip, trapSpawners: [/Gadgets/Jack, /Gadgets/Jill], layerMask: [Default]}
  children:
    - {name: Tip, position: [0, 1, 1]}
    - name: Taser
      components:
        - Animator:
            controller:
              layers: [{name: Base, states: [{name: Idle}, {name: Attack, clip: {length: 0.4}}]}]
    - name: Jack
      components: [TrapSpawner: {trapTemplate: /Trap}]
    - name: Jill
      components: [TrapSpawner: {trapTemplate: /Trap}]
- name: Trap
  active: false
- name: Hud
  components: [RectTransform, Canvas]
  children:
    - name: TrapButton
      active: false
      components: [RectTransform, CanvasGroup, {TrapsInputButtonView: {adText: AdText, helperText: Hint}}]
      children:
        - {name: AdText, components: [RectTransform]}
        - {name: Hint, components: [RectTransform]}
- name: Enemy
  position: [0, 1, 1.5]
  components:
    - SphereCollider: {radius: 0.3}
    - TestShockable
)";

class GadgetsTest : public PlayerTest {
protected:
    void SetUp() override {
        LoadLevel(gadgetsYaml);
        StartLife();
        manager = Resolve<::Tolbarrows::Game::Input::IGameInputControllerManager>().As<OneControlSet>();
        ads = Resolve<Monetization::Ads::IAdsRVDisplayer>().As<RewardedAds>();
        taser = Get<TaserManager>("/Gadgets");
        traps = Get<PlayerTrapMaker>("/Gadgets");
        // The trap maker finds the player above it. The player's own gadget steps aside for the one under test.
        At("/Player/TrapMaker")->SetActive(false);
        At("/Gadgets")->SetParent(At("/Player"));
    }

    // The control set is read from the manager at each call, so once a test has replaced it the
    // press goes to the new trap control.
    void Press() { manager->controls->trap->OnActionBegin(); }

    Ref<OneControlSet> manager;
    Ref<RewardedAds> ads;
    Ref<TaserManager> taser;
    Ref<PlayerTrapMaker> traps;
};

TEST_F(GadgetsTest, ATaserStartedWithoutChargesIsArmedByARewardedRechargeAndHitsThreeTimesAnAttack) {
    taser->OnStartGame(0);
    EXPECT_FALSE(taser->CanAttack());
    // With no charges left a press shows an advert instead of attacking, and the reward takes the
    // count from 0 to 3.
    Press();
    RunFrames();
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(taser->TaserAttacksAmount(), 3);
    EXPECT_TRUE(taser->CanAttack()) << "the charges it earned can be used";

    std::vector<bool> uses;
    taser->OnUseTaser.Subscribe(&listener, [&](bool hit) { uses.push_back(hit); });
    Press();
    EXPECT_EQ(taser->TaserAttacksAmount(), 2);
    // This press comes while the attack of the one before is still under way. It must neither
    // spend a charge nor start another round of shocks: the count stays at 2 and the enemy gets 3
    // shocks, not 6.
    Press();
    Run(0.6f);
    EXPECT_EQ(Get<TestShockable>("/Enemy")->shocks, 3);
    // OnUseTaser comes once for the attack and not once for each of its three shocks; its flag
    // tells whether anything was hit.
    EXPECT_EQ(uses, std::vector<bool>{true});
    EXPECT_TRUE(taser->CanAttack());
    EXPECT_EQ(taser->TaserAttacksAmount(), 2) << "a press during the attack is ignored";

    At("/Enemy")->SetActive(false);
    RunFrames();
    Press();
    Run(0.6f);
    EXPECT_EQ(uses, (std::vector<bool>{true, false}));
}

TEST_F(GadgetsTest, AfterAControlSetSwitchTheNewButtonWorksAndTheOldOneIsDead) {
    taser->OnStartGame(2);
    // The extra Shared keeps the replaced set alive, so that its trap control can still be raised
    // below.
    const Shared<PostureControls> old = manager->controls;
    manager->controls = MakeShared<PostureControls>();
    // The gadgets take up the new set on this event, so the manager's field has to be replaced
    // before it is raised.
    manager->OnControllersChanged(1);
    old->trap->OnActionBegin();
    EXPECT_EQ(taser->TaserAttacksAmount(), 2);
    Press();
    EXPECT_EQ(taser->TaserAttacksAmount(), 1);
}

TEST_F(GadgetsTest, TrapsGoOnTheFloorUnderThePlayerAndAnEmptyButtonOffersAnAdvertAfterASwapToo) {
    traps->OnStartGame(0, 2);
    std::vector<bool> adButton;
    traps->OnEnableAdButton.Subscribe(&listener, [&](bool offered) { adButton.push_back(offered); });
    Press();
    EXPECT_EQ(traps->CurrentTrapSpawner()->TrapAmount(), 1);
    int placed = 0;
    // A placed trap is a scene root with the same name as its template, so the template itself has
    // to be left out of the count.
    for (const Ref<SceneObject>& root : Scenes::AllRoots())
        if (root->Name() == "Trap" && root != At("/Trap")) {
            ++placed;
            EXPECT_NEAR(root->Position().y, 0.1f, 1e-3f) << "just above the floor";
        }
    EXPECT_EQ(placed, 1);

    Press();
    // The first press leaves one trap and tells false; the second uses the last one and tells
    // true. The subscription came after OnStartGame, so nothing raised there is in the list.
    EXPECT_EQ(adButton, (std::vector<bool>{false, true}));
    EXPECT_EQ(traps->CurrentTrapSpawner()->TrapAmount(), 0);

    traps->SwapTrapSpawner(1);
    EXPECT_EQ(traps->CurrentTrapSpawner()->TrapAmount(), 2) << "each character keeps its own count";
    traps->SwapTrapSpawner(0);
    ads->available = false;
    // Choosing the spawner already in use makes the trap maker weigh the button anew: with 0 traps
    // and no advert to offer, it cannot be pressed.
    traps->SwapTrapSpawner(0);
    EXPECT_FALSE(manager->controls->trap->interactable);
    ads->OnRVAvailableEvent(true);
    EXPECT_TRUE(manager->controls->trap->interactable) << "still told of adverts after a swap";

    // Over a drop of more than 10 m nothing is placed and nothing is spent.
    Await(traps->VideoForTrap());
    // One advert brings three traps, from 0 to 3. The count has to be above zero here, or the
    // press below could not show that a failed placing spends nothing.
    EXPECT_EQ(traps->CurrentTrapSpawner()->TrapAmount(), 3);
    traps->Owner().FindChild("Tip")->SetPosition({0, 15, 0});
    Press();
    EXPECT_EQ(traps->CurrentTrapSpawner()->TrapAmount(), 3);
}

TEST_F(GadgetsTest, TheTouchTrapButtonOffersTheAdvertInPlaceOfItsHintWhenTheTrapsAreUsedUp) {
    settings->bools["ControlHints"] = true;
    // Shown once the trap maker rides with the player, as the control set is in a level.
    At("/Hud/TrapButton")->SetActive(true);
    RunFrames(2);
    const auto adText = At("/Hud/TrapButton/AdText");
    const auto hint = At("/Hud/TrapButton/Hint");
    EXPECT_FALSE(adText->ActiveSelf());
    // Raised by hand, so the view is tested by itself: no trap is used up and no advert is asked
    // for.
    traps->OnEnableAdButton(true);
    EXPECT_TRUE(adText->ActiveSelf());
    EXPECT_FALSE(hint->ActiveSelf());
    traps->OnEnableAdButton(false);
    EXPECT_FALSE(adText->ActiveSelf());
    EXPECT_TRUE(hint->ActiveSelf());
    settings->bools["ControlHints"] = false;
    // The event is raised again after the setting has changed, which gives the view an occasion to
    // read the new value.
    traps->OnEnableAdButton(false);
    EXPECT_FALSE(hint->ActiveSelf()) << "the hint follows the setting";
}

} // namespace
} // namespace Testing
