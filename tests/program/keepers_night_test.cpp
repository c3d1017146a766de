// The Keeper's Night on the shipped level from the launcher, chosen on the play menu: Bess on her round, whose bark
// brings the Warden, who naps and is passed asleep, whom the kennel's gate pens and the tincture in her bowl calms;
// the gamekeeper, who comes in once the loft is open, and his gun. The way out keeps none of them.

#include "session_world.h"

#include "ai/abilities/minion_animator.h"
#include "ai/brain/basic_ai.h"
#include "ai/damage/capture.h"
#include "ai/damage/narcolepsy.h"
#include "app/api/routes.h"
#include "environment/api/noise.h"
#include "hints/api/hints.h"
#include "hints/cheats/cheats.h"
#include "interaction/api/interactable.h"
#include "interaction/weapons/projectiles.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/render.h"

namespace Testing {
namespace {

using Tolbarrows::Game::IA::Enemy::Capturable;
using Tolbarrows::Game::IA::Enemy::MainEnemyAI;
using Tolbarrows::Game::IA::Enemy::MinionNarcolepsyBehaviour;
using Tolbarrows::Game::IA::Enemy::Abilities::MinionsAnimatorAbility;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;
using Tolbarrows::Game::Interaction::ISelectable;

// Fixture for the tests below. The accessors look objects up by path at each call and the fixture
// keeps none of them, so a test always reads the level that Start brought up.
class KeepersNightTest : public RealSessionTest {
protected:
    void Start(bool keepersNight) {
        Launch();
        AnswerTheAge();
        // Set before Play is tapped, so that the progress stands by the time the menu comes to
        // Route1. Route0 is tapped without it.
        if (keepersNight)
            Resolve<Tolbarrows::Game::IRouteManager>()->SetMaxDifficultyAchieved(0, 1);
        TapWhenShown("Play");
        TapWhenShown("Easy");
        TapWhenShown("Start");
        TapWhenShown(keepersNight ? "Route1" : "Route0");
        // The order of the conditions matters: the player is not asked for until the level's scene
        // is there, and the controls not until he is alive.
        ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive() && ControlsShown(); }, 90))
            << "no life began";
        Run(5);
    }
    auto Event(const char* name) { return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name); }
    Ref<MainEnemyAI> Bess() { return Get<MainEnemyAI>("/KeepersNight/Bess"); }
    // Sleep is read from her animator ability being disabled, not from the nap itself, so anything
    // else that disabled it would count as sleep here too.
    bool Asleep() { return Get<MinionsAnimatorAbility>("/KeepersNight/Bess")->Disabled(); }
    // While the Warden has no behaviour yet he reads as Patrol, so a wait for another state goes
    // on instead of following a null.
    State WardenState() {
        const auto warden = Get<MainEnemyAI>("/Warden");
        return warden->EnemyBehaviour() ? warden->EnemyBehaviour()->MyState() : State::Patrol;
    }
    // Uses whatever the aim has selected, without a key press, so the caller must have aimed
    // first, as Approach does. The interaction is detached and given three frames; its effects may
    // come later, and the tests run on or wait for them.
    void Use() {
        const Ref<ISelectable> selected = Player()->ItemsSelector()->ItemSelected();
        ASSERT_TRUE(selected) << "nothing is aimed at";
        const auto interactor = Player()->ItemsInteractor();
        interactor->SetCurrentInteractable(selected->Interactable());
        interactor->SetCurrentGrabbable(selected->Grabbable());
        Detach(interactor->DoInteract({}));
        RunFrames(3);
    }
    /// With CREWMOOR_SCREENSHOTS set, Bess from a little way off.
    void Keep(const std::string& name, Vector3 from) {
        // Taking the picture moves the player and runs half a second, which a run without the
        // variable skips. A test that goes on afterwards must place him again.
        if (std::getenv("CREWMOOR_SCREENSHOTS")) {
            Stand(from);
            LookAt(At("/KeepersNight/Bess")->Position() + Vector3(0, 0.3f, 0));
            Run(0.5f);
            KeepScreenshot(name);
        }
    }
};

TEST_F(KeepersNightTest, TheWayOutHasNoneOfTheKeepersNight) {
    Start(false);
    EXPECT_FALSE(At("/KeepersNight")->ActiveSelf());
}

TEST_F(KeepersNightTest, EveryRouteHintsRadarHasItsPowerUpElement) {
    Start(true);
    const auto powerUps = Get<Tolbarrows::Data::Progression::Cheat::CheaterManager>("/PowerUps");
    int hints = 0;
    for (const Ref<Tolbarrows::Game::Hints::IRouteHint>& hint : Scenes::FindAll<Tolbarrows::Game::Hints::IRouteHint>())
        if (!hint->RadarElementName().empty()) {
            // Counted so that the test cannot pass on a level where no hint names a radar element
            // and the loop has checked nothing.
            ++hints;
            EXPECT_TRUE(powerUps->GetCheatElement(hint->RadarElementName())) << hint->Name();
        }
    EXPECT_GT(hints, 0);
}

TEST_F(KeepersNightTest, BessWalksHerRoundAndHerBarkAtTheFirstSightBringsTheWarden) {
    Start(true);
    ASSERT_TRUE(At("/KeepersNight")->ActiveInHierarchy());
    EXPECT_TRUE(Bess()->IsRunning()) << "the starter starts her";
    EXPECT_FALSE(At("/KeepersNight/Keeper")->ActiveSelf()) << "not before the loft is open";
    int alarms = 0;
    Resolve<Tolbarrows::Game::Environment::Noise::INoiseManager>()->OnNoise.Subscribe(
        &listener, [&](Vector3, Location, Tolbarrows::Game::Environment::Noise::NoiseIntensity intensity) {
            // The comparison adds 1 for an alarm and 0 for any other noise, so fainter sounds do
            // not pass for her bark.
            alarms += intensity == Tolbarrows::Game::Environment::Noise::NoiseIntensity::Alarm;
        });
    // In her way, in the open: ahead of her while she trots between two stops, for at a stop she may face the fence.
    const auto agent = At("/KeepersNight/Bess")->Require<::Engine::NavMeshAgent>();
    ASSERT_TRUE(RunUntil([&] { return glm::length(agent->Velocity()) > 0.5f; }, 20)) << "she walks on";
    const Vector3 bess = At("/KeepersNight/Bess")->Position();
    // Five units along her facing: with her at (2, 0, 3) facing (0, 0, 1), the player stands at
    // (2, 0, 8), looking back at where she was.
    Stand(bess + 5.0f * At("/KeepersNight/Bess")->Forward());
    LookAt(bess);
    ASSERT_TRUE(RunUntil([&] { return alarms > 0; }, 20)) << "she barks the alarm";
    // Waited for after the bark, so the two seconds measure the Warden's answer and not the time
    // she takes to see the player.
    EXPECT_TRUE(RunUntil([&] { return WardenState() == State::AggressiveGoToCheckLocation; }, 2))
        << "the Warden comes running";
}

TEST_F(KeepersNightTest, AsleepSheIsPassedAndAtTheKennelsMouthTheGatePensHer) {
    Start(true);
    // Hidden for the wait, so that no sight of the player draws her off her round before she naps.
    Scenes::Find<Tolbarrows::Game::IA::Enemy::ITarget>()->SetIsVisible(false);
    ASSERT_TRUE(RunUntil([&] { return Asleep(); }, 70)) << "she naps every minute";
    Keep("bess-asleep", At("/KeepersNight/Bess")->Position() + Vector3(2, 0, 1.5f));
    // Passed close by, asleep, she sees nobody.
    Scenes::Find<Tolbarrows::Game::IA::Enemy::ITarget>()->SetIsVisible(true);
    Stand(At("/KeepersNight/Bess")->Position() + 1.5f * At("/KeepersNight/Bess")->Forward());
    Run(5);
    EXPECT_NE(Bess()->EnemyBehaviour()->MyState(), State::FollowPlayer);
    // Still asleep after the five seconds, which shows that the check before it was made on a
    // sleeping dog and not on one that woke and lost him.
    EXPECT_TRUE(Asleep());
    Scenes::Find<Tolbarrows::Game::IA::Enemy::ITarget>()->SetIsVisible(false);

    // She naps wherever a minute finds her: the player waits for a nap in the kennel's mouth.
    const Vector3 mouth = At("/KeepersNight/Kennel/Mouth")->Position();
    bool inReach = false;
    for (int nap = 0; nap < 16 && !inReach; ++nap) {
        // The current nap must end first, or the next wait would be met at once and one nap
        // counted again and again. At the limits, sixteen turns of 40 and 70 seconds come to 1760
        // seconds of play.
        ASSERT_TRUE(RunUntil([&] { return !Asleep(); }, 40));
        ASSERT_TRUE(RunUntil([&] { return Asleep(); }, 70));
        inReach = glm::distance(At("/KeepersNight/Bess")->Position(), mouth) < 1.5f;
    }
    ASSERT_TRUE(inReach) << "sixteen naps, none at the kennel";
    const Ref<SceneObject> lever = At("/KeepersNight/Kennel/Lever");
    // The loop stops with her newly asleep within 1.5 of the mouth, so the lever has to be reached
    // and pulled before she wakes and walks on.
    ASSERT_NO_FATAL_FAILURE(Approach(lever, lever->Position(), {0.8f, 1.1f}));
    Use();
    Run(1.5f);
    EXPECT_TRUE(Get<Capturable>("/KeepersNight/Bess")->Captured());
    EXPECT_TRUE(Event("BessPenned")->Achieved());
    EXPECT_FALSE(lever->Require<Tolbarrows::Game::Interaction::IInteractable>()->Enabled()) << "the lever is spent";
    Keep("bess-penned", At("/KeepersNight/Kennel")->Position() + Vector3(3, 0, 1));
}

TEST_F(KeepersNightTest, TheTinctureInHerBowlCalmsHerWhenSheNextComesToIt) {
    Start(true);
    Scenes::Find<Tolbarrows::Game::IA::Enemy::ITarget>()->SetIsVisible(false);
    const Ref<SceneObject> tincture = At("/KeepersNight/Tincture");
    ASSERT_NO_FATAL_FAILURE(Approach(tincture, tincture->Position(), {0.7f, 1.0f}));
    Use();
    // The bowl is approached once the event tells that the tincture is in hand, since Use returns
    // after a few frames, whether or not the taking is done.
    ASSERT_TRUE(RunUntil([&] { return Event("TinctureInHand")->Achieved(); }, 2)) << "taken from the bookcase";
    const Ref<SceneObject> bowl = At("/KeepersNight/Bowl");
    ASSERT_NO_FATAL_FAILURE(Approach(bowl, bowl->Position() + Vector3(0, 0.04f, 0), {0.8f, 1.1f}));
    Use();
    ASSERT_TRUE(RunUntil([&] { return Event("BowlDosed")->Achieved(); }, 2));
    Stand({-12, 0, -12});
    // Four minutes, because nothing calls her: her round, broken by a nap every minute, has to
    // bring her to the bowl.
    ASSERT_TRUE(RunUntil([&] { return !At("/KeepersNight/Bess")->ActiveSelf(); }, 240)) << "she came to the bowl";
    bool calm = false;
    // The calm dog is looked for by name among the scenes' root objects; one of that name under a
    // parent would not be found.
    for (const Ref<SceneObject>& root : Scenes::AllRoots())
        calm = calm || root->Name() == "BessCalm";
    EXPECT_TRUE(calm);
}

TEST_F(KeepersNightTest, OnceTheLoftIsOpenTheGamekeeperComesInAndFiresAtThePlayerHeSees) {
    Start(true);
    Scenes::Find<Tolbarrows::Game::IA::Enemy::ITarget>()->SetIsVisible(false);
    const Ref<SceneObject> keeper = At("/KeepersNight/Keeper");
    // The keypad's code opens the loft.
    Event("LoftOpened")->Achieve();
    ASSERT_TRUE(RunUntil([&] { return keeper->ActiveInHierarchy(); }, 1));
    EXPECT_TRUE(RunUntil([&] { return Get<MainEnemyAI>("/KeepersNight/Keeper")->IsRunning(); }, 2))
        << "he starts himself";
    ASSERT_TRUE(RunUntil([&] { return keeper->FindDescendant("InHands")->ActiveSelf(); }, 2)) << "armed";
    const auto weapon = keeper->Require<Tolbarrows::Game::Interaction::Weapons::EnemyWeapon>();
    int shots = 0;
    // Subscribed while the player is still hidden, so that the first shot cannot be missed.
    weapon->OnShoot.Subscribe(&listener, [&] { ++shots; });
    Run(3);
    Stand(keeper->Position() + 6.0f * keeper->Forward());
    LookAt(keeper->Position() + Vector3(0, 1.5f, 0));
    // Shown once he already stands six units in front, so the ten seconds for the aim start with
    // the player in view.
    Scenes::Find<Tolbarrows::Game::IA::Enemy::ITarget>()->SetIsVisible(true);
    const auto animator = keeper->Require<::Engine::Animator>();
    // Either state will do, as the aim may already have passed into the shot when the animator is
    // looked at.
    ASSERT_TRUE(RunUntil([&] { return animator->IsInState("Aim") || animator->IsInState("Fire"); }, 10)) << "he aims";
    // The gun is in his hand, and the aim's clip brings it up level at the player.
    Run(0.6f);
    const Ref<SceneObject> gun = keeper->FindDescendant("InHands");
    EXPECT_TRUE(gun->Parent()->Name() == "HandR");
    const Vector3 toPlayer = Player()->PlayerTransform()->Position() + Vector3(0, 1.2f, 0) - gun->Position();
    // For unit vectors the dot product is the cosine of the angle between them, so 0.9 allows
    // about 25 degrees: 20 degrees off gives 0.94 and passes, 30 gives 0.87 and fails.
    EXPECT_GT(glm::dot(gun->Forward(), glm::normalize(toPlayer)), 0.9f)
        << "the gun points " << ToString(gun->Forward());
    KeepScreenshot("keeper-aiming");
    // Met at once if he fired during the aim or the screenshot, since the count runs from the
    // subscription.
    EXPECT_TRUE(RunUntil([&] { return shots > 0; }, 5));
}

} // namespace
} // namespace Testing
