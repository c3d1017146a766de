#pragma once

#include "platform/scene/asset.h"

#include <map>

namespace Engine {

/// Which clock a mixer's snapshot transitions follow. `Unscaled` runs on during a pause.
ENUM(MixerClock, Scaled, Unscaled);

/// One group of a mixer: a level in decibels and a low-pass cut-off in hertz, applied on top of its parent's.
struct MixerGroup {
    /// Empty for a group directly below the mixer.
    std::string parent;
    float volume = 0;
    float lowPass = 22000;
    /// The level of what the group sends to the reverb zones, in decibels.
    float reverb = 0;

    RECORD(FIELD(parent), FIELD(volume), FIELD(lowPass), FIELD(reverb));
};

class AudioMixerSnapshot;

/// A mixer: named groups that sound groups, buses and playlists send to, with parameters that code can set by name
/// ("MusicVolume" standing for "Music.volume"). A parameter that has been set wins over every snapshot until cleared.
class AudioMixer final : public Asset {
public:
    DATA_ASSET(AudioMixer, Asset, FIELD(groups), FIELD(exposed), FIELD(clock));

    std::map<std::string, MixerGroup> groups;
    /// Parameter name to "Group.volume", "Group.lowPass" or "Group.reverb".
    std::map<std::string, std::string> exposed;
    MixerClock clock = MixerClock::Scaled;

    /// Answers false for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float value);
    std::optional<float> GetFloat(std::string_view parameter) const;
    /// Gives the parameter back to the snapshots.
    void ClearFloat(std::string_view parameter);
    void SetClock(MixerClock value) { clock = value; }

    /// Moves every group to the snapshot's values over `seconds` of the mixer's clock.
    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);

    /// The group's gain as a factor, its parents' included; 1 for an unknown group.
    float Gain(std::string_view group) const;
    /// The lowest cut-off on the way up from the group.
    float LowPass(std::string_view group) const;
    float ReverbGain(std::string_view group) const;

    std::string Validate() const override;

    /// For the sound system: advances the transition.
    void Advance(float scaledDelta, float unscaledDelta);

private:
    struct Setting {
        MixerGroup* group = nullptr;
        float MixerGroup::* value = nullptr;
    };
    struct Transition {
        std::map<std::string, MixerGroup> from;
        std::map<std::string, MixerGroup> to;
        float elapsed = 0;
        float duration = 0;
    };

    Setting Find(std::string_view parameter) const;
    MixerGroup Effective(const std::string& name) const;

    std::map<std::string, float, std::less<>> overrides;
    std::optional<Transition> transition;
};

/// Values for some groups of one mixer, to move it to.
class AudioMixerSnapshot final : public Asset {
public:
    DATA_ASSET(AudioMixerSnapshot, Asset, FIELD(mixer), FIELD(groups));

    Ref<AudioMixer> mixer;
    /// Groups left out keep what they have.
    std::map<std::string, MixerGroup> groups;

    void TransitionTo(float seconds) const;
};

/// Decibels as a factor: 0 dB is 1, and -80 dB or less is silence.
float DecibelsToGain(float decibels);
/// A factor as decibels, with exactly -144 for silence.
float GainToDecibels(float gain);

} // namespace Engine
