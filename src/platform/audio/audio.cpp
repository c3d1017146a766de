/*
 * Carries out the sound calls as thin steps over the one `AudioSystem`. Plays go to its
 * `PlayGroup` or `PlayClip`, while calls that stop, fade or pick out sounds take a list from
 * `Voices` and go through it. A voice's own fade only records where to start, where to end and how
 * long to take. Pauses keep what they hold in `heldByPause` or in a bus's `held`, and the matching
 * resume hands the same collection to `Release`.
 */
#include "platform/audio/audio.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/loopback.h"

namespace Engine {

// A new fade starts from the present level, so it can replace a running one without a jump:
// interrupted at 0.4 on its way to 0, a fade to 1 runs from 0.4. The latest call also decides
// about stopping, so a fade without `stopAtEnd` cancels the stop of an earlier `FadeOut`.
void Voice::FadeTo(float target, float seconds, bool stopAtEnd) {
    if (ended)
        return;
    stopAfterFade = stopAtEnd;
    if (seconds <= 0) {
        fade = target;
        fadeDuration = 0;
        if (stopAtEnd)
            Stop();
        return;
    }
    fadeFrom = fade;
    fadeTarget = target;
    fadeElapsed = 0;
    fadeDuration = seconds;
}

void Voice::Stop() {
    if (AudioSystem* system = Runtime::TryGet<AudioSystem>())
        system->End(*this);
}

void Voice::MarkEnded() {
    MarkDestroyed();
}

Ref<Voice> Audio::Play(std::string_view group, const PlayOptions& options) {
    return AudioSystem::Get().PlayGroup(group, options, false, Vector3(0), nullptr, false);
}

Ref<Voice> Audio::PlayAt(std::string_view group, Ref<Transform> at, const PlayOptions& options) {
    if (!at)
        return nullptr;
    // The transform goes along as the anchor with following off, so `VoicesAt` and `StopAt` can
    // find the voice although it stays at the position read here.
    return AudioSystem::Get().PlayGroup(group, options, true, at->Position(), at, false);
}

Ref<Voice> Audio::PlayAt(std::string_view group, Vector3 position, const PlayOptions& options) {
    return AudioSystem::Get().PlayGroup(group, options, true, position, nullptr, false);
}

Ref<Voice> Audio::PlayFollowing(std::string_view group, Ref<Transform> follow, const PlayOptions& options) {
    if (!follow)
        return nullptr;
    return AudioSystem::Get().PlayGroup(group, options, true, follow->Position(), follow, true);
}

Ref<Voice> Audio::PlayClip(Ref<AudioClip> clip, const ClipOptions& options) {
    return AudioSystem::Get().PlayClip(clip, options);
}

bool Audio::HasGroup(std::string_view group) {
    return AudioSystem::Get().FindGroup(group, false) != nullptr;
}

std::string Audio::BusOf(std::string_view group) {
    const SoundGroup* found = AudioSystem::Get().FindGroup(group, false);
    return found ? found->output.bus : std::string();
}

void Audio::AddBank(Ref<SoundBank> bank) {
    if (bank)
        AudioSystem::Get().banks.Add(bank);
}

void Audio::RemoveBank(Ref<SoundBank> bank) {
    AudioSystem::Get().banks.Remove(bank);
}

List<Ref<Voice>> Audio::Voices(std::string_view group) {
    return AudioSystem::Get().Voices(group);
}

void Audio::Stop(std::string_view group) {
    // `Voices` takes an empty name as all groups, so without this test a call with no name would
    // stop every sound.
    if (group.empty())
        return;
    // The list is a copy with its own references, so ending a voice does not disturb the loop.
    for (const Ref<Voice>& voice : Voices(group))
        voice->Stop();
}

void Audio::FadeOut(std::string_view group, float seconds) {
    if (group.empty())
        return;
    for (const Ref<Voice>& voice : Voices(group))
        voice->FadeOut(seconds);
}

List<Ref<Voice>> Audio::VoicesAt(Ref<Transform> anchor) {
    List<Ref<Voice>> found;
    for (const Ref<Voice>& voice : Voices())
        if (anchor && voice->Anchor() == anchor)
            found.Add(voice);
    return found;
}

void Audio::StopAt(Ref<Transform> anchor, std::string_view group) {
    if (!anchor)
        return;
    for (const Ref<Voice>& voice : Voices(group))
        if (voice->Anchor() == anchor)
            voice->Stop();
}

void Audio::StopAll() {
    AudioSystem& system = AudioSystem::Get();
    // Music needs its own stop because `Voices` leaves it out.
    Music::Stop();
    for (const Ref<Voice>& voice : Voices())
        voice->Stop();
    system.heldByPause.clear();
    for (auto& [name, bus] : system.buses)
        bus.held.clear();
}

void Audio::PauseAll() {
    AudioSystem& system = AudioSystem::Get();
    system.Hold(system.heldByPause, {});
}

void Audio::ResumeAll() {
    AudioSystem& system = AudioSystem::Get();
    system.Release(system.heldByPause);
}

void Audio::PauseBus(std::string_view name) {
    AudioSystem& system = AudioSystem::Get();
    AudioSystem::Bus* bus = system.FindBus(name);
    // An empty name makes `Hold` take the voices of all buses, as `PauseAll` does, so it is
    // refused here.
    if (bus && !name.empty())
        system.Hold(bus->held, name);
}

void Audio::ResumeBus(std::string_view name) {
    if (AudioSystem::Bus* bus = AudioSystem::Get().FindBus(name))
        AudioSystem::Get().Release(bus->held);
}

void Audio::MuteBus(std::string_view name) {
    // Muting is a flag apart from the volume and the fade. `BusVolume` ignores it: a volume of 0.8
    // faded to 0.5 answers 0.4, muted or not.
    if (AudioSystem::Bus* bus = AudioSystem::Get().FindBus(name))
        bus->muted = true;
}

void Audio::UnmuteBus(std::string_view name) {
    if (AudioSystem::Bus* bus = AudioSystem::Get().FindBus(name))
        bus->muted = false;
}

void Audio::FadeBus(std::string_view name, float volume, float seconds) {
    if (AudioSystem::Bus* bus = AudioSystem::Get().FindBus(name))
        bus->fade.To(volume, seconds);
}

float Audio::BusVolume(std::string_view name) {
    const AudioSystem::Bus* bus = AudioSystem::Get().FindBus(name);
    return bus ? bus->settings.volume * bus->fade.value : 0;
}

float Audio::BusFadeLevel(std::string_view name) {
    const AudioSystem::Bus* bus = AudioSystem::Get().FindBus(name);
    return bus ? bus->fade.value : 0;
}

void Audio::SetMasterVolume(float volume) {
    // The settings' own level is read first, so that it never replaces one set by the game.
    AudioSystem::Get().ReadSettings();
    // Negative levels become 0; there is no upper limit.
    AudioSystem::Get().masterVolume = std::max(volume, 0.0f);
}

float Audio::MasterVolume() {
    return AudioSystem::Get().masterVolume;
}

bool Audio::HasDevice() {
    // Called for its effect alone, so that the system is there before the device's kind is read.
    AudioSystem::Get();
    return AudioDevice::Current() != AudioDevice::Kind::Silent;
}

bool AudioLoopback::Active() {
    AudioSystem::Get();
    return AudioDevice::Current() == AudioDevice::Kind::Loopback;
}

int AudioLoopback::SampleRate() {
    return AudioDevice::LoopbackRate();
}

void AudioLoopback::BeginCapture() {
    AudioSystem::Get().CatchUpSources();
    AudioDevice::BeginCapture();
}

std::vector<float> AudioLoopback::EndCapture() {
    return AudioDevice::EndCapture();
}

} // namespace Engine
