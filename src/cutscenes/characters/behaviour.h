#pragma once

#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Character::Behaviour {

/// A named happening of one scripted character. It has no state: achieving it only tells its current listeners.
class CharacterBehaviourEvent final : public Component {
    std::string eventName;

public:
    COMPONENT(CharacterBehaviourEvent, Component, FIELD(eventName), OPERATION(AchieveEvent));

    Event<std::string> OnAchieve;

    const std::string& Name() const { return eventName; }
    void AchieveEvent();
};

class CharacterBehaviour;

/// One way out of a behaviour: when its event is raised, its behaviour becomes current.
class CharacterBehaviourSwitcher final : public Component {
    Ref<CharacterBehaviourEvent> characterBehaviourEventToCheck;
    Ref<CharacterBehaviour> switchToBehaviour;

public:
    COMPONENT(CharacterBehaviourSwitcher, Component, FIELD(characterBehaviourEventToCheck), FIELD(switchToBehaviour));

    Ref<CharacterBehaviourEvent> EventToCheck() const { return characterBehaviourEventToCheck; }
    Ref<CharacterBehaviour> SwitchToBehaviour() const { return switchToBehaviour; }
};

/// One mode of a scripted character. While current it listens to its switchers' events; a raise ends it before the
/// behaviour named by the first switcher of that event name begins. Nothing keeps a character to one current behaviour:
/// entering a second one directly makes two.
class CharacterBehaviour : public Component {
    List<Ref<CharacterBehaviourSwitcher>> characterBehaviourSwitchers;

    void HandleSwitch(std::string eventName);

protected:
    bool isCurrentCharacterBehaviour = false;

public:
    COMPONENT(CharacterBehaviour, Component, FIELD(characterBehaviourSwitchers), OPERATION(Initialize),
              OPERATION(StopBehaviour));

    /// Begins it again when it is current already, without listening twice.
    void Initialize();
    /// Ends it even when it is not current.
    void StopBehaviour();
    bool IsCurrentCharacterBehaviour() const { return isCurrentCharacterBehaviour; }

    virtual void BeginBehaviour() = 0;
    virtual void EndBehaviour() = 0;
};

/// Stops every current behaviour on the object and its active descendants, and begins none in their place.
void StopCurrentBehavioursBelow(const Ref<::Engine::Transform>& parent);

/// Stops the current behaviours below a transform each time a checkable event is achieved while it is enabled.
class StopCurrentCharacterBehaviourOnAchieveCheckableEvent final : public Component {
    std::string eventToCheckName;
    Ref<::Engine::Transform> behavioursParentTransform;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void HandleAchieve();

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    COMPONENT(StopCurrentCharacterBehaviourOnAchieveCheckableEvent, Component, FIELD(eventToCheckName),
              FIELD(behavioursParentTransform), SERVICE(checkableEventsProvider));
};

} // namespace Tolbarrows::Game::Character::Behaviour

namespace Tolbarrows::Game::Character::Abilities {

/// A capability that behaviours use; begun and stopped.
class ICharacterAbility : public virtual Object {
public:
    virtual void BeginAbility() = 0;
    virtual void StopAbility() = 0;
};

class CharacterAbility : public Component, public virtual ICharacterAbility {
public:
    COMPONENT(CharacterAbility, Component, OPERATION(BeginAbility), OPERATION(StopAbility));
};

class BeginCharacterAbilityOnStart final : public Component {
    Ref<CharacterAbility> characterAbility;

protected:
    void Start() override;

public:
    COMPONENT(BeginCharacterAbilityOnStart, Component, FIELD(characterAbility));
};

/// The base of the two that begin or stop an ability at each achievement of a checkable event while enabled.
class CharacterAbilityOnAchieveCheckableEvent : public Component {
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void HandleAchieve() { DoOnAchieve(); }

protected:
    Ref<CharacterAbility> characterAbility;

    void OnEnable() override;
    void OnDisable() override;
    virtual void DoOnAchieve() = 0;

public:
    COMPONENT(CharacterAbilityOnAchieveCheckableEvent, Component, FIELD(eventToCheckName), FIELD(characterAbility),
              SERVICE(checkableEventsProvider));
};

class BeginCharacterAbilityOnAchieveCheckableEvent final : public CharacterAbilityOnAchieveCheckableEvent {
    void DoOnAchieve() override;

public:
    COMPONENT(BeginCharacterAbilityOnAchieveCheckableEvent, CharacterAbilityOnAchieveCheckableEvent);
};

class StopCharacterAbilityOnAchieveCheckableEvent final : public CharacterAbilityOnAchieveCheckableEvent {
    void DoOnAchieve() override;

public:
    COMPONENT(StopCharacterAbilityOnAchieveCheckableEvent, CharacterAbilityOnAchieveCheckableEvent);
};

} // namespace Tolbarrows::Game::Character::Abilities

namespace Tolbarrows::Game::Character {

class BeginCharacterBehaviourOnStart final : public Component {
    Ref<Behaviour::CharacterBehaviour> characterBehaviour;

protected:
    void Start() override;

public:
    COMPONENT(BeginCharacterBehaviourOnStart, Component, FIELD(characterBehaviour));
};

} // namespace Tolbarrows::Game::Character
