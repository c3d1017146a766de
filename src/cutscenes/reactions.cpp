/*
 * Applies small scene changes when cutscenes begin or end, such as switching objects, layers, the
 * skybox, cameras, enemies and sounds. In most classes the work sits in `React`, which the
 * subscription made by `Listen` calls when the chosen event of one named cutscene is raised. Two
 * classes follow all cutscenes of the manager instead, swapping between a begin handler and an end
 * handler. Many scene references are tested before use, and a null one then leaves that change
 * out. The receiver at the end subscribes to nothing and acts when called with an object or an
 * event name.
 */
#include "cutscenes/reactions.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"

#include "platform/render/render.h"

namespace Tolbarrows::Game::Cutscenes {

namespace {

constexpr int resetEnemyDelayMilliseconds = 200;
constexpr Color noColor{0, 0, 0, 0};

// An inactive object is activated whatever the flag says; the flag matters for an active one. With
// it set, repeated calls alternate: an object that starts inactive goes on at the first call and
// off at the second.
void Toggle(SceneObject& object, bool deactivateActive) {
    if (!object.ActiveInHierarchy())
        object.SetActive(true);
    else if (deactivateActive)
        object.SetActive(false);
}

void ChangeLayerOfChildren(const Ref<SceneObject>& parent, const std::string& layerName) {
    if (!parent)
        return;
    const Layer layer = Layer::Named(layerName);
    for (const Ref<SceneObject>& child : parent->Children())
        child->SetLayer(layer);
}

} // namespace

void NamedCutsceneReaction::Listen(bool toBegin) {
    for (const Ref<ICutscene>& candidate : cutsceneManager->Cutscenes())
        if (candidate && candidate->CutSceneName() == cutsceneName) {
            cutscene = candidate;
            break;
        }
    // `cutscene` stays null when no name matched, which also tells `StopListening` that there is
    // nothing to undo.
    if (!cutscene)
        return;
    // Remembered because `StopListening` must give the subscription back to the event that issued
    // it. The handler is a lambda, so the stored subscription is what identifies it.
    listensToBegin = toBegin;
    Event<>& event = toBegin ? cutscene->OnCutsceneBegin : cutscene->OnEndCutscene;
    subscription = event.Subscribe(this, [this] { React(); });
}

void NamedCutsceneReaction::StopListening() {
    if (!cutscene)
        return;
    (listensToBegin ? cutscene->OnCutsceneBegin : cutscene->OnEndCutscene).Unsubscribe(subscription);
}

void AchieveCheckableEventOnBeginCutscene::React() {
    // Unsubscribes before achieving, so that a listener of the achievement that begins the
    // cutscene again does not lead back here.
    StopListening();
    checkableEventsProvider->GetCheckableEvent(checkableEvent)->Achieve();
}

void AchieveCheckableEventOnEndCutscene::React() {
    // With `achieveOnce` off the subscription stays, and each later end achieves the event again.
    if (achieveOnce)
        StopListening();
    checkableEventsProvider->GetCheckableEvent(checkableEvent)->Achieve();
}

void ActiveObjectOnBeginCutscene::React() {
    Toggle(Owner(), unactiveIfActived);
}

void ActiveObjectOnEndCutscene::React() {
    Toggle(Owner(), unactiveIfActived);
}

void ActiveOtherObjectsOnBeginCutscene::React() {
    for (const Ref<SceneObject>& object : objectsToActive)
        if (object)
            Toggle(*object, unactiveIfActived);
}

void ActiveOtherObjectsOnEndCutscene::React() {
    // Either flag is enough to switch active objects off; with both false, active ones are left
    // alone and inactive ones are still activated.
    for (const Ref<SceneObject>& object : objectsToActive)
        if (object)
            Toggle(*object, unactiveIfActived || unactiveAnyways);
}

void ChangeLayerOfObjectOnBeginCutscene::React() {
    ChangeLayerOfChildren(objectToChangeLayer, changeLayerName);
}

void ChangeLayerOfObjectOnEndCutscene::React() {
    ChangeLayerOfChildren(objectToChangeLayer, changeLayerName);
}

void ChangeSkyboxOnBeginCutscene::React() {
    // Writes the shared render settings, and the reaction keeps no copy of the skybox it replaces.
    Render::Settings().skybox = skybox;
}

void EveryCutsceneReaction::ListenForBegin() {
    if (cutsceneManager)
        cutsceneManager->OnCutsceneBegin.Subscribe(this, &EveryCutsceneReaction::HandleBegin);
}

// Trades the begin subscription for the end one, so one of the two is held at a time. A second
// begin before the end is not heard: begin, begin, end runs `DoOnBegin` once and `DoOnEnd` once.
void EveryCutsceneReaction::HandleBegin() {
    DoOnBegin();
    cutsceneManager->OnCutsceneBegin.Unsubscribe(this, &EveryCutsceneReaction::HandleBegin);
    cutsceneManager->OnCutsceneEnd.Subscribe(this, &EveryCutsceneReaction::HandleEnd);
}

void EveryCutsceneReaction::HandleEnd() {
    DoOnEnd();
    cutsceneManager->OnCutsceneEnd.Unsubscribe(this, &EveryCutsceneReaction::HandleEnd);
    cutsceneManager->OnCutsceneBegin.Subscribe(this, &EveryCutsceneReaction::HandleBegin);
}

void ChangeCameraDepthOnCutscenesBegin::Awake() {
    // Read once, before any cutscene is heard, so each end restores this depth and not one set
    // later by other code.
    if (cameraToChangeDepth)
        previousDepth = cameraToChangeDepth->depth;
    ListenForBegin();
}

void ChangeCameraDepthOnCutscenesBegin::DoOnBegin() {
    if (cameraToChangeDepth)
        cameraToChangeDepth->depth = newDepth;
}

void ChangeCameraDepthOnCutscenesBegin::DoOnEnd() {
    if (cameraToChangeDepth)
        cameraToChangeDepth->depth = previousDepth;
}

void DisableAudiolistenerOnCutscenes::DoOnBegin() {
    if (audioListener)
        audioListener->EnableComponent(false);
}

void DisableAudiolistenerOnCutscenes::DoOnEnd() {
    if (audioListener)
        audioListener->EnableComponent(true);
}

void EnableRigidbodyOnBeginCutscene::React() {
    if (rb)
        rb->SetKinematic(false);
}

void InteractInteractableOnBeginCutscene::React() {
    if (interactable)
        Detach(interactable->Interact(ctProvider->GetToken()));
}

void InteractInteractableOnEndCutscene::React() {
    if (interactable)
        Detach(interactable->Interact(ctProvider->GetToken()));
}

void KillEnemyOnBeginCutscene::React() {
    if (killableEnemy)
        killableEnemy->SetIsAlive(false);
}

void MovePlayerToTransformOnBeginCutscene::React() {
    if (targetTransform)
        player->Teleport(targetTransform);
}

void PlayAmbienceSoundOnBeginCutscene::React() {
    if (const Ref<IAudioZonesController> zones = Scenes::Find<IAudioZonesController>(); zones && audioZone)
        zones->ForceEnterZone(audioZone, ctProvider->GetToken());
}

void ResetEnemyOnEndCutscene::React() {
    Detach(Reset());
}

Task<> ResetEnemyOnEndCutscene::Reset() {
    if (killableEnemy)
        killableEnemy->CancelDie();
    // `React` returns at this wait, so the end event's other handlers need not wait for the
    // restart. The brain is tested after the delay, just before its use.
    co_await timeAdapter->Delay(resetEnemyDelayMilliseconds);
    if (enemyAI)
        enemyAI->RestartAI();
}

void SetBooleanAnimatorParameterOnEndCutscene::React() {
    if (animator)
        animator->SetBool(parameterName, valueToSet);
}

void ShowTextOnEndCutscene::React() {
    const Ref<IGameMessageView> view = ViewExtensions::GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews());
    if (view)
        Detach(view->ShowMessage(localizationService->GetLocalizedText(textToShow), ctProvider->GetToken(), noColor));
}

} // namespace Tolbarrows::Game::Cutscenes

namespace Tolbarrows::Game::Cutscenes::Events {

void CutsceneEventsReceiver::ActiveObject(Ref<SceneObject> object) {
    if (object)
        object->SetActive(true);
}

void CutsceneEventsReceiver::AchieveCheckableEvent(std::string name) {
    checkableEventsProvider->GetCheckableEvent(std::move(name))->Achieve();
}

void CutsceneEventsReceiver::FailCheckableEvent(std::string name) {
    checkableEventsProvider->GetCheckableEvent(std::move(name))->Fail();
}

void CutsceneEventsReceiver::AchieveOrFailCheckableEvent(std::string name) {
    // Held in a local because `name` is moved from here, and the test and the change must concern
    // the same event.
    const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(std::move(name));
    if (event->Achieved())
        event->Fail();
    else
        event->Achieve();
}

} // namespace Tolbarrows::Game::Cutscenes::Events
