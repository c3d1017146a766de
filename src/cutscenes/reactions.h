#pragma once

#include "ai/brain/basic_ai.h"
#include "ai/damage/killable.h"
#include "app/api/audio_zones.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "cutscenes/api/cutscenes.h"
#include "interaction/api/interactable_component.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"

namespace Tolbarrows::Game::Cutscenes {

/// The base of the reactions to one cutscene of the manager's list, found by name: the first of that name, and none
/// when no cutscene has it, which leaves the reaction idle. Subclasses listen from their creation or their start.
class NamedCutsceneReaction : public Component {
protected:
    std::string cutsceneName;
    Ref<ICutscene> cutscene;
    Ref<ICutsceneManager> cutsceneManager;

    /// Finds the cutscene and listens to its begin or its end.
    void Listen(bool toBegin);
    /// Called on every raise until the reaction stops listening.
    virtual void React() = 0;
    void StopListening();

public:
    COMPONENT(NamedCutsceneReaction, Component, FIELD(cutsceneName), SERVICE(cutsceneManager));

private:
    Subscription subscription = Subscription::none;
    bool listensToBegin = false;
};

/// A reaction that listens from its creation.
class CutsceneReactionOnCreate : public NamedCutsceneReaction {
protected:
    virtual bool ToBegin() const = 0;
    void Awake() override { Listen(ToBegin()); }

public:
    COMPONENT(CutsceneReactionOnCreate, NamedCutsceneReaction);
};

/// A reaction that listens from its start.
class CutsceneReactionOnStart : public NamedCutsceneReaction {
protected:
    virtual bool ToBegin() const = 0;
    void Start() override { Listen(ToBegin()); }

public:
    COMPONENT(CutsceneReactionOnStart, NamedCutsceneReaction);
};

/// Achieves its event at the cutscene's first begin only.
class AchieveCheckableEventOnBeginCutscene final : public CutsceneReactionOnCreate {
    std::string checkableEvent;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    bool ToBegin() const override { return true; }
    void React() override;

public:
    COMPONENT(AchieveCheckableEventOnBeginCutscene, CutsceneReactionOnCreate, FIELD(checkableEvent),
              SERVICE(checkableEventsProvider));
};

class AchieveCheckableEventOnEndCutscene final : public CutsceneReactionOnCreate {
    std::string checkableEvent;
    bool achieveOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    bool ToBegin() const override { return false; }
    void React() override;

public:
    COMPONENT(AchieveCheckableEventOnEndCutscene, CutsceneReactionOnCreate, FIELD(checkableEvent), FIELD(achieveOnce),
              SERVICE(checkableEventsProvider));
};

/// Activates its own object when it is inactive; deactivates it when it is active only with `unactiveIfActived`.
class ActiveObjectOnBeginCutscene final : public CutsceneReactionOnCreate {
    bool unactiveIfActived = true;

    bool ToBegin() const override { return true; }
    void React() override;

public:
    COMPONENT(ActiveObjectOnBeginCutscene, CutsceneReactionOnCreate, FIELD(unactiveIfActived));
};

class ActiveObjectOnEndCutscene final : public CutsceneReactionOnStart {
    bool unactiveIfActived = true;

    bool ToBegin() const override { return false; }
    void React() override;

public:
    COMPONENT(ActiveObjectOnEndCutscene, CutsceneReactionOnStart, FIELD(unactiveIfActived));
};

class ActiveOtherObjectsOnBeginCutscene final : public CutsceneReactionOnStart {
    bool unactiveIfActived = true;
    List<Ref<SceneObject>> objectsToActive;

    bool ToBegin() const override { return true; }
    void React() override;

public:
    COMPONENT(ActiveOtherObjectsOnBeginCutscene, CutsceneReactionOnStart, FIELD(unactiveIfActived),
              FIELD(objectsToActive));
};

class ActiveOtherObjectsOnEndCutscene final : public CutsceneReactionOnCreate {
    bool unactiveIfActived = true;
    bool unactiveAnyways = false;
    List<Ref<SceneObject>> objectsToActive;

    bool ToBegin() const override { return false; }
    void React() override;

public:
    COMPONENT(ActiveOtherObjectsOnEndCutscene, CutsceneReactionOnCreate, FIELD(unactiveIfActived),
              FIELD(unactiveAnyways), FIELD(objectsToActive));
};

/// Moves the direct children of an object, not the object or deeper descendants, to a layer.
class ChangeLayerOfObjectOnBeginCutscene final : public CutsceneReactionOnStart {
    Ref<SceneObject> objectToChangeLayer;
    std::string changeLayerName;

    bool ToBegin() const override { return true; }
    void React() override;

public:
    COMPONENT(ChangeLayerOfObjectOnBeginCutscene, CutsceneReactionOnStart, FIELD(objectToChangeLayer),
              FIELD(changeLayerName));
};

class ChangeLayerOfObjectOnEndCutscene final : public CutsceneReactionOnCreate {
    Ref<SceneObject> objectToChangeLayer;
    std::string changeLayerName;

    bool ToBegin() const override { return false; }
    void React() override;

public:
    COMPONENT(ChangeLayerOfObjectOnEndCutscene, CutsceneReactionOnCreate, FIELD(objectToChangeLayer),
              FIELD(changeLayerName));
};

class ChangeSkyboxOnBeginCutscene final : public CutsceneReactionOnCreate {
    Ref<Material> skybox;

    bool ToBegin() const override { return true; }
    void React() override;

public:
    COMPONENT(ChangeSkyboxOnBeginCutscene, CutsceneReactionOnCreate, FIELD(skybox));
};

/// The base of the two reactions to every cutscene of the manager: each begin is paired with the next end.
class EveryCutsceneReaction : public Component {
protected:
    Ref<ICutsceneManager> cutsceneManager;

    void ListenForBegin();
    virtual void DoOnBegin() = 0;
    virtual void DoOnEnd() = 0;

public:
    COMPONENT(EveryCutsceneReaction, Component, SERVICE(cutsceneManager));

private:
    void HandleBegin();
    void HandleEnd();
};

/// Puts a camera at another depth while a cutscene plays; a missing camera is left out.
class ChangeCameraDepthOnCutscenesBegin final : public EveryCutsceneReaction {
    Ref<Camera> cameraToChangeDepth;
    float newDepth = 0;
    float previousDepth = 0;

    void Awake() override;
    void DoOnBegin() override;
    void DoOnEnd() override;

public:
    COMPONENT(ChangeCameraDepthOnCutscenesBegin, EveryCutsceneReaction, FIELD(cameraToChangeDepth), FIELD(newDepth));
};

class DisableAudiolistenerOnCutscenes final : public EveryCutsceneReaction {
    Ref<AudioListener> audioListener;

    void Start() override { ListenForBegin(); }
    void DoOnBegin() override;
    void DoOnEnd() override;

public:
    COMPONENT(DisableAudiolistenerOnCutscenes, EveryCutsceneReaction, FIELD(audioListener));
};

class EnableRigidbodyOnBeginCutscene final : public CutsceneReactionOnStart {
    Ref<Rigidbody> rb;

    bool ToBegin() const override { return true; }
    void React() override;

public:
    COMPONENT(EnableRigidbodyOnBeginCutscene, CutsceneReactionOnStart, FIELD(rb));
};

/// Starts a use of the interactable, under its conditions; nobody waits for it or hears of its failure.
class InteractInteractableOnBeginCutscene final : public CutsceneReactionOnStart {
    Ref<::Tolbarrows::Game::Interaction::Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

    bool ToBegin() const override { return true; }
    void React() override;

public:
    COMPONENT(InteractInteractableOnBeginCutscene, CutsceneReactionOnStart, FIELD(interactable), SERVICE(ctProvider));
};

class InteractInteractableOnEndCutscene final : public CutsceneReactionOnStart {
    Ref<::Tolbarrows::Game::Interaction::Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

    bool ToBegin() const override { return false; }
    void React() override;

public:
    COMPONENT(InteractInteractableOnEndCutscene, CutsceneReactionOnStart, FIELD(interactable), SERVICE(ctProvider));
};

/// Marks the enemy dead without any death sequence.
class KillEnemyOnBeginCutscene final : public CutsceneReactionOnCreate {
    Ref<::Tolbarrows::Game::IA::Enemy::KillableEnemy> killableEnemy;

    bool ToBegin() const override { return true; }
    void React() override;

public:
    COMPONENT(KillEnemyOnBeginCutscene, CutsceneReactionOnCreate, FIELD(killableEnemy));
};

class MovePlayerToTransformOnBeginCutscene final : public CutsceneReactionOnStart {
    Ref<::Engine::Transform> targetTransform;
    Ref<IPlayer> player;

    bool ToBegin() const override { return true; }
    void React() override;

public:
    COMPONENT(MovePlayerToTransformOnBeginCutscene, CutsceneReactionOnStart, FIELD(targetTransform), SERVICE(player));
};

class PlayAmbienceSoundOnBeginCutscene final : public CutsceneReactionOnStart {
    Ref<IAudioZone> audioZone;
    Ref<ICancellationTokenProvider> ctProvider;

    bool ToBegin() const override { return true; }
    void React() override;

public:
    COMPONENT(PlayAmbienceSoundOnBeginCutscene, CutsceneReactionOnStart, FIELD(audioZone), SERVICE(ctProvider));
};

/// Cancels the enemy's death at the end, and restarts its brain 200 ms of game time later.
class ResetEnemyOnEndCutscene final : public CutsceneReactionOnStart {
    Ref<::Tolbarrows::Game::IA::Enemy::BasicAI> enemyAI;
    Ref<::Tolbarrows::Game::IA::Enemy::KillableEnemy> killableEnemy;
    Ref<ITimeAdapter> timeAdapter;

    bool ToBegin() const override { return false; }
    void React() override;
    Task<> Reset();

public:
    COMPONENT(ResetEnemyOnEndCutscene, CutsceneReactionOnStart, FIELD(enemyAI), FIELD(killableEnemy),
              SERVICE(timeAdapter));
};

/// Listens to the end of its cutscene and sends nothing yet.
class SendAnalyticEventOnEndCutscene final : public CutsceneReactionOnStart {
    Ref<ISettings> settings;

    bool ToBegin() const override { return false; }
    void React() override {}

public:
    COMPONENT(SendAnalyticEventOnEndCutscene, CutsceneReactionOnStart, SERVICE(settings));
};

class SetBooleanAnimatorParameterOnEndCutscene final : public CutsceneReactionOnStart {
    Ref<Animator> animator;
    std::string parameterName;
    bool valueToSet = true;

    bool ToBegin() const override { return false; }
    void React() override;

public:
    COMPONENT(SetBooleanAnimatorParameterOnEndCutscene, CutsceneReactionOnStart, FIELD(animator), FIELD(parameterName),
              FIELD(valueToSet));
};

/// Shows a localised text on the HUD's message line, in its own colour and for its own time.
class ShowTextOnEndCutscene final : public CutsceneReactionOnStart {
    std::string textToShow;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;

    bool ToBegin() const override { return false; }
    void React() override;

public:
    COMPONENT(ShowTextOnEndCutscene, CutsceneReactionOnStart, FIELD(textToShow), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(ctProvider));
};

class UnactiveObjectOnBeginCutscene final : public CutsceneReactionOnCreate {
    bool ToBegin() const override { return true; }
    void React() override { Owner().SetActive(false); }

public:
    COMPONENT(UnactiveObjectOnBeginCutscene, CutsceneReactionOnCreate);
};

} // namespace Tolbarrows::Game::Cutscenes

namespace Tolbarrows::Game::Cutscenes::Events {

/// What the signals of a cutscene's sequence may call: activating objects and setting checkable events. A call to
/// `ActiveObject` is written without an argument, so that it receives the object that a scene-object marker raises.
class CutsceneEventsReceiver final : public Component {
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(CutsceneEventsReceiver, Component, SERVICE(checkableEventsProvider), OPERATION(ActiveObject),
              OPERATION(AchieveCheckableEvent), OPERATION(FailCheckableEvent), OPERATION(AchieveOrFailCheckableEvent));

    void ActiveObject(Ref<SceneObject> object);
    void AchieveCheckableEvent(std::string name);
    void FailCheckableEvent(std::string name);
    /// Fails an achieved event, achieves any other.
    void AchieveOrFailCheckableEvent(std::string name);
};

} // namespace Tolbarrows::Game::Cutscenes::Events
