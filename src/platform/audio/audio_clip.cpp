/*
 * Decodes sound files with libsndfile from bytes held in memory. `LoadFile` reads a clip's shape,
 * tests its first piece and decides whether it is streamed. Later `DeviceBuffer` decodes a short
 * clip whole into the device, while `OpenReader` gives out a separate decoder for a streamed one.
 * The shared file bytes tie these together: a short clip gives them up at its first decoding, a
 * streamed clip keeps them, and without a device a clip never receives them.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Engine {
namespace {

/// The bytes of a content file, read by libsndfile as if they were a file.
struct MemoryFile {
    std::shared_ptr<const std::string> bytes;
    // Stays between 0 and the file's size, which `ReadBytes` relies on when it works out the bytes
    // left.
    sf_count_t offset = 0;
};

sf_count_t FileLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}

sf_count_t SeekBytes(sf_count_t offset, int whence, void* user) {
    auto& file = *static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file.bytes->size());
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.offset : size;
    // In a file of 100 bytes, -10 from the end gives 90, and 30 further from there gives 100, not
    // 120.
    file.offset = std::clamp<sf_count_t>(base + offset, 0, size);
    return file.offset;
}

sf_count_t ReadBytes(void* destination, sf_count_t count, void* user) {
    auto& file = *static_cast<MemoryFile*>(user);
    const sf_count_t available = static_cast<sf_count_t>(file.bytes->size()) - file.offset;
    // A read near the end is cut short: 64 bytes asked for at offset 80 of 100 yield 20, and the
    // next read yields 0.
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, available);
    std::memcpy(destination, file.bytes->data() + file.offset, static_cast<std::size_t>(taken));
    file.offset += taken;
    return taken;
}

// Fills the write slot of libsndfile's callbacks; files are opened for reading only, so it reports
// nothing written.
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->offset;
}

/// Frames decoded at a time while a short clip is loaded whole.
constexpr std::int64_t loadPieceFrames = 4096;

} // namespace

// Lives on the heap at a fixed address, because libsndfile keeps the pointer to `file` and passes
// it to each callback.
struct ClipReader::State {
    MemoryFile file;
    // The order is fixed by `SF_VIRTUAL_IO`: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{&FileLength, &SeekBytes, &ReadBytes, &Write, &Tell};
    SF_INFO info{};
    SNDFILE* sound = nullptr;
};

ClipReader::ClipReader(std::shared_ptr<const std::string> file, const std::string& name)
    : state(std::make_unique<State>()) {
    state->file.bytes = std::move(file);
    state->sound = sf_open_virtual(&state->io, SFM_READ, &state->info, &state->file);
    if (!state->sound)
        throw ContentError(name + ": not a sound file that can be read (" + sf_strerror(nullptr) + ")");
    if (state->info.channels <= 0 || state->info.samplerate <= 0 || state->info.frames < 0)
        throw ContentError(name + ": the sound file is damaged");
}

ClipReader::~ClipReader() {
    // Closed while `state` still exists, since the handle refers to the file inside it.
    if (state->sound)
        sf_close(state->sound);
}

std::int64_t ClipReader::Frames() const {
    return state->info.frames;
}

int ClipReader::Channels() const {
    return state->info.channels;
}

int ClipReader::SampleRate() const {
    return state->info.samplerate;
}

std::int64_t ClipReader::Read(std::span<float> samples) {
    // The span counts single samples and libsndfile counts frames: 8192 floats of stereo ask for
    // 4096 frames. The constructor has refused a channel count of 0, so the division holds.
    const auto wanted = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(state->info.channels));
    const sf_count_t read = sf_readf_float(state->sound, samples.data(), wanted);
    // A short read that is not the end of the file is damage.
    if (read < wanted && sf_error(state->sound) != SF_ERR_NO_ERROR)
        return -1;
    return read;
}

bool ClipReader::Seek(std::int64_t frame) {
    // `sf_seek` answers the frame reached, or -1 on failure, so one comparison covers both.
    return sf_seek(state->sound, frame, SEEK_SET) == frame;
}

Shared<Asset> AudioClip::LoadFile(const std::string& name) {
    auto bytes = std::make_shared<const std::string>(Content::ReadFile(name));
    ClipReader reader(bytes, name);
    const Shared<AudioClip> clip = Shared<AudioClip>::Adopt(new AudioClip);
    clip->frames = reader.Frames();
    clip->channels = reader.Channels();
    clip->sampleRate = reader.SampleRate();
    // Measures the clip as 16-bit samples in the device's channels, not by its file size. At 44100
    // Hz with two device channels a second takes 176400 bytes, so clips longer than about 5.9
    // seconds are streamed.
    clip->streamed = clip->frames * AudioDevice::DeviceChannels(clip->channels) * std::int64_t{sizeof(std::int16_t)} >
                     streamedFromBytes;
    // Checked as far as its first piece here; damage further on is found as it is decoded.
    const std::int64_t checked = std::min(clip->frames, loadPieceFrames);
    std::vector<float> piece(static_cast<std::size_t>(checked * clip->channels));
    // Damage (-1) and a file that ends too early both differ from `checked`. A clip of no frames
    // asks for 0 and passes.
    if (reader.Read(piece) != checked)
        throw ContentError(name + ": the sound file is damaged");
    // Without a device there is nothing to decode into, nor anything to stream to: a level's songs would sit in
    // memory unheard.
    if (Audio::HasDevice())
        clip->file = std::move(bytes);
    return clip;
}

unsigned AudioClip::DeviceBuffer() const {
    if (buffer || streamed || !file)
        return buffer;
    // Taking the bytes out first means decoding is tried only once: after a failure the next call
    // finds no file and returns `buffer` as it is. The memory is freed when this call ends.
    const std::shared_ptr<const std::string> bytes = std::exchange(file, nullptr);
    std::vector<std::int16_t> samples;
    try {
        ClipReader reader(bytes, AssetPath());
        samples.reserve(static_cast<std::size_t>(frames * AudioDevice::DeviceChannels(channels)));
        std::vector<float> piece(static_cast<std::size_t>(loadPieceFrames * channels));
        for (std::int64_t done = 0; done < frames;) {
            // The last piece may be smaller: 10000 frames are read as 4096, 4096 and 1808.
            const std::int64_t wanted = std::min(loadPieceFrames, frames - done);
            const std::int64_t read = reader.Read(std::span(piece).first(static_cast<std::size_t>(wanted * channels)));
            // Keeps a -1 from being converted into a huge unsigned size.
            if (read > 0)
                AudioDevice::AppendSamples(std::span(piece).first(static_cast<std::size_t>(read * channels)), channels,
                                           samples);
            if (read != wanted) {
                Log::Warning(AssetPath() + ": the sound file is damaged; it plays as far as that");
                // The samples gathered so far still go into the buffer, while `frames` and
                // therefore `Length` keep the full value.
                break;
            }
            done += read;
        }
    } catch (const ContentError& error) {
        Log::Warning(error.what());
    }
    buffer = AudioDevice::CreateBuffer(samples, AudioDevice::DeviceChannels(channels), sampleRate);
    return buffer;
}

std::unique_ptr<ClipReader> AudioClip::OpenReader() const {
    // Each call makes a decoder with its own position over the same bytes, so several voices can
    // stream one clip independently.
    return streamed && file ? std::make_unique<ClipReader>(file, AssetPath()) : nullptr;
}

AudioClip::~AudioClip() {
    // `buffer` is still 0 for a clip that was streamed or never decoded, so `DeleteBuffer` has to
    // accept 0.
    AudioDevice::DeleteBuffer(buffer);
}

} // namespace Engine
