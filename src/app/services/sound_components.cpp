#include "app/api/audio.h"
#include "app/services/randomizable_sounds.h"

namespace Tolbarrows::Utils {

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
