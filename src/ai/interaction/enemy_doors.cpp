/*
 * Lets enemies find, use and close doors and other usable objects. The ray detector looks ahead in
 * a timed loop and raises OnInteractionDetected; the close detector raises the same event when its
 * enemy leaves the volume of an open door. A use goes through InteractByEnemy, which raises
 * OnInteractByEnemy before it starts the interaction, so the noise consequences can silence a door
 * before it moves. The door volumes share one kind of crossing count, which tells the close
 * detector whether an AI is still inside.
 */
#include "ai/interaction/enemy_doors.h"

#include "ai/api/brain.h"
#include "player/api/hands.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {

constexpr float growthPerCrossing = 0.5f;
/// Below this squared length two normals are the same face.
constexpr float sameNormalEpsilon = 1e-10f;

/// The active markers below a root; with none the walker's own position is the answer.
Vector3 ClosestMarker(const SceneObject& root, const Ref<IEnemyWalker>& enemyWalker) {
    const Vector3 from = enemyWalker->Position();
    std::optional<Vector3> best;
    float bestDistance = 0;
    for (const Ref<EnemyToInteractTransform>& marker : root.FindAllInChildren<EnemyToInteractTransform>()) {
        const Vector3 position = marker->Transform()->Position();
        const float distance = glm::distance(position, from);
        // The strict comparison keeps the first of two equally near markers: with distances 3, 2
        // and 2 the second marker is returned.
        if (!best || distance < bestDistance) {
            best = position;
            bestDistance = distance;
        }
    }
    return best.value_or(from);
}

} // namespace

void EnemyInteractableDetector::BeginAbility() {
    // Set before the task starts, because the loop tests the flag ahead of its first cast.
    checking = true;
    Detach(Detect());
}

Task<> EnemyInteractableDetector::Detect() {
    if (!canInteract)
        co_return;
    ++loops;
    const ScopeGuard ended([this] { --loops; });
    const int waitMilliseconds = static_cast<int>(secondsBetweenChecking * 1000);
    while (checking && !IsDestroyed()) {
        CheckOnce();
        co_await timeAdapter->Delay(waitMilliseconds);
    }
}

void EnemyInteractableDetector::CheckOnce() {
    const Vector3 origin = originTransform ? originTransform->Position() : Owner().Position();
    const auto hit = Physics::Raycast({origin, Owner().Forward()}, minDistance, layersToCheck, QueryTriggers::Ignore);
    if (!hit)
        return;
    // Stored before the object is examined, so LastHitNormal also covers hits on things that
    // cannot be used. A miss leaves the old value.
    lastHitNormal = hit->normal;
    const SceneObject& object = hit->collider->Owner();
    const auto interactable = object.Find<IInteractableByEnemy>();
    if (!interactable) {
        Debug("detecta otra cosa: " + object.Name());
        return;
    }
    if (!interactable->Enabled()) {
        Debug("Interactable NO enabled");
        return;
    }
    Debug("interactable found");
    // A usable object that is no door is reported on every cast that meets it, a door only while
    // it is closed. Both reports pass false; the close detector passes true.
    const auto door = object.Find<Interaction::IOpenClose>();
    if (!door) {
        OnInteractionDetected(interactable, lastHitNormal, false);
    } else if (!door->IsOpen()) {
        Debug("Try to Open Interactable");
        OnInteractionDetected(interactable, lastHitNormal, false);
    }
}

void EnemyInteractableDetector::Debug(const std::string& text) const {
    if (debugs)
        Log::Debug(text);
}

Task<> EnemyInteractor::Interact(Ref<IInteractableByEnemy> interactable, Vector3 interactNormal,
                                 CancellationToken cancellationToken) {
    // Cleared on every exit: a failed or cancelled use must not keep the enemy from doors for good.
    const FlagGuard busy(interacting);
    co_await interactable->InteractByEnemy(interactNormal, cancellationToken);
}

Task<> InteractableByEnemy::InteractByEnemy(Vector3, CancellationToken cancellationToken) {
    if (!Enabled())
        co_return;
    // Raised before the interaction starts, and so also for a use that then fails. Listeners that
    // silence a door depend on this order.
    OnInteractByEnemy();
    if (checkInteractableContidions)
        co_await interactable->Interact(cancellationToken);
    else
        co_await interactable->InteractWithoutCondition(cancellationToken);
}

Vector3 InteractableByEnemy::GetClosestPositionToInteract(Ref<IEnemyWalker> enemyWalker) {
    return ClosestMarker(interactable->Owner(), enemyWalker);
}

Task<> InteractableByEnemyOpenClose::InteractByEnemy(Vector3 normalVectorInteraction,
                                                     CancellationToken cancellationToken) {
    OnInteractByEnemy();
    SetDoNoise(false);
    lastInteractionNormal = normalVectorInteraction;
    // The qualified call bypasses this class's own Interact, which would turn the noise back on
    // and replace the normal just stored. That normal must be in place before the door moves,
    // since the two-way door picks its open rotation from it.
    co_await InteractableOpenClose::Interact(cancellationToken);
}

Task<bool> InteractableByEnemyOpenClose::Interact(CancellationToken cancellationToken) {
    SetDoNoise(true);
    const auto selector = player ? player->ItemsSelector() : Ref<IItemsSelector>{};
    // Without a player or a selector the normal is zero, which matches no unit-length normal in a
    // two-way door's list.
    lastInteractionNormal = selector ? selector->LastHit().normal : Vector3{};
    co_return co_await InteractableOpenClose::Interact(cancellationToken);
}

Vector3 InteractableByEnemyOpenClose::GetClosestPositionToInteract(Ref<IEnemyWalker> enemyWalker) {
    // Searching from the parent also finds markers placed beside the door; a door without a parent
    // searches itself and below.
    const Ref<SceneObject> parent = Owner().Parent();
    return ClosestMarker(parent ? *parent : Owner(), enemyWalker);
}

Vector3 InteractableByEnemyOpenCloseBidirectional::RotationOpen() const {
    // The first match wins. For a face (0, 0, 1), a hit normal of (0, 0, 1) gives 0 and matches,
    // while (0, 0.001, 1) gives about 1e-6, far above the limit, and does not.
    for (const DoorRotationConfiguration& configuration : doorRotations) {
        const Vector3 difference = configuration.normal - lastInteractionNormal;
        if (glm::dot(difference, difference) < sameNormalEpsilon)
            return configuration.rotation;
    }
    return {};
}

void DoorCrossingCount::Take(Ref<BoxCollider> collider) {
    box = collider;
    // The box must still have its designed size here, because every later size is built from this
    // one.
    if (box)
        designedSize = box->Size();
}

void DoorCrossingCount::Enter(Collider& other) {
    if (!other.Owner().Find<IAI>())
        return;
    ++count;
    Resize();
}

void DoorCrossingCount::Exit(Collider& other) {
    // An exit at zero is dropped. If Reset ran while an AI was inside, its exit would otherwise
    // make the count -1, and IsSomeoneCrossing, which tests for non-zero, would stay true.
    if (!other.Owner().Find<IAI>() || count == 0)
        return;
    --count;
    Resize();
}

void DoorCrossingCount::Reset() {
    count = 0;
    Resize();
}

void DoorCrossingCount::Resize() {
    if (!box)
        return;
    const float growth = growthPerCrossing * static_cast<float>(count);
    // Built from the designed size and not the current one, so growth cannot pile up. For a box of
    // (1, 2, 1) and two AIs, growth is 1 and the size becomes (2, 2, 2); at count 0 the designed
    // size returns.
    box->SetSize(designedSize + Vector3(growth, 0, growth));
}

Ref<Interaction::IOpenClose> EnemyDoorTrigger::Door() const {
    return door;
}

Ref<Interaction::IOpenClose> EnemyDoubleDoorTrigger::Door() const {
    return doubleDoor;
}

void EnemyInteractableDoorCloseDetector::OnTriggerExit(Collider& other) {
    if (!checking)
        return;
    const auto trigger = other.Owner().Find<IEnemyDoorTrigger>();
    if (!trigger)
        return;
    const auto door = trigger->Door();
    if (door && door->IsOpen() && !trigger->IsSomeoneCrossing())
        OnInteractionDetected(trigger->Interactable(), Vector3{}, true);
}

void OnEnemyInteractConsequence::Start() {
    interactableByEnemy = Find<IInteractableByEnemy>();
    if (interactableByEnemy)
        interactableByEnemy->OnInteractByEnemy.Subscribe(this, &OnEnemyInteractConsequence::DoOnInteractByEnemy);
}

void OnEnemyInteractChildrenConsequence::Start() {
    interactablesByEnemy = FindAllInChildren<InteractableByEnemy>();
    for (const Ref<InteractableByEnemy>& interactable : interactablesByEnemy)
        interactable->OnInteractByEnemy.Subscribe(this, &OnEnemyInteractChildrenConsequence::DoOnInteractByEnemy);
}

void DisableOpenCloseNoiseOnEnemyInteract::DoOnInteractByEnemy() {
    interactableOpenClose = Find<Interaction::InteractableOpenClose>();
    if (!interactableOpenClose)
        return;
    interactableOpenClose->OnEndInteraction.SubscribeUnique(
        this, &DisableOpenCloseNoiseOnEnemyInteract::HandleEndInteraction);
    interactableOpenClose->SetDoNoise(false);
}

void DisableOpenCloseNoiseOnEnemyInteract::HandleEndInteraction() {
    interactableOpenClose->OnEndInteraction.Unsubscribe(this,
                                                        &DisableOpenCloseNoiseOnEnemyInteract::HandleEndInteraction);
    interactableOpenClose->SetDoNoise(true);
}

void DisableOpenCloseNoiseOnEnemyInteractWithChildren::DoOnInteractByEnemy() {
    interactablesOpenClose = FindAllInChildren<Interaction::InteractableOpenClose>();
    for (const Ref<Interaction::InteractableOpenClose>& door : interactablesOpenClose) {
        door->OnEndInteraction.SubscribeUnique(this,
                                               &DisableOpenCloseNoiseOnEnemyInteractWithChildren::HandleEndInteraction);
        door->SetDoNoise(false);
    }
}

void DisableOpenCloseNoiseOnEnemyInteractWithChildren::HandleEndInteraction() {
    // Runs for the first door to finish and unsubscribes from them all, so the other doors' ends
    // do not call it again. A door gathered at the enemy's use may be gone by now, hence the test.
    for (const Ref<Interaction::InteractableOpenClose>& door : interactablesOpenClose) {
        if (!door)
            continue;
        door->OnEndInteraction.Unsubscribe(this,
                                           &DisableOpenCloseNoiseOnEnemyInteractWithChildren::HandleEndInteraction);
        door->SetDoNoise(true);
    }
}

void BeginInteractableDetectorOnAchieveCheckableEvent::Start() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)->OnAchieve.Subscribe(this, [this] {
        enemyInteractableDetector->BeginAbility();
    });
}

void StopInteractableDetectorOnAchieveCheckableEvent::Start() {
    // For the ray detector this only clears a flag: a loop waiting in its delay ends when it
    // wakes, up to half a second later by default.
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)->OnAchieve.Subscribe(this, [this] {
        enemyInteractableDetector->StopAbility();
    });
}

void OpenDoorFromAnimationEvent::OpenDoor() {
    Detach(door->SetOpen(updateMotion, doAnimation));
}

} // namespace Tolbarrows::Game::IA::Enemy
