#pragma once

#include "platform/core/event.h"
#include "platform/core/list.h"

#include <optional>
#include <string>

/// The texts of content/texts/LANGUAGE/*.yaml, each file a map of key to text.
namespace Engine::Localization {

/// In the order of the project file. The first is the one that the game starts in.
List<std::string> Languages();
std::string Language();
/// Answers false, and changes nothing, for a language that the project lacks.
bool SetLanguage(const std::string& language);
Event<>& OnLanguageChanged();

/// In the current language. Nothing if it has no such key.
std::optional<std::string> Translate(const std::string& key);

} // namespace Engine::Localization
