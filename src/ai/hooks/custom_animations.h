#pragma once

#include "ai/abilities/walker.h"
#include "ai/api/animator_ability.h"
#include "platform/animation/animation_clip.h"
#include "platform/physics/physics.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::IA::Enemy {

/// One step of a staged sequence: the enemy stops at `beginInTransform` and plays the clips. With `timeIfLoop` 0 each
/// clip plays its own length and the enemy slides to `endInTransform` during the first; otherwise each clip is held
/// that many seconds where it stands.
struct AnimationWithTranslation {
    Ref<::Engine::Transform> beginInTransform;
    List<Ref<AnimationClip>> animationClips;
    Ref<::Engine::Transform> endInTransform;
    float timeIfLoop = 0;
    bool walkAfter = true;

    RECORD(FIELD(beginInTransform), FIELD(animationClips), FIELD(endInTransform), FIELD(timeIfLoop), FIELD(walkAfter));

    /// False when the animator refused the step or it was cut short.
    Task<bool> DoAnimation(Ref<IEnemyAnimator> animator, Ref<IEnemyWalker> walker) const;
};

/// Stages a tagged enemy that walks in, standing, through a chain of steps; each finished step and the finished chain
/// are told. A refused step ends the chain silently. A running enemy is never staged, nor one whose brain is in another
/// state than its patrol.
class EnemyDoAnimationSequenceOnTriggerEnter : public Component, public virtual ITriggerListener {
    std::string enemyTag;
    List<AnimationWithTranslation> animations;
    bool disableTrigger = false;

public:
    COMPONENT(EnemyDoAnimationSequenceOnTriggerEnter, Component, FIELD(enemyTag), FIELD(animations),
              FIELD(disableTrigger));

    Event<> OnAnimationDone;
    Event<> OnAnimationSequenceDone;

    void OnTriggerEnter(Collider& other) override;

protected:
    virtual Ref<IEnemyAnimator> GetAnimator(Collider& other);
    virtual Ref<IEnemyWalker> GetWalker(Collider& other);

private:
    Task<> PlaySequence(Ref<IEnemyAnimator> animator, Ref<IEnemyWalker> walker);
};

/// Points a volume at an enemy's animator ability from a collider on another object than the ability.
class EnemyAnimatorProvider final : public Component {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimator;

public:
    COMPONENT(EnemyAnimatorProvider, Component, FIELD(enemyAnimator));

    Ref<IEnemyAnimator> EnemyAnimator() const { return enemyAnimator.Get(); }
};

/// Points a volume at an enemy's walker from a collider on another object than the walker.
class EnemyWalkerProvider final : public Component {
    Ref<Abilities::EnemyWalkerNavigation> enemyWalker;

public:
    COMPONENT(EnemyWalkerProvider, Component, FIELD(enemyWalker));

    Ref<IEnemyWalker> EnemyWalker() const { return enemyWalker.Get(); }
};

/// A sequence volume that finds the enemy's parts through the providers on the entering collider's object.
class DoAnimationSequenceOnTagAnimatorProviderTriggerEnter final : public EnemyDoAnimationSequenceOnTriggerEnter {
public:
    COMPONENT(DoAnimationSequenceOnTagAnimatorProviderTriggerEnter, EnemyDoAnimationSequenceOnTriggerEnter);

protected:
    Ref<IEnemyAnimator> GetAnimator(Collider& other) override;
    Ref<IEnemyWalker> GetWalker(Collider& other) override;
};

/// Stages any standing enemy that walks in, animator and walker on the collider's object, the cat too: one stop and
/// its clips, a variant list while an animator bool is set, and a checkable event once they played.
class EnemyDoAnimationOnTriggerEnter : public Component, public virtual ITriggerListener {
    Ref<::Engine::Transform> transformWhereDoAnimation;
    List<Ref<AnimationClip>> clips;
    bool walkAfterAnimation = true;
    std::string reactionModifierVariableName;
    List<Ref<AnimationClip>> modifiedClips;
    std::string checkableEventToAchieve;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(EnemyDoAnimationOnTriggerEnter, Component, FIELD(transformWhereDoAnimation), FIELD(clips),
              FIELD(walkAfterAnimation), FIELD(reactionModifierVariableName), FIELD(modifiedClips),
              FIELD(checkableEventToAchieve), SERVICE(checkableEventsProvider));

    Event<> OnAnimationDone;

    Ref<::Engine::Transform> TransformWhereDoAnimation() const { return transformWhereDoAnimation; }
    void OnTriggerEnter(Collider& other) override { HandleTriggerEnter(other); }

protected:
    /// Subclasses filter the entries in front of it.
    virtual void HandleTriggerEnter(Collider& other);

private:
    Task<> Play(Ref<IEnemyAnimator> animator, List<Ref<AnimationClip>> chosen);
};

/// Stages only colliders of its tag.
class TaggedEnemyDoAnimationOnTriggerEnter final : public EnemyDoAnimationOnTriggerEnter {
    std::string enemyTag;

public:
    COMPONENT(TaggedEnemyDoAnimationOnTriggerEnter, EnemyDoAnimationOnTriggerEnter, FIELD(enemyTag));

protected:
    void HandleTriggerEnter(Collider& other) override;
};

/// One stop and its clips for a tagged standing enemy found through the providers; `animationLoopTime` holds each
/// clip that long, 0 its own length.
class EnemyDoAnimationOnTagAnimatorProviderTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<::Engine::Transform> transformWhereDoAnimation;
    List<Ref<AnimationClip>> clips;
    bool walkAfterAnimation = true;
    std::string enemyTag;
    float animationLoopTime = 0;

public:
    COMPONENT(EnemyDoAnimationOnTagAnimatorProviderTriggerEnter, Component, FIELD(transformWhereDoAnimation),
              FIELD(clips), FIELD(walkAfterAnimation), FIELD(enemyTag), FIELD(animationLoopTime));

    Event<> OnAnimationDone;

    void OnTriggerEnter(Collider& other) override;

private:
    Task<> Play(Ref<IEnemyAnimator> animator);
};

} // namespace Tolbarrows::Game::IA::Enemy
