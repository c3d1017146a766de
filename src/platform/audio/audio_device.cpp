/*
 * Wraps OpenAL Soft behind plain functions over one shared state: the device, its context, a
 * reverb slot and a table of the sources made here. `Open` comes first; until it succeeds, and
 * again after `Close`, creating a buffer or source gives 0, and calls on a source id outside the
 * table do nothing, so a silent run needs no checks by the caller. A source plays either one whole
 * buffer, through `Start`, or a queue of small pieces, through `StartQueue` and `QueuePiece`. A
 * loopback device has no speakers: `Render` pulls its mix into the capture.
 */
#include "platform/audio/audio_device.h"

#include "platform/core/log.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_map>

namespace Engine {
namespace {

constexpr int loopbackRate = 48000;
constexpr int loopbackChannels = 2;
/// OpenAL Soft gives 256 sources; a few stay free for whatever else asks.
constexpr int maxSources = 240;

// What a source owns besides itself: a low-pass filter for the direct path, another for the reverb
// send, and its stream buffers. `pieces` lists every buffer made for it and `spare` a subset of
// those, so deleting goes through `pieces` alone.
struct SourceFilters {
    ALuint direct = 0;
    ALuint send = 0;
    // A streamed source's buffers, and those of them that it has played and that wait to be filled again.
    std::vector<ALuint> pieces;
    std::vector<ALuint> spare;
};

struct DeviceState {
    AudioDevice::Kind kind = AudioDevice::Kind::Silent;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool efx = false;
    ALuint reverbSlot = 0;
    ALuint reverbEffect = 0;
    // Whether the slot holds the reverb: a slot with an effect costs its mixing on every sample even when silent.
    bool reverbOn = false;
    // Keyed by source id. Being in here is also what makes an id valid for the calls that take a
    // source.
    std::unordered_map<ALuint, SourceFilters> sources;
    std::vector<float> scratch;
    std::vector<std::int16_t> converted;
    bool capturing = false;
    std::vector<float> captured;
};

// Made at the first call. `Close` puts it back to its defaults, so `Open` can be called again
// afterwards.
DeviceState& State() {
    static DeviceState state;
    return state;
}

/// The device library's space is right-handed: Z points the other way.
void ToDeviceSpace(Vector3 vector, ALfloat* out) {
    out[0] = vector.x;
    out[1] = vector.y;
    out[2] = -vector.z;
}

// On failure no context is left behind, but the device is still open and the caller has to close
// it.
bool MakeContext(DeviceState& state, const ALCint* attributes) {
    state.context = alcCreateContext(state.device, attributes);
    if (!state.context || !alcMakeContextCurrent(state.context)) {
        if (state.context)
            alcDestroyContext(state.context);
        state.context = nullptr;
        return false;
    }
    // From the reference to the maximum distance the gain is reference / distance: with 1 and 50,
    // a source 4 away is heard at 0.25. Beyond 50 it stays at 0.02 and does not fade to nothing.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    state.efx = alcIsExtensionPresent(state.device, "ALC_EXT_EFX") == ALC_TRUE;
    if (state.efx) {
        alGenAuxiliaryEffectSlots(1, &state.reverbSlot);
        alGenEffects(1, &state.reverbEffect);
        alEffecti(state.reverbEffect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        alAuxiliaryEffectSlotf(state.reverbSlot, AL_EFFECTSLOT_GAIN, 0);
        // One check covers the calls above, since the library keeps the first error until it is
        // read. If one of them failed, the run goes on as if the extension were absent: no filters
        // and no reverb, but plain playback.
        state.efx = alGetError() == AL_NO_ERROR;
    }
    return true;
}

bool OpenLoopback(DeviceState& state) {
    // Asked without a device, because the extension has to be there before a loopback device can
    // be opened at all.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
        return false;
    state.device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!state.device)
        return false;
    // `Render` counts on interleaved stereo floats, so a device that cannot mix them is given up
    // here.
    if (alcIsRenderFormatSupportedSOFT(state.device, loopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        alcCloseDevice(state.device);
        state.device = nullptr;
        return false;
    }
    // Read as pairs up to the closing 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 loopbackRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!MakeContext(state, attributes)) {
        alcCloseDevice(state.device);
        state.device = nullptr;
        return false;
    }
    return true;
}

bool OpenSpeakers(DeviceState& state) {
    state.device = alcOpenDevice(nullptr);
    if (!state.device)
        return false;
    if (!MakeContext(state, nullptr)) {
        alcCloseDevice(state.device);
        state.device = nullptr;
        return false;
    }
    return true;
}

ALenum FormatOf(int deviceChannels) {
    return deviceChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

} // namespace

// While a device is open, another call returns its kind, even if `headless` differs this time.
// After a failure the kind stays `Silent`, so a later call tries again.
AudioDevice::Kind AudioDevice::Open(bool headless) {
    DeviceState& state = State();
    if (state.kind != Kind::Silent)
        return state.kind;
    if (headless ? OpenLoopback(state) : OpenSpeakers(state))
        state.kind = headless ? Kind::Loopback : Kind::Speakers;
    else
        Log::Warning(headless ? "No inner sound device could be opened: the game runs silent"
                              : "No sound device could be opened: the game runs silent");
    return state.kind;
}

void AudioDevice::Close() {
    DeviceState& state = State();
    if (state.kind == Kind::Silent)
        return;
    // Sources go before their buffers, because the library refuses to delete a buffer that a
    // source still uses. All of these calls need the context, so it goes after them, and the
    // device last.
    for (const auto& [source, filters] : state.sources) {
        alDeleteSources(1, &source);
        if (state.efx) {
            alDeleteFilters(1, &filters.direct);
            alDeleteFilters(1, &filters.send);
        }
        if (!filters.pieces.empty())
            alDeleteBuffers(static_cast<ALsizei>(filters.pieces.size()), filters.pieces.data());
    }
    state.sources.clear();
    if (state.efx) {
        alDeleteAuxiliaryEffectSlots(1, &state.reverbSlot);
        alDeleteEffects(1, &state.reverbEffect);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state.context);
    alcCloseDevice(state.device);
    state = DeviceState();
}

AudioDevice::Kind AudioDevice::Current() {
    return State().kind;
}

int AudioDevice::DeviceChannels(int channels) {
    return channels == 2 ? 2 : 1;
}

void AudioDevice::AppendSamples(std::span<const float> samples, int channels, std::vector<std::int16_t>& out) {
    // Sixteen bits a sample, as fine as the files are: a level's sounds held as floats would take twice the memory for
    // nothing that a player hears.
    // Rounded half away from zero by hand: a call to the maths library for each sample would be most of a load.
    const auto toShort = [](float sample) {
        // The clamp keeps loud samples from overflowing: 1.5 becomes 32767. A sample of 0.5 scales
        // to 16383.5, has 0.5 added and is cut to 16384; -0.5 gives -16384.
        const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
        return static_cast<std::int16_t>(scaled + (scaled >= 0 ? 0.5f : -0.5f));
    };
    // Mono and stereo pass through sample by sample. More channels are averaged rather than
    // summed, so that the result stays in range: six channels with 0.6 in one and silence in the
    // rest give 0.1. An incomplete last frame is dropped.
    if (channels > 2) {
        const auto size = static_cast<std::size_t>(channels);
        for (std::size_t frame = 0; frame + size <= samples.size(); frame += size) {
            float sum = 0;
            for (std::size_t channel = 0; channel < size; ++channel)
                sum += samples[frame + channel];
            out.push_back(toShort(sum / static_cast<float>(channels)));
        }
    } else {
        std::transform(samples.begin(), samples.end(), std::back_inserter(out), toShort);
    }
}

// The caller owns the buffer and returns it through `DeleteBuffer`. The answer is 0 in a silent
// run, for no samples, or when the library refuses the data.
unsigned AudioDevice::CreateBuffer(const std::vector<std::int16_t>& samples, int deviceChannels, int sampleRate) {
    if (State().kind == Kind::Silent || samples.empty())
        return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(deviceChannels), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void AudioDevice::DeleteBuffer(unsigned buffer) {
    if (State().kind != Kind::Silent && buffer)
        alDeleteBuffers(1, &buffer);
}

unsigned AudioDevice::CreateSource() {
    DeviceState& state = State();
    // The table holds just the sources in use, so its size is what counts against the limit.
    if (state.kind == Kind::Silent || static_cast<int>(state.sources.size()) >= maxSources)
        return 0;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    SourceFilters filters;
    if (state.efx) {
        alGenFilters(1, &filters.direct);
        alFilteri(filters.direct, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        alGenFilters(1, &filters.send);
        alFilteri(filters.send, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    }
    state.sources.emplace(source, filters);
    return source;
}

void AudioDevice::DeleteSource(unsigned source) {
    DeviceState& state = State();
    const auto found = state.sources.find(source);
    if (found == state.sources.end())
        return;
    // Stopping and emptying the source releases whatever buffers it holds, so that its pieces can
    // be deleted below.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    if (state.efx) {
        alDeleteFilters(1, &found->second.direct);
        alDeleteFilters(1, &found->second.send);
    }
    const std::vector<ALuint>& pieces = found->second.pieces;
    if (!pieces.empty())
        alDeleteBuffers(static_cast<ALsizei>(pieces.size()), pieces.data());
    state.sources.erase(found);
}

void AudioDevice::Start(unsigned source, unsigned buffer, float offsetSeconds) {
    if (!State().sources.contains(source))
        return;
    // A source takes a new buffer only while stopped.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // An offset set on a stopped source is kept for the next play, so nothing of the clip's
    // beginning is heard first.
    alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(source);
}

void AudioDevice::StartQueue(unsigned source) {
    if (!State().sources.contains(source))
        return;
    alSourceStop(source);
    // A stopped source has played all it holds: what was queued goes back to the spare pieces.
    QueuedPieces(source);
    // Emptying the source also clears its type: one that has played a whole buffer could not take
    // a queue otherwise.
    alSourcei(source, AL_BUFFER, 0);
}

int AudioDevice::QueuedPieces(unsigned source) {
    DeviceState& state = State();
    const auto found = state.sources.find(source);
    if (found == state.sources.end())
        return 0;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    // Played buffers have to leave the queue before they can be filled again. `spare` grows by
    // just their number and the ids are written behind those already there: with 1 spare and 2
    // played, it ends up with 3.
    if (processed > 0) {
        std::vector<ALuint>& spare = found->second.spare;
        const std::size_t before = spare.size();
        spare.resize(before + static_cast<std::size_t>(processed));
        alSourceUnqueueBuffers(source, processed, spare.data() + before);
    }
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    return queued;
}

void AudioDevice::QueuePiece(unsigned source, std::span<const float> samples, int channels, int sampleRate) {
    DeviceState& state = State();
    const auto found = state.sources.find(source);
    if (found == state.sources.end() || samples.empty())
        return;
    SourceFilters& owned = found->second;
    ALuint buffer = 0;
    // Spare buffers are used first, so a stream settles at the number it holds at once instead of
    // making a new one for each piece.
    if (!owned.spare.empty()) {
        buffer = owned.spare.back();
        owned.spare.pop_back();
    } else {
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            return;
        owned.pieces.push_back(buffer);
    }
    // Reused from piece to piece to save allocations; the library copies the data, so it may be
    // overwritten by the next call.
    state.converted.clear();
    AppendSamples(samples, channels, state.converted);
    alBufferData(buffer, FormatOf(DeviceChannels(channels)), state.converted.data(),
                 static_cast<ALsizei>(state.converted.size() * sizeof(std::int16_t)), sampleRate);
    alSourceQueueBuffers(source, 1, &buffer);
    ALint playing = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &playing);
    // Playing a stopped source begins at the head of its queue. `QueuedPieces` therefore has to be
    // called before queueing, or pieces already played would be heard again.
    if (playing == AL_INITIAL || playing == AL_STOPPED)
        alSourcePlay(source);
}

void AudioDevice::Pause(unsigned source) {
    if (State().sources.contains(source))
        alSourcePause(source);
}

void AudioDevice::Resume(unsigned source) {
    if (!State().sources.contains(source))
        return;
    ALint playing = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &playing);
    // Only a paused source is played: on one that is already playing, `alSourcePlay` would start
    // the sound over.
    if (playing == AL_PAUSED)
        alSourcePlay(source);
}

void AudioDevice::Update(unsigned source, const SourceSettings& settings) {
    DeviceState& state = State();
    const auto found = state.sources.find(source);
    if (found == state.sources.end())
        return;
    ALfloat position[3];
    // A sound that is not spatial sits on the listener itself: position 0, relative to the
    // listener and without rolloff, so it is heard at its plain gain wherever the listener goes.
    ToDeviceSpace(settings.spatial ? settings.position : Vector3(0), position);
    alSourcei(source, AL_SOURCE_RELATIVE, settings.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(source, AL_POSITION, position);
    alSourcef(source, AL_GAIN, std::max(settings.gain, 0.0f));
    // A pitch of 0 or below becomes 0.01, so the source creeps on instead of being given a value
    // out of range.
    alSourcef(source, AL_PITCH, std::clamp(settings.pitch, 0.01f, 8.0f));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(settings.minDistance, 0.01f));
    // Never below the minimum: a pair of 5 and 2 is passed on as 5 and 5.
    alSourcef(source, AL_MAX_DISTANCE, std::max(settings.maxDistance, settings.minDistance));
    alSourcef(source, AL_ROLLOFF_FACTOR, settings.spatial ? 1.0f : 0.0f);
    if (!state.efx)
        return;
    // A source copies a filter's values when the filter is attached, so both are attached again
    // after every change. `highGain` goes to both paths, or a muffled sound would keep a bright
    // reverb.
    alFilterf(found->second.direct, AL_LOWPASS_GAIN, 1);
    alFilterf(found->second.direct, AL_LOWPASS_GAINHF, std::clamp(settings.highGain, 0.0f, 1.0f));
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(found->second.direct));
    alFilterf(found->second.send, AL_LOWPASS_GAIN, std::clamp(settings.reverbGain, 0.0f, 1.0f));
    alFilterf(found->second.send, AL_LOWPASS_GAINHF, std::clamp(settings.highGain, 0.0f, 1.0f));
    alSource3i(source, AL_AUXILIARY_SEND_FILTER,
               state.reverbOn ? static_cast<ALint>(state.reverbSlot) : AL_EFFECTSLOT_NULL, 0,
               static_cast<ALint>(found->second.send));
}

void AudioDevice::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    if (State().kind == Kind::Silent)
        return;
    ALfloat at[3];
    ToDeviceSpace(position, at);
    alListenerfv(AL_POSITION, at);
    // The library takes forward and up in one array, in this order. Both have their Z turned as
    // positions do, or left and right would not match.
    ALfloat orientation[6];
    ToDeviceSpace(forward, orientation);
    ToDeviceSpace(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::SetReverb(const ReverbSettings& settings, float weight) {
    DeviceState& state = State();
    if (!state.efx)
        return;
    // Out of every zone the reverb is silent: the slot is emptied and the sources stop feeding it. Sources take the
    // change at their next update, which is in the same step.
    state.reverbOn = weight > 0;
    if (!state.reverbOn) {
        alAuxiliaryEffectSloti(state.reverbSlot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        alAuxiliaryEffectSlotf(state.reverbSlot, AL_EFFECTSLOT_GAIN, 0);
        return;
    }
    // Decibels to a linear factor: 0 gives 1, -20 gives 0.1 and the default room of -10 about
    // 0.32. The clamps below are the effect's own limits, so a late reverb above 20 decibels
    // counts as 20, a factor of 10.
    const auto gain = [](float decibels) { return std::pow(10.0f, decibels / 20); };
    alEffectf(state.reverbEffect, AL_REVERB_DECAY_TIME, std::clamp(settings.decayTime, 0.1f, 20.0f));
    alEffectf(state.reverbEffect, AL_REVERB_GAIN, std::clamp(gain(settings.room), 0.0f, 1.0f));
    alEffectf(state.reverbEffect, AL_REVERB_REFLECTIONS_GAIN, std::clamp(gain(settings.reflections), 0.0f, 3.16f));
    alEffectf(state.reverbEffect, AL_REVERB_LATE_REVERB_GAIN, std::clamp(gain(settings.reverb), 0.0f, 10.0f));
    alEffectf(state.reverbEffect, AL_REVERB_DIFFUSION, std::clamp(settings.diffusion, 0.0f, 1.0f));
    alEffectf(state.reverbEffect, AL_REVERB_DENSITY, std::clamp(settings.density, 0.0f, 1.0f));
    // A slot takes its effect's parameters only when the effect is given again.
    alAuxiliaryEffectSloti(state.reverbSlot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(state.reverbEffect));
    // The weight scales the slot's output as a whole, so the fade at a zone's edge leaves the
    // character of the reverb alone.
    alAuxiliaryEffectSlotf(state.reverbSlot, AL_EFFECTSLOT_GAIN, std::clamp(weight, 0.0f, 1.0f));
}

void AudioDevice::Render(int frames) {
    DeviceState& state = State();
    // Mixing is most of what sound costs a headless run, and only a capture hears it.
    if (state.kind != Kind::Loopback || frames <= 0 || !state.capturing)
        return;
    // Two floats a frame: 800 frames take 1600. The vector is kept between calls to save
    // allocations.
    state.scratch.resize(static_cast<std::size_t>(frames * loopbackChannels));
    alcRenderSamplesSOFT(state.device, state.scratch.data(), frames);
    if (state.capturing)
        state.captured.insert(state.captured.end(), state.scratch.begin(), state.scratch.end());
}

int AudioDevice::LoopbackRate() {
    return loopbackRate;
}

void AudioDevice::BeginCapture() {
    // Samples left from a capture that was not ended are dropped.
    State().captured.clear();
    State().capturing = true;
}

std::vector<float> AudioDevice::EndCapture() {
    State().capturing = false;
    // Hands over the interleaved stereo samples and leaves the list empty. Without a loopback
    // device nothing was added, so the result is empty too.
    return std::exchange(State().captured, {});
}

} // namespace Engine
