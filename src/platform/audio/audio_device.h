#pragma once

#include "platform/core/maths.h"

#include <vector>

// The sound system's one contact with the device library. Nothing outside the audio module needs it.
namespace Engine::AudioDevice {

enum class Kind { Silent, Speakers, Loopback };

/// What the system wants a source to do this frame, in the engine's space.
struct SourceSettings {
    bool spatial = false;
    Vector3 position{0};
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    float minDistance = 1;
    float maxDistance = 50;
    /// The share of the highs that pass, 0 to 1.
    float highGain = 1;
    /// The level sent to the reverb.
    float reverbGain = 1;
};

struct ReverbSettings {
    float decayTime = 1.5f;
    float room = -10;
    float reflections = -26;
    float reverb = 2;
    float diffusion = 1;
    float density = 1;
};

/// Opens the speakers, or the loopback device for a headless run. Logs one warning and answers `Silent` if neither
/// can be had.
Kind Open(bool headless);
void Close();
Kind Current();

/// Interleaved float samples.
unsigned CreateBuffer(const std::vector<float>& samples, int channels, int sampleRate);
void DeleteBuffer(unsigned buffer);

/// 0 when no source is free.
unsigned CreateSource();
void DeleteSource(unsigned source);
void Start(unsigned source, unsigned buffer, float offsetSeconds);
void Pause(unsigned source);
void Resume(unsigned source);
void Update(unsigned source, const SourceSettings& settings);

void SetListener(Vector3 position, Vector3 forward, Vector3 up);
/// A weight of 0 switches the reverb off.
void SetReverb(const ReverbSettings& settings, float weight);

/// Loopback only: mixes this many frames, and keeps them while a capture runs.
void Render(int frames);
int LoopbackRate();
void BeginCapture();
std::vector<float> EndCapture();

} // namespace Engine::AudioDevice
