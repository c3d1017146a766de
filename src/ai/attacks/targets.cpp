/*
 * Answers whether an enemy may catch a target, and carries out the catch. The base class keeps
 * plain state and agrees to every catch; the player and AI targets ask for nearness, visibility
 * and a clear ray. A caught player is handed to the player character, while a caught AI target
 * drops its alive flag and raises an event. `FinishCatch` undoes either.
 */
#include "ai/attacks/targets.h"

#include "ai/attacks/sight_check.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
// Nearer than this at the feet or the eyes, a target is within an enemy's grasp.
constexpr float nearDistance = 1.5f;
// The player's line-of-sight ray reaches a little past the player's own collider.
constexpr float playerRayMargin = 0.5f;

// One of the two distances is enough: with the feet 2 m apart and the eyes 1.2 m apart, the target
// is near.
bool IsNear(const Ref<Transform>& feet, const Ref<Transform>& eyes, const ITarget& target) {
    return glm::distance(feet->Position(), target.FeetPosition()->Position()) < nearDistance ||
           glm::distance(eyes->Position(), target.CheckPosition()->Position()) < nearDistance;
}
} // namespace

bool TargetBehaviour::IsVisible() const {
    return isVisible;
}

void TargetBehaviour::SetIsVisible(bool visible) {
    isVisible = visible;
}

bool TargetBehaviour::Alive() const {
    return alive;
}

void TargetBehaviour::SetAlive(bool value) {
    alive = value;
}

int TargetBehaviour::MaskedToEnemiesWithLevel() const {
    return maskedToEnemiesWithLevel;
}

void TargetBehaviour::SetMaskedToEnemiesWithLevel(int level) {
    maskedToEnemiesWithLevel = level;
}

bool TargetBehaviour::CanBeCatched(Ref<Transform>, Ref<Transform>, Ref<Transform>, LayerMask) {
    return true;
}

void TargetBehaviour::OnCatch(Ref<Transform>) {}

void TargetBehaviour::OnHit() {}

void TargetBehaviour::FinishCatch() {}

Ref<Transform> TargetBehaviour::CheckPosition() const {
    return targetCollidersCheckPositionFree.CheckPosition;
}

Ref<Transform> TargetBehaviour::FeetPosition() const {
    return feetPos;
}

Ref<::Engine::Collider> TargetBehaviour::Collider() const {
    return targetCollidersCheckPositionFree.Collider;
}

// Until this has run there is no player, and `Alive` answers false.
void PlayerTargetBehaviour::Start() {
    player = FindInParent<IPlayer>();
}

bool PlayerTargetBehaviour::Alive() const {
    return player && player->Alive();
}

bool PlayerTargetBehaviour::CanBeCatched(Ref<Transform> feet, Ref<Transform> eyes, Ref<Transform> catcher,
                                         LayerMask layersToCheck) {
    if (!IsNear(feet, eyes, *this))
        return false;
    Vector3 origin = catcher->Position();
    const Ref<CharacterController> body = player->PlayerMovement()->CharacterController();
    // A player who is down without room to rise has something overhead. The ray then starts at the
    // height of the player's body, so that it can pass beneath the obstacle instead of coming down
    // through it.
    if (!player->IsStanding() && !player->CanStandup())
        origin.y = body->Owner().Position().y;
    if (!IsVisible())
        return false;
    // The larger distance is taken so that neither the range test nor the ray falls short. With
    // 1.2 m between the two objects and 1.4 m from the origin to the check position, the range is
    // 1.9 m.
    const float range = std::max(glm::distance(Owner().Position(), body->Owner().Position()),
                                 glm::distance(origin, CheckPosition()->Position())) +
                        playerRayMargin;
    return SightCheck::InLine(Collider(), CheckPosition()->Position(), origin, range, layersToCheck);
}

void PlayerTargetBehaviour::OnCatch(Ref<Transform> attachTo) {
    // Raised before the player is caught, so its listeners act first.
    OnBeCatched();
    player->Catch(attachTo, {});
}

void PlayerTargetBehaviour::OnHit() {
    player->GetHit();
}

void PlayerTargetBehaviour::FinishCatch() {
    player->Free();
}

void AITargetBehaviour::Start() {
    // The flag is false until now, so the target cannot be caught before it has started.
    alive = true;
    SetIsVisible(settings->DifficultyMode() != DifficultyMode::Ghost);
}

bool AITargetBehaviour::CanBeCatched(Ref<Transform> feet, Ref<Transform> eyes, Ref<Transform> catcher,
                                     LayerMask layersToCheck) {
    if (!alive || !IsNear(feet, eyes, *this) || !IsVisible())
        return false;
    // `InLine` refuses just what is farther than the range, so a collider on this same object
    // passes the distance test.
    const float range = glm::distance(catcher->Position(), Owner().Position());
    return SightCheck::InLine(Collider(), CheckPosition()->Position(), catcher->Position(), range, layersToCheck);
}

void AITargetBehaviour::OnCatch(Ref<Transform>) {
    // Cleared before the event: listeners find the target no longer alive, and another catch is
    // refused until `FinishCatch` or `SetAlive` restores it.
    alive = false;
    OnBeCatched();
}

} // namespace Tolbarrows::Game::IA::Enemy
