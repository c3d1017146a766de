/*
 * Checks that preferences keep their values and types across a restart, and that a file which is
 * damaged, unreachable or cannot be written costs as little as possible. The tests set values, let
 * a frame or a shutdown write them, and call Restart so that the next read comes from
 * preferences.json. Faults are made by writing bad text to that file or through the fault hooks of
 * Files, which the fixture clears again.
 */
#include "support/engine_test.h"

#include "platform/storage/files.h"
#include "platform/storage/preferences.h"

#include <cerrno>

namespace Testing {
namespace {

class PreferencesTest : public EngineTest {
protected:
    // The hooks are static and would outlive the test. This destructor runs before that of
    // EngineTest, so the base is torn down with working files.
    ~PreferencesTest() override {
        Files::SetWriteFault(nullptr);
        Files::SetReadFault(nullptr);
    }

    std::filesystem::path File() const { return DataDir() / "preferences.json"; }
};

TEST_F(PreferencesTest, ValuesReachTheDiskByTheEndOfTheFrameWithoutAFlush) {
    Preferences::SetInt("volume", 7);
    Preferences::SetFloat("sensitivity", 2.0f);
    Preferences::SetString("name", "Ada");
    Preferences::SetInt("gone", 1);
    // A key set and deleted within one frame must leave no trace in the file.
    Preferences::Delete("gone");
    RunFrames(1);
    EXPECT_THAT(Files::Read(File()).value_or(""), testing::HasSubstr("\"volume\": 7"));

    // Changed after the last frame: the shutdown writes it.
    Preferences::SetFloat("gamma", 0.1f);
    Restart();
    EXPECT_EQ(Preferences::GetInt("volume"), 7);
    EXPECT_EQ(Preferences::GetFloat("sensitivity"), 2.0f);
    // 0.1f has no exact binary form, so this equality holds only if the file keeps enough digits
    // to give back the same float.
    EXPECT_EQ(Preferences::GetFloat("gamma"), 0.1f);
    EXPECT_EQ(Preferences::GetString("name"), "Ada");
    EXPECT_FALSE(Preferences::Has("gone"));

    Preferences::DeleteAll();
    // The deletion has to reach the disk too, or the old values would return here.
    Restart();
    EXPECT_FALSE(Preferences::Has("volume"));
    EXPECT_EQ(Preferences::GetString("name", "none"), "none");
}

TEST_F(PreferencesTest, AValueOfAnotherTypeReadsAsMissingAlsoAfterARestart) {
    Preferences::SetInt("quality", 2);
    Preferences::SetFloat("fov", 60.0f);
    Preferences::SetString("level", "3");
    // The first pass reads the values as they were set, the second as they came back from the
    // file, where the type has to be told from the JSON alone.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(Preferences::Has("quality"));
        EXPECT_EQ(Preferences::GetFloat("quality", -1), -1);
        EXPECT_EQ(Preferences::GetString("quality", "x"), "x");
        // A whole float stays a float, and text that looks like a number stays text.
        EXPECT_EQ(Preferences::GetInt("fov", -1), -1);
        EXPECT_EQ(Preferences::GetFloat("fov"), 60.0f);
        EXPECT_EQ(Preferences::GetInt("level", -1), -1);
        EXPECT_EQ(Preferences::GetInt("missing", 5), 5);
        Restart();
    }
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsSetAsideAndLogged) {
    // keepsVolume tells whether "volume" can still be read: not from text cut short or from a list
    // at the top, but yes where just one value has a type that preferences do not hold.
    struct Case {
        std::string text;
        bool keepsVolume;
    };
    const Case cases[] = {
        {"{\"volume\": 4, \"name\": ", false},
        {"[1, 2]", false},
        {"{\"volume\": 4, \"flags\": [true]}", true},
    };
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.text);
        // The engine stops first, so that its own write at shutdown cannot replace the damaged
        // text. Emptying the folder frees the name ending in damaged-1 for each case.
        Shutdown();
        std::filesystem::remove_all(DataDir());
        Files::Write(File(), damaged.text);
        Restart();
        // Counted after the restart and before the first read: the file is loaded, set aside and
        // logged when a value is first asked for.
        const int loggedBefore = Logged("preferences.json.damaged-1");

        EXPECT_EQ(Preferences::GetInt("volume", -1), damaged.keepsVolume ? 4 : -1);
        EXPECT_EQ(Files::Read(DataDir() / "preferences.json.damaged-1"), damaged.text);
        EXPECT_EQ(Logged("preferences.json.damaged-1") - loggedBefore, 1);

        // With the damaged file out of the way, saving works again.
        Preferences::SetInt("volume", 5);
        Restart();
        EXPECT_EQ(Preferences::GetInt("volume"), 5);
    }
}

TEST_F(PreferencesTest, AFileThatCannotBeOpenedIsLeftWhereItIsAndNeverWrittenOver) {
    Files::Write(File(), "{\"volume\": 4}");
    const auto cases = {
        std::pair<const char*, std::function<void()>>{"permission denied",
                                                      [] {
                                                          // The fault hook gets the path and returns an errno
                                                          // value, or 0 to let the read go on. Here just the
                                                          // preferences file is refused.
                                                          Files::SetReadFault([](const std::filesystem::path& path) {
                                                              return path.filename() == "preferences.json" ? EACCES : 0;
                                                          });
                                                      }},
        {"a folder in its place", [this] {
             std::filesystem::rename(File(), DataDir() / "held");
             std::filesystem::create_directory(File());
         }}};
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        damage();
        const int warned = Logged("does not write over them");
        Restart();
        EXPECT_EQ(Preferences::GetInt("volume", -1), -1) << "the run plays with the starting values";
        EXPECT_EQ(Logged("does not write over them") - warned, 1);
        // Neither the three frames nor the shutdown in Restart may save this 9, since the file
        // still holds values that could not be read.
        Preferences::SetInt("volume", 9);
        RunFrames(3);
        Restart();
        EXPECT_FALSE(std::filesystem::exists(DataDir() / "preferences.json.damaged-1")) << "it is not damaged";

        Files::SetReadFault({});
        // Puts the real file back for the check below and for the next case. remove takes a folder
        // only when it is empty, so it would also fail if something had been written inside.
        if (std::filesystem::is_directory(File())) {
            std::filesystem::remove(File());
            std::filesystem::rename(DataDir() / "held", File());
        }
        Restart();
        EXPECT_EQ(Preferences::GetInt("volume"), 4) << "nothing was written over it";
    }
}

TEST_F(PreferencesTest, AFailedWriteIsLoggedOnceAndTriedAgainAtShutdown) {
    // ENOSPC at the Write step acts like a full disk.
    Files::SetWriteFault([](Files::WriteStep step) { return step == Files::WriteStep::Write ? ENOSPC : 0; });
    Preferences::SetInt("volume", 3);
    RunFrames(3);
    const std::vector<std::string> errors = TakeErrors();
    // Three frames pass with the value unsaved, yet the log gets one entry and not one per frame.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("preferences were not saved"));
    // An explicit Save tells its caller by throwing, whereas the write at the end of a frame just
    // logs.
    EXPECT_THROW(Preferences::Save(), FileError);

    Files::SetWriteFault(nullptr);
    // The shutdown within Restart writes the 3 that was still waiting, and the new run reads it.
    Restart();
    EXPECT_EQ(Preferences::GetInt("volume"), 3);
}

} // namespace
} // namespace Testing
