#pragma once

#include "app/api/audio.h"

namespace Tolbarrows::Utils {

/// A voice drawn from three lists by how common it is: the prevalent list half of the time, the medium list three times
/// in ten, the rare list otherwise. The list drawn must not be empty.
class RandomizableSetOfSounds final : public Component {
    List<std::string> soundsPrevalent;
    List<std::string> soundsMedium;
    List<std::string> soundsRare;
    float probabilityToPlay = 1;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(RandomizableSetOfSounds, Component, FIELD(soundsPrevalent), FIELD(soundsMedium), FIELD(soundsRare),
              FIELD(probabilityToPlay), SERVICE(audioProvider));

    /// Flat.
    void PlayRandomSound();
    /// Following the transform, unless a sound barrier stands between it and the listener.
    void PlayRandomSound(Ref<Transform> transform);

private:
    /// Empty when this time nothing plays.
    std::optional<std::string> Draw() const;
};

} // namespace Tolbarrows::Utils
