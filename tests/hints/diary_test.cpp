/*
 * Loads a small scene written as YAML and checks which hint is chosen, what showing it puts on
 * screen and what the diary keeps. The scene's installer binds the test doubles and takes the hint
 * manager and the canvas root from objects of the same scene. The fixture loads that scene, starts
 * a game and registers the padlock's code before a test body runs. The tests then achieve named
 * events, have the drawer or the shelf choose and show a hint, and read the texts back by scene
 * path.
 */
#include "hints_world.h"

#include "interaction/api/codes.h"
#include "platform/canvas/text.h"
#include "state/events/checkable_events.h"
#include "ui/api/menus.h"

namespace Testing {
namespace {

// Registering an id again replaces its code, so the latest one counts.
class CodesDouble final : public Service, public virtual IPasswordsProvider {
public:
    std::map<std::string, std::string> codes;
    bool CheckPassword(std::string id, std::string value) override { return codes[id] == value; }
    void RegisterPassword(std::string id, std::string value) override { codes[id] = value; }
    // An id without a code gives nullopt. The contains test has to come first, because operator[]
    // would insert an empty code for a missing id.
    std::optional<std::string> GetPassword(std::string id) override {
        return codes.contains(id) ? std::optional<std::string>(codes[id]) : std::nullopt;
    }
};

// The scene text fills both fields, here with /Hints and /UI, so the container hands out the
// components that the scene itself built. Renaming either object means changing the paths in the
// Services entry too.
class DiaryDoubles final : public Installer {
    Ref<SceneObject> manager;
    Ref<SceneObject> root;

public:
    COMPONENT(DiaryDoubles, Installer, FIELD(manager), FIELD(root));
    void InstallBindings(Container& container) override {
        container.Bind<Game::Hints::IHintsManager>().FromInstance(manager->Find<Game::Hints::IHintsManager>());
        container.Bind<::Tolbarrows::Views::ICanvasRoot>().FromInstance(root->Find<::Tolbarrows::Views::ICanvasRoot>());
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<IPasswordsProvider>().To<CodesDouble>();
        container.Bind<ISaveLoadService>().To<PreferencesDouble>();
        container.Bind<IAudioProvider>().To<RecordingAudio>();
    }
};

// A drawer's three hints: the fuse while the drawer is open, the crowbar while the key is not taken and the lamp is
// lit, and the padlock's code, which may be asked again.
const char* const scene = R"(
- {name: Services, components: [UiDoubles, {DiaryDoubles: {manager: /Hints, root: /UI}}]}
- name: Hints
  components: [{HintsManager: {tips_info: diary_tips_info, hintMessageColor: "#e8c98a"}}]
- name: Sources
  components: [ShowTextSource]
  children:
    - {name: Code, components: [{ShowTextCodeSource: {password: Padlock}}]}
    - {name: Recipe, components: [{ShowRecipeTextSource: {recipeMessage: ../RecipeMessage}}]}
    - name: RecipeMessage
      components: [{ShowRecipeMessage: {texts: [item_fuse, item_crowbar], title: diary_recipe, passwordID: Padlock}}]
- name: Drawer
  components:
    - InteractableHint:
        hints:
          - {hint: item_fuse_dsc, textSource: /Sources, conditions: [{conditionName: DrawerOpen, isMandatory: true}]}
          - hint: item_crowbar_dsc
            textSource: /Sources
            conditions: [{conditionName: KeyTaken, isMandatory: false}, {conditionName: Lamp, isMandatory: true}]
          - {hint: hint_padlock_code, textSource: /Sources/Code, canBeRepeated: true}
- name: Shelf
  components:
    - InteractableHint:
        hints: [{hint: recipe, textSource: /Sources/Recipe}, {hint: recipe, textSource: /Sources/Recipe}]
- name: UI
  components: [Canvas, {CanvasRoot: {canvas: ., gameViews: [Message, Lines, Diary]}}]
  children:
    - {template: ui/message_line, name: Message, with: {time: 2.5}}
    - name: Lines
      components:
        - {RectTransform: {sizeDelta: [1300, 300]}}
        - CanvasGroup
        - {MultipleLinesGameMessageView: {textTitle: Title, textMeshes: [First, Second]}}
      children:
        - {name: Title, components: [RectTransform, Text]}
        - {name: First, components: [RectTransform, Text]}
        - {name: Second, components: [RectTransform, Text]}
    - {template: ui/menus/diary, name: Diary}
)";

struct DiaryHintsTest : CanvasTest {
    Ref<Game::Hints::IInteractableHint> drawer;

    DiaryHintsTest() {
        Load(scene);
        drawer = Get<Game::Hints::IInteractableHint>("/Drawer");
        Resolve<IGameRestarter>()->StartGame();
        Resolve<IPasswordsProvider>()->RegisterPassword("Padlock", "4071");
    }
    void Achieve(const std::string& name) { Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieve(); }
    // Gives the hint's key, such as hint_padlock_code, and not the translated text, so comparisons
    // don't depend on the language.
    std::string Current() { return drawer->LastHint() ? drawer->LastHint()->hint : "none"; }
    // Starts the hint without waiting for its task and lets 0.3 seconds pass. That is well within
    // the message line's 2.5 seconds and a recipe's eight, so the caller reads the view while it
    // is still up.
    void ShowHint(const Ref<Game::Hints::IInteractableHint>& hint) {
        Detach(hint->ShowHint(CancellationToken{}));
        Run(0.3f);
    }
    std::string MessageLine() { return Get<Text>("/UI/Message/Label")->GetText(); }
    // Opens the diary and collects the texts of the active line objects among L0 to L5, in page
    // order. Inactive lines are skipped, so the size of the result is the number of lines shown,
    // six at most.
    std::vector<std::string> DiaryLines() {
        Detach(Resolve<Game::Hints::IHintsManager>()->OpenHintsMenu(CancellationToken{}));
        Run(0.5f);
        std::vector<std::string> lines;
        for (int index = 0; index < 6; ++index) {
            const std::string line = "/UI/Diary/Panel/HintsPage/L" + std::to_string(index);
            if (At(line)->ActiveSelf())
                lines.push_back(Get<Text>(line + "/Text")->GetText());
        }
        return lines;
    }
};

TEST_F(DiaryHintsTest, TheFirstHintWhoseConditionsAllHoldIsShownAndWrittenInTheDiaryOnce) {
    const std::string tips = "Every room hides something. Look twice.";
    const std::string code = "The padlock's code is 4071.";
    const std::string crowbar =
        "Heavy and cold. It pries open boards and crates. Someone left it by the kitchen stove.";
    EXPECT_TRUE(drawer->UpdateHint()) << "the drawer is shut and the lamp is out: only the code applies";
    EXPECT_EQ(Current(), "hint_padlock_code");
    ShowHint(drawer);
    EXPECT_EQ(MessageLine(), code);
    ShowHint(drawer);
    EXPECT_EQ(Current(), "hint_padlock_code") << "a repeatable hint stays current";

    // The fuse comes first in the list but still lacks DrawerOpen, so the search goes on to the
    // crowbar.
    Achieve("Lamp");
    drawer->UpdateHint();
    EXPECT_EQ(Current(), "item_crowbar_dsc") << "a condition on an event never mentioned holds when not mandatory";
    ShowHint(drawer);
    EXPECT_EQ(MessageLine(), crowbar);
    EXPECT_EQ(Current(), "hint_padlock_code") << "showing chooses the next hint";
    // With DrawerOpen achieved the fuse passes, and being first in the list it wins over the code,
    // which has no conditions at all.
    Achieve("KeyTaken");
    Achieve("DrawerOpen");
    drawer->UpdateHint();
    EXPECT_EQ(Current(), "item_fuse_dsc");
    // The fuse is the current hint but was never shown, so it has no line here. The code was shown
    // twice and has one.
    EXPECT_EQ(DiaryLines(), (std::vector<std::string>{tips, code, crowbar})) << "the code is written once";

    Resolve<IGameRestarter>()->StartGame();
    EXPECT_EQ(DiaryLines(), std::vector<std::string>{tips}) << "a new game starts a new diary";
}

// The shelf lists the same recipe twice because neither entry may be repeated: each of the two
// ShowHint calls uses up one.
TEST_F(DiaryHintsTest, ARecipeShowsForEightSecondsAndOnlyTheLatestStaysInTheDiary) {
    const Ref<Game::Hints::IInteractableHint> shelf = Get<Game::Hints::IInteractableHint>("/Shelf");
    int added = 0;
    Resolve<Game::Hints::IHintsManager>()->OnAddHint.Subscribe(&listener, [&] { ++added; });
    shelf->UpdateHint();
    ShowHint(shelf);
    EXPECT_EQ(Get<Text>("/UI/Lines/Title")->GetText(), "Recipe");
    EXPECT_EQ(Get<Text>("/UI/Lines/First")->GetText(), "Fuse");
    EXPECT_TRUE(Get<::Tolbarrows::Views::View>("/UI/Lines")->Visible());
    // With the 0.3 seconds from ShowHint this makes 8.8 seconds since the recipe appeared, just
    // past its eight.
    Run(8.5f);
    EXPECT_FALSE(Get<::Tolbarrows::Views::View>("/UI/Lines")->Visible()) << "hidden after eight seconds";
    ShowHint(shelf);
    EXPECT_EQ(added, 2) << "a recipe reports itself, not a hint line";
    const std::vector<std::string> lines = DiaryLines();
    EXPECT_EQ(lines, std::vector<std::string>{"Every room hides something. Look twice."});
    EXPECT_TRUE(At("/UI/Diary/Panel/RecipePage/L0")->ActiveSelf());
    EXPECT_EQ(Get<Text>("/UI/Diary/Panel/RecipePage/L1/Text")->GetText(), "Fuse");
    // L0 to L2 hold the title, the fuse and the crowbar. Had both recipes been kept, the second
    // one's title would make L3 active.
    EXPECT_FALSE(At("/UI/Diary/Panel/RecipePage/L3")->ActiveSelf()) << "the title and two lines";
}

} // namespace
} // namespace Testing
