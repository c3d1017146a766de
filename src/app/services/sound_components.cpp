#include "app/api/audio.h"

namespace Tolbarrows::Utils {

/// A voice line drawn by weight: the prevalent list half the time, the medium one three tenths and the rare one a
/// fifth, and only with the chance `probabilityToPlay`. A chosen list that is empty plays nothing.
class RandomizableSetOfSounds final : public Component {
    List<std::string> soundsPrevalent;
    List<std::string> soundsMedium;
    List<std::string> soundsRare;
    float probabilityToPlay = 1;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(RandomizableSetOfSounds, Component, FIELD(soundsPrevalent), FIELD(soundsMedium), FIELD(soundsRare),
              FIELD(probabilityToPlay), SERVICE(audioProvider),
              members.AddOperation(
                  "PlayRandomSound", this,
                  static_cast<void (RandomizableSetOfSounds::*)()>(&RandomizableSetOfSounds::PlayRandomSound)));

    void PlayRandomSound() {
        if (const std::optional<std::string> name = Draw())
            audioProvider->PlaySound(*name);
    }

    /// Following the transform, and only when no sound barrier stands between it and the listener.
    void PlayRandomSound(Ref<Transform> transform) {
        if (const std::optional<std::string> name = Draw())
            audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(*name, std::move(transform));
    }

private:
    std::optional<std::string> Draw() const {
        if (!(Random::Value() < probabilityToPlay))
            return std::nullopt;
        const float kind = Random::Value();
        const List<std::string>& sounds = kind >= 0.5f ? soundsPrevalent : kind >= 0.2f ? soundsMedium : soundsRare;
        if (sounds.Empty())
            return std::nullopt;
        return Random::Pick(sounds);
    }
};

/// Receives a character's animation events and plays their sounds while `playSound` is on.
class SoundEventsReceiver final : public Component {
    bool playSound = false;
    Ref<IAudioProvider> audioProvider;
    std::string stepSound;
    bool playIn3D = true;

public:
    COMPONENT(SoundEventsReceiver, Component, FIELD(playSound), SERVICE(audioProvider), FIELD(stepSound),
              FIELD(playIn3D), OPERATION(PlaySound), OPERATION(OnStep), OPERATION(OnCrawlStep),
              OPERATION(PrimaryRestState), OPERATION(SliderIn));

    void PlaySound(std::string soundName) {
        if (!playSound)
            return;
        if (playIn3D)
            audioProvider->Play3DSoundAtTransform(soundName, &Owner());
        else
            audioProvider->PlaySound(soundName);
    }

    /// Steps sound in 3D whatever `playIn3D` says.
    void OnStep() {
        if (playSound)
            audioProvider->Play3DSoundAtTransform(stepSound, &Owner());
    }
    void OnCrawlStep() { OnStep(); }

    // Receivers for animation events of these names, which play nothing.
    void PrimaryRestState() {}
    void SliderIn() {}
};

/// Plays a sound at its own transform, for animation and scene events.
class SoundPlayer final : public Component {
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(SoundPlayer, Component, SERVICE(audioProvider), OPERATION(PlaySound));

    void PlaySound(std::string audioName) { audioProvider->Play3DSoundAtTransform(audioName, &Owner()); }
};

} // namespace Tolbarrows::Utils
