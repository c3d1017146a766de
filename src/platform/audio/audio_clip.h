#pragma once

#include "platform/scene/asset.h"

#include <span>

namespace Engine {

class ClipReader;

/// A sound file (WAV, FLAC or Ogg Vorbis). A short one is decoded once, when first played, into the sound device: a
/// level names far more sounds than a visit plays, and decoding them all held up its load. A long one, such as a song,
/// keeps only its file and is decoded as it plays, a little ahead, by each voice of it: a game's music decoded whole
/// would take tens of megabytes. Without a sound device a clip keeps only its shape, so that voices of it still end on
/// time.
class AudioClip final : public Asset {
public:
    /// A clip that would take more than this many bytes in the device is streamed: decoding as it plays costs a little
    /// of every frame, which only long clips are worth. A minute of stereo takes ten megabytes.
    static constexpr std::int64_t streamedFromBytes = 1 << 20;

    /// Throws `ContentError` naming the file if it is missing or cannot be decoded.
    static Shared<Asset> LoadFile(const std::string& name);
    ~AudioClip() override;

    /// Seconds at a pitch of 1.
    float Length() const { return sampleRate > 0 ? static_cast<float>(frames) / static_cast<float>(sampleRate) : 0; }
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    std::int64_t Frames() const { return frames; }
    /// The device's copy of the samples, decoded on the first call; 0 for a streamed clip and without a device.
    unsigned DeviceBuffer() const;
    /// Whether the samples are in the device yet.
    bool Decoded() const { return buffer != 0; }
    bool Streamed() const { return streamed; }
    /// A decoder of a streamed clip from its first frame; null for one held whole and without a device.
    std::unique_ptr<ClipReader> OpenReader() const;

private:
    AudioClip() = default;

    std::int64_t frames = 0;
    int channels = 0;
    int sampleRate = 0;
    bool streamed = false;
    // A short clip keeps its file only until it is decoded.
    mutable unsigned buffer = 0;
    mutable std::shared_ptr<const std::string> file;
};

/// Decodes a sound file piece by piece. It holds the file's bytes itself, so it may outlive its clip.
class ClipReader {
public:
    /// Throws `ContentError` naming the file if it is not a sound file that can be read.
    ClipReader(std::shared_ptr<const std::string> file, const std::string& name);
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    std::int64_t Frames() const;
    int Channels() const;
    int SampleRate() const;
    /// Fills `samples` with interleaved frames from where it stands. Answers the frames read: fewer than asked at the
    /// end of the file, and -1 if the file is damaged there.
    std::int64_t Read(std::span<float> samples);
    /// Moves to a frame; false if the file cannot.
    bool Seek(std::int64_t frame);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace Engine
