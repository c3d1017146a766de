/*
 * Checks that the secret store keeps three answers apart: Found, Absent and Unavailable. The
 * difference matters because a caller may make a new secret when one is absent, but would lose the
 * old one if it did so when the store merely could not be read. Most tests work on secrets.json in
 * the data folder, writing damaged text there and reading it through Get, Set and SetAsideDamaged.
 * The last one starts a second process of this test program with a private desktop keyring and
 * runs the same questions against that service.
 */
#include "support/engine_test.h"

#include "platform/core/build_info.h"
#include "platform/storage/files.h"
#include "platform/storage/secret_store.h"

#include <sys/stat.h>

#include <cstdlib>

namespace Testing {
namespace {

using Status = SecretStore::Answer::Status;

class SecretStoreTest : public EngineTest {
protected:
    std::filesystem::path File() const { return DataDir() / "secrets.json"; }
};

// The length is given because the text starts with a zero byte, at which the constructor without a
// length would stop. The bytes 0x00 and 0xff show that a secret is binary data and need not be
// valid text.
const std::string secret("\x00\xffkey\n", 6);

TEST_F(SecretStoreTest, TheFileStoreTellsAbsentFromFoundAndKeepsSecretsForTheUserAlone) {
    EXPECT_EQ(SecretStore::Get("save-key").status, Status::Absent);
    ASSERT_TRUE(SecretStore::Set("save-key", secret));
    ASSERT_TRUE(SecretStore::Set("device", "second"));
    // The restart makes the answers below come from the disk.
    Restart();

    const SecretStore::Answer answer = SecretStore::Get("save-key");
    EXPECT_EQ(answer.status, Status::Found);
    EXPECT_EQ(answer.secret, secret);
    EXPECT_EQ(SecretStore::Get("device").secret, "second");
    EXPECT_EQ(SecretStore::Get("other").status, Status::Absent);

    struct stat status{};
    ASSERT_EQ(stat(File().c_str(), &status), 0);
    // Mode 0600 lets the owner read and write and shuts out the group and others. The mask 0777
    // drops the bits for the file type.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(SecretStoreTest, ADamagedFileIsUnavailableNeverAbsent) {
    // wholeFile is true where the JSON is cut short or is not an object, so nothing in it can be
    // relied on. In the other cases a single entry is bad: a number in place of a string, or a
    // string that is not Base64.
    struct Case {
        std::string text;
        bool wholeFile;
    };
    const Case cases[] = {
        {"{\"save-key\": \"AAAA\"", true},
        {"[\"save-key\"]", true},
        {"{\"save-key\": 12}", false},
        {"{\"save-key\": \"not base64\"}", false},
    };
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.text);
        // Written beneath the running engine without a restart: the next Get already sees the new
        // text, so the store reads the file anew.
        Files::Write(File(), damaged.text);
        EXPECT_EQ(SecretStore::Get("save-key").status, Status::Unavailable);
        if (damaged.wholeFile) {
            // Writing would lose whatever else the file holds.
            EXPECT_EQ(SecretStore::Get("other").status, Status::Unavailable);
            EXPECT_FALSE(SecretStore::Set("other", "x"));
            EXPECT_EQ(Files::Read(File()), damaged.text);
        } else {
            EXPECT_EQ(SecretStore::Get("other").status, Status::Absent);
            // With one bad entry the rest of the file stays usable. Adding "other" must carry the
            // bad entry along, as the next line checks, and not drop it.
            EXPECT_TRUE(SecretStore::Set("other", "x"));
            EXPECT_EQ(SecretStore::Get("save-key").status, Status::Unavailable);
        }
    }

    Files::Remove(File());
    // A folder where the file should be cannot be read as a file, whatever the rights of the user
    // who runs the tests.
    std::filesystem::create_directory(File());
    EXPECT_EQ(SecretStore::Get("save-key").status, Status::Unavailable);
    EXPECT_FALSE(SecretStore::Set("save-key", "x"));
}

TEST_F(SecretStoreTest, DamageIsToldApartFromAnUnreachableFileAndSetAsideWithoutLosingTheRest) {
    // "%%%%" is outside the Base64 alphabet, while "AAEC" is valid and stands for the bytes 0, 1
    // and 2.
    Files::Write(File(), "{\"save-key\": \"%%%%\", \"other\": \"AAEC\"}");
    SecretStore::Answer answer = SecretStore::Get("save-key");
    EXPECT_EQ(answer.status, Status::Unavailable);
    EXPECT_EQ(answer.damage, "it is not Base64");
    // One bad entry is renamed inside the file, which frees its key and leaves "other" in place.
    EXPECT_EQ(SecretStore::SetAsideDamaged("save-key"), "save-key.damaged-1");
    EXPECT_EQ(SecretStore::Get("save-key").status, Status::Absent);
    EXPECT_EQ(SecretStore::Get("other").secret, std::string("\0\1\2", 3));
    EXPECT_EQ(SecretStore::Get("save-key.damaged-1").status, Status::Unavailable) << "kept as it was";

    for (const std::string damaged : {"", "[]", "{\"save-key\":"}) {
        SCOPED_TRACE(damaged);
        Files::Write(File(), damaged);
        answer = SecretStore::Get("save-key");
        EXPECT_EQ(answer.status, Status::Unavailable);
        EXPECT_FALSE(answer.damage.empty());
        // When the file as a whole is damaged, the file itself is renamed, and the answer is the
        // new file name instead of a key.
        ASSERT_EQ(SecretStore::SetAsideDamaged("save-key"), "secrets.json.damaged-1");
        EXPECT_EQ(Files::Read(DataDir() / "secrets.json.damaged-1"), damaged);
        EXPECT_EQ(SecretStore::Get("save-key").status, Status::Absent);
        // Frees the number, so that the next turn of the loop gets damaged-1 again.
        std::filesystem::remove(DataDir() / "secrets.json.damaged-1");
    }

    // A file that cannot be opened may hold the secret: it is not damaged, and stays.
    Files::Remove(File());
    std::filesystem::create_directory(File());
    answer = SecretStore::Get("save-key");
    EXPECT_EQ(answer.status, Status::Unavailable);
    // Empty damage beside Unavailable means that the secret may still be there, and
    // SetAsideDamaged then refuses to move anything.
    EXPECT_EQ(answer.damage, "");
    EXPECT_EQ(SecretStore::SetAsideDamaged("save-key"), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

// Runs in a bus and keyring of its own, which this test starts when it can, so that no real keyring is touched.
TEST_F(SecretStoreTest, TheDesktopServiceTellsAbsentFoundAndLockedApart) {
    // The test runs twice. Without the variable this is the outer run, which starts the program
    // again under a private bus with the variable set, and reports how that went. The variable
    // also stops the inner run from starting yet another.
    if (!std::getenv("CREWMOOR_PRIVATE_KEYRING")) {
        if (std::system("(command -v dbus-run-session && command -v gnome-keyring-daemon && command -v dbus-send) "
                        ">/dev/null") != 0)
            GTEST_SKIP() << "There is no D-Bus or gnome-keyring to test with";
        // The inner run gets its home, data, config and runtime folders below the data folder of
        // this test. The runtime folder is open to its owner alone, as the XDG rules ask.
        const std::filesystem::path home = DataDir() / "home";
        std::filesystem::create_directories(home / "run");
        std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
        // The keyring claims its bus name a little after it starts; asking before that would start a second one.
        const std::string command =
            Format("env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME='{0}' XDG_DATA_HOME='{0}/data' "
                   "XDG_CONFIG_HOME='{0}/config' XDG_RUNTIME_DIR='{0}/run' CREWMOOR_PRIVATE_KEYRING=1 "
                   "dbus-run-session -- sh -c '"
                   "printf unlock | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1; "
                   "for try in $(seq 100); do "
                   "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                   "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q true && "
                   "exec \"$0\" --gtest_filter=SecretStoreTest.TheDesktopService*; sleep 0.1; done; exit 1' '{1}' 2>&1",
                   home.string(), std::filesystem::read_symlink("/proc/self/exe").string());
        // In the script $0 is the path of this program, and exec hands its exit code back, so 0
        // means that the inner test passed. The script asks for the bus name up to 100 times with
        // 0.1 s between, then gives up with 1.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return;
    }

    // The engine of the fixture has to stop before this test makes a Runtime with options of its
    // own.
    Shutdown();
    RuntimeOptions options;
    options.contentDir = BuildInfo::ContentDir();
    options.dataDir = DataDir();
    options.headless = true;
    options.seed = 1;
    {
        Runtime runtime(options);
        EXPECT_EQ(SecretStore::Get("save-key").status, Status::Absent);
        ASSERT_TRUE(SecretStore::Set("save-key", secret));
        const SecretStore::Answer answer = SecretStore::Get("save-key");
        EXPECT_EQ(answer.status, Status::Found);
        EXPECT_EQ(answer.secret, secret);
        // The secret went to the service, so no secrets.json was made.
        EXPECT_FALSE(std::filesystem::exists(File()));

        // One kept in the file in a run without the service is still found.
        Files::Write(File(), R"({"from-file": "AAEC"})");
        EXPECT_EQ(SecretStore::Get("from-file").secret, std::string("\0\1\2", 3));
        // Absent needs a no from both places, the service and the file.
        EXPECT_EQ(SecretStore::Get("other").status, Status::Absent);

        // Locks the login collection over the bus, as a user could while the program runs.
        ASSERT_EQ(
            std::system("dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
                        "org.freedesktop.Secret.Service.Lock "
                        "array:objpath:/org/freedesktop/secrets/collection/login >/dev/null"),
            0);
        EXPECT_EQ(SecretStore::Get("save-key").status, Status::Unavailable);
        // Even a key that was absent a moment ago is now Unavailable, because a locked keyring
        // cannot be asked what it holds.
        EXPECT_EQ(SecretStore::Get("other").status, Status::Unavailable);
        // Locked is not damaged: nothing may take the secret's place.
        EXPECT_EQ(SecretStore::Get("save-key").damage, "");
        EXPECT_EQ(SecretStore::SetAsideDamaged("save-key"), std::nullopt);
    }
    // The Runtime above ended with its block, so the engine of the fixture can start again.
    Restart();
}

} // namespace
} // namespace Testing
