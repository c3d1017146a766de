#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

namespace Engine {

/// Where a voice goes: a bus of the sound settings, and a group of a mixer. Either may be left empty.
struct SoundOutput {
    std::string bus;
    Ref<AudioMixer> mixer;
    std::string mixerGroup;

    RECORD(FIELD(bus), FIELD(mixer), FIELD(mixerGroup));
};

/// One file a group may play, with its own level and pitch on top of the group's.
struct SoundVariation {
    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;

    RECORD(FIELD(clip), FIELD(volume), FIELD(pitch));
};

/// `Random` never plays the same variation twice in a row, unless there is only one.
ENUM(VariationOrder, Random, InOrder);

/// A sound by name: variations, level, pitch and how it carries in space.
struct SoundGroup {
    List<SoundVariation> variations;
    VariationOrder order = VariationOrder::Random;
    float volume = 1;
    float pitch = 1;
    /// Each play moves the level and pitch by up to this much either way.
    float randomVolume = 0;
    float randomPitch = 0;
    bool loop = false;
    /// 0 is heard alike everywhere, 1 fully in space. A 2D play is always 0.
    float spatialBlend = 1;
    /// Full level within `minDistance`, falling off beyond, and no quieter past `maxDistance`.
    float minDistance = 1;
    float maxDistance = 50;
    SoundOutput output;

    RECORD(FIELD(variations), FIELD(order), FIELD(volume), FIELD(pitch), FIELD(randomVolume), FIELD(randomPitch),
           FIELD(loop), FIELD(spatialBlend), FIELD(minDistance), FIELD(maxDistance), FIELD(output));
};

/// A file of sound groups. A bank is heard while it is listed in the sound settings or added by `Audio::AddBank`.
class SoundBank final : public Asset {
public:
    DATA_ASSET(SoundBank, Asset, FIELD(groups));

    std::map<std::string, SoundGroup> groups;

    std::string Validate() const override;
};

/// A bus: a name that groups share, to be muted, faded and paused together.
struct BusSettings {
    std::string name;
    float volume = 1;
    Ref<AudioMixer> mixer;
    std::string mixerGroup;

    RECORD(FIELD(name), FIELD(volume), FIELD(mixer), FIELD(mixerGroup));
};

struct Song {
    /// What the music player reports as playing; the file's name when empty.
    std::string name;
    Ref<AudioClip> clip;
    float volume = 1;

    RECORD(FIELD(name), FIELD(clip), FIELD(volume));
};

/// Songs played one after another, the next fading in as the last ends.
struct Playlist {
    std::string name;
    List<Song> songs;
    bool loop = true;
    bool shuffle = false;
    /// Seconds that two songs overlap when one follows another or the list changes.
    float crossFade = 1;
    SoundOutput output;

    RECORD(FIELD(name), FIELD(songs), FIELD(loop), FIELD(shuffle), FIELD(crossFade), FIELD(output));
};

/// The sound system's settings, one of the project's settings assets.
class AudioSettings final : public Asset {
public:
    DATA_ASSET(AudioSettings, Asset, FIELD(banks), FIELD(buses), FIELD(playlists), FIELD(masterVolume),
               FIELD(musicVolume));

    List<Ref<SoundBank>> banks;
    List<BusSettings> buses;
    List<Playlist> playlists;
    float masterVolume = 1;
    /// The playlists' own master level.
    float musicVolume = 1;
};

} // namespace Engine
