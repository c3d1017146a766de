#pragma once

#include "platform/scene/asset.h"

namespace Engine {

/// A sound file (WAV, FLAC or Ogg Vorbis), decoded once when first named. Without a sound device it keeps only its
/// shape, so that voices of it still end on time.
class AudioClip final : public Asset {
public:
    /// Throws `ContentError` naming the file if it is missing or cannot be decoded.
    static Shared<Asset> LoadFile(const std::string& name);
    ~AudioClip() override;

    /// Seconds at a pitch of 1.
    float Length() const { return sampleRate > 0 ? static_cast<float>(frames) / static_cast<float>(sampleRate) : 0; }
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    std::int64_t Frames() const { return frames; }
    /// The device's copy of the samples; 0 without a device.
    unsigned DeviceBuffer() const { return buffer; }

private:
    AudioClip() = default;

    std::int64_t frames = 0;
    int channels = 0;
    int sampleRate = 0;
    unsigned buffer = 0;
};

} // namespace Engine
