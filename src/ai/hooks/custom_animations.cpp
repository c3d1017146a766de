/*
 * Plays staged animations on enemies that enter a trigger volume, either one stop or a chain of
 * them. A trigger callback turns away unsuitable colliders, finds the animator and walker, then
 * detaches a coroutine, so that it returns without waiting for the clips. The coroutine awaits the
 * animator, whose bool answer decides whether the done events are raised.
 */
#include "ai/hooks/custom_animations.h"

#include "ai/api/brain.h"
#include "platform/physics/collider.h"

#include <memory>

namespace Tolbarrows::Game::IA::Enemy {

namespace {

/// An empty tag matches nothing.
bool HasTag(const Collider& other, const std::string& tag) {
    return !tag.empty() && other.Owner().Tag() == tag;
}

/// The step is copied, so that it outlives a volume destroyed while it plays.
Task<bool> PlayStep(AnimationWithTranslation step, Ref<IEnemyAnimator> animator, Ref<IEnemyWalker> walker) {
    // The slide waits for the first clip, so that it lasts exactly that clip; a refused step never starts one.
    auto slide = std::make_shared<Subscription>(Subscription::none);
    // With timeIfLoop 3 nothing is subscribed and no slide follows; with 0 the handler is armed
    // before the play call, or the first clip's event could be missed.
    if (step.timeIfLoop == 0) {
        IEnemyAnimator* const source = animator.Get();
        *slide = animator->OnPlayCustomClip.Subscribe(
            source, [source, slide, walker, end = step.endInTransform](float seconds) {
                // The handler removes itself at the first clip. With clips of 2 and 3 seconds the
                // slide gets 2 seconds, and the second clip does not start it again. The reset
                // handle tells the code after the await that nothing is left to remove.
                source->OnPlayCustomClip.Unsubscribe(*slide);
                *slide = Subscription::none;
                if (walker && end)
                    Detach(walker->MoveToTransformSmooth(end, seconds));
            });
    }
    const bool result = co_await animator->StopAtTransformAndPlayCustomAnimation(
        step.beginInTransform, step.animationClips, step.walkAfter, step.timeIfLoop);
    // A handle still set means that no clip was reported, as when the step is refused. Left in
    // place, the handler would fire on a later clip and slide the enemy to this step's end. The
    // animator may have gone during the wait, so it is tested again.
    if (*slide != Subscription::none && animator)
        animator->OnPlayCustomClip.Unsubscribe(*slide);
    co_return result;
}

} // namespace

Task<bool> AnimationWithTranslation::DoAnimation(Ref<IEnemyAnimator> animator, Ref<IEnemyWalker> walker) const {
    return PlayStep(*this, std::move(animator), std::move(walker));
}

void EnemyDoAnimationSequenceOnTriggerEnter::OnTriggerEnter(Collider& other) {
    if (!HasTag(other, enemyTag))
        return;
    // Both parts come through virtual calls, so a subclass changes only where they are found,
    // while the checks stay here.
    const Ref<IEnemyAnimator> animator = GetAnimator(other);
    if (!animator)
        return;
    const Ref<IEnemyWalker> walker = GetWalker(other);
    if (!walker || walker->IsRunning())
        return;
    // The chain is part of his round: on his way to a noise or to search, he passes by and comes back to it later.
    if (const Ref<IAI> brain = other.Owner().Find<IAI>())
        if (const auto behaviour = brain->EnemyBehaviour();
            behaviour && behaviour->MyState() != Behaviour::State::Patrol)
            return;
    // Reached only once an enemy is accepted, so one that is turned away does not use up the
    // volume. It is switched off before the chain starts, not after it.
    if (disableTrigger)
        if (const auto own = Find<Collider>())
            own->EnableComponent(false);
    Detach(PlaySequence(animator, walker));
}

Ref<IEnemyAnimator> EnemyDoAnimationSequenceOnTriggerEnter::GetAnimator(Collider& other) {
    return other.Owner().Find<IEnemyAnimator>();
}

Ref<IEnemyWalker> EnemyDoAnimationSequenceOnTriggerEnter::GetWalker(Collider& other) {
    return other.Owner().Find<IEnemyWalker>();
}

Task<> EnemyDoAnimationSequenceOnTriggerEnter::PlaySequence(Ref<IEnemyAnimator> animator, Ref<IEnemyWalker> walker) {
    // The list is copied: a step may take its time, and the designer's list may change meanwhile.
    const List<AnimationWithTranslation> steps = animations;
    // Three steps with the second refused raise OnAnimationDone once and OnAnimationSequenceDone
    // not at all; an empty list goes straight to OnAnimationSequenceDone.
    for (const AnimationWithTranslation& step : steps) {
        if (!co_await step.DoAnimation(animator, walker))
            co_return;
        OnAnimationDone();
    }
    OnAnimationSequenceDone();
}

Ref<IEnemyAnimator> DoAnimationSequenceOnTagAnimatorProviderTriggerEnter::GetAnimator(Collider& other) {
    const auto provider = other.Owner().Find<EnemyAnimatorProvider>();
    return provider ? provider->EnemyAnimator() : Ref<IEnemyAnimator>{};
}

Ref<IEnemyWalker> DoAnimationSequenceOnTagAnimatorProviderTriggerEnter::GetWalker(Collider& other) {
    const auto provider = other.Owner().Find<EnemyWalkerProvider>();
    return provider ? provider->EnemyWalker() : Ref<IEnemyWalker>{};
}

void EnemyDoAnimationOnTriggerEnter::HandleTriggerEnter(Collider& other) {
    const auto animator = other.Owner().Find<IEnemyAnimator>();
    if (!animator)
        return;
    const auto walker = other.Owner().Find<IEnemyWalker>();
    if (!walker || walker->IsRunning())
        return;
    // The plain clips stay chosen when no bool is named, when the animator has no body or when the
    // bool is false.
    List<Ref<AnimationClip>> chosen = clips;
    if (!reactionModifierVariableName.empty())
        if (const Ref<::Engine::Animator> body = animator->Animator();
            body && body->GetBool(reactionModifierVariableName))
            chosen = modifiedClips;
    Detach(Play(animator, std::move(chosen)));
}

Task<> EnemyDoAnimationOnTriggerEnter::Play(Ref<IEnemyAnimator> animator, List<Ref<AnimationClip>> chosen) {
    if (!co_await animator->StopAtTransformAndPlayCustomAnimation(transformWhereDoAnimation, chosen, walkAfterAnimation,
                                                                  0))
        co_return;
    // Listeners hear of the finished clips before the checkable event is achieved; a refused play
    // has already left and does neither.
    OnAnimationDone();
    if (checkableEventToAchieve.empty())
        co_return;
    const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve);
    if (event && !event->Name().empty())
        event->Achieve();
}

void TaggedEnemyDoAnimationOnTriggerEnter::HandleTriggerEnter(Collider& other) {
    if (HasTag(other, enemyTag))
        EnemyDoAnimationOnTriggerEnter::HandleTriggerEnter(other);
}

void EnemyDoAnimationOnTagAnimatorProviderTriggerEnter::OnTriggerEnter(Collider& other) {
    if (!HasTag(other, enemyTag))
        return;
    const auto animatorProvider = other.Owner().Find<EnemyAnimatorProvider>();
    const Ref<IEnemyAnimator> animator = animatorProvider ? animatorProvider->EnemyAnimator() : Ref<IEnemyAnimator>{};
    if (!animator)
        return;
    const auto walkerProvider = other.Owner().Find<EnemyWalkerProvider>();
    if (!walkerProvider)
        return;
    // The provider is required but its walker may be empty: only a running walker turns the enemy
    // away here, whereas the volumes above also refuse an enemy without one.
    if (const Ref<IEnemyWalker> walker = walkerProvider->EnemyWalker(); walker && walker->IsRunning())
        return;
    Detach(Play(animator));
}

Task<> EnemyDoAnimationOnTagAnimatorProviderTriggerEnter::Play(Ref<IEnemyAnimator> animator) {
    if (co_await animator->StopAtTransformAndPlayCustomAnimation(transformWhereDoAnimation, clips, walkAfterAnimation,
                                                                 animationLoopTime))
        OnAnimationDone();
}

} // namespace Tolbarrows::Game::IA::Enemy
