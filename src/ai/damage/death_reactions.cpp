/*
 * Turns an enemy's death, return, trapping or shock into effects elsewhere: checkable events,
 * switched objects, silenced sounds and timed messages. Each component subscribes in Start and
 * then works from the raised event alone. A component whose source is unset or not found
 * subscribes to nothing and stays idle.
 */
#include "ai/damage/death_reactions.h"

#include "ai/damage/hitter.h"
#include "interaction/api/weapons.h"
#include "platform/physics/character_controller.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
constexpr float noticeDistance = 5;
// The ray to the trap has no length of its own.
constexpr float unlimitedRay = 10000;
} // namespace

void OnKillableEnemyKilledEffect::Start() {
    if (killableEnemy)
        killableEnemy->OnBeKilled.Subscribe(this, &OnKillableEnemyKilledEffect::DoOnBeKilled);
}

void AchieveCheckableEventOnKillableEnemyKilled::DoOnBeKilled() {
    const auto event = checkableEventsProvider->GetCheckableEvent(checkableEventName);
    // With achieveEventJustOnce set, an event already achieved is left alone; otherwise each death
    // achieves it again.
    if (!achieveEventJustOnce || !event->Achieved())
        event->Achieve();
}

void FailCheckableEventOnKillableEnemyKilled::DoOnBeKilled() {
    const auto event = checkableEventsProvider->GetCheckableEvent(checkableEventName);
    // With failEventJustOnce set, only an event that is achieved at the time of the death is
    // failed.
    if (!failEventJustOnce || event->Achieved())
        event->Fail();
}

void AchieveCheckableEventOnEnemiesAreDead::Start() {
    for (const Ref<SceneObject>& enemy : enemiensGameObjects)
        if (const auto killable = enemy ? enemy->Find<IKillable>() : nullptr)
            killable->OnBeKilled.Subscribe(this, &AchieveCheckableEventOnEnemiesAreDead::HandleKilled);
}

void AchieveCheckableEventOnEnemiesAreDead::HandleKilled() {
    ++enemiesKilled;
    // The count is never reset: with three entries the third death achieves the event, and a
    // fourth reaches this point again, where achieveEventJustOnce decides.
    if (enemiesKilled < enemiensGameObjects.Count())
        return;
    const auto event = checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCheatName);
    if (!achieveEventJustOnce || !event->Achieved())
        event->Achieve();
}

void SetObjectActiveOnBeKilledAndInverseOnResurrect::Start() {
    if (!killableEnemy)
        return;
    // The object is checked at the event, not in Start. With setActive false it is hidden at the
    // death and shown at the return.
    killableEnemy->OnBeKilled.Subscribe(this, [this] {
        if (objectToSetEnable)
            objectToSetEnable->SetActive(setActive);
    });
    killableEnemy->OnResurrect.Subscribe(this, [this] {
        if (objectToSetEnable)
            objectToSetEnable->SetActive(!setActive);
    });
}

void StopSoundsOnEnemyBeKilled::Start() {
    if (killableEnemy)
        killableEnemy->OnBeKilled.Subscribe(this, [this] { audioProvider->StopAll3DSoundOfTransform(&Owner()); });
}

void ShowMessageOnTrapped::Start() {
    trappableEnemy = Find<ITrappable>();
    if (trappableEnemy)
        trappableEnemy->OnBeTrapped.Subscribe(this, &ShowMessageOnTrapped::HandleTrapped);
}

bool ShowMessageOnTrapped::PlayerNotices() const {
    const auto movement = player->PlayerMovement();
    const auto controller = movement ? movement->CharacterController() : nullptr;
    // Without a controller there is no position to judge from, so the player notices nothing.
    if (!controller)
        return false;
    const Vector3 eyes = controller->Owner().Position();
    const Vector3 enemy = Owner().Position();
    // Exactly 5 m still counts. Returning here also means the ray below never gets a zero
    // direction.
    if (glm::distance(enemy, eyes) <= noticeDistance)
        return true;
    // The player's own body and the level's zone volumes are not what the player looks at.
    static const LayerMask looked = ~LayerMask::Named({"Player", "Triggers"});
    // The ray aims at the enemy, but what it hits must belong to a trap. A wall in between gives
    // false, and so does the enemy's own collider unless a trap is among its parents.
    const auto hit = Physics::Raycast({eyes, Maths::Normalized(enemy - eyes)}, unlimitedRay, looked);
    return hit && hit->collider && hit->collider->Owner().FindInParent<ITrap>();
}

void ShowMessageOnTrapped::HandleTrapped(float seconds) {
    // Judged once, when the trap closes; a player who comes near later gets no message.
    if (PlayerNotices())
        ShowSecondsMessage(*canvasRoot, *localizationService, message, seconds, ctProvider->GetToken());
}

void ShowMessageOnTemporarilyElectrocute::Start() {
    electrocutableEnemy = Find<IElectrocutable>();
    if (electrocutableEnemy)
        electrocutableEnemy->OnTemporarilyElectrocuted.Subscribe(
            this, &ShowMessageOnTemporarilyElectrocute::HandleElectrocuted);
}

void ShowMessageOnTemporarilyElectrocute::HandleElectrocuted(float seconds) {
    // Looked up at each shock. An enemy without a life, or one that is dead by now, gives no
    // message.
    const auto killable = Find<IKillable>();
    if (killable && killable->IsAlive())
        ShowSecondsMessage(*canvasRoot, *localizationService, message, seconds, ctProvider->GetToken());
}

} // namespace Tolbarrows::Game::IA::Enemy
