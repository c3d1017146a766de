#pragma once

#include "environment/api/counters.h"
#include "environment/api/noise.h"
#include "platform/physics/physics.h"

namespace Tolbarrows::Game::Environment::Noise {

/// The level's one noise level: it adds up, falls by half a unit a second and is wiped after a quiet time that grows
/// with the loudest noise since the last wipe. Only a noise that leaves the level at the threshold is announced.
class NoiseManager final : public Component, public virtual INoiseManager {
    bool silentMode = false;
    float noiseCurrentLevel = 0;
    Ref<ILocationsManager> locationsManager;
    float noiseThreshold = 10;
    float secondsToEraseNoiseLevel = 15;
    float currentSecondsToEraseNoiseLevel = 0;
    float secondsFromLastNoise = 0;
    bool eraseNoise = false;

public:
    COMPONENT(NoiseManager, Component, FIELD(noiseThreshold), FIELD(secondsToEraseNoiseLevel),
              SERVICE(locationsManager));

    bool SilentMode() const override { return silentMode; }
    void SetSilentMode(bool silent) override { silentMode = silent; }
    void AddNoise(Vector3 position, NoiseIntensity intensity, float value) override;
    void AddNoise(Vector3 position, NoiseIntensity intensity) override { AddNoise(position, intensity, 0); }
    void SetToSilence() override;

    float NoiseCurrentLevel() const { return noiseCurrentLevel; }
    bool ErasingNoise() const { return eraseNoise; }

private:
    void Update() override;
    void InitEraseNoise(NoiseIntensity intensity);
};

/// A noise at another object when the player walks into the volume.
class DoNoiseOnPlayerTriggerEnter final : public Component, public virtual ITriggerListener {
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<SceneObject> objectThatDoesNoise;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(DoNoiseOnPlayerTriggerEnter, Component, FIELD(noiseIntensity), FIELD(objectThatDoesNoise),
              SERVICE(noiseManager));
    void OnTriggerEnter(Collider& other) override;
};

/// A noise when anything enters the volume; a reset clears `Done` so that a one-shot trigger can fire again.
class DoNoiseOnTriggerEnter final : public Component, public virtual ITriggerListener, public virtual IDoneSettable {
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<SceneObject> objectThatDoesNoise;
    bool doOnce = false;
    bool done = false;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(DoNoiseOnTriggerEnter, Component, FIELD(noiseIntensity), FIELD(objectThatDoesNoise), FIELD(doOnce),
              SERVICE(noiseManager));
    void OnTriggerEnter(Collider& other) override;
    bool Done() const override { return done; }
    void SetDone(bool value) override { done = value; }
};

/// Remembers where the last alarm was announced; the zero vector until then.
class SaveLastAlarmPosition final : public Component {
    Ref<INoiseManager> noiseManager;
    Vector3 lastAlarmPosition{0};

public:
    COMPONENT(SaveLastAlarmPosition, Component, SERVICE(noiseManager));
    Vector3 LastAlarmPosition() const { return lastAlarmPosition; }

private:
    void Start() override;
    void HandleNoise(Vector3 position, Location location, NoiseIntensity intensity);
};

} // namespace Tolbarrows::Game::Environment::Noise
