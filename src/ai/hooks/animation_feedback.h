#pragma once

#include "ai/abilities/sight.h"
#include "ai/abilities/walker.h"
#include "ai/api/behaviours.h"
#include "ai/damage/disabler.h"
#include "app/api/time_adapter.h"
#include "interaction/api/interactable.h"
#include "interaction/weapons/projectiles.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/constraints.h"
#include "platform/physics/rigidbody.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::IA::Enemy {

/// A gesture, one of a list of animator states, when the enemy stops walking, unless it is in one of the states
/// listed in `animationConditions` (an attack, a fall, a doze), which a gesture would cut short.
class PlayAnimationOnStopWalkingWithAnimationConditions final : public Component {
    List<std::string> playAnimationClips;
    List<std::string> animationConditions;
    Ref<::Engine::Animator> animator;

public:
    COMPONENT(PlayAnimationOnStopWalkingWithAnimationConditions, Component, FIELD(playAnimationClips),
              FIELD(animationConditions), FIELD(animator));

    /// The enemy's state on the first layer is none of the conditions.
    bool CanPlay() const;

protected:
    void Start() override;

private:
    void Play();
    Ref<IEnemyAnimator> enemyAnimation;
};

/// A gesture when the enemy stops walking.
class PlayAnimationOnStopWalking final : public Component {
    List<std::string> animationNames;
    Ref<::Engine::Animator> animator;

public:
    COMPONENT(PlayAnimationOnStopWalking, Component, FIELD(animationNames), FIELD(animator));

protected:
    void Start() override;

private:
    Ref<IEnemyAnimator> enemyAnimation;
};

/// A gesture when the enemy stops on seeing the player.
class PlayAnimationOnSeePlayer final : public Component {
    List<std::string> animationNames;
    Ref<::Engine::Animator> animator;

public:
    COMPONENT(PlayAnimationOnSeePlayer, Component, FIELD(animationNames), FIELD(animator));

protected:
    void Start() override;

private:
    Ref<IEnemyAnimator> enemyAnimation;
};

/// A gesture when the enemy stops to use something, such as a door.
class PlayAnimationOnInteract final : public Component {
    List<std::string> animationNames;

public:
    COMPONENT(PlayAnimationOnInteract, Component, FIELD(animationNames));

protected:
    void Start() override;

private:
    Ref<IEnemyAnimator> enemyAnimator;
};

/// A gesture each time the enemy's weapon fires.
class PlayAnimationOnShoot final : public Component {
    Ref<Interaction::Weapons::EnemyWeapon> enemyWeapon;
    List<std::string> animationNames;

public:
    COMPONENT(PlayAnimationOnShoot, Component, FIELD(enemyWeapon), FIELD(animationNames));

protected:
    void Start() override;

private:
    Ref<IEnemyAnimator> enemyAnimator;
};

/// Staged clips where the enemy stands when it gives up a chase; it walks on after them with `walkAfter`.
class PlayAnimationOnStopFollowingPlayer final : public Component {
    List<Ref<AnimationClip>> animationClips;
    bool walkAfter = true;

public:
    COMPONENT(PlayAnimationOnStopFollowingPlayer, Component, FIELD(animationClips), FIELD(walkAfter));

protected:
    void Start() override;

private:
    void Play();
    Ref<Behaviour::IEnemyFollowPlayerBehaviour> enemyFollowPlayerBehaviour;
    Ref<IEnemyAnimator> animator;
};

/// Clips where the enemy stands when it hears a noise within `distanceToDoAnimation` of this object; alarms do not
/// count.
class EnemyDoAnimationOnHearNoise final : public Component {
    List<Ref<AnimationClip>> clips;
    float distanceToDoAnimation = 1;

public:
    COMPONENT(EnemyDoAnimationOnHearNoise, Component, FIELD(clips), FIELD(distanceToDoAnimation));

protected:
    void Start() override;

private:
    void HandleHearNoise(Vector3 position, IA::Location location);
    Ref<IEnemyListenNoiseAbility> listenNoiseAbility;
    Ref<IEnemyAnimator> animator;
};

/// Drops a carried object, which falls under physics and stays where it lands, at a noise heard within
/// `distanceToDoAnimation` of this object.
class EnemyDropObjectOnHearNoise final : public Component {
    Ref<SceneObject> objectToDrop;
    Ref<::Engine::Rigidbody> objectToDropRigibody;
    float distanceToDoAnimation = 1;

public:
    COMPONENT(EnemyDropObjectOnHearNoise, Component, FIELD(objectToDrop), FIELD(objectToDropRigibody),
              FIELD(distanceToDoAnimation));

protected:
    void Start() override;

private:
    void HandleHearNoise(Vector3 position, IA::Location location);
    Ref<IEnemyListenNoiseAbility> listenNoiseAbility;
};

/// Draws one of `animationsCount` idle variants, as a float parameter, at each arrival report; the parameter is
/// eased toward it, one damped step a report.
class EnemyIdleWithRandomAnimatorParameter final : public Component {
    std::string parameterName;
    int animationsCount = 1;
    Ref<::Engine::Animator> animator;
    Ref<Abilities::EnemyWalkerNavigation> enemyWalker;

public:
    COMPONENT(EnemyIdleWithRandomAnimatorParameter, Component, FIELD(parameterName), FIELD(animationsCount),
              FIELD(animator), FIELD(enemyWalker));

protected:
    void Start() override;

private:
    void DrawVariant();
};

/// Sets an animator float at start, and again from scene bindings such as clip events.
class SetAnimatorFloatParameter final : public Component {
    Ref<::Engine::Animator> animator;
    std::string parameterName;
    float parameterValue = 0;

public:
    COMPONENT(SetAnimatorFloatParameter, Component, FIELD(animator), FIELD(parameterName), FIELD(parameterValue),
              OPERATION(SetFloat));

    void SetFloat(float value) { animator->SetFloat(parameterName, value); }

protected:
    void Start() override { SetFloat(parameterValue); }
};

/// Turns the enemy's head to the player's camera from the first sighting until the sight is lost or the AI is
/// switched off; later sightings leave it still.
class HeadLookBehaviour final : public Component {
    Ref<HeadLookAt> lookAt;
    Ref<Abilities::SeeTargetAbility> seeTarget;
    Ref<EnemyDisabler> enemyDisabler;
    Ref<IPlayer> player;

public:
    COMPONENT(HeadLookBehaviour, Component, FIELD(lookAt), FIELD(seeTarget), FIELD(enemyDisabler), SERVICE(player));

    void BeginLooking();
    void StopLooking();

protected:
    void Start() override;

private:
    Ref<::Engine::Transform> CameraTransform() const;
};

/// Plays the animator state named like `clip` on use; the use lasts the clip's length of game time.
class PlayAnimationClipOnInteract final : public Interaction::OnInteract {
    Ref<AnimationClip> clip;
    Ref<::Engine::Animator> animator;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(PlayAnimationClipOnInteract, Interaction::OnInteract, FIELD(clip), FIELD(animator), SERVICE(timeAdapter));

    Task<> DoOnInteract(CancellationToken token) override;

protected:
    void Start() override;
};

/// Plays an animator state on use.
class PlayAnimatorOnInteract final : public Interaction::OnInteract {
    std::string animName;
    Ref<::Engine::Animator> animator;

public:
    COMPONENT(PlayAnimatorOnInteract, Interaction::OnInteract, FIELD(animName), FIELD(animator));

    Task<> DoOnInteract(CancellationToken token) override;

protected:
    void Start() override;
};

/// Plays one of a list of animator states on use.
class PlayRandomAnimationOnInteract final : public Interaction::OnInteract {
    List<std::string> animNames;
    Ref<::Engine::Animator> animator;

public:
    COMPONENT(PlayRandomAnimationOnInteract, Interaction::OnInteract, FIELD(animNames), FIELD(animator));

    Task<> DoOnInteract(CancellationToken token) override;

protected:
    void Start() override;
};

} // namespace Tolbarrows::Game::IA::Enemy
