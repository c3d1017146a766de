/*
 * Starts interactions, and a few player effects, from things that happen in the game: checkable
 * events, component start or enabling, trigger volumes, projectile hits, shocks and settings
 * changes. The usual path is a subscription in `Start` or an engine callback, then a handler that
 * detaches `Interact` with a token from the provider, so the source of the event is not held up.
 * Interactables are either found on the same object or assigned as a field. The closing classes
 * are consequences of a hit on an interactable and return a task that a caller can wait for.
 */
#include "interaction/api/triggers.h"
#include "ai/api/damage.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "environment/api/counters.h"
#include "environment/api/hit_contracts.h"
#include "interaction/api/interactable_component.h"
#include "platform/animation/clip_player.h"
#include "platform/physics/character_controller.h"
#include "platform/render/particles.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/state_reactions.h"

namespace Tolbarrows::Game::Interaction {

namespace {

/// The player's character: a character controller with the player on its object or above.
Ref<IPlayer> PlayerOf(Collider& collider) {
    // The type test comes first, so a collider of another kind gives null even when it sits under
    // the player.
    if (!dynamic_cast<CharacterController*>(&collider))
        return nullptr;
    return collider.Owner().FindInParent<IPlayer>();
}

} // namespace

/// Interacts with the interactable of its own object at each achievement of the event, from its first frame on.
class InteractOnAchieveCheckableEvent : public Component {
    std::string eventToCheckName;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IInteractable> interactable;

    // `Find` runs before the subscription because the handler uses `interactable` without testing
    // it; the object must carry one.
    void Start() override {
        interactable = Find<IInteractable>();
        checkableEventsProvider->GetCheckableEvent(eventToCheckName)
            ->OnAchieve.Subscribe(this, &InteractOnAchieveCheckableEvent::HandleAchieve);
    }
    void HandleAchieve() { Detach(interactable->Interact(ctProvider->GetToken())); }

public:
    COMPONENT(InteractOnAchieveCheckableEvent, Component, FIELD(eventToCheckName), SERVICE(ctProvider),
              SERVICE(checkableEventsProvider));
};

// Counterpart for failures: the subscription is to `OnFail`, so achievements of the same event
// pass unnoticed.
class InteractOnFailCheckableEvent : public Component {
    std::string eventToCheckName;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IInteractable> interactable;

    void Start() override {
        interactable = Find<IInteractable>();
        checkableEventsProvider->GetCheckableEvent(eventToCheckName)
            ->OnFail.Subscribe(this, &InteractOnFailCheckableEvent::HandleFail);
    }
    void HandleFail() { Detach(interactable->Interact(ctProvider->GetToken())); }

public:
    COMPONENT(InteractOnFailCheckableEvent, Component, FIELD(eventToCheckName), SERVICE(ctProvider),
              SERVICE(checkableEventsProvider));
};

/// Counts afresh at each notification, so a name listed twice counts twice.
class InteractOnAchieveMultipleCheckableEvents : public Component {
    List<std::string> eventsToCheckName;
    // When set, an achievement that leaves the list incomplete also interacts.
    bool interactForEachAchievedEvent = false;
    std::string achieveEventNameOnAchievedAllEvents;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IInteractable> interactable;

    // One handler serves all the names. It is not told which event fired, which is why it has to
    // ask every event for its state.
    void Start() override {
        interactable = Find<IInteractable>();
        for (const std::string& name : eventsToCheckName)
            checkableEventsProvider->GetCheckableEvent(name)->OnAchieve.Subscribe(
                this, &InteractOnAchieveMultipleCheckableEvents::HandleAchieve);
    }
    // Example with three names: the first achievement counts 1 and the second 2, so they interact
    // only if `interactForEachAchievedEvent` is set; the third counts 3 and matches. An event that
    // no longer reads as achieved by then drops out of the count, so the match waits until all
    // hold at the same time.
    void HandleAchieve() {
        int achieved = 0;
        for (const std::string& name : eventsToCheckName)
            if (checkableEventsProvider->GetCheckableEvent(name)->Achieved())
                ++achieved;
        if (achieved == eventsToCheckName.Count()) {
            if (!achieveEventNameOnAchievedAllEvents.empty())
                checkableEventsProvider->GetCheckableEvent(achieveEventNameOnAchievedAllEvents)->Achieve();
            // The two branches exclude each other, so the completing achievement interacts once
            // and not twice, whatever the flag says.
            Detach(interactable->Interact(ctProvider->GetToken()));
        } else if (interactForEachAchievedEvent) {
            Detach(interactable->Interact(ctProvider->GetToken()));
        }
    }

public:
    COMPONENT(InteractOnAchieveMultipleCheckableEvents, Component, FIELD(eventsToCheckName),
              FIELD(interactForEachAchievedEvent), FIELD(achieveEventNameOnAchievedAllEvents), SERVICE(ctProvider),
              SERVICE(checkableEventsProvider));
};

/// A running balance of notifications: one up per failure, one down per achievement of any listed event.
class InteractOnFailMultipleCheckableEvents : public Component {
    List<std::string> eventsToCheckName;
    bool interactForEachFailedEvent = false;
    std::string achieveEventNameOnFailedAllEvents;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IInteractable> interactable;
    // Kept for the life of the component and not reset when the target is reached. With three
    // names, the order fail, fail, achieve, fail, fail gives 1, 2, 1, 2, 3, and the last step
    // meets the target.
    int count = 0;

    void Start() override {
        interactable = Find<IInteractable>();
        for (const std::string& name : eventsToCheckName) {
            const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(name);
            event->OnAchieve.Subscribe(this, &InteractOnFailMultipleCheckableEvents::HandleAchieve);
            event->OnFail.Subscribe(this, &InteractOnFailMultipleCheckableEvents::HandleFail);
        }
    }
    void HandleAchieve() { --count; }
    void HandleFail() {
        ++count;
        // Only an exact match counts as complete; any other value, lower or higher, falls to the
        // branch for single failures.
        if (count == eventsToCheckName.Count()) {
            if (!achieveEventNameOnFailedAllEvents.empty())
                checkableEventsProvider->GetCheckableEvent(achieveEventNameOnFailedAllEvents)->Achieve();
            Detach(interactable->Interact(ctProvider->GetToken()));
        } else if (interactForEachFailedEvent) {
            Detach(interactable->Interact(ctProvider->GetToken()));
        }
    }

public:
    COMPONENT(InteractOnFailMultipleCheckableEvents, Component, FIELD(eventsToCheckName),
              FIELD(interactForEachFailedEvent), FIELD(achieveEventNameOnFailedAllEvents), SERVICE(ctProvider),
              SERVICE(checkableEventsProvider));
};

/// Listens to its event from each game start to the game's end, with one subscription at most.
class InteractInteractableOnAchieveCheckableEventByStartGame : public Component {
    std::string eventToCheckName;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IGameRestarter> gameRestarter;
    Ref<IInteractable> interactable;
    // The event object that holds the subscription, or null when there is none. Keeping it lets
    // `UnsubscribeEvents` address that same object without another lookup by name.
    Ref<ICheckableSimpleEvent> subscribed;

    void Start() override {
        gameRestarter->OnStartGame.Subscribe(this,
                                             &InteractInteractableOnAchieveCheckableEventByStartGame::SubscribeEvents);
        gameRestarter->OnEndGame.Subscribe(this,
                                           &InteractInteractableOnAchieveCheckableEventByStartGame::UnsubscribeEvents);
        // Listening begins here too, so achievements before the next `OnStartGame` are heard.
        SubscribeEvents();
    }
    void SubscribeEvents() {
        interactable = Find<IInteractable>();
        // Drops the earlier subscription first. `Start` has already subscribed when an
        // `OnStartGame` follows, and without this step one achievement would interact twice.
        UnsubscribeEvents();
        subscribed = checkableEventsProvider->GetCheckableEvent(eventToCheckName);
        subscribed->OnAchieve.Subscribe(this, &InteractInteractableOnAchieveCheckableEventByStartGame::HandleAchieve);
    }
    void UnsubscribeEvents() {
        if (subscribed)
            subscribed->OnAchieve.Unsubscribe(this,
                                              &InteractInteractableOnAchieveCheckableEventByStartGame::HandleAchieve);
        // Cleared so that an end of game followed by a start does not unsubscribe a second time.
        subscribed = nullptr;
    }
    void HandleAchieve() { Detach(interactable->Interact(ctProvider->GetToken())); }

public:
    COMPONENT(InteractInteractableOnAchieveCheckableEventByStartGame, Component, FIELD(eventToCheckName),
              SERVICE(ctProvider), SERVICE(checkableEventsProvider), SERVICE(gameRestarter));
};

/// Each achievement starts a repeating sequence beside any running one; a cancel ends them after their current wait.
class BeginEachSecondsInteractionSequenceFromAchieveCheckableEvent : public Component,
                                                                     public virtual ICancellableSequence {
    std::string eventToCheckName;
    // The pause after an interaction has finished, not the period between two beginnings: a 2
    // second interaction with a value of 3 starts every 5 seconds.
    float secondsBetweenInteractions = 0;
    float delay = 0;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IInteractable> interactable;
    // One flag shared by the sequences of this component, which is why one cancel reaches them
    // all.
    bool loop = false;

    void Start() override {
        interactable = Find<IInteractable>();
        checkableEventsProvider->GetCheckableEvent(eventToCheckName)
            ->OnAchieve.Subscribe(this, &BeginEachSecondsInteractionSequenceFromAchieveCheckableEvent::HandleAchieve);
    }
    void OnDestroy() override { loop = false; }
    void HandleAchieve() { Detach(Sequence()); }
    Task<> Sequence() {
        // Set on each start, since an earlier cancel leaves it false and the loop would end after
        // one round.
        loop = true;
        // Cut to whole milliseconds: a delay of 0.2504 becomes 250 and then 0.25 seconds. This
        // wait takes no token, unlike the one in the loop.
        co_await Wait::RealSeconds(static_cast<int>(delay * 1000) / 1000.0);
        // The condition is tested at the end, so a sequence interacts at least once, even when
        // `CancelSequence` is called during the opening delay.
        do {
            co_await interactable->Interact(ctProvider->GetToken());
            co_await timeAdapter->Delay(TimeSpan(secondsBetweenInteractions), ctProvider->GetToken());
            // A zero wait completes at once; a frame per round keeps the game running.
            if (secondsBetweenInteractions <= 0)
                co_await timeAdapter->Yield();
        } while (loop);
    }

public:
    COMPONENT(BeginEachSecondsInteractionSequenceFromAchieveCheckableEvent, Component, FIELD(eventToCheckName),
              FIELD(secondsBetweenInteractions), FIELD(delay), SERVICE(ctProvider), SERVICE(checkableEventsProvider),
              SERVICE(timeAdapter), OPERATION(CancelSequence));
    void CancelSequence() override { loop = false; }
};

// Interacts from `Start` with an interactable assigned as a field, so it may belong to another
// object.
class InteractInteractableOnStart : public Component {
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

    void Start() override { Detach(interactable->Interact(ctProvider->GetToken())); }

public:
    COMPONENT(InteractInteractableOnStart, Component, FIELD(interactable), SERVICE(ctProvider));
};

/// With `doOnce`, two enablings within the wait still interact once: the flag is tested again after the wait.
class InteractInteractableAfterSecondsOnEnable : public Component {
    Ref<Interactable> interactable;
    float waitTime = 0.2f;
    bool doOnce = true;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ITimeAdapter> timeAdapter;
    // Stays set for the life of the component, so disabling and enabling again does not allow
    // another interaction under `doOnce`.
    bool done = false;

    void OnEnable() override {
        if (doOnce && done)
            return;
        Detach(WaitAndInteract());
    }
    Task<> WaitAndInteract() {
        co_await timeAdapter->Delay(TimeSpan(waitTime), ctProvider->GetToken());
        // Example with 0.2 seconds: enablings at 0 and 0.1 both pass the first test and both wait;
        // the one that wakes at 0.2 sets `done`, and the one at 0.3 stops here.
        if (doOnce && done)
            co_return;
        // Marked before the interaction is awaited, so an enabling during a long interaction is
        // already refused.
        done = true;
        co_await interactable->Interact(ctProvider->GetToken());
    }

public:
    COMPONENT(InteractInteractableAfterSecondsOnEnable, Component, FIELD(interactable), FIELD(waitTime), FIELD(doOnce),
              SERVICE(ctProvider), SERVICE(timeAdapter));
};

// Gives only the response; it subscribes to nothing itself and overrides the hook of
// `OnPropertyValueChanged`.
class InteractInteractableOnSettingsPropertyValueChanged : public OnPropertyValueChanged {
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

protected:
    void DoOnValueChanged() override { Detach(interactable->Interact(ctProvider->GetToken())); }

public:
    COMPONENT(InteractInteractableOnSettingsPropertyValueChanged, OnPropertyValueChanged, FIELD(interactable),
              SERVICE(ctProvider));
};

class InteractOnPlayerTriggerEnter : public Component, public virtual ITriggerListener {
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(InteractOnPlayerTriggerEnter, Component, FIELD(interactable), SERVICE(ctProvider));
    void OnTriggerEnter(Collider& other) override {
        if (PlayerOf(other))
            Detach(interactable->Interact(ctProvider->GetToken()));
    }
};

class InteractOnPlayerTriggerExit : public Component, public virtual ITriggerListener {
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(InteractOnPlayerTriggerExit, Component, FIELD(interactable), SERVICE(ctProvider));
    void OnTriggerExit(Collider& other) override {
        if (PlayerOf(other))
            Detach(interactable->Interact(ctProvider->GetToken()));
    }
};

/// Any collider with the tag, not only the player's.
class InteractOnTriggerEnterByTag : public Component, public virtual ITriggerListener {
    std::string tagToCheck;
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

    // An assigned interactable wins; the one on the same object is the fallback, and the handler
    // relies on one of them being there.
    void Awake() override {
        if (!interactable)
            interactable = Find<Interactable>();
    }

public:
    COMPONENT(InteractOnTriggerEnterByTag, Component, FIELD(tagToCheck), FIELD(interactable), SERVICE(ctProvider));
    void OnTriggerEnter(Collider& other) override {
        // The tag is read from the object that holds the collider, not from its parents, and has
        // to match exactly.
        if (other.Owner().Tag() == tagToCheck)
            Detach(interactable->Interact(ctProvider->GetToken()));
    }
};

} // namespace Tolbarrows::Game::Interaction

namespace Tolbarrows::Game::Environment {

// The hit and shock triggers subscribe to the target on their own object themselves: the shared hit and shock bases
// have no definitions in the game yet.

class InteractInteractableOnHittedByProjectil : public Component {
    Ref<Interaction::Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

    // The target is optional: on an object with no `IHittableByProjectil` nothing is subscribed
    // and the component stays idle.
    void Start() override {
        if (const Ref<IHittableByProjectil> target = Find<IHittableByProjectil>())
            target->OnHit.Subscribe(this, &InteractInteractableOnHittedByProjectil::DoOnHittedByProjectil);
    }
    void DoOnHittedByProjectil() { Detach(interactable->Interact(ctProvider->GetToken())); }

public:
    COMPONENT(InteractInteractableOnHittedByProjectil, Component, FIELD(interactable), SERVICE(ctProvider));
};

/// The hit itself does nothing; the recovery from it interacts.
class InteractInteractableOnRestoredByProjectil : public Component {
    Ref<Interaction::Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

    // `Require` is used here with no null test, so the object has to carry an
    // `IHittableByProjectil`; the hit trigger above tolerates its absence.
    void Start() override {
        Owner().Require<IHittableByProjectil>()->OnRestoreFromHit.Subscribe(
            this, &InteractInteractableOnRestoredByProjectil::DoOnRestoredByHittedByProjectil);
    }
    void DoOnRestoredByHittedByProjectil() { Detach(interactable->Interact(ctProvider->GetToken())); }

public:
    COMPONENT(InteractInteractableOnRestoredByProjectil, Component, FIELD(interactable), SERVICE(ctProvider));
};

} // namespace Tolbarrows::Game::Environment

namespace Tolbarrows::Game::Interaction {

class InteractInteractableOnElectrocute : public Component {
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

    void Start() override {
        if (const Ref<IElectrocutable> electrocutable = Find<IElectrocutable>())
            electrocutable->OnElectrocuted.Subscribe(this, &InteractInteractableOnElectrocute::DoOnElectrocuted);
    }
    void DoOnElectrocuted() { Detach(interactable->Interact(ctProvider->GetToken())); }

public:
    COMPONENT(InteractInteractableOnElectrocute, Component, FIELD(interactable), SERVICE(ctProvider));
};

/// The shock itself does nothing; the recovery from it interacts.
class InteractInteractableOnRestoredByElectrocute : public Component {
    Ref<Interactable> interactableOnRestored;
    Ref<ICancellationTokenProvider> ctProvider;

    // The `IElectrocutable` has to be on this same object, while the interactable comes from a
    // field and may be elsewhere.
    void Start() override {
        Owner().Require<IElectrocutable>()->OnRestored.Subscribe(
            this, &InteractInteractableOnRestoredByElectrocute::DoOnRestoredAfterElectrocuted);
    }
    void DoOnRestoredAfterElectrocuted() { Detach(interactableOnRestored->Interact(ctProvider->GetToken())); }

public:
    COMPONENT(InteractInteractableOnRestoredByElectrocute, Component, FIELD(interactableOnRestored),
              SERVICE(ctProvider));
};

/// Takes the held item out of the player's hands.
class DropOnPlayerTriggerEnter : public Component, public virtual ITriggerListener {
public:
    COMPONENT(DropOnPlayerTriggerEnter, Component);
    void OnTriggerEnter(Collider& other) override {
        // `PlayerOf` gives null for other colliders, which leaves the hands alone. The drop is a
        // task, detached because this callback cannot wait for it.
        if (const Ref<IPlayer> player = PlayerOf(other))
            Detach(player->ItemsGrabber()->DropItem());
    }
};

/// The held item counts as consumed: it leaves the hand and is switched off.
class DropAndDeactivateOnPlayerTriggerEnter : public Component, public virtual ITriggerListener {
public:
    COMPONENT(DropAndDeactivateOnPlayerTriggerEnter, Component);
    void OnTriggerEnter(Collider& other) override {
        if (const Ref<IPlayer> player = PlayerOf(other))
            player->ItemsGrabber()->OnConsumeItem();
    }
};

// The returned task lasts as long as the clip, so a caller that awaits it goes on when the
// animation should be over.
class AnimationOnHitInteractable : public Component, public virtual IHitInteractableConsequence {
    Ref<ClipPlayer> animation;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(AnimationOnHitInteractable, Component, FIELD(animation), SERVICE(timeAdapter));
    Task<> OnHitInteractable(CancellationToken token) override {
        animation->Play();
        // With no clip the length is 0, so the wait is for no time instead of reading a null clip.
        const float length = animation->clip ? animation->clip->Length() : 0;
        co_await timeAdapter->Delay(TimeSpan(length), token);
    }
};

// The task completes as soon as the effect has started; particles are not waited for.
class ParticlesOnHitInteractable : public Component, public virtual IHitInteractableConsequence {
    Ref<ParticleSystem> ps;

public:
    COMPONENT(ParticlesOnHitInteractable, Component, FIELD(ps));
    Task<> OnHitInteractable(CancellationToken) override {
        // A system still playing from an earlier hit is stopped first, so each hit starts the
        // effect anew.
        if (ps->IsPlaying())
            ps->Stop();
        ps->Play();
        co_return;
    }
};

// Played at this object's transform; the task is complete as soon as the sound is requested.
class PlaySoundOnHitInteractable : public Component, public virtual IHitInteractableConsequence {
    std::string soundName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnHitInteractable, Component, FIELD(soundName), SERVICE(audioProvider));
    Task<> OnHitInteractable(CancellationToken) override {
        audioProvider->Play3DSoundAtTransform(soundName, &Owner());
        co_return;
    }
};

} // namespace Tolbarrows::Game::Interaction
