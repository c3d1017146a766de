/*
 * Declares reactions that achieve or fail checkable events, play or stop sounds, add noises and
 * vibrate. Each DoOnInteract reads the configured fields and passes them to the services listed in
 * COMPONENT. Only the two delayed reactions wait before acting; the others act at once.
 * SetEventToAchieveOnEnable stands apart: it reaches a reaction through IAchieveEventConfigurable
 * and changes which event that one achieves.
 */
#pragma once

#include "ai/api/targets.h"
#include "app/api/audio.h"
#include "app/api/audio_zones.h"
#include "app/api/time_adapter.h"
#include "environment/api/noise.h"
#include "interaction/api/interactable.h"
#include "platform/animation/animator.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::Interaction {

/// A component whose achieved event can be changed while the game runs.
class IAchieveEventConfigurable : public virtual Object {
public:
    // Replaces the name only; an event already achieved under the old name keeps its state.
    virtual void SetEventToAchieveName(std::string name) = 0;
};

// Achieves one event by name. Once-only is judged by the event's own state, so it also holds when
// something else achieved the event first.
class AchieveCheckableEventOnInteract : public OnInteract, public virtual IAchieveEventConfigurable {
    std::string eventToAchieveOnInteractName;
    bool achieveEventJustOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnInteract, OnInteract, FIELD(eventToAchieveOnInteractName),
              FIELD(achieveEventJustOnce), SERVICE(checkableEventsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
    // Enough by itself, because DoOnInteract looks the event up anew on each use.
    void SetEventToAchieveName(std::string name) override { eventToAchieveOnInteractName = std::move(name); }
};

/// Achieves after a wait in game time that no cancellation stops. Once-only by its own flag, not the event's state.
class AchieveCheckableEventWithDelayOnInteract : public OnInteract {
    std::string eventToAchieveOnInteractName;
    bool achieveEventJustOnce = true;
    // Seconds to wait. The event is looked up after the wait, not before it.
    float delay = 0;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ITimeAdapter> timeAdapter;
    // Becomes true when the first wait begins, not when the event is achieved, and is not cleared
    // again by DoOnInteract. It is kept out of COMPONENT because it is state of the running game,
    // not a setting.
    bool achieved = false;

public:
    COMPONENT(AchieveCheckableEventWithDelayOnInteract, OnInteract, FIELD(eventToAchieveOnInteractName),
              FIELD(achieveEventJustOnce), FIELD(delay), SERVICE(checkableEventsProvider), SERVICE(timeAdapter));
    Task<> DoOnInteract(CancellationToken token) override;
};

// Takes back one event. Unlike the delayed achieving it keeps no flag of its own, so it can fail
// the event again each time that has been achieved anew.
class FailCheckableEventOnInteract : public OnInteract {
    std::string eventToFailOnInteractName;
    bool failEventJustOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FailCheckableEventOnInteract, OnInteract, FIELD(eventToFailOnInteractName), FIELD(failEventJustOnce),
              SERVICE(checkableEventsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

// Fails several events in one use, whether or not they were achieved. An empty list does nothing.
class FailCheckableEventListOnInteract : public OnInteract {
    List<std::string> eventsToFailOnInteract;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FailCheckableEventListOnInteract, OnInteract, FIELD(eventsToFailOnInteract),
              SERVICE(checkableEventsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

// Achieves an event that carries a text; stringToSend is sent on every use, with no once-only
// test.
class AchieveStringCheckableEventOnInteract : public OnInteract {
    std::string checkableEventName;
    std::string stringToSend;
    // The provider for events with a string value, a different service type from the one the
    // simple events use.
    Ref<ICheckableTypedEventsProvider<std::string>> checkableEventsProvider;

public:
    COMPONENT(AchieveStringCheckableEventOnInteract, OnInteract, FIELD(checkableEventName), FIELD(stringToSend),
              SERVICE(checkableEventsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Plays at the object after a wait that a cancellation cuts short; the sound and noise still come.
class PlaySoundOnInteract : public OnInteract {
    std::string audioName;
    // With the default the noise manager is still called, with Silence as the intensity.
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    float delay = 0;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(PlaySoundOnInteract, OnInteract, FIELD(audioName), FIELD(noiseIntensity), FIELD(delay),
              SERVICE(audioProvider), SERVICE(noiseManager), SERVICE(timeAdapter));
    Task<> DoOnInteract(CancellationToken token) override;
};

// Plays at another place than the object itself, and without a delay. The noise is added at that
// place too, so sound and noise stay together; place has to be set, as both calls use it.
class PlaySoundInTransformOnInteract : public OnInteract {
    std::string audioName;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<::Engine::Transform> place;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(PlaySoundInTransformOnInteract, OnInteract, FIELD(audioName), FIELD(noiseIntensity), FIELD(place),
              SERVICE(audioProvider), SERVICE(noiseManager));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Plays where the object is now, while an enemy is alive and its animator is in the named state.
class PlaySoundOnInteractIfAnimatorStateIsPlaying : public OnInteract {
    // Asked for its current state at the moment of use; a state that begins later does not trigger
    // the sound.
    Ref<Animator> animator;
    std::string animatorStateName;
    std::string soundName;
    // The object searched for something killable, itself not the killable component. Left unset,
    // the reaction stays silent.
    Ref<SceneObject> killableEnemy;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnInteractIfAnimatorStateIsPlaying, OnInteract, FIELD(animator), FIELD(animatorStateName),
              FIELD(soundName), FIELD(killableEnemy), SERVICE(audioProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

// Stops all 3D sounds of its own transform, not only those started by a particular reaction, so it
// also ends what PlaySoundOnInteract plays on the same object.
class StopSoundsAtTransformOnInteract : public OnInteract {
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(StopSoundsAtTransformOnInteract, OnInteract, SERVICE(audioProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

// The same for a chosen transform, which makes it the counterpart of
// PlaySoundInTransformOnInteract when customTransform is that reaction's place.
class StopSoundsAtCustomTransformOnInteract : public OnInteract {
    Ref<::Engine::Transform> customTransform;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(StopSoundsAtCustomTransformOnInteract, OnInteract, FIELD(customTransform), SERVICE(audioProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

// Forces the audio zone given here. The controller is no service of this component but is searched
// for in the scenes at each use.
class ChangeAmbientSoundOnInteract : public OnInteract {
    Ref<IAudioZone> audioZone;

public:
    COMPONENT(ChangeAmbientSoundOnInteract, OnInteract, FIELD(audioZone));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// A noise with no sound. A plain component, so reaction lists typed on the base cannot hold it.
class NoiseOnInteract : public Component, public virtual IOnInteract {
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(NoiseOnInteract, Component, FIELD(noiseIntensity), SERVICE(noiseManager));
    Task<> DoOnInteract(CancellationToken token) override;
};

// Vibrates the device only while the player's Vibration setting is on.
class VibrateOnInteract : public OnInteract {
    Ref<ISettings> settings;

public:
    COMPONENT(VibrateOnInteract, OnInteract, SERVICE(settings));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Not a reaction: each enabling renames the event that another component achieves.
class SetEventToAchieveOnEnable : public Component {
    // Has to hold a component that implements IAchieveEventConfigurable, such as
    // AchieveCheckableEventOnInteract; otherwise the enabling changes nothing. The delayed variant
    // does not implement it.
    Ref<SceneObject> objAchieveEventConfigurable;
    std::string eventName;
    void OnEnable() override;

public:
    COMPONENT(SetEventToAchieveOnEnable, Component, FIELD(objAchieveEventConfigurable), FIELD(eventName));
};

} // namespace Tolbarrows::Game::Interaction
