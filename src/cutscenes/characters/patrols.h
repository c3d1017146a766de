#pragma once

#include "ai/zones/zones.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "cutscenes/characters/walkers.h"
#include "interaction/api/interactable.h"

namespace Tolbarrows::Game::Character::Behaviour {

/// Keeps walking to new destinations: after each arrival event it idles for a while of game time and picks the next.
/// Ending it lets a walk in progress go on, but the arrival leads nowhere; each arrival starts its own idle wait.
class CharacterPatrol : public CharacterBehaviour {
    void HandleArrival(std::string eventName);
    Task<> IdleThenWalkOn();

protected:
    Ref<CharacterBehaviourEvent> onWalkerArriveToDestinationEvent;
    float idleTimeAfterReachDestination = 0;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    bool subscribed = false;
    bool patrol = true;

    void OnDestroy() override { patrol = false; }

public:
    COMPONENT(CharacterPatrol, CharacterBehaviour, FIELD(onWalkerArriveToDestinationEvent),
              FIELD(idleTimeAfterReachDestination), SERVICE(timeAdapter), SERVICE(ctProvider));

    void BeginBehaviour() override;
    void EndBehaviour() override;
    virtual void WalkToNewDestination() = 0;
};

/// Walks to points drawn at random, never the same one twice in a row while there is another to go to.
class CharacterPatrolByTransforms final : public CharacterPatrol {
    List<Ref<::Engine::Transform>> transformsToWalk;
    Ref<Abilities::CharacterWalkerNavigation> characterWalkerNavigation;
    Ref<::Engine::Transform> previousTransformToWalk;

    bool HasOtherThanPrevious() const;

public:
    COMPONENT(CharacterPatrolByTransforms, CharacterPatrol, FIELD(transformsToWalk), FIELD(characterWalkerNavigation));

    void WalkToNewDestination() override;
    std::string Validate() const override;
    Ref<::Engine::Transform> PreviousTransformToWalk() const { return previousTransformToWalk; }
};

/// Walks to waypoints of zones drawn at random: a zone, then one of its waypoints, which may be the last one again.
class CharacterPatrolByZones final : public CharacterPatrol {
    List<Ref<IA::ZoneTrigger>> zones;
    Ref<Abilities::CharacterWalkerNavigation> characterWalkerNavigation;

public:
    COMPONENT(CharacterPatrolByZones, CharacterPatrol, FIELD(zones), FIELD(characterWalkerNavigation));

    void WalkToNewDestination() override;
    std::string Validate() const override;
};

/// Walks a route of headings, Euler angles in degrees, one after another with the straight walker, and tells when the
/// route is used up. The route walks only once armed by `InitializeDirections()`; arming it again starts it over.
class CharacterPatrolByDirections final : public CharacterPatrol {
    List<Vector3> directions;
    Ref<Abilities::CharacterWalkerInDirectionNavigation> characterWalkerDirectionNavigation;
    Ref<CharacterBehaviourEvent> OnEndFollowDirections;
    List<Vector3> availableDirections;
    List<Vector3> storedDirections;

    void HandleWalkerStopped();

protected:
    void Awake() override;

public:
    COMPONENT(CharacterPatrolByDirections, CharacterPatrol, FIELD(directions),
              FIELD(characterWalkerDirectionNavigation), FIELD(OnEndFollowDirections));

    void WalkToNewDestination() override;
    /// Keeps a route for the next arming, without arming it.
    void InitializeDirections(List<Vector3> route);
    /// Arms the kept route from its first heading.
    void InitializeDirections();
    const List<Vector3>& AvailableDirections() const { return availableDirections; }
};

/// Arms a heading patrol's route each time its object is enabled.
class InitializeCharacterPatrolByDirectionsOnEnable final : public Component {
    Ref<CharacterPatrolByDirections> characterPatrolByDirections;

protected:
    void OnEnable() override;

public:
    COMPONENT(InitializeCharacterPatrolByDirectionsOnEnable, Component, FIELD(characterPatrolByDirections));
};

/// Arms a heading patrol's route when its object is used.
class InitializeCharacterPatrolByDirectionsOnInteract final : public Interaction::OnInteract {
    Ref<CharacterPatrolByDirections> characterPatrolByDirections;

public:
    COMPONENT(InitializeCharacterPatrolByDirectionsOnInteract, OnInteract, FIELD(characterPatrolByDirections));

    Task<> DoOnInteract(CancellationToken token) override;
};

} // namespace Tolbarrows::Game::Character::Behaviour
