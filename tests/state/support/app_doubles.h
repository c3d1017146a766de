/*
 * Replaces the audio, localization, time and transition services with small doubles, so that state
 * code can run in a test scene without the real ones. The audio and transition doubles write what
 * they are asked into public members, which a test reads after running the code. The localization
 * double answers from a single current language and announces changes, while the time double hands
 * its waits to the engine. Nothing is played or drawn.
 */
#pragma once

#include "app/api/audio.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "app/null_services.h"
#include "support/engine_test.h"
#include "ui/api/transition.h"

namespace Testing {

/// Remembers the volumes and the sounds asked of it; it stands for the sound service, which another part builds.
class RecordingAudio final : public Service, public NullAudioProvider {
public:
    // Both volumes start at -1, so a test can tell a volume that was never set from one set to 0.
    float musicVolume = -1;
    float soundVolume = -1;
    // Names in the order of the calls, repeats included. The play overloads here all end up in
    // this list, and positions, transforms and numbers are dropped.
    std::vector<std::string> played;
    /// "Normal" and "Hidden", in the order they were switched to.
    std::vector<std::string> postEffects;

    Shared<IAudioResult> PlaySound(std::string name, float, float, float) override { return Note(name); }
    Shared<IAudioResult> PlaySound(std::string name) override { return Note(name); }
    Shared<IAudioResult> Play3DSoundAtTransform(std::string name, Ref<Transform>, float, float, float) override {
        return Note(name);
    }
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string name, Ref<Transform>, float, float, float) override {
        return Note(name);
    }
    // No barrier is checked; the sound is noted like any other, so a test cannot tell from the
    // list which overload was used.
    Shared<IAudioResult> CheckSoundBarrierAndPlay3DSoundFollowingTransform(std::string name, Ref<Transform>, float,
                                                                           float, float) override {
        return Note(name);
    }
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string name, Ref<Transform>) override { return Note(name); }
    Shared<IAudioResult> CheckSoundBarrierAndPlay3DSoundFollowingTransform(std::string name, Ref<Transform>) override {
        return Note(name);
    }
    Shared<IAudioResult> Play3DSoundAtTransform(std::string name, Ref<Transform>) override { return Note(name); }
    Shared<IAudioResult> Play3DSoundAtPosition(std::string name, Vector3, float, float, float) override {
        return Note(name);
    }
    Shared<IAudioResult> Play3DSoundAtPosition(std::string name, Vector3) override { return Note(name); }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void SetSoundVolume(float volume) override { soundVolume = volume; }
    void SetNormalPostEffects() override { postEffects.push_back("Normal"); }
    void SetHiddenPostEffects() override { postEffects.push_back("Hidden"); }

private:
    // The result handed back is empty, so the code under test must cope with a sound that has no
    // handle.
    Shared<IAudioResult> Note(const std::string& name) {
        played.push_back(name);
        return {};
    }
};

/// Two languages: "English" is 0 and "Spanish" 1. A key translates to itself with the language in front.
class TwoLanguages final : public Service, public virtual ILocalizationService {
public:
    std::string current = "English";

    // With English current, the key Play gives English:Play, which shows both the key and the
    // language used. An empty key stays empty and gets no prefix.
    std::string GetLocalizedText(std::string key) override { return key.empty() ? "" : current + ":" + key; }
    std::string CurrentLanguage() const override { return current; }
    // Says yes to any key, so code that falls back when a translation is missing does not take
    // that path with this double.
    bool ExistsTranslation(std::string) override { return true; }
    // Any number other than 1, negative ones included, selects English. The language is changed
    // before the event, so handlers already read the new one, and the event is raised even if the
    // language stays the same.
    void SetLanguage(int languageID) override {
        current = languageID == 1 ? "Spanish" : "English";
        OnChangeLanguage();
    }
    // An unknown language gives 0, the same answer as English.
    int GetLanguageID(std::string language) override { return language == "Spanish" ? 1 : 0; }
};

/// Game-time waits on the engine's clock.
class GameTime final : public Service, public virtual ITimeAdapter {
public:
    // The cast comes before the division to keep fractions: 1500 becomes 1.5 seconds, where
    // whole-number division would give 1.
    Task<> Delay(int milliseconds) override { return Wait::Seconds(static_cast<float>(milliseconds) / 1000); }
    // The count of the span is passed on as seconds, without any scaling.
    Task<> Delay(TimeSpan duration) override { return Wait::Seconds(static_cast<float>(duration.count())); }
    Task<> Delay(int milliseconds, CancellationToken token) override { return Cancellable(milliseconds, token); }
    Task<> Delay(TimeSpan duration, CancellationToken token) override {
        return Wait::Seconds(static_cast<float>(duration.count()), token);
    }
    Task<> Yield() override { return Wait::EndOfFrame(); }

private:
    // The token goes into the wait, and the check after it makes a cancelled delay end in an
    // exception, so the caller does not carry on as if the time had passed. Token and number are
    // taken by value because the coroutine still needs them after the caller's expression has
    // ended.
    Task<> Cancellable(int milliseconds, CancellationToken token) {
        co_await Wait::Seconds(static_cast<float>(milliseconds) / 1000, token);
        token.ThrowIfCancelled();
    }
};

/// The transition view, keeping the titles it was asked to show.
class TitleBoard final : public Service, public virtual Tolbarrows::Views::ISceneTransitionView {
public:
    // Each entry is the title, a bar and the subtitle: Night with One gives Night|One.
    // ShowTitleFor has no subtitle and leaves the end empty, as in Night|.
    std::vector<std::string> titles;
    void SetHighLight(bool) override {}
    // This and the other empty tasks finish without waiting, so a sequence that awaits a
    // transition runs straight on.
    Task<> Show(CancellationToken) override { co_return; }
    Task<> Show(float, CancellationToken) override { co_return; }
    Task<> Show(Ref<IWindow>, CancellationToken) override { co_return; }
    Task<> Hide(CancellationToken) override { co_return; }
    Task<> Hide(float, CancellationToken) override { co_return; }
    Task<> ShowTitle(std::string title, std::string subtitle, CancellationToken) override {
        titles.push_back(title + "|" + subtitle);
        co_return;
    }
    Task<> ShowTitleFor(std::string title, float, CancellationToken) override {
        titles.push_back(title + "|");
        co_return;
    }
    Task<> ShowLoading(CancellationToken) override { co_return; }
    Task<> ShowLoadingWithSplash(float, CancellationToken) override { co_return; }
    // There is no life display here, so callers must be ready for null.
    Ref<Tolbarrows::Views::ILifeProgressView> LifeProgressView() const override { return nullptr; }
};

} // namespace Testing
