#pragma once

#include "platform/core/maths.h"

#include <cstdint>
#include <span>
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

/// The device keeps sixteen bits a sample, in one or two channels: more are folded into one.
int DeviceChannels(int channels);
/// Converts interleaved float samples of `channels` into the device's form, at the end of `out`.
void AppendSamples(std::span<const float> samples, int channels, std::vector<std::int16_t>& out);
/// Samples in the device's form, of `DeviceChannels`.
unsigned CreateBuffer(const std::vector<std::int16_t>& samples, int deviceChannels, int sampleRate);
void DeleteBuffer(unsigned buffer);

/// 0 when no source is free.
unsigned CreateSource();
void DeleteSource(unsigned source);
void Start(unsigned source, unsigned buffer, float offsetSeconds);
/// A streamed source plays pieces queued one after another instead of one buffer. It starts with the first piece, and
/// again with the next if it ran dry; a paused one stays paused.
void StartQueue(unsigned source);
/// Lets go of the pieces that the source has played, and answers how many it still holds.
int QueuedPieces(unsigned source);
/// Adds interleaved float samples of `channels` to the end of what the source plays.
void QueuePiece(unsigned source, std::span<const float> samples, int channels, int sampleRate);
void Pause(unsigned source);
void Resume(unsigned source);
void Update(unsigned source, const SourceSettings& settings);

void SetListener(Vector3 position, Vector3 forward, Vector3 up);
/// A weight of 0 switches the reverb off.
void SetReverb(const ReverbSettings& settings, float weight);

/// Loopback only: mixes this many frames while a capture runs, and keeps them. Between captures nothing is mixed and
/// the sources stand still, so a capture begins by putting them where they would be.
void Render(int frames);
int LoopbackRate();
void BeginCapture();
std::vector<float> EndCapture();

} // namespace Engine::AudioDevice
