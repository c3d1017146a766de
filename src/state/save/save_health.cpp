/*
 * Holds one run's memory of save trouble in a single engine-owned object that the free functions
 * reach through State(). Readers report files that must be left alone, writers ask before they
 * write and report the outcome, and listeners get a notice only when a condition first appears.
 */
#include "state/save/save_health.h"

#include <map>
#include <set>

namespace Tolbarrows::Data::Local {

namespace {

// One a run: the engine makes it when the save first needs it and drops it with the run.
class SaveHealthState final : public System {
public:
    std::map<std::filesystem::path, std::string> protectedFiles;
    std::set<std::filesystem::path> withheld;
    bool toldUnreadable = false;
    bool failing = false;
    Event<SaveHealth::Notice, std::string> onNotice;
    List<std::pair<SaveHealth::Notice, std::string>> unshown;

    void Raise(SaveHealth::Notice notice, std::string reason) {
        // Without a listener the event would be lost, so the notice is queued for TakeUnshown.
        if (onNotice.ListenerCount() == 0)
            unshown.Add({notice, reason});
        onNotice(notice, std::move(reason));
    }

    void Step(Phase phase) override {
        if (phase == Phase::Release)
            onNotice.Clear();
    }
};

SaveHealthState& State() {
    return Runtime::Get<SaveHealthState>();
}

} // namespace

void SaveHealth::Protect(const std::filesystem::path& path, std::string reason) {
    // Recorded even when the notice was given before; only the telling is limited to once.
    State().protectedFiles.insert_or_assign(path, reason);
    TellUnreadable(std::move(reason));
}

void SaveHealth::TellUnreadable(std::string reason) {
    SaveHealthState& state = State();
    if (state.toldUnreadable)
        return;
    state.toldUnreadable = true;
    state.Raise(Notice::Unreadable, std::move(reason));
}

std::string SaveHealth::WhyProtected(const std::filesystem::path& path) {
    const SaveHealthState& state = State();
    const auto found = state.protectedFiles.find(path);
    return found == state.protectedFiles.end() ? std::string() : found->second;
}

bool SaveHealth::FirstWithheld(const std::filesystem::path& path) {
    // insert reports true only for a path not yet in the set.
    return State().withheld.insert(path).second;
}

void SaveHealth::SaveFailed() {
    SaveHealthState& state = State();
    if (state.failing)
        return;
    state.failing = true;
    state.Raise(Notice::SaveFailed, {});
}

void SaveHealth::SaveSucceeded() {
    // Rearms the notice for the next failure.
    State().failing = false;
}

Event<SaveHealth::Notice, std::string>& SaveHealth::OnNotice() {
    return State().onNotice;
}

List<std::pair<SaveHealth::Notice, std::string>> SaveHealth::TakeUnshown() {
    return std::exchange(State().unshown, {});
}

} // namespace Tolbarrows::Data::Local
