#pragma once

#include "ai/attacks/killer.h"
#include "ai/brain/basic_ai.h"
#include "ai/damage/disabler.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "app/session/enemies_starter.h"
#include "platform/canvas/graphic.h"
#include "platform/physics/physics.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Starts a brain that the level's enemies starter does not start, with the application's token: nothing stops it at
/// the end of a life.
class StartAIOnStart final : public Component {
    Ref<BasicAI> basicAI;
    Ref<ICancellationTokenProvider> ct;

public:
    COMPONENT(StartAIOnStart, Component, FIELD(basicAI), SERVICE(ct));

protected:
    void Start() override;
};

/// Starts the brain beside it again, from its start position, when a checkable event is achieved. A running brain is
/// stopped first, so that only the new behaviour steers.
class RestartAIOnAchieveCheckableEvent final : public Component {
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(RestartAIOnAchieveCheckableEvent, Component, FIELD(eventToCheckName), SERVICE(checkableEventsProvider));

protected:
    void Start() override;

private:
    void Restart();
    Ref<BasicAI> basicAI;
};

/// Forces a state from a clip's event. The change begins the state even when it is the one that runs.
class ForceEndBehaviourFromAnimationEvent final : public Component {
    Ref<BasicAI> ai;
    Behaviour::State changeToState = Behaviour::State::Patrol;
    bool blockChangeBehaviour = false;

public:
    COMPONENT(ForceEndBehaviourFromAnimationEvent, Component, FIELD(ai), FIELD(changeToState),
              FIELD(blockChangeBehaviour), OPERATION(ForceEndBehaviour));

    void ForceEndBehaviour();
};

/// What the two forcing hooks on a checkable event share: after `delay` seconds of game time the brain is forced into
/// a state, unless it is stopped, dead or disabled by then, when a forced state would open its eyes.
class ForceEndBehaviourOnCheckableEvent : public Component {
protected:
    std::string eventToCheckName;
    Ref<BasicAI> ai;
    Behaviour::State changeToState = Behaviour::State::Patrol;
    float delay = 0;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ForceEndBehaviourOnCheckableEvent, Component, FIELD(eventToCheckName), FIELD(ai), FIELD(changeToState),
              FIELD(delay), SERVICE(checkableEventsProvider), SERVICE(timeAdapter), SERVICE(ctProvider));

protected:
    Task<> ChangeAfterDelay();
};

class ForceEndBehaviourOnAchieveCheckableEvent final : public ForceEndBehaviourOnCheckableEvent {
public:
    COMPONENT(ForceEndBehaviourOnAchieveCheckableEvent, ForceEndBehaviourOnCheckableEvent);

protected:
    void Start() override;
};

class ForceEndBehaviourOnFailCheckableEvent final : public ForceEndBehaviourOnCheckableEvent {
public:
    COMPONENT(ForceEndBehaviourOnFailCheckableEvent, ForceEndBehaviourOnCheckableEvent);

protected:
    void Start() override;
};

/// Stops the walker of a character that walks in, until its behaviour moves it on; a chasing enemy passes.
class EnemyIdleOnTriggerEnter final : public Component, public virtual ITriggerListener {
public:
    COMPONENT(EnemyIdleOnTriggerEnter, Component);

    void OnTriggerEnter(Collider& other) override;
};

/// Has the enemies starter follow a killer, at every enabling; the starter counts each killer once.
class UpdateKillerAtEnemiesStarterOnEnable final : public Component {
    Ref<EnemyPlayerKiller> enemyPlayerKiller;
    Ref<EnemiesStarter> enemiesStarter;

public:
    COMPONENT(UpdateKillerAtEnemiesStarterOnEnable, Component, FIELD(enemyPlayerKiller), FIELD(enemiesStarter));

protected:
    void OnEnable() override;
};

/// Achieves the checkable event named by `eventNameCode` and the clip event's argument, joined.
class AchieveCheckableEventFromAnimationEvent final : public Component {
    std::string eventNameCode;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventFromAnimationEvent, Component, FIELD(eventNameCode),
              SERVICE(checkableEventsProvider), OPERATION(AchieveEvent));

    void AchieveEvent(std::string eventName);
};

/// Fails the checkable event named by `eventNameCode` and the clip event's argument, joined.
class FailCheckableEventFromAnimationEvent final : public Component {
    std::string eventNameCode;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FailCheckableEventFromAnimationEvent, Component, FIELD(eventNameCode), SERVICE(checkableEventsProvider),
              OPERATION(FailEvent));

    void FailEvent(std::string eventName);
};

/// Shows and hides an object from clip events, such as a prop in the hand.
class ActiveObjectFromAnimationEvent final : public Component {
    Ref<SceneObject> objToActive;

public:
    COMPONENT(ActiveObjectFromAnimationEvent, Component, FIELD(objToActive), OPERATION(ActiveObject),
              OPERATION(DisableObject));

    void ActiveObject() { objToActive->SetActive(true); }
    void DisableObject() { objToActive->SetActive(false); }
};

/// Shows one object of a list from a clip event, now and then one of a rarer list (`probToEasterEgg` percent of the
/// time); an empty list gives way to the other.
class ActiveRandomObjectWithEasterEggFromAnimationEvent final : public Component {
    List<Ref<SceneObject>> objectsToSelect;
    List<Ref<SceneObject>> easterEggObjects;
    float probToEasterEgg = 10;

public:
    COMPONENT(ActiveRandomObjectWithEasterEggFromAnimationEvent, Component, FIELD(objectsToSelect),
              FIELD(easterEggObjects), FIELD(probToEasterEgg), OPERATION(ActiveObjectOnHand),
              OPERATION(InactiveObjectOnHand));

    void ActiveObjectOnHand();
    void InactiveObjectOnHand();
};

/// Mirrors whether the enemy's AI is switched off into a bool of its animator; a catch of the player clears it.
class DisabledValueAnimatorManager final : public Component {
    std::string disabledParameter = "disabled";
    Ref<IPlayer> player;

public:
    COMPONENT(DisabledValueAnimatorManager, Component, FIELD(disabledParameter), SERVICE(player),
              OPERATION(SetDisableTrue), OPERATION(SetDisableFalse));

    void SetDisableTrue() { SetDisabled(true); }
    void SetDisableFalse() { SetDisabled(false); }

protected:
    void Start() override;

private:
    void SetDisabled(bool value);
    Ref<EnemyDisabler> enemyDisabler;
};

/// The enemy's portrait.
class EnemyIDBySprite final : public Component {
    Ref<::Engine::Sprite> mySprite;

public:
    COMPONENT(EnemyIDBySprite, Component, FIELD(mySprite));

    Ref<::Engine::Sprite> IDSprite() const { return mySprite; }
};

} // namespace Tolbarrows::Game::IA::Enemy
