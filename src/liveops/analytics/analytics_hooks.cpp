/*
 * Offers scene objects and game code two separate routes for analytics events. The small
 * components call one shared Send from a lifecycle hook, which passes the event to the analytics
 * manager with the service to leave out. The service class bypasses that manager: it prefixes the
 * name, records the event if asked to, and then hands it to the engine's analytics. Its record is
 * created on first use and holds values as text.
 */
#include "app/api/session.h"
#include "liveops/analytics/checkable_events_analytics.h"
#include "liveops/api/analytics.h"
#include "platform/services/analytics_log.h"
#include "platform/storage/json.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/view.h"

#include <algorithm>

namespace Tolbarrows::Data::Cloud::Analytics {

/// Sends a name-only event to every analytics service but one. Nothing checks the name; in a level opened without
/// the game's services it sends nothing.
class CloudAnalyticsCustomEvent : public Component {
protected:
    Ref<IAnalyticsManager> analyticsManager;
    std::string customEventName;
    // The service to leave out, attribution unless the object names another.
    std::string ignoreAnalyticsID{attributionAnalyticsName};

    void Send() {
        // Passes the ignored service as a list of one; the event carries no parameters.
        if (analyticsManager)
            analyticsManager->LogEvent(customEventName, List<std::string>{ignoreAnalyticsID});
    }

public:
    COMPONENT(CloudAnalyticsCustomEvent, Component, OPTIONAL_SERVICE(analyticsManager), FIELD(customEventName),
              FIELD(ignoreAnalyticsID));
};

/// When its object is enabled.
class CloudAnalyticsCustomEventOnEnable final : public CloudAnalyticsCustomEvent {
public:
    COMPONENT(CloudAnalyticsCustomEventOnEnable, CloudAnalyticsCustomEvent);

protected:
    // Sends again at each enabling, so an object switched on twice reports twice.
    void OnEnable() override { Send(); }
};

/// When its object is disabled.
class CloudAnalyticsCustomEventOnDisable final : public CloudAnalyticsCustomEvent {
public:
    COMPONENT(CloudAnalyticsCustomEventOnDisable, CloudAnalyticsCustomEvent);

protected:
    void OnDisable() override { Send(); }
};

/// When it starts.
class CloudAnalyticsCustomEventOnStart final : public CloudAnalyticsCustomEvent {
public:
    COMPONENT(CloudAnalyticsCustomEventOnStart, CloudAnalyticsCustomEvent);

protected:
    void Start() override { Send(); }
};

} // namespace Tolbarrows::Data::Cloud::Analytics

namespace Tolbarrows::Analytics {

struct JsonEventItem {
    std::string parameterName;
    // Text whatever the parameter's type was; CustomEvent converts it before it gets here.
    std::string value;

    RECORD(FIELD(parameterName), FIELD(value));
};

struct JsonEvent {
    std::string eventName;
    List<JsonEventItem> fields;

    RECORD(FIELD(eventName), FIELD(fields));
};

struct JsonAnalytics {
    List<JsonEvent> AllEvents;

    RECORD(FIELD(AllEvents));

    // The keys are spelled out by hand, so a renamed field must be changed here too. One event
    // "Open" with a parameter "level" of 3 becomes an AllEvents array holding an eventName "Open"
    // and a fields array with parameterName "level" and value "3".
    Json ToJson() const {
        Json events = Json::MakeArray();
        for (const JsonEvent& event : AllEvents) {
            Json fields = Json::MakeArray();
            for (const JsonEventItem& item : event.fields)
                fields.Add(Json::MakeObject({{"parameterName", item.parameterName}, {"value", item.value}}));
            events.Add(Json::MakeObject({{"eventName", event.eventName}, {"fields", std::move(fields)}}));
        }
        return Json::MakeObject({{"AllEvents", std::move(events)}});
    }
};

/// Sends to the engine's analytics under a prefix, and can keep each event as JSON for a look in the log.
class AnalyticsService final : public Component, public virtual IAnalyticsService {
    bool eventsToJson = false;
    // Empty until Recorded first runs, so a service that neither records nor is asked for its
    // events holds none.
    std::optional<JsonAnalytics> jsonAnalytycs;
    std::string prefix;

public:
    COMPONENT(AnalyticsService, Component, FIELD(eventsToJson), FIELD(prefix), OPERATION(DebugJSON));

    void Initialize() override {}
    void End() override {}

    void CustomEvent(std::string eventName, ::Tolbarrows::Data::Cloud::Analytics::AnalyticsParameters data) override {
        const std::string fullName = prefix + eventName;
        // Converted once, because the record and the engine call take the same texts.
        std::vector<std::pair<std::string, std::string>> texts;
        for (const auto& [name, value] : data)
            texts.emplace_back(name, ::Tolbarrows::Data::Cloud::Analytics::AnalyticsValueText(value));
        // While this is on, the record grows with each event and is not cleared here. It takes the
        // full name, prefix included, as the engine does.
        if (eventsToJson) {
            JsonEvent event{fullName, {}};
            for (const auto& [name, text] : texts)
                event.fields.Add({name, text});
            Recorded().AllEvents.Add(std::move(event));
        }
        EngineAnalytics::CustomEvent(fullName, texts);
    }

    void SimpleEvent(std::string eventName) override {
        const std::string fullName = prefix + eventName;
        if (eventsToJson)
            Recorded().AllEvents.Add({fullName, {}});
        EngineAnalytics::CustomEvent(fullName);
    }

    void DebugJSON() {
        // Logs nothing while recording is off. With it on but no event sent yet, the log shows an
        // empty AllEvents array.
        if (eventsToJson)
            Log::Info("Analytics=" + Recorded().ToJson().Dump());
    }

    // Not const, since reading may create the record.
    const JsonAnalytics& Events() { return Recorded(); }

private:
    // The one way to the record, which makes it on the first call; callers need no test of their
    // own.
    JsonAnalytics& Recorded() {
        if (!jsonAnalytycs)
            jsonAnalytycs.emplace();
        return *jsonAnalytycs;
    }
};

/// Sends nothing when its view shows or hides; kept so that screens that hold it keep working.
class SendAnalyticsEvents_View final : public Component {
    Ref<::Tolbarrows::Views::View> view;
    std::string viewName;
    bool sendEvents = true;

public:
    COMPONENT(SendAnalyticsEvents_View, Component, FIELD(view), FIELD(viewName), FIELD(sendEvents));

protected:
    void Awake() override {
        // A view set on the component wins; otherwise the one on its own object is taken. With
        // neither, nothing is subscribed.
        if (!view)
            view = Owner().Find<::Tolbarrows::Views::View>();
        if (view) {
            view->OnShow.Subscribe(this, [] {});
            view->OnHide.Subscribe(this, [] {});
        }
    }
};

} // namespace Tolbarrows::Analytics
