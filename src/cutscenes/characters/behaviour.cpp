/*
 * Moves a scripted character from one behaviour to the next and ties behaviours and abilities to
 * events. Initializing a behaviour subscribes it to its switchers' events; an achieved event sends
 * its name to the handler, which stops this behaviour and initializes the one its switcher points
 * to. Checkable events take another path: components look them up by name through a provider and
 * listen only between enable and disable. The start components give a behaviour or an ability its
 * first push.
 */
#include "cutscenes/characters/behaviour.h"

namespace Tolbarrows::Game::Character::Behaviour {

void CharacterBehaviourEvent::AchieveEvent() {
    if (OnAchieve.ListenerCount() > 0)
        OnAchieve(eventName);
}

void CharacterBehaviour::Initialize() {
    // The flag guards only the subscriptions. BeginBehaviour runs on every call, so a subclass has
    // to bear being begun twice without an end between.
    if (!isCurrentCharacterBehaviour) {
        isCurrentCharacterBehaviour = true;
        // Once per switcher: two switchers of one event listen twice.
        for (const Ref<CharacterBehaviourSwitcher>& switcher : characterBehaviourSwitchers)
            switcher->EventToCheck()->OnAchieve.Subscribe(this, &CharacterBehaviour::HandleSwitch);
    }
    BeginBehaviour();
}

void CharacterBehaviour::StopBehaviour() {
    for (const Ref<CharacterBehaviourSwitcher>& switcher : characterBehaviourSwitchers)
        switcher->EventToCheck()->OnAchieve.Unsubscribe(this, &CharacterBehaviour::HandleSwitch);
    // Cleared before EndBehaviour, so the subclass hook already sees the behaviour as no longer
    // current.
    isCurrentCharacterBehaviour = false;
    EndBehaviour();
}

void CharacterBehaviour::HandleSwitch(std::string eventName) {
    // Stopping comes first so that a switcher may lead back to this same behaviour: Initialize
    // then finds the flag clear and subscribes anew. Stopping afterwards would end what had just
    // begun.
    StopBehaviour();
    // By name, not by event: of two events with one name the earlier switcher wins.
    for (const Ref<CharacterBehaviourSwitcher>& switcher : characterBehaviourSwitchers)
        if (switcher->EventToCheck()->Name() == eventName) {
            switcher->SwitchToBehaviour()->Initialize();
            return;
        }
}

void StopCurrentBehavioursBelow(const Ref<::Engine::Transform>& parent) {
    if (!parent)
        return;
    // The test for current matters, because StopBehaviour would run EndBehaviour on idle
    // behaviours too.
    for (const Ref<CharacterBehaviour>& behaviour : parent->FindAllInChildren<CharacterBehaviour>())
        if (behaviour && behaviour->IsCurrentCharacterBehaviour())
            behaviour->StopBehaviour();
}

void StopCurrentCharacterBehaviourOnAchieveCheckableEvent::OnEnable() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnAchieve.Subscribe(this, &StopCurrentCharacterBehaviourOnAchieveCheckableEvent::HandleAchieve);
}

void StopCurrentCharacterBehaviourOnAchieveCheckableEvent::OnDisable() {
    // Looked up again instead of kept, so the listener comes off only if the provider returns the
    // same event for this name as in OnEnable.
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnAchieve.Unsubscribe(this, &StopCurrentCharacterBehaviourOnAchieveCheckableEvent::HandleAchieve);
}

void StopCurrentCharacterBehaviourOnAchieveCheckableEvent::HandleAchieve() {
    StopCurrentBehavioursBelow(behavioursParentTransform);
}

} // namespace Tolbarrows::Game::Character::Behaviour

namespace Tolbarrows::Game::Character::Abilities {

void BeginCharacterAbilityOnStart::Start() {
    characterAbility->BeginAbility();
}

void CharacterAbilityOnAchieveCheckableEvent::OnEnable() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnAchieve.Subscribe(this, &CharacterAbilityOnAchieveCheckableEvent::HandleAchieve);
}

void CharacterAbilityOnAchieveCheckableEvent::OnDisable() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnAchieve.Unsubscribe(this, &CharacterAbilityOnAchieveCheckableEvent::HandleAchieve);
}

void BeginCharacterAbilityOnAchieveCheckableEvent::DoOnAchieve() {
    characterAbility->BeginAbility();
}

void StopCharacterAbilityOnAchieveCheckableEvent::DoOnAchieve() {
    characterAbility->StopAbility();
}

} // namespace Tolbarrows::Game::Character::Abilities

namespace Tolbarrows::Game::Character {

void BeginCharacterBehaviourOnStart::Start() {
    // Goes through Initialize, since a bare BeginBehaviour would leave the switchers' events
    // unheard.
    characterBehaviour->Initialize();
}

} // namespace Tolbarrows::Game::Character
