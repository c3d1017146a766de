/*
 * Keeps a running noise level and announces a noise that leaves it at or above the threshold.
 * AddNoise raises the level and restarts the quiet-time clock through InitEraseNoise; Update then
 * lowers the level each frame until the wait is over and the rest is wiped. The trigger components
 * feed AddNoise with a scene object's position, and SaveLastAlarmPosition listens to what is
 * announced.
 */
#include "environment/noise/noise_manager.h"
#include "platform/physics/collider.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Environment::Noise {

namespace {

// With a threshold of 10, Weak gives 1, Medium 5, and Strong or Alarm 10, enough to reach the
// threshold from zero in one go.
float ShareOf(NoiseIntensity intensity, float threshold) {
    switch (intensity) {
    case NoiseIntensity::Weak:
        return threshold / 10;
    case NoiseIntensity::Medium:
        return threshold * 0.5f;
    case NoiseIntensity::Strong:
    case NoiseIntensity::Alarm:
        return threshold;
    default:
        return 0;
    }
}

} // namespace

void NoiseManager::AddNoise(Vector3 position, NoiseIntensity intensity, float value) {
    if (silentMode)
        return;
    // A fractional top-up is not taken once the level is at the threshold.
    if (value > 0 && value < 1 && noiseCurrentLevel >= noiseThreshold)
        return;
    // Leaves before InitEraseNoise, so silence does not restart the quiet-time clock.
    if (intensity == NoiseIntensity::Silence)
        return;
    const float share = ShareOf(intensity, noiseThreshold);
    // A value of zero asks for the share by intensity; any other value replaces it.
    noiseCurrentLevel += value == 0 ? share : value;
    InitEraseNoise(intensity);
    if (share == 0 || noiseCurrentLevel < noiseThreshold || OnNoise.ListenerCount() == 0)
        return;
    OnNoise(position, locationsManager->GetLocationFromPosition(position), intensity);
}

void NoiseManager::InitEraseNoise(NoiseIntensity intensity) {
    secondsFromLastNoise = 0;
    // A weaker noise restarts the clock but cannot shorten a wait that a louder one has set.
    currentSecondsToEraseNoiseLevel = std::max(
        currentSecondsToEraseNoiseLevel, secondsToEraseNoiseLevel * static_cast<float>(static_cast<int>(intensity)));
    eraseNoise = true;
}

// If erasing is under way, the next Update finds a wait of zero and ends it.
void NoiseManager::SetToSilence() {
    noiseCurrentLevel = 0;
    currentSecondsToEraseNoiseLevel = 0;
}

void NoiseManager::Update() {
    if (!eraseNoise)
        return;
    const float deltaTime = Time::DeltaTime();
    noiseCurrentLevel = std::max(0.0f, noiseCurrentLevel - 0.5f * deltaTime);
    secondsFromLastNoise += deltaTime;
    if (secondsFromLastNoise >= currentSecondsToEraseNoiseLevel) {
        noiseCurrentLevel = 0;
        currentSecondsToEraseNoiseLevel = 0;
        eraseNoise = false;
    }
}

void DoNoiseOnPlayerTriggerEnter::OnTriggerEnter(Collider& other) {
    if (!other.FindInParent<IPlayer>() || !objectThatDoesNoise->ActiveInHierarchy())
        return;
    noiseManager->AddNoise(objectThatDoesNoise->Position(), noiseIntensity);
}

void DoNoiseOnTriggerEnter::OnTriggerEnter(Collider&) {
    if (done)
        return;
    Log::Info("NOISE ON TRIGGER ENTER: " + Owner().Name());
    if (doOnce)
        done = true;
    // With no object set, the trigger's own object becomes the source of the noise and stays so
    // for later entries.
    if (!objectThatDoesNoise)
        objectThatDoesNoise = &Owner();
    if (objectThatDoesNoise->ActiveInHierarchy())
        noiseManager->AddNoise(objectThatDoesNoise->Position(), noiseIntensity);
}

void SaveLastAlarmPosition::Start() {
    lastAlarmPosition = Vector3(0);
    noiseManager->OnNoise.Subscribe(this, &SaveLastAlarmPosition::HandleNoise);
}

void SaveLastAlarmPosition::HandleNoise(Vector3 position, Location, NoiseIntensity intensity) {
    if (intensity == NoiseIntensity::Alarm)
        lastAlarmPosition = position;
}

} // namespace Tolbarrows::Game::Environment::Noise
