// The shipped game, headless, told of a save that it cannot read or write: the player sees it once, in the language
// of the game, and the game plays on.

#include "session_world.h"

#include "platform/storage/files.h"
#include "platform/storage/localization.h"
#include "state/api/local_save.h"

#include <cerrno>

namespace Testing {
namespace {

using Tolbarrows::Data::Local::ILocalDataSaver;

// Makes storage fail, by a folder where a file belongs or by an injected write error, then
// compares what the screen tells with what the log holds.
struct SaveNoticeTest : RealSessionTest {
    // The fault is shared by the whole program, so it is cleared even when an ASSERT ends a test
    // early.
    ~SaveNoticeTest() override { Files::SetWriteFault({}); }

    /// How many texts on screen hold these words now.
    static int ShownCount(std::string_view words) {
        // Counts texts, not occurrences: each adds 0 or 1.
        int count = 0;
        for (const Ref<Text>& text : Scenes::FindAll<Text>())
            count += text->Owner().ActiveInHierarchy() && text->GetText().find(words) != std::string::npos;
        return count;
    }
};

TEST_F(SaveNoticeTest, AnUnreadableSaveIsToldOnScreenAndTheGamePlaysOnWithoutWritingIt) {
    // A folder of that name cannot be read as a file. It must be there before the launch reads the
    // save.
    std::filesystem::create_directories(DataDir() / "Data.json");
    Launch();
    ASSERT_TRUE(RunUntil([] { return Shown("Your saved game could not be read"); }, 20));
    EXPECT_EQ(ShownCount("could not be read"), 1);
    EXPECT_TRUE(Shown("(Is a directory)")) << "and why";
    EXPECT_EQ(Logged("The save Data.json cannot be read"), 1);
    AnswerTheAge();
    StartGame("Medium");
    EXPECT_EQ(Resolve<ISettings>()->CurrentGameLifes(), 3);
    EXPECT_GT(Resolve<ISettings>()->GetFloatProperty("Music"), 0) << "the settings have their defaults, not zero";
    // Even a save asked for outright must leave the folder as it is.
    Resolve<ILocalDataSaver>()->SaveLocalData();
    EXPECT_TRUE(std::filesystem::is_directory(DataDir() / "Data.json"));
    EXPECT_EQ(Logged("The save Data.json cannot be read"), 1) << "said once";
}

TEST_F(SaveNoticeTest, PreferencesThatCannotBeOpenedAreToldOfAndLeftInPlace) {
    std::filesystem::create_directories(DataDir() / "preferences.json");
    Launch();
    ASSERT_TRUE(RunUntil([] { return Shown("Your saved game could not be read"); }, 20));
    EXPECT_EQ(ShownCount("could not be read"), 1);
    AnswerTheAge();
    // Some frames in which a write could have replaced the folder.
    RunFrames(10);
    EXPECT_TRUE(std::filesystem::is_directory(DataDir() / "preferences.json"));
    EXPECT_EQ(Logged("The preferences could not be read"), 1);
}

TEST_F(SaveNoticeTest, AFailingSaveIsToldOnceInThePlayersLanguage) {
    Launch();
    AnswerTheAge();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Play")); }, 60));
    Localization::SetLanguage("Spanish");
    // Only the Write step fails, as on a full disk; 0 lets the other steps pass.
    Files::SetWriteFault([](Files::WriteStep step) { return step == Files::WriteStep::Write ? ENOSPC : 0; });
    Resolve<ILocalDataSaver>()->SaveLocalData();
    // The second failure is logged again but adds no second notice.
    Resolve<ILocalDataSaver>()->SaveLocalData();
    RunFrames(2);
    EXPECT_EQ(ShownCount("No se pudo guardar tu progreso"), 1);
    Files::SetWriteFault({});
    // Taking the errors empties the list, so the last check sees only the save that works.
    const auto errors = TakeErrors();
    EXPECT_GE(errors.size(), 2u);
    EXPECT_THAT(errors, testing::Each(testing::HasSubstr("not")));
    Localization::SetLanguage("English");
    Resolve<ILocalDataSaver>()->SaveLocalData();
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

} // namespace
} // namespace Testing
