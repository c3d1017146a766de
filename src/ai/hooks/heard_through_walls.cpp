#include "app/api/audio.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_components.h"
#include "platform/physics/physics.h"
#include "prelude.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Plays the steps that the enemy's walking and running clips name in their events, following it. Unlike the other
/// sounds of its clips a step is not held back by a closed door: it comes through it dulled, so that the player hears
/// the enemy on the far side before the door opens.
class StepSoundsFromAnimationEvent final : public Component {
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(StepSoundsFromAnimationEvent, Component, SERVICE(audioProvider), OPERATION(PlayStep));

    void PlayStep(std::string soundName) { audioProvider->Play3DSoundFollowingTransform(soundName, Owner()); }
};

/// Dulls the sounds that play at or follow its object while a wall stands between `earsHeight` above it and
/// the listener: quieter and with the highs cut, so that through a wall the player hears that the enemy is near, and
/// that he is not yet in the room. A sound that comes into the open again gets its own level back.
class MuffleSoundsBehindWalls final : public Component {
    LayerMask wallLayers;
    float earsHeight = 1.6f;
    float muffledVolume = 0.5f;
    float muffledCutoff = 1200;

public:
    COMPONENT(MuffleSoundsBehindWalls, Component, FIELD(wallLayers), FIELD(earsHeight), FIELD(muffledVolume),
              FIELD(muffledCutoff));

protected:
    void LateUpdate() override {
        std::erase_if(muffled, [](const Muffled& entry) { return !entry.voice; });
        const auto voices = Audio::VoicesAt(Ref<Transform>(&Owner()));
        // The line to the listener crosses the whole level: it is drawn only while a sound of ours is heard, and
        // no more often than the ear could tell the dulling come or go. A sound that starts after a silence is
        // looked at at once.
        const bool sounding = std::ranges::any_of(voices, [](const Ref<Voice>& voice) { return voice->IsSounding(); });
        if (!sounding)
            return;
        const float now = Time::UnscaledNow();
        if (!lookedAt || now - lookedAt.value() >= lookAgainAfter || now < lookedAt.value()) {
            const Ref<AudioListener> listener = AudioListener::Current();
            walled = listener && Physics::Linecast(Owner().Position() + Vectors::up * earsHeight,
                                                   listener->Owner().Position(), wallLayers, QueryTriggers::Ignore)
                                     .has_value();
            lookedAt = now;
        }
        for (const Ref<Voice>& voice : voices)
            Hear(voice, walled);
    }

    void OnDisable() override {
        for (const Muffled& entry : muffled)
            if (entry.voice)
                Open(entry);
        muffled.clear();
        lookedAt.reset();
    }

private:
    struct Muffled {
        Ref<Voice> voice;
        float volume = 1;
    };

    void Hear(const Ref<Voice>& voice, bool walled) {
        const auto found = std::ranges::find_if(muffled, [&](const Muffled& entry) { return entry.voice == voice; });
        if (walled && found == muffled.end()) {
            muffled.push_back({voice, voice->Volume()});
            voice->SetVolume(voice->Volume() * muffledVolume);
            voice->SetLowPass(muffledCutoff);
        } else if (!walled && found != muffled.end()) {
            Open(*found);
            muffled.erase(found);
        }
    }

    static void Open(const Muffled& entry) {
        entry.voice->SetVolume(entry.volume);
        entry.voice->SetLowPass(22000);
    }

    /// Seconds: a wall that comes or goes is heard within this, as a door swings.
    static constexpr float lookAgainAfter = 0.1f;
    std::vector<Muffled> muffled;
    std::optional<float> lookedAt;
    bool walled = false;
};

} // namespace Tolbarrows::Game::IA::Enemy
