#pragma once

#include "ai/api/zones.h"

namespace Tolbarrows::Game::Environment::Noise {

/// How loud a noise is. Its share of the noise threshold: a tenth for weak, half for medium, all of it above.
ENUM(NoiseIntensity, Silence = 0, Weak = 1, Medium = 2, Strong = 3, Alarm = 4);

/// The noise level that alerts enemies. Nothing is added in silent mode or for `Silence`; when the level reaches the
/// threshold, `OnNoise` announces the noise with the location of its position.
class INoiseManager : public virtual Object {
public:
    Event<Vector3, Location, NoiseIntensity> OnNoise;

    virtual bool SilentMode() const = 0;
    virtual void SetSilentMode(bool silent) = 0;
    virtual void AddNoise(Vector3 position, NoiseIntensity intensity, float value) = 0;
    /// With an amount of 0.
    virtual void AddNoise(Vector3 position, NoiseIntensity intensity) = 0;
    /// The level and its decay timer to 0.
    virtual void SetToSilence() = 0;
};

} // namespace Tolbarrows::Game::Environment::Noise
