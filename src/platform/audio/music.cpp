/*
 * Plays a playlist's songs as voices and overlaps one with the next. The state lives in the sound
 * system's `music`: the chosen playlist and song, and the current voice. Every start goes through
 * `StartSong`, which lets go of the old voice and fades it out while the new one fades in.
 * `AdvanceMusic` picks the following song, and a song index of -1 keeps it idle.
 */
#include "platform/audio/audio_system.h"

namespace Engine {
namespace {

AudioSystem& Sound() {
    return AudioSystem::Get();
}

int PlaylistIndex(std::string_view name) {
    AudioSystem& system = Sound();
    system.ReadSettings();
    if (!system.settings)
        return -1;
    return system.settings->playlists.FindIndex([&](const Playlist& playlist) { return playlist.name == name; });
}

std::string SongName(const Song& song) {
    return song.name.empty() && song.clip ? song.clip->AssetName() : song.name;
}

void FadeOutCurrent(float seconds) {
    // The voice stops being the current one before its fade begins, so the next song can take its
    // place while it dies away.
    if (const Ref<Voice> voice = std::exchange(Sound().music.voice, nullptr))
        voice->FadeOut(seconds);
}

// Reads the playlist being left, so callers must ask before they change `music.playlist`. With
// none chosen yet, the first song starts without a fade.
float CrossFade() {
    const Playlist* playlist = Sound().CurrentPlaylist();
    return playlist ? playlist->crossFade : 0;
}

} // namespace

const Playlist* AudioSystem::CurrentPlaylist() const {
    if (!settings || !settings->playlists.HasIndex(music.playlist))
        return nullptr;
    return &settings->playlists[music.playlist];
}

void AudioSystem::StartSong(int playlistIndex, int songIndex, float fadeIn) {
    FadeOutCurrent(fadeIn);
    music.playlist = playlistIndex;
    music.song = songIndex;
    const Playlist* playlist = CurrentPlaylist();
    // The old song is already fading by now. A song without a clip leaves no current voice, so
    // `AdvanceMusic` moves past it at its next step.
    if (!playlist || !playlist->songs.HasIndex(songIndex) || !playlist->songs[songIndex].clip)
        return;
    const Song& song = playlist->songs[songIndex];
    ClipOptions options;
    options.volume = song.volume;
    options.output = playlist->output;
    const Ref<Voice> voice = Audio::PlayClip(song.clip, options);
    voice->groupName = SongName(song);
    voice->music = true;
    // A song started during a pause waits for `Music::Resume`.
    voice->paused = music.paused;
    if (fadeIn > 0) {
        voice->fade = 0;
        voice->FadeTo(1, fadeIn);
    }
    music.voice = voice;
}

void AudioSystem::ForEachSong(const std::function<void(Voice&)>& action) {
    // Songs still fading out count too.
    for (const Ref<Voice>& voice : Voices({}, true))
        if (voice)
            action(*voice);
}

/// Starts the next song as the one playing comes within the cross-fade of its end.
void AudioSystem::AdvanceMusic() {
    const Playlist* playlist = CurrentPlaylist();
    if (!playlist || music.song < 0 || music.paused)
        return;
    const Ref<Voice> voice = music.voice;
    const auto remaining = [](const Voice& song) {
        // Dividing by the pitch gives the seconds left to hear: 10 s of clip at pitch 2 last 5 s.
        // The floor avoids dividing by zero.
        return (song.Clip()->Length() - song.Time()) / std::max(song.Pitch(), 0.01f);
    };
    if (voice && voice->Clip() && remaining(*voice) > playlist->crossFade)
        return;
    if (voice && !voice->IsSounding())
        return;
    const int count = playlist->songs.Count();
    int next = music.song + 1;
    if (playlist->shuffle && count > 1)
        next = (music.song + 1 + random.Range(0, count - 1)) % count;
    if (next >= count) {
        if (!playlist->loop) {
            // The last song is let go without a fade, and `Music::IsPlaying` answers false from
            // here on. The playlist stays chosen, so `Restart` still works.
            music.song = -1;
            music.voice = nullptr;
            return;
        }
        next = 0;
    }
    StartSong(music.playlist, next, playlist->crossFade);
}

void Music::Start(std::string_view playlist) {
    const int index = PlaylistIndex(playlist);
    if (index < 0) {
        Log::Warning("There is no playlist " + std::string(playlist));
        return;
    }
    const Playlist& list = Sound().settings->playlists[index];
    Sound().StartSong(index, list.shuffle && list.songs.Count() > 1 ? Sound().random.Range(0, list.songs.Count()) : 0,
                      CrossFade());
}

void Music::Change(std::string_view playlist, bool playFirst) {
    const int index = PlaylistIndex(playlist);
    if (index < 0) {
        Log::Warning("There is no playlist " + std::string(playlist));
        return;
    }
    if (playFirst) {
        Sound().StartSong(index, 0, CrossFade());
        return;
    }
    // Without `playFirst` the list is only selected: the index of -1 keeps it silent until
    // `Restart` or `PlayRandomSong`.
    FadeOutCurrent(CrossFade());
    Sound().music.playlist = index;
    Sound().music.song = -1;
}

void Music::Restart() {
    if (Sound().CurrentPlaylist())
        Sound().StartSong(Sound().music.playlist, 0, CrossFade());
}

void Music::PlayRandomSong() {
    const Playlist* playlist = Sound().CurrentPlaylist();
    if (!playlist || playlist->songs.Empty())
        return;
    // Unlike the shuffle, this may pick the song that is playing now.
    Sound().StartSong(Sound().music.playlist, Sound().random.Range(0, playlist->songs.Count()), CrossFade());
}

void Music::Stop() {
    AudioSystem& system = Sound();
    if (const Ref<Voice> voice = std::exchange(system.music.voice, nullptr))
        voice->Stop();
    // Reaches the songs still fading out, which `music.voice` no longer refers to.
    system.ForEachSong([](Voice& voice) { voice.Stop(); });
    system.music.song = -1;
}

bool Music::IsPlaying() {
    // Stays true during a pause, which keeps the current voice.
    return static_cast<bool>(Sound().music.voice);
}

std::string Music::CurrentSong() {
    const Ref<Voice> voice = Sound().music.voice;
    return voice ? voice->GroupName() : std::string();
}

std::string Music::CurrentPlaylist() {
    const Playlist* playlist = Sound().CurrentPlaylist();
    return playlist ? playlist->name : std::string();
}

void Music::FadeTo(float volume, float seconds) {
    // Moves a level shared by the music, apart from the voices' own cross-fades, so a change of
    // song doesn't reset it.
    Sound().music.level.To(volume, seconds);
}

void Music::Pause() {
    // The flag holds back `AdvanceMusic` and any song started later; the voices already there are
    // paused one by one.
    Sound().music.paused = true;
    Sound().ForEachSong([](Voice& voice) { voice.Pause(); });
}

void Music::Resume() {
    Sound().music.paused = false;
    Sound().ForEachSong([](Voice& voice) { voice.Resume(); });
}

void Music::Mute() {
    // Muting doesn't hold back `AdvanceMusic`, so the playlist moves on unheard.
    Sound().music.muted = true;
}

void Music::Unmute() {
    Sound().music.muted = false;
}

bool Music::IsMuted() {
    return Sound().music.muted;
}

void Music::SetMasterVolume(float volume) {
    // The settings' own level is read first, so that it never replaces one set by the game.
    Sound().ReadSettings();
    Sound().music.masterVolume = std::max(volume, 0.0f);
}

float Music::MasterVolume() {
    return Sound().music.masterVolume;
}

} // namespace Engine
