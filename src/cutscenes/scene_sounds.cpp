// Sounds that level designers put on scene objects: delayed and one-shot sounds at a place, the music lowered near a
// sound's source, and a sound for each burst of a particle system.

#include "app/api/audio.h"
#include "app/api/time_adapter.h"
#include "environment/api/noise.h"
#include "interaction/api/interactable.h"
#include "player/api/chase.h"
#include "player/api/player.h"

#include "platform/audio/audio_components.h"
#include "platform/audio/mixer.h"
#include "platform/physics/character_controller.h"
#include "platform/render/particles.h"

#include <cmath>

namespace Tolbarrows::Game::Interaction {

/// Plays at `place` after a wait of game time that a cancelled interaction cuts short; the sound and its noise come
/// either way.
class PlaySoundInTransformOnInteractWithDelay final : public OnInteract {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    float delay = 0;
    Ref<INoiseManager> noiseManager;
    Ref<ITimeAdapter> timeAdapter;
    Ref<::Engine::Transform> place;

public:
    COMPONENT(PlaySoundInTransformOnInteractWithDelay, OnInteract, FIELD(audioName), SERVICE(audioProvider),
              FIELD(noiseIntensity), FIELD(delay), SERVICE(noiseManager), SERVICE(timeAdapter), FIELD(place));

    Task<> DoOnInteract(CancellationToken token) override {
        co_await timeAdapter->Delay(TimeSpan(delay), token);
        audioProvider->Play3DSoundAtTransform(audioName, place);
        noiseManager->AddNoise(place->Position(), noiseIntensity);
    }
};

/// Plays at its own object once: `done` is set only after the wait, so two uses during the first wait both play.
class PlaySoundOnInteractOnce final : public OnInteract {
    std::string audioName;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    float delay = 0;
    bool done = false;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(PlaySoundOnInteractOnce, OnInteract, FIELD(audioName), FIELD(noiseIntensity), FIELD(delay),
              SERVICE(audioProvider), SERVICE(noiseManager), SERVICE(timeAdapter));

    Task<> DoOnInteract(CancellationToken token) override {
        if (done)
            co_return;
        co_await timeAdapter->Delay(TimeSpan(delay), token);
        audioProvider->Play3DSoundAtTransform(audioName, &Owner());
        noiseManager->AddNoise(Owner().Position(), noiseIntensity);
        done = true;
    }
};

/// Plays at `place` after a wait, and from then on lowers the music as the player comes near this object: -80 dB within
/// 1 m, back to 0 dB at the sound's hearing distance, not at all during a chase. It writes `mixerMusicVolumeName`, a
/// level of its own between the songs and the music bus: the volume setting's level would be undone by its 0 dB.
/// The ducking follows the distance whether or not the sound still plays.
class PlaySoundInTransformOnInteractWithDelayAndDuckMusic final : public OnInteract {
    std::string audioName;
    std::string mixerMusicVolumeName;
    Ref<IAudioProvider> audioProvider;
    Ref<IPlayer> player;
    Ref<IPlayerChaseDetector> chaseAudioBehaviour;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    float delay = 0;
    Ref<INoiseManager> noiseManager;
    Ref<ITimeAdapter> timeAdapter;
    Ref<::Engine::Transform> place;
    float volumeToDuck = 0;
    float maxDistance = 0;
    bool musicVolumeAtMax = true;
    bool canDuck = true;

    static constexpr float silent = 0.0001f;

    void HandleStartChase() { canDuck = false; }
    void HandleEndChase() { canDuck = true; }

    /// Nothing when the audio service has no music mixer.
    void SetMusicLevel(float decibels) {
        const Shared<IGetMixer> mixer = audioProvider->GetMusicMixer();
        const Ref<AudioMixer> music = mixer ? mixer->MixerResult() : nullptr;
        if (music && !music->SetFloat(mixerMusicVolumeName, decibels) && !std::exchange(warned, true))
            Log::Warning(DebugName() + ": the music mixer exposes no " + mixerMusicVolumeName + " to lower");
    }

    std::optional<float> DistanceToPlayer() const {
        const Ref<IPlayerMovement> movement = player->PlayerMovement();
        const Ref<::Engine::CharacterController> body = movement ? movement->CharacterController() : nullptr;
        if (!body)
            return std::nullopt;
        return glm::distance(Owner().Position(), body->Owner().Position());
    }

    bool warned = false;

protected:
    void Awake() override {
        using Self = PlaySoundInTransformOnInteractWithDelayAndDuckMusic;
        chaseAudioBehaviour->OnStartChase.Subscribe(this, &Self::HandleStartChase);
        chaseAudioBehaviour->OnEndChase.Subscribe(this, &Self::HandleEndChase);
    }

    void Update() override {
        if (!canDuck) {
            SetMusicLevel(0);
            return;
        }
        const std::optional<float> distance = DistanceToPlayer();
        if (!distance)
            return;
        // Before the first sound there is no hearing distance: the player stands beyond it wherever they are.
        if (maxDistance > 0 && *distance <= maxDistance) {
            const float along = *distance <= 1 ? 0 : (maxDistance + 1) * Maths::Clamp01(*distance / maxDistance) - 1;
            volumeToDuck = 20 * std::log10(Maths::Clamp01(along / maxDistance) * (1 - silent) + silent);
            SetMusicLevel(volumeToDuck);
            musicVolumeAtMax = false;
        } else if (!musicVolumeAtMax) {
            SetMusicLevel(0);
            musicVolumeAtMax = true;
        }
    }

    void OnDestroy() override { SetMusicLevel(0); }

public:
    COMPONENT(PlaySoundInTransformOnInteractWithDelayAndDuckMusic, OnInteract, FIELD(audioName),
              FIELD(mixerMusicVolumeName), SERVICE(audioProvider), SERVICE(player), SERVICE(chaseAudioBehaviour),
              FIELD(noiseIntensity), FIELD(delay), SERVICE(noiseManager), SERVICE(timeAdapter), FIELD(place));

    Task<> DoOnInteract(CancellationToken token) override {
        co_await timeAdapter->Delay(TimeSpan(delay), token);
        const Shared<IAudioResult> played = audioProvider->Play3DSoundAtTransform(audioName, place);
        // A sound group's voice has no audio source of its own; the voice then knows its group's distance.
        if (const Ref<AudioSource> source = played ? played->Source() : nullptr)
            maxDistance = source->maxDistance;
        else if (const Ref<Voice> voice = played ? played->ActingVariation() : nullptr)
            maxDistance = voice->MaxDistance();
        noiseManager->AddNoise(place->Position(), noiseIntensity);
    }
};

} // namespace Tolbarrows::Game::Interaction

namespace Tolbarrows {

/// Plays its sound once in each frame in which its particle system has more live particles than in the frame before:
/// one sound a burst, however many drops it throws; a frame in which drops only die is silent.
class PlaySoundWithParticles final : public Component {
    Ref<ParticleSystem> oilDrops;
    int _numberOfParticles = 0;
    Ref<IAudioProvider> audioProvider;
    std::string audioName;
    Ref<::Engine::Transform> customTransform;
    Ref<::Engine::Transform> transformToPlay;

protected:
    void Awake() override {
        oilDrops = Find<ParticleSystem>();
        transformToPlay = customTransform ? customTransform : Ref<::Engine::Transform>(Owner());
    }

    void Update() override {
        if (audioName.empty() || !oilDrops)
            return;
        const int count = oilDrops->ParticleCount();
        if (count > _numberOfParticles)
            audioProvider->Play3DSoundAtTransform(audioName, transformToPlay);
        _numberOfParticles = count;
    }

public:
    COMPONENT(PlaySoundWithParticles, Component, SERVICE(audioProvider), FIELD(audioName), FIELD(customTransform));
};

} // namespace Tolbarrows
