#pragma once

#include "app/api/cancellation.h"
#include "cutscenes/api/cutscenes.h"
#include "interaction/api/door_component.h"
#include "platform/physics/physics.h"

namespace Tolbarrows::Game::Interaction {

/// Opens another door; the use does not wait for it, and an open door is left alone.
class OpenDoorOnInteract : public OnInteract {
    Ref<SceneObject> doorObject;
    bool doAnimation = true;
    Ref<IOpenClose> door;

public:
    COMPONENT(OpenDoorOnInteract, OnInteract, FIELD(doorObject), FIELD(doAnimation));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// The base of the doors that follow a named cutscene; with no cutscene of that name it listens to nothing.
class DoorOnCutscene : public Component {
protected:
    std::string cutsceneName;
    Ref<ICutsceneManager> cutsceneManager;
    Ref<IOpenClose> door;
    Ref<ICutscene> cutscene;

    void FindCutscene();
    void OnDestroy() override;

public:
    COMPONENT(DoorOnCutscene, Component, FIELD(cutsceneName), SERVICE(cutsceneManager));
};

class CloseOnBeginCutscene : public DoorOnCutscene {
    void Awake() override;
    void Start() override;

public:
    COMPONENT(CloseOnBeginCutscene, DoorOnCutscene);
};

class CloseOnEndCutscene : public DoorOnCutscene {
    void Awake() override;

public:
    COMPONENT(CloseOnEndCutscene, DoorOnCutscene);
};

class OpenOnEndCutscene : public DoorOnCutscene {
    void Awake() override;

public:
    COMPONENT(OpenOnEndCutscene, DoorOnCutscene);
};

/// Shuts an open door, as a use would, when an enemy walks into its volume.
class CloseOnEnemyTriggerEnter : public Component, public virtual ITriggerListener {
    Ref<InteractableOpenClose> closable;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(CloseOnEnemyTriggerEnter, Component, FIELD(closable), SERVICE(ctProvider));
    void OnTriggerEnter(Collider& other) override;
};

} // namespace Tolbarrows::Game::Interaction
