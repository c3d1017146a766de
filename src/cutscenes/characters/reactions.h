#pragma once

#include "app/api/cancellation.h"
#include "cutscenes/api/character_reactions.h"
#include "cutscenes/characters/behaviour.h"
#include "interaction/api/interactable_component.h"
#include "player/api/player.h"

#include "platform/animation/animator.h"
#include "platform/animation/constraints.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"

namespace Tolbarrows::Game::Character::Abilities {

/// Uses an object as the player would, between a start and an end notification. Stopped, it uses nothing.
class CharacterInteract : public CharacterAbility {
    bool canInteract = true;

public:
    COMPONENT(CharacterInteract, CharacterAbility, FIELD(canInteract));

    Event<> OnEndedInteractInteractable;
    Event<> OnStartInteractInteractable;

    bool CanInteract() const { return canInteract; }
    void SetCanInteract(bool value) { canInteract = value; }

    void BeginAbility() override { canInteract = true; }
    void StopAbility() override { canInteract = false; }
    /// The caller does not wait; the interaction's own answer is not used.
    virtual Task<> Interact(Ref<Interaction::Interactable> interactable, CancellationToken token);
};

/// Plays the reactions of its objects one after another. The list is built by `BeginAbility`, once: a chain played
/// before the ability was begun plays nothing.
class CharacterMultipleReactAbility final : public CharacterAbility {
    List<Ref<SceneObject>> reacters;
    Ref<Behaviour::CharacterBehaviourEvent> OnBehaviourStepReactionEnd;
    Ref<ICancellationTokenProvider> ct;
    List<Ref<ICharacterReaction>> reactions;

public:
    COMPONENT(CharacterMultipleReactAbility, CharacterAbility, FIELD(reacters), FIELD(OnBehaviourStepReactionEnd),
              SERVICE(ct));

    void BeginAbility() override;
    void StopAbility() override {}
    /// Each reaction in turn, the step event after each.
    Task<> React();
    const List<Ref<ICharacterReaction>>& Reactions() const { return reactions; }
    std::string Validate() const override;
};

/// Plays an animator state from its start on the first layer that has it, and ends after `duration` seconds of real
/// time.
class CharacterAnimationReact final : public Component, public virtual ICharacterReaction {
    Ref<Animator> animator;
    std::string clip;
    float duration = 0;
    Ref<Behaviour::CharacterBehaviourEvent> OnBehaviourAnimationEnd;

public:
    COMPONENT(CharacterAnimationReact, Component, FIELD(animator), FIELD(clip), FIELD(duration),
              FIELD(OnBehaviourAnimationEnd));

    Task<> React(CancellationToken token) override;
};

/// Uses the pending object, when there is one, and waits for its use to end. The object stays pending.
class CharacterInteractionReact final : public Component,
                                        public virtual ICharacterReaction,
                                        public virtual IPendingInteractableOfReaction {
    Ref<Interaction::Interactable> interactable;
    Ref<Behaviour::CharacterBehaviourEvent> OnBehaviourInteractionEnd;

public:
    COMPONENT(CharacterInteractionReact, Component, FIELD(OnBehaviourInteractionEnd), OPERATION(RemoveInteractable));

    Task<> React(CancellationToken token) override;
    void AddInteractable(Ref<Interaction::Interactable> value) override { interactable = value; }
    void RemoveInteractable() override { interactable = {}; }
    Ref<Interaction::Interactable> Pending() const { return interactable; }
};

/// Glides the character to the stored spot, through walls and off the mesh, turning as it goes, and sets its agent
/// down on the mesh where this component's own object then is. So it belongs under the character it moves.
class CharacterMoveToTransformReact final : public Component, public virtual ICharacterReaction {
    Ref<NavMeshAgent> navMeshAgent;
    float walkSpeed = 0;
    Ref<::Engine::Transform> transformToReach;
    Ref<Behaviour::CharacterBehaviourEvent> OnBehaviourGoToTransformEnd;
    Ref<::Engine::Transform> transformToReachStored;

    Task<> MoveSmooth(Ref<::Engine::Transform> spot);

protected:
    void Awake() override { transformToReachStored = transformToReach; }

public:
    COMPONENT(CharacterMoveToTransformReact, Component, FIELD(navMeshAgent), FIELD(walkSpeed), FIELD(transformToReach),
              FIELD(OnBehaviourGoToTransformEnd), OPERATION(EmptyTransformToReach));

    Task<> React(CancellationToken token) override;
    Ref<::Engine::Transform> TransformToGo() const { return transformToReachStored; }
    void SetTransformToGo(Ref<::Engine::Transform> value) { transformToReachStored = value; }
    void StoreTransformToReach(Ref<::Engine::Transform> value) { transformToReachStored = value; }
    void EmptyTransformToReach() { transformToReachStored = {}; }
    std::string Validate() const override;
};

/// Chooses the move reaction's spot while a collider of the tag is inside its volume, and clears it as one leaves.
class StoreTransformOnCharacterMoveToTransformReactOnTriggerEnterByTag final : public Component,
                                                                               public virtual ITriggerListener {
    Ref<CharacterMoveToTransformReact> characterMoveToTransformReact;
    Ref<::Engine::Transform> transformToReach;
    std::string tagToCheck;

public:
    COMPONENT(StoreTransformOnCharacterMoveToTransformReactOnTriggerEnterByTag, Component,
              FIELD(characterMoveToTransformReact), FIELD(transformToReach), FIELD(tagToCheck));

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

/// Turns the character's head to the player's camera from the start.
class SetLookPlayerOnStart final : public Component {
    Ref<HeadLookAt> lookAnimator;
    Ref<Player::IPlayer> player;

protected:
    void Start() override;

public:
    COMPONENT(SetLookPlayerOnStart, Component, FIELD(lookAnimator), SERVICE(player));
};

} // namespace Tolbarrows::Game::Character::Abilities

namespace Tolbarrows::Game::Character::Behaviour {

/// The base of behaviours that use an object: beginning one uses the next.
class CharacterInteractionBehaviour : public CharacterBehaviour {
public:
    COMPONENT(CharacterInteractionBehaviour, CharacterBehaviour);

    void BeginBehaviour() override { InteractNewInteractable(); }
    void EndBehaviour() override {}
    virtual void InteractNewInteractable() = 0;
};

/// Uses the pending object once, then forgets it. Its end event comes as the use starts, not when it ends.
class CharacterInteractionByInteractable final : public CharacterInteractionBehaviour,
                                                 public virtual IPendingInteractableByInteractable {
    Ref<Abilities::CharacterInteract> characterInteract;
    Ref<CharacterBehaviourEvent> OnBehaviourInteractionEnd;
    Ref<ICancellationTokenProvider> ct;
    Ref<Interaction::Interactable> interactable;

public:
    COMPONENT(CharacterInteractionByInteractable, CharacterInteractionBehaviour, FIELD(characterInteract),
              FIELD(OnBehaviourInteractionEnd), SERVICE(ct));

    void InteractNewInteractable() override;
    void AddInteractable(Ref<Interaction::Interactable> value) override { interactable = value; }
    void RemoveInteractable(Ref<Interaction::Interactable> value) override;
    Ref<Interaction::Interactable> Pending() const { return interactable; }
};

/// Plays the character's chain of reactions and raises its end event after it, or at once while it may not react.
/// Ending the behaviour does not stop a chain that runs.
class CharacterReactionBehaviour final : public CharacterBehaviour, public virtual IReactionSwitch {
    Ref<Abilities::CharacterMultipleReactAbility> characterReactionAbility;
    Ref<CharacterBehaviourEvent> OnBehaviourReactionsEnd;
    bool canReact = true;

    Task<> PlayReactions();

public:
    COMPONENT(CharacterReactionBehaviour, CharacterBehaviour, FIELD(characterReactionAbility),
              FIELD(OnBehaviourReactionsEnd), FIELD(canReact), OPERATION(EnableReact), OPERATION(DisableReact));

    void BeginBehaviour() override { Detach(PlayReactions()); }
    void EndBehaviour() override {}
    void EnableReact() override { canReact = true; }
    void DisableReact() override { canReact = false; }
    bool CanReact() const { return canReact; }
};

} // namespace Tolbarrows::Game::Character::Behaviour
