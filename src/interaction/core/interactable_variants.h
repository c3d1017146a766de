#pragma once

#include "app/api/cancellation.h"
#include "interaction/api/interactable_component.h"
#include "platform/physics/character_controller.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "player/api/player.h"
#include "player/camera.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::Interaction {

/// A close-up through the telescope controls: narrow view and its own look limits until the player leaves it or
/// dies by accident. The use lasts as long as the close-up, and none of the object's reactions run.
class InteractableChangeCamera : public Interactable {
protected:
    Ref<::Tolbarrows::Game::Player::CameraParameters> camLimits;
    bool changeCameraPosition = false;
    Ref<Transform> cameraPosition;
    bool dropItem = true;
    bool removeFog = false;
    float desiredFov = 20;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<IPlayer> player;
    Ref<ISettings> settings;
    /// One for each close-up running; leaving completes them all.
    std::vector<CompletionSource<>> left;

    Task<> ItemResponseToInteraction(CancellationToken token) override;
    void OnDestroy() override;
    void Left();

public:
    COMPONENT(InteractableChangeCamera, Interactable, FIELD(camLimits), FIELD(changeCameraPosition),
              FIELD(cameraPosition), FIELD(dropItem), FIELD(removeFog), FIELD(desiredFov),
              SERVICE(gameInputControllerManager), SERVICE(player), SERVICE(settings));

    bool InCloseUp() const { return !left.empty(); }
};

/// Puts a material on one renderer at every use, then runs the plain response.
class InteractableChangeMaterial : public Interactable {
protected:
    Ref<Renderer> itemRenderer;
    Ref<Material> interactedMaterial;

    Task<> ItemResponseToInteraction(CancellationToken token) override;

public:
    COMPONENT(InteractableChangeMaterial, Interactable, FIELD(itemRenderer), FIELD(interactedMaterial));
};

/// Passes a use on to each of several interactables that applies at that moment, by their state and a checkable
/// event, and then to an after record; with none of them, to an if-not record. It is its object's only interactable.
class InteractableMultiple : public Component, public virtual IInteractable {
protected:
    bool disableOnInteract = false;
    bool disableColliderOnInteract = false;
    bool enabledItem = true;
    List<InteractableByCheckableEvent> interactableConditions;
    InteractableByCheckableEvent interactableEventAfterInteraction;
    InteractableByCheckableEvent interactableEventIfNotInteraction;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    /// The candidate whose use runs at the moment.
    Ref<Interactable> currentInteractable;

    bool Achieved(const std::string& eventName) const;
    /// A record applies when its event state is the one it asks for; one naming no interactable never does.
    bool Applies(const InteractableByCheckableEvent& record) const;
    void TryDisable();

public:
    COMPONENT(InteractableMultiple, Component, FIELD(disableOnInteract), FIELD(disableColliderOnInteract),
              FIELD(enabledItem), FIELD(interactableConditions), FIELD(interactableEventAfterInteraction),
              FIELD(interactableEventIfNotInteraction), SERVICE(checkableEventsProvider));

    bool Enabled() const override { return enabledItem; }
    void SetEnabled(bool enabled) override { enabledItem = enabled; }
    bool MetConditions() override;
    Task<bool> Interact(CancellationToken token) override;
    Task<bool> InteractWithoutCondition(CancellationToken token) override;
    void StopInteraction() override;
    Ref<Interactable> CurrentInteractable() const { return currentInteractable; }
};

/// Picks one interactable of a group for the whole load: using it runs one response, using any other the other.
class InteractResponseManager : public InteractableProviderBase {
    List<Ref<Interactable>> interactables;
    Ref<Interactable> selectedInteractableResponse;
    Ref<Interactable> notSelectedInteractableResponse;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<Interactable> selectedInteractable;

    void Start() override;
    void OnDestroy() override;
    void RespondSelected();
    void RespondNotSelected();

protected:
    Ref<IInteractable> GetInteractable() override { return selectedInteractable; }

public:
    COMPONENT(InteractResponseManager, InteractableProviderBase, FIELD(interactables),
              FIELD(selectedInteractableResponse), FIELD(notSelectedInteractableResponse), SERVICE(ctProvider));

    Ref<Interactable> SelectedInteractable() const { return selectedInteractable; }
};

} // namespace Tolbarrows::Game::Interaction
