/*
 * Damages stored saves or makes writing fail, then checks that the game still starts, reports the
 * problem and loses no bytes it could not read. The parameterised test saves a value, spoils the
 * file or the key, restarts twice and compares the copy set aside with the spoiled bytes. The
 * other tests write bad data by hand or inject disk errors. The stored values differ from the
 * defaults, so each result shows which source was read.
 */
#include "save_fixture.h"

#include <cerrno>

namespace Testing {
namespace {

struct Damage {
    const char* name;
    SaveStore store;
    /// Changes the saved bytes, or the key, before the next start.
    std::function<void(SaveTest&, std::string& bytes)> apply;
};

std::string PrintToString(const Damage& damage) {
    return damage.name;
}

struct DamagedSaveTest : SaveTest, testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveTest, TheGameStartsSaysWhatHappenedAndKeepsTheEarlierBytes) {
    const Damage& damage = GetParam();
    StartGame(damage.store);
    // Differs from the default of 1, so getting 1 after the restart proves that the damaged save
    // was not used.
    Difficulty()->SetValue(3, false);
    Saver()->SaveLocalData();
    std::string bytes = SaveBytes(damage.store);
    damage.apply(*this, bytes);
    // For the wrong key the bytes go back unchanged: there the stored key no longer fits them.
    Files::Write(SaveFile(damage.store), bytes);

    RestartGame(damage.store);
    TakeErrors(); // a damaged cipher text is also reported by the decryption
    EXPECT_EQ(Difficulty()->GetValue(), 1) << "the game starts with the defaults";
    EXPECT_GE(Logged("cannot be read"), 1);
    const auto kept = KeptAside(damage.store);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Files::Read(kept[0]), bytes) << "the unreadable save is kept as it was";

    // Neither the default 1 nor the damaged 3, so reading 2 at the end shows that the new save was
    // written and loaded.
    Difficulty()->SetValue(2, false);
    Saver()->SaveLocalData();
    EXPECT_EQ(Files::Read(kept[0]), bytes) << "the next save does not touch it";
    RestartGame(damage.store);
    EXPECT_EQ(Difficulty()->GetValue(), 2);
    TakeErrors();
}

// Changes eight bytes from a third of the way in: of 90 bytes, those at 30 to 37. The second bound
// stops short input at its end, so 9 bytes change at 3 to 8 and an empty string comes back as it
// is. The length stays the same, which sets this apart from truncation.
std::string Flipped(std::string bytes) {
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 8 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return bytes;
}

// Each store gets the kinds of damage that apply to it, and the damage's name becomes the test's
// name, so names must be unique and free of spaces. The binary cut takes off 7 bytes and relies on
// the save being longer than that, because the unsigned subtraction would otherwise wrap.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedSaveTest,
    testing::Values(Damage{"TruncatedEncrypted", SaveStore::EncryptedJson,
                           [](SaveTest&, std::string& bytes) { bytes.resize(bytes.size() / 2 + 1); }},
                    Damage{"GarbledEncrypted", SaveStore::EncryptedJson,
                           [](SaveTest&, std::string& bytes) { bytes = Flipped(bytes); }},
                    Damage{"WrongKey", SaveStore::EncryptedJson,
                           [](SaveTest&, std::string&) {
                               // A failed ASSERT leaves just this lambda, and the test body goes
                               // on.
                               ASSERT_TRUE(SecretStore::Set(SaveEncryptionSettings::Current().keyEntryName,
                                                            "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"));
                           }},
                    Damage{"TruncatedPlain", SaveStore::PlainJson,
                           [](SaveTest&, std::string& bytes) { bytes.resize(bytes.size() / 2); }},
                    Damage{"TruncatedBinary", SaveStore::Binary,
                           [](SaveTest&, std::string& bytes) { bytes.resize(bytes.size() - 7); }},
                    Damage{"GarbledBinary", SaveStore::Binary,
                           [](SaveTest&, std::string& bytes) { bytes = Flipped(bytes); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTest, AFullDiskFailsTheWriteAndKeepsTheEarlierSave) {
    StartGame(SaveStore::EncryptedJson);
    Difficulty()->SetValue(3, false);
    Saver()->SaveLocalData();
    const std::string earlier = SaveBytes(SaveStore::EncryptedJson);
    int failedSaves = 0;
    Resolve<ILocalDataIOWriter>()->OnSaveDataFailed.Subscribe(&listener, [&] { ++failedSaves; });

    // The function is asked at each step of a write and returns an errno value to fail it or 0 to
    // let it pass. Here the file can be created but not filled.
    Files::SetWriteFault([](Files::WriteStep step) { return step == Files::WriteStep::Write ? ENOSPC : 0; });
    Difficulty()->SetValue(4, false);
    Saver()->SaveLocalData();
    // Removed before the checks and the restart, so that later writes work normally.
    Files::SetWriteFault({});
    // SaveLocalData does not throw: the failure shows as one event and one logged error.
    EXPECT_EQ(failedSaves, 1);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("could not be written"));
    EXPECT_EQ(SaveBytes(SaveStore::EncryptedJson), earlier);

    RestartGame(SaveStore::EncryptedJson);
    EXPECT_EQ(Difficulty()->GetValue(), 3) << "the earlier save is read";
}

TEST_F(SaveTest, AFullDiskAtTheFirstStartStillStartsTheGame) {
    // The fault is in place before the game starts, because the first start already writes a save.
    Files::SetWriteFault([](Files::WriteStep step) { return step == Files::WriteStep::Create ? ENOSPC : 0; });
    StartGame(SaveStore::Binary);
    Files::SetWriteFault({});
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("could not be written")));
    EXPECT_EQ(Difficulty()->GetValue(), 1) << "the listeners have their values";
    // The failed first write does not block later ones: with the fault gone, this save creates the
    // file.
    Saver()->SaveLocalData();
    EXPECT_FALSE(SaveBytes(SaveStore::Binary).empty());
}

TEST_F(SaveTest, AFullLabelSavedTwiceKeepsItsFirstValueAndTheRestLoads) {
    Files::Write(DataDir() / "Game.json", R"({"saveDataModuleName": "Game", "serializedData": {
  "serializedStoredIntData": [
    {"label": "Difficulty", "prefix": "Options_", "m_fullLabel": "Options_Difficulty", "m_storedValue": 2},
    {"label": "Difficulty", "prefix": "Options_", "m_fullLabel": "Options_Difficulty", "m_storedValue": 5}],
  "serializedStoredStringData": [
    {"label": "PlayerName", "prefix": "", "m_fullLabel": "PlayerName", "m_storedValue": "Kit"}]}})");
    // The two entries share a full label with values 2 and 5. The first wins, and the string entry
    // after them is still read.
    StartGame(SaveStore::PlainJson);
    EXPECT_EQ(Logged("\"Options_Difficulty\" twice"), 1);
    EXPECT_EQ(Difficulty()->GetValue(), 2);
    EXPECT_EQ(PlayerName()->GetValue(), "Kit") << "the listeners initialised";
}

TEST_F(SaveTest, AnUnreadableJsonSaveRaisesOnlyTheFailure) {
    Files::Write(DataDir() / "Game.json", "{\"saveDataModuleName\": [}");
    // Sets up the store without starting the game, so the reader can be driven alone and its
    // events counted.
    Provide(SaveStore::PlainJson);
    int completed = 0, failed = 0;
    const Ref<ILocalDataIOReader> reader = Content::Template("save/reader")->Require<LocalDataReaderBase>();
    reader->OnLoadDataCompleted.Subscribe(&listener, [&] { ++completed; });
    reader->OnLoadDataFailed.Subscribe(&listener, [&] { ++failed; });
    EXPECT_FALSE(reader->Load("Game"));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Logged("Error converting data to JSON "), 1);
    EXPECT_EQ(KeptAside(SaveStore::PlainJson).size(), 1u);
}

TEST_F(SaveTest, AnUnreadablePreferenceEntryIsKeptUnderAnotherKey) {
    // The text breaks off before its closing brace, so it can't be parsed. This store has no file
    // to set aside, so the text is kept as a second preference entry.
    Preferences::SetString("Game", "{\"saveDataModuleName\": 4");
    StartGame(SaveStore::Prefs);
    EXPECT_EQ(Logged("cannot be read"), 1);
    EXPECT_EQ(Preferences::GetString("Game.unreadable"), "{\"saveDataModuleName\": 4");
    EXPECT_EQ(PlayerName()->GetValue(), "nobody");
}

} // namespace
} // namespace Testing
