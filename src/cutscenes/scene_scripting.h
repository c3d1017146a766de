#pragma once

#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/item_data.h"
#include "app/api/routes.h"
#include "app/api/session.h"
#include "cutscenes/api/cutscenes.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "player/api/controls.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/route_configuration.h"

#include "platform/core/curve.h"
#include "platform/navigation/nav_mesh_components.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace Tolbarrows {

/// Where a downloaded channel logo goes in a texture: scaled to `logoSizeX` × `logoSizeY` pixels, with its corner at
/// (`writeX`, `writeY`).
struct WriteYoutuberLogoData {
    int writeX = 0;
    int writeY = 0;
    int logoSizeX = 0;
    int logoSizeY = 0;

    RECORD(FIELD(writeX), FIELD(writeY), FIELD(logoSizeX), FIELD(logoSizeY));
};

/// The base of the helpers that follow the achievement and the failure of one named checkable event from their start.
class OnAchieveOrFailCheckableEventReaction : public Component {
protected:
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICheckableSimpleEvent> checkableEvent;

    void SubscribeEvent();
    void UnsubscribeEvent();
    virtual void DoOnAchieve() = 0;
    virtual void DoOnFail() = 0;

public:
    COMPONENT(OnAchieveOrFailCheckableEventReaction, Component, FIELD(eventToCheckName),
              OPTIONAL_SERVICE(checkableEventsProvider));
};

class EnableOrDisableCarveOnAchieveOrFailCheckableEvent final : public OnAchieveOrFailCheckableEventReaction {
    Ref<NavMeshObstacle> obstacle;
    bool setCarveOnAchieve = true;

    void Start() override { SubscribeEvent(); }
    void DoOnAchieve() override { obstacle->SetCarving(setCarveOnAchieve); }
    void DoOnFail() override { obstacle->SetCarving(!setCarveOnAchieve); }

public:
    COMPONENT(EnableOrDisableCarveOnAchieveOrFailCheckableEvent, OnAchieveOrFailCheckableEventReaction, FIELD(obstacle),
              FIELD(setCarveOnAchieve));
};

class EnableOrDisableNavMeshObstacleOnAchieveCheckableEvent : public OnAchieveOrFailCheckableEventReaction {
protected:
    Ref<NavMeshObstacle> navMeshObstacle;
    bool stateToApply = false;

    void Start() override { SubscribeEvent(); }
    void DoOnAchieve() override { navMeshObstacle->EnableComponent(stateToApply); }
    void DoOnFail() override { navMeshObstacle->EnableComponent(!stateToApply); }

public:
    COMPONENT(EnableOrDisableNavMeshObstacleOnAchieveCheckableEvent, OnAchieveOrFailCheckableEventReaction,
              FIELD(navMeshObstacle), FIELD(stateToApply));
};

/// The same, listening to the event only between the start and the end of each game.
class EnableOrDisableNavMeshObstacleOnAchieveCheckableEventOnStartGame final
    : public EnableOrDisableNavMeshObstacleOnAchieveCheckableEvent {
    Ref<IGameRestarter> gameRestarter;

    void Start() override;

public:
    COMPONENT(EnableOrDisableNavMeshObstacleOnAchieveCheckableEventOnStartGame,
              EnableOrDisableNavMeshObstacleOnAchieveCheckableEvent, SERVICE(gameRestarter));
};

/// Plays a sound following a transform on achievement and stops it on failure, or the other way round with
/// `inverseEnabled`.
class PlayOrStopSoundOnAchieveOrFailCheckableEvent final : public OnAchieveOrFailCheckableEventReaction {
    std::string soundName;
    bool playOnStart = false;
    Ref<::Engine::Transform> customTransform;
    bool inverseEnabled = false;
    Ref<IAudioProvider> audioProvider;
    Ref<::Engine::Transform> soundTransform;

    void Start() override;
    void DoOnAchieve() override;
    void DoOnFail() override;
    void Play();
    void Stop();

public:
    COMPONENT(PlayOrStopSoundOnAchieveOrFailCheckableEvent, OnAchieveOrFailCheckableEventReaction, FIELD(soundName),
              FIELD(playOnStart), FIELD(customTransform), FIELD(inverseEnabled), SERVICE(audioProvider));
};

/// Plays a sound following a transform at each achievement, by default stopping the transform's sounds first so that
/// one plays at a time; a failure stops them. A reaction may rename the sound.
class PlaySoundAndFollowOnAchieveCheckableEvent : public OnAchieveOrFailCheckableEventReaction,
                                                  public virtual ::Tolbarrows::Game::Data::IModificableString {
protected:
    std::string soundName;
    bool playOnStart = false;
    Ref<::Engine::Transform> customTransform;
    bool stopSoundsInTheSameTransform = true;
    Ref<IAudioProvider> audioProvider;
    Ref<::Engine::Transform> soundTransform;

    void Start() override;
    void DoOnAchieve() override { Play(); }
    void DoOnFail() override { Stop(); }
    void TakeSoundTransform();
    void Play();
    void Stop();

public:
    COMPONENT(PlaySoundAndFollowOnAchieveCheckableEvent, OnAchieveOrFailCheckableEventReaction, FIELD(soundName),
              FIELD(playOnStart), FIELD(customTransform), FIELD(stopSoundsInTheSameTransform), SERVICE(audioProvider));

    void SetStringValue(std::string value) override { soundName = std::move(value); }
};

class PlaySoundAndFollowOnAchieveCheckableEventWithGameStarterEvents final
    : public PlaySoundAndFollowOnAchieveCheckableEvent {
    Ref<IGameRestarter> gameRestarter;

    void Start() override;
    void OnDestroy() override;
    void HandleStartGame();
    void HandleEndGame();

public:
    COMPONENT(PlaySoundAndFollowOnAchieveCheckableEventWithGameStarterEvents, PlaySoundAndFollowOnAchieveCheckableEvent,
              SERVICE(gameRestarter));
};

/// Names an audio custom event to fire at this object on each achievement. The sound system has no custom events, so
/// nothing is fired yet.
class FireCustomEventOnAchieveCheckableEvent final : public OnAchieveOrFailCheckableEventReaction {
    std::string customEventName;

    void Start() override { SubscribeEvent(); }
    void DoOnAchieve() override {}
    void DoOnFail() override {}

public:
    COMPONENT(FireCustomEventOnAchieveCheckableEvent, OnAchieveOrFailCheckableEventReaction, FIELD(customEventName));
};

/// Gives the first mesh renderer in or below each container a mesh of the shuffled list, starting over when the list
/// runs out.
class ChangeRandomMeshOnStart final : public Component {
    List<Ref<Mesh>> meshes;
    List<Ref<SceneObject>> meshContainers;

    void Start() override;

public:
    COMPONENT(ChangeRandomMeshOnStart, Component, FIELD(meshes), FIELD(meshContainers));
};

class MoveItemToThisTransfom final : public Component {
    Ref<::Engine::Transform> transformToMoveItem;
    Ref<::Tolbarrows::Game::Interaction::IAppearItemSource> appearItemSource;

public:
    COMPONENT(MoveItemToThisTransfom, Component, FIELD(transformToMoveItem), FIELD(appearItemSource),
              OPERATION(MoveItem));

    void MoveItem();
    Ref<::Engine::Transform> TransformToMoveItem() const { return transformToMoveItem; }
};

/// Scrolls a material's main texture vertically with game time.
class AnimateUVs final : public Component {
    Ref<Material> riversMat;
    float y = 0;

    void Update() override;

public:
    COMPONENT(AnimateUVs, Component, FIELD(riversMat), FIELD(y));
};

/// Replaces an interactable's conditions with the first condition of each listed object, skipping objects without
/// one.
class SetNewConditionsToInteractable final : public Component {
    List<Ref<SceneObject>> newConditions;
    Ref<::Tolbarrows::Game::Interaction::Interactable> interactable;

public:
    COMPONENT(SetNewConditionsToInteractable, Component, FIELD(newConditions), FIELD(interactable),
              OPERATION(SetNewConditions));

    void SetNewConditions();
};

class FailEventOnFailMultipleCheckableEvents final : public Component {
public:
    COMPONENT(FailEventOnFailMultipleCheckableEvents, Component);
};

class GetRandomInteractableFromList final : public Component {
    List<Ref<::Tolbarrows::Game::Interaction::Interactable>> interactables;

public:
    COMPONENT(GetRandomInteractableFromList, Component, FIELD(interactables));

    /// Throws for an empty list.
    Ref<::Tolbarrows::Game::Interaction::Interactable> RandomInteractableFromList() const;
    const List<Ref<::Tolbarrows::Game::Interaction::Interactable>>& AllInteractablesFromList() const {
        return interactables;
    }
};

class InteractInteractableOnEnable final : public Component {
    Ref<::Tolbarrows::Game::Interaction::Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

    void OnEnable() override;

public:
    COMPONENT(InteractInteractableOnEnable, Component, FIELD(interactable), SERVICE(ctProvider));
};

/// Stands the player up when used: the stand-up button goes, the bend-down one comes, and a crouching player rises.
class StandPlayerUpOnInteract final : public ::Tolbarrows::Game::Interaction::OnInteract {
    Ref<::Tolbarrows::Game::Input::IGameInputControllerManager> gameInputControllerManager;
    Ref<IPlayer> player;

public:
    COMPONENT(StandPlayerUpOnInteract, OnInteract, SERVICE(gameInputControllerManager), SERVICE(player));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// At each start of a game on one of its routes, uses an interactable after a delay of real time, which a pause does
/// not hold up.
class InteractInteractableByRouteOnStartGame final : public Component {
    Ref<::Tolbarrows::Game::Interaction::Interactable> interactable;
    int delay = 0;
    List<Ref<RouteConfiguration>> routes;
    Ref<IGameRestarter> gameRestarter;
    Ref<IRouteManager> routeManager;
    Ref<ICancellationTokenProvider> ctProvider;

    void Awake() override;
    void OnEnable() override;
    void HandleStartGame() { Detach(InteractOnRoute()); }
    Task<> InteractOnRoute();

public:
    COMPONENT(InteractInteractableByRouteOnStartGame, Component, FIELD(interactable), FIELD(delay), FIELD(routes),
              SERVICE(gameRestarter), SERVICE(routeManager), SERVICE(ctProvider));
};

/// Bounces the player back against the way it walked in.
class MovePlayerOnTriggerEnter final : public Component, public virtual ITriggerListener {
    Curve curve;
    float distance = 0.2f;
    float duration = 0.2f;

public:
    COMPONENT(MovePlayerOnTriggerEnter, Component, FIELD(curve), FIELD(distance), FIELD(duration));

    void OnTriggerEnter(Collider& other) override;
};

/// Hands the route manager to the item-spawn conditions that depend on the route.
class ItemConditionManager final : public Component {
    List<Ref<ItemSpawnCondition>> itemSpawnConditions;
    Ref<IRouteManager> routeManager;

    void Awake() override;

public:
    COMPONENT(ItemConditionManager, Component, FIELD(itemSpawnConditions), SERVICE(routeManager));
};

} // namespace Tolbarrows
