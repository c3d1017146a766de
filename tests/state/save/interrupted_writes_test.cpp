#include "save_fixture.h"

#include "platform/storage/json.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace Testing {
namespace {

using Step = Files::WriteStep;

enum class Cut {
    Killed, ///< The program dies at the step, as in a crash or a power cut.
    Failed, ///< The step fails, as on a full or read-only disk.
};

struct Interruption {
    Cut cut;
    Step step;
};

std::string PrintToString(const Interruption& at) {
    constexpr const char* steps[] = {"Create", "Write", "Sync", "Rename", "SyncFolder"};
    return std::string(at.cut == Cut::Killed ? "KilledAt" : "FailedAt") + steps[static_cast<int>(at.step)];
}

struct InterruptedWriteTest : SaveTest, testing::WithParamInterface<Interruption> {
    ~InterruptedWriteTest() override { Files::SetWriteFault({}); }

    /// Runs `write` with the interruption in place. A killed write runs in a child process that dies at the step, so
    /// this process keeps its values in memory and reads the disk again as the next start would.
    void Interrupt(const std::function<void()>& write) {
        const Interruption at = GetParam();
        if (at.cut == Cut::Failed) {
            Files::SetWriteFault([at](Step step) { return step == at.step ? EIO : 0; });
            write();
            Files::SetWriteFault({});
            return;
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Files::SetWriteFault([at](Step step) {
                if (step == at.step)
                    _exit(0);
                return 0;
            });
            write();
            _exit(3); // the step never came
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer did not reach the step";
    }
};

TEST_P(InterruptedWriteTest, TheGameRestartsWithTheOldValuesOrTheNew) {
    const Interruption at = GetParam();
    // Only a cut after the rename leaves the new file: it is in place, though its folder may not be on disk yet.
    const bool renamed = at.step == Step::SyncFolder;
    StartGame(SaveStore::Legacy);
    Difficulty()->SetValue(3, false);
    Saver()->SaveLocalData();
    Preferences::SetInt("volume", 3);
    RunFrames();

    Interrupt([this] {
        Difficulty()->SetValue(4, false);
        Saver()->SaveLocalData();
    });
    Interrupt([] {
        Preferences::SetInt("volume", 4);
        try {
            Preferences::Save();
        } catch (const FileError&) {
            // The caller that must know learns of the failure so.
        }
    });
    EXPECT_EQ(Json::Parse(*Files::Read(DataDir() / "preferences.json"))["volume"].AsInt(), renamed ? 4 : 3);
    if (at.cut == Cut::Failed)
        EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("could not be written")));

    const int left = Files::RemoveStaleTemporaries(DataDir());
    EXPECT_EQ(left, at.cut == Cut::Killed && at.step != Step::Create && !renamed ? 2 : 0)
        << "a killed write leaves its temporary file, which the next start removes";
    RestartGame(SaveStore::Legacy);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    EXPECT_EQ(Difficulty()->GetValue(), renamed ? 4 : 3);
    // A failed write is tried again at shutdown, which now works.
    EXPECT_EQ(Preferences::GetInt("volume"), renamed || at.cut == Cut::Failed ? 4 : 3);
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InterruptedWriteTest,
    testing::Values(Interruption{Cut::Killed, Step::Create}, Interruption{Cut::Killed, Step::Write},
                    Interruption{Cut::Killed, Step::Sync}, Interruption{Cut::Killed, Step::Rename},
                    Interruption{Cut::Killed, Step::SyncFolder}, Interruption{Cut::Failed, Step::Create},
                    Interruption{Cut::Failed, Step::Write}, Interruption{Cut::Failed, Step::Sync},
                    Interruption{Cut::Failed, Step::Rename}, Interruption{Cut::Failed, Step::SyncFolder}),
    [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace Testing
