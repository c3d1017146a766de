#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

/// The colours of a logged line; the logger's designer table maps each to a colour.
ENUM(LoggerColor, WHITE = 0, YELLOW = 1, BLUE = 2, GREEN = 3, RED = 4);

/// The live-operations log: titled, coloured lines in rich-text markup. Every call is dropped while it is disabled.
class IQLogger : public virtual Object {
public:
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Log(std::string text, LoggerColor color = LoggerColor::WHITE, Ref<SceneObject> context = {}) = 0;
    virtual void LogWithTitle(std::string title, std::string text, LoggerColor color = LoggerColor::WHITE,
                              Ref<SceneObject> context = {}) = 0;
    virtual void LogWarning(std::string text) = 0;
    virtual void LogError(std::string text) = 0;
};

} // namespace Tolbarrows::Utils
