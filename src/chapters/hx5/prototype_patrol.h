#pragma once

#include "ai/api/enemy_behaviour.h"
#include "ai/hooks/custom_animations.h"
#include "app/api/audio.h"
#include "app/api/time_adapter.h"

namespace HX5::Game::IA::Enemy::Abilities {

/// The prototype's load: shown when it takes it, put down piece by piece when it throws it.
class VXPrototypeObjectsAnimationManager final : public Component {
    List<Ref<SceneObject>> trash;
    Ref<Tolbarrows::ITimeAdapter> timeAdapter;

public:
    COMPONENT(VXPrototypeObjectsAnimationManager, Component, FIELD(trash), SERVICE(timeAdapter), OPERATION(TakeTrash),
              OPERATION(ThrowTrash));

    void TakeTrash();
    /// One piece every 200 ms, without waiting.
    void ThrowTrash() { Detach(ThrowTrashPieces()); }

private:
    Task<> ThrowTrashPieces();
};

/// What marks a machine of the chapter, for the volumes that stage only machines.
class IVXMech : public virtual Object {};

class VXMech final : public Component, public virtual IVXMech {
public:
    COMPONENT(VXMech, Component);
};

/// A staging volume for machines alone: the colliders of other enemies pass through it.
class VXMechDoAnimationOnTriggerEnter final : public Tolbarrows::Game::IA::Enemy::EnemyDoAnimationOnTriggerEnter {
public:
    COMPONENT(VXMechDoAnimationOnTriggerEnter, EnemyDoAnimationOnTriggerEnter);

protected:
    void HandleTriggerEnter(Collider& other) override;
};

} // namespace HX5::Game::IA::Enemy::Abilities

namespace HX5::Game::IA::Enemy::Behaviour {

/// The prototype's one state: it shuttles between two points, takes its load at the first and throws it at the
/// second. Seeing the player it startles, stops and sounds an alarm with flashing cheeks for `seePlayerReactionTime`
/// seconds, then walks on; a sighting during the alarm only answers the mapped state.
class VXPrototypePatrolBehaviour final : public Tolbarrows::Game::IA::Enemy::Behaviour::EnemyBehaviour,
                                         public virtual Tolbarrows::Game::IA::Enemy::Behaviour::IEnemyPatrolBehaviour {
    Ref<::Engine::Transform> transformToAnim1;
    List<Ref<AnimationClip>> anim1;
    Ref<::Engine::Transform> transformToAnim2;
    List<Ref<AnimationClip>> anim2;
    Ref<Abilities::VXPrototypeObjectsAnimationManager> objectsAnimationManager;
    float seePlayerReactionTime = 5;
    Ref<SceneObject> cheeks;
    Ref<SceneObject> alarmCheeks;
    std::string alarmAudioName;
    Ref<Tolbarrows::ITimeAdapter> timeAdapter;
    Ref<Tolbarrows::IAudioProvider> audioProvider;

public:
    COMPONENT(VXPrototypePatrolBehaviour, EnemyBehaviour, FIELD(transformToAnim1), FIELD(anim1),
              FIELD(transformToAnim2), FIELD(anim2), FIELD(objectsAnimationManager), FIELD(seePlayerReactionTime),
              FIELD(cheeks), FIELD(alarmCheeks), FIELD(alarmAudioName), SERVICE(timeAdapter), SERVICE(audioProvider));

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    /// After each of its two animations it has reached a waypoint.
    Task<State> DoOnTargetReached(CancellationToken token) override;
    Task<State> DoOnSeePlayer(CancellationToken token) override;
    Task<> DoAlarm(CancellationToken token);
    void StopAlarm();

    bool SeeingPlayer() const { return seeingPlayer; }
    bool Alarming() const { return doAlarm; }

protected:
    void Awake() override { SetMyState(State::Patrol); }

private:
    void ShowCheeks(bool alarm);
    Vector3 Position() const;

    bool seeingPlayer = false;
    bool doAlarm = false;
    /// Whether the alarm's loop still runs, to begin no second one.
    bool alarmLooping = false;
};

} // namespace HX5::Game::IA::Enemy::Behaviour
