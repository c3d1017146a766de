#pragma once

#include "support/engine_test.h"

#include "state/save/cripto_save_load.h"
#include "state/save/local_save_installers.h"
#include "state/save/save_listeners.h"

#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "platform/storage/secret_store.h"

namespace Testing {

/// The stores a test can run the save on.
enum class SaveStore { EncryptedJson, PlainJson, Binary, Prefs, Legacy };

std::string PrintToString(SaveStore store);

/// Runs the local save as the game binds it, with listeners for a float and an int under the node "Options", a bool
/// and a text at the top, and a counter of saves.
class SaveTest : public EngineTest {
protected:
    SaveTest();

    /// Provides the content and loads the game's save scene; `extra` is added to the scene's objects. Without
    /// `startOnLoad` nothing initialises the save in the first frame.
    void StartGame(SaveStore store, const std::string& extra = {}, bool startOnLoad = true);
    /// As a player would: the program stops and starts again with the same data folder.
    void RestartGame(SaveStore store, const std::string& extra = {});

    Ref<ILocalDataSaver> Saver() const { return Resolve<ILocalDataSaver>(); }
    Ref<ILocalDataModuleManager> Tree() const { return Resolve<ILocalDataModuleManager>(); }
    template <class T>
    static Ref<T> Asset(const std::string& name) {
        return Content::Load<T>("data/test/save#" + name);
    }
    static Ref<LocalDataParameterFloatAsset> Music() { return Asset<LocalDataParameterFloatAsset>("Music"); }
    static Ref<LocalDataParameterIntAsset> Difficulty() { return Asset<LocalDataParameterIntAsset>("Difficulty"); }
    static Ref<LocalDataParameterBoolAsset> Subtitles() { return Asset<LocalDataParameterBoolAsset>("Subtitles"); }
    static Ref<LocalDataParameterStringAsset> PlayerName() {
        return Asset<LocalDataParameterStringAsset>("PlayerName");
    }

    std::filesystem::path SaveFile(SaveStore store) const;
    /// The bytes of the save file, or of the preference entry.
    std::string SaveBytes(SaveStore store) const;
    /// The files of the data folder whose name starts with the module's name, the save itself left out.
    std::vector<std::filesystem::path> KeptAside(SaveStore store) const;

    static std::string KeyEntryName() { return SaveEncryptionSettings::Current().keyEntryName; }
    /// The templates and assets of the save, without loading anything.
    void Provide(SaveStore store, bool startOnLoad = true);
};

} // namespace Testing
