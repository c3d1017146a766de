#pragma once

#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "cutscenes/scene_scripting.h"
#include "environment/api/counters.h"
#include "environment/api/noise.h"
#include "interaction/api/codes.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "interaction/core/holds.h"
#include "interaction/items/containers.h"
#include "state/api/checkable_events.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game::Interaction {

/// One step of a sequence. A one-time step is skipped once it has run to its end.
struct RepetibleInteractionConsequence {
    Ref<OnInteract> interactionConsequence;
    bool repeatConsequenceEachTime = false;
    /// Not saved: every load starts with no step done.
    bool Done = false;

    RECORD(FIELD(interactionConsequence), FIELD(repeatConsequenceEachTime));

    Ref<OnInteract> InteractionConsequence() const { return interactionConsequence; }
    bool RepeatConsequenceEachTime() const { return repeatConsequenceEachTime; }
};

/// Runs its steps one after another. A listed step on the interactable's own object also runs in the object's fan-out,
/// beside the sequence, so listed steps belong on a child.
class OnInteractSequence : public OnInteract, public virtual Environment::ICancellableSequence {
    List<RepetibleInteractionConsequence> onInteractConsequences;
    bool cancelled = false;

public:
    COMPONENT(OnInteractSequence, OnInteract, FIELD(onInteractConsequences), OPERATION(CancelSequence));

    Task<> DoOnInteract(CancellationToken token) override;
    /// Stops after the step that runs now; a later run starts from the first step again.
    void CancelSequence() override;
};

/// Counts achievements and failures heard since it started, not the events' states: an event achieved before, or
/// twice, counts as it was heard.
class InteractIfMultipleCheckableEventsAchievedOrFailed : public OnInteract {
    List<std::string> eventsToCheckName;
    Ref<Interactable> achievedInteractable;
    Ref<Interactable> failedInteractable;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    int count = 0;

    void Start() override;

public:
    COMPONENT(InteractIfMultipleCheckableEventsAchievedOrFailed, OnInteract, FIELD(eventsToCheckName),
              FIELD(achievedInteractable), FIELD(failedInteractable), SERVICE(checkableEventsProvider));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Swaps another interactable's conditions: once with `meetOnce`, at every use without.
class ChangeConditionsOnInteract : public OnInteract {
    Ref<::Tolbarrows::SetNewConditionsToInteractable> interactable;
    bool meetOnce = false;
    bool changed = false;

public:
    COMPONENT(ChangeConditionsOnInteract, OnInteract, FIELD(interactable), FIELD(meetOnce));

    Task<> DoOnInteract(CancellationToken token) override;
};

class DisableInteractableOnInteract : public OnInteract {
    Ref<Interactable> interactable;

public:
    COMPONENT(DisableInteractableOnInteract, OnInteract, FIELD(interactable));

    Task<> DoOnInteract(CancellationToken token) override;
};

class EnableInteractableOnInteract : public OnInteract {
    Ref<Interactable> interactable;

public:
    COMPONENT(EnableInteractableOnInteract, OnInteract, FIELD(interactable));

    Task<> DoOnInteract(CancellationToken token) override;
};

class EnableMultipleInteractableOnInteract : public OnInteract {
    List<Ref<Interactable>> interactables;

public:
    COMPONENT(EnableMultipleInteractableOnInteract, OnInteract, FIELD(interactables));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Uses those of its list that are active in the hierarchy, without waiting. A plain component, so reaction lists typed
/// on the base cannot hold it.
class InteractActiveFromListOnInteract : public Component, public virtual IOnInteract {
public:
    List<Ref<Interactable>> interactables;

    COMPONENT(InteractActiveFromListOnInteract, Component, FIELD(interactables));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Uses another interactable, conditions included, without waiting for it.
class InteractInteractableOnInteract : public OnInteract {
    Ref<Interactable> interactable;

public:
    COMPONENT(InteractInteractableOnInteract, OnInteract, FIELD(interactable));

    Ref<Interactable> InteractableElement() const { return interactable; }
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Waits in game time that no cancellation cuts short, then uses the other interactable without waiting for it.
class InteractInteractableWithDelayOnInteract : public OnInteract {
    Ref<Interactable> interactable;
    float delay = 0;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(InteractInteractableWithDelayOnInteract, OnInteract, FIELD(interactable), FIELD(delay),
              SERVICE(timeAdapter));

    Ref<Interactable> InteractableElement() const { return interactable; }
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Uses one of its list at random and lasts as long as that use.
class InteractRandomInteractableOnInteract : public OnInteract {
    List<Ref<Interactable>> interactables;

public:
    COMPONENT(InteractRandomInteractableOnInteract, OnInteract, FIELD(interactables));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Brings its object's item source's item into play at the interactable that a provider stands for.
class SpawnItemOnInteractableOnInteract : public OnInteract {
    Ref<InteractableProviderBase> interactableProvider;
    Ref<IAppearItemSource> appearItemSource;

    void Start() override;

public:
    COMPONENT(SpawnItemOnInteractableOnInteract, OnInteract, FIELD(interactableProvider));

    Ref<InteractableProviderBase> InteractableProvider() const { return interactableProvider; }
    Task<> DoOnInteract(CancellationToken token) override;
};

/// A hold let go too soon: the object's sounds stop, one plays, and a noise is made there.
class PlaySoundOnCancelHoldInteraction : public OnCancelHoldInteractionConsequence {
    std::string audioName;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;

protected:
    void DoOnCancelHoldInteraction() override;

public:
    COMPONENT(PlaySoundOnCancelHoldInteraction, OnCancelHoldInteractionConsequence, FIELD(audioName),
              FIELD(noiseIntensity), SERVICE(audioProvider), SERVICE(noiseManager));
};

/// A hold let go too soon puts a line on the HUD. Without a message view the failure is logged.
class ShowTextOnCancelHoldInteraction : public OnCancelHoldInteractionConsequence {
    std::string text;
    float duration = 0;
    Ref<ILocalizationService> localizationService;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> ctProvider;

protected:
    void DoOnCancelHoldInteraction() override;

public:
    COMPONENT(ShowTextOnCancelHoldInteraction, OnCancelHoldInteractionConsequence, FIELD(text), FIELD(duration),
              SERVICE(localizationService), SERVICE(canvasRoot), SERVICE(ctProvider));
};

/// Turns the fill counts of its object's vessel into a code, such as "102", and achieves when it is the registered one.
/// It never fails the event.
class AchieveOrFailCheckableEventOnCompleteCheckableEventsAmount : public Component {
    std::string eventToAchieveOrFailName;
    std::string passwordID;
    Ref<IFillable> fillable;
    Ref<IPasswordsProvider> passwordsProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override;
    void HandleFill();

public:
    COMPONENT(AchieveOrFailCheckableEventOnCompleteCheckableEventsAmount, Component, FIELD(eventToAchieveOrFailName),
              FIELD(passwordID), SERVICE(passwordsProvider), SERVICE(checkableEventsProvider));
};

/// Turns how many of each listed item a container holds into a code; the event follows whether it is the registered
/// one, both ways.
class AchieveOrFailCheckableEventOnFulfillGrabbables : public Component {
    std::string eventToAchieveOrFailName;
    std::string passwordID;
    List<std::string> grabbableItemIdentifiers;
    Ref<GrabbablesContainer> container;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IPasswordsProvider> passwordsProvider;

    void Awake() override;
    void Check();

public:
    COMPONENT(AchieveOrFailCheckableEventOnFulfillGrabbables, Component, FIELD(eventToAchieveOrFailName),
              FIELD(passwordID), FIELD(grabbableItemIdentifiers), FIELD(container), SERVICE(checkableEventsProvider),
              SERVICE(passwordsProvider));
};

} // namespace Tolbarrows::Game::Interaction
