#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

/// Texts by key in the current language. An empty key gives empty text; a key without translation gives the key
/// followed by " - NT -", which is also how a missing text shows up on screen.
class ILocalizationService : public virtual Object {
public:
    /// After every `SetLanguage`.
    Event<> OnChangeLanguage;

    virtual std::string GetLocalizedText(std::string key) = 0;
    virtual std::string CurrentLanguage() const = 0;
    virtual bool ExistsTranslation(std::string key) = 0;
    /// By the game's number of a language, which the "Language" setting stores.
    virtual void SetLanguage(int languageID) = 0;
    virtual int GetLanguageID(std::string language) = 0;
};

/// Turns a localisation term into the text to show; kinds differ in how they dress the translation.
class Localizer : public Component {
protected:
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(Localizer, Component, SERVICE(localizationService));

    virtual std::string GetText(std::string localizationTerm) = 0;
};

} // namespace Tolbarrows::Utils
