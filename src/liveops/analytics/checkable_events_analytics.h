/*
 * Holds a list that pairs progress flags with puzzle names, and offers operations to print it,
 * remove its duplicates and export it as JSON. Printing and exporting write to the log and leave
 * the list unchanged. On Awake it subscribes to the flags that the provider can find, using the
 * list as it stands then.
 */
#pragma once

#include "app/api/session.h"
#include "platform/storage/json.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"

#include <algorithm>

namespace Tolbarrows::Analytics {

struct CheckableEventAnalyticsData {
    std::string checkableEvent;
    std::string puzleName;

    // ExportData writes these two names as its own literals, so a rename here does not reach the
    // exported keys.
    RECORD(FIELD(checkableEvent), FIELD(puzleName));

    // The key of an entry: RemoveDuplicates compares it and Awake looks the flag up by it.
    const std::string& Name() const { return checkableEvent; }
    const std::string& PuzleName() const { return puzleName; }
};

/// Lists the progress flags of the puzzles for the designers' tools. It listens to them and sends nothing.
class CheckableEventsAnalytics final : public Component {
    Ref<IGameRestarter> gameRestarter;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ISettings> settings;
    List<CheckableEventAnalyticsData> checkableEvents;

public:
    COMPONENT(CheckableEventsAnalytics, Component, OPTIONAL_SERVICE(gameRestarter),
              OPTIONAL_SERVICE(checkableEventsProvider), OPTIONAL_SERVICE(settings), FIELD(checkableEvents),
              OPERATION(PrintCheckableEvents), OPERATION(RemoveDuplicates), OPERATION(ExportData));

    const List<CheckableEventAnalyticsData>& CheckableEvents() const { return checkableEvents; }
    /// In place of the whole list, as the designers' tools fill it.
    void SetCheckableEvents(List<CheckableEventAnalyticsData> events) { checkableEvents = std::move(events); }

    void PrintCheckableEvents() {
        std::string result = "Result = ";
        // Prints puzzle names only, each followed by a comma, as in "Result = a,b,".
        for (const CheckableEventAnalyticsData& entry : checkableEvents)
            result += entry.PuzleName() + ",";
        Log::Info(result);
    }

    // The first entry for a flag wins, even if a later one names another puzzle: (A, p1), (B, p2),
    // (A, p3) becomes (A, p1), (B, p2).
    void RemoveDuplicates() {
        List<CheckableEventAnalyticsData> kept;
        std::vector<std::string> seen;
        for (const CheckableEventAnalyticsData& entry : checkableEvents)
            if (std::ranges::find(seen, entry.Name()) == seen.end()) {
                seen.push_back(entry.Name());
                kept.Add(entry);
            }
        // Replaced only after the loop, which is still reading the old list.
        checkableEvents = std::move(kept);
    }

    void ExportData() {
        ::Engine::Json data = ::Engine::Json::MakeArray();
        // Keeps the list's order and its duplicates; an empty list gives an empty "data" array.
        for (const CheckableEventAnalyticsData& entry : checkableEvents)
            data.Add(
                ::Engine::Json::MakeObject({{"checkableEvent", entry.checkableEvent}, {"puzleName", entry.puzleName}}));
        Log::Info("json = " + ::Engine::Json::MakeObject({{"data", std::move(data)}}).Dump());
    }

protected:
    void Awake() override {
        if (!checkableEventsProvider)
            return;
        // Flags unknown to the provider are skipped. Entries set after this point get no
        // subscription.
        for (const CheckableEventAnalyticsData& entry : checkableEvents)
            if (const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(entry.Name()))
                event->OnAchieve.Subscribe(this, [] {});
    }
};

} // namespace Tolbarrows::Analytics
