/*
 * Plays a character's reactions one after another and lets a character use objects.
 * CharacterReactionBehaviour starts the chain as a detached task, and
 * CharacterMultipleReactAbility awaits the reactions in list order, so a step begins when the one
 * before it has finished. BeginAbility must have built that list first. The reactions report
 * through an AchieveEvent call as their last step, also when they had nothing to do, so whatever
 * waits for the event goes on. Triggers and pending objects set what a reaction will act on before
 * it runs.
 */
#include "cutscenes/characters/reactions.h"

#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

namespace Tolbarrows::Game::Character::Abilities {

Task<> CharacterInteract::Interact(Ref<Interaction::Interactable> interactable, CancellationToken token) {
    // Read once, before the start notification: StopAbility during a use does not cut it short,
    // and the end notification still follows.
    if (!canInteract)
        co_return;
    OnStartInteractInteractable();
    co_await interactable->Interact(token);
    OnEndedInteractInteractable();
}

void CharacterMultipleReactAbility::BeginAbility() {
    // A list that has entries is kept, so a later begin does not search the objects again.
    if (!reactions.Empty())
        return;
    List<Ref<ICharacterReaction>> found;
    // An empty slot, or an object without a reaction, adds an empty entry, so that indexes match
    // those of reacters. With A, nothing, C the list has three entries and React reports index 1.
    for (const Ref<SceneObject>& reacter : reacters)
        found.Add(reacter ? reacter->Find<ICharacterReaction>() : Ref<ICharacterReaction>{});
    reactions = std::move(found);
}

Task<> CharacterMultipleReactAbility::React() {
    // The loop walks a local list, because the member can be assigned while a reaction is awaited.
    const List<Ref<ICharacterReaction>> chain = reactions;
    for (int index = 0; index < chain.Count(); ++index) {
        if (!chain[index]) {
            Log::Error(
                Format("{0}: reacter {1} carries no character reaction, so the chain skips it", DebugName(), index));
            continue;
        }
        // The token is fetched anew for each step. The step event follows only a reaction that
        // ran: three entries with one empty raise it twice.
        co_await chain[index]->React(ct->GetToken());
        OnBehaviourStepReactionEnd->AchieveEvent();
    }
}

std::string CharacterMultipleReactAbility::Validate() const {
    // Reports the first offending object only. An empty slot passes here and is logged by React
    // instead.
    for (int index = 0; index < reacters.Count(); ++index)
        if (reacters[index] && !reacters[index]->Find<ICharacterReaction>())
            return Format("reacters[{0}] ({1}) carries no character reaction", index, reacters[index]->Name());
    return {};
}

Task<> CharacterAnimationReact::React(CancellationToken) {
    // When no layer has the state nothing plays, yet the wait and the end event still come, so the
    // chain goes on.
    for (int layer = 0; layer < animator->LayerCount(); ++layer)
        if (animator->HasState(clip, layer)) {
            animator->Play(clip, layer, 0);
            break;
        }
    // Whole milliseconds, cut towards zero, of real time: a pause does not hold the reaction.
    const int milliseconds = static_cast<int>(duration * 1000);
    // A duration of 0.0009 gives 0 ms, and a negative one is below 0: both skip the wait.
    if (milliseconds > 0)
        co_await Wait::RealSeconds(milliseconds / 1000.0);
    OnBehaviourAnimationEnd->AchieveEvent();
}

Task<> CharacterInteractionReact::React(CancellationToken token) {
    // The local reference keeps naming the used object even if RemoveInteractable empties the
    // member during the await.
    if (const Ref<Interaction::Interactable> pending = interactable)
        co_await pending->Interact(token);
    OnBehaviourInteractionEnd->AchieveEvent();
}

Task<> CharacterMoveToTransformReact::React(CancellationToken) {
    // The spot is taken once: emptying or replacing the stored transform during the glide does not
    // redirect it.
    if (const Ref<::Engine::Transform> spot = transformToReachStored)
        co_await MoveSmooth(spot);
    OnBehaviourGoToTransformEnd->AchieveEvent();
}

Task<> CharacterMoveToTransformReact::MoveSmooth(Ref<::Engine::Transform> spot) {
    SceneObject& mover = navMeshAgent->Owner();
    if (spot == &mover)
        co_return;
    // Guards the division below. The caller still raises its end event after this return.
    if (walkSpeed <= 0) {
        Log::Error(DebugName() + ": walkSpeed must be above 0 to reach " + spot->Name() + "; it stays");
        co_return;
    }
    // The time follows from the distance, so the pace is the same for near and far spots: 6 units
    // at a walkSpeed of 1.5 take 4 seconds.
    const float seconds = glm::distance(mover.Position(), spot->Position()) / walkSpeed;
    const Ref<::Engine::Transform> moved(mover);
    // The agent must not write the position while the tween does, or the two would drive the same
    // object.
    navMeshAgent->SetUpdatePosition(false);
    co_await AwaitAsync(Tweens::Sequence()
                            .Append(Tweens::Move(moved, spot->Position(), seconds))
                            .Join(Tweens::LocalRotate(moved, spot->LocalEulerAngles(), seconds)));
    // Tested again after the await, since the agent may be gone by the time the glide ends.
    if (const Ref<NavMeshAgent> agent = navMeshAgent) {
        agent->SetUpdatePosition(true);
        agent->Warp(Owner().Position());
    }
}

std::string CharacterMoveToTransformReact::Validate() const {
    if (walkSpeed <= 0)
        return "walkSpeed must be above 0, or the character never arrives";
    return {};
}

void StoreTransformOnCharacterMoveToTransformReactOnTriggerEnterByTag::OnTriggerEnter(Collider& other) {
    if (other.Owner().Tag() == tagToCheck)
        characterMoveToTransformReact->StoreTransformToReach(transformToReach);
}

// Afterwards React finds no stored spot and raises its end event without moving.
void StoreTransformOnCharacterMoveToTransformReactOnTriggerEnterByTag::OnTriggerExit(Collider& other) {
    if (other.Owner().Tag() == tagToCheck)
        characterMoveToTransformReact->EmptyTransformToReach();
}

void SetLookPlayerOnStart::Start() {
    lookAnimator->SetTarget(player->PlayerCamera()->Transform());
}

} // namespace Tolbarrows::Game::Character::Abilities

namespace Tolbarrows::Game::Character::Behaviour {

void CharacterInteractionByInteractable::InteractNewInteractable() {
    if (const Ref<Interaction::Interactable> pending = interactable) {
        Detach(characterInteract->Interact(pending, ct->GetToken()));
        // Forgotten once its use is started, so a second begin without a new object only raises
        // the event.
        interactable = {};
    }
    OnBehaviourInteractionEnd->AchieveEvent();
}

void CharacterInteractionByInteractable::RemoveInteractable(Ref<Interaction::Interactable> value) {
    // Only the same object is removed, so a late removal of an earlier object leaves a newer one
    // pending.
    if (interactable == value)
        interactable = {};
}

Task<> CharacterReactionBehaviour::PlayReactions() {
    // canReact is tested once: DisableReact holds back the next chain, not one already playing.
    if (characterReactionAbility && canReact)
        co_await characterReactionAbility->React();
    OnBehaviourReactionsEnd->AchieveEvent();
}

} // namespace Tolbarrows::Game::Character::Behaviour
