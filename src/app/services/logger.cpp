/*
 * Wraps text in rich-text tags and sends it to the engine's log behind one on/off switch. Plain
 * and titled messages first look up their colour in a table of rows, and the string found goes
 * straight into the colour tag. Warnings and errors skip the markup and go out as they came.
 */
#include "app/services/logger.h"

#include <algorithm>

namespace Tolbarrows::Utils {

std::string StringExtension::Bold(std::string_view text) {
    return "<b>" + std::string(text) + "</b>";
}

std::string StringExtension::Italic(std::string_view text) {
    return "<i>" + std::string(text) + "</i>";
}

std::string StringExtension::Color(std::string_view text, std::string_view color) {
    return Format("<color={0}>{1}</color>", color, text);
}

std::string StringExtension::Size(std::string_view text, int size) {
    return Format("<size={0}>{1}</size>", size, text);
}

/// The titled, coloured log of the live-operations and save code. Its fields do not change once loaded, so the
/// back-end's callbacks may log from their own thread.
class QLogger final : public Component, public virtual IQLogger {
    List<LoggerColorData> colors;
    bool logEnabled = true;
    // The lower-case name of the enum's zero value. It is a colour name where the table yields a
    // hex code, and both forms end up in the same tag.
    std::string defaultColor = Strings::ToLower(ToString(LoggerColor{}));

public:
    COMPONENT(QLogger, Component, FIELD(colors), FIELD(logEnabled), FIELD(defaultColor));

    bool Enabled() const override { return logEnabled; }
    void SetEnabled(bool enabled) override { logEnabled = enabled; }

    // The console of this engine links no line to an object, so the context is not written.
    void Log(std::string text, LoggerColor color, Ref<SceneObject>) override {
        if (logEnabled)
            Engine::Log::Debug(StringExtension::Color(text, GetColor(color)));
    }

    void LogWithTitle(std::string title, std::string text, LoggerColor color, Ref<SceneObject>) override {
        if (!logEnabled)
            return;
        const std::string titleColor = GetColor(color);
        // Bold is innermost, then size 12, then colour. The separator stays outside the tags, so
        // it takes neither colour nor size.
        Engine::Log::Debug(StringExtension::Color(StringExtension::Size(StringExtension::Bold(title), 12), titleColor) +
                           " : " + StringExtension::Color(text, GetColor(color)));
    }

    void LogWarning(std::string text) override {
        if (logEnabled)
            Engine::Log::Warning(text);
    }

    void LogError(std::string text) override {
        if (logEnabled)
            Engine::Log::Error(text);
    }

private:
    std::string GetColor(LoggerColor color) const {
        const int row = colors.FindIndex([color](const LoggerColorData& data) { return data.colorName == color; });
        if (row < 0)
            return defaultColor;
        // Clamping keeps a channel to two hex digits: 0.2 gives 51 and prints as 33, while 2 gives
        // 510, which would print as 1FE, and is cut to FF.
        const auto channel = [](float value) { return std::clamp(Maths::RoundToInt(value * 255), 0, 255); };
        const ::Engine::Color found = colors[row].color;
        return Format("#{0:X2}{1:X2}{2:X2}", channel(found.r), channel(found.g), channel(found.b));
    }
};

} // namespace Tolbarrows::Utils
