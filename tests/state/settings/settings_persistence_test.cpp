/*
 * Follows setting values between the save, the settings registry and the services that react to
 * them. Loading the local data fills the registry with stored values or defaults and passes
 * volumes and quality on; an update changes the live leaf, and the next save stores it. Most tests
 * use a small scene with a save held in memory and recording services, and add a reaction
 * component where they need one. The last loads the game's own settings template instead.
 */
#include "state/settings/settings.h"
#include "state/settings/settings_persistence.h"
#include "state/support/scene_bindings.h"
#include "state/support/state_test.h"

namespace Testing {
namespace {

/// Binds the registry from the game's settings template, as the game module does.
class SettingsTemplateInstaller final : public Installer {
public:
    COMPONENT(SettingsTemplateInstaller, Installer, FIELD(settingsTemplate));
    Ref<SceneObject> settingsTemplate;

    void InstallBindings(Container& container) override {
        container.Bind<ISettings, IPersistentDataSaver>().FromTemplate(settingsTemplate).Eager();
    }
};

// The listener's `parentName` becomes the first part of each leaf's key, so Music is stored as
// "Settings_Music". Music and Sound have different defaults, 0.8 and 0.6, so a mix-up of the two
// would show. Language has no default and reads 0.
constexpr const char* scene = R"(
- name: Services
  components: [{SceneBindings: {settings: /Settings, appDoubles: true}}]
- name: Settings
  components:
    - Settings: {booleanLabelProperties: [{label: Subtitles, defaultValue: true}],
                 intLabelProperties: [{label: Language}, {label: GraphicsQuality, defaultValue: 1}],
                 floatLabelProperties: [{label: Music, defaultValue: 0.8}, {label: Sound, defaultValue: 0.6}],
                 stringLabelProperties: [{label: PlayerName, defaultValue: Ana}]}
    - {SettingsSaveListener: {parent: {parentName: Settings}}}
)";

struct SettingsSaveListenerTest : EngineTest {
    Ref<MemorySave> save;
    Ref<Settings> settings;
    Ref<RecordingAudio> audio;
    Ref<TwoLanguages> languages;

    // Must run before a test touches the four references, which are empty until then. `more` is
    // appended to the scene's YAML list, so it has to start with its own "- " at the left margin.
    void LoadScene(const std::string& more = {}) {
        Load(installers + std::string(scene) + more);
        save = Resolve<ILocalDataLoader>().As<MemorySave>();
        settings = Get<Settings>("/Settings");
        audio = Resolve<IAudioProvider>().As<RecordingAudio>();
        languages = Resolve<ILocalizationService>().As<TwoLanguages>();
    }
};

TEST_F(SettingsSaveListenerTest, AFirstStartGivesEveryLabelItsDefault) {
    LoadScene();
    // Building the scene is not enough: the settings count as initialised only after the local
    // data has loaded.
    EXPECT_FALSE(settings->SettingsInitialized());
    save->LoadLocalData();
    EXPECT_TRUE(settings->SettingsInitialized());
    EXPECT_FLOAT_EQ(settings->GetFloatProperty("Music"), 0.8f);
    EXPECT_TRUE(settings->GetBoolProperty("Subtitles"));
    EXPECT_EQ(settings->GetStringProperty("PlayerName"), "Ana");
    EXPECT_FLOAT_EQ(save->Live<float>("Settings_Music"), 0.8f) << "each label has a leaf under the parent";
    // This scene holds no reaction component, so the volumes here, and the quality below, are
    // applied by the load itself.
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.8f);
    EXPECT_FLOAT_EQ(audio->soundVolume, 0.6f);
    EXPECT_EQ(settings->AppliedQualityLevel(), 1);
    EXPECT_EQ(save->saves, 0) << "the defaults reach the file with the next save";
}

TEST_F(SettingsSaveListenerTest, StoredValuesReplaceTheDefaultsAndAChangeIsStoredAtTheNextSave) {
    LoadScene("- {name: Volume, components: [{UpdateMusicOnPropertyValueChanged: {propertyToCheck: Music}}]}");
    // Stored values are put in place before `LoadLocalData`, as that is the call that reads them.
    // Sound and the other labels without a stored value keep their defaults.
    save->stored["Settings_Music"].leaf = 0.3f;
    save->stored["Settings_PlayerName"].leaf = std::string("Bo");
    save->LoadLocalData();
    EXPECT_FLOAT_EQ(settings->GetFloatProperty("Music"), 0.3f);
    EXPECT_EQ(settings->GetStringProperty("PlayerName"), "Bo");
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.3f);

    settings->UpdateSettings(0.5f, "Music");
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.5f) << "the reaction follows the slider";
    EXPECT_FLOAT_EQ(save->Live<float>("Settings_Music"), 0.5f);
    // `Live` reads the leaf in memory and `Stored` the saved copy, so between an update and a save
    // they differ: 0.5 against 0.3.
    EXPECT_FLOAT_EQ(save->Stored<float>("Settings_Music"), 0.3f) << "not on disk yet";
    save->SaveLocalData();
    EXPECT_FLOAT_EQ(save->Stored<float>("Settings_Music"), 0.5f);
}

TEST_F(SettingsSaveListenerTest, AWriteBeforeTheFirstLoadIsDroppedAndTheStoredValueWins) {
    LoadScene();
    save->stored["Settings_Music"].leaf = 0.25f;
    // The registry is not initialised yet, so 0.9 is ignored without an error. Keeping it would
    // let an early write hide the player's stored 0.25.
    settings->UpdateSettings(0.9f, "Music");
    EXPECT_TRUE(TakeErrors().empty());
    save->LoadLocalData();
    EXPECT_FLOAT_EQ(settings->GetFloatProperty("Music"), 0.25f);
}

TEST_F(SettingsSaveListenerTest, TheLanguageFollowsItsReactionOrElseTheService) {
    LoadScene();
    save->stored["Settings_Language"].leaf = 1;
    save->LoadLocalData();
    // The stored 1 does not last, because nothing has told the language service to switch and its
    // own language, 0, is taken over.
    EXPECT_EQ(settings->GetIntProperty("Language"), 0) << "without a reaction the service's language replaces it";
}

TEST_F(SettingsSaveListenerTest, AStoredLanguageSwitchesTheServiceThroughItsReaction) {
    // The same stored value as in the test before, with only the reaction added: the service
    // switches first, so 1 stays.
    LoadScene("- {name: Language, components: [{UpdateLanguageOnPropertyValueChanged: {propertyToCheck: Language}}]}");
    save->stored["Settings_Language"].leaf = 1;
    save->LoadLocalData();
    EXPECT_EQ(languages->current, "Spanish");
    EXPECT_EQ(settings->GetIntProperty("Language"), 1);
    EXPECT_EQ(Logged("set language on value changed"), 1);
}

TEST_F(SettingsSaveListenerTest, AnAutomaticQualityIsChosenStoredAndApplied) {
    LoadScene("- {name: Quality, components: [{UpdateGraphicsOnPropertyValueChanged: {propertyToCheck: "
              "GraphicsQuality}}]}");
    // -1 asks for an automatic choice. It must not remain as the value: registry, live leaf and
    // applied level all end with the level chosen.
    save->stored["Settings_GraphicsQuality"].leaf = -1;
    save->LoadLocalData();
    // Worked out with the game's own function for the current device, so the test does not depend
    // on the machine it runs on.
    const int chosen = AutoQuality(DeviceProfile::Current());
    EXPECT_EQ(settings->GetIntProperty("GraphicsQuality"), chosen);
    EXPECT_EQ(save->Live<int>("Settings_GraphicsQuality"), chosen);
    EXPECT_EQ(settings->AppliedQualityLevel(), chosen);
    EXPECT_EQ(settings->TargetFrameRate(), 60);
}

TEST_F(SettingsSaveListenerTest, AReactionReadsItsOwnLabelWhateverItWatches) {
    // The component watches Music but applies Sound, so a change of Music has to send Sound's own
    // value.
    LoadScene("- {name: Odd, components: [{UpdateSoundOnPropertyValueChanged: {propertyToCheck: Music}}]}");
    save->LoadLocalData();
    // -1 is no volume that the settings hold, so finding 0.6 afterwards proves that the reaction
    // ran and did not send Music's 0.1.
    audio->soundVolume = -1;
    settings->UpdateSettings(0.1f, "Music");
    EXPECT_FLOAT_EQ(audio->soundVolume, 0.6f);
}

TEST_F(SettingsSaveListenerTest, ARefreshAppliesMergedValues) {
    LoadScene();
    save->LoadLocalData();
    // The merge goes straight into the leaf, past `UpdateSettings`, so `Refresh` is what carries
    // 0.2 to the registry and on to the audio service.
    save->leaves.at("Settings_Sound").As<LocalData<float>>()->Merge(0.2f, true);
    Get<SettingsSaveListener>("/Settings")->Refresh();
    EXPECT_FLOAT_EQ(settings->GetFloatProperty("Sound"), 0.2f);
    EXPECT_FLOAT_EQ(audio->soundVolume, 0.2f);
    EXPECT_EQ(Logged("Refresh Data in settings"), 1);
}

TEST_F(SettingsSaveListenerTest, TheGamesTemplateRegistersEveryLabelTheGameReadsWithItsType) {
    // The settings come from the template through the installer above, while the other services
    // are still the test doubles.
    Load(installers + std::string("- {name: Services, components: [{SettingsTemplateInstaller: {settingsTemplate: "
                                  "template:services/settings}}, {SceneBindings: {appDoubles: true}}]}"));
    const Ref<ISettings> game = Resolve<ISettings>();
    Resolve<ILocalDataLoader>()->LoadLocalData();
    // The shipped settings read their stored values 50 ms after the load.
    RunFrames(4);
    EXPECT_TRUE(game->SettingsInitialized());
    // Generic, because each list has its own property type. A label registered in the list of
    // another type is not found and fails the check.
    const auto has = [&](const auto& properties, const char* label) {
        return properties.Any([&](const auto& property) { return property->propertyLabel == label; });
    };
    // The labels are spelled out here and not read from the template, so removing or renaming one
    // there fails with its name in the message.
    for (const char* label :
         {"InvertY", "Subtitles", "Darker", "Vibration", "Tutorial", "SkipIntro", "InteractionPreview", "ControlHints"})
        EXPECT_TRUE(has(game->BooleanProperties(), label)) << label;
    for (const char* label : {"Difficulty", "GraphicsQuality", "Language"})
        EXPECT_TRUE(has(game->IntProperties(), label)) << label;
    for (const char* label : {"Music", "Sound", "JoystickSize", "Transparency", "SensivityValue"})
        EXPECT_TRUE(has(game->FloatProperties(), label)) << label;
    for (const char* label : {"PlayerName", "HintsData"})
        EXPECT_TRUE(has(game->StringProperties(), label)) << label;
    EXPECT_EQ(game->GetIntProperty("GraphicsQuality"), 1)
        << "a fresh data folder starts at the middle level, whatever the size of the window";
    EXPECT_FLOAT_EQ(Resolve<IAudioProvider>().As<RecordingAudio>()->musicVolume, 0.8f);
}

} // namespace
} // namespace Testing
