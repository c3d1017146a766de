#include "hints_world.h"

#include "../app/null_services.h"
#include "app/api/item_assets.h"
#include "platform/canvas/text.h"
#include "player/input/input_actions.h"

namespace Testing {
namespace {

class OpenHintsActionDouble final : public SimpleInputAction, public virtual IOpenHintsInputAction {
public:
    COMPONENT(OpenHintsActionDouble, SimpleInputAction);
    void ChangeControls(Ref<IGameInputController>) override {}
};

class ControlsWithHintsButton final : public Service, public NullGameInputControllerManager {
public:
    Ref<InputAction> openHints;
    List<Ref<InputAction>> InputActions() const override { return {openHints}; }
};

class MarkDoubles final : public Installer {
    Ref<SceneObject> action;

public:
    COMPONENT(MarkDoubles, Installer, FIELD(action));
    void InstallBindings(Container& container) override {
        const Shared<ControlsWithHintsButton> controls = MakeShared<ControlsWithHintsButton>();
        // The lookup runs at install time, and the captured manager then gives each resolve the
        // same action.
        controls->openHints = action->Find<InputAction>();
        container.Bind<IGameInputControllerManager>().FromFactory([controls](Container&) { return controls; });
    }
};

struct HintMarkTest : HintsWorld {
    HintMarkTest() {
        LoadBook("data/manor_hints#Book", R"(
- {name: OpenHints, components: [OpenHintsActionDouble]}
- {name: Controls, components: [{MarkDoubles: {action: /OpenHints}}]}
- name: Mark
  components: [{UI_Notification_Hints: {hintItemActiveName: HintItem, hintPuzleActiveName: HintPuzle, notification_icon: Icon}}]
  children: [{name: Icon, active: false}]
)");
        // LoadSave uses the save that LoadBook resolves, so it has to come second.
        LoadSave();
    }
    Ref<ICheckableTypedEvent<Ref<IAssetData>>> Hint(const std::string& name) {
        return Resolve<ICheckableTypedEventsProvider<Ref<IAssetData>>>()->GetCheckableEvent(name);
    }
    bool Lit() { return At("/Mark/Icon")->ActiveSelf(); }
    void PressOpenHints() {
        Get<OpenHintsActionDouble>("/OpenHints")->OnActionBegin();
        Run(0.5f);
    }
};

TEST_F(HintMarkTest, TheMarkFollowsTheActiveHintsAndOpeningDuringPlayJumpsToThePuzzleFirst) {
    const Ref<IAssetData> fuse = Content::Load<ItemDataAsset>("data/manor_hints#Fuse");
    const Ref<IAssetData> well = Content::Load<PuzleDataAsset>("data/manor_hints#Well");
    Hint("HintItem")->Achieve(fuse);
    EXPECT_TRUE(Lit());
    Hint("HintPuzle")->Achieve(well);
    Hint("HintItem")->Fail();
    EXPECT_TRUE(Lit()) << "the puzzle's hint is still active";

    PressOpenHints();
    EXPECT_TRUE(Lit()) << "outside a level the press is not the book's";
    settings->SetIsPlaying(true);
    // The fuse is now the newest hint, so picking the well below cannot come from taking the
    // latest.
    Hint("HintItem")->Achieve(fuse);
    PressOpenHints();
    EXPECT_FALSE(Lit());
    Detach(Open());
    // Rows count from zero in the book's order, CellarGate, FuseBox, Well, so Child(2) is the
    // well.
    EXPECT_TRUE(At("/UI/HintsBook/Panel/PuzzleList/Content")->Child(2)->FindChild("Selected")->ActiveSelf())
        << "the well, before the fuse";
    EXPECT_EQ(Get<Text>("/UI/HintsBook/Panel/PuzlePage/Description/Text")->GetText(),
              "The winch has lost its handle. Something hangs at the bottom of the well.");
    settings->SetIsPlaying(false);
}

} // namespace
} // namespace Testing
