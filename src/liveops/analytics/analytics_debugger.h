/*
 * Keeps one text line for each event the analytics services report and draws those that pass the
 * filter and the switches. Start subscribes to both events of each service, the handlers turn them
 * into lines, and each overlay pass filters the whole list again. A service's switch works twice:
 * while off, it stops new lines from being kept and hides the ones already there. Visibility is
 * judged from a line's text alone, so the label written into it must be the one searched for
 * later.
 */
#pragma once

#include "liveops/api/analytics.h"
#include "platform/canvas/overlay.h"
#include "platform/storage/files.h"

#include <algorithm>
#include <cctype>

namespace Tolbarrows::Data::Cloud::Analytics {

/// The testers' window over every analytics service's events, in the overlay (F9): per-service switches, a filter
/// and an export of what it shows. A line of a service it does not know is kept but never shown.
class AnalyticsDebugger final : public ::Engine::OverlayDrawer {
    List<Ref<ICloudAnalytics>> analyticsServices;
    // Lines are only added, never dropped, so the list grows for as long as the component lives.
    List<std::string> logMessages;
    Vector2 scrollPosition{0, 0};
    bool showLogs = true;
    std::string eventFilter;
    /// In the order of the services.
    std::vector<std::pair<std::string, bool>> serviceLogStatus;
    // The buttons change it in steps of 2 and keep it from falling below smallestFontSize; it has
    // no upper bound.
    int logFontSize = 14;
    bool darkBackground = false;
    bool showConfigButtons = false;
    bool enableTestLogs = false;

public:
    COMPONENT(AnalyticsDebugger, ::Engine::OverlayDrawer, SERVICE(analyticsServices), FIELD(showLogs),
              FIELD(eventFilter), FIELD(logFontSize), FIELD(darkBackground), FIELD(showConfigButtons),
              FIELD(enableTestLogs));

    static constexpr int testLogCount = 50;
    static constexpr int smallestFontSize = 10;
    static constexpr std::string_view exportFile = "FilteredLogs.txt";

    // The label both opens a kept line and is the mark by which IsVisible recognises its service,
    // so a change here alters both together. A name that is neither of the two comes back as it
    // is, without colour.
    static std::string ServiceLabel(const std::string& serviceName) {
        if (serviceName == backendAnalyticsName)
            return "<color=#FF0000>BACKEND</color>";
        if (serviceName == attributionAnalyticsName)
            return "<color=#FFA500>ATTRIBUTION</color>";
        return serviceName;
    }

    const List<std::string>& LogMessages() const { return logMessages; }
    int LogFontSize() const { return logFontSize; }
    const std::string& EventFilter() const { return eventFilter; }
    // A name that is not in the list counts as off, which is also the answer for each service
    // before Start has run. Of two entries with the same name the first decides.
    bool ServiceOn(const std::string& serviceName) const {
        for (const auto& [name, on] : serviceLogStatus)
            if (name == serviceName)
                return on;
        return false;
    }

    /// The kept lines that the filter and the switches let through, in order.
    std::vector<std::string> VisibleLines() const {
        std::vector<std::string> visible;
        for (const std::string& line : logMessages)
            if (IsVisible(line))
                visible.push_back(line);
        return visible;
    }

    /// Writes the visible lines to the data folder, in place of an earlier export. A failure reaches the engine log.
    void DownloadLogs() {
        std::string text;
        // Lines go out as they are kept, colour tags included, each ended by a newline. With
        // nothing visible the export is an empty text.
        for (const std::string& line : VisibleLines())
            text += line + "\n";
        const std::filesystem::path path = Files::DataDir() / std::string(exportFile);
        Files::Write(path, text);
        Log::Info("Logs downloaded to: " + path.string());
    }

protected:
    void Start() override {
        for (const Ref<ICloudAnalytics>& service : analyticsServices) {
            // Copied into both handlers, because this local ends with the loop pass while the
            // handlers live on.
            const std::string name = service->GetServiceName();
            // Entered before the subscriptions, because Keep drops the events of a service that
            // has no entry yet.
            serviceLogStatus.emplace_back(name, true);
            service->OnLogSimpleEvent.Subscribe(
                this, [this, name](const std::string& eventName, const std::optional<std::string>& parameterName) {
                    Keep(name, eventName, parameterName, nullptr);
                });
            service->OnLogDictionaryEvent.Subscribe(
                this, [this, name](const std::string& eventName, const AnalyticsParameters& parameters) {
                    Keep(name, eventName, std::nullopt, &parameters);
                });
        }
        // Runs after the services are entered. The test lines skip Keep, so they are stored
        // whatever the switches say, but they show only while the matching service is present and
        // on.
        if (enableTestLogs)
            AddTestLogs();
    }

    void OnGUI(::Engine::OverlayGui& gui) override {
        ::Engine::OverlayStyle header = ::Engine::OverlaySkin::Button();
        header.fontSize = 20;
        header.textColor = showLogs ? Colors::green : Colors::red;
        if (gui.Button({10, 10, 200, 50}, "<b>Analytics Logs</b>", header))
            showLogs = !showLogs;
        if (gui.Button({220, 10, 50, 50}, showConfigButtons ? "←" : "→", header))
            showConfigButtons = !showConfigButtons;
        // The two header buttons stay on screen when the log is hidden, so it can be opened again;
        // the config buttons go with the log.
        if (!showLogs)
            return;
        // Handled before the lines are drawn, so a changed switch, filter or font size already
        // counts in this pass.
        if (showConfigButtons)
            DrawConfigButtons(gui, header);
        constexpr ::Engine::OverlayRect logArea{10, 110, 820, 620};
        // Drawn before the lines, so the shade lies under the text.
        if (darkBackground) {
            ::Engine::OverlayStyle shade = ::Engine::OverlaySkin::Box();
            shade.background = Color(0, 0, 0, 0.8f);
            gui.Box(logArea, {}, shade);
        }
        DrawLines(gui, logArea);
    }

private:
    bool IsVisible(const std::string& line) const {
        // Compares without regard to case and over the whole line, label and parameters included:
        // typing "back" lets backend lines through whatever their event is called. An empty filter
        // lets all lines past this step.
        if (!eventFilter.empty() && Lower(line).find(Lower(eventFilter)) == std::string::npos)
            return false;
        const std::string backend(backendAnalyticsName);
        const std::string attribution(attributionAnalyticsName);
        // One service that is on and whose label occurs in the line is enough.
        return (ServiceOn(backend) && line.find(ServiceLabel(backend)) != std::string::npos) ||
               (ServiceOn(attribution) && line.find(ServiceLabel(attribution)) != std::string::npos);
    }

    static std::string Lower(std::string text) {
        // Works byte by byte. The cast matters because std::tolower is undefined for a negative
        // char, which bytes above 127 can be.
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // Callers fill at most one of the last two arguments: the simple handler passes a null
    // pointer, the dictionary handler no name.
    void Keep(const std::string& serviceName, const std::string& eventName,
              const std::optional<std::string>& parameterName, const AnalyticsParameters* parameters) {
        // An event that arrives while its service is off is lost; switching the service on again
        // does not bring it back.
        if (!ServiceOn(serviceName))
            return;
        std::string line = ServiceLabel(serviceName) + ": Event: " + eventName;
        if (parameterName)
            line += ", Parameter: " + *parameterName;
        if (parameters)
            line += ", Parameters: " + AnalyticsParametersText(*parameters);
        logMessages.Add(std::move(line));
    }

    void AddTestLogs() {
        static const List<std::string> names{"Login",   "ShowMenu", "StartGame", "PauseGame",   "ResumeGame",
                                             "EndGame", "ShowAd",   "ClickAd",   "PurchaseItem"};
        static const List<std::string> types{"AOA", "IV", "RV"};
        static const List<std::string> placements{"MainScreen", "LevelEnd", "Store"};
        // Even passes make backend lines and odd ones attribution lines, so the 50 split into 25
        // of each.
        for (int i = 0; i < testLogCount; ++i) {
            const std::string service(i % 2 == 0 ? backendAnalyticsName : attributionAnalyticsName);
            const std::string& name = Random::Pick(names);
            std::string line = ServiceLabel(service) + ": Event: " + name;
            // Only the two advert names get these extras. A draw of 3, for example, gives 0.0002 *
            // 3, printed as 0.0006.
            if (name == "ShowAd" || name == "ClickAd")
                line += Format(", Type: {0}, Placement: {1}, Revenue: {2:F4}", Random::Pick(types),
                               Random::Pick(placements), 0.0002 * Random::Range(1, 5));
            logMessages.Add(std::move(line));
        }
    }

    void DrawConfigButtons(::Engine::OverlayGui& gui, const ::Engine::OverlayStyle& header) {
        ::Engine::OverlayStyle square = ::Engine::OverlaySkin::Button();
        square.fontSize = 20;
        square.textColor = Colors::white;
        if (gui.Button({280, 10, 50, 50}, "■", square))
            darkBackground = !darkBackground;
        if (gui.Button({340, 10, 150, 50}, "Download Logs", header))
            DownloadLogs();
        // Drawn also when every service is off, or none could be switched on again.
        float x = 500;
        // Bound by reference, so a click changes the stored switch and not a copy.
        for (auto& [name, on] : serviceLogStatus) {
            ::Engine::OverlayStyle style = ::Engine::OverlaySkin::Button();
            style.fontSize = 15;
            style.textColor = on ? Colors::green : Colors::red;
            if (gui.Button({x, 10, 100, 50}, name + (on ? " ON" : " OFF"), style))
                on = !on;
            // Moves the size buttons along with the number of services: with two, the switches
            // stand at 500 and 610, "+" at 720 and "-" at 780.
            x += 110;
        }
        ::Engine::OverlayStyle size = ::Engine::OverlaySkin::Button();
        size.fontSize = 20;
        size.textColor = Colors::black;
        size.background = Color(0.82f, 0.82f, 0.84f, 0.95f);
        if (gui.Button({x, 10, 50, 50}, "+", size))
            logFontSize += 2;
        if (gui.Button({x + 60, 10, 50, 50}, "-", size))
            logFontSize = std::max(smallestFontSize, logFontSize - 2);
        ::Engine::OverlayStyle label = ::Engine::OverlaySkin::Label();
        label.wordWrap = false;
        gui.Label({10, 70, 150, 30}, "Filter by Event Name: ", label);
        eventFilter = gui.TextField({160, 70, 200, 30}, eventFilter, ::Engine::OverlaySkin::TextField());
    }

    void DrawLines(::Engine::OverlayGui& gui, const ::Engine::OverlayRect& area) {
        constexpr float contentWidth = 800;
        ::Engine::OverlayStyle line = ::Engine::OverlaySkin::Label();
        line.fontSize = static_cast<float>(logFontSize);
        line.wordWrap = true;
        // Filtered once for both loops. Height and drawing use the same lines and the same style,
        // so the scroll area fits what is put into it.
        const std::vector<std::string> visible = VisibleLines();
        float height = 0;
        for (const std::string& text : visible)
            height += gui.TextHeight(text, line, contentWidth);
        gui.BeginScrollView(area, scrollPosition, contentWidth, height);
        for (const std::string& text : visible)
            gui.Label(text, line);
        gui.EndScrollView();
    }
};

} // namespace Tolbarrows::Data::Cloud::Analytics
