#include "platform/audio/audio.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/sound_bank.h"
#include "platform/canvas/graphic.h"
#include "state/api/settings.h"
#include "ui/api/view.h"

#include <algorithm>
#include <cmath>

namespace Tolbarrows::Views {

/// What the player would hear, shown at the edge of the screen: each sound of the listed groups, as it begins, lights
/// the edge on the side it comes from (ahead, behind, left or right of the view), as strongly as it reaches the ears,
/// and fades again. While it fades it stays where it was heard: a player who turns towards it sees the glow move to
/// the side it now lies on, never left on the side it lay before the turn. How strongly is how the sound system plays
/// it: the sound's own level, which a wall between halves and dulls, falling off with distance from the group's
/// `minDistance` to its `maxDistance`. Shown while the setting `settingName` is on; with no sound device it is turned
/// on as the game starts, so that a player who cannot hear the Warden's steps sees them.
///
/// So that it reads as someone near and never as a lamp, each edge may carry a mark (a pair of boot prints) over its
/// glow: it shows as strongly as the glow, and every sound heard makes it throb, swelling to `pulseScale` and shrinking
/// back over `pulseSeconds`, in step with what is heard.
class HeardSoundsCue final : public Component {
    Ref<SoundBank> sounds;
    /// The banks of the other makers of the listed groups, such as a dog's, for their distances.
    List<Ref<SoundBank>> otherSounds;
    List<std::string> soundGroups;
    Ref<Image> ahead;
    Ref<Image> behind;
    Ref<Image> left;
    Ref<Image> right;
    Ref<Image> aheadMark;
    Ref<Image> behindMark;
    Ref<Image> leftMark;
    Ref<Image> rightMark;
    std::string settingName = "SoundCues";
    /// The glow of a sound at full level; fainter ones glow by the square root of their level, as the ear hears.
    float strongestAlpha = 0.55f;
    /// Quieter sounds show nothing.
    float faintestLevel = 0.03f;
    float fadeSeconds = 0.7f;
    /// A sound counts as begun within this many seconds of its start, to be seen in a frame that came late.
    float onsetSeconds = 0.25f;
    /// How far a mark swells at a sound, and how soon it is back to its own size.
    float pulseScale = 1.35f;
    float pulseSeconds = 0.35f;
    Ref<::Tolbarrows::Data::ISettings> settings;

public:
    COMPONENT(HeardSoundsCue, Component, FIELD(sounds), FIELD(otherSounds), FIELD(soundGroups), FIELD(ahead),
              FIELD(behind), FIELD(left), FIELD(right), FIELD(aheadMark), FIELD(behindMark), FIELD(leftMark),
              FIELD(rightMark), FIELD(settingName), FIELD(strongestAlpha), FIELD(faintestLevel), FIELD(fadeSeconds),
              FIELD(onsetSeconds), FIELD(pulseScale), FIELD(pulseSeconds), SERVICE(settings));

    enum Side { Ahead, Behind, Left, Right };

    /// The glow of a side now, from 0 to `strongestAlpha`.
    float Glow(Side side) const { return glow[side]; }
    /// The scale of a side's mark now: `pulseScale` as a sound is heard, back to 1 after `pulseSeconds`.
    float MarkScale(Side side) const { return 1 + (pulseScale - 1) * pulse[side]; }
    bool Showing() const { return settings && settings->GetBoolProperty(settingName); }

    /// How strongly a sound of the group reaches ears at `listener`, from 0 to about 1.
    float LevelAt(const Voice& voice, Vector3 listener) const {
        float nearest = 1;
        float farthest = 50;
        for (const Ref<SoundBank>& bank : BanksToSearch())
            if (const auto found = bank->groups.find(voice.GroupName()); found != bank->groups.end()) {
                nearest = std::max(found->second.minDistance, 0.01f);
                farthest = std::max(found->second.maxDistance, nearest);
                break;
            }
        if (const Ref<AudioSource> source = voice.Source()) {
            nearest = std::max(source->minDistance, 0.01f);
            farthest = std::max(source->maxDistance, nearest);
        }
        const float distance = std::clamp(glm::distance(voice.Position(), listener), nearest, farthest);
        return voice.Volume() * nearest / distance;
    }

protected:
    void Start() override { Draw(); }

    void Update() override {
        // Once the saved settings are in: a game that cannot be heard shows what would be heard.
        if (!deviceAsked && settings && settings->SettingsInitialized()) {
            deviceAsked = true;
            if (!Audio::HasDevice())
                settings->UpdateSettings(true, settingName);
        }
        const float fade = fadeSeconds > 0 ? strongestAlpha * Time::UnscaledDeltaTime() / fadeSeconds : 1;
        const float shrink = pulseSeconds > 0 ? Time::UnscaledDeltaTime() / pulseSeconds : 1;
        for (Cue& cue : cues) {
            cue.glow = std::max(0.0f, cue.glow - fade);
            cue.pulse = std::max(0.0f, cue.pulse - shrink);
            // A sound that follows its maker is seen where he is now.
            if (cue.voice)
                cue.at = cue.voice->Position();
        }
        std::erase_if(cues, [](const Cue& cue) { return cue.glow <= 0 && cue.pulse <= 0; });
        std::erase_if(heard, [](const Ref<Voice>& voice) { return !voice; });
        const Ref<AudioListener> ears = AudioListener::Current();
        if (Showing() && ears)
            for (const std::string& group : soundGroups)
                for (const Ref<Voice>& voice : Audio::Voices(group))
                    Hear(voice, ears->Owner());
        Place(ears);
        Draw();
    }

private:
    std::vector<Ref<SoundBank>> BanksToSearch() const {
        std::vector<Ref<SoundBank>> banks;
        if (sounds)
            banks.push_back(sounds);
        for (const Ref<SoundBank>& bank : otherSounds)
            if (bank)
                banks.push_back(bank);
        return banks;
    }

    void Hear(const Ref<Voice>& voice, const SceneObject& ears) {
        // A sound that loops, such as a breath, is heard anew as each round of it begins, and only within the reach
        // of its source: beyond it, it is lost under everything else.
        const bool loops = voice->Source() && voice->Source()->loop;
        if (loops && voice->Time() > onsetSeconds)
            std::erase(heard, voice);
        if (!voice->IsSounding() || voice->Time() > onsetSeconds || std::ranges::find(heard, voice) != heard.end())
            return;
        heard.push_back(voice);
        if (loops && glm::distance(voice->Position(), ears.Position()) > voice->MaxDistance())
            return;
        const float level = LevelAt(*voice, ears.Position());
        if (level < faintestLevel)
            return;
        cues.push_back({voice, voice->Position(), strongestAlpha * std::sqrt(std::min(level, 1.0f)), 1});
    }

    /// The side of the view that a point lies on, as the ears are turned now.
    static Side SideOf(Vector3 at, const SceneObject& ears) {
        const Vector3 to = at - ears.Position();
        const float across = glm::dot(to, ears.Right());
        const float along = glm::dot(to, ears.Forward());
        return std::abs(along) >= std::abs(across) ? (along >= 0 ? Ahead : Behind) : (across >= 0 ? Right : Left);
    }

    /// Each edge as strong as the strongest sound still fading on its side.
    void Place(const Ref<AudioListener>& ears) {
        std::ranges::fill(glow, 0.0f);
        std::ranges::fill(pulse, 0.0f);
        if (!ears)
            return;
        for (const Cue& cue : cues) {
            const Side side = SideOf(cue.at, ears->Owner());
            glow[side] = std::max(glow[side], cue.glow);
            pulse[side] = std::max(pulse[side], cue.pulse);
        }
    }

    void Draw() {
        const Ref<Image> images[] = {ahead, behind, left, right};
        const Ref<Image> marks[] = {aheadMark, behindMark, leftMark, rightMark};
        for (int side = 0; side < 4; ++side) {
            if (const Ref<Image>& image = images[side]) {
                Color color = image->GetColor();
                color.a = glow[side];
                image->SetColor(color);
            }
            if (const Ref<Image>& mark = marks[side]) {
                // The mark stands out more than the soft glow under it: a faint step still shows its prints.
                Color color = mark->GetColor();
                color.a = strongestAlpha > 0 ? std::min(1.0f, 1.5f * glow[side] / strongestAlpha) : 0;
                mark->SetColor(color);
                // Set only when it throbs: a scale set again, even unchanged, lays the whole canvas out anew.
                const float scale = MarkScale(static_cast<Side>(side));
                if (mark->Owner().LocalScale() != Vector3(scale, scale, 1))
                    mark->Owner().SetLocalScale({scale, scale, 1});
            }
        }
    }

    /// A sound heard and still showing: where it is, and how strongly it glows and throbs now.
    struct Cue {
        Ref<Voice> voice;
        Vector3 at;
        float glow = 0;
        float pulse = 0;
    };

    std::vector<Cue> cues;
    float glow[4] = {0, 0, 0, 0};
    float pulse[4] = {0, 0, 0, 0};
    bool deviceAsked = false;
    std::vector<Ref<Voice>> heard;
};

} // namespace Tolbarrows::Views
