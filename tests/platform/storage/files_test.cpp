/*
 * The tests check how files in the data folder are read, replaced, kept when damaged and cleaned
 * up. Their main concern is that a write which is interrupted leaves either the whole old file or
 * the whole new one. For this they install a fault callback that is asked at each step of a write,
 * and that either returns an error or ends a forked process on the spot. The callback stays
 * installed for later writes until it is replaced or cleared.
 */
#include "support/engine_test.h"

#include "platform/storage/files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Testing {
namespace {

using Files::WriteStep;

class FilesTest : public EngineTest {
protected:
    // A callback left by a test refers to that test's locals and would also break the writes of
    // the next one.
    ~FilesTest() override { Files::SetWriteFault(nullptr); }

    std::filesystem::path Folder() const { return DataDir() / "saves"; }
    std::filesystem::path Target() const { return Folder() / "slot1.json"; }

    // Sorted because a directory is listed in no fixed order. Subfolders are named but not
    // entered.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(FilesTest, WritesReadsReplacesAndRemovesFilesOfTheDataFolder) {
    EXPECT_EQ(Files::DataDir(), DataDir());
    EXPECT_EQ(Files::Read(Target()), std::nullopt);

    Files::Write(Target(), "first");
    EXPECT_EQ(Files::Read(Target()), "first");
    // The length of 18 keeps the zero byte and what follows; without it the string would stop
    // after "second".
    Files::Write(Target(), std::string("second\0with a zero", 18));
    EXPECT_EQ(Files::Read(Target()), std::string("second\0with a zero", 18));

    struct stat status{};
    ASSERT_EQ(stat(Target().c_str(), &status), 0);
    // Only the owner may read and write the file; the mask drops the bits that tell the file's
    // type.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"slot1.json"});

    EXPECT_TRUE(Files::Remove(Target()));
    EXPECT_FALSE(Files::Remove(Target()));
    EXPECT_EQ(Files::Read(Target()), std::nullopt);
}

TEST_F(FilesTest, AFileThatCannotBeReadIsAnErrorThatNamesIt) {
    // A missing file reads as no value, but any other failure must throw. A folder in the file's
    // place fails for every user, whereas permission bits would not stop root.
    std::filesystem::create_directories(Target());
    try {
        (void)Files::Read(Target());
        FAIL() << "A folder was read as a file";
    } catch (const FileError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(Target().string()));
        EXPECT_THAT(error.what(), testing::HasSubstr(std::strerror(EISDIR)));
    }
}

// The last field tells whether the rename had already been done when the step failed.
struct FaultCase {
    WriteStep step;
    int error;
    bool leavesNewFile;
};

TEST_F(FilesTest, AFileWriteThatFailsAtEachOfItsStepsLeavesTheOldFileOrTheNewOne) {
    const FaultCase cases[] = {
        {WriteStep::Create, EACCES, false}, {WriteStep::Write, ENOSPC, false},  {WriteStep::Sync, EIO, false},
        {WriteStep::Rename, EXDEV, false},  {WriteStep::SyncFolder, EIO, true},
    };
    for (const FaultCase& fault : cases) {
        SCOPED_TRACE(static_cast<int>(fault.step));
        // Clears the fault of the round before, which would otherwise make the write of "old"
        // fail.
        Files::SetWriteFault(nullptr);
        Files::Write(Target(), "old");
        // Returning an errno value makes that step fail with it; 0 lets the write go on.
        Files::SetWriteFault([&](WriteStep step) { return step == fault.step ? fault.error : 0; });
        try {
            Files::Write(Target(), "new");
            ADD_FAILURE() << "The write did not fail";
        } catch (const FileError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(Target().string()));
            EXPECT_THAT(error.what(), testing::HasSubstr(std::strerror(fault.error)));
        }
        // SyncFolder comes after the rename, so the write reports an error although the new
        // content is in place. A caller cannot take a FileError to mean that the old file is still
        // there.
        EXPECT_EQ(Files::Read(Target()), fault.leavesNewFile ? "new" : "old");
        // No temporary file is left behind.
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"slot1.json"});
    }
}

TEST_F(FilesTest, AFileWriteThatIsKilledAtEachOfItsStepsLeavesTheOldFileOrTheNewOne) {
    for (const WriteStep killedAt :
         {WriteStep::Create, WriteStep::Write, WriteStep::Sync, WriteStep::Rename, WriteStep::SyncFolder}) {
        SCOPED_TRACE(static_cast<int>(killedAt));
        Files::Write(Target(), "old");
        const std::filesystem::path target = Target();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // _exit ends the child without destructors or other cleanup, so the folder stays as a
            // sudden death would leave it. The callback is asked before its step is done: stopping
            // at Rename leaves "old", stopping at SyncFolder leaves "new".
            Files::SetWriteFault([killedAt](WriteStep step) {
                if (step == killedAt)
                    _exit(0);
                return 0;
            });
            Files::Write(target, "new");
            // Reached only if the write went through without stopping at the step; the exit code 1
            // then fails the check in the parent.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "The child was not stopped at its step";
        // The folder's names are not compared here, since a process that is stopped cannot remove
        // its own temporary file.
        EXPECT_EQ(Files::Read(Target()), killedAt == WriteStep::SyncFolder ? "new" : "old");

        // A later write is unharmed by what the dead one left.
        Files::Write(Target(), "after");
        EXPECT_EQ(Files::Read(Target()), "after");
    }
}

TEST_F(FilesTest, SetAsideKeepsEachDamagedFileUnderANewName) {
    Files::Write(Target(), "damaged once");
    // The file is moved, not copied, and takes the first number that is free. With nothing left to
    // move, the last call of this test throws.
    EXPECT_EQ(Files::SetAside(Target()), Folder() / "slot1.json.damaged-1");
    Files::Write(Target(), "damaged twice");
    EXPECT_EQ(Files::SetAside(Target()), Folder() / "slot1.json.damaged-2");

    EXPECT_EQ(Files::Read(Target()), std::nullopt);
    EXPECT_EQ(Files::Read(Folder() / "slot1.json.damaged-1"), "damaged once");
    EXPECT_EQ(Files::Read(Folder() / "slot1.json.damaged-2"), "damaged twice");
    EXPECT_THROW(Files::SetAside(Target()), FileError);
}

TEST_F(FilesTest, KeepCopyKeepsTheBytesBesideTheFileAndLeavesItInPlace) {
    Files::Write(Target(), "as it was");
    // Written by hand to show that the number comes from the names in the folder and not from a
    // counter.
    Files::Write(Folder() / "slot1.json.damaged-1", "earlier");
    EXPECT_EQ(Files::KeepCopy(Target(), "as it was"), Folder() / "slot1.json.damaged-2");
    EXPECT_EQ(Files::Read(Target()), "as it was");
    EXPECT_EQ(Files::Read(Folder() / "slot1.json.damaged-1"), "earlier") << "a kept file is never replaced";
    EXPECT_EQ(Files::Read(Folder() / "slot1.json.damaged-2"), "as it was");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"slot1.json", "slot1.json.damaged-1", "slot1.json.damaged-2"}))
        << "no temporary file is left";
}

TEST_F(FilesTest, TheStaleTemporaryFilesOfInterruptedWritesAreRemovedAndNothingElse) {
    // A temporary name is a file name, ".tmp-" and exactly six letters or digits. The others miss
    // this by one character after the dash, by seven, or by having no name in front. The "cache"
    // entries show that subfolders are searched too.
    const std::vector<std::string> ours = {"slot1.json.tmp-a1B2c3", "preferences.json.tmp-XYZ123",
                                           "cache/v.mp4.tmp-000000"};
    const std::vector<std::string> others = {"slot1.json", "notes.tmp-1", ".tmp-abcdef", "slot1.json.tmp-abcdefg",
                                             "cache/v.mp4"};
    for (const std::string& name : ours)
        Files::Write(Folder() / name, "part");
    for (const std::string& name : others)
        Files::Write(Folder() / name, "keep");
    // "folder" has six letters, so the name fits the pattern and is spared only because it is a
    // directory.
    std::filesystem::create_directories(Folder() / "kept.tmp-folder");
    EXPECT_EQ(Files::RemoveStaleTemporaries(Folder()), 3);
    for (const std::string& name : ours)
        EXPECT_FALSE(std::filesystem::exists(Folder() / name)) << name;
    for (const std::string& name : others)
        EXPECT_EQ(Files::Read(Folder() / name), "keep") << name;
    EXPECT_TRUE(std::filesystem::is_directory(Folder() / "kept.tmp-folder"));
    EXPECT_EQ(Files::RemoveStaleTemporaries(DataDir() / "no such folder"), 0);
}

} // namespace
} // namespace Testing
