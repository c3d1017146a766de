#include "support/engine_test.h"

#include "platform/storage/files.h"
#include "platform/storage/preferences.h"

#include <cerrno>

namespace Testing {
namespace {

class PreferencesTest : public EngineTest {
protected:
    ~PreferencesTest() override { Files::SetWriteFault(nullptr); }

    std::filesystem::path File() const { return DataDir() / "preferences.json"; }
};

TEST_F(PreferencesTest, ValuesReachTheDiskByTheEndOfTheFrameWithoutAFlush) {
    Preferences::SetInt("volume", 7);
    Preferences::SetFloat("sensitivity", 2.0f);
    Preferences::SetString("name", "Ada");
    Preferences::SetInt("gone", 1);
    Preferences::Delete("gone");
    RunFrames(1);
    EXPECT_THAT(Files::Read(File()).value_or(""), testing::HasSubstr("\"volume\": 7"));

    // Changed after the last frame: the shutdown writes it.
    Preferences::SetFloat("gamma", 0.1f);
    Restart();
    EXPECT_EQ(Preferences::GetInt("volume"), 7);
    EXPECT_EQ(Preferences::GetFloat("sensitivity"), 2.0f);
    EXPECT_EQ(Preferences::GetFloat("gamma"), 0.1f);
    EXPECT_EQ(Preferences::GetString("name"), "Ada");
    EXPECT_FALSE(Preferences::Has("gone"));

    Preferences::DeleteAll();
    Restart();
    EXPECT_FALSE(Preferences::Has("volume"));
    EXPECT_EQ(Preferences::GetString("name", "none"), "none");
}

TEST_F(PreferencesTest, AValueOfAnotherTypeReadsAsMissingAlsoAfterARestart) {
    Preferences::SetInt("quality", 2);
    Preferences::SetFloat("fov", 60.0f);
    Preferences::SetString("level", "3");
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
        Shutdown();
        std::filesystem::remove_all(DataDir());
        Files::Write(File(), damaged.text);
        Restart();
        const int loggedBefore = Logged("preferences.json.damaged-1");

        EXPECT_EQ(Preferences::GetInt("volume", -1), damaged.keepsVolume ? 4 : -1);
        EXPECT_EQ(Files::Read(DataDir() / "preferences.json.damaged-1"), damaged.text);
        EXPECT_EQ(Logged("preferences.json.damaged-1") - loggedBefore, 1);

        Preferences::SetInt("volume", 5);
        Restart();
        EXPECT_EQ(Preferences::GetInt("volume"), 5);
    }
}

TEST_F(PreferencesTest, AFailedWriteIsLoggedOnceAndTriedAgainAtShutdown) {
    Files::SetWriteFault([](Files::WriteStep step) { return step == Files::WriteStep::Write ? ENOSPC : 0; });
    Preferences::SetInt("volume", 3);
    RunFrames(3);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("preferences were not saved"));
    EXPECT_THROW(Preferences::Save(), FileError);

    Files::SetWriteFault(nullptr);
    Restart();
    EXPECT_EQ(Preferences::GetInt("volume"), 3);
}

} // namespace
} // namespace Testing
