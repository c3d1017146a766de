/*
 * Checks text lookup, language switching and the components that fill placeholders in translated
 * texts. The fixture provides small English and Spanish tables and a service template, and
 * LoadWith builds a scene whose installer binds that service before a test adds its own objects.
 * The later tests reach the service indirectly, through localizers and through a component that
 * writes into a Text.
 */
#include "support/engine_test.h"

#include "app/api/localization.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/text.h"
#include "platform/storage/localization.h"

namespace Testing {
namespace {

/// Offers the service of the scene's own object.
class LocalizationInstaller final : public Installer {
public:
    COMPONENT(LocalizationInstaller, Installer, FIELD(service));
    Ref<SceneObject> service;
    void InstallBindings(Container& container) override {
        container.Bind<ILocalizationService>().FromTemplate(service);
    }
};

class LocalizationServiceTest : public EngineTest {
protected:
    LocalizationServiceTest() {
        // The empty hud.empty stands for a key that exists without a text. The texts with one, two
        // and three placeholders are there to be filled with too few or just enough values.
        Content::Provide("texts/English/test.yaml",
                         "menu.play: Play\nhud.empty: ''\nhud.pair: \"{0} of {1}\"\nhud.three: \"{0}, {1}, {2}\"\n"
                         "hud.value: \"Lives: {0}\"\n");
        Content::Provide("texts/Spanish/test.yaml", "menu.play: Jugar\n");
        // Number 1 and the name English both occur twice, so a lookup by number or by name has to
        // choose a row.
        Content::Provide("templates/test/localization.yaml", R"(components:
  - LocalizationService:
      languages:
        - {languageID: 0, languageName: English}
        - {languageID: 1, languageName: Spanish}
        - {languageID: 1, languageName: English}
)");
    }

    // The extra text continues the same YAML list, so its objects must start at the left margin
    // with a dash.
    Ref<ILocalizationService> LoadWith(const std::string& more = {}) {
        Load(R"(
- {name: Installers, components: [{LocalizationInstaller: {service: template:test/localization}}]}
)" + more);
        return Resolve<ILocalizationService>();
    }
};

TEST_F(LocalizationServiceTest, MissingTextsShowTheKeyMarkedAndLanguagesGoByTheFirstMatchingRow) {
    const Ref<ILocalizationService> service = LoadWith();
    EXPECT_EQ(service->GetLocalizedText(""), "") << "an empty key is no missing text";
    EXPECT_EQ(service->GetLocalizedText("menu.play"), "Play");
    // A key with an empty text is treated like an absent one: it shows its own name with the mark,
    // and ExistsTranslation denies it.
    EXPECT_EQ(service->GetLocalizedText("hud.empty"), "hud.empty - NT -");
    EXPECT_EQ(service->GetLocalizedText("menu.absent"), "menu.absent - NT -");
    EXPECT_TRUE(service->ExistsTranslation("menu.play"));
    EXPECT_FALSE(service->ExistsTranslation("hud.empty"));
    EXPECT_FALSE(service->ExistsTranslation(""));

    int changes = 0;
    service->OnChangeLanguage.Subscribe(&listener, [&] { ++changes; });
    service->SetLanguage(0);
    EXPECT_EQ(changes, 1) << "raised although the language stays";
    service->SetLanguage(1);
    EXPECT_EQ(service->CurrentLanguage(), "Spanish") << "the first row of a number wins";
    EXPECT_EQ(service->GetLocalizedText("menu.play"), "Jugar");
    service->SetLanguage(7);
    EXPECT_EQ(service->CurrentLanguage(), "Spanish") << "an unknown number names no language";
    // Three calls of SetLanguage gave three events, the one with the unknown number 7 included.
    EXPECT_EQ(changes, 3);

    EXPECT_EQ(service->GetLanguageID("English"), 0);
    EXPECT_EQ(service->GetLanguageID("Spanish"), 1);
    EXPECT_EQ(service->GetLanguageID("spanish"), 0) << "names compare exactly";
    // An unknown name gives 0, which is also the number of English, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(service->GetLanguageID("Basque"), 0);
}

TEST_F(LocalizationServiceTest, LocalizersFillTheirArgumentsOrFallBackToThePlainTranslation) {
    LoadWith(R"(
- name: Texts
  components:
    - DefaultLocalization
    - {TwoArgumentsLocalization: {firstArgumentReplace: "3", secondArgumentToReplace: "5"}}
)");
    // The localizers come in the order in which the scene lists them: the plain one first, then
    // the one with two arguments.
    const List<Ref<Localizer>> localizers = At("/Texts")->FindAll<Localizer>();
    EXPECT_EQ(localizers[0]->GetText("hud.pair"), "{0} of {1}");
    EXPECT_EQ(localizers[1]->GetText("hud.pair"), "3 of 5");
    // Two values cannot fill {2}, and filling {0} and {1} alone would show a half-finished text,
    // so the translation comes back whole.
    EXPECT_EQ(localizers[1]->GetText("hud.three"), "{0}, {1}, {2}") << "a placeholder too many: all stay unfilled";
    EXPECT_EQ(localizers[1]->GetText("menu.absent"), "menu.absent - NT -");
}

TEST_F(LocalizationServiceTest, AReplacedValueIsWrittenAtTheStartAndAWrongFormatLeavesTheText) {
    LoadWith(R"(
- name: Canvas
  components: [Canvas]
  children:
    - name: Lives
      components: [RectTransform, {Text: {text: before}}, {LocalizationReplaceByValue: {localizationTerm: hud.value, valueToReplace: "2", text: .}}]
    - name: Wrong
      components: [RectTransform, {Text: {text: before}}, {LocalizationReplaceByValue: {localizationTerm: hud.pair, valueToReplace: "2", text: .}}]
)");
    // The text was written while the scene loaded, as no frame has been run since.
    EXPECT_EQ(Get<Text>("/Canvas/Lives")->GetText(), "Lives: 2");
    // hud.pair needs two values and the component has one, so the formatting fails and the Text
    // keeps what it had.
    EXPECT_EQ(Get<Text>("/Canvas/Wrong")->GetText(), "before");
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << "the format error reaches the log";
    EXPECT_THAT(errors[0], testing::HasSubstr("{0} of {1}"));
}

} // namespace
} // namespace Testing
