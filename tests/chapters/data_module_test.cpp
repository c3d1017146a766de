/*
 * Loads one object that carries the data module, counts the two services in the scene, then sends
 * a hint record through the hint module's add and load.
 */
#include "chapters/hx5/minigame.h"
#include "state/chapter_save/hint_save_module.h"

namespace Testing {
namespace {

using Tolbarrows::Data::DataManager;
using Tolbarrows::Data::HintSaveLoadDataModule;
using Tolbarrows::Data::IDataManager;
using Tolbarrows::Game::Hints::HintSaveItemData;

using DataManagerModuleTest = EngineTest;

TEST_F(DataManagerModuleTest, BothServicesAreMadeWithTheContainerAndAHintRecordSavedThroughThemLoadsBack) {
    Load(R"(
- name: Services
  components: [{DataManagerModule: {dataManager: template:save/data_manager, hintSaveLoadDataModule: template:save/hint_save_module}}]
)");
    // Nobody asked for them, yet they stand: the bindings are eager.
    int managers = 0, modules = 0;
    // The count walks the scene before the first Resolve below, so a service made only on demand
    // would be counted as 0 here.
    for (const Ref<SceneObject>& root : Scenes::AllRoots()) {
        managers += root->FindAllInChildren<DataManager>(true).Count();
        modules += root->FindAllInChildren<HintSaveLoadDataModule>(true).Count();
    }
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(modules, 1);

    const Ref<HintSaveLoadDataModule> module = Resolve<HintSaveLoadDataModule>();
    ASSERT_TRUE(module);
    EXPECT_TRUE(Resolve<IDataManager>().As<DataManager>());
    module->CreateAuxClassNewInstance();
    const Shared<HintSaveItemData> note = MakeShared<HintSaveItemData>();
    note->itemName = "GalleryNote";
    note->info.locUnlocked = true;
    module->AddHint(note);
    // Empties the list in memory, so that the record checked below can only have come from Load.
    // Without this step the checks would pass on the note that AddHint left there.
    module->SetAuxClass({});
    module->Load();
    ASSERT_TRUE(module->IsAuxClassInit());
    ASSERT_EQ(module->AuxClass()->Items->Count(), 1);
    EXPECT_EQ((*module->AuxClass()->Items)[0]->itemName, "GalleryNote");
    EXPECT_TRUE((*module->AuxClass()->Items)[0]->info.locUnlocked);
}

} // namespace
} // namespace Testing
