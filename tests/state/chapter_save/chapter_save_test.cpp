/*
 * Checks that a chapter's hint record survives a trip through three stores: an encrypted JSON
 * file, a preferences entry and a binary file. The scene tests call LoadStore first, which builds
 * one store and the module that uses it. The module then holds a record in memory, writes it when
 * a hint or puzle is added, and replaces it on Load. Results show up both in the record the module
 * holds afterwards and in counters fed by the store's events. The closing tests need no scene and
 * set the binary codec against a stream put together by hand.
 */
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "state/chapter_save/hint_save_module.h"
#include "state/save/cripto_save_load.h"
#include "state/support/scene_bindings.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Data;
using Tolbarrows::Game::Hints::HintSaveData;
using Tolbarrows::Game::Hints::HintSaveItemData;
using Tolbarrows::Game::Hints::HintSavePuzleData;

// The counters belong to the whole test and LoadStore does not reset them, so a test that loops
// over stores must zero the ones it checks at the top of each pass.
struct ChapterSaveTest : EngineTest {
    Ref<HintSaveLoadDataModule> module;
    Ref<SaveLoadTypeAbstract> store;
    int completed = 0, failed = 0, saved = 0, saveFailed = 0;

    // Builds a scene in which one object carries the store, the DataManager and the module, and
    // binds that object as the dataManager. On the first call the object is "Save1", the binding
    // is "/Save1", and a "$save" inside the extra YAML turns into "/Save1" too.
    void LoadStore(const std::string& strategy, const std::string& more = {}) {
        // The count is static, so it runs on across calls and tests in the process. No two loads
        // share an object name, and the lookups below cannot match an object from an earlier load.
        static int loads = 0;
        const std::string name = "Save" + std::to_string(++loads);
        Load(R"(
- {name: Installers, components: [{SceneBindings: {dataManager: /)" +
             name + R"(}}]}
- name: )" + name +
             R"(
  components: [)" +
             strategy + R"(, {DataManager: {saveType: .#)" + strategy +
             R"(}}, {HintSaveLoadDataModule: {moduleName: hints}}]
)" + Strings::ReplaceAll(more, "$save", "/" + name));
        module = Get<HintSaveLoadDataModule>("/" + name);
        store = Get<SaveLoadTypeAbstract>("/" + name);
        // These subscriptions come after Load, so events raised while the scene is being loaded
        // are not counted.
        store->OnLoadDataCompleted.Subscribe(&listener, [this] { ++completed; });
        store->OnLoadDataFailed.Subscribe(&listener, [this] { ++failed; });
        store->OnSaveDataCompleted.Subscribe(&listener, [this] { ++saved; });
        store->OnSaveDataFailed.Subscribe(&listener, [this] { ++saveFailed; });
    }

    // Makes a new object on each call. Two items with the same name are still different entries to
    // ContainsHint.
    static Shared<HintSaveItemData> Item(std::string name, bool description = false) {
        const Shared<HintSaveItemData> item = MakeShared<HintSaveItemData>();
        item->itemName = std::move(name);
        item->info.dscUnlocked = description;
        return item;
    }

    // Expects LoadStore to have run and both completed and saved to be zero, because the totals at
    // the end are exact.
    void ExpectRoundTrip() {
        module->CreateAuxClassNewInstance();
        module->AddHint(Item("Key", true));
        const Shared<HintSavePuzleData> puzle = MakeShared<HintSavePuzleData>();
        puzle->puzleName = "Safe";
        puzle->info.radar2Unlocked = true;
        module->AddPuzle(puzle);
        // Drops the record in memory, so what is checked after Load can only have come from the
        // store.
        module->SetAuxClass({});
        module->Load();
        ASSERT_TRUE(module->IsAuxClassInit());
        const HintSaveData& data = *module->AuxClass();
        ASSERT_EQ(data.Items->Count(), 1);
        EXPECT_EQ((*data.Items)[0]->itemName, "Key");
        EXPECT_TRUE((*data.Items)[0]->info.dscUnlocked);
        EXPECT_FALSE((*data.Items)[0]->info.locUnlocked);
        ASSERT_EQ(data.Puzles->Count(), 1);
        EXPECT_EQ((*data.Puzles)[0]->puzleName, "Safe");
        EXPECT_TRUE((*data.Puzles)[0]->info.radar2Unlocked);
        EXPECT_EQ(completed, 1);
        // AddHint and AddPuzle each save by themselves, which makes two. Creating the record adds
        // none.
        EXPECT_EQ(saved, 2);
    }
};

TEST_F(ChapterSaveTest, EachStoreReadsBackWhatItWrote) {
    for (const char* strategy : {"SaveLoadDataJson", "SaveLoadDataPlayerPrefs", "SaveLoadDataBinary"}) {
        SCOPED_TRACE(strategy);
        completed = saved = 0;
        LoadStore(strategy);
        ExpectRoundTrip();
    }
}

TEST_F(ChapterSaveTest, ARecordSurvivesARestart) {
    for (const char* strategy : {"SaveLoadDataJson", "SaveLoadDataPlayerPrefs", "SaveLoadDataBinary"}) {
        SCOPED_TRACE(strategy);
        LoadStore(strategy);
        module->CreateAuxClassNewInstance();
        module->AddHint(Item("Lantern", true));
        Restart();
        // The second load gives the scene object a new name but keeps moduleName "hints". The
        // record is therefore found by the module name and not by the object that wrote it.
        LoadStore(strategy);
        module->Load();
        ASSERT_TRUE(module->IsAuxClassInit());
        EXPECT_EQ((*module->AuxClass()->Items)[0]->itemName, "Lantern");
        Restart();
    }
}

TEST_F(ChapterSaveTest, TheJsonStoreWritesEncryptedTextWhosePaddingTheReaderDrops) {
    LoadStore("SaveLoadDataJson");
    module->CreateAuxClassNewInstance();
    module->Save();
    const std::string text = *Files::Read(Files::DataDir() / "hints.json");
    EXPECT_EQ(text.find('{'), std::string::npos) << "Base64, not JSON";
    const std::string plain = CriptoSaveLoad::DecryptString(text, "");
    // The decrypted text still has its padding at the end, so the JSON is taken to be everything
    // up to and including the last closing brace.
    const std::string json = plain.substr(0, plain.rfind('}') + 1);
    // The padding is between 1 and 16 characters, each holding the padding's own length. JSON of
    // 20 characters leaves 20 % 16 = 4 and gets 12 characters of value 12; JSON of 32 gets a full
    // block of 16.
    const std::size_t padding = 16 - json.size() % 16;
    EXPECT_EQ(plain, json + std::string(padding, static_cast<char>(padding))) << "the padding characters follow it";
    // An empty list is written as an empty array, not as null or a missing member.
    EXPECT_EQ(Json::Parse(json)["Items"], Json::MakeArray());
    module->Load();
    EXPECT_TRUE(module->IsAuxClassInit());
}

TEST_F(ChapterSaveTest, NothingStoredFailsOnceAndLeavesNoRecord) {
    for (const char* strategy : {"SaveLoadDataJson", "SaveLoadDataPlayerPrefs", "SaveLoadDataBinary"}) {
        SCOPED_TRACE(strategy);
        // Both counters are zeroed here because the exact counts below are for one store at a
        // time.
        failed = completed = 0;
        LoadStore(strategy);
        module->Load();
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(completed, 0);
        EXPECT_FALSE(module->IsAuxClassInit());
    }
}

TEST_F(ChapterSaveTest, ThePreferencesEntryIsTheModuleNameAndReadableJson) {
    LoadStore("SaveLoadDataPlayerPrefs");
    module->CreateAuxClassNewInstance();
    module->AddHint(Item("Lamp"));
    // No Save call is needed first, since AddHint has already written the entry. It parses as it
    // stands, with no decryption step.
    const Json stored = Json::Parse(Preferences::GetString("hints"));
    EXPECT_EQ(stored["Items"].AsArray()[0]["itemName"].AsString(), "Lamp");
}

TEST_F(ChapterSaveTest, UnreadableTextRaisesNoCompletionAndIsKeptByTheNextSave) {
    LoadStore("SaveLoadDataJson");
    // Puts plain, cut-off JSON where the store expects encrypted text, so both the decryption and
    // the parse go wrong.
    Files::Write(Files::DataDir() / "hints.json", "{\"Items\": [");
    // Unlike a missing record, which only raises the failed event, a damaged one throws out of
    // Load.
    EXPECT_THROW(module->Load(), JsonError) << "the parse error reaches the caller";
    EXPECT_EQ(completed, 0);
    TakeErrors(); // the decryption of plain text is logged

    module->CreateAuxClassNewInstance();
    module->Save();
    EXPECT_EQ(Logged("could not be read and is kept as"), 1);
    int kept = 0;
    // The name given to the kept copy is not fixed here, so the directory is searched for any
    // other file with "hints" in its name. Its bytes must equal the damaged text exactly.
    for (const auto& entry : std::filesystem::directory_iterator(Files::DataDir()))
        if (entry.path().filename() != "hints.json" && entry.path().string().find("hints") != std::string::npos) {
            EXPECT_EQ(*Files::Read(entry.path()), "{\"Items\": [");
            ++kept;
        }
    EXPECT_EQ(kept, 1) << "the earlier bytes still exist";
    module->Load();
    EXPECT_TRUE(module->IsAuxClassInit());
}

TEST_F(ChapterSaveTest, AFailedWriteIsReportedAndTheOldFileStays) {
    LoadStore("SaveLoadDataBinary");
    module->CreateAuxClassNewInstance();
    module->Save();
    const std::string before = *Files::Read(Files::DataDir() / "hints.tolbarrows");
    // The hook is asked at each step of a write. Returning ENOSPC at the Write step imitates a
    // full disk, and 0 lets the other steps go ahead.
    Files::SetWriteFault([](Files::WriteStep step) { return step == Files::WriteStep::Write ? ENOSPC : 0; });
    // AddHint saves as part of the call, so the write error surfaces here as an exception, in
    // addition to the failed event counted below.
    EXPECT_THROW(module->AddHint(Item("Rope")), FileError);
    Files::SetWriteFault({});
    EXPECT_EQ(saveFailed, 1);
    EXPECT_EQ(*Files::Read(Files::DataDir() / "hints.tolbarrows"), before);
}

TEST_F(ChapterSaveTest, TheExampleStartsANewRecordWithEmptyListsAndAddsItsHint) {
    // The test makes no call on the module before its checks. Loading the HintsExample component
    // is enough to create the record and add the hint.
    LoadStore("SaveLoadDataJson", "- {name: Example, components: [{HintsExample: {hintSaveLoadDataModule: $save}}]}");
    ASSERT_TRUE(module->IsAuxClassInit());
    ASSERT_EQ(module->AuxClass()->Items->Count(), 1);
    EXPECT_EQ((*module->AuxClass()->Items)[0]->itemName, "Tolbarrows");
    EXPECT_TRUE(module->AuxClass()->Puzles->Empty());
    EXPECT_FALSE(module->ContainsHint(Item("Tolbarrows"))) << "entries are matched by identity";
    EXPECT_TRUE(module->ContainsHint((*module->AuxClass()->Items)[0]));
}

// Worked out from the published layout: header, library 2 "Crewmoor", the record (object 1) with two list members,
// each list (objects 2 and 3) a system class over an empty array (objects 4 and 5), and the end.
std::string EmptyRecordStream() {
    using namespace std::string_literals;
    // Writes one length byte and then the characters, so "Items" becomes the byte 5 followed by
    // five letters. The longest name used here, puzleList, has 64 characters, which fits in that
    // byte.
    const auto text = [](const std::string& value) { return std::string(1, static_cast<char>(value.size())) + value; };
    const std::string itemList = "System.Collections.Generic.List`1[[HintSaveItemData, Crewmoor]]";
    const std::string puzleList = "System.Collections.Generic.List`1[[HintSavePuzleData, Crewmoor]]";
    // The s suffix matters on literals with zero bytes inside. Without it the text would end at
    // the first zero, which for this header means at once.
    std::string bytes = "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00"s;
    bytes += "\x0c\x02\x00\x00\x00"s + text("Crewmoor");
    bytes += "\x05\x01\x00\x00\x00"s + text("HintSaveData") + "\x02\x00\x00\x00"s + text("Items") + text("Puzles") +
             "\x03\x03"s + text(itemList) + text(puzleList) + "\x02\x00\x00\x00"s + "\x09\x02\x00\x00\x00"s +
             "\x09\x03\x00\x00\x00"s;
    // Both lists are written before either array, so each list refers to an id whose body comes
    // later: list 2 to array 4, and list 3 to array 5.
    for (const auto& [id, list, array, arrayId] : {std::tuple{'\x02', itemList, "HintSaveItemData[]"s, '\x04'},
                                                   std::tuple{'\x03', puzleList, "HintSavePuzleData[]"s, '\x05'}})
        bytes += "\x04"s + id + "\x00\x00\x00"s + text(list) + "\x03\x00\x00\x00"s + text("_items") + text("_size") +
                 text("_version") + "\x04\x00\x00"s + text(array) + "\x02\x00\x00\x00\x08\x08"s + "\x09"s + arrayId +
                 "\x00\x00\x00"s + "\x00\x00\x00\x00\x00\x00\x00\x00"s;
    // The ids must be the same ones the lists above refer to, in the same order.
    for (const auto& [id, element] : {std::pair{'\x04', "HintSaveItemData"s}, std::pair{'\x05', "HintSavePuzleData"s}})
        bytes += "\x07"s + id + "\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x04"s + text(element) +
                 "\x02\x00\x00\x00"s;
    return bytes + "\x0b";
}

TEST_F(ChapterSaveTest, TheBinaryFormMatchesTheHandWorkedStream) {
    // Writer and reader are each held against the hand-made bytes. A round trip alone would miss a
    // mistake that both of them share.
    EXPECT_EQ(SaveCodec<HintSaveData>::ToBinary(NewHintSaveData()), EmptyRecordStream());
    const HintSaveData read = SaveCodec<HintSaveData>::FromBinary(EmptyRecordStream());
    EXPECT_TRUE(read.Items && read.Items->Empty());
    EXPECT_TRUE(read.Puzles && read.Puzles->Empty());
}

TEST_F(ChapterSaveTest, TheBinaryReaderRefusesCutForeignAndTrailingStreams) {
    HintSaveData data = NewHintSaveData();
    data.Items->Add(Item("Key", true));
    data.Items->Add(Item("Map"));
    const std::string bytes = SaveCodec<HintSaveData>::ToBinary(data);
    const HintSaveData read = SaveCodec<HintSaveData>::FromBinary(bytes);
    ASSERT_EQ(read.Items->Count(), 2);
    EXPECT_EQ((*read.Items)[1]->itemName, "Map");
    // Tries every shorter length, from the empty stream to one byte short. The reader has to
    // notice the end wherever it falls and report it with the same exception type.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(SaveCodec<HintSaveData>::FromBinary(std::string_view(bytes).substr(0, length)),
                     std::invalid_argument)
            << "cut at " << length;
    EXPECT_THROW(SaveCodec<HintSaveData>::FromBinary(bytes + "x"), std::invalid_argument);
    std::string foreign = bytes;
    // Both names have 12 characters, so the length byte in front stays right and only the class
    // name differs.
    foreign.replace(foreign.find("HintSaveData"), 12, "EvilSaveData");
    EXPECT_THROW(SaveCodec<HintSaveData>::FromBinary(foreign), std::invalid_argument);
}

} // namespace
} // namespace Testing
