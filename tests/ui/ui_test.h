#pragma once

#include "../platform/canvas/canvas_test.h"

#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "platform/storage/localization.h"
#include "state/api/local_save.h"
#include "state/api/settings.h"

#include <map>

namespace Testing {

/// The pause as the game session drives it: a pause stops game time.
class PauseDouble final : public Service, public virtual IPauseController {
public:
    bool paused = false;

    bool IsPaused() const override { return paused; }
    // Ignores both arguments and has no wait in it: the pause is in force and the result is true
    // without any frame having to pass.
    Task<bool> PauseGame(bool, CancellationToken) override {
        ForcePauseAndTimeScale(true, 0);
        co_return true;
    }
    void UnpauseGame(bool) override { ForcePauseAndTimeScale(false, 1); }
    // Takes the flag and the time scale separately; (true, 0) is a full pause and (false, 1)
    // normal play. The scale goes to the engine's clock, so a test that calls Time::SetScale
    // itself stops time while IsPaused still says false.
    void ForcePauseAndTimeScale(bool pause, float timeScale) override {
        paused = pause;
        Time::SetScale(timeScale);
    }
};

/// A registry of the labels a test writes; writes to other labels are errors, as in the game.
class SettingsDouble final : public Service, public virtual ISettings {
public:
    // The labels that the screens' widgets write, as the game's tables register them.
    std::map<std::string, bool> bools{{"Vibration", false},           {"InvertY", false},           {"Subtitles", true},
                                      {"PremiumSkinSelected", false}, {"ControlHints", true},       {"Tutorial", false},
                                      {"SkipIntro", false},           {"InteractionPreview", true}, {"Darker", false}};
    std::map<std::string, int> ints{{"GraphicsQuality", 0}, {"Difficulty", 1}, {"Language", 0}};
    std::map<std::string, float> floats{
        {"Transparency", 0}, {"Music", 1}, {"Sound", 1}, {"SensivityValue", 0.5f}, {"JoystickSize", 1}};
    // Starts empty, so a string write is an error until the test adds the label here.
    std::map<std::string, std::string> strings;
    // Labels of the successful writes in the order made, repeats included. Values that a test puts
    // into the tables directly do not appear.
    std::vector<std::string> writes;
    int startTraps = 1;
    int gameLifes = 3;
    int currentGameLifes = 3;
    bool playing = false;

    const std::map<std::string, Shared<SettingsProperty>>& Properties() const override { return properties; }
    // The typed lists are empty whatever the tables hold; tests and widgets get at the values by
    // label instead.
    List<Ref<TypedSettingsProperty<bool>>> BooleanProperties() const override { return {}; }
    List<Ref<TypedSettingsProperty<int>>> IntProperties() const override { return {}; }
    List<Ref<TypedSettingsProperty<float>>> FloatProperties() const override { return {}; }
    List<Ref<TypedSettingsProperty<std::string>>> StringProperties() const override { return {}; }
    bool SettingsInitialized() const override { return true; }
    void SetSettingsInitialized(bool) override {}
    ::Tolbarrows::Data::DifficultyMode DifficultyMode() const override {
        // Difficulty has no field of its own but lives in the int table. at() throws if a test has
        // removed that label.
        return static_cast<::Tolbarrows::Data::DifficultyMode>(ints.at("Difficulty"));
    }
    void SetDifficultyMode(::Tolbarrows::Data::DifficultyMode mode) override {
        // The cast selects the int overload, so a change of difficulty is also recorded in the
        // list of writes.
        UpdateSettings(static_cast<int>(mode), "Difficulty");
    }
    int GameLifes() const override { return gameLifes; }
    void SetGameLifes(int lives) override { gameLifes = lives; }
    int StartTraps() const override { return startTraps; }
    void SetStartTraps(int traps) override { startTraps = traps; }
    int CurrentGameLifes() const override { return currentGameLifes; }
    void SetCurrentGameLifes(int lives) override { currentGameLifes = lives; }
    void Initialize() override {}
    void UpdateCameraControl(bool) override {}
    bool CameraControl() const override { return false; }
    void SetCameraControl(bool) override {}
    bool IsPlaying() const override { return playing; }
    void SetIsPlaying(bool value) override { playing = value; }
    // Only raises the event. A test sets the Transparency value first and then calls this to make
    // the listeners read it.
    void UpdateTransparency() override { OnUpdateTransparency(); }
    bool RadarEnable() const override { return false; }
    void SetRadarEnable(bool) override {}
    bool AdvancedRadarEnable() const override { return false; }
    void SetAdvancedRadarEnable(bool) override {}
    void UpdateJoystickSize(float) override {}
    void UpdateQuality() override {}
    // The type of the value picks the table. Pass text as a std::string: a bare string literal
    // converts to bool before it converts to std::string and would go to the bool table.
    void UpdateSettings(bool value, std::string label) override { Write(bools, value, label); }
    void UpdateSettings(int value, std::string label) override { Write(ints, value, label); }
    void UpdateSettings(float value, std::string label) override { Write(floats, value, label); }
    void UpdateSettings(std::string value, std::string label) override { Write(strings, value, label); }
    bool PropertyExists(std::string label) const override {
        return bools.contains(label) || ints.contains(label) || floats.contains(label) || strings.contains(label);
    }
    // An unknown label reads as false, 0 or an empty string, without the error that a write logs.
    bool GetBoolProperty(std::string label) const override { return Read(bools, label); }
    int GetIntProperty(std::string label) const override { return Read(ints, label); }
    float GetFloatProperty(std::string label) const override { return Read(floats, label); }
    std::string GetStringProperty(std::string label) const override { return Read(strings, label); }

private:
    // Changes an existing label only. UpdateSettings(0.75f, "Music") sets the entry to 0.75 and
    // appends "Music" to the writes; an unregistered label logs an error and leaves both the table
    // and the writes as they were.
    template <class T>
    void Write(std::map<std::string, T>& table, T value, const std::string& label) {
        // Uses find because operator[] would add the missing label and so hide the mistake.
        const auto found = table.find(label);
        if (found == table.end()) {
            Log::Error("No setting is labelled " + label);
            return;
        }
        found->second = value;
        writes.push_back(label);
    }
    template <class T>
    static T Read(const std::map<std::string, T>& table, const std::string& label) {
        const auto found = table.find(label);
        return found == table.end() ? T{} : found->second;
    }

    // Stays empty; it is a member because Properties() returns a reference that must outlive the
    // call.
    std::map<std::string, Shared<SettingsProperty>> properties;
};

/// Game-time waits.
class TimeAdapterDouble final : public Service, public virtual ITimeAdapter {
public:
    // Dividing by a float keeps the fraction: 250 milliseconds become 0.25 seconds, where integer
    // division would give 0.
    Task<> Delay(int milliseconds) override { co_await Wait::Seconds(milliseconds / 1000.0f); }
    Task<> Delay(TimeSpan duration) override { co_await Wait::Seconds(static_cast<float>(duration.count())); }
    Task<> Delay(int milliseconds, CancellationToken token) override {
        co_await Wait::Seconds(milliseconds / 1000.0f, token);
        // Turns a cancelled wait into an exception, so the code after the caller's await does not
        // run as if the delay had elapsed.
        token.ThrowIfCancelled();
    }
    Task<> Delay(TimeSpan duration, CancellationToken token) override {
        co_await Wait::Seconds(static_cast<float>(duration.count()), token);
    }
    Task<> Yield() override { co_await Wait::EndOfFrame(); }
};

/// Texts of the project's tables; a key without one shows as the game shows it.
class LocalizationDouble final : public Service, public virtual ILocalizationService {
public:
    // An empty key gives an empty text without a lookup. A key with no translation, say menu_x,
    // comes back as "menu_x - NT -", which makes the gap visible on screen.
    std::string GetLocalizedText(std::string key) override {
        if (key.empty())
            return "";
        return Engine::Localization::Translate(key).value_or(key + " - NT -");
    }
    std::string CurrentLanguage() const override { return Engine::Localization::Language(); }
    bool ExistsTranslation(std::string key) override { return Engine::Localization::Translate(key).has_value(); }
    // The ID is a position in the engine's list of languages and must lie within it. GetLanguageID
    // searches the same list, so an ID it finds can be passed back here.
    void SetLanguage(int languageID) override {
        Engine::Localization::SetLanguage(Engine::Localization::Languages()[languageID]);
    }
    int GetLanguageID(std::string language) override { return Engine::Localization::Languages().IndexOf(language); }
};

// Raises the matching event for each call and does nothing else, so listeners can be tested
// without a game running.
class GameRestarterDouble final : public Service, public virtual IGameRestarter {
public:
    void EndGame() override { OnEndGame(); }
    void StartGame() override { OnStartGame(); }
    void StartLevel() override { OnStartLevel(); }
    void EndLevel() override { OnEndLevel(); }
};

class TokenProviderDouble final : public Service, public virtual ICancellationTokenProvider {
public:
    CancellationSource source;
    void CancelToken() override { source.Cancel(); }
    CancellationToken GetToken() override {
        // A cancelled source stays cancelled, so it is replaced before a token is handed out;
        // otherwise every request after the first CancelToken would start out cancelled.
        if (source.IsCancelled())
            source = {};
        return source.Token();
    }
};

/// Counts the saves that screens ask for when they close.
class SaverDouble final : public Service, public virtual ::Tolbarrows::Data::Local::ILocalDataSaver {
public:
    int saves = 0;
    // Never dirty, and setting the flag has no effect, so the count of saves is the only thing a
    // test can observe here.
    bool IsDirty() const override { return false; }
    void SetIsDirty(bool) override {}
    void SaveLocalData() override { ++saves; }
};

/// The services that the views ask for.
class UiDoubles final : public Installer {
public:
    COMPONENT(UiDoubles, Installer);
    // Pause() and Settings() cast the resolved service to its double, so binding another class to
    // either interface makes their dynamic_cast throw std::bad_cast.
    void InstallBindings(Container& container) override {
        container.Bind<IPauseController>().To<PauseDouble>();
        container.Bind<ISettings>().To<SettingsDouble>();
        container.Bind<ITimeAdapter>().To<TimeAdapterDouble>();
        container.Bind<ILocalizationService>().To<LocalizationDouble>();
        container.Bind<IGameRestarter>().To<GameRestarterDouble>();
        container.Bind<ICancellationTokenProvider>().To<TokenProviderDouble>();
        container.Bind<::Tolbarrows::Data::Local::ILocalDataSaver>().To<SaverDouble>();
    }
};

/// A canvas with the UI's services.
class UiTest : public CanvasTest {
protected:
    /// An installer `{GameModuleEconomy: {economy: template:tests/unsaved_coins}}` in `extraRoots` gives the main
    /// menu's coin counter its coins, kept in no save.
    Ref<Scene> LoadUi(const std::string& canvasChildren, const std::string& extraRoots = "") {
        // Registered before the scene is loaded, because the scene text in extraRoots may refer to
        // this template by its path.
        Content::Provide("templates/tests/unsaved_coins.yaml",
                         "name: Economy\ncomponents: [Economy]\n"
                         "children: [{name: Coins, components: [{PlainCurrency: {currencyName: Coins}}]}]\n");
        // The texts are joined as they are, so indentation matters: entries in canvasChildren
        // start four spaces in, under the canvas's children, while entries in extraRoots start at
        // the first column. Each part must end with a line break if another follows. The canvas is
        // called UI, hence the /UI/ at the start of the paths in the tests.
        return Load("- {name: Services, components: [UiDoubles]}\n"
                    "- name: UI\n"
                    "  components: [Canvas]\n"
                    "  children:\n" +
                    canvasChildren + extraRoots);
    }
    PauseDouble& Pause() { return dynamic_cast<PauseDouble&>(*Resolve<IPauseController>()); }
    SettingsDouble& Settings() { return dynamic_cast<SettingsDouble&>(*Resolve<ISettings>()); }
};

} // namespace Testing
