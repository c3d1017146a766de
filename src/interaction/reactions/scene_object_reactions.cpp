/*
 * Carries out reactions on scene objects: switching them on and off, copying, reparenting,
 * changing meshes and materials, and playing effects. Most do all their work inside the call and
 * return an empty task, while the delayed toggle and the sequence player suspend on the time
 * adapter. Two components are driven by a checkable event instead of a use: they subscribe in
 * Start and work in the handler. What lasts between uses is small: done flags, references looked
 * up once, a material list and the copies thrown last.
 */
#include "interaction/reactions/scene_object_reactions.h"
#include "interaction/api/items.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/api/hands.h"

namespace Tolbarrows::Game::Interaction {
namespace {

// Reads the state in the hierarchy but writes the object's own flag. With `disactiveIfActived`
// false an active object is left alone, so repeated uses can only switch it on.
void Toggle(SceneObject& object, bool disactiveIfActived) {
    if (!object.ActiveInHierarchy())
        object.SetActive(true);
    else if (disactiveIfActived)
        object.SetActive(false);
}

} // namespace

Task<> ActiveObjectOnInteract::DoOnInteract(CancellationToken) {
    if (objectToActive)
        Toggle(*objectToActive, disactiveIfActived);
    return {};
}

Task<> ActiveObjectsOnInteract::DoOnInteract(CancellationToken) {
    for (const Ref<SceneObject>& object : objectsToActive) {
        // Tests the object's own flag, unlike Toggle, so an object under an inactive parent still
        // alternates between on and off at each use.
        if (!object->ActiveSelf())
            object->SetActive(true);
        else if (disactiveIfActived)
            object->SetActive(false);
    }
    return {};
}

Task<> ActiveObjectWithDelayOnInteract::DoOnInteract(CancellationToken token) {
    if (!objectToActive)
        co_return;
    co_await timeAdapter->Delay(TimeSpan(delay), token);
    Toggle(*objectToActive, disactiveIfActived);
}

Task<> ActiveObjectWithProbabilityOnInteract::DoOnInteract(CancellationToken) {
    if (Random::Range(0, 100) <= percentOfProb && objectToActive && !objectToActive->ActiveInHierarchy())
        objectToActive->SetActive(true);
    return {};
}

Task<> ActiveRandomObjectFromListOnInteract::DoOnInteract(CancellationToken) {
    // An empty list throws before any object is touched, because there is no index to draw.
    if (objects.Count() == 0)
        throw std::runtime_error(Owner().Path() + " has no object to choose from");
    // All go off first, the last pick included, so that one alone is on afterwards. With three
    // objects the index is 0, 1 or 2, and the same one may come up again.
    for (const Ref<SceneObject>& object : objects)
        object->SetActive(false);
    objects[Random::Range(0, objects.Count())]->SetActive(true);
    return {};
}

Task<> UnactiveObjectOnInteract::DoOnInteract(CancellationToken) {
    objectToUnactive->SetActive(false);
    return {};
}

Task<> SwitchBetweenObjectsOnInteract::DoOnInteract(CancellationToken) {
    // Both objects must be in their first state. After a swap this test fails, so further uses
    // change nothing and play no sound until the pair is put back.
    if (!objectActiveOnBegin->ActiveInHierarchy() || objectUnactiveOnBegin->ActiveInHierarchy())
        return {};
    objectActiveOnBegin->SetActive(false);
    objectUnactiveOnBegin->SetActive(true);
    if (!soundOnInteract.empty())
        audioProvider->Play3DSoundAtTransform(soundOnInteract, &Owner());
    return {};
}

// Writes both flags without looking at the current state, so it may be called whether or not the
// swap took place.
void SwitchBetweenObjectsOnInteract::Restore() {
    objectActiveOnBegin->SetActive(true);
    objectUnactiveOnBegin->SetActive(false);
}

Task<> InstantiateOnInteract::DoOnInteract(CancellationToken) {
    // A use may come from the player, who outlives the level; the copy belongs to the level all the same.
    const OnBehalfOf acting(this);
    const Ref<SceneObject> copy = tolbarrowsFactory->InstantiatePrefab(gameObjectToInstantiate);
    OnInstantiate(copy);
    copy->SetPositionAndRotation(transformWhereInstantiate->Position(), transformWhereInstantiate->Rotation());
    return {};
}

Task<> DetachChildOnInteract::DoOnInteract(CancellationToken) {
    // The child found here is kept, so later uses act on the same one and not on whichever is
    // first by then.
    if (!child)
        child = Owner().Child(0);
    child->SetParent(nullptr, true);
    return {};
}

Task<> SetParentOnInteract::DoOnInteract(CancellationToken) {
    // Has to be read before the reparenting, while the old parent still determines it.
    const Vector3 worldScale = objectToSetParent->WorldScale();
    objectToSetParent->SetParent(parent, true);
    const Vector3 parentScale = parent->WorldScale();
    // Divides axis by axis: a world scale of 2 under a parent of scale 4 becomes a local scale of
    // 0.5. The identity rotation set below lines the object's axes up with the parent's.
    objectToSetParent->SetLocalScale(worldScale / parentScale);
    objectToSetParent->SetLocalPosition(Vector3(0));
    objectToSetParent->SetLocalRotation(Quaternion(1, 0, 0, 0));
    return {};
}

Task<> SetNotStaticOnInteract::DoOnInteract(CancellationToken) {
    Owner().SetStatic(false);
    return {};
}

Task<> ReplaceMeshOnInteract::DoOnInteract(CancellationToken) {
    // An empty hand, an item without a transform and an item without a replaceable part all end
    // the use with no effect.
    const Ref<IGrabbable> held = player->ItemsGrabber()->CurrentItem();
    if (!held)
        return {};
    if (const Ref<Transform> item = held->ItemTransform())
        if (const Ref<Items::IReplaceable> replaceable = item->Find<Items::IReplaceable>())
            replaceable->Replace();
    return {};
}

Task<> ReplaceMeshOnObjectOnInteract::DoOnInteract(CancellationToken) {
    if (target)
        if (const Ref<Items::IReplaceable> replaceable = target->Find<Items::IReplaceable>())
            replaceable->Replace();
    return {};
}

void ReplaceMeshOnAchieveCheckableEvent::Start() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnAchieve.Subscribe(this, &ReplaceMeshOnAchieveCheckableEvent::OnCompleteEvent);
}

// Leaves the subscription in place, so a later achievement calls it again.
void ReplaceMeshOnAchieveCheckableEvent::OnCompleteEvent() {
    if (target)
        if (const Ref<Items::IReplaceable> replaceable = target->Find<Items::IReplaceable>())
            replaceable->Replace();
}

void ReplaceMeshInObjectOnAchieveCheckableEvent::Start() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnAchieve.Subscribe(this, &ReplaceMeshInObjectOnAchieveCheckableEvent::OnCompleteEvent);
}

void ReplaceMeshInObjectOnAchieveCheckableEvent::OnCompleteEvent() {
    if (target && filter)
        filter->SetMesh(newMesh);
}

Task<> AddColorToMaterialOnInteract::DoOnInteract(CancellationToken) {
    // Overwrites the colour instead of blending with it, so repeated uses give the same result.
    addColorRenderer->GetMaterial()->color = addColor;
    return {};
}

Task<> BreakObjectOnInteract::DoOnInteract(CancellationToken) {
    if (done)
        return {};
    done = true;
    if (piecesParent)
        piecesParent->SetActive(true);
    // Empty entries and pieces without a rigidbody are passed over.
    for (const Ref<SceneObject>& piece : pieces)
        if (const Ref<Rigidbody> body = piece ? piece->Find<Rigidbody>() : nullptr) {
            // A kinematic body does not react to forces, so it is released before the push. An
            // impulse is divided by the mass: 10 on a body of mass 2 adds a speed of 5 at once.
            body->SetKinematic(false);
            body->AddForce(forceToApply, ForceMode::Impulse);
        }
    return {};
}

Task<> CarveObjectOnInteract::DoOnInteract(CancellationToken) {
    // Looked up at the first use that needs it and then kept. If there is none, the use does
    // nothing and the next one looks again.
    if (!obstacle)
        obstacle = Find<NavMeshObstacle>();
    if (obstacle)
        obstacle->SetCarving(doCarve);
    return {};
}

void ActiveOrDeactiveParentConstrainsOnInteract::Start() {
    if (!parentConstraint)
        parentConstraint = Find<ParentConstraint>();
    done = false;
}

Task<> ActiveOrDeactiveParentConstrainsOnInteract::DoOnInteract(CancellationToken) {
    // Each completed use sets `done`, but it only blocks when `doOnce` is set; otherwise the state
    // is written again every time.
    if (done && doOnce)
        return {};
    parentConstraint->SetConstraintActive(state);
    done = true;
    return {};
}

Task<> HealVFXOnInteract::DoOnInteract(CancellationToken) {
    if (!materialsTaken) {
        rendererMaterials = renderer->SharedMaterials();
        materialsTaken = true;
    }
    // Keeps the list from growing: two materials become three on the first run and stay three on
    // later ones.
    if (!rendererMaterials.Contains(healedMaterial))
        rendererMaterials.Add(healedMaterial);
    renderer->SetSharedMaterials(rendererMaterials);
    healedParticles->Owner().SetActive(true);
    healedParticles->Play();
    return {};
}

Task<> PlayParticleSystemOnInteract::DoOnInteract(CancellationToken) {
    if (const Ref<ParticleSystem> particles = FindInChildren<ParticleSystem>(); particles && !particles->IsPlaying())
        particles->Play();
    return {};
}

Task<> PlayTweensOnInteract::DoOnInteract(CancellationToken) {
    Owner().Require<TweenAnimation>()->Restart();
    return {};
}

Task<> PlayPlayableOnInteract::DoOnInteract(CancellationToken) {
    // An earlier run may have switched this object off at its end, so a replay has to switch it on
    // again.
    if (!cutsceneAnimation->Owner().ActiveSelf())
        cutsceneAnimation->Owner().SetActive(true);
    if (cutsceneSnapshot)
        cutsceneSnapshot->TransitionTo(0.5f);
    cutsceneAnimation->Rebind();
    cutsceneAnimation->Play();
    // Waits on the clock for the length read here, not on the director, so stopping the sequence
    // early does not bring the steps below forward.
    co_await timeAdapter->Delay(TimeSpan(cutsceneAnimation->Duration()));
    // The event is achieved while the sequence's object is still active and before the gameplay
    // mix returns.
    if (!eventToAchieveOnFinishPlayable.empty())
        checkableEventsProvider->GetCheckableEvent(eventToAchieveOnFinishPlayable)->Achieve();
    if (disableCutSceneOnFinish)
        cutsceneAnimation->Owner().SetActive(false);
    if (gameplaySnapshot)
        gameplaySnapshot->TransitionTo(0.5f);
}

} // namespace Tolbarrows::Game::Interaction

namespace Tolbarrows::Game::Environment {

Task<> CopyAndThrowActiveObjectOnInteract::DoOnInteract(CancellationToken) {
    if (destroyCopiesOnEndLevel)
        gameRestarter->OnEndLevel.Subscribe(this, &CopyAndThrowActiveObjectOnInteract::DestroyCopies);
    copies = {};
    // A use may come from the player, who outlives the level; the copies belong to the level all the same.
    const OnBehalfOf acting(this);
    for (const Ref<SceneObject>& original : objetcsToThrow) {
        // An original hidden by an earlier run is skipped, so a second use throws nothing unless
        // something has shown the objects again.
        if (!original->ActiveInHierarchy())
            continue;
        const Ref<SceneObject> copy = tolbarrowsFactory->InstantiatePrefab(original);
        copy->SetPositionAndRotation(original->Position(), original->Rotation());
        // A body that came with the copy is reused; one is added only where it is lacking.
        Ref<Rigidbody> body = copy->Find<Rigidbody>();
        if (!body)
            body = copy->Add<Rigidbody>();
        copy->Add<BoxCollider>();
        body->SetKinematic(false);
        // Continuous detection keeps a fast copy from passing through thin colliders between two
        // physics steps.
        body->SetDetection(CollisionDetection::Continuous);
        // The direction is this component's forward axis, whichever way the original faces. This
        // mode acts over a physics step: a force of 100 on mass 1 during a step of 0.02 seconds
        // adds a speed of 2.
        body->AddForce(force * Owner().Forward(), ForceMode::Force);
        copies.Add(copy);
        // Hidden last, so the copy and its pose were taken while the original was still active.
        original->SetActive(false);
    }
    return {};
}

// Drops its subscription before destroying, so that the next use can subscribe afresh. The list
// keeps its entries until the next run replaces it.
void CopyAndThrowActiveObjectOnInteract::DestroyCopies() {
    gameRestarter->OnEndLevel.Unsubscribe(this, &CopyAndThrowActiveObjectOnInteract::DestroyCopies);
    for (const Ref<SceneObject>& copy : copies)
        if (copy)
            copy->Destroy();
}

} // namespace Tolbarrows::Game::Environment
