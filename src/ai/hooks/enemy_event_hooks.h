#pragma once

#include "ai/api/enemy_interaction.h"
#include "ai/brain/basic_ai.h"
#include "ai/damage/disabler.h"
#include "ai/damage/hitter.h"
#include "ai/damage/killable.h"
#include "ai/hooks/custom_animations.h"
#include "ai/hooks/follow_patrol_events.h"
#include "ai/zones/zone_detection.h"
#include "ai/zones/zones.h"
#include "app/api/session.h"
#include "cutscenes/api/character_reactions.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "platform/physics/physics.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Brings an enemy back, if it was dead, and starts it again in another zone and state when the object is used.
class InitEnemyAtZoneOnInteract final : public Interaction::OnInteract {
    Ref<BasicAI> enemyAI;
    Ref<EnemyZoneDetector> enemyZoneDetector;
    Ref<KillableEnemy> killableEnemy;
    Ref<EnemyInitialStatePosition> newInitialStatePosition;
    Ref<EnemyDeathManager> enemyDeathManager;
    Ref<ZoneTrigger> newZone;

public:
    COMPONENT(InitEnemyAtZoneOnInteract, Interaction::OnInteract, FIELD(enemyAI), FIELD(enemyZoneDetector),
              FIELD(killableEnemy), FIELD(newInitialStatePosition), FIELD(enemyDeathManager), FIELD(newZone));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Lets the player use an object that an enemy carries only while that enemy's AI is off. Once the object is used or
/// grabbed it is left as it is.
class EnableInteractableOnDisableAI final : public Component {
    Ref<Interaction::Interactable> interactable;
    Ref<EnemyDisabler> enemyDisabler;

public:
    COMPONENT(EnableInteractableOnDisableAI, Component, FIELD(interactable), FIELD(enemyDisabler));

protected:
    void Start() override;

private:
    void MakeUsable() { interactable->SetEnabled(true); }
    void MakeUnusable() { interactable->SetEnabled(false); }
    void EndLink();
    Ref<Interaction::IGrabbable> grabbable;
};

/// Calls the enclosable enemy beside it to a place when a checkable event is achieved; without one, nothing.
class CallEnemyToPositionOnAchieveCheckableEvent final : public Component {
    std::string eventToCheckName;
    Ref<::Engine::Transform> OnCallGoToPosition;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(CallEnemyToPositionOnAchieveCheckableEvent, Component, FIELD(eventToCheckName), FIELD(OnCallGoToPosition),
              SERVICE(checkableEventsProvider));

protected:
    void Start() override;

private:
    void Call();
    Ref<IEnclosableEnemy> enclosableEnemy;
};

/// Sends the enclosable enemy beside it to a point when a checkable event is achieved; without one, nothing.
class FreeEnemyOnAchieveCheckableEvent final : public Component {
    std::string eventToCheckName;
    Vector3 OnFreeGoToPosition{0};
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FreeEnemyOnAchieveCheckableEvent, Component, FIELD(eventToCheckName), FIELD(OnFreeGoToPosition),
              SERVICE(checkableEventsProvider));

protected:
    void Start() override;

private:
    void Free();
    Ref<IEnclosableEnemy> enclosableEnemy;
};

/// Achieves a checkable event when a staged sequence has played to its end.
class AchieveCheckableEventOnAnimationSequenceDone final : public Component {
    Ref<EnemyDoAnimationSequenceOnTriggerEnter> animationSequence;
    std::string checkableEventToAchieve;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnAnimationSequenceDone, Component, FIELD(animationSequence),
              FIELD(checkableEventToAchieve), SERVICE(checkableEventsProvider));

protected:
    void Start() override;

private:
    void Achieve() { checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve)->Achieve(); }
};

/// Achieves a checkable event each time an enemy kills the player.
class AchieveCheckableEventOnKilledByEnemy final : public Component {
    std::string checkableEvent;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IPlayer> player;

public:
    COMPONENT(AchieveCheckableEventOnKilledByEnemy, Component, FIELD(checkableEvent), SERVICE(checkableEventsProvider),
              SERVICE(player));

protected:
    void Start() override;

private:
    void Achieve() { checkableEventsProvider->GetCheckableEvent(checkableEvent)->Achieve(); }
};

/// Achieves a checkable event when the enemy above it starts a chase. It listens from each game's start to its end,
/// as the scene starts before the game does.
class AchieveCheckableEventOnEnemyFollowPlayer final : public OnFollowPlayer {
    std::string checkableEventToAchieve;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(AchieveCheckableEventOnEnemyFollowPlayer, OnFollowPlayer, FIELD(checkableEventToAchieve),
              SERVICE(checkableEventsProvider), SERVICE(gameRestarter));

    void DoOnFollowPlayer() override { checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve)->Achieve(); }

protected:
    void Start() override;

private:
    void Connect();
    void Disconnect();
};

/// Achieves a checkable event when the enemy above it gives up a chase, from each game's start to its end.
class AchieveChekableEventOnEnemyStopsFollowPlayer final : public OnStopFollowPlayer {
    std::string checkableEventToAchieve;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(AchieveChekableEventOnEnemyStopsFollowPlayer, OnStopFollowPlayer, FIELD(checkableEventToAchieve),
              SERVICE(checkableEventsProvider), SERVICE(gameRestarter));

    void DoOnStopFollowPlayer() override {
        checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve)->Achieve();
    }

protected:
    void Start() override;

private:
    void Connect();
    void Disconnect();
};

/// Hands a scripted character an object to use while a collider of the tag is inside; leaving takes it back only if
/// it is still that object.
class AddInteractableToCharacterInteractionOnEnemyTagTriggerEnter final : public Component,
                                                                          public virtual ITriggerListener {
    std::string enemyTag;
    Ref<Interaction::Interactable> interactable;
    Ref<Character::IPendingInteractableByInteractable> characterInteractionByInteractable;

public:
    COMPONENT(AddInteractableToCharacterInteractionOnEnemyTagTriggerEnter, Component, FIELD(enemyTag),
              FIELD(interactable), FIELD(characterInteractionByInteractable));

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

/// Hands a character's interaction reaction an object while a collider of the tag is inside; leaving clears whatever
/// it holds.
class AddInteractableToCharacterInteractionReactOnTagTriggerEnter final : public Component,
                                                                          public virtual ITriggerListener {
    std::string tag;
    Ref<Interaction::Interactable> interactable;
    Ref<Character::IPendingInteractableOfReaction> characterInteractionReact;

public:
    COMPONENT(AddInteractableToCharacterInteractionReactOnTagTriggerEnter, Component, FIELD(tag), FIELD(interactable),
              FIELD(characterInteractionReact));

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

/// Lets a scripted character react only while a collider of the tag is inside.
class EnableDisableCharacterReactBehaviourOnTagTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string tag;
    Ref<Character::IReactionSwitch> characterReactionBehaviour;

public:
    COMPONENT(EnableDisableCharacterReactBehaviourOnTagTriggerEnter, Component, FIELD(tag),
              FIELD(characterReactionBehaviour));

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace Tolbarrows::Game::IA::Enemy
