/*
 * Plays characters' reactions in small YAML scenes and checks them by the order of entries in one
 * shared journal. SlowUse writes when a use starts and ends, and JournalEvents adds each raise of
 * the named events, so a single list shows how uses and events interleave. The volume double fills
 * the reactions' pending objects as the character enters and empties them as he leaves. Scenes
 * must be loaded before anything subscribes, because the subscriptions look their objects up by
 * path.
 */
#include "character_world.h"

#include "cutscenes/characters/reactions.h"

#include "platform/physics/collider.h"

namespace Testing {
namespace {

using namespace ::Tolbarrows::Game::Character;
using namespace ::Tolbarrows::Game::Character::Abilities;
using namespace ::Tolbarrows::Game::Character::Behaviour;
using ::Tolbarrows::Game::Interaction::Interactable;

// Shared by the whole file, since components created from YAML have no other way to reach the
// test's list. It outlives a test, so SetUp empties it.
List<std::string> journal;

/// A use that takes a second of game time, written down as it starts and ends.
class SlowUse final : public ::Tolbarrows::Game::Interaction::OnInteract {
public:
    COMPONENT(SlowUse, OnInteract);
    // The first entry is written inside the call itself and the second after a second of game
    // time. A test can therefore tell a use that has begun from one that has ended.
    Task<> DoOnInteract(CancellationToken) override {
        journal.Add("use " + Owner().Name());
        co_await Wait::Seconds(1);
        journal.Add("used " + Owner().Name());
    }
};

/// Stands for the level's volume that hands a character an object while a tagged collider is inside it: it reaches
/// the character only through the holder interfaces.
class HandOverOnTagDouble final : public Component, public virtual ITriggerListener {
public:
    COMPONENT(HandOverOnTagDouble, Component, FIELD(tag), FIELD(interactable), FIELD(byInteractable), FIELD(react),
              FIELD(reactions));
    std::string tag;
    Ref<Interactable> interactable;
    // The three targets below are optional: one that the scene leaves out is skipped. The chain
    // scene sets react and reactions only.
    Ref<SceneObject> byInteractable;
    Ref<SceneObject> react;
    Ref<SceneObject> reactions;

    void OnTriggerEnter(Collider& other) override {
        if (other.Owner().Tag() != tag)
            return;
        if (byInteractable)
            byInteractable->Find<IPendingInteractableByInteractable>()->AddInteractable(interactable);
        if (react)
            react->Find<IPendingInteractableOfReaction>()->AddInteractable(interactable);
        if (reactions)
            reactions->Find<IReactionSwitch>()->EnableReact();
    }
    void OnTriggerExit(Collider& other) override {
        if (other.Owner().Tag() != tag)
            return;
        // This holder is told which object leaves, because it ignores the removal of an object
        // other than its pending one. The reaction's holder below is emptied without a name.
        if (byInteractable)
            byInteractable->Find<IPendingInteractableByInteractable>()->RemoveInteractable(interactable);
        if (react)
            react->Find<IPendingInteractableOfReaction>()->RemoveInteractable();
        if (reactions)
            reactions->Find<IReactionSwitch>()->DisableReact();
    }
};

class CharacterReactionsTest : public CharacterWorldTest {
protected:
    void SetUp() override { journal.Clear(); }
    /// Writes each raise of the events below /Events into the journal.
    void JournalEvents(std::initializer_list<const char*> names) {
        // The event passes its own name to the handler, so an entry reads as the eventName in the
        // scene, not as the path.
        for (const char* name : names)
            Get<CharacterBehaviourEvent>(std::string("/Events/") + name)
                ->OnAchieve.Subscribe(&listener, [](std::string raised) { journal.Add(raised); });
    }
};

/// The Engineer's reaction in the quarters: he glides to the gramophone, lifts his arm, and winds it.
const char* const chainYaml = R"(
- name: Events
  children:
    - {name: Step, components: [{CharacterBehaviourEvent: {eventName: Step}}]}
    - {name: Moved, components: [{CharacterBehaviourEvent: {eventName: Moved}}]}
    - {name: Lifted, components: [{CharacterBehaviourEvent: {eventName: Lifted}}]}
    - {name: Wound, components: [{CharacterBehaviourEvent: {eventName: Wound}}]}
    - {name: Done, components: [{CharacterBehaviourEvent: {eventName: Done}}]}
- name: Gramophone
  position: [4, 0, 3]
  rotation: [0, 90, 0]
  components: [Interactable, SlowUse]
- name: Engineer
  tag: Ghost
  position: [-4, 0, 0]
  components:
    - NavMeshAgent
    - {BoxCollider: {size: 0.5}}
    - {Rigidbody: {isKinematic: true}}
  children:
    - name: Reactions
      components:
        - {CharacterMultipleReactAbility: {reacters: [Move, Lift, Wind], OnBehaviourStepReactionEnd: /Events/Step}}
        - {BeginCharacterAbilityOnStart: {characterAbility: .}}
        - {CharacterReactionBehaviour: {characterReactionAbility: ., OnBehaviourReactionsEnd: /Events/Done, canReact: false}}
      children:
        - {name: Move, components: [{CharacterMoveToTransformReact: {navMeshAgent: /Engineer, walkSpeed: 2, OnBehaviourGoToTransformEnd: /Events/Moved}}]}
        - {name: Lift, components: [Animator, {CharacterAnimationReact: {animator: ., clip: Lift, duration: 0.5, OnBehaviourAnimationEnd: /Events/Lifted}}]}
        - {name: Wind, components: [{CharacterInteractionReact: {OnBehaviourInteractionEnd: /Events/Wound}}]}
- name: Spot
  position: [4, 0, 3]
  rotation: [0, 90, 0]
- name: Quarters
  position: [2, 1, 1.5]
  components:
    - {BoxCollider: {isTrigger: true, size: [8, 2, 6]}}
    - {StoreTransformOnCharacterMoveToTransformReactOnTriggerEnterByTag: {characterMoveToTransformReact: /Engineer/Reactions/Move, transformToReach: /Spot, tagToCheck: Ghost}}
    - {HandOverOnTagDouble: {tag: Ghost, interactable: /Gramophone, react: /Engineer/Reactions/Wind, reactions: /Engineer/Reactions}}
)";

TEST_F(CharacterReactionsTest, AChainRaisesEachStepAfterItsReactionAndItsEndAfterTheLast) {
    // The volume spans x from -2 to 6 (centre 2, width 8). The Engineer starts at x -4 with a
    // collider 0.5 wide, so he begins outside it and nothing has been handed to him yet.
    LoadWorld(chainYaml, false);
    JournalEvents({"Step", "Moved", "Lifted", "Wound", "Done"});
    const Ref<CharacterReactionBehaviour> behaviour = Get<CharacterReactionBehaviour>("/Engineer/Reactions");

    // Not yet allowed to react (he is not in the quarters): the end comes at once.
    behaviour->Initialize();
    // No Step and no Moved: without leave to react the chain is not entered, but the end is still
    // raised, so whoever waits for Done is not left hanging.
    EXPECT_EQ(journal, (List<std::string>{"Done"}));

    // In and out of the quarters: the spot, the gramophone and the leave to react go again.
    const Ref<CharacterMoveToTransformReact> move = Get<CharacterMoveToTransformReact>("/Engineer/Reactions/Move");
    At("/Engineer")->SetPosition({0, 0, 0});
    // The move only changes the position; frames have to run before the volume reports the enter
    // or the exit.
    RunFrames(2);
    EXPECT_TRUE(move->TransformToGo());
    At("/Engineer")->SetPosition({-4, 0, 0});
    RunFrames(2);
    // One exit must undo all that the enter gave, otherwise he could react later with a spot or an
    // object from a room he has left.
    EXPECT_FALSE(move->TransformToGo());
    EXPECT_FALSE(Get<CharacterInteractionReact>("/Engineer/Reactions/Wind")->Pending());
    EXPECT_FALSE(behaviour->CanReact());
    At("/Engineer")->SetPosition({0, 0, 0});
    RunFrames(2);
    ASSERT_TRUE(move->TransformToGo());

    // The glide of 5 m at 2 m/s, the lift of half a second, then the use of a second.
    journal.Clear();
    // From (0, 0, 0) to the spot at (4, 0, 3) is 5 m, so he arrives at 2.5 s. The lift then ends
    // at 3.0 s and the use at 4.0 s. The checks fall at 2.4, 2.6, 3.1 and 4.1 s, each a tenth of a
    // second to one side of a change.
    behaviour->Initialize();
    Run(2.4f);
    EXPECT_TRUE(journal.Empty()) << "the glide takes 2.5 s";
    Run(0.2f);
    // A reaction raises its own event first and the chain's Step follows, because the chain goes
    // on only when the reaction has ended.
    EXPECT_EQ(journal, (List<std::string>{"Moved", "Step"}));
    EXPECT_THAT(At("/Engineer")->Position(), IsNear(At("/Spot")->Position(), 0.05f));
    EXPECT_NEAR(At("/Engineer")->EulerAngles().y, 90, 0.5f) << "turned as the spot is";
    Run(0.5f);
    EXPECT_EQ(journal, (List<std::string>{"Moved", "Step", "Lifted", "Step", "use Gramophone"}))
        << "he was handed the gramophone when he came into the quarters";
    Run(1);
    // The last reaction gets its Step too, and Done comes after it.
    EXPECT_EQ(journal, (List<std::string>{"Moved", "Step", "Lifted", "Step", "use Gramophone", "used Gramophone",
                                          "Wound", "Step", "Done"}));
    EXPECT_TRUE(Get<CharacterInteractionReact>("/Engineer/Reactions/Wind")->Pending()) << "it stays pending";

    // Again, from where he stands now: no glide, and the gramophone is wound a second time.
    journal.Clear();
    behaviour->Initialize();
    // He already stands on the spot, so only the lift and the use take time: 0.5 + 1 = 1.5 s,
    // within the 2 s.
    Run(2);
    EXPECT_EQ(journal, (List<std::string>{"Moved", "Step", "Lifted", "Step", "use Gramophone", "used Gramophone",
                                          "Wound", "Step", "Done"}));
}

TEST_F(CharacterReactionsTest, TheChainIsBuiltOnceWhenTheAbilityBeginsAndAReactionWithoutTimeEndsAtOnce) {
    // Nothing in this scene begins the ability at its start, so the test can look at the chain
    // before and after BeginAbility.
    LoadWorld(R"(
- name: Events
  children:
    - {name: Step, components: [{CharacterBehaviourEvent: {eventName: Step}}]}
    - {name: Lifted, components: [{CharacterBehaviourEvent: {eventName: Lifted}}]}
- name: Lift
  components: [Animator, {CharacterAnimationReact: {animator: ., clip: Lift, OnBehaviourAnimationEnd: /Events/Lifted}}]
- name: Chain
  components: [{CharacterMultipleReactAbility: {reacters: [/Lift, /Lift], OnBehaviourStepReactionEnd: /Events/Step}}]
)",
              false);
    JournalEvents({"Step", "Lifted"});
    const Ref<CharacterMultipleReactAbility> chain = Get<CharacterMultipleReactAbility>("/Chain");
    // A chain that has not begun completes at once and raises no Step, rather than waiting for a
    // list.
    EXPECT_TRUE(chain->React().IsCompleted());
    EXPECT_TRUE(journal.Empty()) << "not begun, so there is no list yet";
    chain->BeginAbility();
    // The second begin must not append to the list: the count stays 2, not 4. The same reaction
    // named twice does count twice.
    chain->BeginAbility();
    EXPECT_EQ(chain->Reactions().Count(), 2);
    EXPECT_TRUE(chain->React().IsCompleted()) << "a reaction of no duration does not wait";
    // No frame runs between React and this check, so both rounds happened within the call.
    EXPECT_EQ(journal, (List<std::string>{"Lifted", "Step", "Lifted", "Step"}));
}

// Two usable objects, so that a test can remove or add one that is not the pending one. The
// ability and the behaviour sit on the same object.
const char* const interactionYaml = R"(
- name: Events
  children:
    - {name: Used, components: [{CharacterBehaviourEvent: {eventName: Used}}]}
- {name: Tap, components: [Interactable, SlowUse]}
- {name: Valve, components: [Interactable, SlowUse]}
- name: Character
  components:
    - CharacterInteract
    - {CharacterInteractionByInteractable: {characterInteract: ., OnBehaviourInteractionEnd: /Events/Used}}
)";

TEST_F(CharacterReactionsTest, AnInteractionBehaviourUsesThePendingObjectOnceAndEndsAsTheUseStarts) {
    LoadWorld(interactionYaml, false);
    JournalEvents({"Used"});
    const Ref<CharacterInteract> ability = Get<CharacterInteract>("/Character");
    const Ref<CharacterInteractionByInteractable> behaviour = Get<CharacterInteractionByInteractable>("/Character");
    // These two entries carry no object name; the name shows in the entries of SlowUse between
    // them.
    ability->OnStartInteractInteractable.Subscribe(&listener, [] { journal.Add("start"); });
    ability->OnEndedInteractInteractable.Subscribe(&listener, [] { journal.Add("ended"); });
    // Pending objects are added and removed through the interface, as the volume double does it.
    IPendingInteractableByInteractable& holder = *behaviour;

    behaviour->Initialize();
    EXPECT_EQ(journal, (List<std::string>{"Used"})) << "nothing pending: only the end";

    holder.AddInteractable(Get<Interactable>("/Tap"));
    // The valve was never pending, so its removal must leave the tap in place.
    holder.RemoveInteractable(Get<Interactable>("/Valve"));
    journal.Clear();
    behaviour->Initialize();
    // All three entries come from within Initialize. Used follows the start of the use and does
    // not wait for its end, so the behaviour is over while the tap is still being turned.
    EXPECT_EQ(journal, (List<std::string>{"start", "use Tap", "Used"})) << "another object does not clear it";
    // The object is forgotten as it is used, so another Initialize would not use it a second time.
    EXPECT_FALSE(behaviour->Pending());
    // The use takes 1 s, so after 1.1 s the ability has reported its end.
    Run(1.1f);
    EXPECT_EQ(journal.Last(), "ended");

    // Stopped, the ability uses nothing, but the pending object is still forgotten and the end still comes.
    holder.AddInteractable(Get<Interactable>("/Valve"));
    ability->StopAbility();
    journal.Clear();
    behaviour->Initialize();
    // Time enough for a whole use, so a late start would show in the journal as well.
    Run(1.1f);
    EXPECT_EQ(journal, (List<std::string>{"Used"}));
    EXPECT_FALSE(behaviour->Pending());

    holder.AddInteractable(Get<Interactable>("/Valve"));
    holder.RemoveInteractable(Get<Interactable>("/Valve"));
    EXPECT_FALSE(behaviour->Pending());
}

TEST_F(CharacterReactionsTest, TheHeadTurnsToThePlayersCamera) {
    LoadWorld(R"(
- name: Engineer
  children:
    - {name: Head, components: [HeadLookAt, {SetLookPlayerOnStart: {lookAnimator: .}}]}
)");
    // The player's camera is the component on /Player/Head, and it gives its own object as its
    // transform. That object is therefore the expected target.
    EXPECT_EQ(Get<HeadLookAt>("/Engineer/Head")->target, Ref<Transform>(At("/Player/Head")));
}

} // namespace
} // namespace Testing
