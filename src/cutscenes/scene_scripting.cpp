/*
 * Gathers small scene components that react to checkable events, to the start of a game, to
 * triggers or to direct calls. The event followers share one base, whose `SubscribeEvent` routes
 * achievement and failure to the subclass's `DoOnAchieve` and `DoOnFail`. Some subscribe when they
 * start; others wait for the game restarter and hold the event between the start and the end of a
 * game. The remaining components stand alone, and several detach the task they start, so their
 * caller does not wait for it.
 */
#include "cutscenes/scene_scripting.h"
#include "app/api/scene_helpers.h"
#include "app/services/generic_utilities.h"
#include "interaction/api/conditions.h"
#include "player/api/input_views.h"
#include "player/external_moves.h"
#include "puzzles/api/route_conditions.h"

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"

namespace Tolbarrows {

namespace {
// Speeds up to this length count as standing still. Normalising a zero vector would divide by zero
// and yield a direction that is not a number.
constexpr float stillVelocity = 1e-5f;
} // namespace

// The provider is an optional service, so without it the component stays idle. A non-null
// `checkableEvent` afterwards marks that both handlers are attached.
void OnAchieveOrFailCheckableEventReaction::SubscribeEvent() {
    if (!checkableEventsProvider)
        return;
    checkableEvent = checkableEventsProvider->GetCheckableEvent(eventToCheckName);
    checkableEvent->OnAchieve.Subscribe(this, &OnAchieveOrFailCheckableEventReaction::DoOnAchieve);
    checkableEvent->OnFail.Subscribe(this, &OnAchieveOrFailCheckableEventReaction::DoOnFail);
}

void OnAchieveOrFailCheckableEventReaction::UnsubscribeEvent() {
    if (!checkableEvent)
        return;
    checkableEvent->OnAchieve.Unsubscribe(this, &OnAchieveOrFailCheckableEventReaction::DoOnAchieve);
    checkableEvent->OnFail.Unsubscribe(this, &OnAchieveOrFailCheckableEventReaction::DoOnFail);
    // Cleared so that a second call returns early, as happens when the object is destroyed after a
    // game has ended.
    checkableEvent = nullptr;
}

// Replaces the base `Start` without calling it, so the checkable event is not followed until a
// game start is raised.
void EnableOrDisableNavMeshObstacleOnAchieveCheckableEventOnStartGame::Start() {
    gameRestarter->OnStartGame.Subscribe(this, [this] { SubscribeEvent(); });
    gameRestarter->OnEndGame.Subscribe(this, [this] { UnsubscribeEvent(); });
}

void PlayOrStopSoundOnAchieveOrFailCheckableEvent::Start() {
    SubscribeEvent();
    // Chosen before the first `Play`, because both playing and stopping address the sound through
    // this transform.
    soundTransform = customTransform ? customTransform : Ref<::Engine::Transform>(Owner());
    if (playOnStart)
        Play();
}

// With `inverseEnabled` false, achieving plays and failing stops; with it true, achieving stops
// and failing plays. `playOnStart` ignores the flag.
void PlayOrStopSoundOnAchieveOrFailCheckableEvent::DoOnAchieve() {
    inverseEnabled ? Stop() : Play();
}

void PlayOrStopSoundOnAchieveOrFailCheckableEvent::DoOnFail() {
    inverseEnabled ? Play() : Stop();
}

void PlayOrStopSoundOnAchieveOrFailCheckableEvent::Play() {
    audioProvider->Play3DSoundFollowingTransform(soundName, soundTransform);
}

// Stops by transform and not by `soundName`, so other sounds playing on the same transform end
// too.
void PlayOrStopSoundOnAchieveOrFailCheckableEvent::Stop() {
    audioProvider->StopAll3DSoundOfTransform(soundTransform);
}

void PlaySoundAndFollowOnAchieveCheckableEvent::Start() {
    SubscribeEvent();
    TakeSoundTransform();
    if (playOnStart)
        Play();
}

void PlaySoundAndFollowOnAchieveCheckableEvent::TakeSoundTransform() {
    soundTransform = customTransform ? customTransform : Ref<::Engine::Transform>(Owner());
}

void PlaySoundAndFollowOnAchieveCheckableEvent::Play() {
    // The stop has to come first, since it covers the whole transform and would otherwise cut off
    // the sound just started.
    if (stopSoundsInTheSameTransform)
        audioProvider->StopAll3DSoundOfTransform(soundTransform);
    audioProvider->Play3DSoundFollowingTransform(soundName, soundTransform);
}

void PlaySoundAndFollowOnAchieveCheckableEvent::Stop() {
    audioProvider->StopAll3DSoundOfTransform(soundTransform);
}

void PlaySoundAndFollowOnAchieveCheckableEventWithGameStarterEvents::Start() {
    gameRestarter->OnStartGame.Subscribe(
        this, &PlaySoundAndFollowOnAchieveCheckableEventWithGameStarterEvents::HandleStartGame);
    gameRestarter->OnEndGame.Subscribe(this,
                                       &PlaySoundAndFollowOnAchieveCheckableEventWithGameStarterEvents::HandleEndGame);
}

// Covers destruction in the middle of a game, when the checkable event would still hold handlers
// of this object.
void PlaySoundAndFollowOnAchieveCheckableEventWithGameStarterEvents::OnDestroy() {
    HandleEndGame();
}

void PlaySoundAndFollowOnAchieveCheckableEventWithGameStarterEvents::HandleStartGame() {
    SubscribeEvent();
    TakeSoundTransform();
    if (playOnStart)
        Play();
}

// Ends the listening but not the sound: one that is already playing goes on.
void PlaySoundAndFollowOnAchieveCheckableEventWithGameStarterEvents::HandleEndGame() {
    UnsubscribeEvent();
}

void ChangeRandomMeshOnStart::Start() {
    // Without this return, the modulo below would divide by zero.
    if (meshes.Empty())
        return;
    Utils::ListExtensions::Shuffle(meshes);
    int next = 0;
    for (const Ref<SceneObject>& container : meshContainers) {
        if (!container)
            continue;
        if (const Ref<MeshRenderer> renderer = container->FindInChildren<MeshRenderer>())
            renderer->SetMesh(meshes[next]);
        // Wraps round the shuffled list: with 3 meshes, 5 containers get indices 0, 1, 2, 0, 1. A
        // container without a renderer still uses up its mesh, while a null container does not.
        next = (next + 1) % meshes.Count();
    }
}

// Copies the position and the angles once, so the item does not follow the transform afterwards.
// The source must already have an item when this is called.
void MoveItemToThisTransfom::MoveItem() {
    const Ref<SceneObject> item = appearItemSource->GetItem();
    item->SetPosition(transformToMoveItem->Position());
    item->SetEulerAngles(transformToMoveItem->EulerAngles());
}

void AnimateUVs::Update() {
    // Computed from the absolute time, not added up per frame, so the frame rate does not change
    // the speed. With `y` at 0.25 and a time of 10 this gives 2.5, and the remainder 0.5 becomes
    // the offset. A negative `y` gives -0.5, because `fmod` keeps the sign. The horizontal offset
    // is reset to 0 each time.
    const float scrolled = Time::Now() * y;
    riversMat->textureOffset = {0, std::fmod(scrolled, 1.0f)};
}

void SetNewConditionsToInteractable::SetNewConditions() {
    List<Ref<IConditionToInteract>> conditions;
    for (const Ref<SceneObject>& object : newConditions)
        if (const Ref<IConditionToInteract> condition = object ? object->Find<IConditionToInteract>() : nullptr)
            conditions.Add(condition);
    // Called even when nothing was found, in which case the interactable receives an empty list.
    interactable->SetNewConditions(std::move(conditions));
}

Ref<::Tolbarrows::Game::Interaction::Interactable> GetRandomInteractableFromList::RandomInteractableFromList() const {
    return Random::Pick(interactables);
}

void InteractInteractableOnEnable::OnEnable() {
    if (interactable)
        Detach(interactable->Interact(ctProvider->GetToken()));
}

Task<> StandPlayerUpOnInteract::DoOnInteract(CancellationToken token) {
    const Ref<::Tolbarrows::Game::Input::IGameInputController> controls =
        gameInputControllerManager->GameInputController();
    // Each step is awaited, so the bend-down button is shown after the stand-up one has finished
    // hiding, and the player rises last. A player already standing still gets the buttons swapped.
    co_await controls->StandUpInputView()->Hide(token);
    co_await controls->BendDownInputView()->Show(token);
    if (!player->IsStanding())
        co_await player->StandUp(token);
}

void InteractInteractableByRouteOnStartGame::Awake() {
    gameRestarter->OnStartGame.Subscribe(this, &InteractInteractableByRouteOnStartGame::HandleStartGame);
}

void InteractInteractableByRouteOnStartGame::OnEnable() {
    if (!interactable)
        interactable = Find<::Tolbarrows::Game::Interaction::Interactable>();
}

Task<> InteractInteractableByRouteOnStartGame::InteractOnRoute() {
    // The route is read before the delay and not checked again after it. With routes 1 and 3
    // listed and route 2 current, the task ends here without waiting; an empty list never matches.
    const int current = routeManager->CurrentRoute();
    if (!routes.Any(
            [current](const Ref<RouteConfiguration>& route) { return route && route->RouteIndex() == current; }))
        co_return;
    co_await Wait::RealSeconds(delay);
    if (interactable)
        Detach(interactable->Interact(ctProvider->GetToken()));
}

void MovePlayerOnTriggerEnter::OnTriggerEnter(Collider& other) {
    if (other.Owner().Tag() != "Player")
        return;
    const Ref<CharacterController> controller = other.Owner().Find<CharacterController>();
    if (!controller)
        return;
    const Ref<::Tolbarrows::Game::Player::ExternalMovesReceiver> receiver =
        controller->Find<::Tolbarrows::Game::Player::ExternalMovesReceiver>();
    if (!receiver)
        return;
    const Vector3 velocity = controller->Velocity();
    const Vector3 direction = glm::length(velocity) <= stillVelocity ? Vector3(0) : glm::normalize(velocity);
    // Detached so that the trigger callback returns at once while the move runs on for its
    // duration.
    Detach(receiver->ApplyMoveByDirection(distance, duration, direction, curve));
}

void ItemConditionManager::Awake() {
    for (const Ref<ItemSpawnCondition>& condition : itemSpawnConditions)
        if (const auto byRoute = condition.As<::Tolbarrows::Game::Items::Spawn::IItemSpawnRouteCondition>())
            byRoute->InitializeAsset(routeManager);
}

} // namespace Tolbarrows
