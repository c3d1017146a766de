#pragma once

#include "ai/api/zones.h"

namespace Engine {
class ReverbZone;
}

namespace Tolbarrows::Utils {

/// The ambience of a level volume. It sits on a zone volume, so it is a zone trigger too, and the zone detector reports
/// it only there.
class IAudioZone : public virtual Game::IA::IZoneTrigger {
public:
    virtual std::string AmbientSound() const = 0;
    virtual List<Ref<SceneObject>> Zone3DSounds() const = 0;
    virtual bool ReverbActivated() const = 0;
    virtual Ref<::Engine::ReverbZone> ReverbZone() const = 0;
    virtual bool Filter3SSounds() const = 0;
    /// Hz.
    virtual float LowPassFrequency() const = 0;
    /// An empty name is ignored.
    virtual void SetAmbientSound(std::string soundName) = 0;
};

/// Switches the level's ambience as the player moves between audio zones.
class IAudioZonesController : public virtual Object {
public:
    virtual void OnStartGame(Ref<IZoneDetector> zoneDetector) = 0;
    virtual void OnStartLevel(Ref<IZoneDetector> zoneDetector) = 0;
    /// As if the player had entered the zone: the ambient sound cross-fades, the reverb switches, and the previous
    /// zone's 3D sounds that the new one does not share stop.
    virtual void ForceEnterZone(Ref<IAudioZone> zone, CancellationToken token) = 0;
};

} // namespace Tolbarrows::Utils
