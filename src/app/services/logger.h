#pragma once

#include "app/api/logger.h"

namespace Tolbarrows::Utils {

/// Rich-text markup for the log console. The texts are not escaped, so markup inside them stays markup.
namespace StringExtension {

std::string Bold(std::string_view text);
std::string Italic(std::string_view text);
std::string Color(std::string_view text, std::string_view color);
std::string Size(std::string_view text, int size);

} // namespace StringExtension

/// One row of the logger's colour table.
struct LoggerColorData {
    LoggerColor colorName = LoggerColor::WHITE;
    ::Engine::Color color;

    RECORD(FIELD(colorName), FIELD(color));
};

} // namespace Tolbarrows::Utils
