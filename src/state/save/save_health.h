#pragma once

#include "prelude.h"

#include <filesystem>

namespace Tolbarrows::Data::Local {

/// What this run knows is wrong with the save, and what the player is told of it. A file that could not be read is
/// never written in the same run, since its values never reached the game. Each notice is raised once per run of
/// failures: a save that fails is told once, and again only after one has worked.
namespace SaveHealth {

enum class Notice {
    Unreadable, ///< The save could not be read; the game plays on without it.
    SaveFailed, ///< A save could not be written; the earlier one stays.
};

/// Keeps the file as it is for the rest of the run, and tells the player once why the save was not read.
void Protect(const std::filesystem::path& path, std::string reason);
/// Tells the player once that the save was not read, when the file itself could be kept aside.
void TellUnreadable(std::string reason);
/// Why the file must not be written in this run; empty if it may be.
std::string WhyProtected(const std::filesystem::path& path);
/// True the first time in the run that a write of this file is left out, so that the log says so once.
bool FirstWithheld(const std::filesystem::path& path);

void SaveFailed();
void SaveSucceeded();

/// Each notice when it happens, with the reason for `Unreadable`.
Event<Notice, std::string>& OnNotice();
/// The notices raised before anything could show them, in order; taking them empties the list.
List<std::pair<Notice, std::string>> TakeUnshown();

} // namespace SaveHealth

} // namespace Tolbarrows::Data::Local
