/*
 * Runs sounds as voices that keep their own time. `PlayGroup` and `PlayClip` fill in a voice and
 * `Start` lists it; from then on `Advance` moves its fade, delay and clock, and `UpdateSource`
 * passes gain, pitch, filtering and place to the device. A voice ends by its clock and not by
 * asking the device, so one without a device source lives just as long as one that is heard.
 * Streamed voices are also fed decoded pieces on the way. Within a step the fades, the listener
 * and the reverb come before the voices, which depend on them.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_components.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/scene/asset.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

/// From 1 for a cut-off as high as hearing, down to nothing: a first-order filter's level at the device's 5 kHz
/// reference, which is where the device measures its high-frequency gain.
float HighGainOf(float cutoff) {
    constexpr float open = 22000;
    constexpr float reference = 5000;
    if (cutoff >= open)
        return 1;
    if (cutoff <= 0)
        return 0;
    // A cut-off of 5000 gives 1 / sqrt(2), about 0.71, and 2500 about 0.45.
    return 1 / std::sqrt(1 + (reference / cutoff) * (reference / cutoff));
}

// A streamed voice's source holds this many pieces of so many frames ahead of what it plays: about a second, which
// outlasts a slow frame. A step decodes two pieces at most, so that a song that starts costs no frame much.
constexpr int streamPieces = 12;
constexpr std::int64_t pieceFrames = 4096;
constexpr int piecesPerStep = 2;

} // namespace

// Starts from the present value, so a fade turned round halfway does not jump. Without a duration
// the goal is set at once, and `Advance` then has no end to report.
void Fader::To(float goal, float seconds) {
    from = value;
    target = goal;
    elapsed = 0;
    duration = seconds;
    if (seconds <= 0) {
        value = goal;
        duration = 0;
    }
}

// True only in the step that reaches the target. Going from 1 to 0 over 2 seconds, the value after
// half a second is 0.75.
bool Fader::Advance(float delta) {
    if (duration <= 0)
        return false;
    elapsed += delta;
    if (elapsed >= duration) {
        value = target;
        duration = 0;
        return true;
    }
    value = from + (target - from) * (elapsed / duration);
    return false;
}

// Without a seed 0 is used, so such runs start from the same random state. A headless run opens a
// device only if `innerSoundDevice` is set.
AudioSystem::AudioSystem() : random(Runtime::Options().seed.value_or(0) ^ 0x5eed'a0d1'0000ull) {
    if (const RuntimeOptions& options = Runtime::Options(); !options.headless || options.innerSoundDevice)
        AudioDevice::Open(options.headless);
}

// Not in the constructor: reading the settings loads clips, and those ask for the system.
void AudioSystem::ReadSettings() {
    // The flag is raised before anything loads, so a call that comes back here during loading
    // returns at once instead of starting over.
    if (std::exchange(settingsRead, true))
        return;
    settings = Project::Settings<AudioSettings>();
    if (settings) {
        banks.AddRange(settings->banks);
        for (const BusSettings& bus : settings->buses)
            buses[bus.name].settings = bus;
        masterVolume = settings->masterVolume;
        music.masterVolume = settings->musicVolume;
    }
}

AudioSystem::~AudioSystem() {
    // Sources are given back while the device is still open. A voice that got none holds 0, which
    // `DeleteSource` passes over.
    for (const Shared<Voice>& voice : voices)
        AudioDevice::DeleteSource(voice->deviceSource);
    voices.clear();
    AudioDevice::Close();
}

void AudioSystem::Step(Phase phase) {
    if (phase == Phase::Audio)
        ReadSettings(), Advance(Time::UnscaledDeltaTime());
    else if (phase == Phase::Release) {
        // Silence without raising ends: the game is gone.
        for (const Shared<Voice>& voice : voices)
            AudioDevice::DeleteSource(std::exchange(voice->deviceSource, 0));
        voices.clear();
        banks.Clear();
        settings = nullptr;
        mixers.clear();
    }
}

const SoundGroup* AudioSystem::FindGroup(std::string_view name, bool warn) {
    if (name.empty())
        return nullptr;
    ReadSettings();
    // Banks are searched in list order, and the first one that has the name wins. The result
    // points into that bank's own map, so it is for use at once and not for keeping.
    for (const Ref<SoundBank>& bank : banks)
        if (bank)
            if (const auto found = bank->groups.find(std::string(name)); found != bank->groups.end())
                return &found->second;
    // `warned` remembers the name, so a missing group that is asked for every frame is logged
    // once.
    if (warn && warned.emplace(name).second)
        Log::Warning("There is no sound group " + std::string(name) + ": it plays nothing");
    return nullptr;
}

Ref<Voice> AudioSystem::PlayGroup(std::string_view name, const PlayOptions& options, bool spatial, Vector3 position,
                                  Ref<Transform> anchor, bool follows) {
    const SoundGroup* group = FindGroup(name, true);
    if (!group || group->variations.Empty())
        return nullptr;
    // -1 means not played yet, which makes `InOrder` begin at (-1 + 1) % count = 0.
    int& last = lastVariation.try_emplace(std::string(name), -1).first->second;
    const int count = group->variations.Count();
    int chosen = 0;
    if (group->order == VariationOrder::InOrder)
        chosen = (last + 1) % count;
    else if (count > 1) {
        // Leaves out the variation chosen last: with 4 of them and 2 chosen last, a draw of 0, 1
        // or 2 becomes 0, 1 or 3. So none comes twice in a row unless it is the only one.
        chosen = random.Range(0, count - (last >= 0 ? 1 : 0));
        if (last >= 0 && chosen >= last)
            ++chosen;
    }
    // Stored before the clip is checked: a variation without a clip plays nothing this time, but
    // the order still moves on.
    last = chosen;
    const SoundVariation& variation = group->variations[chosen];
    if (!variation.clip)
        return nullptr;

    const Shared<Voice> voice = MakeShared<Voice>();
    voice->groupName = std::string(name);
    voice->clip = variation.clip;
    voice->streamed = variation.clip->Streamed();
    voice->output = group->output;
    voice->loop = group->loop;
    voice->spatial = spatial && group->spatialBlend > 0;
    voice->spatialBlend = spatial ? group->spatialBlend : 0;
    voice->minDistance = group->minDistance;
    voice->maxDistance = group->maxDistance;
    voice->position = position;
    voice->anchor = anchor;
    voice->follows = follows;
    // The jitter is added, not multiplied: a volume of 0.8 with `randomVolume` 0.1 ends between
    // 0.7 and 0.9. The floor at 0 below catches a quiet sound with a wide jitter.
    const float volumeJitter = group->randomVolume > 0 ? random.Range(-group->randomVolume, group->randomVolume) : 0;
    voice->volume = std::max(options.volume * group->volume * variation.volume + volumeJitter, 0.0f);
    // A pitch given by the caller replaces the group's, the variation's and the jitter together.
    if (options.pitch)
        voice->pitch = *options.pitch;
    else {
        const float pitchJitter = group->randomPitch > 0 ? random.Range(-group->randomPitch, group->randomPitch) : 0;
        voice->pitch = std::max(group->pitch * variation.pitch + pitchJitter, 0.01f);
    }
    voice->delay = std::max(options.delay, 0.0f);
    return Start(voice);
}

Ref<Voice> AudioSystem::Start(Shared<Voice> voice) {
    // This is 0 in a silent run or when no source is free. The voice is listed all the same, so
    // its clock runs and it ends on time. Nothing sounds until `AdvanceVoice` finds the delay
    // over.
    voice->deviceSource = AudioDevice::CreateSource();
    if (voice->output.mixer)
        Track(*voice->output.mixer);
    voices.push_back(voice);
    return voice;
}

void AudioSystem::End(Voice& voice) {
    if (voice.ended)
        return;
    // Set first, so a handler that ends this voice again gets no further than the check above. The
    // source is freed before the handlers run, so a sound they start can have it. The voice stays
    // in `voices` until `Advance` sweeps it out, because this may run during the walk over that
    // list.
    voice.ended = true;
    AudioDevice::DeleteSource(std::exchange(voice.deviceSource, 0));
    voice.stream.reset();
    Guarded(&voice, [&] { voice.OnEnded(); });
    voice.MarkEnded();
}

AudioSystem::Bus* AudioSystem::FindBus(std::string_view name) {
    ReadSettings();
    const auto found = buses.find(name);
    return found == buses.end() ? nullptr : &found->second;
}

void AudioSystem::Track(AudioMixer& mixer) {
    // A mixer listed twice would be advanced twice in a step.
    if (std::ranges::find(mixers, Ref<AudioMixer>(mixer)) == mixers.end())
        mixers.emplace_back(mixer);
}

void AudioSystem::Advance(float delta) {
    // Mixers get the game's time as well as the unscaled one; everything else here runs on the
    // unscaled one, so a slowed game does not slow its sounds.
    for (const Ref<AudioMixer>& mixer : mixers)
        if (mixer)
            mixer->Advance(Time::DeltaTime(), delta);
    for (auto& [name, bus] : buses)
        bus.fade.Advance(delta);
    music.level.Advance(delta);
    AdvanceMusic();
    UpdateListenerAndReverb();
    // A voice ended by a handler may start others: walk by index over what was there.
    const std::size_t count = voices.size();
    for (std::size_t index = 0; index < count && index < voices.size(); ++index) {
        // The shared pointer is copied because a handler that starts a sound can make `voices`
        // grow and move its storage. Voices added that way lie beyond `count` and wait for the
        // next step.
        const Shared<Voice> voice = voices[index];
        if (!voice->ended)
            AdvanceVoice(*voice, delta);
    }
    std::erase_if(voices, [](const Shared<Voice>& voice) { return voice->ended; });
    // Whole frames are mixed and the fraction is carried over, or a capture would drift behind the
    // clock. At 48000 a step of 10.1 ms is 484.8 frames: 484 now, and with the 0.8 kept the next
    // such step mixes 485.
    pendingFrames += static_cast<double>(delta) * AudioDevice::LoopbackRate();
    const int frames = static_cast<int>(pendingFrames);
    pendingFrames -= frames;
    AudioDevice::Render(frames);
}

void AudioSystem::AdvanceVoice(Voice& voice, float delta) {
    // Comes before the checks for pause and delay, so a voice told to fade out and stop ends even
    // while paused or not yet begun.
    if (voice.fadeDuration > 0) {
        voice.fadeElapsed += delta;
        const float progress = std::min(voice.fadeElapsed / voice.fadeDuration, 1.0f);
        voice.fade = voice.fadeFrom + (voice.fadeTarget - voice.fadeFrom) * progress;
        if (progress >= 1) {
            voice.fadeDuration = 0;
            if (voice.stopAfterFade) {
                End(voice);
                return;
            }
        }
    }
    // Once the anchor is gone, the voice stays where it last was.
    if (voice.follows && voice.anchor)
        voice.position = voice.anchor->Position();
    // `paused` is what is wanted and `sourcePaused` what has been acted on, so the device is
    // called only when the two differ. Neither the delay nor the clock moves meanwhile. A voice
    // paused before its start has nothing to pause on the device.
    if (voice.paused) {
        if (voice.started && !voice.sourcePaused)
            AudioDevice::Pause(voice.deviceSource);
        voice.sourcePaused = true;
        return;
    }
    if (voice.sourcePaused) {
        AudioDevice::Resume(voice.deviceSource);
        voice.sourcePaused = false;
    }
    float played = delta;
    if (!voice.started) {
        voice.delay -= delta;
        if (voice.delay > 0)
            return;
        // The part of the step beyond the delay already counts as played: with 0.01 left and a
        // step of 0.016, the clock gets 0.006.
        played = -voice.delay;
        voice.delay = 0;
        voice.started = true;
        // The source gets its gain, place and filters before it starts, or its first moment would
        // be heard with the wrong ones.
        UpdateSource(voice);
        if (voice.streamed)
            StartStream(voice);
        else
            AudioDevice::Start(voice.deviceSource, voice.clip ? voice.clip->DeviceBuffer() : 0, voice.time);
    }
    const float length = voice.clip ? voice.clip->Length() : 0;
    // Pitch speeds up the clock as it does the sound: at 2, a clip of 3 seconds is over in 1.5.
    voice.time += played * voice.pitch;
    if (voice.time >= length) {
        // A looping clip without length ends too, since the remainder by 0 below would not be a
        // number. Otherwise the overshoot is kept: 2.3 in a clip of 2 seconds goes on at 0.3.
        if (!voice.loop || length <= 0) {
            End(voice);
            return;
        }
        voice.time = std::fmod(voice.time, length);
    }
    UpdateSource(voice);
    Feed(voice);
}

// Puts each started voice's source where the voice's clock stands, for when the clocks have run on
// without the device. Starting sets a source playing, so a paused voice has to be paused again.
void AudioSystem::CatchUpSources() {
    for (const Shared<Voice>& voice : voices) {
        if (!voice->started || voice->ended || !voice->deviceSource)
            continue;
        if (voice->streamed)
            StartStream(*voice);
        else
            AudioDevice::Start(voice->deviceSource, voice->clip ? voice->clip->DeviceBuffer() : 0, voice->time);
        if (voice->sourcePaused)
            AudioDevice::Pause(voice->deviceSource);
    }
}

void AudioSystem::StartStream(Voice& voice) {
    if (!voice.deviceSource || !voice.clip)
        return;
    try {
        voice.stream = voice.clip->OpenReader();
    } catch (const ContentError& error) {
        Log::Warning(error.what());
    }
    // Without a reader nothing is heard, but the voice's clock still runs and ends it as usual.
    if (!voice.stream)
        return;
    // The clock's time as a frame, kept within the file: 1.5 seconds at 44100 is frame 66150.
    const auto frame = std::clamp<std::int64_t>(
        std::llround(static_cast<double>(voice.time) * voice.stream->SampleRate()), 0, voice.stream->Frames());
    if (frame > 0 && !voice.stream->Seek(frame)) {
        voice.stream.reset();
        return;
    }
    // Drops pieces left from an earlier start, which would otherwise be heard before the new
    // position.
    AudioDevice::StartQueue(voice.deviceSource);
    Feed(voice);
}

/// Tops up a streamed voice's source with what follows in the file, from its start again if it loops.
void AudioSystem::Feed(Voice& voice) {
    // Empty for a voice that is not streamed, and for one whose file has been read to its end.
    ClipReader* reader = voice.stream.get();
    if (!reader)
        return;
    const int channels = reader->Channels();
    // One buffer serves all streamed voices: its content matters only until `QueuePiece` has
    // converted it.
    streamPiece.resize(static_cast<std::size_t>(pieceFrames * channels));
    int queued = AudioDevice::QueuedPieces(voice.deviceSource);
    for (int added = 0; queued < streamPieces && added < piecesPerStep; ++added, ++queued) {
        std::int64_t filled = 0;
        bool finished = false;
        bool rewound = false;
        // A piece is filled across the loop's seam, so no gap is heard there: a looping file of
        // 1000 frames goes in four times, followed by the first 96 frames of a fifth round.
        while (filled < pieceFrames && !finished) {
            const std::int64_t read =
                reader->Read(std::span(streamPiece)
                                 .subspan(static_cast<std::size_t>(filled * channels),
                                          static_cast<std::size_t>((pieceFrames - filled) * channels)));
            if (read < 0) {
                Log::Warning(voice.clip ? voice.clip->AssetPath() + ": the sound file is damaged; it stops there"
                                        : std::string("A streamed sound file is damaged; it stops there"));
                finished = true;
                break;
            }
            filled += read;
            if (read > 0)
                rewound = false;
            // The file's end: a looping voice goes on from its start, unless the file has nothing to give from there.
            if (filled < pieceFrames) {
                // A short read is taken as the end of the file. `rewound` is still set here only
                // if the read after going back to the start gave nothing, and that ends the loop,
                // which would otherwise seek for ever.
                finished = !voice.loop || rewound || !reader->Seek(0);
                rewound = true;
            }
        }
        AudioDevice::QueuePiece(voice.deviceSource,
                                std::span<const float>(streamPiece).first(static_cast<std::size_t>(filled * channels)),
                                channels, reader->SampleRate());
        // The pieces already queued play on without the reader, and the voice itself ends by its
        // clock.
        if (finished) {
            voice.stream.reset();
            return;
        }
    }
}

void AudioSystem::UpdateSource(const Voice& voice) {
    if (!voice.deviceSource)
        return;
    // Levels multiply: a volume of 0.8, half faded, on a bus at 0.5 and with a master volume of 1
    // gives 0.8 * 0.5 * 0.5 = 0.2. An unknown bus name changes nothing.
    float gain = voice.volume * voice.fade * masterVolume;
    const AudioMixer* mixer = voice.output.mixer.Get();
    std::string mixerGroup = voice.output.mixerGroup;
    if (const Bus* bus =
            voice.output.bus.empty() ? nullptr : const_cast<AudioSystem*>(this)->FindBus(voice.output.bus)) {
        gain *= bus->muted ? 0 : bus->settings.volume * bus->fade.value;
        // The voice's own mixer comes before its bus's; the two are not chained.
        if (!mixer && bus->settings.mixer) {
            mixer = bus->settings.mixer.Get();
            mixerGroup = bus->settings.mixerGroup;
        }
    }
    if (voice.music)
        gain *= music.muted ? 0 : music.level.value * music.masterVolume;
    // Cut-offs do not add up: the lowest of the voice's, the filters' and the mixer's counts. A
    // filter applies to voices anchored to its object, whether they follow it or not.
    float cutoff = voice.lowPass;
    if (voice.anchor)
        for (const Ref<AudioLowPassFilter>& filter : filters)
            if (filter && filter->IsActiveAndEnabled() && &filter->Owner() == voice.anchor.Get())
                cutoff = std::min(cutoff, filter->cutoffFrequency);
    float reverb = 1;
    if (mixer) {
        gain *= mixer->Gain(mixerGroup);
        cutoff = std::min(cutoff, mixer->LowPass(mixerGroup));
        reverb = mixer->ReverbGain(mixerGroup);
    }
    AudioDevice::SourceSettings settings;
    settings.spatial = voice.spatial;
    settings.position = voice.position;
    settings.gain = gain;
    settings.pitch = voice.pitch;
    // A streamed source's loop is its decoder's.
    settings.loop = voice.loop && !voice.streamed;
    settings.minDistance = voice.minDistance;
    settings.maxDistance = voice.maxDistance;
    settings.highGain = HighGainOf(cutoff);
    settings.reverbGain = voice.spatial ? reverb : 0;
    AudioDevice::Update(voice.deviceSource, settings);
}

void AudioSystem::UpdateListenerAndReverb() {
    // Empty references are removed first, so the loops below can use listeners and zones without
    // testing them.
    std::erase_if(listeners, [](const Ref<AudioListener>& listener) { return !listener; });
    std::erase_if(reverbZones, [](const Ref<ReverbZone>& zone) { return !zone; });
    std::erase_if(filters, [](const Ref<AudioLowPassFilter>& filter) { return !filter; });
    Vector3 position{0};
    Vector3 forward = Vectors::forward;
    Vector3 up = Vectors::up;
    for (const Ref<AudioListener>& listener : listeners)
        if (listener->IsActiveAndEnabled()) {
            const SceneObject& ears = listener->Owner();
            position = ears.Position();
            forward = ears.Forward();
            up = ears.Up();
            break;
        }
    AudioDevice::SetListener(position, forward, up);

    Ref<ReverbZone> strongest;
    float weight = 0;
    // Zones do not blend: only the strongest is heard. The comparison is strict, so the earlier of
    // two equal zones stays and a weight of 0 picks none.
    for (const Ref<ReverbZone>& zone : reverbZones)
        if (zone->IsActiveAndEnabled())
            if (const float zoneWeight = zone->Weight(position); zoneWeight > weight) {
                weight = zoneWeight;
                strongest = zone;
            }
    // Spares the device a reload of the effect for tiny changes. They are measured against the
    // weight last sent, not the last step's, so slow movement still gets through: after 0.5, a
    // weight of 0.5006 is skipped and 0.5012 is sent.
    if (strongest == reverbZone && std::abs(weight - reverbWeight) < 1e-3f)
        return;
    reverbZone = strongest;
    reverbWeight = weight;
    AudioDevice::ReverbSettings reverb;
    if (strongest)
        reverb = {strongest->decayTime, strongest->room,      strongest->reflections,
                  strongest->reverb,    strongest->diffusion, strongest->density};
    AudioDevice::SetReverb(reverb, weight);
}

Ref<Voice> AudioSystem::PlayClip(Ref<AudioClip> clip, const ClipOptions& options) {
    if (!clip)
        return nullptr;
    const Shared<Voice> voice = MakeShared<Voice>();
    voice->groupName = clip->AssetPath();
    voice->clip = clip;
    voice->streamed = clip->Streamed();
    voice->output = options.output;
    voice->audioSource = options.source;
    voice->loop = options.loop;
    voice->spatialBlend = options.spatialBlend;
    voice->spatial = options.spatialBlend > 0;
    voice->minDistance = options.minDistance;
    voice->maxDistance = options.maxDistance;
    voice->anchor = options.follow;
    voice->follows = static_cast<bool>(options.follow);
    voice->position = options.follow ? options.follow->Position() : options.position;
    voice->volume = options.volume;
    voice->pitch = options.pitch;
    voice->delay = std::max(options.delay, 0.0f);
    // Kept within the clip. A start at its very end is over in the first step, unless the voice
    // loops.
    voice->time = std::clamp(options.startTime, 0.0f, clip->Length());
    return Start(voice);
}

// `songs` chooses between music and all other sounds, never both. An empty group name matches
// every voice of that kind.
List<Ref<Voice>> AudioSystem::Voices(std::string_view group, bool songs) const {
    List<Ref<Voice>> found;
    for (const Shared<Voice>& voice : voices)
        if (!voice->ended && voice->music == songs && (group.empty() || voice->GroupName() == group))
            found.Add(voice);
    return found;
}

// Takes only voices that are not paused yet, so `Release` does not wake those that something else
// had paused. The device follows when `AdvanceVoice` next sees the flag.
void AudioSystem::Hold(std::vector<Ref<Voice>>& held, std::string_view bus) {
    for (const Shared<Voice>& voice : voices)
        if (!voice->ended && !voice->paused && (bus.empty() || voice->output.bus == bus)) {
            voice->paused = true;
            held.emplace_back(voice);
        }
}

void AudioSystem::Release(std::vector<Ref<Voice>>& held) {
    // The list is emptied before the walk, so a second call does nothing. Voices that are gone by
    // now are skipped.
    for (const Ref<Voice>& voice : std::exchange(held, {}))
        if (voice)
            voice->paused = false;
}

} // namespace Engine
