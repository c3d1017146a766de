#pragma once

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

} // namespace Tolbarrows::Utils
