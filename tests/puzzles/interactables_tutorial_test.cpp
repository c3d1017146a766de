/*
 * Runs a tutorial step in which the player must use a lever and then a valve while a poster stays
 * captioned throughout. The doubles replace the marker side of the HUD: PreviewDoubles binds a
 * service that finds the CaptionMarkers in the scene, and each marker leads to a CaptionHud whose
 * Text receives the caption. The tests start the step as a task, use objects while it runs, read
 * captions, names and enabled states, and then await its result, which is true after the last
 * object and false after a death.
 */
#include "../player/input/controls_test.h"
#include "puzzles_test.h"

#include "interaction/api/interactable_component.h"
#include "platform/canvas/text.h"

namespace Testing {
namespace {

/// The caption of a marker.
class CaptionHud final : public Component, public virtual IHUD, public NullWindow {
public:
    COMPONENT(CaptionHud, Component);

    Ref<Image> Icon() const override { return {}; }
    void SetIcon(Ref<Image>) override {}
    Ref<Text> TextLabel() const override { return Find<Text>(); }
    void SetTextLabel(Ref<Text>) override {}
    Ref<::Engine::Transform> Transform() const override { return Owner(); }
    void SetOpacity(float) override {}
};

/// An interaction-preview marker of one object.
class CaptionMarker final : public Component, public virtual IInteractableHUD {
public:
    // Ties the marker to its object; the level text sets it, and without it no caption could be
    // matched to lever, valve or poster.
    Ref<ISelectable> selectable;

    COMPONENT(CaptionMarker, Component, FIELD(selectable));

    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    bool NeedsInteractable() const override { return false; }
    void SetNeedsInteractable(bool) override {}
    Ref<Sprite> Icon() const override { return {}; }
    Ref<::Engine::Transform> Transform() const override { return Owner(); }
    Ref<::Engine::Collider> Collider() const override { return {}; }
    // Marker, HUD and text sit on one object in the text Usable writes, so each finds the next
    // there and no reference has to be set.
    Ref<IHUD> Hud() const override { return Find<IHUD>(); }
    Ref<ISelectable> Selectable() const override { return selectable; }
    void SetHUD(Ref<IHUD>) override {}
    void ForceEnterInteractionZone() override {}
    void ForceExitInteractionZone() override {}
};

class MarkerList final : public Service, public NullItemsInteractorPreview {
public:
    // Searches the scene anew on each call, so markers need not register themselves.
    List<Ref<IInteractableHUD>> AllInteractableHuds() const override { return Scenes::FindAll<IInteractableHUD>(); }
};

class PreviewDoubles final : public Installer {
public:
    COMPONENT(PreviewDoubles, Installer);
    void InstallBindings(Container& container) override { container.Bind<IItemsInteractorPreview>().To<MarkerList>(); }
};

// Writes an object together with its marker. Doubled braces come out of Format as single ones and
// {0} is the name, so Lever gives item_Lever and a LeverMarker whose selectable is /Lever.
std::string Usable(const std::string& name, bool enabled) {
    return Format("- name: {0}\n  components: [{{Interactable: {{enabledItem: {1}}}}}, {{PuzzleSelectable: "
                  "{{itemName: item_{0}}}}}]\n"
                  "- {{name: {0}Marker, components: [{{CaptionMarker: {{selectable: /{0}}}}}, CaptionHud, Text]}}\n",
                  name, enabled ? "true" : "false");
}

/// Use the lever, then the valve, while a poster is captioned for the whole step.
struct InteractablesTutorialTest : ControlsTest {
    Ref<IGame> step;

    InteractablesTutorialTest() {
        // The lever starts disabled, so it can be used later just because the step switches it on.
        // The valve starts enabled, so a test can use it out of turn.
        LoadControls("- {name: Previews, components: [PreviewDoubles]}\n" + Usable("Lever", false) +
                     Usable("Valve", true) + Usable("Poster", false) +
                     R"(- name: Step
  components:
    - InteractablesTutorial:
        interactablesTutorial:
          - {interactable: /Lever, selectable: /Lever, tutorialItemName: tutorial_lever, tutorialHudText: tutorial_pull}
          - {interactable: /Valve, selectable: /Valve, tutorialItemName: tutorial_valve, tutorialHudText: tutorial_turn}
        selectableHuds: [{selectable: /Poster, tutorialHudText: tutorial_read}]
)");
        // Hidden before the step begins, so that its appearing and its vanishing at the end are
        // both the step's doing.
        At("/Poster")->SetActive(false);
        step = Get<IGame>("/Step");
    }

    std::string Caption(const std::string& name) { return Get<Text>("/" + name + "Marker")->GetText(); }
    bool Use(const std::string& name) { return Await(Get<IInteractable>("/" + name)->Interact({})); }
    Ref<ISelectable> Named(const std::string& name) { return Get<ISelectable>("/" + name); }
};

TEST_F(InteractablesTutorialTest, EachObjectIsOfferedInTurnAndGetsItsOwnNameBackAtTheEnd) {
    // Started but not awaited: the step runs up to its first wait within this call, so the
    // captions can be read with no frame in between.
    const Task<bool> run = step->PlayGameSequence({});
    EXPECT_TRUE(At("/Poster")->ActiveSelf());
    // The key does not come back bare but with "- NT -" added, just as LocalizedName adds it to
    // the item names below.
    EXPECT_EQ(Caption("Poster"), "tutorial_read - NT -");
    EXPECT_EQ(Caption("Lever"), "tutorial_pull - NT -");
    EXPECT_EQ(Named("Lever")->LocalizedName(), "tutorial_lever - NT -");
    EXPECT_EQ(Caption("Valve"), "") << "the second object waits for the first";

    // This use succeeds but comes out of turn. It is not remembered, and the valve has to be used
    // again once its turn has come.
    ASSERT_TRUE(Use("Valve"));
    RunFrames();
    EXPECT_EQ(Caption("Lever"), "tutorial_pull - NT -") << "only the current object counts";
    ASSERT_TRUE(Use("Lever"));
    RunFrames();
    EXPECT_FALSE(Get<IInteractable>("/Lever")->Enabled()) << "a used object is switched off again";
    EXPECT_EQ(Caption("Lever"), "");
    EXPECT_EQ(Caption("Valve"), "tutorial_turn - NT -");

    ASSERT_TRUE(Use("Valve"));
    EXPECT_TRUE(Await(run));
    EXPECT_EQ(Named("Lever")->ItemName(), "item_Lever");
    EXPECT_EQ(Named("Lever")->LocalizedName(), "item_Lever - NT -");
    EXPECT_FALSE(At("/Poster")->ActiveSelf());
    EXPECT_EQ(Caption("Poster"), "");
}

TEST_F(InteractablesTutorialTest, ADeathEndsTheWholeStepSoTheLevelIsNotLeftWithoutItsObjects) {
    const Task<bool> run = step->PlayGameSequence({});
    // The death comes while the lever is awaited, before the valve has had its turn. The step must
    // still tidy up as after a full run: captions emptied, lever off, own name back and poster
    // hidden.
    Player().OnKilledByEnemy();
    EXPECT_FALSE(Await(run)) << "the remaining objects are not waited for";
    EXPECT_EQ(Caption("Lever"), "");
    EXPECT_EQ(Caption("Valve"), "");
    EXPECT_FALSE(Get<IInteractable>("/Lever")->Enabled());
    EXPECT_EQ(Named("Lever")->LocalizedName(), "item_Lever - NT -");
    EXPECT_FALSE(At("/Poster")->ActiveSelf());
}

} // namespace
} // namespace Testing
