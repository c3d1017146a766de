/*
 * Builds a QATool with two sections from a YAML scene and presses its buttons to check the labels,
 * the section list, the open page and the way back. QAInstaller supplies doubles for the services,
 * so a press on the Fly button ends in a counter and the cutscene section finds two cutscenes. The
 * fixture registers both button templates before it loads the scene, because the scene refers to
 * them by name.
 */
#include "app/api/factory.h"
#include "app/devtools/qa_tool.h"
#include "app/session_doubles.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"

namespace Testing {
namespace {

struct ContainerFactory final : Service, virtual ITolbarrowsFactory {
    // Filled through SERVICE(container) below; it has to be set before either overload runs, since
    // both go straight through it to create the object.
    Ref<Container> container;
    Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original) override { return container->Instantiate(original); }
    Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original, Ref<Transform> parent) override {
        return container->Instantiate(original, parent);
    }
    DESCRIBE(Service, SERVICE(container));
};

struct FlyingMovement final : NullPlayerMovement {
    // Counts the calls in place of flying, so one press on and one press off leave 2.
    int toggles = 0;
    void ToogleFlyMode() override { ++toggles; }
};

class FlyingPlayer final : public Component, public NullPlayer {
public:
    COMPONENT(FlyingPlayer, Component);
    // Kept under its concrete type so that the test can read toggles, while PlayerMovement() hands
    // out the same object as the interface.
    Shared<FlyingMovement> movement = MakeShared<FlyingMovement>();
    Ref<IPlayerMovement> PlayerMovement() const override { return movement; }
};

struct TwoCutscenes final : Service, NullCutsceneManager {
    // Cutscenes() builds a new list on each call but refers to these same two objects, which is
    // why the section is expected to hold two buttons.
    List<Shared<NullCutscene>> owned{MakeShared<NullCutscene>(), MakeShared<NullCutscene>()};
    List<Ref<ICutscene>> Cutscenes() const override { return {owned[0], owned[1]}; }
};

struct NoControls final : Service, NullGameInputControllerManager {};

class QAInstaller final : public Installer {
public:
    COMPONENT(QAInstaller, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ITolbarrowsFactory>().To<ContainerFactory>();
        container.Bind<ICancellationTokenProvider>().To<FakeTokenProvider>();
        container.Bind<IPlayer>().ToNewComponent<FlyingPlayer>();
        container.Bind<ICutsceneManager>().To<TwoCutscenes>();
        container.Bind<IGameInputControllerManager>().To<NoControls>();
    }
};

struct QAToolTest : EngineTest {
    QAToolTest() {
        // The Text sits on the template's root and the Button on its child Click, so the test
        // reads labels from the root but presses through FindChild("Click"). The cutscene template
        // below has both on its root.
        Content::Provide("templates/test/qa_button.yaml", "components: [{QASectionButtonElement: {text: .}}, Text]\n"
                                                          "children: [{name: Click, components: [Button]}]");
        Content::Provide("templates/test/qa_cutscene.yaml",
                         "components: [{QACutsceneButtonElement: {text: ., button: .}}, Text, Button]");
        Load(R"(
- {name: Services, components: [QAInstaller]}
- name: QA
  components:
    - QATool:
        qaSections: [Sections/Fly, Sections/Cutscenes]
        openCloseButton: Toggle
        backButton: Back
        toolAnimator: .
        buttonIcon: Toggle
        sectionText: Title
        qaContainer: .
        buttonSelectSection: template:test/qa_button
        sectionSelectContainer: List
        sectionContainer: Page
        sectionSelectContainerTransform: List
        sectionContainerTransform: Page
    - Animator
  children:
    - {name: Toggle, components: [Image, Button]}
    - {name: Back, components: [Button]}
    - {name: Title, components: [Text]}
    - {name: List}
    - {name: Page}
    - name: Sections
      children:
        - {name: Fly, components: [{QAFlyModeSection: {qaSectionData: {sectionName: Fly}}}]}
        - name: Cutscenes
          components:
            - QACutsceneSection: {qaSectionData: {sectionName: Cutscenes}, cutsceneButtonElement: template:test/qa_cutscene}
)");
    }
};

TEST_F(QAToolTest, TheFlySectionTogglesAndTheCutsceneSectionListsTheLevelsCutscenes) {
    // The buttons follow the order of qaSections: child 0 is Fly and child 1 is Cutscenes.
    ASSERT_EQ(At("/QA/List")->ChildCount(), 2) << "one button per section";
    const Ref<SceneObject> flyButton = At("/QA/List")->Child(0);
    // Reads the Text again on each call, so the same lambda shows the label before and after a
    // press.
    const auto label = [&] { return flyButton->Require<Text>()->GetText(); };
    EXPECT_EQ(label(), "Fly: OFF");
    flyButton->FindChild("Click")->Require<Button>()->Press();
    EXPECT_EQ(label(), "Fly: ON");
    flyButton->FindChild("Click")->Require<Button>()->Press();
    EXPECT_EQ(label(), "Fly: OFF");
    EXPECT_EQ(Resolve<IPlayer>().As<FlyingPlayer>()->movement->toggles, 2);
    EXPECT_TRUE(At("/QA/List")->ActiveSelf()) << "flying opens no page";

    // Unlike Fly, this section opens a page: the list is hidden, the page is shown and the title
    // takes the section's sectionName.
    At("/QA/List")->Child(1)->FindChild("Click")->Require<Button>()->Press();
    EXPECT_FALSE(At("/QA/List")->ActiveSelf());
    EXPECT_TRUE(At("/QA/Page")->ActiveSelf());
    EXPECT_EQ(Get<Text>("/QA/Title")->GetText(), "Cutscenes");
    EXPECT_EQ(Get<QACutsceneSection>("/QA/Sections/Cutscenes")->Buttons().Count(), 2);
    RunFrames(1);
    EXPECT_EQ(At("/QA/Page")->ChildCount(), 2);

    Get<Button>("/QA/Back")->Press();
    // The page is counted only after a frame has run, both when it fills and when it empties.
    RunFrames(1);
    EXPECT_EQ(At("/QA/Page")->ChildCount(), 0) << "going back closes every section";
    EXPECT_TRUE(At("/QA/List")->ActiveSelf());
}

} // namespace
} // namespace Testing
