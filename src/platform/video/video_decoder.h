#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

/// Decodes one clip, from memory or read from its file as it plays, on a thread of its own, a few frames ahead of the
/// player, as RGBA rows from the bottom. The player asks from the main thread; every wait is bounded, so a clip that
/// misbehaves never stalls a frame for long.
class VideoDecoder {
public:
    struct Frame {
        double time = 0;
        std::vector<std::uint8_t> rgba;
    };
    enum class State { Opening, Open, Failed };

    explicit VideoDecoder(std::string bytes);
    /// Reads the file a piece at a time: an advert of some megabytes is never held whole. A file that cannot be opened
    /// fails the decoder.
    explicit VideoDecoder(const std::filesystem::path& path);
    VideoDecoder(const VideoDecoder&) = delete;
    ~VideoDecoder();

    /// Waits at most `limit` for the clip to be opened.
    State WaitOpen(std::chrono::milliseconds limit);
    /// Valid once open.
    int Width() const { return width; }
    int Height() const { return height; }
    double Length() const { return length; }
    double FrameDuration() const { return frameDuration; }
    State CurrentState();
    /// Why it failed.
    std::string Error();

    /// The latest decoded frame due by `time`, if one is newer than those taken before. With `wait`, it first waits at
    /// most `limit` until a frame after `time` is decoded, or the clip has ended or failed.
    std::optional<Frame> TakeFrame(double time, bool wait, std::chrono::milliseconds limit);
    /// Gives back the pixels of a frame no longer shown, for a later frame to be decoded into: a clip then plays
    /// without asking the system for new memory at every frame.
    void Recycle(std::vector<std::uint8_t> pixels);
    /// Every frame has been taken.
    bool Finished();
    /// Decodes from the start again.
    void Rewind();

private:
    void Work();
    bool Open();
    void DecodeAll();
    /// A frame, or nothing at the end of the clip. Throws `std::runtime_error` for a fault.
    std::optional<Frame> DecodeNext();
    static int Read(void* self, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* self, std::int64_t offset, int whence);

    std::string bytes;
    std::size_t readPosition = 0;
    // Read in place of `bytes` when set.
    std::FILE* file = nullptr;
    std::int64_t fileSize = 0;

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Opening;
    std::string error;
    std::deque<Frame> frames;
    std::vector<std::vector<std::uint8_t>> spare;
    bool endOfClip = false;
    bool rewind = false;
    bool stopping = false;

    int width = 0;
    int height = 0;
    double length = 0;
    double frameDuration = 1.0 / 30;

    // FFmpeg's objects, the worker's alone.
    struct Codec;
    Codec* codec = nullptr;
    std::thread worker;
};

} // namespace Engine
