#pragma once

#include "ai/api/damage.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "environment/api/noise.h"
#include "interaction/api/interactable_component.h"
#include "interaction/resets/resets.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game::Interaction {

/// Used by keeping it selected while the HUD's hold bar fills; only a full bar runs the response, and losing the
/// selection cancels the hold. `Interact` answers true however the hold ends.
class InteractableHoldTime : public Interactable {
protected:
    float holdingTime = 5;
    std::string audioName;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<IAudioProvider> audioProvider;
    /// From its start until the next `StopInteraction`, also once completed.
    std::optional<Tween> fill;

    Task<> ItemResponseToInteraction(CancellationToken token) override;
    virtual Task<> InteractionCompleted(CancellationToken token);
    Ref<Image> HoldingImage() const;

public:
    /// Raised by every `StopInteraction`, whether a hold was running or not.
    Event<> OnCancelHoldInteraction;

    COMPONENT(InteractableHoldTime, Interactable, FIELD(holdingTime), FIELD(audioName), SERVICE(canvasRoot),
              SERVICE(audioProvider));

    float HoldingTime() const { return holdingTime; }
    Task<bool> InteractWithoutCondition(CancellationToken token) override;
    void StopInteraction() override;
};

/// Needs several uses: the earlier ones only play the hit consequences of the object and its active children, the
/// last runs the response, and the count starts again.
class InteractableSeveralHits : public Interactable {
protected:
    int hitsToInteract = 3;
    int currentHits = 0;

    Task<> ItemResponseToInteraction(CancellationToken token) override;
    virtual Task<> InteractionCompleted(CancellationToken token);

public:
    COMPONENT(InteractableSeveralHits, Interactable, FIELD(hitsToInteract));

    int CurrentHits() const { return currentHits; }
};

/// The base of reactions to the moment an interactable of the same object has passed its conditions.
class OnInteractionBegin : public Component {
protected:
    Ref<IInteractable> interactable;

    void Start() override;
    void OnDestroy() override;

public:
    COMPONENT(OnInteractionBegin, Component);

    /// Returns at once; what takes time runs on by itself.
    virtual void DoOnInteractionBegin() = 0;
};

/// Answers each begin of the hold interactable of its object with one run at the next cancel of that hold.
class OnCancelHoldInteractionConsequence : public Component {
protected:
    Ref<InteractableHoldTime> interactableHoldTime;
    /// How many begins wait for a cancel.
    int armed = 0;

    void Start() override;
    void OnDestroy() override;
    virtual void DoOnCancelHoldInteraction() = 0;

public:
    COMPONENT(OnCancelHoldInteractionConsequence, Component);

    void DoOnInteractionBegin();
    void CancelHoldInteractionConsequence();
};

class AchieveCheckableEventOnCancelHoldInteraction : public OnCancelHoldInteractionConsequence {
    std::string checkableEventToCheck;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

protected:
    void DoOnCancelHoldInteraction() override;

public:
    COMPONENT(AchieveCheckableEventOnCancelHoldInteraction, OnCancelHoldInteractionConsequence,
              FIELD(checkableEventToCheck), SERVICE(checkableEventsProvider));
};

/// Activates the listed object nearest to the player; the first of equally near ones wins.
class ActiveClosestToPlayerObjectOnInteractionBegin : public OnInteractionBegin {
    List<Ref<SceneObject>> objetcsToCheckClosest;
    Ref<IPlayer> player;

public:
    COMPONENT(ActiveClosestToPlayerObjectOnInteractionBegin, OnInteractionBegin, FIELD(objetcsToCheckClosest),
              SERVICE(player));
    void DoOnInteractionBegin() override;
};

class InteractInteractableOnInteractionBegin : public OnInteractionBegin {
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(InteractInteractableOnInteractionBegin, OnInteractionBegin, FIELD(interactable), SERVICE(ctProvider));
    void DoOnInteractionBegin() override;
};

/// Moves an object along with the hold bar, and back to where it was once the bar is full or empty.
class MoveObjectOnHoldingInteractionBegin : public OnInteractionBegin {
    Ref<Transform> objectTransform;
    Ref<Transform> finalTransform;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;

    static Task<> Follow(Ref<MoveObjectOnHoldingInteractionBegin> self);

public:
    COMPONENT(MoveObjectOnHoldingInteractionBegin, OnInteractionBegin, FIELD(objectTransform), FIELD(finalTransform),
              SERVICE(canvasRoot));
    void DoOnInteractionBegin() override;
};

class PlaySoundOnInteractionBegin : public OnInteractionBegin {
    std::string audioName;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(PlaySoundOnInteractionBegin, OnInteractionBegin, FIELD(audioName), FIELD(noiseIntensity),
              SERVICE(audioProvider), SERVICE(noiseManager));
    void DoOnInteractionBegin() override;
};

/// Resets a resetable unless the capture device has completed its capture, after an optional wait.
class ResetResetableCapturerOnInteractionBegin : public OnInteractionBegin {
    Ref<ICapturer> capturer;
    Ref<Resetable> resetable;
    float waitSeconds = 0;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

    static Task<> ResetAfterWait(Ref<ResetResetableCapturerOnInteractionBegin> self);

public:
    COMPONENT(ResetResetableCapturerOnInteractionBegin, OnInteractionBegin, FIELD(capturer), FIELD(resetable),
              FIELD(waitSeconds), SERVICE(timeAdapter), SERVICE(ctProvider));
    void DoOnInteractionBegin() override;
};

/// Turns an object along with the hold bar; with `resetOnComplete` it turns back once the bar is full or empty.
class RotateObjectOnHoldingInteractionBegin : public OnInteractionBegin {
    Ref<Transform> objectTransform;
    Vector3 finalRotation;
    bool doLocalRotation = false;
    bool resetOnComplete = false;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;

    static Task<> Follow(Ref<RotateObjectOnHoldingInteractionBegin> self);

public:
    COMPONENT(RotateObjectOnHoldingInteractionBegin, OnInteractionBegin, FIELD(objectTransform), FIELD(finalRotation),
              FIELD(doLocalRotation), FIELD(resetOnComplete), SERVICE(canvasRoot));
    void DoOnInteractionBegin() override;
};

class ShowTextOnInteractionBegin : public OnInteractionBegin {
    std::string text;
    float duration = 0;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowTextOnInteractionBegin, OnInteractionBegin, FIELD(text), FIELD(duration), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(ctProvider));
    void DoOnInteractionBegin() override;
};

} // namespace Tolbarrows::Game::Interaction
