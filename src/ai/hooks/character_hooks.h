#pragma once

#include "ai/behaviours/npc.h"
#include "ai/behaviours/rest.h"
#include "ai/hooks/follow_patrol_events.h"
#include "ai/zones/zones.h"
#include "platform/animation/animator.h"
#include "platform/core/curve.h"
#include "platform/physics/physics.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::IA::Enemy {

/// What the two destination hooks share: a scripted patrol takes a new single destination when a checkable event is
/// achieved or failed; it walks there at its next destination request.
class ChangeNPCPatrolDestinationOnCheckableEvent : public Component {
protected:
    std::string eventToCheckName;
    Ref<Behaviour::NPCPatrolToSingleDestinationBehaviour> npcPatrol;
    Ref<ZoneWaypointData> newWaypoint;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(ChangeNPCPatrolDestinationOnCheckableEvent, Component, FIELD(eventToCheckName), FIELD(npcPatrol),
              FIELD(newWaypoint), SERVICE(checkableEventsProvider));

protected:
    void ChangeDestination() { npcPatrol->SetWayPointDestination(newWaypoint); }
};

class ChangeNPCPatrolDestinationOnAchieveCheckableEvent final : public ChangeNPCPatrolDestinationOnCheckableEvent {
public:
    COMPONENT(ChangeNPCPatrolDestinationOnAchieveCheckableEvent, ChangeNPCPatrolDestinationOnCheckableEvent);

protected:
    void Start() override;
};

class ChangeNPCPatrolDestinationOnFailCheckableEvent final : public ChangeNPCPatrolDestinationOnCheckableEvent {
public:
    COMPONENT(ChangeNPCPatrolDestinationOnFailCheckableEvent, ChangeNPCPatrolDestinationOnCheckableEvent);

protected:
    void Start() override;
};

/// What the two animation hooks share: a character's animation player plays when a checkable event is achieved or
/// failed, only while the hook is enabled; what happens meanwhile is missed.
class PlayEnemyAnimatorAnimationOnCheckableEvent : public Component {
protected:
    Ref<Behaviour::EnemyAnimatorAnimationPlayer> animatorAnimationPlayer;
    std::string checkableEventToCheck;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(PlayEnemyAnimatorAnimationOnCheckableEvent, Component, FIELD(animatorAnimationPlayer),
              FIELD(checkableEventToCheck), SERVICE(checkableEventsProvider));

protected:
    void Play() { animatorAnimationPlayer->PlayAnimation(); }
};

class PlayEnemyAnimatorAnimationOnAchieveCheckableEvent final : public PlayEnemyAnimatorAnimationOnCheckableEvent {
public:
    COMPONENT(PlayEnemyAnimatorAnimationOnAchieveCheckableEvent, PlayEnemyAnimatorAnimationOnCheckableEvent);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class PlayEnemyAnimatorAnimationOnFailCheckableEvent final : public PlayEnemyAnimatorAnimationOnCheckableEvent {
public:
    COMPONENT(PlayEnemyAnimatorAnimationOnFailCheckableEvent, PlayEnemyAnimatorAnimationOnCheckableEvent);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Moves the progressable beside it on when a checkable event is achieved, from the moment it is created.
class ProgressProgressableOnAchieveCheckableEvent : public Component {
protected:
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(ProgressProgressableOnAchieveCheckableEvent, Component, FIELD(eventToCheckName),
              SERVICE(checkableEventsProvider));

    virtual void DoProgress();

protected:
    void Awake() override;
};

/// Moves the progressable beside it on when a checkable event is failed, from the moment it is created.
class ProgressProgressableOnFailCheckableEvent : public Component {
protected:
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(ProgressProgressableOnFailCheckableEvent, Component, FIELD(eventToCheckName),
              SERVICE(checkableEventsProvider));

    virtual void DoProgress();

protected:
    void Awake() override;
};

/// Takes the progressable beside it to one step when a checkable event is achieved.
class ProgressProgressableToValueOnAnchieveCheckableEvent final : public ProgressProgressableOnAchieveCheckableEvent {
    std::int32_t progressValue = 0;

public:
    COMPONENT(ProgressProgressableToValueOnAnchieveCheckableEvent, ProgressProgressableOnAchieveCheckableEvent,
              FIELD(progressValue));

    void DoProgress() override;
};

/// Takes the progressable beside it to one step when a checkable event is failed.
class ProgressProgressableToValueOnFailCheckableEvent final : public ProgressProgressableOnFailCheckableEvent {
    std::int32_t progressValue = 0;

public:
    COMPONENT(ProgressProgressableToValueOnFailCheckableEvent, ProgressProgressableOnFailCheckableEvent,
              FIELD(progressValue));

    void DoProgress() override;
};

/// Gives a scripted patrol that walks in a new single destination.
class ChangeNPCPatrolDestinationOnTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<ZoneWaypointData> newWaypoint;

public:
    COMPONENT(ChangeNPCPatrolDestinationOnTriggerEnter, Component, FIELD(newWaypoint));

    void OnTriggerEnter(Collider& other) override;
};

/// Plays one of a resting character's animations each time it starts resting; progress hooks choose which.
class RestingNPCAnimationPlayer final : public Component, public virtual Behaviour::IProgressableBehaviour {
    Ref<Behaviour::NPCRestInteractableBehaviour> restBehaviour;
    List<Ref<Behaviour::EnemyAnimatorAnimationPlayer>> animationPlayers;
    std::int32_t progress = 0;

public:
    COMPONENT(RestingNPCAnimationPlayer, Component, FIELD(restBehaviour), FIELD(animationPlayers), FIELD(progress),
              OPERATION(DoAnimation));

    void DoAnimation();
    void Progress() override;
    /// A negative step, or one past the list, is ignored.
    void Progress(int _progressValue) override;
    int CurrentProgress() const { return progress; }
    std::string Validate() const override;

protected:
    void Start() override;
};

/// Holds an animator bool set while the enemy rests.
class SetAnimatorBooleanParameterOnResting final : public Component {
    Ref<Behaviour::EnemyRestBehaviour> restBehaviour;
    Ref<::Engine::Animator> animator;
    std::string parameter;

public:
    COMPONENT(SetAnimatorBooleanParameterOnResting, Component, FIELD(restBehaviour), FIELD(animator), FIELD(parameter));

protected:
    void Start() override;
};

/// Has the enemy put an object away when it starts a chase.
class HideObjectOnFollowPlayer final : public OnFollowPlayer {
    Ref<Behaviour::EnemyObjectShower> enemyObjectShower;

public:
    COMPONENT(HideObjectOnFollowPlayer, OnFollowPlayer, FIELD(enemyObjectShower));

    void DoOnFollowPlayer() override { enemyObjectShower->HideObject(); }
};

/// Turns its object steadily about an axis of its own.
class RotateInAxis final : public Component {
    Vector3 Axis{0, 1, 0};
    float DegreesPerSecond = 0;

public:
    COMPONENT(RotateInAxis, Component, FIELD(Axis), FIELD(DegreesPerSecond));

protected:
    void Update() override;
};

/// Swings its object to one end angle about an axis whenever it is enabled, from a random start angle and tilt, after
/// a random delay: needles that come to their readings one by one.
class RotateInAxisCustom final : public Component {
    Vector3 Axis{0, 0, 1};
    float RotateDegreesAmount = 0;
    float animDuration = 1.5f;
    Curve curve;
    float minDelay = 0;
    float maxDelay = 0.2f;
    float zVariation = 0;

public:
    COMPONENT(RotateInAxisCustom, Component, FIELD(Axis), FIELD(RotateDegreesAmount), FIELD(animDuration), FIELD(curve),
              FIELD(minDelay), FIELD(maxDelay), FIELD(zVariation));

protected:
    void OnEnable() override;
};

} // namespace Tolbarrows::Game::IA::Enemy
