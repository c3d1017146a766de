/*
 * Draws twice, first for whether to play at all and then for which weighted list supplies the
 * name; both play methods share that draw and differ only in how the sound is placed.
 */
#include "app/services/randomizable_sounds.h"

namespace Tolbarrows::Utils {

namespace {
constexpr float prevalentFrom = 0.5f;
constexpr float mediumFrom = 0.2f;
} // namespace

std::optional<std::string> RandomizableSetOfSounds::Draw() const {
    if (!(Random::Value() < probabilityToPlay))
        return std::nullopt;
    const float kind = Random::Value();
    // The thresholds are tested from the top down, so 0.35 fails the first, passes the second and
    // picks soundsMedium.
    const List<std::string>& names = kind >= prevalentFrom ? soundsPrevalent
                                     : kind >= mediumFrom  ? soundsMedium
                                                           : soundsRare;
    return names[Random::Range(0, names.Count())];
}

void RandomizableSetOfSounds::PlayRandomSound() {
    if (const auto name = Draw())
        audioProvider->PlaySound(*name);
}

void RandomizableSetOfSounds::PlayRandomSound(Ref<Transform> transform) {
    if (const auto name = Draw())
        audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(*name, transform);
}

} // namespace Tolbarrows::Utils
