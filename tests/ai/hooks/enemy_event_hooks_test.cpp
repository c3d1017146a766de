/*
 * These tests cover hooks between the Warden's events and the rest of the level, in both
 * directions. His chase, his disabler and the player's death set flags or unlock an object, while
 * flags, a lever and trigger volumes call him, restart him or hand an object to another character.
 * The fixture starts his AI before each test, and the tests then raise the events themselves and
 * read the result directly. The chase flags also depend on the game restarter, since their hooks
 * are connected from the start of a game to its end.
 */
#include "ai/behaviours/follow_player.h"
#include "ai/hooks/enemy_event_hooks.h"
#include "ai/support/house.h"
#include "cutscenes/characters/reactions.h"

namespace Testing {
namespace {

using Tolbarrows::Data::DifficultyMode;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;

/// An enemy that can be called to a place, which the game itself does not have.
class CallableEnemy final : public Component, public virtual IEnclosableEnemy {
public:
    COMPONENT(CallableEnemy, Component);
    void Enclose() override {}
    void CallToPosition(Vector3 position) override { called.push_back(position); }
    // Keeps each call in order, so a test can check the number of calls as well as their targets.
    std::vector<Vector3> called;
};

/// The Warden with his spare key on his belt and the flags he raises; callers with and without an enemy to call; a
/// lever that starts him again in the east room; and a character that the volumes hand a gramophone to.
const std::string eventsYaml = R"(
- name: Warden0
  template: enemies/patrolling_warden
  with: {name: Warden0, start: ../West/W1, minIdle: 1, maxIdle: 2}
  components:
    - {AchieveCheckableEventOnEnemyFollowPlayer: {checkableEventToAchieve: ChaseStarted}}
    - {AchieveChekableEventOnEnemyStopsFollowPlayer: {checkableEventToAchieve: ChaseEnded}}
  children:
    - name: SpareKey
      components: [Interactable, {EnableInteractableOnDisableAI: {interactable: ., enemyDisabler: /Warden0}}]
- {name: Caught, components: [{AchieveCheckableEventOnKilledByEnemy: {checkableEvent: CaughtByWarden}}]}
- name: Callers
  components:
    - CallableEnemy
    - CallEnemyToPositionOnAchieveCheckableEvent: {eventToCheckName: Call, OnCallGoToPosition: /East/E1}
    - FreeEnemyOnAchieveCheckableEvent: {eventToCheckName: Free, OnFreeGoToPosition: [1, 0, 2]}
- name: Nobody
  components:
    - CallEnemyToPositionOnAchieveCheckableEvent: {eventToCheckName: Call, OnCallGoToPosition: /East/E1}
    - FreeEnemyOnAchieveCheckableEvent: {eventToCheckName: Free, OnFreeGoToPosition: [1, 0, 2]}
- {name: EastStart, components: [{EnemyInitialStatePosition: {state: Patrol, beginInTransform: /East/E2}}]}
- name: Lever
  components:
    - Interactable
    - InitEnemyAtZoneOnInteract:
        enemyAI: /Warden0
        enemyZoneDetector: /Warden0
        killableEnemy: /Warden0
        newInitialStatePosition: /EastStart
        enemyDeathManager: /Warden0
        newZone: /East
- name: Engineer
  components: [CharacterInteract, {CharacterInteractionByInteractable: {characterInteract: .}}]
- {name: Gramophone, components: [Interactable]}
- {name: Wrench, components: [Interactable]}
- name: Quarters
  components:
    - {AddInteractableToCharacterInteractionOnEnemyTagTriggerEnter: {enemyTag: Enemy, interactable: /Gramophone, characterInteractionByInteractable: /Engineer}}
- name: Workshop
  components:
    - {AddInteractableToCharacterInteractionOnEnemyTagTriggerEnter: {enemyTag: Enemy, interactable: /Wrench, characterInteractionByInteractable: /Engineer}}
)";

class EnemyEventHooksTest : public EngineTest {
protected:
    void SetUp() override {
        Load(HouseYaml(0) + eventsYaml);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        Resolve<IZonesDataProvider>()->OnStartGame();
        ai = Get<MainEnemyAI>("/Warden0");
        // The game restarter is not used here, so the AI runs while no game has started; the chase
        // flag test begins from that state.
        Await(ai->StartAI(source.Token()));
    }
    Ref<ICheckableSimpleEvent> Event(const std::string& name) const {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }

    CancellationSource source;
    Ref<MainEnemyAI> ai;
};

TEST_F(EnemyEventHooksTest, TheSpareKeyIsUsableOnlyWhileHisAIIsOffAndFreeAfterUse) {
    const auto key = Get<Interaction::Interactable>("/Warden0/SpareKey");
    const auto disabler = Get<EnemyDisabler>("/Warden0");
    // His AI is running after SetUp, so the hook has already locked the key.
    EXPECT_FALSE(key->Enabled());
    disabler->DisableAI();
    EXPECT_TRUE(key->Enabled());
    disabler->EnableAI();
    EXPECT_FALSE(key->Enabled());
    disabler->DisableAI();
    // Using the key ends the hook's hold on it. Without this, the EnableAI below would lock the
    // key again, as it did a few lines above.
    ASSERT_TRUE(Await(key->Interact(source.Token())));
    disabler->EnableAI();
    EXPECT_TRUE(key->Enabled()) << "once taken, it is left as it was";
}

TEST_F(EnemyEventHooksTest, TheChaseFlagsFollowEachGameFromItsStartToItsEnd) {
    const auto follow = Get<Enemy::Behaviour::EnemyFollowPlayerBehaviour>("/Warden0");
    const auto restarter = Resolve<IGameRestarter>();
    // Raised before any StartGame: the hooks are not connected yet, so the flag stays down.
    follow->OnStartFollowingPlayer();
    EXPECT_FALSE(Event("ChaseStarted")->Achieved()) << "before the game starts";
    // The second turn shows that the hooks connect again after an EndGame has disconnected them.
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        restarter->StartGame();
        // The repeated start is deliberate. If it connected the hook twice, one chase would
        // achieve the flag twice and the count below would be 2.
        restarter->StartGame();
        Event("ChaseStarted")->Fail();
        Event("ChaseEnded")->Fail();
        int starts = 0;
        // Counting the raises is necessary because Achieved() reads the same after one achievement
        // or two.
        Event("ChaseStarted")->OnAchieve.Subscribe(&listener, [&] { ++starts; });
        follow->OnStartFollowingPlayer();
        EXPECT_EQ(starts, 1) << "one connection however often the game starts";
        follow->OnStopFollowingPlayer();
        EXPECT_TRUE(Event("ChaseEnded")->Achieved());
        restarter->EndGame();
        // The lambda refers to this turn's counter, which goes out of scope at the end of the loop
        // body, so it must be removed here.
        Event("ChaseStarted")->OnAchieve.UnsubscribeAll(&listener);
        // Both flags are lowered after the game has ended, so an achieved flag below could only
        // come from a hook that is still connected.
        Event("ChaseStarted")->Fail();
        Event("ChaseEnded")->Fail();
        follow->OnStartFollowingPlayer();
        follow->OnStopFollowingPlayer();
        EXPECT_FALSE(Event("ChaseStarted")->Achieved()) << "after the end of the game";
        EXPECT_FALSE(Event("ChaseEnded")->Achieved());
    }
}

TEST_F(EnemyEventHooksTest, CallsReachACallableEnemyAndWithoutOneLogNothing) {
    // Callers and Nobody listen to the same two flags, so each Achieve exercises the hook with an
    // enemy and the one without.
    Event("Call")->Achieve();
    Event("Free")->Achieve();
    // ElementsAre wants exactly these two calls in this order: first the place of a transform,
    // then the plain coordinates of the Free hook.
    EXPECT_THAT(Get<CallableEnemy>("/Callers")->called,
                testing::ElementsAre(IsNear(At("/East/E1")->Position(), 0.001f), IsNear(Vector3(1, 0, 2), 0.001f)));
    EXPECT_EQ(Logged("Missing"), 0);

    // The player's death is raised on the player, and the hook on Caught turns it into the flag.
    Get<StandInPlayer>("/Player")->OnKilledByEnemy();
    EXPECT_TRUE(Event("CaughtByWarden")->Achieved());
}

TEST_F(EnemyEventHooksTest, ALeverBringsASwitchedOffWardenBackInTheEastRoom) {
    // He is stopped and also switched off, so the lever has to undo both before he can patrol.
    ai->StopAI();
    At("/Warden0")->SetActive(false);
    ASSERT_TRUE(Await(Get<Interaction::Interactable>("/Lever")->Interact(source.Token())));
    EXPECT_TRUE(At("/Warden0")->ActiveSelf());
    EXPECT_TRUE(ai->IsRunning());
    EXPECT_EQ(ai->EnemyBehaviour()->MyState(), State::Patrol);
    // E2 is the start transform of EastStart, which the lever passes on in place of his own start
    // at W1. The 0.3 m leaves room for a first movement of his patrol.
    EXPECT_THAT(Maths::Flattened(At("/Warden0")->Position()),
                IsNear(Maths::Flattened(At("/East/E2")->Position()), 0.3f));
    // The lever gives the detector its new zone, so it must not go on reporting the room he came
    // from.
    EXPECT_EQ(Get<EnemyZoneDetector>("/Warden0")->CurrentZone(), Get<ZoneTrigger>("/East"));
}

TEST_F(EnemyEventHooksTest, LeavingAnotherVolumeLeavesTheCharactersObjectInPlace) {
    const auto engineer = Get<Character::Behaviour::CharacterInteractionByInteractable>("/Engineer");
    const auto capsule = Get<CapsuleCollider>("/Warden0");
    Get<AddInteractableToCharacterInteractionOnEnemyTagTriggerEnter>("/Quarters")->OnTriggerEnter(*capsule);
    EXPECT_EQ(engineer->Pending(), Get<Interaction::Interactable>("/Gramophone"));
    // The Workshop offers the wrench, which is not what is pending. Leaving a volume may clear its
    // own object only, or two neighbouring volumes would cancel each other.
    Get<AddInteractableToCharacterInteractionOnEnemyTagTriggerEnter>("/Workshop")->OnTriggerExit(*capsule);
    EXPECT_EQ(engineer->Pending(), Get<Interaction::Interactable>("/Gramophone"));
    // Here the pending object does belong to the volume he leaves, so it is withdrawn.
    Get<AddInteractableToCharacterInteractionOnEnemyTagTriggerEnter>("/Quarters")->OnTriggerExit(*capsule);
    EXPECT_FALSE(engineer->Pending());
}

} // namespace
} // namespace Testing
