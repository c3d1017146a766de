/*
 * Checks that a text is looked up by its key in the current language, with no fallback to another
 * one, and that listeners hear of a change of language once. The fixture gives the project three
 * languages and text files for two of them; the tests then switch with SetLanguage and read with
 * Translate. The second test adds faulty files before it switches to Spanish and compares the log
 * with those faults.
 */
#include "support/engine_test.h"

#include "platform/storage/localization.h"

namespace Testing {
namespace {

class LocalizationTest : public EngineTest {
protected:
    LocalizationTest() {
        // Basque is listed but gets no files, and the hud texts exist in English alone, so a
        // missing folder and a missing key can be tested apart.
        Project::Current().languages = {"English", "Spanish", "Basque"};
        Content::Provide("texts/English/menu.yaml", "menu.play: Play\nmenu.quit: Quit\n");
        Content::Provide("texts/English/hud.yaml", "hud.lives: \"Lives: {0}\"\nhud.empty: ''\n");
        Content::Provide("texts/Spanish/menu.yaml", "menu.play: Jugar\nmenu.quit: Salir\n");
    }
};

TEST_F(LocalizationTest, TextsComeInTheCurrentLanguageWhichChangesOnlyToOneOfTheProject) {
    int changes = 0;
    Localization::OnLanguageChanged().Subscribe(&listener, [&] { ++changes; });

    EXPECT_EQ(Localization::Languages(), (List<std::string>{"English", "Spanish", "Basque"}));
    EXPECT_EQ(Localization::Language(), "English");
    EXPECT_EQ(Localization::Translate("menu.play"), "Play");
    EXPECT_EQ(Localization::Translate("hud.lives"), "Lives: {0}");
    // An empty text is still a text: it comes back as an empty string, while an unknown key gives
    // nullopt.
    EXPECT_EQ(Localization::Translate("hud.empty"), "");
    EXPECT_EQ(Localization::Translate("menu.missing"), std::nullopt);

    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    // Names are compared with their case, so "english" is as unknown as "Klingon", and a refused
    // name leaves the language alone.
    EXPECT_FALSE(Localization::SetLanguage("english"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Localization::Language(), "English");

    EXPECT_TRUE(Localization::SetLanguage("Spanish"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::Language(), "Spanish");
    EXPECT_EQ(Localization::Translate("menu.quit"), "Salir");
    // The English text does not stand in for the one that Spanish lacks.
    EXPECT_EQ(Localization::Translate("hud.lives"), std::nullopt);
    // Setting the language that is already current succeeds but notifies nobody.
    EXPECT_TRUE(Localization::SetLanguage("Spanish"));
    EXPECT_EQ(changes, 1);

    // A language of the project without a folder of texts has no texts.
    EXPECT_TRUE(Localization::SetLanguage("Basque"));
    EXPECT_EQ(Localization::Translate("menu.play"), std::nullopt);
    EXPECT_TRUE(Localization::SetLanguage("English"));
    // The three real changes were to Spanish, to Basque and back to English.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Localization::Translate("menu.play"), "Play");
}

TEST_F(LocalizationTest, AFaultInATextFileIsLoggedAtItsLineAndTheOtherTextsStillLoad) {
    Content::Provide("texts/Spanish/extra.yaml", "extra.ok: Bien\nextra.list: [a, b]\nmenu.play: Otra vez\n");
    Content::Provide("texts/Spanish/broken.yaml", "broken.ok: Bien\nbroken.text: a: b\n");
    Content::Provide("texts/Spanish/list.yaml", "- one\n- two\n");
    Content::Provide("texts/Spanish/notes.txt", "not a table");
    ASSERT_TRUE(Localization::SetLanguage("Spanish"));

    // The files are read in order of name, and the first of two equal keys holds.
    EXPECT_EQ(Localization::Translate("menu.play"), "Otra vez");
    EXPECT_EQ(Localization::Translate("extra.ok"), "Bien");
    EXPECT_EQ(Localization::Translate("extra.list"), std::nullopt);
    EXPECT_EQ(Localization::Translate("menu.quit"), "Salir");
    // The matcher wants exactly these four entries, in whatever order, so notes.txt has to be
    // passed over without an error. The duplicate key is reported at the later file and names the
    // place that won.
    EXPECT_THAT(TakeErrors(), testing::UnorderedElementsAre(
                                  testing::StartsWith("texts/Spanish/broken.yaml:2: "),
                                  testing::StartsWith("texts/Spanish/extra.yaml:2: the text of \"extra.list\""),
                                  testing::AllOf(testing::StartsWith("texts/Spanish/menu.yaml:1: \"menu.play\""),
                                                 testing::HasSubstr("texts/Spanish/extra.yaml:3")),
                                  testing::StartsWith("texts/Spanish/list.yaml:1: ")));
}

} // namespace
} // namespace Testing
