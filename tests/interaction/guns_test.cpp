/*
 * Places a gun in a running player level and checks its bullet count together with what hangs on
 * that count: two events, the button text, sounds and reactions to a shot. LoadGun assembles the
 * level from text, starts the life and then listens for recharges. Small test components on the
 * gun's own object take the place of its buttons, so a test can raise a click or a finished video
 * and read the text back. Time moves by Run, RunUntil and RunFrames, which is how the tests step
 * inside or beyond the gun's cadence and delays.
 */
#include "interaction/support/hud_world.h"
#include "interaction/weapons/guns.h"
#include "platform/canvas/text.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;
using namespace Tolbarrows::Game::Interaction::Weapons;

/// The held item's action button: its click and the text it shows.
class TestActionButton final : public Component, public virtual IActionButtonOnGrabDrop {
public:
    // Holds the last text received; after a plain load it is "1", the bullet count.
    std::string text;
    COMPONENT(TestActionButton, Component);
    void UpdateText(std::string value) override { text = std::move(value); }
    void OnShowButton() override {}
    void OnHideButton() override {}
    bool MetAllConditions() override { return true; }
    List<Ref<ShowViewCondition>> Conditions() const override { return {}; }
};

// Sits on the gun so that the field rewardedVideoEvent, set to the object itself, finds a button
// there. Raising OnRewardedVideoShown on it plays the part of a watched video.
class TestVideoButton final : public Component, public virtual IShowRewardedVideoButton {
public:
    COMPONENT(TestVideoButton, Component);
    void OnShowButton() override {}
    void OnHideButton() override {}
    bool MetAllConditions() override { return true; }
    List<Ref<ShowViewCondition>> Conditions() const override { return {}; }
};

/// Counts the buttons' re-tests.
class CountingGrabReaction final : public Component, public virtual IOnGrab {
public:
    int updates = 0;
    COMPONENT(CountingGrabReaction, Component);
    void DoOnGrab() override {}
    void DoOnUpdate() override { ++updates; }
    void DoOnHide() override {}
    void DoOnShow() override {}
};

/// A gun in front of the real player, aimed at a wall 5 m ahead, with its buttons and a box of bullets.
class GunsTest : public PlayerTest {
protected:
    /// A projectile gun unless `gunType` names another; `gunFields` add to its fields.
    void LoadGun(std::string gunFields, const std::string& gunType = "ProjectilGun",
                 const std::string& reactions = "") {
        // The text is spliced into an open brace list after another field, so it starts with a
        // comma; whatever a test passes as gunFields must do the same. The short range gun has no
        // use for a bullet and a muzzle and gets neither.
        if (gunType != "ShortRangeGun")
            gunFields += ", bulletPrefab: /Bullet, shootPoint: .";
        LoadLevel(R"(
- name: HudBindings
  components: [HudTestBindings: {gameViews: [/HUD/Message], centre: /UI/Centre, canvas: /UI}]
- name: HUD
  components: [RectTransform, Canvas]
  children: [{template: ui/message_line, with: {name: Message}}]
- name: Wall
  position: [0, 1, 5]
  components: [{BoxCollider: {size: [10, 4, 0.2]}}]
- {name: Bullet, position: [40, 5, 40], components: [{SphereCollider: {radius: 0.02}}, {Rigidbody: {useGravity: false}}]}
- name: Gun
  position: [0.3, 1, 0.4]
  children: [{name: Range, layer: Triggers, position: [0, 0, 1], components: [{BoxCollider: {isTrigger: true, size: 1}}]}]
  components:
    - {BoxCollider: {size: 0.1}}
    - TestActionButton
    - TestVideoButton
    - CountingGrabReaction
    - )" + gunType +
                  ": {shootAudioName: Shot, rechargedEventName: GunCharged, canBeFilledEventName: GunFillable, "
                  "cantShootHereText: too_close, layersToCheckCanShoot: [Default], actionEvent: ., "
                  "rewardedVideoEvent: ." +
                  gunFields + R"(}
    - PlaySoundOnRechargableRecharge: {audioName: Reload}
)" + reactions + R"(
- name: Box
  components: [{BulletsContainer: {startBulletsAmount: 2, bulletGraphics: [B0, B1, B2, B3]}}]
  children: [{name: B0}, {name: B1}, {name: B2}, {name: B3}]
)");
        // The life starts before the subscription below, so a recharge during start-up is not
        // counted and recharges begins at 0 for the test.
        StartLife();
        gun = Get<Gun>("/Gun");
        gun->OnRecharge.Subscribe(&listener, [&] { ++recharges; });
    }
    // Reads the present state, which can go back to false: GunCharged is achieved after loading
    // and no longer once the gun is empty.
    bool Event(const std::string& name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieved();
    }
    std::vector<std::string>& Played() { return Resolve<IAudioProvider>().As<RecordingAudio>()->played; }
    // Counts exact name matches over all sounds played since the level was loaded, so the numbers
    // in a test add up from shot to shot.
    int Count(const std::string& sound) { return static_cast<int>(std::ranges::count(Played(), sound)); }

    Ref<Gun> gun;
    int recharges = 0;
};

TEST_F(GunsTest, ShotsUseBulletsDownToZeroAndTheEventsFollowTheCount) {
    LoadGun("");
    EXPECT_EQ(gun->Bullets(), 1);
    EXPECT_TRUE(Event("GunCharged"));
    EXPECT_TRUE(Event("GunFillable")) << "one bullet left";
    EXPECT_EQ(Get<TestActionButton>("/Gun")->text, "1");

    // The fillable event follows the count both ways: it is off at 3 and 2 and comes back when the
    // count falls to 1.
    gun->Recharge(3);
    EXPECT_FALSE(Event("GunFillable"));
    gun->Shoot();
    EXPECT_EQ(gun->Bullets(), 2);
    EXPECT_FALSE(Event("GunFillable"));
    // A click on the button takes the same path as Shoot and costs one bullet, 2 to 1.
    Get<TestActionButton>("/Gun")->OnActionButtonClicked();
    EXPECT_EQ(gun->Bullets(), 1);
    EXPECT_TRUE(Event("GunFillable")) << "down to one again";
    gun->Shoot();
    EXPECT_EQ(gun->Bullets(), 0);
    EXPECT_FALSE(Event("GunCharged")) << "empty";
    gun->Shoot();
    EXPECT_EQ(gun->Bullets(), 0) << "an empty gun still fires";
    // Four shots were fired, with counts 3 to 2, 2 to 1, 1 to 0 and 0 to 0. The last one plays its
    // sound although there was nothing to use up.
    EXPECT_EQ(Count("Shot"), 4);
    EXPECT_EQ(Get<TestActionButton>("/Gun")->text, "0");

    gun->AddAmmo(5);
    EXPECT_EQ(gun->Bullets(), 5) << "no upper bound on added ammunition";
    // The recharge amount is 3, and 5 is already above it, so the added bullet is ignored. From 0,
    // the same call with 5 went through in full.
    gun->AddAmmo(1);
    EXPECT_EQ(gun->Bullets(), 5) << "nothing at or above the recharge amount";
    // The shot leaves 5 - 1 = 4, and the limit of 3 then brings the count to 3.
    gun->Shoot();
    EXPECT_EQ(gun->Bullets(), 3) << "a shot clamps to the recharge amount";
}

TEST_F(GunsTest, RechargesKeepAHigherCountAndEmptyGunsRefillWithTheirEffects) {
    LoadGun("");
    gun->SetBullets(7);
    // A recharge with an amount raises a lower count but does not pull a higher one down: 7 stays
    // 7, while OnRecharge and the reload sound still come.
    gun->Recharge(5);
    EXPECT_EQ(gun->Bullets(), 7);
    EXPECT_EQ(recharges, 1) << "the effects still run";
    EXPECT_EQ(Count("Reload"), 1);

    gun->SetBullets(1);
    // Without an amount the gun fills to 3. Coming from 1 it raises no OnRecharge, so recharges
    // stays at 1; coming from 0, further down, it does.
    gun->Recharge();
    EXPECT_EQ(gun->Bullets(), 3);
    EXPECT_EQ(recharges, 1) << "silently while not empty";

    gun->Empty();
    EXPECT_FALSE(Event("GunCharged"));
    gun->Recharge();
    EXPECT_EQ(gun->Bullets(), 3);
    EXPECT_EQ(recharges, 2);
    EXPECT_TRUE(Event("GunCharged"));

    gun->Empty();
    Get<TestVideoButton>("/Gun")->OnRewardedVideoShown();
    EXPECT_EQ(gun->Bullets(), 3) << "the rewarded video refills";
    gun->UnCharge(2);
    EXPECT_EQ(gun->Bullets(), 3);
}

TEST_F(GunsTest, AShotIsRefusedAgainstAWallCloseAheadAndWithoutATarget) {
    LoadGun(", timeBetweenBullets: 0.5");
    // Waiting 0.6 s outlasts the cadence of 0.5 s, so the refusal that follows is due to the wall
    // and not to the time between bullets.
    Run(0.6f);
    // The wall is 0.2 thick, so it now spans z 0.3 to 0.5, right where the gun stands at 0.4.
    At("/Wall")->SetPosition({0, 1, 0.4f});
    gun->Shoot();
    EXPECT_EQ(gun->Bullets(), 1);
    // The message is polled for up to 1 s. It consists of the language name and the key given in
    // cantShootHereText.
    EXPECT_TRUE(RunUntil([&] { return Get<Text>("/HUD/Message/Label")->GetText() == "English:too_close"; }, 1));

    At("/Wall")->SetActive(false);
    // Gives the change to the wall two frames to take effect before the gun looks for a target
    // again.
    RunFrames(2);
    gun->Shoot();
    EXPECT_EQ(gun->Bullets(), 1) << "nothing within 60 m";
    EXPECT_EQ(Count("Shot"), 0);

    At("/Wall")->SetPosition({0, 1, 5});
    At("/Wall")->SetActive(true);
    RunFrames(2);
    gun->Recharge(3);
    gun->Shoot();
    // No time passes between the two calls, so the second falls inside the 0.5 s and is ignored: 3
    // goes to 2, not to 1.
    gun->Shoot();
    EXPECT_EQ(gun->Bullets(), 2) << "two taps within the cadence fire once";
    Run(0.6f);
    gun->Shoot();
    EXPECT_EQ(gun->Bullets(), 1);
}

TEST_F(GunsTest, AProjectileFliesToWhereTheCameraAims) {
    LoadGun("");
    gun->Shoot();
    Ref<Rigidbody> bullet;
    // The search also finds the template body, parked at x 40. The copy starts near the gun at x
    // 0.3, so the bound of 10 separates the two.
    for (const Ref<Rigidbody>& body : Scenes::FindAll<Rigidbody>())
        if (body->Owner().Name() == "Bullet" && body->Owner().Position().x < 10)
            bullet = body;
    ASSERT_TRUE(bullet) << "a copy at the gun";
    EXPECT_EQ(bullet->Detection(), CollisionDetection::Continuous);
    RunFrames(6);
    EXPECT_GT(bullet->Owner().Position().z, 1.5f) << "on its way to the wall";
    // A bullet flying straight ahead from the gun would stay at about x 0.3; falling below that
    // shows that it heads for the middle of the view.
    EXPECT_LT(std::abs(bullet->Owner().Position().x), 0.3f) << "towards the centre of the view";
}

TEST_F(GunsTest, TheDifficultySetsTheAmmunition) {
    LoadGun(", easyAmmo: 30", "DifficultyModeAmmoGun");
    // Loaded on the default difficulty; the start ran with its amount.
    settings->SetDifficultyMode(::Tolbarrows::Data::DifficultyMode::Easy);
    // The gun of the level has already taken its amount, so a second component is added after the
    // setting changed. It does not receive the fields of the level text, so its 30 comes from its
    // own default.
    At("/Gun")->Add<DifficultyModeAmmoGun>();
    RunFrames(2);
    // Index 1 is the gun just added; index 0 is the one from the level.
    const Ref<Gun> easy = At("/Gun")->FindAll<Gun>()[1];
    EXPECT_EQ(easy->Bullets(), 30);
    easy->Empty();
    easy->Recharge();
    EXPECT_EQ(easy->Bullets(), 30);
}

TEST_F(GunsTest, ShotReactionsFollowEachShotAndTheDelayedOneReadsTheCountAfterItsWait) {
    LoadGun(", bulletStartAmount: 2", "ProjectilGun", R"(    - DoNoiseOnShoot: {noiseIntensity: Strong}
    - SetObjectActiveOnShoot: {objectToSetActive: /Flash}
    - SetObjectActiveOnShootIfBullets: {objectToSetActive: /Lamp, secondsToDelay: 0.5}
- {name: Flash, active: false}
- {name: Lamp, active: false})");
    gun->Shoot();
    EXPECT_TRUE(At("/Flash")->ActiveSelf());
    EXPECT_FALSE(At("/Lamp")->ActiveSelf());
    Run(0.6f);
    EXPECT_TRUE(At("/Lamp")->ActiveSelf()) << "one bullet is left after the wait";
    // Switched off by hand, so that a lamp that is on after the next shot could not be left over
    // from this one.
    At("/Lamp")->SetActive(false);
    // This shot takes the last of the two bullets. The delayed reaction looks at the count 0.5 s
    // later, finds 0 and leaves the lamp off.
    gun->Shoot();
    Run(0.6f);
    EXPECT_FALSE(At("/Lamp")->ActiveSelf()) << "none left";
    EXPECT_EQ(Resolve<INoiseManager>().As<RecordingNoise>()->noises,
              (std::vector<NoiseIntensity>{NoiseIntensity::Strong, NoiseIntensity::Strong}));
}

TEST_F(GunsTest, AShortRangeGunOpensItsVolumeForTheCadence) {
    LoadGun(", timeBetweenBullets: 0.5, shootRangeTrigger: Range", "ShortRangeGun");
    const Ref<Collider> range = Get<Collider>("/Gun/Range");
    EXPECT_FALSE(range->IsEnabled());
    // Lets the cadence of 0.5 s run out first, so that the shot below is accepted.
    Run(0.6f);
    gun->Shoot();
    EXPECT_TRUE(range->IsEnabled());
    EXPECT_EQ(At("/Gun/Range")->GetLayer().index, 18);
    EXPECT_EQ(gun->Bullets(), 0);
    // The volume opened with the shot and stays open for 0.5 s; after 0.6 s it must be closed
    // again.
    Run(0.6f);
    EXPECT_FALSE(range->IsEnabled());
}

TEST_F(GunsTest, TheBoxShowsItsBulletsAndDepositReplaces) {
    LoadGun("");
    const Ref<BulletsContainer> box = Get<BulletsContainer>("/Box");
    // Writes one digit for each of the four graphics, 1 for active. Two bullets give "1100", which
    // checks the number and the order at once.
    const auto shown = [&] {
        std::string marks;
        for (const char* name : {"/Box/B0", "/Box/B1", "/Box/B2", "/Box/B3"})
            marks += At(name)->ActiveSelf() ? '1' : '0';
        return marks;
    };
    EXPECT_EQ(shown(), "1100");
    // The box held 2, and the deposit sets it to 3 instead of adding up to 5.
    box->Deposit(3);
    EXPECT_EQ(box->BulletAmount(), 3) << "not 5";
    EXPECT_EQ(shown(), "1110");
    // A withdrawal hands out the whole content and leaves the box at 0, so no graphic stays
    // active.
    EXPECT_EQ(box->Withdraw(), 3);
    EXPECT_EQ(shown(), "0000");
}

} // namespace
} // namespace Testing
