/*
 * Connects the audio components of scene objects to the sound system. Listeners, reverb zones and
 * low-pass filters add themselves to the system's lists when enabled and do not leave when
 * disabled, so the code that walks those lists checks `IsActiveAndEnabled`. A source plays its
 * clip as a voice and keeps that voice to pause, resume or stop it.
 */
#include "platform/audio/audio_components.h"

#include "platform/audio/audio_system.h"

#include <algorithm>

namespace Engine {

Ref<AudioListener> AudioListener::Current() {
    for (const Ref<AudioListener>& listener : AudioSystem::Get().listeners)
        if (listener && listener->IsActiveAndEnabled())
            return listener;
    return nullptr;
}

void AudioListener::OnEnable() {
    auto& listeners = AudioSystem::Get().listeners;
    // The entry stays through a disabling, so enabling again finds it here and adds no second one.
    if (std::ranges::find(listeners, Ref<AudioListener>(this)) == listeners.end())
        listeners.emplace_back(this);
}

void ReverbZone::OnEnable() {
    auto& zones = AudioSystem::Get().reverbZones;
    if (std::ranges::find(zones, Ref<ReverbZone>(this)) == zones.end())
        zones.emplace_back(this);
}

void AudioLowPassFilter::OnEnable() {
    auto& filters = AudioSystem::Get().filters;
    if (std::ranges::find(filters, Ref<AudioLowPassFilter>(this)) == filters.end())
        filters.emplace_back(this);
}

float ReverbZone::Weight(Vector3 listener) const {
    const float distance = glm::distance(listener, Owner().Position());
    if (distance <= minDistance)
        return 1;
    if (distance >= maxDistance)
        return 0;
    // With distances of 10 and 15, a listener 12 away gets 1 - 2 / 5 = 0.6. Equal distances never
    // reach this division, as the two returns above then cover every case.
    return 1 - (distance - minDistance) / (maxDistance - minDistance);
}

std::string ReverbZone::Validate() const {
    if (minDistance < 0 || maxDistance < minDistance)
        return "the distances must be 0 <= minDistance <= maxDistance";
    return {};
}

void AudioSource::Play() {
    PlayDelayed(0);
}

void AudioSource::PlayDelayed(float seconds) {
    // A source holds one voice at a time: the one before is stopped, not left to play out.
    Stop();
    ClipOptions options;
    options.volume = volume;
    options.pitch = pitch;
    options.delay = seconds;
    options.loop = loop;
    options.spatialBlend = spatialBlend;
    options.minDistance = minDistance;
    options.maxDistance = maxDistance;
    options.output = output;
    options.follow = &Owner();
    options.source = this;
    voice = Audio::PlayClip(clip, options);
}

void AudioSource::Stop() {
    // The member is emptied before the voice is stopped, so code that runs while it ends already
    // finds `IsPlaying` false.
    if (const Ref<Voice> playing = std::exchange(voice, nullptr))
        playing->Stop();
}

void AudioSource::Pause() {
    if (voice)
        voice->Pause();
}

void AudioSource::Resume() {
    if (voice)
        voice->Resume();
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void SoundBanks::OnEnable() {
    for (const Ref<SoundBank>& bank : banks)
        Audio::AddBank(bank);
}

void SoundBanks::OnDisable() {
    for (const Ref<SoundBank>& bank : banks)
        Audio::RemoveBank(bank);
}

std::string SoundBank::Validate() const {
    for (const auto& [name, group] : groups) {
        if (group.variations.Empty())
            return "the sound group " + name + " has no variations";
        if (group.minDistance < 0 || group.maxDistance < group.minDistance)
            return "the sound group " + name + " needs 0 <= minDistance <= maxDistance";
    }
    return {};
}

} // namespace Engine
