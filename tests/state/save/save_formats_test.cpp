/*
 * Checks what each store writes and reads back: values over a restart, the exact JSON members, the
 * encryption, the binary records and the conversion of an older layout. Where it can, a test
 * compares with something outside the game's own code, such as the openssl program or bytes built
 * by hand here, because a writer and a reader with the same mistake would still agree with each
 * other. The tests on the binary records and on the fixer work without a game; the others run the
 * save scene.
 */
#include "save_fixture.h"

#include "state/save/legacy_data.h"
#include "state/save/nrbf.h"

#include "platform/storage/crypto.h"
#include "platform/storage/json.h"

#include <cstdio>

namespace Testing {
namespace {

// The store is the parameter, so one body covers all five; the scene is the same for each.
struct SaveFormatTest : SaveTest, testing::WithParamInterface<SaveStore> {};

TEST_P(SaveFormatTest, ValuesSurviveARestart) {
    const SaveStore store = GetParam();
    StartGame(store);
    EXPECT_FLOAT_EQ(Music()->GetValue(), 0.5f) << "a first start takes the defaults";
    EXPECT_EQ(Difficulty()->GetValue(), 1);
    EXPECT_EQ(PlayerName()->GetValue(), "nobody");

    // These three do not notify and so write nothing themselves. They have to come before the
    // change of Music, whose save carries them into the file.
    Difficulty()->SetValue(3, false);
    Subtitles()->SetValue(false, false);
    // Quotes and letters outside ASCII test the escaping and the encoding of each format.
    PlayerName()->SetValue("Ana \"Fox\" Ñúñez", false);
    Music()->SetValue(0.25f, true); // its listener saves on every notified change
    const std::string saved = SaveBytes(store);
    ASSERT_FALSE(saved.empty());

    RestartGame(store);
    EXPECT_FLOAT_EQ(Music()->GetValue(), 0.25f);
    EXPECT_EQ(Difficulty()->GetValue(), 3);
    EXPECT_FALSE(Subtitles()->GetValue());
    EXPECT_EQ(PlayerName()->GetValue(), "Ana \"Fox\" Ñúñez");
    EXPECT_EQ(Asset<LocalDataParameterIntAsset>("Saves")->GetValue(), 1)
        << "the first-start save came before the listener and counted on the asset's own leaf";
    // The counter goes up with each save, so a save during the start would show as different
    // bytes.
    EXPECT_EQ(SaveBytes(store), saved) << "a later start does not save while it loads";
    EXPECT_EQ(Saver()->IsDirty(), false);
    // The value is the same as before, but a notified set still reaches the listener. It saves
    // again, and the counter goes from 1 to 2.
    Music()->SetValue(0.25f, true);
    if (store == SaveStore::EncryptedJson || store == SaveStore::PlainJson)
        EXPECT_TRUE(Saver()->IsDirty()) << "the counter changed";
    EXPECT_TRUE(TakeErrors().empty());
}

// Each store runs as a test of its own, named for example
// "Stores/SaveFormatTest.ValuesSurviveARestart/PlainJson".
INSTANTIATE_TEST_SUITE_P(Stores, SaveFormatTest,
                         testing::Values(SaveStore::EncryptedJson, SaveStore::PlainJson, SaveStore::Binary,
                                         SaveStore::Prefs, SaveStore::Legacy),
                         [](const auto& info) { return PrintToString(info.param); });

TEST_F(SaveTest, TheJsonFormHoldsTheMembersInTheirOrder) {
    StartGame(SaveStore::PlainJson);
    Difficulty()->SetValue(2, false);
    Saver()->SaveLocalData();
    // The counter stands at 1 after this one explicit save, because the save of the first start
    // counted on a leaf outside the tree. Lists without values are written as empty arrays, not
    // left out.
    const Json expected = Json::Parse(R"({
  "saveDataModuleName": "Game",
  "serializedData": {
    "serializedStoredIntData": [
      {"label": "Difficulty", "prefix": "Options_", "m_fullLabel": "Options_Difficulty", "m_storedValue": 2},
      {"label": "saveVersion", "prefix": "", "m_fullLabel": "saveVersion", "m_storedValue": 1}
    ],
    "serializedStoredBoolData": [
      {"label": "Subtitles", "prefix": "", "m_fullLabel": "Subtitles", "m_storedValue": true}
    ],
    "serializedStoredLongData": [],
    "serializedStoredStringData": [
      {"label": "PlayerName", "prefix": "", "m_fullLabel": "PlayerName", "m_storedValue": "nobody"}
    ],
    "serializedStoredFloatData": [
      {"label": "Music", "prefix": "Options_", "m_fullLabel": "Options_Music", "m_storedValue": 0.5}
    ]
  }
})");
    const std::string text = SaveBytes(SaveStore::PlainJson);
    // Both sides go through the same parse and dump, so the layout of the text plays no part here.
    // The next check looks at the raw text for that.
    EXPECT_EQ(Json::Parse(text).Dump(), expected.Dump());
    EXPECT_NE(text.find("\n    \"serializedData\""), std::string::npos) << "pretty-printed, one member a line";
    EXPECT_EQ(Preferences::GetInt("DontCheckLegacyData"), 1);
}

/// Runs a command and answers its output, or nothing if it failed.
std::optional<std::string> RunCommand(const std::string& command) {
    // The command goes through a shell, which is what makes the pipes and redirections in the
    // callers work.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    // fread answers 0 at the end of the output, which ends the loop; appending by count keeps zero
    // bytes.
    while (const std::size_t count = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    // pclose also waits for the command. A result of 0 means that it ended normally with exit code
    // 0; output of a failed command is thrown away.
    return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

TEST_F(SaveTest, OpensslReadsTheEncryptedFile) {
    // Asks for the version first, so that a machine without openssl skips the test and does not
    // fail it.
    if (!RunCommand("openssl version >/dev/null 2>&1"))
        GTEST_SKIP() << "openssl is not installed";
    StartGame(SaveStore::EncryptedJson);
    PlayerName()->SetValue("Eve", false);
    Saver()->SaveLocalData();
    const SecretStore::Answer key = SecretStore::Get(KeyEntryName());
    ASSERT_EQ(key.status, SecretStore::Answer::Status::Found);
    // 32 characters are used as 32 bytes, which is the 256-bit key that AES-256 takes.
    ASSERT_EQ(key.secret.size(), 32u);
    EXPECT_TRUE(std::ranges::all_of(key.secret, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));

    const std::string file = SaveFile(SaveStore::EncryptedJson).string();
    // openssl expects the key after -K as hex digits, here 64 of them. ECB takes no initialisation
    // vector, so none is passed.
    const std::string hex = Crypto::ToHex(key.secret);
    // Base64 on one line, then AES-256-ECB with the PKCS7 padding that the game writes.
    const auto plain = RunCommand("openssl enc -d -aes-256-ecb -a -A -K " + hex + " -in '" + file + "' 2>&1");
    ASSERT_TRUE(plain) << "openssl could not decrypt the save";
    // openssl removes the padding itself, so its output parses as it is, unlike the text that
    // DecryptString returns.
    const Json json = Json::Parse(*plain);
    EXPECT_EQ(json["saveDataModuleName"].AsString(), "Game");
    EXPECT_EQ(json["serializedData"]["serializedStoredStringData"].AsArray()[0]["m_storedValue"].AsString(), "Eve");
    // And a text that openssl encrypted reads back in the game.
    const auto cipher = RunCommand("printf '{\"x\":1}' | openssl enc -aes-256-ecb -a -A -K " + hex);
    ASSERT_TRUE(cipher);
    // The JSON text is 7 bytes long, so 9 bytes are missing to a block of 16, and PKCS7 fills them
    // with the value 9.
    EXPECT_EQ(CriptoSaveLoad::DecryptString(*cipher, ""), "{\"x\":1}" + std::string(9, '\x09'))
        << "the padding characters stay after decrypting";
}

TEST_F(SaveTest, EncryptionKeepsItsPaddingAndPassesPlainTextThrough) {
    StartGame(SaveStore::EncryptedJson);
    // Tells whether a key was found at the start, not whether encryption is on: it is false here
    // although the store encrypts, and true after the restart below.
    EXPECT_FALSE(CriptoSaveLoad::Encrypted()) << "no key was stored before this start";
    EXPECT_EQ(CriptoSaveLoad::DecryptString("", "fallback"), "fallback");
    // PKCS7 always adds padding, so an empty text becomes one whole block of sixteen bytes with
    // the value 16.
    EXPECT_EQ(CriptoSaveLoad::DecryptString(CriptoSaveLoad::EncryptString(""), ""), std::string(16, '\x10'));
    // 16 characters fill their block exactly and therefore get a second block made of padding
    // alone.
    EXPECT_EQ(CriptoSaveLoad::DecryptString(CriptoSaveLoad::EncryptString("0123456789abcdef"), ""),
              "0123456789abcdef" + std::string(16, '\x10'));
    EXPECT_EQ(CriptoSaveLoad::DecryptString("{\"plain\": true}", ""), "{\"plain\": true}");
    // Reading the errors also empties the list, so the check after the next call sees that call's
    // error alone.
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "plain text is part of the format, no error";
    // Four Base64 characters hold 3 bytes, which cannot be cipher text because that comes in
    // blocks of 16. The input is returned and one error is logged.
    EXPECT_EQ(CriptoSaveLoad::DecryptString("QUJD", ""), "QUJD") << "cipher text cut short passes through";
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Error Decrypt ")));

    // Taken before the restart, to compare with the key that the next run loads.
    const std::string key = CriptoSaveLoad::Key();
    RestartGame(SaveStore::EncryptedJson);
    EXPECT_TRUE(CriptoSaveLoad::Encrypted());
    EXPECT_EQ(CriptoSaveLoad::Key(), key) << "the same key is taken up again";
}

// Covers a player whose save was written before encryption was switched on: the plain file is
// read, the next save is encrypted, and the third run reads that.
TEST_F(SaveTest, APlainSaveIsReadWithEncryptionOnAndWrittenEncryptedNext) {
    StartGame(SaveStore::PlainJson);
    Difficulty()->SetValue(4, false);
    Saver()->SaveLocalData();

    RestartGame(SaveStore::EncryptedJson);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "plain text passes through without an error";
    EXPECT_EQ(Difficulty()->GetValue(), 4);
    Saver()->SaveLocalData();
    // The brace is not in the Base64 alphabet, so encrypted text can never contain one, while
    // plain JSON always starts with one.
    EXPECT_EQ(SaveBytes(SaveStore::EncryptedJson).find('{'), std::string::npos) << "the next save is encrypted";
    RestartGame(SaveStore::EncryptedJson);
    EXPECT_EQ(Difficulty()->GetValue(), 4);
}

// One int leaf "A" holding 7 at the top of the module "M", worked out from the published record layouts: every
// integer is 32-bit little-endian, and a string is its length in one 7-bit group, then its UTF-8 bytes.
std::string I32(std::int32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}
// Writes a single length byte, which is right for texts of up to 127 bytes; a longer one would
// need a second group. "A" becomes 01 41.
std::string Lps(std::string_view text) {
    return static_cast<char>(text.size()) + std::string(text);
}

// The order of the records is part of the format, so pieces cannot be moved. Ids run from 1 to 14
// in the order of writing, and 2 is taken by the library. The s suffix on the literals matters:
// without it a text would end at its first zero byte, and the header's type 0 would vanish.
std::string Fixture() {
    using namespace std::string_literals;
    std::string bytes;
    // SerializationHeaderRecord: type 0, root id 1, header id -1, version 1.0.
    bytes += "\x00"s + I32(1) + I32(-1) + I32(1) + I32(0);
    // BinaryLibrary: type 12, library id 2, name.
    bytes += "\x0C"s + I32(2) + Lps("Tolbarrows.Data");
    // ClassWithMembersAndTypes for the record: type 5, object id 1, class name, 3 members, their names, binary types
    // ObjectArray 5, String 1, Class 4; the class's type info (name, library 2); then the library id 2.
    bytes += "\x05"s + I32(1) + Lps("Tolbarrows.Data.Local.LocalSaveData") + I32(3) + Lps("storedData") +
             Lps("saveDataModuleName") + Lps("serializedData") + "\x05\x01\x04"s +
             Lps("Tolbarrows.Data.Local.LocalSaveDataSerialized") + I32(2) + I32(2);
    // storedData: ArraySingleObject, type 16, object id 3, one element.
    bytes += "\x10"s + I32(3) + I32(1);
    // The leaf: ClassWithMembersAndTypes, object id 4, 4 members, binary types String String String Primitive, the
    // primitive type Int32 (8), library 2.
    bytes += "\x05"s + I32(4) + Lps("Tolbarrows.Data.Local.LocalDataInt") + I32(4) + Lps("label") + Lps("prefix") +
             Lps("m_fullLabel") + Lps("m_storedValue") + "\x01\x01\x01\x00\x08"s + I32(2);
    // Its values: BinaryObjectString (type 6) "A" id 5, "" id 6, "A" id 7, then the Int32 7 untyped.
    bytes += "\x06"s + I32(5) + Lps("A") + "\x06"s + I32(6) + Lps("") + "\x06"s + I32(7) + Lps("A") + I32(7);
    // saveDataModuleName: BinaryObjectString id 8 "M".
    bytes += "\x06"s + I32(8) + Lps("M");
    // serializedData: ClassWithMembersAndTypes, object id 9, 5 members, all ObjectArray, library 2.
    bytes += "\x05"s + I32(9) + Lps("Tolbarrows.Data.Local.LocalSaveDataSerialized") + I32(5) +
             Lps("serializedStoredIntData") + Lps("serializedStoredBoolData") + Lps("serializedStoredLongData") +
             Lps("serializedStoredStringData") + Lps("serializedStoredFloatData") + "\x05\x05\x05\x05\x05"s + I32(2);
    // The int list, id 10, holds a MemberReference (type 9) to the leaf, id 4; the other four, ids 11 to 14, are empty.
    bytes += "\x10"s + I32(10) + I32(1) + "\x09"s + I32(4);
    // These are the bool, long, string and float lists. Each takes 9 bytes: the type, the id and a
    // length of 0.
    for (int id = 11; id <= 14; ++id)
        bytes += "\x10"s + I32(id) + I32(0);
    // MessageEnd.
    bytes += "\x0B"s;
    return bytes;
}

// Compares both directions with the fixture: the writer has to give exactly these bytes, and the
// reader has to get the same record out of them.
TEST(NrbfTest, TheBytesMatchTheFormatWorkedOutByHand) {
    LocalSaveData record;
    record.saveDataModuleName = "M";
    const auto leaf = MakeShared<LocalData<int>>("A", 7, nullptr);
    // Comes before the leaf is listed and written, so that its stored fields are ready by then.
    leaf->PrepareSerialization();
    record.storedData.Add("A", leaf);
    // The same object goes into the tree and into the list. That is why the list holds a reference
    // to id 4 and not a second copy of the leaf.
    record.serializedData->AddSerializedData(leaf);
    // Compared as hex, so that a failure shows readable bytes.
    EXPECT_EQ(Crypto::ToHex(Nrbf::WriteSaveData(record)), Crypto::ToHex(Fixture()));

    const LocalSaveData read = Nrbf::ReadSaveData(Fixture());
    EXPECT_EQ(read.saveDataModuleName, "M");
    ASSERT_EQ(read.serializedData->serializedStoredIntData.Count(), 1);
    const auto& readLeaf = read.serializedData->serializedStoredIntData[0];
    EXPECT_EQ(readLeaf->m_fullLabel, "A");
    EXPECT_EQ(readLeaf->m_storedValue, 7);
    EXPECT_EQ(read.storedData.Find("A"), Shared<LocalDataBase>(readLeaf)) << "the list refers to the tree's leaf";
}

TEST(NrbfTest, TheReaderRefusesWhatItDidNotWrite) {
    const std::string good = Fixture();
    const auto Refused = [](std::string bytes) {
        EXPECT_THROW(Nrbf::ReadSaveData(bytes), Nrbf::FormatError) << Crypto::ToHex(bytes);
    };
    // Tries each shorter beginning of the stream, from no bytes up to all but the last, which is
    // the end record.
    for (std::size_t length = 0; length < good.size(); ++length)
        Refused(good.substr(0, length));
    // A byte after the end record is refused as well, even though everything before it is
    // complete.
    Refused(good + "\x0B");
    std::string otherClass = good;
    // The new name has the same 12 characters, so the length in front of it still fits and the
    // name alone is wrong.
    otherClass.replace(otherClass.find("LocalDataInt"), 12, "LocalDataXyz");
    Refused(otherClass);
    std::string longString = good;
    longString[longString.find("M") - 1] = '\x7F';
    Refused(longString);
    std::string forward = good;
    // Counted from the back: 1 byte for the end record, 4 times 9 for the empty lists and 4 for
    // the reference's id lead to the low byte of that id. 0x0E makes it 14, the last of the empty
    // lists, which the reader has not met yet.
    forward[forward.size() - 1 - 4 * 9 - 4] = '\x0E'; // the reference names a later object
    Refused(forward);
}

TEST_F(SaveTest, AnOlderSaveConvertsAndKeepsItsModuleName) {
    // Marker and file have to be set up before the game starts, because the start reads them.
    Preferences::Delete("DontCheckLegacyData");
    Files::Write(DataDir() / "Game.json", R"({
  "serializedStoredIntData": [{"label": "Difficulty", "prefix": "Options_", "m_fullLabel": "stale", "m_storedValue": 2},
                              {"label": "Extra", "prefix": "", "m_fullLabel": "Extra", "m_storedValue": 9}],
  "serializedStoredFloatData": [{"label": "Music", "prefix": "Options_", "m_fullLabel": "", "m_storedValue": 0.75}]
})");
    StartGame(SaveStore::Legacy);
    EXPECT_EQ(Difficulty()->GetValue(), 2) << "the full label is made again from prefix and label";
    EXPECT_FLOAT_EQ(Music()->GetValue(), 0.75f);

    // The start has already written the file back in the current form, encrypted. Decrypting
    // leaves the padding at the end, so the text is cut after its last brace before it is parsed.
    const Json saved = Json::Parse(
        SaveJson::CutAfterLastBrace(CriptoSaveLoad::DecryptString(Files::Read(DataDir() / "Game.json").value(), "")));
    EXPECT_EQ(saved["saveDataModuleName"].AsString(), "Game") << "the module keeps its designer's name";
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "Data.json"));
    const auto ints = saved["serializedData"]["serializedStoredIntData"].AsArray();
    // The scene has no listener for Extra, so the value could come only from the older file.
    EXPECT_TRUE(std::ranges::any_of(ints, [](const Json& leaf) { return leaf["m_fullLabel"].AsString() == "Extra"; }))
        << "a loaded value that no one asked for yet stays in the file";
    EXPECT_EQ(Preferences::GetInt("DontCheckLegacyData"), 1);
    EXPECT_EQ(Logged("FIX user data!!"), 0);

    // An older file is converted also when the marker is there.
    Files::Write(DataDir() / "Game.json",
                 R"({"serializedStoredStringData": [{"label": "PlayerName", "prefix": "", "m_storedValue": "Old"}]})");
    RestartGame(SaveStore::Legacy);
    EXPECT_EQ(PlayerName()->GetValue(), "Old");
    // The new file has no Difficulty, so the listener falls back to its default and nothing
    // remains of the 2 from the run before.
    EXPECT_EQ(Difficulty()->GetValue(), 1);
    // Drops the errors logged so far, so that the last check covers what follows.
    TakeErrors();
    Difficulty()->SetValue(2, false);
    // The notified change saves, and the silent change of Difficulty goes into the file with it.
    Music()->SetValue(0.75f, true);

    // A current file read while the marker is missing is not taken for the older layout.
    Preferences::Delete("DontCheckLegacyData");
    RestartGame(SaveStore::Legacy);
    EXPECT_EQ(Difficulty()->GetValue(), 2);
    EXPECT_FLOAT_EQ(Music()->GetValue(), 0.75f);
    EXPECT_TRUE(TakeErrors().empty());
}

// The fixer on its own joins "P_" and "A" to the label "P_A", empties the prefix and replaces the
// old full label "x". A leaf can still be found after that, because loaded values are matched by
// their full label.
TEST(LegacyDataFixerTest, OlderLeavesMoveToTheTopUnderTheirFullLabel) {
    const Json fixed = Json::Parse(LegacyDataFixer().FixData(
        R"({"serializedStoredStringData": [{"label": "A", "prefix": "P_", "m_fullLabel": "x", "m_storedValue": "v"}]})"));
    // The older layout has no module name, so the fixer puts in "Data"; in a running game the
    // module keeps "Game", as the test above shows.
    EXPECT_EQ(fixed["saveDataModuleName"].AsString(), "Data");
    const Json& leaf = fixed["serializedData"]["serializedStoredStringData"].AsArray()[0];
    EXPECT_EQ(leaf["label"].AsString(), "P_A");
    EXPECT_EQ(leaf["prefix"].AsString(), "");
    EXPECT_EQ(leaf["m_fullLabel"].AsString(), "P_A");
    EXPECT_EQ(leaf["m_storedValue"].AsString(), "v");
    // A list that is missing in the older text comes out as an empty array.
    EXPECT_TRUE(fixed["serializedData"]["serializedStoredIntData"].AsArray().empty());
}

} // namespace
} // namespace Testing
