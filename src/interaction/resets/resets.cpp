/*
 * `Resetable` gathers the `IOnReset` steps from its object downwards and calls `DOReset` on each
 * in turn, and most of the classes here are such steps. Some write fixed or configured values,
 * while others put back a pose or material they recorded in `Awake`, so that recording has to come
 * before the first reset. The hold's progress bar and the counter listener are not steps: they are
 * driven by the hold and by `OnCount`.
 */
#include "interaction/resets/resets.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

namespace Tolbarrows::Game::Interaction {

void Resetable::Reset() {
    // Steps share the objects they write to, so order matters: when `SetParentOnReset` and
    // `SetPositionAndRotationOnReset` target one object, the later one decides its pose.
    for (const Ref<IOnReset>& step : Owner().FindAllInChildren<IOnReset>(true))
        step->DOReset();
}

void ProgressBarOnHoldTimeInteraction::Start() {
    // `UpdateProgress` and `OnReset` both measure from this position, so it must be taken before
    // the bar first moves.
    startProgressBarPosition = progressBarTransform->Position();
}

void ProgressBarOnHoldTimeInteraction::UpdateProgress(float progress) {
    // Clamped so that the bar cannot pass either end. From x = 2 to x = 10, a progress of 0.25
    // puts it at 4, and 1.5 is treated as 1 and puts it at 10.
    progress = std::clamp(progress, 0.0f, 1.0f);
    progressBarTransform->SetPosition(startProgressBarPosition +
                                      progress * (endProgressBarTransform->Position() - startProgressBarPosition));
}

void ProgressBarOnHoldTimeInteraction::OnFinish() {
    progressBarTransform->SetActive(false);
}

void ProgressBarOnHoldTimeInteraction::OnReset() {
    progressBarTransform->SetPosition(startProgressBarPosition);
}

void ActiveRandomObjectOnReset::DOReset() {
    if (activeRandomObjectFromList)
        activeRandomObjectFromList->ActiveRandomObject();
}

void DoneSettableOnReset::DOReset() {
    // Every match is cleared, not just the first.
    for (const Ref<IDoneSettable>& settable : FindAll<IDoneSettable>())
        settable->SetDone(false);
}

void EnableColliderOnReset::DOReset() {
    Owner().Require<Collider>()->EnableComponent(true);
}

void EnableInteractableOnReset::DOReset() {
    // The value comes from the field, whose default is false, so unless it is set this step
    // switches the interactable off.
    Owner().Require<IInteractable>()->SetEnabled(enabledInteractableOnReset);
}

void EnableNavMeshObstacleOnReset::DOReset() {
    navMeshObstacle->EnableComponent(true);
}

void EnableOrDisableObjectOnReset::DOReset() {
    objectToEnableOrDisable->SetActive(enableObject);
}

void EnableOtherInteractableOnReset::DOReset() {
    interactableToEnable->SetEnabled(enabledInteractableOnReset);
}

void InteractWithTimeOnReset::DOReset() {
    if (const Ref<IInteractWithTime> hold = Find<IInteractWithTime>())
        hold->OnReset();
}

void OpenDoorOnReset::DOReset() {
    Detach(door->SetOpen(updateMotion, doAnimation));
}

void ProgressOnHoldTimeInteractionOnReset::DOReset() {
    Owner().Require<ProgressOnHoldTimeInteraction>()->OnReset();
}

void SetDefaultMaterialOnReset::Awake() {
    // A renderer set in the field wins; the search only fills an empty one.
    if (!meshRenderer)
        meshRenderer = Find<MeshRenderer>();
    if (meshRenderer)
        defaultMaterial = meshRenderer->SharedMaterial();
}

void SetDefaultMaterialOnReset::DOReset() {
    if (meshRenderer && defaultMaterial)
        meshRenderer->SetSharedMaterial(defaultMaterial);
}

void SetParentOnReset::DOReset() {
    const Ref<SceneObject> object = objToSetParent;
    object->SetParent(parent, true);
    // Local values are relative to the parent, so they are written after the parent is changed.
    object->SetLocalPosition(Vector3(0));
    object->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

void SetPositionAndRotationOnReset::Awake() {
    if (!objectToResetTransform)
        objectToResetTransform = &Owner();
    // The pose is recorded in the same space that `DOReset` writes, so `localTransform` must not
    // change in between.
    initialPosition = localTransform ? objectToResetTransform->LocalPosition() : objectToResetTransform->Position();
    initialRotation =
        localTransform ? objectToResetTransform->LocalEulerAngles() : objectToResetTransform->EulerAngles();
}

void SetPositionAndRotationOnReset::DOReset() {
    if (!objectToResetTransform)
        return;
    // A tween left running would go on moving the object away from the restored pose.
    Tweens::Kill(objectToResetTransform);
    if (localTransform) {
        objectToResetTransform->SetLocalPosition(initialPosition);
        objectToResetTransform->SetLocalEulerAngles(initialRotation);
    } else {
        // If the parent has moved 3 along x since `Awake`, a world reset still returns to the
        // exact starting point, while a local one lands 3 further along with the parent.
        objectToResetTransform->SetPosition(initialPosition);
        objectToResetTransform->SetEulerAngles(initialRotation);
    }
}

void InteractInteractableSetOnCounterCounts::Start() {
    counter = Find<ICounter>();
    // The lambda calls the virtual `DoOnCount`, so an override in a subclass receives the counts.
    if (counter)
        counter->OnCount.Subscribe(this, [this](int count) { DoOnCount(count); });
}

void InteractInteractableSetOnCounterCounts::DoOnCount(int count) {
    // Counts start at 1 and indexes at 0: with three interactables, 1 to 3 use indexes 0 to 2,
    // while 0 and 4 are ignored.
    if (count < 1 || count > interactablesToInteract.Count())
        return;
    Detach(interactablesToInteract[count - 1]->Interact(ctProvider->GetToken()));
}

} // namespace Tolbarrows::Game::Interaction
