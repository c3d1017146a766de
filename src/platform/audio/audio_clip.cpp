#include "platform/audio/audio_clip.h"

#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace Engine {
namespace {

/// The bytes of a content file, read by libsndfile as if they were a file.
struct MemoryFile {
    const std::string& bytes;
    sf_count_t offset = 0;
};

sf_count_t FileLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto& file = *static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file.bytes.size());
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.offset : size;
    file.offset = std::clamp<sf_count_t>(base + offset, 0, size);
    return file.offset;
}

sf_count_t Read(void* destination, sf_count_t count, void* user) {
    auto& file = *static_cast<MemoryFile*>(user);
    const sf_count_t available = static_cast<sf_count_t>(file.bytes.size()) - file.offset;
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, available);
    std::memcpy(destination, file.bytes.data() + file.offset, static_cast<std::size_t>(taken));
    file.offset += taken;
    return taken;
}

sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->offset;
}

} // namespace

Shared<Asset> AudioClip::LoadFile(const std::string& name) {
    const std::string bytes = Content::ReadFile(name);
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{&FileLength, &Seek, &Read, &Write, &Tell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound)
        throw ContentError(name + ": not a sound file that can be read (" + sf_strerror(nullptr) + ")");
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(sound, samples.data(), info.frames);
    sf_close(sound);
    if (info.channels <= 0 || info.samplerate <= 0 || read != info.frames)
        throw ContentError(name + ": the sound file is damaged");

    const Shared<AudioClip> clip = Shared<AudioClip>::Adopt(new AudioClip);
    clip->frames = info.frames;
    clip->channels = info.channels;
    clip->sampleRate = info.samplerate;
    if (Audio::HasDevice())
        clip->buffer = AudioDevice::CreateBuffer(samples, info.channels, info.samplerate);
    return clip;
}

AudioClip::~AudioClip() {
    AudioDevice::DeleteBuffer(buffer);
}

} // namespace Engine
