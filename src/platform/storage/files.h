#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

/// A file could not be read or written. The text names the file and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Files {

/// Where saves, preferences and caches live. It need not exist yet.
std::filesystem::path DataDir();

/// Nothing if the file does not exist. Throws `FileError` if it exists and cannot be read.
std::optional<std::string> Read(const std::filesystem::path& path);
/// Replaces the file, making its folder if need be. A failure or a crash at any point leaves the old file or the new
/// one. Only the user can read it. Throws `FileError`.
void Write(const std::filesystem::path& path, std::string_view bytes);
/// Answers whether there was such a file. Throws `FileError`.
bool Remove(const std::filesystem::path& path);
/// Keeps a file that cannot be understood under a new name beside it, and answers that name. Throws `FileError`.
std::filesystem::path SetAside(const std::filesystem::path& path);
/// Keeps these bytes, the file as it was, beside it under the name that `SetAside` would give, and answers that name;
/// the file itself stays. Throws `FileError`.
std::filesystem::path KeepCopy(const std::filesystem::path& path, std::string_view bytes);
/// Removes what a write cut short by a crash left in the folder and the folders below it, and answers how many.
/// Only files of our own naming go; a failure to remove one is not an error.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

enum class WriteStep { Create, Write, Sync, Rename, SyncFolder };
/// For tests: called before each step of a write. If it answers an `errno` other than 0, the step fails with that.
void SetWriteFault(std::function<int(WriteStep)> fault);
/// For tests: called before each read of an existing file. If it answers an `errno` other than 0, the read fails with
/// that, as for a file that the user may not open.
void SetReadFault(std::function<int(const std::filesystem::path&)> fault);

} // namespace Files

} // namespace Engine
