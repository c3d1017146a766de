#include "app/api/localization.h"
#include "platform/canvas/text.h"
#include "platform/storage/localization.h"

#include <stdexcept>

namespace Tolbarrows::Utils {
namespace {

/// Thrown for a translation whose placeholders do not fit the texts given for them.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& pattern)
        : std::runtime_error("The text \"" + pattern + "\" does not fit its arguments") {}
};

/// Fills the placeholders as `Format` does, but refuses a pattern with a placeholder beyond the arguments, a brace
/// that opens nothing or closes nothing, where `Format` would leave such text as it stands.
std::string FormatStrictly(std::string_view pattern, std::initializer_list<FormatArgument> arguments) {
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        const char character = pattern[index];
        if ((character == '{' || character == '}') && index + 1 < pattern.size() && pattern[index + 1] == character) {
            ++index;
            continue;
        }
        if (character == '}')
            throw FormatError(std::string(pattern));
        if (character != '{')
            continue;
        const std::size_t close = pattern.find('}', index);
        if (close == std::string_view::npos)
            throw FormatError(std::string(pattern));
        const std::string_view inside = pattern.substr(index + 1, close - index - 1);
        const std::optional<int> number = Strings::ParseInt(inside.substr(0, inside.find_first_of(",:")));
        if (!number || *number < 0 || *number >= static_cast<int>(arguments.size()))
            throw FormatError(std::string(pattern));
        index = close;
    }
    return FormatList(pattern, arguments);
}

} // namespace

/// A language the game numbers: the "Language" setting stores the number, the texts know the name.
struct Language {
    int languageID = 0;
    std::string languageName;

    RECORD(FIELD(languageID), FIELD(languageName));
};

/// The texts of the current language, with the game's numbering of languages. The first table row that matches wins
/// both ways.
class LocalizationService final : public Component, public virtual ILocalizationService {
    List<Language> languages;

public:
    COMPONENT(LocalizationService, Component, FIELD(languages));

    std::string GetLocalizedText(std::string key) override {
        if (key.empty())
            return {};
        const std::string translation = Translation(key);
        return translation.empty() ? key + " - NT -" : translation;
    }

    std::string CurrentLanguage() const override { return Localization::Language(); }

    bool ExistsTranslation(std::string key) override { return !key.empty() && !Translation(key).empty(); }

    void SetLanguage(int languageID) override {
        const int row =
            languages.FindIndex([languageID](const Language& language) { return language.languageID == languageID; });
        // A number that the table lacks names no language, so the texts stay in the current one.
        if (row >= 0 && !Localization::SetLanguage(languages[row].languageName))
            Log::Warning("LocalizationService: the texts have no language \"" + languages[row].languageName + "\"");
        OnChangeLanguage();
    }

    int GetLanguageID(std::string language) override {
        const int row =
            languages.FindIndex([&language](const Language& entry) { return entry.languageName == language; });
        return row < 0 ? 0 : languages[row].languageID;
    }

private:
    static std::string Translation(const std::string& key) { return Localization::Translate(key).value_or(""); }
};

/// The plain translation.
class DefaultLocalization final : public Localizer {
public:
    COMPONENT(DefaultLocalization, Localizer);

    std::string GetText(std::string localizationTerm) override {
        return localizationService->GetLocalizedText(std::move(localizationTerm));
    }
};

/// The translation with "{0}" and "{1}" filled; a translation whose placeholders do not fit is shown unfilled.
class TwoArgumentsLocalization final : public Localizer {
    std::string firstArgumentReplace;
    std::string secondArgumentToReplace;

public:
    COMPONENT(TwoArgumentsLocalization, Localizer, FIELD(firstArgumentReplace), FIELD(secondArgumentToReplace));

    std::string GetText(std::string localizationTerm) override {
        const std::string translation = localizationService->GetLocalizedText(std::move(localizationTerm));
        try {
            return FormatStrictly(translation, {firstArgumentReplace, secondArgumentToReplace});
        } catch (...) {
            return translation;
        }
    }
};

/// Writes one translation with "{0}" filled into a text element, when it starts and on `Localize`. A translation that
/// does not fit is an error, and the text stays as it was.
class LocalizationReplaceByValue final : public Component {
    std::string localizationTerm;
    std::string valueToReplace;
    Ref<Text> text;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(LocalizationReplaceByValue, Component, FIELD(localizationTerm), FIELD(valueToReplace), FIELD(text),
              SERVICE(localizationService), OPERATION(Localize));

    void Localize() {
        text->SetText(FormatStrictly(localizationService->GetLocalizedText(localizationTerm), {valueToReplace}));
    }

protected:
    void Start() override { Localize(); }
};

/// Holds a text that the engine localises by itself; it adds nothing to that.
class LocalizeObject final : public Component {
    Ref<LocalizedText> localize;

public:
    COMPONENT(LocalizeObject, Component, FIELD(localize));
};

} // namespace Tolbarrows::Utils
