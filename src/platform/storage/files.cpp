/*
 * Reads, replaces, removes and sets aside files so that a crash or a failed step leaves either the
 * old content or the new, never a half-written file under the real name. Write hands its work to
 * AtomicWrite, which fills a temporary file beside the target and renames it into place; KeepCopy
 * fills one too, but links it to a free name. Temporaries left behind by a crash are known by
 * their name and cleared by RemoveStaleTemporaries. System errors mostly end in Throw as a
 * FileError, and tests can inject them through two hooks kept behind one mutex.
 */
#include "platform/storage/files.h"

#include "platform/core/runtime.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace Engine {
namespace {

// A write's temporary file is its file's name, this and six letters of mkstemp's.
constexpr std::string_view temporaryMark = ".tmp-";

// Fail indexes this by the step's number, so the order must follow that of WriteStep. The words
// complete the message "Cannot ... <path>".
constexpr std::string_view stepNames[] = {"create", "write", "sync", "rename", "sync the folder of"};

struct FaultState {
    std::mutex mutex;
    std::function<int(Files::WriteStep)> fault;
    std::function<int(const std::filesystem::path&)> readFault;
};

// Made on first use, so a hook can be set at any time, even while other statics are being
// initialised.
FaultState& Faults() {
    static FaultState state;
    return state;
}

// The error comes as an argument because errno may be overwritten by calls made before the message
// is built.
[[noreturn]] void Throw(std::string_view action, const std::filesystem::path& path, int error) {
    throw FileError(fmt::format("Cannot {} {}: {}", action, path.string(), std::strerror(error)));
}

// Closes on every way out, so that a failed step leaks nothing.
class Descriptor {
public:
    explicit Descriptor(int value) : value(value) {}
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() {
        // A negative value is a failed open, which leaves nothing to close.
        if (value >= 0)
            close(value);
    }

    int Get() const { return value; }

private:
    int value;
};

// One write: the steps in order, each of which may be made to fail by the test hook.
class AtomicWrite {
public:
    AtomicWrite(std::filesystem::path path, std::function<int(Files::WriteStep)> fault)
        : path(std::move(path)), fault(std::move(fault)) {}
    AtomicWrite(const AtomicWrite&) = delete;
    ~AtomicWrite() {
        // Runs after a failed step too, since the exception unwinds through here. An empty name
        // means that no temporary exists, or that it has already become the real file.
        if (!temporary.empty())
            unlink(temporary.c_str());
    }

    void Run(std::string_view bytes) {
        // A bare file name has no parent, and its folder is then the current one.
        const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            Throw("make the folder", folder, error.value());

        Step(Files::WriteStep::Create);
        // mkstemp makes the file for the user alone, whatever the umask.
        std::string name = path.string() + std::string(temporaryMark) + "XXXXXX";
        // Replaces the X letters in name itself. The file lies beside its target because rename
        // cannot cross file systems.
        const Descriptor file(mkstemp(name.data()));
        if (file.Get() < 0)
            Fail(Files::WriteStep::Create, errno);
        // Set only once the file exists, so that the destructor never unlinks a name that this
        // write did not make.
        temporary = name;

        Step(Files::WriteStep::Write);
        // One call may take only part of the bytes; done moves on by what was taken, and a
        // signal's interruption just repeats the call.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t written = write(file.Get(), bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                Fail(Files::WriteStep::Write, errno);
            done += static_cast<std::size_t>(written);
        }

        Step(Files::WriteStep::Sync);
        // Has to come before the rename: otherwise a power cut could leave the real name pointing
        // to content that never reached the disk.
        if (fsync(file.Get()) != 0)
            Fail(Files::WriteStep::Sync, errno);

        Step(Files::WriteStep::Rename);
        if (rename(temporary.c_str(), path.c_str()) != 0)
            Fail(Files::WriteStep::Rename, errno);
        // The temporary name is gone now, so the destructor must not unlink it. A failure from
        // here on still throws, although readers already see the new content.
        temporary.clear();

        // Without this the rename itself may be lost in a power cut, and the old file come back.
        Step(Files::WriteStep::SyncFolder);
        const Descriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (directory.Get() < 0 || fsync(directory.Get()) != 0)
            Fail(Files::WriteStep::SyncFolder, errno);
    }

private:
    // The hook answers 0 to go on or an errno value to fail with. It runs before the step's real
    // work, so a fault at Rename leaves the old file in place.
    void Step(Files::WriteStep step) {
        if (fault)
            if (const int error = fault(step); error != 0)
                Fail(step, error);
    }

    [[noreturn]] void Fail(Files::WriteStep step, int error) { Throw(stepNames[static_cast<int>(step)], path, error); }

    std::filesystem::path path;
    std::function<int(Files::WriteStep)> fault;
    std::string temporary;
};

} // namespace

std::filesystem::path Files::DataDir() {
    return Runtime::Options().dataDir;
}

std::optional<std::string> Files::Read(const std::filesystem::path& path) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        // Only a missing file counts as nothing; other errors, such as a lack of permission,
        // throw. An empty file gives an empty string.
        if (errno == ENOENT)
            return std::nullopt;
        Throw("read", path, errno);
    }
    {
        const std::lock_guard lock(Faults().mutex);
        // Asked only after the file has opened, so a missing file stays nothing even with a hook
        // set.
        if (Faults().readFault)
            if (const int error = Faults().readFault(path); error != 0)
                Throw("read", path, error);
    }
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Throw("read", path, errno);
        // Zero bytes mean the end of the file. A short read does not, so the loop goes on until
        // then.
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

void Files::Write(const std::filesystem::path& path, std::string_view bytes) {
    std::function<int(WriteStep)> fault;
    {
        // Copied under the lock and called without it, so a slow write does not hold up others,
        // and a hook changed meanwhile affects later writes only.
        const std::lock_guard lock(Faults().mutex);
        fault = Faults().fault;
    }
    AtomicWrite(path, std::move(fault)).Run(bytes);
}

bool Files::Remove(const std::filesystem::path& path) {
    if (unlink(path.c_str()) == 0)
        return true;
    // A file already gone is no error, and the answer tells the two cases apart.
    if (errno == ENOENT)
        return false;
    Throw("remove", path, errno);
}

std::filesystem::path Files::SetAside(const std::filesystem::path& path) {
    // Tries numbers upwards until one is free: with save.json.damaged-1 taken, the file becomes
    // save.json.damaged-2. A missing source fails with ENOENT and throws.
    for (int number = 1;; ++number) {
        std::filesystem::path kept = path;
        kept += fmt::format(".damaged-{}", number);
        // RENAME_NOREPLACE takes the name only if it is free, with no gap in which another could take it.
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0)
            return kept;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL)
            Throw("set aside", path, errno);
        // A file system that cannot refuse to replace: look first.
        std::error_code error;
        const bool taken = std::filesystem::exists(kept, error);
        if (error)
            Throw("set aside", path, error.value());
        if (taken)
            continue;
        if (rename(path.c_str(), kept.c_str()) == 0)
            return kept;
        Throw("set aside", path, errno);
    }
}

// Saves the bytes given, not the file at path, which is neither read nor changed. The folder must
// exist already, as mkstemp fails without it.
std::filesystem::path Files::KeepCopy(const std::filesystem::path& path, std::string_view bytes) {
    // Written whole under a temporary name first, then linked to a free name: a crash never leaves half a copy, and
    // link, unlike rename, refuses a name that is taken.
    std::string temporary = path.string() + std::string(temporaryMark) + "XXXXXX";
    {
        const Descriptor file(mkstemp(temporary.data()));
        if (file.Get() < 0)
            Throw("keep a copy of", path, errno);
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t written = write(file.Get(), bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0) {
                // Kept before unlink, which may change errno and so falsify the message.
                const int error = errno;
                unlink(temporary.c_str());
                Throw("keep a copy of", path, error);
            }
            done += static_cast<std::size_t>(written);
        }
        if (fsync(file.Get()) != 0) {
            const int error = errno;
            unlink(temporary.c_str());
            Throw("keep a copy of", path, error);
        }
    }
    for (int number = 1;; ++number) {
        std::filesystem::path kept = path;
        kept += fmt::format(".damaged-{}", number);
        // Both names now mean the same file, so removing the temporary one leaves the copy whole.
        if (link(temporary.c_str(), kept.c_str()) == 0) {
            unlink(temporary.c_str());
            return kept;
        }
        if (errno == EEXIST)
            continue;
        const int error = errno;
        unlink(temporary.c_str());
        Throw("keep a copy of", path, error);
    }
}

// A write still under way has a temporary of this same form, so call this only while nothing
// writes in the folder. A folder that is missing or cannot be opened gives 0, and an error on the
// way ends the walk with the count so far.
int Files::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::size_t mark = name.rfind(temporaryMark);
        // The name must have something before the mark and exactly six characters after it:
        // "a.json.tmp-Ab12Cd" has the mark at 6 and 6 + 5 + 6 = 17 characters, and so matches.
        // Searching from the end copes with a file whose own name contains the mark.
        if (mark == std::string::npos || mark == 0 || name.size() != mark + temporaryMark.size() + 6)
            continue;
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && unlink(entry->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

// An empty function takes the hook away again, here and in SetReadFault.
void Files::SetWriteFault(std::function<int(WriteStep)> fault) {
    const std::lock_guard lock(Faults().mutex);
    Faults().fault = std::move(fault);
}

void Files::SetReadFault(std::function<int(const std::filesystem::path&)> fault) {
    const std::lock_guard lock(Faults().mutex);
    Faults().readFault = std::move(fault);
}

} // namespace Engine
