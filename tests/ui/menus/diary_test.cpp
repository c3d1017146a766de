/*
 * Checks the diary's two pages, first on a small screen built here and then on the shipped
 * template. `UpdateContent` takes the hints and the recipe lines and fills labels that already
 * exist, so the number of authored lines limits what can be seen. The recipe tab opens with the
 * first recipe and carries a mark until it is looked at. Ending the game sets this back, which is
 * why one test goes through two games in order.
 */
#include "../ui_test.h"

#include "platform/canvas/controls.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

// Builds the entries L0, L1 and so on, each with a label T below it. The leading spaces are part
// of the scene text: they must match the depth of the `children` lists that `DiaryScreen` appends
// them to.
std::string Lines(int count) {
    std::string lines;
    for (int index = 0; index < count; ++index)
        lines += "                - {name: L" + std::to_string(index) +
                 ", components: [RectTransform], children: [{name: T, components: [RectTransform, Text]}]}\n";
    return lines;
}

// Five hint lines and three recipe lines are the limits that the tests count on. The option
// numbers 0 and 1 tie each page to the tab button with the same `optionValue`.
std::string DiaryScreen() {
    return R"(    - template: ui/view
      with: {name: Diary}
      components:
        - DiaryUIView:
            closeButton: Close
            optionsWidget: Tabs
            diaryOptions:
              - {optionID: 0, content: HintsPage, textsParent: HintsPage/Lines}
              - {optionID: 1, content: RecipePage, textsParent: RecipePage/Lines, notification: Tabs/Recipe/Mark}
      children:
        - {template: ui/button, with: {label: menu_back, position: [0, -450]}, name: Close}
        - name: Tabs
          components: [RectTransform, {OptionSelectionWidget: {propertyName: DiaryTab, options: [Hints, Recipe]}}]
          children:
            - {template: ui/button, with: {label: menu_hints, position: [-300, 400]}, name: Hints, components: [{SelectOptionsButtonSource: {button: ., optionValue: 0}}]}
            - template: ui/button
              with: {label: menu_hints, position: [300, 400]}
              name: Recipe
              components: [{SelectOptionsButtonSource: {button: ., optionValue: 1}}]
              children: [{name: Mark, components: [RectTransform]}]
        - name: HintsPage
          components: [RectTransform]
          children:
            - name: Lines
              components: [RectTransform]
              children:
)" + Lines(5) +
           R"(        - name: RecipePage
          components: [RectTransform]
          children:
            - name: Lines
              components: [RectTransform]
              children:
)" + Lines(3);
}

// The diary is already shown when a test body starts, so tests can update and tap at once.
struct DiaryTest : UiTest {
    Ref<IDiaryUIView> diary;
    DiaryTest() {
        LoadUi(DiaryScreen(), "- {name: Save, components: [SaveDoubles]}\n");
        diary = Get<IDiaryUIView>("/UI/Diary");
        Await(diary->Show(CancellationToken{}));
    }
    // Leaves hidden lines out, so the result has as many entries as there are visible lines.
    // `count` must not exceed the authored lines, since `At` throws for a missing one.
    std::vector<std::string> Shown(const std::string& page, int count) {
        std::vector<std::string> shown;
        for (int index = 0; index < count; ++index) {
            const std::string line = "/UI/Diary/" + page + "/Lines/L" + std::to_string(index);
            if (At(line)->ActiveSelf())
                shown.push_back(Get<Text>(line + "/T")->GetText());
        }
        return shown;
    }
    // An open tab is one whose button can be pressed; this does not say that its page is in front.
    bool RecipeTabOpen() { return Get<Button>("/UI/Diary/Tabs/Recipe")->Interactable(); }
    bool Mark() { return At("/UI/Diary/Tabs/Recipe/Mark")->ActiveSelf(); }
};

TEST_F(DiaryTest, HintsFillTheLinesThatExistAndHideTheRest) {
    diary->UpdateContent({"a", "b", "c"}, {});
    EXPECT_EQ(Shown("HintsPage", 5), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(RecipeTabOpen());
    // More lines than the page holds: those that fit are shown.
    diary->UpdateContent({"1", "2", "3", "4", "5", "6", "7"}, {});
    EXPECT_EQ(Shown("HintsPage", 5), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(DiaryTest, TheFirstRecipeOfAGameOpensItsTabAndMarksItOnce) {
    diary->UpdateContent({"a"}, {"menu_play", "2 x bottle"});
    // A line that is a translation key is translated, while "2 x bottle", which is none, is shown
    // as it stands.
    EXPECT_EQ(Shown("RecipePage", 3), (std::vector<std::string>{"Play", "2 x bottle"}));
    EXPECT_TRUE(RecipeTabOpen());
    EXPECT_TRUE(Mark());

    Run(0.3f);
    Tap(CentreOf("/UI/Diary/Tabs/Recipe"));
    EXPECT_FALSE(Mark()) << "looking at the tab clears its mark";
    EXPECT_TRUE(At("/UI/Diary/RecipePage")->ActiveSelf());
    EXPECT_FALSE(At("/UI/Diary/HintsPage")->ActiveSelf());

    diary->UpdateContent({"a"}, {"menu_play"});
    EXPECT_FALSE(Mark()) << "once a game";
    // The update before this one left a single line, and the empty list closes the tab without
    // touching it, so "Play" is still there.
    diary->UpdateContent({"a"}, {});
    EXPECT_EQ(Shown("RecipePage", 3), (std::vector<std::string>{"Play"})) << "empty data leaves the lines";
    EXPECT_FALSE(RecipeTabOpen());

    // The end of the game brings the hints page back to the front and lets the mark appear again.
    Resolve<IGameRestarter>()->EndGame();
    EXPECT_TRUE(At("/UI/Diary/HintsPage")->ActiveSelf());
    EXPECT_FALSE(At("/UI/Diary/RecipePage")->ActiveSelf());
    diary->UpdateContent({"a"}, {"menu_play"});
    EXPECT_TRUE(Mark()) << "the next game marks its first recipe again";
}

TEST_F(DiaryTest, CloseTellsOnceAndHides) {
    int closed = 0;
    diary->OnCloseHintsViewActionBegin.Subscribe(&listener, [&] { ++closed; });
    Run(0.3f);
    Tap(CentreOf("/UI/Diary/Close"));
    // The second tap comes while the diary is on its way out and must not raise the event again.
    Tap(CentreOf("/UI/Diary/Close"));
    Run(0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Get<View>("/UI/Diary")->Visible());
}

TEST_F(UiTest, TheAuthoredDiaryShowsItsHintsAndRecipeInEitherLanguage) {
    LoadUi("    - {template: ui/menus/diary}\n", "- {name: Save, components: [SaveDoubles]}\n");
    const Ref<IDiaryUIView> diary = Get<IDiaryUIView>("/UI/Diary");
    // The language is chosen before the diary is shown and filled, so both the authored tab label
    // and the recipe key come out in Spanish.
    Localization::SetLanguage("Spanish");
    Await(diary->Show(CancellationToken{}));
    diary->UpdateContent({"a", "b"}, {"menu_play", "x"});
    EXPECT_EQ(Get<Text>("/UI/Diary/Panel/HintsPage/L1/Text")->GetText(), "b");
    EXPECT_FALSE(At("/UI/Diary/Panel/HintsPage/L2")->ActiveSelf());
    EXPECT_EQ(Get<Text>("/UI/Diary/Panel/RecipePage/L0/Text")->GetText(), "Jugar");
    EXPECT_EQ(Get<Text>("/UI/Diary/Panel/Tabs/Recipe/Label")->GetText(), "Receta");
    Localization::SetLanguage("English");
    Run(0.3f);
    Tap(CentreOf("/UI/Diary/Panel/Tabs/Recipe"));
    EXPECT_TRUE(At("/UI/Diary/Panel/RecipePage")->ActiveSelf());
    EXPECT_FALSE(At("/UI/Diary/Panel/HintsPage")->ActiveSelf());
}

TEST_F(UiTest, TheAuthoredDiarySaysWhyItsRecipeTabCannotBeChosenYet) {
    LoadUi("    - {template: ui/menus/diary}\n", "- {name: Save, components: [SaveDoubles]}\n");
    const Ref<IDiaryUIView> diary = Get<IDiaryUIView>("/UI/Diary");
    Await(diary->Show(CancellationToken{}));
    diary->UpdateContent({"a"}, {});
    Run(0.3f);
    // The tab is closed while the recipe list is empty, and the explanation takes its place until
    // the first recipe arrives.
    EXPECT_FALSE(Get<Button>("/UI/Diary/Panel/Tabs/Recipe")->Interactable());
    EXPECT_TRUE(At("/UI/Diary/Panel/NoRecipe")->ActiveInHierarchy());
    EXPECT_EQ(Get<Text>("/UI/Diary/Panel/NoRecipe")->GetText(), "No recipe found yet");
    diary->UpdateContent({"a"}, {"menu_play"});
    EXPECT_TRUE(Get<Button>("/UI/Diary/Panel/Tabs/Recipe")->Interactable());
    EXPECT_FALSE(At("/UI/Diary/Panel/NoRecipe")->ActiveSelf()) << "once there is a recipe, the tab speaks for itself";
}

} // namespace
} // namespace Testing
