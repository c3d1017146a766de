/*
 * Runs the game, saves known values, damages the save, the secret or the file access, and starts
 * again to see what is read, kept or set aside. Each row of the parameter table brings its own
 * damage, expected outcome and log text, and the parameterised test branches on the outcome. Three
 * further tests cover single bad values, a damaged secret and failing writes. Notices are consumed
 * when taken, so where a test takes them decides which steps a later count covers.
 */
#include "save_fixture.h"

#include "state/save/save_health.h"

#include "platform/storage/crypto.h"
#include "platform/storage/json.h"

#include <cerrno>
#include <fstream>

namespace Testing {
namespace {

using Notice = SaveHealth::Notice;

/// What the next start does with a save that it cannot take as it is.
enum class Outcome {
    Loads,    ///< The values are read.
    Kept,     ///< The file stays where it is, untouched by this run, and the game plays with the defaults.
    SetAside, ///< The file is kept under another name, and the game starts afresh.
};

// One row of the table. `damage` is called for every row, so it must be set. `mend` is called only
// for `Kept`, and without a test for emptiness, so each `Kept` row has to supply one: calling an
// empty `std::function` throws. `says` may be null, and then the log is not checked.
struct Start {
    const char* name;
    /// Damages the stored save, secret or file system of the data folder between two runs.
    std::function<void(const std::filesystem::path&)> damage;
    Outcome outcome;
    /// The log says so, once.
    const char* says;
    /// For `Kept`: makes the file readable again.
    std::function<void(const std::filesystem::path&)> mend = {};
};

std::string PrintToString(const Start& start) {
    return start.name;
}

constexpr SaveStore store = SaveStore::Legacy; // the reader and writer that the game ships with

std::filesystem::path Secrets(const std::filesystem::path& data) {
    return data / "secrets.json";
}
std::filesystem::path Save(const std::filesystem::path& data) {
    return data / "Game.json";
}
// Called from inside the damage functions, so the name comes from the settings in force while the
// test runs, not from those at the time the table is built.
std::string KeyEntry() {
    return SaveEncryptionSettings::Current().keyEntryName;
}

/// The save of the first run as plain JSON.
std::string Plain(const std::filesystem::path& data) {
    // The result of the read is dereferenced at once, so the save must exist and be readable. The
    // rows that use this call it from `damage`, after the first run has saved.
    return SaveJson::CutAfterLastBrace(CriptoSaveLoad::DecryptString(*Files::Read(Save(data)), ""));
}

/// Moves a file out of the way and puts a folder in its place; `PutBack` undoes it.
void FolderInPlaceOf(const std::filesystem::path& path) {
    // The rename has to come first, because a folder cannot be created under a name that a file
    // still holds. The file waits beside it: `Game.json` becomes `Game.json-held`.
    std::filesystem::rename(path, path.string() + "-held");
    std::filesystem::create_directory(path);
}
void PutBack(const std::filesystem::path& path) {
    // The folder goes first, since a file cannot be renamed onto a folder. `remove` takes only an
    // empty folder and throws otherwise, so this also fails if the game wrote something inside.
    std::filesystem::remove(path);
    std::filesystem::rename(path.string() + "-held", path);
}

void WriteSecrets(const std::filesystem::path& data, const std::string& text) {
    Files::Write(Secrets(data), text);
}

/// Past the engine's file layer, which may be made to fail.
std::optional<std::string> Bytes(const std::filesystem::path& path) {
    // A folder standing in for the file gives no value, and the test uses that to tell this case
    // from a file whose bytes can be compared.
    if (!std::filesystem::is_regular_file(path))
        return std::nullopt;
    // Binary mode keeps line ends as they are on every platform, so two results can be compared
    // byte for byte.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

struct UnreadableSaveTest : SaveTest, testing::WithParamInterface<Start> {
    // The read fault belongs to the file layer and not to the fixture, so it would outlive the
    // test. A failed `ASSERT` leaves the body before `mend` runs; clearing it here keeps the next
    // test readable.
    ~UnreadableSaveTest() override { Files::SetReadFault({}); }
};

TEST_P(UnreadableSaveTest, TheGamePlaysOnSaysWhyOnceAndLosesNothingReadable) {
    const Start& start = GetParam();
    StartGame(store);
    // 3 and "Kit" differ from the defaults 1 and "nobody", so the checks below can tell a loaded
    // save from a fresh start.
    Difficulty()->SetValue(3, false);
    PlayerName()->SetValue("Kit", false);
    Saver()->SaveLocalData();
    start.damage(DataDir());
    // Taken after the damage, so this is what the game will find, not what it wrote. It is empty
    // when a folder stands in the save's place, and it still holds the bytes when only a read
    // fault is set.
    const std::optional<std::string> damaged = Bytes(SaveFile(store));
    // The first run may have logged the same text, so only the difference across the restart is
    // compared with 1.
    const int saidBefore = start.says ? Logged(start.says) : 0;

    RestartGame(store);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "nothing here is a fault of the game";
    if (start.says)
        EXPECT_EQ(Logged(start.says) - saidBefore, 1) << start.says;
    // Taking the notices empties the queue, so the later check after the two saves sees only what
    // those saves added.
    const auto notices = SaveHealth::TakeUnshown();
    if (start.outcome == Outcome::Loads) {
        EXPECT_EQ(Difficulty()->GetValue(), 3);
        EXPECT_EQ(PlayerName()->GetValue(), "Kit");
        EXPECT_TRUE(notices.Empty());
        return;
    }
    EXPECT_EQ(Difficulty()->GetValue(), 1) << "the designer's defaults, never zero";
    EXPECT_EQ(PlayerName()->GetValue(), "nobody");
    EXPECT_FLOAT_EQ(Music()->GetValue(), 0.5f);
    ASSERT_EQ(notices.Count(), 1) << "the player is told once";
    EXPECT_EQ(notices[0].first, Notice::Unreadable);

    // A third value, neither the saved 3 nor the default 1, so that the next start shows which
    // save it read.
    Difficulty()->SetValue(2, false);
    Saver()->SaveLocalData();
    // The second save shows that a refused write is logged once and not per attempt. With
    // `SetAside` the name is free again, both saves go through and the count is 0.
    Saver()->SaveLocalData();
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    EXPECT_EQ(Logged("is not written in this run"), start.outcome == Outcome::Kept ? 1 : 0);
    EXPECT_TRUE(SaveHealth::TakeUnshown().Empty()) << "and only once";
    if (start.outcome == Outcome::Kept) {
        if (damaged)
            EXPECT_EQ(Bytes(SaveFile(store)), damaged) << "this run writes nothing over it";
        else
            EXPECT_TRUE(std::filesystem::is_directory(SaveFile(store)));
        // The check is waived where a folder replaced the save, because the test itself has then
        // moved the real file to `Game.json-held`.
        EXPECT_TRUE(KeptAside(store).empty() || !damaged);
        start.mend(DataDir());
        RestartGame(store);
        // The 2 set during the run must be gone: it was never written, and the untouched file
        // still says 3.
        EXPECT_EQ(Difficulty()->GetValue(), 3) << "the save is back once it can be read";
        EXPECT_EQ(PlayerName()->GetValue(), "Kit");
    } else {
        const auto kept = KeptAside(store);
        // An `ASSERT`, because `kept[0]` is read below and needs an entry.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Files::Read(kept[0]), damaged) << "kept as it was";
        RestartGame(store);
        EXPECT_EQ(Difficulty()->GetValue(), 2) << "the saves made since are read";
        EXPECT_EQ(Files::Read(kept[0]), damaged);
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

// Members without the enclosing braces, which the row adds. The lists stand at the top, with no
// `serializedData` around them. The values equal those of the first run, 3 and "Kit", because the
// `Loads` branch expects them.
const std::string bareLeaves = R"(
  "serializedStoredIntData": [{"label": "Difficulty", "prefix": "Options_", "m_fullLabel": "Options_Difficulty", "m_storedValue": 3}],
  "serializedStoredStringData": [{"label": "PlayerName", "prefix": "", "m_fullLabel": "PlayerName", "m_storedValue": "Kit"}])";

// The secret rows differ in what a later start can hope for. A secret that cannot be reached may
// come back, so the save stays in place; a damaged one leaves a save that no key at hand opens, so
// it is set aside and play starts afresh. `Kept` rows end with the function that undoes their
// damage.
INSTANTIATE_TEST_SUITE_P(
    Starts, UnreadableSaveTest,
    testing::Values(
        Start{"PermissionDenied",
              [](const std::filesystem::path&) {
                  // Returns an error number for the save and 0, meaning no fault, for other files.
                  // The secret therefore stays readable and only the save is refused.
                  Files::SetReadFault(
                      [](const std::filesystem::path& path) { return path.filename() == "Game.json" ? EACCES : 0; });
              },
              Outcome::Kept, "Permission denied", [](const std::filesystem::path&) { Files::SetReadFault({}); }},
        Start{"AFolderInItsPlace", [](const std::filesystem::path& data) { FolderInPlaceOf(Save(data)); },
              Outcome::Kept, "Is a directory", [](const std::filesystem::path& data) { PutBack(Save(data)); }},
        Start{"SecretUnreachable", [](const std::filesystem::path& data) { FolderInPlaceOf(Secrets(data)); },
              Outcome::Kept, "the install's save key cannot be reached",
              [](const std::filesystem::path& data) { PutBack(Secrets(data)); }},
        Start{"SecretFileDamaged", [](const std::filesystem::path& data) { WriteSecrets(data, "{\"a\": "); },
              Outcome::SetAside, "neither the install's save key nor the default key opens it"},
        Start{"SecretFileEmpty", [](const std::filesystem::path& data) { WriteSecrets(data, ""); }, Outcome::SetAside,
              "The stored save key is damaged (it is empty)"},
        Start{"SecretNotAnObject", [](const std::filesystem::path& data) { WriteSecrets(data, "[1]"); },
              Outcome::SetAside, "The stored save key is damaged (it is not a JSON object)"},
        Start{"SecretBadBase64",
              [](const std::filesystem::path& data) { WriteSecrets(data, "{\"" + KeyEntry() + "\": \"%%%%\"}"); },
              Outcome::SetAside, "The stored save key is damaged (it is not Base64)"},
        Start{"SecretTooShort",
              [](const std::filesystem::path& data) {
                  // "short" is valid Base64 once encoded, so it passes that check and fails on
                  // length: 5 characters instead of 32.
                  WriteSecrets(data, "{\"" + KeyEntry() + "\": \"" + Crypto::ToBase64("short") + "\"}");
              },
              Outcome::SetAside, "(it is not 32 letters and digits); it is kept as"},
        Start{"RecordWithNoValues",
              [](const std::filesystem::path& data) { Files::Write(Save(data), R"({"saveDataModuleName":"Game"})"); },
              Outcome::SetAside, "cannot be read (it holds neither serializedData nor the older layout's lists)"},
        Start{"NotJson", [](const std::filesystem::path& data) { Files::Write(Save(data), "{\"Game\": [}"); },
              Outcome::SetAside, "and the game starts without it"},
        Start{"PlainSave", [](const std::filesystem::path& data) { Files::Write(Save(data), Plain(data)); },
              Outcome::Loads, nullptr},
        Start{"OlderLayout",
              [](const std::filesystem::path& data) {
                  // The marker of a save of ours is there: the text alone tells the layout.
                  Preferences::SetInt("DontCheckLegacyData", 1);
                  Files::Write(Save(data), "{" + bareLeaves + "}");
              },
              Outcome::Loads, "older layout and is converted"},
        Start{"WrittenWithTheDefaultKey",
              [](const std::filesystem::path& data) {
                  // The same content under another key, so the key is all that differs. `Plain` is
                  // an argument and has read the old file before the write replaces it.
                  Files::Write(Save(data), Crypto::ToBase64(Crypto::EncryptAes(
                                               Plain(data), CriptoSaveLoad::DefaultKey(), Crypto::Padding::Pkcs7)));
              },
              Outcome::Loads, "opens with the default one"}),
    [](const auto& info) { return std::string(info.param.name); });

// Four kinds of damage in one file: 1e20 does not fit an int, "ten" is no float, 4 is no record,
// and the long list is an object. The good leaves beside them must still load, such as Subtitles
// at index 0 when index 1 is bad.
TEST_F(SaveTest, OneBadValueCostsOnlyItselfAndTheFileIsKeptAsItWas) {
    const std::string text = R"({"saveDataModuleName": "Game", "serializedData": {
  "serializedStoredIntData": [
    {"label": "Difficulty", "prefix": "Options_", "m_fullLabel": "Options_Difficulty", "m_storedValue": 1e20},
    {"label": "saveVersion", "prefix": "", "m_fullLabel": "saveVersion", "m_storedValue": 7}],
  "serializedStoredFloatData": [
    {"label": "Music", "prefix": "Options_", "m_fullLabel": "Options_Music", "m_storedValue": "ten"}],
  "serializedStoredBoolData": [{"label": "Subtitles", "prefix": "", "m_fullLabel": "Subtitles", "m_storedValue": false}, 4],
  "serializedStoredLongData": {"not": "a list"},
  "serializedStoredStringData": [{"label": "PlayerName", "prefix": "", "m_fullLabel": "PlayerName", "m_storedValue": "Kit"}]}})";
    Files::Write(DataDir() / "Game.json", text);
    StartGame(store);
    EXPECT_EQ(PlayerName()->GetValue(), "Kit");
    EXPECT_FALSE(Subtitles()->GetValue());
    EXPECT_EQ(Difficulty()->GetValue(), 1) << "a bad value takes its default";
    EXPECT_FLOAT_EQ(Music()->GetValue(), 0.5f);
    for (const char* left : {"\"Options_Difficulty\"", "\"Options_Music\"", "serializedStoredBoolData[1]",
                             "serializedStoredLongData (not a list)"})
        EXPECT_EQ(Logged(left), 1) << left;
    EXPECT_EQ(Files::Read(DataDir() / "Game.json.damaged-1"), text) << "a copy as it was, before any save";
    EXPECT_TRUE(SaveHealth::TakeUnshown().Empty()) << "the game has the player's values";

    // This save replaces the damaged file with a good one, which is why the next start makes no
    // second copy.
    Saver()->SaveLocalData();
    RestartGame(store);
    EXPECT_EQ(PlayerName()->GetValue(), "Kit");
    EXPECT_GT(Asset<LocalDataParameterIntAsset>("Saves")->GetValue(), 7) << "the counter read on from its value";
    EXPECT_EQ(Files::Read(DataDir() / "Game.json.damaged-1"), text);
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "Game.json.damaged-2")) << "a good file keeps no copy";
}

TEST_F(SaveTest, TheDamagedSecretIsKeptAndTheLogNamesTheKeys) {
    StartGame(store);
    Saver()->SaveLocalData();
    const std::string entry = KeyEntryName();
    // The entry is a number where a string is expected, but the file is still valid JSON, so only
    // this entry has to be moved and "other" can stay.
    WriteSecrets(DataDir(), "{\"other\": \"AAEC\", \"" + entry + "\": 12}");
    RestartGame(store);
    const Json kept = Json::Parse(*Files::Read(Secrets(DataDir())));
    EXPECT_EQ(kept[entry + ".damaged-1"], Json(12)) << "the damaged entry is kept under another name";
    EXPECT_EQ(kept["other"].AsString(), "AAEC") << "its neighbours stay";
    // 32 bytes in Base64 take 11 groups of 4 characters, 44 in all.
    EXPECT_EQ(kept[entry].AsString().size(), 44u) << "and a new key takes its place";

    // Now the file does not parse, so there are no entries to sort out and the whole file is kept
    // under another name.
    WriteSecrets(DataDir(), "not json");
    RestartGame(store);
    EXPECT_EQ(Files::Read(DataDir() / "secrets.json.damaged-1"), "not json");
    // Both restarts lost the key of the save they found, which gives two log lines and two files
    // set aside.
    EXPECT_EQ(Logged("neither the install's save key nor the default key opens it"), 2);
    EXPECT_EQ(KeptAside(store).size(), 2u) << "each save set aside is kept";
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(SaveTest, AFailingSaveIsToldOncePerRunOfFailures) {
    StartGame(store);
    // Drops anything the start itself reported, so that the count below belongs to the failing
    // saves.
    SaveHealth::TakeUnshown();
    int failing = 1;
    // `failing` is captured by reference, so the test switches the fault on and off without
    // installing it again. Only the write step fails; the others get 0.
    Files::SetWriteFault([&](Files::WriteStep step) { return failing && step == Files::WriteStep::Write ? EROFS : 0; });
    Saver()->SaveLocalData();
    Saver()->SaveLocalData();
    EXPECT_EQ(SaveHealth::TakeUnshown().Count(), 1);
    failing = 0;
    // The save that works ends the run of failures, so the next failure counts as a new one and is
    // told again.
    Saver()->SaveLocalData();
    failing = 1;
    Saver()->SaveLocalData();
    // Removed before the test returns, because the function refers to the local `failing`.
    Files::SetWriteFault({});
    const auto notices = SaveHealth::TakeUnshown();
    ASSERT_EQ(notices.Count(), 1) << "told again after a save that worked";
    EXPECT_EQ(notices[0].first, Notice::SaveFailed);
    // Two failures before the good save and one after it: the notices are merged, the errors are
    // not.
    EXPECT_EQ(TakeErrors().size(), 3u) << "each failure is in the log";
}

} // namespace
} // namespace Testing
