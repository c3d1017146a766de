#include "save_fixture.h"

#include "app/api/audio.h"
#include "app/api/localization.h"
#include "app/services/cancellation.h"
#include "app/services/time_adapter.h"
#include "app/session/pause.h"
#include "state/economy/currency.h"
#include "state/save/local_data_lifecycle.h"
#include "ui/api/view.h"

#include "platform/audio/audio.h"
#include "platform/storage/localization.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Data;
using Tolbarrows::Game::IPauseController;
using Tolbarrows::Utils::IAudioProvider;
using Tolbarrows::Utils::ICancellationTokenProvider;
using Tolbarrows::Utils::ILocalizationService;
using Tolbarrows::Utils::ITimeAdapter;

/// No concrete currency of the game is built yet; this one adds and spends as the base does, and nothing more.
class Tokens final : public Currency {
public:
    COMPONENT(Tokens, Currency);

protected:
    void Added(int) override {}
    void Spent(int) override {}
};

/// Binds the settings from the game's template and the real localisation and audio services, as the game module does.
class GameServicesInstaller final : public Installer {
public:
    COMPONENT(GameServicesInstaller, Installer, FIELD(settings), FIELD(localizationService), FIELD(audioProvider));
    Ref<SceneObject> settings;
    Ref<SceneObject> localizationService;
    Ref<SceneObject> audioProvider;

    void InstallBindings(Container& container) override {
        container.Bind<ILocalizationService>().FromTemplate(localizationService);
        container.Bind<IAudioProvider>().FromTemplate(audioProvider);
        container.Bind<ISettings>().FromTemplate(settings).Eager();
        // What the options screen needs to fade and to wait.
        container.Bind<IPauseController>().To<Tolbarrows::Game::PauseController>();
        container.Bind<ITimeAdapter>().To<Tolbarrows::Utils::BasicTimeAdapter>();
        container.Bind<ICancellationTokenProvider>().To<Tolbarrows::Utils::MainCancellationTokenProvider>();
    }
};

constexpr const char* services = R"(
- name: Services
  components: [{GameServicesInstaller: {settings: template:services/settings, localizationService: template:test/localization,
                                         audioProvider: template:test/audio}}]
- name: Wallet
  components:
    - {Tokens: {currencyName: Tokens, maxCurrency: 50, startCurrencyAmount: 5}}
    - {CurrencySaveListener: {currencyParameter: {parameterName: tokens}}}
- name: UI
  components: [Canvas]
  children:
    - name: Options
      components: [RectTransform, CanvasGroup, {GameView: {showTimeSeconds: 0.1, hideTimeSeconds: 0.1}},
                   {SaveDataOnHideView: {view: ., delay: 0.5}}]
)";

struct SettingsAndCurrenciesTest : SaveTest, testing::WithParamInterface<SaveStore> {
    SettingsAndCurrenciesTest() { ProvideServices(); }

    static void ProvideServices() {
        Content::Provide("templates/test/localization.yaml", R"(
components: [{LocalizationService: {languages: [{languageID: 0, languageName: English},
                                                {languageID: 1, languageName: Spanish}]}}]
)");
        Content::Provide("templates/test/audio.yaml", "components: [MixerAudioProvider]");
    }

    void Start(SaveStore store) { StartGame(store, services); }
    /// As `RestartGame`, with the services' templates provided again.
    void RestartWithServices(SaveStore store) {
        Sandbox::Restart();
        ProvideServices();
        StartGame(store, services);
    }

    Ref<ISettings> Game() const { return Resolve<ISettings>(); }
    Ref<Tokens> Wallet() const { return Get<Tokens>("/Wallet"); }
    Ref<Tolbarrows::Views::View> Options() const { return Get<Tolbarrows::Views::View>("/UI/Options"); }

    /// What a player set in the options and the wallet, as it must come back.
    void ExpectChangedValues(float music) {
        const Ref<ISettings> settings = Game();
        EXPECT_TRUE(settings->SettingsInitialized());
        EXPECT_FLOAT_EQ(settings->GetFloatProperty("Music"), music);
        EXPECT_FLOAT_EQ(Engine::Music::MasterVolume(), music) << "the stored volume reaches the audio provider";
        EXPECT_FLOAT_EQ(settings->GetFloatProperty("SensivityValue"), 0.9f);
        EXPECT_EQ(settings->GetIntProperty("Language"), 1);
        EXPECT_EQ(Localization::Language(), "Spanish") << "the stored language switches the texts";
        EXPECT_EQ(settings->GetIntProperty("Difficulty"), 2);
        EXPECT_EQ(settings->GetStringProperty("PlayerName"), "Ana \"Fox\" Ñúñez");
        EXPECT_FALSE(settings->GetBoolProperty("Subtitles"));
        EXPECT_EQ(Wallet()->ProgressAmount(), 10);
    }
};

TEST_P(SettingsAndCurrenciesTest, SettingsAndACurrencySurviveARestart) {
    const SaveStore store = GetParam();
    Start(store);
    ASSERT_TRUE(Game()->SettingsInitialized());
    EXPECT_FLOAT_EQ(Game()->GetFloatProperty("Music"), 0.8f) << "a first start takes the template's defaults";
    EXPECT_FLOAT_EQ(Game()->GetFloatProperty("SensivityValue"), 4.0f);
    EXPECT_EQ(Game()->GetIntProperty("Difficulty"), 1);
    EXPECT_EQ(Wallet()->ProgressAmount(), 5);

    // Options first: they reach the disk with the wallet's own save at its next change.
    Game()->UpdateSettings(0.3f, "Music");
    Game()->UpdateSettings(0.9f, "SensivityValue");
    Game()->UpdateSettings(1, "Language");
    Game()->UpdateSettings(2, "Difficulty");
    Game()->UpdateSettings(std::string("Ana \"Fox\" Ñúñez"), "PlayerName");
    Game()->UpdateSettings(false, "Subtitles");
    EXPECT_EQ(Localization::Language(), "Spanish");
    Wallet()->Add(7);
    Wallet()->Spend(2);
    ASSERT_FALSE(SaveBytes(store).empty());

    RestartWithServices(store);
    ExpectChangedValues(0.3f);

    // A change after the last save reaches the disk when the game closes, once the scene switched the saver on.
    Game()->UpdateSettings(0.6f, "Music");
    Saver().As<Local::Saver::LocalDataSaverBase>()->SetServiceState(true);
    RestartWithServices(store);
    ExpectChangedValues(0.6f);

    // The options screen saves some time after it has hidden.
    Await(Options()->Show({}));
    Game()->UpdateSettings(0.15f, "Music");
    const std::string before = SaveBytes(store);
    Await(Options()->Hide({}));
    EXPECT_EQ(SaveBytes(store), before) << "the save waits its delay";
    RunFrames(40);
    EXPECT_NE(SaveBytes(store), before);
    RestartWithServices(store);
    ExpectChangedValues(0.15f);

    // And with an explicit save of the local data.
    Game()->UpdateSettings(0.45f, "Music");
    Saver()->SaveLocalData();
    RestartWithServices(store);
    ExpectChangedValues(0.45f);
    EXPECT_TRUE(TakeErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsAndCurrenciesTest,
                         testing::Values(SaveStore::EncryptedJson, SaveStore::PlainJson, SaveStore::Binary,
                                         SaveStore::Prefs, SaveStore::Legacy),
                         [](const auto& info) { return PrintToString(info.param); });

TEST_F(SettingsAndCurrenciesTest, AnOlderSaveConvertsAndKeepsSettingsAndTheCurrency) {
    // The older layout: the five lists at the top, each leaf with its label and prefix and no module record.
    Preferences::Delete("DontCheckLegacyData");
    Files::Write(DataDir() / "Game.json", R"({
  "serializedStoredIntData": [
    {"label": "Language", "prefix": "Settings_", "m_storedValue": 1},
    {"label": "Difficulty", "prefix": "Settings_", "m_storedValue": 2},
    {"label": "tokens", "prefix": "", "m_storedValue": 10}
  ],
  "serializedStoredBoolData": [{"label": "Subtitles", "prefix": "Settings_", "m_storedValue": false}],
  "serializedStoredStringData": [{"label": "PlayerName", "prefix": "Settings_", "m_storedValue": "Ana \"Fox\" Ñúñez"}],
  "serializedStoredFloatData": [
    {"label": "Music", "prefix": "Settings_", "m_storedValue": 0.3},
    {"label": "SensivityValue", "prefix": "Settings_", "m_storedValue": 0.9}
  ]
})");
    Start(SaveStore::Legacy);
    EXPECT_THAT(TakeErrors(), testing::Each(testing::HasSubstr("Error Decrypt "))) << "the older file is plain text";
    ExpectChangedValues(0.3f);
    EXPECT_EQ(Preferences::GetInt("DontCheckLegacyData"), 1);

    // The converted save is in the current layout and keeps the values through further starts.
    RestartWithServices(SaveStore::Legacy);
    ExpectChangedValues(0.3f);
    Wallet()->Spend(4);
    RestartWithServices(SaveStore::EncryptedJson);
    EXPECT_EQ(Wallet()->ProgressAmount(), 6);
    EXPECT_EQ(Game()->GetStringProperty("PlayerName"), "Ana \"Fox\" Ñúñez");
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace Testing
