/*
 * Turns a mixer's named groups into gains and low-pass cut-offs by walking from a group up through
 * its parents. Stored group values change through snapshot transitions, which `Advance` blends
 * into `groups` step by step. Values set by parameter stay apart in `overrides` and are laid over
 * the stored ones only when read, so clearing one reveals whatever the snapshots have reached
 * meanwhile. `SetFloat` and `TransitionTo` also hand the mixer to the sound system through
 * `Track`.
 */
#include "platform/audio/mixer.h"

#include "platform/audio/audio_system.h"

#include <cmath>

namespace Engine {
namespace {

constexpr float silentDecibels = -80;
constexpr float zeroGainDecibels = -144;

/// "Music.volume" as its group and value.
std::pair<std::string, float MixerGroup::*> ParsePath(std::string_view path) {
    // Splits at the last dot, so a group name may itself hold dots: "A.B.volume" gives the group
    // "A.B". A null member marks a path without a known property, and every caller checks for it.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return {std::string(path), nullptr};
    const std::string_view property = path.substr(dot + 1);
    float MixerGroup::* value = property == "volume"    ? &MixerGroup::volume
                                : property == "lowPass" ? &MixerGroup::lowPass
                                : property == "reverb"  ? &MixerGroup::reverb
                                                        : nullptr;
    return {std::string(path.substr(0, dot)), value};
}

} // namespace

float DecibelsToGain(float decibels) {
    // The cut-off yields exactly 0 where the formula would still give 0.0001 at -80 dB. Above it,
    // -20 dB gives 0.1.
    return decibels <= silentDecibels ? 0 : std::pow(10.0f, decibels / 20);
}

float GainToDecibels(float gain) {
    // Zero and negative gains must not reach the logarithm, which would give minus infinity or
    // NaN.
    return gain <= 0 ? zeroGainDecibels : 20 * std::log10(gain);
}

AudioMixer::Setting AudioMixer::Find(std::string_view parameter) const {
    const auto found = exposed.find(std::string(parameter));
    if (found == exposed.end())
        return {};
    // An exposed parameter whose path names no existing group or property counts as not exposed.
    const auto [groupName, value] = ParsePath(found->second);
    const auto group = groups.find(groupName);
    if (group == groups.end() || !value)
        return {};
    return {const_cast<MixerGroup*>(&group->second), value};
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    if (!Find(parameter).group)
        return false;
    // Kept even when no sound system is running, and stored as given, without clamping.
    overrides[std::string(parameter)] = value;
    if (AudioSystem* system = Runtime::TryGet<AudioSystem>())
        system->Track(*this);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const Setting setting = Find(parameter);
    if (!setting.group)
        return std::nullopt;
    if (const auto found = overrides.find(parameter); found != overrides.end())
        return found->second;
    // During a transition this is the blended value reached so far, not the target.
    return setting.group->*setting.value;
}

void AudioMixer::ClearFloat(std::string_view parameter) {
    if (const auto found = overrides.find(parameter); found != overrides.end())
        overrides.erase(found);
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
    // Both ends start as copies of the present values. Groups the snapshot omits therefore blend
    // to themselves, and a transition that interrupts another carries on from where that one had
    // got to.
    Transition next{groups, groups, 0, seconds};
    for (const auto& [name, values] : snapshot.groups)
        if (const auto found = next.to.find(name); found != next.to.end()) {
            found->second.volume = values.volume;
            found->second.lowPass = values.lowPass;
            found->second.reverb = values.reverb;
        }
    transition = std::move(next);
    AudioSystem::Get().Track(*this);
    // Applies the snapshot at once instead of at the next step; a duration of zero makes the
    // progress 1.
    if (seconds <= 0)
        Advance(0, 0);
}

void AudioMixer::Advance(float scaledDelta, float unscaledDelta) {
    if (!transition)
        return;
    transition->elapsed += clock == MixerClock::Scaled ? scaledDelta : unscaledDelta;
    const float progress = transition->duration > 0 ? std::min(transition->elapsed / transition->duration, 1.0f) : 1;
    for (auto& [name, group] : groups) {
        const auto from = transition->from.find(name);
        const auto to = transition->to.find(name);
        if (from == transition->from.end() || to == transition->to.end())
            continue;
        const auto blend = [&](float MixerGroup::* value) {
            // The blend is linear in decibels, not in gain: from 0 to -20 dB, 0.5 s into 2 s gives
            // -5 dB.
            group.*value = from->second.*value + (to->second.*value - from->second.*value) * progress;
        };
        blend(&MixerGroup::volume);
        blend(&MixerGroup::lowPass);
        blend(&MixerGroup::reverb);
    }
    if (progress >= 1)
        transition.reset();
}

MixerGroup AudioMixer::Effective(const std::string& name) const {
    const auto found = groups.find(name);
    if (found == groups.end())
        return {};
    MixerGroup values = found->second;
    // Overrides run in order of parameter name, so if two stand for the same value, the later name
    // wins.
    for (const auto& [parameter, value] : overrides) {
        const auto path = exposed.find(parameter);
        if (path == exposed.end())
            continue;
        const auto [groupName, member] = ParsePath(path->second);
        if (groupName == name && member)
            values.*member = value;
    }
    return values;
}

float AudioMixer::Gain(std::string_view group) const {
    float gain = 1;
    std::string name(group);
    // The depth bound keeps a loop of parents from hanging the mix.
    for (std::size_t depth = 0; !name.empty() && depth <= groups.size(); ++depth) {
        const auto found = groups.find(name);
        if (found == groups.end())
            break;
        // Multiplying factors adds decibels: -20 dB under a parent at -20 dB gives 0.1 * 0.1 =
        // 0.01. One silent parent silences everything below it.
        gain *= DecibelsToGain(Effective(name).volume);
        name = found->second.parent;
    }
    return gain;
}

float AudioMixer::LowPass(std::string_view group) const {
    float cutoff = MixerGroup().lowPass;
    std::string name(group);
    for (std::size_t depth = 0; !name.empty() && depth <= groups.size(); ++depth) {
        const auto found = groups.find(name);
        if (found == groups.end())
            break;
        // Cut-offs don't add up; the strictest wins, so 5000 under a parent at 800 gives 800. The
        // default is the starting point and hence the upper limit.
        cutoff = std::min(cutoff, Effective(name).lowPass);
        name = found->second.parent;
    }
    return cutoff;
}

float AudioMixer::ReverbGain(std::string_view group) const {
    float gain = 1;
    std::string name(group);
    for (std::size_t depth = 0; !name.empty() && depth <= groups.size(); ++depth) {
        const auto found = groups.find(name);
        if (found == groups.end())
            break;
        // Only the reverb levels count here; the groups' volumes are left out.
        gain *= DecibelsToGain(Effective(name).reverb);
        name = found->second.parent;
    }
    return gain;
}

// Answers the first problem found, or an empty string when there is none.
std::string AudioMixer::Validate() const {
    for (const auto& [name, group] : groups)
        if (!group.parent.empty() && !groups.contains(group.parent))
            return "the group " + name + " has the parent " + group.parent + ", which is not a group of this mixer";
    for (const auto& [parameter, path] : exposed) {
        const auto [groupName, value] = ParsePath(path);
        if (!groups.contains(groupName) || !value)
            return "the parameter " + parameter + " stands for " + path +
                   ", which is no group's volume, lowPass or reverb";
    }
    return {};
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
    if (mixer)
        mixer->TransitionTo(*this, seconds);
}

} // namespace Engine
