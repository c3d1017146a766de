// The touch set's layout as a player on a phone sees it, at a 16:9 and a wide screen, in both languages: the lines
// the game says over play keep clear of the stick and of every button shown, and nothing of the curtain is left over
// play once it has lifted. With CREWMOOR_SCREENSHOTS set, each screen is kept there to look at.

#include "session_world.h"

#include "platform/canvas/graphic.h"
#include "ui/api/transition.h"

namespace Testing {
namespace {

Rect RectOf(const SceneObject& object) {
    const auto corners = object.Require<RectTransform>()->WorldCorners();
    const Vector2 low = glm::min(corners[0], corners[2]), high = glm::max(corners[0], corners[2]);
    return {low, high - low};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
}

/// How opaque the object is drawn: its graphic's own alpha through every group over it; nothing while inactive.
float DrawnAlpha(const SceneObject& object) {
    if (!object.ActiveInHierarchy())
        return 0;
    float alpha = 1;
    if (const Ref<Graphic> graphic = object.Find<Graphic>())
        alpha = graphic->GetColor().a;
    for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
        if (const Ref<CanvasGroup> group = at->Find<CanvasGroup>())
            alpha *= group->Alpha();
        if (const Ref<Canvas> canvas = at->Find<Canvas>(); canvas && !canvas->IsEnabled())
            return 0;
    }
    return alpha;
}

class TouchLayoutTest : public RealSessionTest, public testing::WithParamInterface<glm::ivec2> {
protected:
    TouchLayoutTest()
        : RealSessionTest(RuntimeOptions{.windowWidth = GetParam().x, .windowHeight = GetParam().y, .touch = true}) {
        asInstalled = true;
    }
    /// The first object of that name whose parent has that name.
    static Ref<SceneObject> Named(std::string_view parent, std::string_view name) {
        for (const Ref<RectTransform>& found : Scenes::FindAll<RectTransform>())
            if (found->Owner().Name() == name && found->Owner().Parent() && found->Owner().Parent()->Name() == parent)
                return &found->Owner();
        return nullptr;
    }
};

TEST_P(TouchLayoutTest, TheLinesOverPlayKeepClearOfTheStickAndTheButtonsAndNoLoadingLineIsLeft) {
    Launch();
    AnswerTheAge();
    const struct {
        const char* language;
        const char* button;
        const char* firstLesson;
    } languages[] = {{"en", "English", "Walk about, and look around you."}, {"es", "Spanish", "Camina y mira"}};
    for (const auto& [language, button, firstLesson] : languages) {
        SCOPED_TRACE(language);
        TapWhenShown("Settings");
        TapWhenShown("Languages");
        TapWhenShown(button);
        TapWhenShown("Back");
        TapWhenShown("Back");
        TapWhenShown("Play");
        TapWhenShown("Easy");
        TapWhenShown("Start");
        TapWhenShown("Route0");
        ASSERT_TRUE(RunUntil([&] { return Shown(firstLesson); }, 120)) << "the first lesson";
        Run(1);
        const Ref<SceneObject> message = Named("GameCanvas", "Message");
        ASSERT_TRUE(message && DrawnAlpha(*message) > 0.5f) << "the lesson's line is up";
        const Rect line = RectOf(*message);
        const Ref<SceneObject> controls = Named("Sets", "Touch");
        ASSERT_TRUE(controls);
        int checked = 0;
        for (const Ref<RectTransform>& part : Scenes::FindAll<RectTransform>()) {
            const SceneObject& shown = part->Owner();
            const bool stick = shown.Name() == "Base" && shown.Parent() && shown.Parent()->Name() == "Stick";
            const bool button = shown.Parent() && shown.Parent()->Parent() && shown.Find<Button>() &&
                                shown.Name() != "LookArea" && shown.IsChildOf(*controls);
            if ((stick || button) && DrawnAlpha(shown) > 0.05f) {
                ++checked;
                EXPECT_FALSE(Overlap(line, RectOf(shown))) << "the lesson's line lies over " << shown.Path();
            }
        }
        EXPECT_GE(checked, 4) << "the stick and the buttons shown";
        for (const Ref<Tolbarrows::Views::ISceneTransitionView>& curtain :
             Scenes::FindAll<Tolbarrows::Views::ISceneTransitionView>())
            for (const Ref<Text>& text : ObjectOf(curtain)->FindChild("Loading")->FindAllInChildren<Text>(true))
                EXPECT_LT(DrawnAlpha(text->Owner()), 0.01f)
                    << "the loading line is left over play: " << text->Owner().Path();
        KeepScreenshot(fmt::format("touch-{}x{}-{}", GetParam().x, GetParam().y, language));
        TapWhenShown("Pause");
        TapWhenShown("Leave");
        TapWhenShown("Accept");
        AwaitMenu();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchLayoutTest, testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)),
                         [](const testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace Testing
