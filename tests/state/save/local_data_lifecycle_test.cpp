/*
 * Runs the save scene through starts, saves, loads and restarts, and checks when data is read,
 * written and kept. A test sets values through the parameter assets, saves, and then either parses
 * the written bytes or restarts on the same data folder and looks at the values again. Loads and
 * saves are counted by their log lines. Values are set with notify off here, so that no listener
 * saves before the test does.
 */
#include "save_fixture.h"

#include "state/save/merge_erase.h"

#include "platform/core/build_info.h"

namespace Testing {
namespace {

// With startOnLoad off nothing initialises the save, so the first explicit save has to bring its
// own load with it. The log counts show that one call gives exactly one load and one save.
TEST_F(SaveTest, ASaveBeforeInitialisationLoadsOnceWithoutSavingFromTheLoad) {
    StartGame(SaveStore::PlainJson, {}, false);
    EXPECT_EQ(Logged("LOCAL SAVE : Load data"), 0);
    EXPECT_FALSE(Music()->ParameterData()) << "nothing has loaded yet";

    Saver()->SaveLocalData();
    EXPECT_EQ(Logged("LOCAL SAVE : Load data"), 1);
    EXPECT_EQ(Logged("LOCAL SAVE : Save data"), 1) << "the load inside the save starts no save of its own";
    EXPECT_FLOAT_EQ(Music()->GetValue(), 0.5f) << "the listeners took part in that load";
    EXPECT_FALSE(Resolve<ILocalDataInitializer>()->Initialized());
    EXPECT_EQ(Json::Parse(SaveBytes(SaveStore::PlainJson))["saveDataModuleName"].AsString(), "Game");

    // The file holds the default 1 at this point. If the second load rebuilt the leaves, the 4
    // would be lost before it was written.
    Difficulty()->SetValue(4, false);
    Saver()->SaveLocalData();
    EXPECT_EQ(Logged("LOCAL SAVE : Load data"), 2) << "each early save loads again";
    EXPECT_EQ(Difficulty()->GetValue(), 4) << "and the live tree stays";
    RestartGame(SaveStore::PlainJson);
    EXPECT_EQ(Difficulty()->GetValue(), 4);
}

// Three runs share one data folder: the first has a listener for Extra and stores 42, the second
// has none and saves again, the third brings the listener back. The 42 gets through the second run
// only because a save also writes loaded values that have no live leaf.
TEST_F(SaveTest, ALoadedValueThatNoOneAskedForStaysInTheFile) {
    const std::string extra = R"(
- name: Extra
  components: [{IntParameterDataSaverListener: {parameterAsset: data/test/save#Extra, defaultValue: 0}}]
)";
    StartGame(SaveStore::EncryptedJson, extra);
    Asset<LocalDataParameterIntAsset>("Extra")->SetValue(42, false);
    Saver()->SaveLocalData();

    RestartGame(SaveStore::EncryptedJson);
    Difficulty()->SetValue(2, false);
    Saver()->SaveLocalData();

    RestartGame(SaveStore::EncryptedJson, extra);
    EXPECT_EQ(Asset<LocalDataParameterIntAsset>("Extra")->GetValue(), 42);
    EXPECT_EQ(Difficulty()->GetValue(), 2);
}

TEST_F(SaveTest, ALaterLoadKeepsTheLiveTree) {
    StartGame(SaveStore::PlainJson);
    Difficulty()->SetValue(3, false);
    Saver()->SaveLocalData();
    // If this load swapped the tree, the assets would keep leaves that are no longer saved, and
    // the file would stay at 3.
    Resolve<ILocalDataLoader>()->LoadLocalData();
    Difficulty()->SetValue(5, false);
    Saver()->SaveLocalData();
    RestartGame(SaveStore::PlainJson);
    EXPECT_EQ(Difficulty()->GetValue(), 5) << "the listeners' leaves are still the ones written";
}

TEST_F(SaveTest, ListenersWaitTheirDelayAndResolveNestedNodes) {
    Content::Provide("data/test/nested.yaml", R"(
Chapters: {type: LocalDataParameterParentAsset, parentName: Chapters}
Book: {type: LocalDataParameterParentAsset, parentName: Book}
Level: {type: LocalDataParameterIntAsset, parameterName: Level}
)");
    StartGame(SaveStore::PlainJson, R"(
- name: Late
  components:
    - {IntParameterDataSaverListener: {parameterAsset: data/test/nested#Level, defaultValue: 7, delayMs: 500}}
- name: Nested
  components: [{ParameterDataParentSaverListener: {parent: data/test/save#Options, parameterAsset: data/test/nested#Chapters}}]
- name: Sample
  components: [{TestDataSaverListener: {parent: data/test/nested#Book}}]
- name: Gone
  components: [{IntParameterDataSaverListener: {parameterAsset: data/test/save#Extra}}]
)",
              false);
    // The order matters: the object has to be gone, with a frame for the destruction to take
    // effect, before the initialisation by hand lets the listeners make their leaves. That is why
    // the game starts with startOnLoad off.
    At("/Gone")->Destroy();
    RunFrames(1);
    Resolve<ILocalDataInitializer>()->Initialization();
    EXPECT_TRUE(Resolve<ILocalDataInitializer>()->Initialized());
    const Ref<LocalDataParameterIntAsset> level = Content::Load<LocalDataParameterIntAsset>("data/test/nested#Level");
    EXPECT_EQ(level->GetValue(), 0) << "still on the asset's own leaf";
    EXPECT_FALSE(Tree()->GetParentData("Options", nullptr)->localDatas.Contains("Level"));
    // 0.6 seconds lie just past the listener's delay of 500 ms.
    Run(0.6f);
    EXPECT_EQ(level->GetValue(), 7) << "created after its delay";
    // A request for a missing label makes a new leaf, so only the comparison with the asset's own
    // leaf shows that both are the same object.
    EXPECT_EQ(Tree()->GetData("Level", 0, nullptr), level->ParameterData());

    const Ref<LocalDataParent> chapters =
        Content::Load<LocalDataParameterParentAsset>("data/test/nested#Chapters")->data;
    ASSERT_TRUE(chapters);
    EXPECT_EQ(chapters->FullLabel(), "OptionsChapters");
    const Ref<TestDataSaverListener> sample = Get<TestDataSaverListener>("/Sample");
    EXPECT_EQ(sample->levelsParent->FullLabel(), "BookChaptersChapter_0Levels");
    // Looks into the stored data directly, because asking through GetData would create the leaf.
    EXPECT_FALSE(Tree()->SaveDatas().First().storedData.Contains("Extra")) << "a destroyed listener made nothing";
}

TEST_F(SaveTest, TheSaverWritesOnDisableOnlyWhenSwitchedOnAndNotAfterAnErase) {
    StartGame(SaveStore::PlainJson, R"(
- name: Eraser
  components: [{DisableLocalDataSaverOnErase: {localDataSaver: ~}}]
)");
    const Ref<Saver::LocalDataSaverBase> saver = Saver().As<Saver::LocalDataSaverBase>();
    // A first start may already have saved, so the checks below compare with this count and not
    // with zero.
    const int saves = Logged("LOCAL SAVE : Save data");
    saver->EnableComponent(false);
    EXPECT_EQ(Logged("LOCAL SAVE : Save data"), saves) << "canSave starts false";
    saver->EnableComponent(true);
    saver->SetServiceState(true);
    saver->EnableComponent(false);
    EXPECT_EQ(Logged("LOCAL SAVE : Save data"), saves + 1);
    saver->EnableComponent(true);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(SaveTest, EverySaveStampsTheCounterAndTheVersionIntoWhatItWrites) {
    Content::Provide("data/test/version.yaml", "{type: LocalDataParameterStringAsset, parameterName: gameVersion}");
    StartGame(SaveStore::PlainJson, R"(
- name: Version
  components:
    - {StringParameterDataSaverListener: {parameterAsset: data/test/version}}
    - {SetGameVersionLocalDataParameterModifierOnSave: {localDataParameter: data/test/version}}
)");
    Asset<LocalDataParameterIntAsset>("Saves")->SetValue(4, false);
    Saver()->SaveLocalData();
    const Json saved = Json::Parse(SaveBytes(SaveStore::PlainJson))["serializedData"];
    // Index 1 because Difficulty comes first in the list. The modifier adds one before the write,
    // so the 4 set above is stored as 5.
    EXPECT_EQ(saved["serializedStoredIntData"].AsArray()[1]["m_storedValue"].AsInt(), 5);
    EXPECT_EQ(saved["serializedStoredStringData"].AsArray()[1]["m_storedValue"].AsString(), BuildInfo::Version());
}

} // namespace
} // namespace Testing
