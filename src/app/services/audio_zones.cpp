#include "app/api/audio_zones.h"
#include "app/api/audio.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_components.h"

#include <optional>

namespace Tolbarrows::Utils {
namespace {

/// The volume that designers gave a sound group in the project's sound banks; 1 for a group they do not list.
float ConfiguredVolume(const std::string& group) {
    if (const Ref<AudioSettings> settings = Project::Settings<AudioSettings>())
        for (const Ref<SoundBank>& bank : settings->banks)
            if (const auto found = bank->groups.find(group); found != bank->groups.end())
                return found->second.volume;
    return 1;
}

} // namespace

/// The ambience of a level volume: its ambient sound, its reverb and the objects that carry its own 3D sounds. It sits
/// on a zone trigger, which is where the zone detector reports it.
class AudioZone final : public Component, public virtual IAudioZone {
    std::string ambientSound;
    bool reverbActivated = false;
    Ref<::Engine::ReverbZone> reverbZone;
    List<Ref<SceneObject>> zone3DSounds;
    bool filter3DSounds = false;
    float lowPassFrequency = 22000;

public:
    COMPONENT(AudioZone, Component, FIELD(ambientSound), FIELD(reverbActivated), FIELD(reverbZone), FIELD(zone3DSounds),
              FIELD(filter3DSounds), FIELD(lowPassFrequency), OPERATION(SetAmbientSound));

    std::string AmbientSound() const override { return ambientSound; }
    List<Ref<SceneObject>> Zone3DSounds() const override { return zone3DSounds; }
    bool ReverbActivated() const override { return reverbActivated; }
    Ref<::Engine::ReverbZone> ReverbZone() const override { return reverbZone; }
    bool Filter3SSounds() const override { return filter3DSounds; }
    float LowPassFrequency() const override { return lowPassFrequency; }
    void SetAmbientSound(std::string soundName) override {
        if (!soundName.empty())
            ambientSound = std::move(soundName);
    }
};

/// What the controller found of one zone at the start.
struct AudioZoneStatus {
    Ref<IAudioZone> zone;
    bool active = false;
};

/// Follows the player's zone detector from the start of a game or level to its end: the ambient sound cross-fades, the
/// reverb switches and the zone's own 3D sounds take over from the previous zone's.
class AudioZonesController final : public Component, public virtual IAudioZonesController {
    List<AudioZoneStatus> zonesStatus;
    std::optional<CancellationSource> transitionCancellationToken;
    float transitionDuration = 0.5f;
    Ref<IAudioProvider> audioProvider;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IGameRestarter> gameRestarter;
    std::string currentAmbientSound;
    Ref<::Engine::ReverbZone> currentReverbZone;
    /// None until a zone with 3D sounds was entered; a zone's list is told from another by its content.
    std::optional<List<Ref<SceneObject>>> currentZone3DSounds;
    Ref<IZoneDetector> detector;
    bool doingTransition = false;
    bool transitionInterrupted = false;

public:
    COMPONENT(AudioZonesController, Component, FIELD(transitionDuration), SERVICE(audioProvider), SERVICE(timeAdapter),
              SERVICE(gameRestarter));

    void OnStartGame(Ref<IZoneDetector> zoneDetector) override {
        gameRestarter->OnEndGame.Subscribe(this, &AudioZonesController::OnEndGame);
        Begin(std::move(zoneDetector));
    }

    void OnStartLevel(Ref<IZoneDetector> zoneDetector) override {
        gameRestarter->OnEndLevel.Subscribe(this, &AudioZonesController::OnEndLevel);
        Begin(std::move(zoneDetector));
    }

    void ForceEnterZone(Ref<IAudioZone> zone, CancellationToken) override { EnterZone(std::move(zone)); }

    const std::string& CurrentAmbientSound() const { return currentAmbientSound; }

private:
    void Begin(Ref<IZoneDetector> zoneDetector) {
        detector = std::move(zoneDetector);
        currentAmbientSound.clear();
        currentReverbZone = nullptr;
        currentZone3DSounds.reset();
        zonesStatus = {};
        for (const Ref<AudioZone>& zone : Scenes::FindAll<AudioZone>())
            zonesStatus.Add({zone});
        detector->OnEnterAudioZone.Subscribe(this, &AudioZonesController::HandleEnterAudioZone);
    }

    void HandleEnterAudioZone(Ref<IAudioZone> zone, CancellationToken) { EnterZone(std::move(zone)); }

    void EnterZone(Ref<IAudioZone> zone) {
        if (!zone)
            return;
        // A zone whose sound changed since, or that was inactive at the start, no longer accounts for the sound.
        if (!currentAmbientSound.empty() && !zonesStatus.Any([this](const AudioZoneStatus& status) {
                return status.zone && status.zone->AmbientSound() == currentAmbientSound;
            }))
            currentAmbientSound.clear();
        if (currentAmbientSound.empty() || zone->AmbientSound() != currentAmbientSound) {
            if (transitionCancellationToken)
                transitionCancellationToken->Cancel();
            transitionCancellationToken.emplace();
            Detach(AmbientTransition(zone->AmbientSound(), transitionCancellationToken->Token()));
        }
        SwitchReverb(*zone);
        SwitchZone3DSounds(*zone);
    }

    void SwitchReverb(const IAudioZone& zone) {
        if (!zone.ReverbActivated()) {
            if (currentReverbZone)
                currentReverbZone->EnableComponent(false);
            return;
        }
        const Ref<::Engine::ReverbZone> reverb = zone.ReverbZone();
        if (!reverb)
            return;
        reverb->EnableComponent(true);
        if (currentReverbZone && currentReverbZone != reverb)
            currentReverbZone->EnableComponent(false);
        currentReverbZone = reverb;
    }

    void SwitchZone3DSounds(const IAudioZone& zone) {
        const List<Ref<SceneObject>> entered = zone.Zone3DSounds();
        if (currentZone3DSounds && *currentZone3DSounds != entered)
            for (const Ref<SceneObject>& leaving : *currentZone3DSounds)
                if (leaving && !entered.Contains(leaving)) {
                    Audio::StopAt(leaving);
                    leaving->SetActive(false);
                }
        if (entered.Empty())
            return;
        for (const Ref<SceneObject>& object : entered) {
            if (!object)
                continue;
            if (!object->ActiveSelf())
                object->SetActive(true);
            for (const Ref<Voice>& voice : Audio::VoicesAt(object))
                Muffle(voice->Anchor(), zone);
        }
        currentZone3DSounds = entered;
    }

    static void Muffle(const Ref<SceneObject>& voiceObject, const IAudioZone& zone) {
        if (!voiceObject)
            return;
        Ref<AudioLowPassFilter> filter = voiceObject->Find<AudioLowPassFilter>();
        if (zone.Filter3SSounds()) {
            if (!filter)
                filter = voiceObject->Add<AudioLowPassFilter>();
            filter->cutoffFrequency = zone.LowPassFrequency();
        } else if (filter) {
            filter->DestroyComponent();
        }
    }

    Task<> AmbientTransition(std::string nextSound, CancellationToken token) {
        if (doingTransition) {
            // A voice of it may still be fading out from an earlier zone; it must not sound twice.
            audioProvider->StopSound(nextSound);
            transitionInterrupted = true;
        }
        doingTransition = true;
        if (!currentAmbientSound.empty())
            audioProvider->StopSoundWithFade(currentAmbientSound, transitionDuration);
        const float volume = ConfiguredVolume(nextSound);
        if (const Shared<IAudioResult> result = audioProvider->PlaySound(nextSound, 0, 1, 0)) {
            // The play at volume 0 is silent; the voice then rises to the group's own level.
            const Ref<Voice> voice = result->ActingVariation();
            voice->FadeTo(0, 0);
            voice->SetVolume(volume);
            voice->FadeTo(1, transitionDuration);
        }
        currentAmbientSound = nextSound;
        co_await timeAdapter->Delay(TimeSpan(transitionDuration), token);
        if (token.IsCancelled())
            co_return;
        if (transitionInterrupted)
            transitionInterrupted = false;
        else
            doingTransition = false;
    }

    void OnEndGame() {
        gameRestarter->OnEndGame.Unsubscribe(this, &AudioZonesController::OnEndGame);
        End();
    }

    void OnEndLevel() {
        gameRestarter->OnEndLevel.Unsubscribe(this, &AudioZonesController::OnEndLevel);
        End();
    }

    void End() {
        if (detector)
            detector->OnEnterAudioZone.Unsubscribe(this, &AudioZonesController::HandleEnterAudioZone);
        if (!currentAmbientSound.empty())
            audioProvider->StopSoundWithFade(currentAmbientSound, transitionDuration);
        if (currentReverbZone)
            currentReverbZone->EnableComponent(false);
    }
};

} // namespace Tolbarrows::Utils
