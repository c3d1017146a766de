/*
 * Checks the tree of labelled nodes behind the save and the services that work on it: merging from
 * a dictionary, erasing the files, and erasing together with a cloud. Typed requests find a node
 * or make it, and a new leaf takes a loaded value if full label and type fit, otherwise the
 * default it was asked with. Most tests work on the tree of a game that is already running; the
 * last one starts its own games with a fake cloud bound in.
 */
#include "save_fixture.h"

#include "state/save/merge_erase.h"

namespace Testing {
namespace {

// The game starts in the constructor, so the scene's listeners have already made their leaves when
// a test body begins. Tests that need fresh nodes use labels the scene does not have, such as "A"
// or "n".
struct LocalDataTreeTest : SaveTest {
    LocalDataTreeTest() { StartGame(SaveStore::PlainJson); }
};

TEST_F(LocalDataTreeTest, FullLabelsJoinLeavesWithAndInnerNodesWithoutASeparator) {
    const Ref<LocalDataParent> a = Tree()->GetParentData("A", nullptr);
    const Ref<LocalDataParent> b = Tree()->GetParentData("B", a);
    EXPECT_EQ(Tree()->GetData("c", 1, a)->FullLabel(), "A_c");
    EXPECT_EQ(b->FullLabel(), "AB");
    // Inner nodes give "A" + "B" = "AB", and the underscore comes in only before the leaf, which
    // makes the prefix "AB_".
    EXPECT_EQ(Tree()->GetData("c", 1, b)->FullLabel(), "AB_c");
    EXPECT_EQ(Tree()->GetData("c", 1, b)->prefix, "AB_");

    const Ref<LocalData<int>> top = Tree()->GetData("c", 5, nullptr);
    EXPECT_NE(top, Tree()->GetData("c", 1, a)) << "a leaf under a parent is found through that parent only";
    EXPECT_EQ(top->FullLabel(), "c");
    EXPECT_EQ(Tree()->GetData("c", 9, nullptr)->Content(), 5) << "a second request answers the same leaf";
    // The label already belongs to an int, so the bool request neither converts it nor makes a
    // second leaf beside it.
    EXPECT_FALSE(Tree()->GetData("c", true, nullptr)) << "a label of another type answers none";
    EXPECT_FALSE(Tree()->GetParentData("c", nullptr));
    EXPECT_EQ(Tree()->GetData("c", nullptr), top) << "the untyped lookup answers any node";

    // A top-level parent without a label is no parent to the untyped lookups, but one to the typed.
    const Ref<LocalDataParent> unnamed = Tree()->GetParentData("", nullptr);
    // The typed request does place the leaf under the unnamed node: an empty label, the underscore
    // and "z" give "_z".
    EXPECT_EQ(Tree()->GetData("z", 0, unnamed)->FullLabel(), "_z");
    EXPECT_EQ(Tree()->GetData("c", unnamed), top);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(LocalDataTreeTest, ALeafStartsFromTheLoadedValueOfItsFullLabelAndType) {
    Difficulty()->SetValue(3, false);
    Saver()->SaveLocalData();
    RestartGame(SaveStore::PlainJson);
    const Ref<LocalDataParent> options = Tree()->GetParentData("Options", nullptr);
    EXPECT_TRUE(Tree()->SaveDatas().First().HasSerializedData("Options_Difficulty"));
    // The default 0 is not used, because the listener's leaf is there already and holds the loaded
    // 3.
    EXPECT_EQ(Tree()->GetData("Difficulty", 0, options)->Content(), 3);
    EXPECT_FALSE(Tree()->GetData("Difficulty", true, options)) << "the listener's leaf is an int";
    // A top-level leaf with this label has the same full label as the stored int, which makes the
    // two meet on purpose.
    EXPECT_EQ(Tree()->GetData("Options_Difficulty", false, nullptr)->Content(), false)
        << "a loaded value of another type is ignored";
}

TEST_F(LocalDataTreeTest, LeavesNotifyOnlyWhenAskedAndMergeAsGreater) {
    const Ref<LocalData<int>> leaf = Tree()->GetData("n", 1, nullptr);
    int changes = 0, merges = 0;
    leaf->OnChangeValue.Subscribe(&listener, [&] { ++changes; });
    leaf->OnMergeValue.Subscribe(&listener, [&] { ++merges; });
    // Of the three changes only this one notifies: the next passes false, and Initialize raises no
    // change event.
    leaf->SetValue(1, true);
    leaf->SetValue(2, false);
    leaf->Initialize(3);
    EXPECT_EQ(changes, 1) << "an unchanged value set with notify still notifies";
    // The flag decides whether the incoming value is taken, not whether it is larger: 8 is refused
    // here and accepted below. The merge event is raised both times.
    leaf->Merge(8, false);
    EXPECT_EQ(leaf->Content(), 3);
    leaf->Merge(8, true);
    EXPECT_EQ(leaf->Content(), 8);
    EXPECT_EQ(merges, 2);
}

TEST_F(LocalDataTreeTest, TheMergerTakesNestedValuesAndDescribesTheTreeByLabel) {
    const Ref<LocalDataParent> p = Tree()->GetParentData("P", nullptr);
    const Ref<LocalData<int>> x = Tree()->GetData("x", 0, p);
    const Ref<LocalData<std::int64_t>> y = Tree()->GetData("y", std::int64_t{0}, p);
    const Ref<LocalData<std::string>> s = Tree()->GetData("s", std::string("old"), p);
    const Ref<ILocalDataMerger> merger = Resolve<ILocalDataMerger>();

    LocalDataDictionary incoming;
    incoming["P"].children["x"].leaf = 2.5f;
    incoming["P"].children["y"].leaf = std::string("3.5");
    incoming["P"].children["s"].leaf = 7;
    // The tree has no such label; the merge is expected to go through without an exception.
    incoming["unknown"].leaf = 1;
    merger->MergeLocalData(incoming);
    // 2.5 lies between 2 and 3 and goes to 2, while the text "3.5" below is parsed first and goes
    // to 4.
    EXPECT_EQ(x->Content(), 2) << "halves go to the even integer";
    EXPECT_EQ(y->Content(), 4);
    EXPECT_EQ(s->Content(), "7");

    LocalDataDictionary wrong;
    wrong["Subtitles"].leaf = 1;
    // Numbers and texts are converted into each other above, but an int is not taken for a bool.
    EXPECT_THROW(merger->MergeLocalData(wrong), std::invalid_argument) << "a bool leaf needs a boolean";

    const LocalDataDictionary out = merger->UpdateLocalDataParametersAndGetDictionary();
    ASSERT_TRUE(out.contains("P"));
    EXPECT_EQ(std::get<int>(out.at("P").children.at("x").leaf), 2);
    EXPECT_EQ(std::get<float>(out.at("Options").children.at("Music").leaf), 0.5f);
    EXPECT_FALSE(out.contains("Options_Music")) << "labels, not full labels";
}

TEST_F(LocalDataTreeTest, EraseRemovesTheFilesKeepsTheValuesAndAnswersTrue) {
    Difficulty()->SetValue(3, false);
    Saver()->SaveLocalData();
    ASSERT_TRUE(std::filesystem::exists(SaveFile(SaveStore::PlainJson)));
    EXPECT_TRUE(Resolve<ILocalDataEraser>()->EraseLocalData());
    EXPECT_FALSE(std::filesystem::exists(SaveFile(SaveStore::PlainJson)));
    // Erasing touches the files only; the live leaves keep their content, so the next save can
    // write it all again.
    EXPECT_EQ(Difficulty()->GetValue(), 3);
    Saver()->SaveLocalData();
    EXPECT_TRUE(std::filesystem::exists(SaveFile(SaveStore::PlainJson))) << "an explicit save writes them again";
}

/// A cloud that answers as told.
class FakeCloud final : public Service, public virtual ICloudEraser, public virtual ICloudStorageManager {
public:
    // Static because the container makes the instance, so the test sets the answer without holding
    // the object.
    static inline bool answer = true;
    std::string SaveVersionParameter_Name() const override { return "saveVersion"; }
    std::string ID() override { return "user"; }
    int SaveVersion() const override { return 0; }
    bool IsInitialized() const override { return true; }
    void MergeVersion(int) override {}
    Task<bool> EraseData(std::string) override { co_return answer; }
};

class FakeCloudInstaller final : public Installer {
public:
    COMPONENT(FakeCloudInstaller, Installer);
    void InstallBindings(Container& container) override {
        // Both interfaces are bound to the one fake.
        container.Bind<ICloudEraser, ICloudStorageManager>().To<FakeCloud>();
    }
};

TEST_F(SaveTest, EraseOfBothLogsSuccessOnlyWhenTheCloudAgreed) {
    const std::string objects = R"(
- name: Cloud
  components: [FakeCloudInstaller, EraseLocalAndCloudData]
)";
    for (const bool cloudAnswer : {true, false}) {
        FakeCloud::answer = cloudAnswer;
        // Log lines outlast a restart, so the second round has to subtract what the first one
        // logged.
        const int before = Logged("ALL DATA ERASED SUCCESSFULLY!!");
        RestartGame(SaveStore::PlainJson, objects);
        // The erase of the first round removed this file, so in the second round its presence
        // shows that a start without a save writes one.
        ASSERT_TRUE(std::filesystem::exists(SaveFile(SaveStore::PlainJson)));
        Get<EraseLocalAndCloudData>("/Cloud")->Erase();
        // Gives the erase, which waits for the cloud's task, a frame to finish before the results
        // are read.
        RunFrames(1);
        EXPECT_FALSE(std::filesystem::exists(SaveFile(SaveStore::PlainJson))) << "the local erase happens either way";
        EXPECT_EQ(Logged("ALL DATA ERASED SUCCESSFULLY!!") - before, cloudAnswer ? 1 : 0);
        EXPECT_EQ(TakeErrors().size(), cloudAnswer ? 0u : 1u);
        // A restart keeps the data folder, so this file is dropped by hand to keep it out of the
        // next round.
        std::filesystem::remove(DataDir() / "secrets.json");
    }
}

} // namespace
} // namespace Testing
