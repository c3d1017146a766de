/*
 * Builds the game that the save tests run: a scene with the save's installer and listeners, and
 * the templates and assets it refers to. Provide puts the content for the chosen store in place,
 * StartGame then loads the scene and lets some frames pass, and RestartGame does the same after
 * stopping the game. The store decides which reader and writer go into the templates; the scene
 * itself stays the same. The remaining helpers find and read what a save has written.
 */
#include "save_fixture.h"

namespace Testing {

namespace {

/// Writes titled lines as plain information lines, so that tests can look for them.
class TestQLogger final : public Service, public virtual IQLogger {
public:
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
    void Log(std::string text, LoggerColor, Ref<SceneObject>) override { Engine::Log::Info(text); }
    // The title "LOCAL SAVE" with the text "Load data" becomes "LOCAL SAVE : Load data", the form
    // that the tests count. Changing the separator would bring those counts to zero.
    void LogWithTitle(std::string title, std::string text, LoggerColor, Ref<SceneObject>) override {
        Engine::Log::Info(title + " : " + text);
    }
    void LogWarning(std::string text) override { Engine::Log::Warning(text); }
    void LogError(std::string text) override { Engine::Log::Error(text); }

private:
    // Stored and answered, but not consulted by the log methods, so lines are written whatever its
    // value.
    bool enabled = true;
};

// Stands first in the scene's installers and supplies the logger that the tests read from.
class TestSaveInstaller final : public Installer {
public:
    COMPONENT(TestSaveInstaller, Installer);

    void InstallBindings(Container& container) override { container.Bind<IQLogger>().To<TestQLogger>(); }
};

// The template names lead to the content that Provide registers. Objects passed as `extra` are
// appended to this list, so they must start with "- name" in the first column. The listeners'
// order shows in the file: Difficulty comes before the counter among the ints, and tests rely on
// those positions. Music alone has a component that saves on a notified change.
constexpr const char* scene = R"(
- name: Installers
  components:
    - TestSaveInstaller
    - GameModuleFileSaveLocalData:
        dataReader: template:save/reader
        dataWriter: template:save/writer
        dataRemover: template:save/remover
        dataModule: template:save/module
        dataSerializer: template:save/serializer
        loadLocalService: template:save/loader
        saveLocalService: template:save/saver
        mergerLocalService: template:save/merger
        initializeLocalService: template:save/initializer
        eraserLocalService: template:save/eraser
- name: Save
  components: [InitializeCryptoSaveLoadOnAwake, LoadLocalDataOnAfterInitialize, SaveAllLocalDataOnLoad,
               LoadAllLocalDataBeforeSave, {AddToLocalDataParameterModifierOnSave: {localDataParameter: data/test/save#Saves}}]
- name: Music
  components:
    - FloatParameterDataSaverListener: {parent: data/test/save#Options, parameterAsset: data/test/save#Music, defaultValue: 0.5}
    - DOSaveLocalDataOnLocalDataFloatParameterChanged
- name: Difficulty
  components: [{IntParameterDataSaverListener: {parent: data/test/save#Options, parameterAsset: data/test/save#Difficulty, defaultValue: 1}}]
- name: Subtitles
  components: [{BoolParameterDataSaverListener: {parameterAsset: data/test/save#Subtitles, defaultValue: true}}]
- name: Player
  components: [{StringParameterDataSaverListener: {parameterAsset: data/test/save#PlayerName, defaultValue: nobody}}]
- name: Saves
  components: [{IntParameterDataSaverListener: {parameterAsset: data/test/save#Saves}}]
)";

} // namespace

std::string PrintToString(SaveStore store) {
    // The enum value is the index, so the names must keep the order of SaveStore, and a new store
    // needs its name here. The names also end up in test names, which allow letters, digits and
    // underscores.
    constexpr const char* names[] = {"EncryptedJson", "PlainJson", "Binary", "Prefs", "Legacy"};
    return names[static_cast<int>(store)];
}

SaveTest::SaveTest() {
    // Content is in place before a test body runs, even if the test never loads the scene.
    // StartGame provides it again for its own store.
    Provide(SaveStore::EncryptedJson, true);
}

// Registers content only and loads nothing, so it has to run before the scene is loaded.
void SaveTest::Provide(SaveStore store, bool startOnLoad) {
    // Turns "LocalDataReaderBinary" into "components: [LocalDataReaderBinary]"; several components
    // can be passed with commas between them.
    const auto component = [](std::string text) { return "components: [" + text + "]"; };
    std::string reader, writer;
    switch (store) {
    case SaveStore::EncryptedJson:
        // Neither side names an option, because encryption is what both do by default.
        reader = "LocalDataReaderJSON", writer = "LocalDataWriterJson";
        break;
    case SaveStore::PlainJson:
        reader = "{LocalDataReaderJSON: {encrypt: false}}", writer = "{LocalDataWriterJson: {encrypt: false}}";
        break;
    case SaveStore::Binary:
        reader = "LocalDataReaderBinary", writer = "LocalDataWriterBinary";
        break;
    case SaveStore::Prefs:
        reader = "LocalDataReaderPrefs", writer = "LocalDataWriterPrefs";
        break;
    case SaveStore::Legacy:
        // The older layout is only ever read: the ordinary writer goes with this reader, so the
        // next save is in the current form and encrypted.
        reader = "LegacyLocalDataReaderJSON", writer = "LocalDataWriterJson";
        break;
    }
    Content::Provide("templates/save/reader.yaml", component(reader));
    Content::Provide("templates/save/writer.yaml", component(writer));
    Content::Provide("templates/save/remover.yaml", component("LocalDataRemoverJSON"));
    // The module name "Game" gives the file its name and serves as the key of the preference
    // entry.
    Content::Provide("templates/save/module.yaml", R"(
components: [LocalDataModule]
children: [{name: Game, components: [{LocalSaveDataContainer: {localSaveData: {saveDataModuleName: Game}}}]}]
)");
    Content::Provide("templates/save/serializer.yaml", component("LocalDataSerializer"));
    Content::Provide("templates/save/loader.yaml", component("SingleModuleLocalDataLoader"));
    Content::Provide("templates/save/saver.yaml", component("SingleModuleLocalDataSaver"));
    Content::Provide("templates/save/merger.yaml", component("SingleModuleLocalDataMerger"));
    Content::Provide("templates/save/eraser.yaml", component("SingleModuleLocalDataEraser"));
    // Without startOnLoad the initializer is still bound, but a test has to call it. With it, a
    // second component on the same object does so; the "." refers to that object.
    Content::Provide("templates/save/initializer.yaml",
                     component(startOnLoad ? "DummyLocalDataInitializer, {InitializeLocalDataOnStart: "
                                             "{localDataInitializer: .}}"
                                           : "DummyLocalDataInitializer"));
    // The names on the left are what Asset() looks up, the parameter names are the labels in the
    // save. They differ for Saves, which is stored as "saveVersion".
    Content::Provide("data/test/save.yaml", R"(
Options: {type: LocalDataParameterParentAsset, parentName: Options}
Music: {type: LocalDataParameterFloatAsset, parameterName: Music}
Difficulty: {type: LocalDataParameterIntAsset, parameterName: Difficulty}
Subtitles: {type: LocalDataParameterBoolAsset, parameterName: Subtitles}
PlayerName: {type: LocalDataParameterStringAsset, parameterName: PlayerName}
Saves: {type: LocalDataParameterIntAsset, parameterName: saveVersion}
Extra: {type: LocalDataParameterIntAsset, parameterName: Extra}
)");
}

void SaveTest::StartGame(SaveStore store, const std::string& extra, bool startOnLoad) {
    // Before the load, because the scene takes the templates in while it loads.
    Provide(store, startOnLoad);
    Load(std::string(scene) + extra);
    // The shipped settings read their stored values 50 ms after the load.
    RunFrames(6);
}

void SaveTest::RestartGame(SaveStore store, const std::string& extra) {
    Restart();
    // startOnLoad is left at its default, so a restarted game always initialises itself.
    StartGame(store, extra);
}

std::filesystem::path SaveTest::SaveFile(SaveStore store) const {
    // For Prefs this still answers "Game.json", although that store keeps no file; SaveBytes
    // therefore handles it first.
    return DataDir() / (store == SaveStore::Binary ? "Game.tolbarrows" : "Game.json");
}

std::string SaveTest::SaveBytes(SaveStore store) const {
    if (store == SaveStore::Prefs)
        return Preferences::GetString("Game");
    // A missing file and an empty one both answer an empty text, so a test that needs a save
    // should check for that.
    return Files::Read(SaveFile(store)).value_or("");
}

std::vector<std::filesystem::path> SaveTest::KeptAside(SaveStore store) const {
    std::vector<std::filesystem::path> kept;
    // Looks at the data folder itself, not into subfolders, and the order of the results is not
    // defined.
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        if (entry.path().filename().string().starts_with("Game") && entry.path() != SaveFile(store))
            kept.push_back(entry.path());
    return kept;
}

} // namespace Testing
