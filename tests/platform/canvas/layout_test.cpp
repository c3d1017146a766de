/*
 * Loads small canvases from scene text, lets the engine lay them out, and compares the resulting
 * rectangles, draw list and hit tests with positions worked out by hand. Screen coordinates start
 * at the bottom left with y upwards, and corners run bottom left, top left, top right, bottom
 * right. Changes made through objects and components mostly take a RunFrames to reach the draw
 * list, so the order of setter, frame and check matters. A canvas's LayoutCount and the list's
 * revision tell a full layout from a cheaper repaint or from no work at all.
 */
#include "canvas_test.h"

#include "platform/canvas/canvas_tweens.h"

#include <cmath>

namespace Testing {
namespace {

using LayoutTest = CanvasTest;

// Compares by straight-line distance, not axis by axis, and the bound is inclusive. Both sides
// become Vector2 first, so only x and y count. A tolerance is needed because scaled positions are
// products of rounded floats.
MATCHER_P2(IsNear2, expected, distance, "is within " + testing::PrintToString(distance) + " of " + ToString(expected)) {
    return glm::distance(Vector2(arg), Vector2(expected)) <= static_cast<float>(distance);
}

// One canvas is laid out again for several screens without being reloaded, so every expected value
// has to follow from the current size and scale. Offsets and sizes in the scene are in reference
// units and are multiplied by the scale to get pixels.
TEST_F(LayoutTest, CornersStayInTheirCornersAndACentredPanelStaysCentredAndScaledOnEveryScreen) {
    Load(R"(
- name: UI
  components:
    - Canvas
    - CanvasScaler: {referenceResolution: [1920, 1080], matchWidthOrHeight: 0.5}
  children:
    - name: TopLeft
      components:
        - RectTransform: {anchorMin: [0, 1], anchorMax: [0, 1], pivot: [0, 1], anchoredPosition: [20, -20], sizeDelta: [100, 50]}
        - Image
    - name: BottomRight
      components:
        - RectTransform: {anchorMin: [1, 0], anchorMax: [1, 0], pivot: [1, 0], anchoredPosition: [-20, 20], sizeDelta: [100, 50]}
        - Image
    - name: Panel
      components:
        - RectTransform: {sizeDelta: [600, 400]}
        - Image
    - name: Bar
      components:
        - RectTransform: {anchorMin: [0, 0], anchorMax: [1, 0], pivot: [0.5, 0], sizeDelta: [-40, 60]}
)");
    // The reference size itself gives scale 1. The wider screen gives sqrt(1.25 * 1), about 1.118,
    // the narrower one sqrt(0.75 * 1), about 0.866, and 1280 x 720, with the same shape as the
    // reference, exactly two thirds, which makes the panel 400 pixels wide.
    const struct {
        int width;
        int height;
    } screens[] = {{1920, 1080}, {2400, 1080}, {1440, 1080}, {1280, 720}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.width << " x " << screen.height);
        Canvases::SetScreenSize(screen.width, screen.height);
        // The new size reaches the canvas in a frame, so the scale and the corners are read only
        // after this.
        RunFrames();
        const Vector2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
        // Halfway, in log space, between following the width and following the height.
        const float scale = std::sqrt(size.x / 1920 * size.y / 1080);
        EXPECT_NEAR(Get<Canvas>("/UI")->ScaleFactor(), scale, 1e-4f);

        const auto topLeft = Get<RectTransform>("/UI/TopLeft")->WorldCorners();
        EXPECT_THAT(topLeft[1], IsNear2(Vector2(20 * scale, size.y - 20 * scale), 0.01f));
        EXPECT_THAT(topLeft[2], IsNear2(Vector2(120 * scale, size.y - 20 * scale), 0.01f));
        const auto bottomRight = Get<RectTransform>("/UI/BottomRight")->WorldCorners();
        EXPECT_THAT(bottomRight[3], IsNear2(Vector2(size.x - 20 * scale, 20 * scale), 0.01f));

        const auto panel = Get<RectTransform>("/UI/Panel")->WorldCorners();
        EXPECT_THAT((panel[0] + panel[2]) * 0.5f, IsNear2(size * 0.5f, 0.01f));
        EXPECT_THAT(panel[2] - panel[0], IsNear2(Vector2(600, 400) * scale, 0.01f));
        EXPECT_EQ(Canvases::HitTest(size * 0.5f), At("/UI/Panel"));

        // Stretched along the bottom, 20 units in from each side.
        const auto bar = Get<RectTransform>("/UI/Bar")->WorldCorners();
        // The bar's anchors span the full width and its sizeDelta of -40 is added to that span.
        // With the pivot in the middle the loss is shared, 20 units at each end.
        EXPECT_THAT(bar[0], IsNear2(Vector2(20 * scale, 0), 0.01f));
        EXPECT_THAT(bar[2], IsNear2(Vector2(size.x - 20 * scale, 60 * scale), 0.01f));
    }
}

TEST_F(LayoutTest, AMovedObjectOrATweenedPositionIsReadBackAndTheSafeAreaKeepsItsElementInside) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Safe
      components: [RectTransform, SafeArea]
      children:
        - name: Corner
          components:
            - RectTransform: {anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], sizeDelta: [10, 10]}
)");
    // Given as position and size: 80 pixels are kept free on the left, 1920 - 80 - 1760 = 80 on
    // the right and 1080 - 1040 = 40 at the top. The child anchored to the lower left corner
    // therefore starts at (80, 0).
    Canvases::SetSafeArea({{80, 0}, {1760, 1040}});
    RunFrames();
    EXPECT_THAT(Get<RectTransform>("/UI/Safe/Corner")->WorldCorners()[0], IsNear2(Vector2(80, 0), 0.01f));

    const Ref<RectTransform> corner = Get<RectTransform>("/UI/Safe/Corner");
    // Moves the object behind the RectTransform's back. The frame must take the new pose over as
    // an anchored position of (5, 7) instead of putting the element back at (0, 0).
    At("/UI/Safe/Corner")->SetLocalPosition(At("/UI/Safe/Corner")->LocalPosition() + Vector3(5, 7, 0));
    RunFrames();
    EXPECT_THAT(corner->AnchoredPosition(), IsNear2(Vector2(5, 7), 1e-4f));
    EXPECT_THAT(corner->WorldCorners()[0], IsNear2(Vector2(85, 7), 0.01f));

    // The opposite direction needs no frame: the anchored position is written through to the
    // object straight away. The pivot is the lower left corner, so the object's position is that
    // corner, 80 + 100 = 180.
    corner->SetAnchoredPosition({100, 0});
    EXPECT_THAT(Vector2(At("/UI/Safe/Corner")->Position()), IsNear2(Vector2(180, 0), 0.01f)) << "at once";
}

TEST_F(LayoutTest, LayoutGroupsPlaceTheirChildrenAndRebuildAtOnceWhenAsked) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Column
      components:
        - RectTransform: {anchorMin: [0, 1], anchorMax: [0, 1], pivot: [0, 1], sizeDelta: [300, 500]}
        - VerticalLayoutGroup: {padding: {left: 10, right: 10, top: 20, bottom: 0}, spacing: 5, childForceExpandHeight: false}
      children:
        - {name: A, components: [RectTransform, {LayoutElement: {preferredHeight: 40}}]}
        - {name: Skipped, components: [RectTransform, {LayoutElement: {ignoreLayout: true}}]}
        - {name: B, components: [RectTransform, {LayoutElement: {preferredHeight: 60}}]}
    - name: Row
      components:
        - RectTransform: {anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], sizeDelta: [400, 100]}
        - HorizontalLayoutGroup: {spacing: 10, childForceExpandWidth: false}
      children:
        - {name: Fixed, components: [RectTransform, {LayoutElement: {preferredWidth: 100}}]}
        - {name: Stretchy, components: [RectTransform, {LayoutElement: {preferredWidth: 50, flexibleWidth: 1}}]}
    - name: Grid
      components:
        - RectTransform: {anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], sizeDelta: [400, 400]}
        - GridLayoutGroup: {cellSize: [100, 50], spacing: [10, 5], constraint: FixedColumnCount, constraintCount: 2}
      children:
        - {name: G0, components: [RectTransform]}
        - {name: G1, components: [RectTransform]}
        - {name: G2, components: [RectTransform]}
)");
    // Turns the lower left and upper right corners into a position and a size, which holds only
    // for elements that are not rotated. Without a CanvasScaler one unit is one pixel here, so the
    // rectangles are whole numbers and can be compared exactly.
    const auto rectOf = [&](std::string_view path) {
        const auto corners = Get<RectTransform>(path)->WorldCorners();
        return Rect{corners[0], corners[2] - corners[0]};
    };
    // The column hangs from the top of the screen.
    EXPECT_EQ(rectOf("/UI/Column/A"), (Rect{{10, 1080 - 20 - 40}, {280, 40}}));
    // The ignored child between A and B takes up neither height nor spacing: A ends at 1020, one
    // gap of 5 follows, and B's 60 units reach down to 955. The width is 300 less the padding of
    // 10 on both sides.
    EXPECT_EQ(rectOf("/UI/Column/B"), (Rect{{10, 1080 - 20 - 40 - 5 - 60}, {280, 60}}));
    EXPECT_EQ(rectOf("/UI/Row/Fixed"), (Rect{{0, 0}, {100, 100}}));
    // The fixed child and the gap use 100 + 10 of the row's 400 units. The remaining 290 go to the
    // only child with a flexible width, well beyond the 50 it prefers.
    EXPECT_EQ(rectOf("/UI/Row/Stretchy"), (Rect{{110, 0}, {290, 100}})) << "takes the rest";
    // The grid's left edge is 1920 - 400 = 1520 and its first cell hangs from the top, 1080 - 50 =
    // 1030. The second column starts 100 + 10 further right, and the third cell wraps to a new row
    // at 1030 - 5 - 50 = 975.
    EXPECT_EQ(rectOf("/UI/Grid/G0"), (Rect{{1520, 1030}, {100, 50}}));
    EXPECT_EQ(rectOf("/UI/Grid/G1"), (Rect{{1630, 1030}, {100, 50}}));
    EXPECT_EQ(rectOf("/UI/Grid/G2"), (Rect{{1520, 975}, {100, 50}}));

    // A child added by code is in place as soon as the layout is rebuilt, without waiting for a frame.
    const Ref<SceneObject> added = SceneObject::Create("C", At("/UI/Column"));
    added->Add<RectTransform>();
    // The preferred width of 1 does not show in the result: the column still stretches the child
    // to its inner width of 280, and only the height of 30 is taken from here.
    added->Add<LayoutElement>()->SetPreferred(1, 30);
    Get<RectTransform>("/UI/Column")->ForceRebuildLayout();
    EXPECT_EQ(rectOf("/UI/Column/C"), (Rect{{10, 1080 - 20 - 40 - 5 - 60 - 5 - 30}, {280, 30}}));
    // Hiding a child gives its room back, so B moves up to the top padding, 1080 - 20 - 60 = 1000.
    // This time the rebuild is asked of all canvases, again with no frame in between.
    At("/UI/Column/A")->SetActive(false);
    Canvases::ForceUpdateCanvases();
    EXPECT_EQ(rectOf("/UI/Column/B"), (Rect{{10, 1080 - 20 - 60}, {280, 60}}));
}

// Both elements start with a height that is too small, 10 and 0, so the heights checked here can
// only come from the fitter.
TEST_F(LayoutTest, AFitterSizesItsElementToItsTextAndItsLayoutGroup) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Label
      components:
        - RectTransform: {sizeDelta: [200, 10]}
        - Text: {text: "Some words that need more than one line here", fontSize: 20}
        - ContentSizeFitter: {verticalFit: PreferredSize}
    - name: List
      components:
        - RectTransform: {sizeDelta: [200, 0]}
        - VerticalLayoutGroup: {spacing: 10}
        - ContentSizeFitter: {verticalFit: PreferredSize}
      children:
        - {name: A, components: [RectTransform, {LayoutElement: {preferredHeight: 40}}]}
        - {name: B, components: [RectTransform, {LayoutElement: {preferredHeight: 40}}]}
)");
    const Ref<Text> label = Get<Text>("/UI/Label");
    EXPECT_GT(label->LineCount(), 1);
    // The label's height depends on its wrapping, which depends on its fixed width of 200. The
    // test compares with the text's own preferred height, so it does not rely on the metrics of a
    // font.
    EXPECT_NEAR(Get<RectTransform>("/UI/Label")->GetRect().size.y, label->PreferredSize().y, 0.01f);
    EXPECT_GT(Get<RectTransform>("/UI/Label")->GetRect().size.y, 40);
    // The group's preferred height is that of its children and the gap between them: 40 + 10 + 40.
    EXPECT_NEAR(Get<RectTransform>("/UI/List")->GetRect().size.y, 90, 0.01f);
}

// Quads are drawn in tree order, so a batch can grow only while texture and clipping stay the
// same. The second half counts layouts step by step, each check building on the total before it.
TEST_F(LayoutTest, TheDrawListHasOneBatchPerRunOfATextureAndAnUnchangedCanvasIsNotLaidOutAgain) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - {name: Back, components: [{RectTransform: {sizeDelta: [400, 300]}}, {Image: {color: "#202020"}}]}
    - {name: Title, components: [{RectTransform: {sizeDelta: [400, 50]}}, {Text: {text: "Hello"}}]}
    - {name: Icon, components: [RectTransform, {Image: {sprite: ui/key.png}}]}
    - {name: Frame, components: [RectTransform, {Image: {sprite: {image: ui/panel.png, border: [16, 16, 16, 16]}, type: Sliced}}]}
    - {name: Hidden, components: [RectTransform, {Image: {color: "#ffffff00"}}]}
    - {name: Caption, components: [{RectTransform: {sizeDelta: [400, 50]}}, {Text: {text: "Hi"}}]}
    - name: Window
      components: [{RectTransform: {anchoredPosition: [0, -300], sizeDelta: [100, 100]}}, RectMask]
      children:
        - {name: Inside, components: [{RectTransform: {sizeDelta: [50, 50]}}, Image]}
)");
    // Held by reference and read again after later frames, so the checks below see the list as it
    // is then, not a copy from the time of loading.
    const CanvasDrawList& list = Canvases::DrawList();
    const CanvasTexture* atlas = list.batches.at(0).texture;
    ASSERT_EQ(list.batches.size(), 5u);
    // The backdrop and the title share the atlas; then each sprite; then the caption; the clipped image goes alone.
    EXPECT_EQ(list.batches[0].vertexCount, 4 * 6) << "a quad and five letters";
    EXPECT_NE(list.batches[1].texture, atlas);
    EXPECT_EQ(list.batches[1].vertexCount, 4);
    EXPECT_NE(list.batches[2].texture, list.batches[1].texture);
    EXPECT_EQ(list.batches[2].vertexCount, 4 * 9) << "nine slices";
    // The caption uses the same texture as the first batch but cannot join it, because the key and
    // the frame are drawn in between and the order must be kept.
    EXPECT_EQ(list.batches[3].texture, atlas);
    EXPECT_EQ(list.batches[3].vertexCount, 4 * 2) << "the invisible image is left out";
    EXPECT_FALSE(list.batches[3].clipped);
    EXPECT_TRUE(list.batches[4].clipped);
    EXPECT_EQ(list.batches[4].texture, atlas);
    // The window's centre is (960, 540 - 300) and it is 100 wide and high, so its mask runs from
    // 50 below and left of (960, 240) to 50 above and right of it.
    EXPECT_EQ(list.batches[4].clipMin, Vector2(910, 190));
    EXPECT_EQ(list.batches[4].clipMax, Vector2(1010, 290));
    EXPECT_EQ(list.screenWidth, 1920);
    // Four bytes to a pixel, with no padding between rows.
    EXPECT_EQ(atlas->width * atlas->height * 4, static_cast<int>(atlas->pixels.size()));
    EXPECT_EQ(list.batches[1].texture->width, 128) << "the key's picture";

    const Ref<Canvas> canvas = Get<Canvas>("/UI");
    // The baseline for the rest of the test. Every step that should cause a layout adds exactly
    // one, so an unwanted extra layout shows up at the step that made it.
    const int layouts = canvas->LayoutCount();
    const std::uint64_t revision = list.revision;
    RunFrames(5);
    EXPECT_EQ(canvas->LayoutCount(), layouts);
    EXPECT_EQ(list.revision, revision);

    // Setting a value to what it already is must not mark the canvas as changed.
    Get<Text>("/UI/Title")->SetText("Hello");
    Get<Image>("/UI/Back")->SetColor(Get<Image>("/UI/Back")->GetColor());
    RunFrames();
    EXPECT_EQ(canvas->LayoutCount(), layouts) << "nothing changed";
    Get<Text>("/UI/Title")->SetText("Goodbye");
    RunFrames();
    EXPECT_EQ(canvas->LayoutCount(), layouts + 1);
    // One quad for the backdrop and seven for the letters of the new text.
    EXPECT_EQ(list.batches[0].vertexCount, 4 * 8);
    // Three frames but a single layout: taking over the moved position must not itself count as
    // another move and start a layout in each frame.
    At("/UI/Icon")->SetLocalPosition({3, 4, 0});
    RunFrames(3);
    EXPECT_EQ(canvas->LayoutCount(), layouts + 2);
    // The image was never on the draw list, since its colour is clear, yet switching it off still
    // costs a layout.
    At("/UI/Hidden")->SetActive(false);
    RunFrames();
    EXPECT_EQ(canvas->LayoutCount(), layouts + 3);

    // Poses written again as they stand, as by an animation held at its end, keep the layout; a move after them,
    // of an element or of a parent, is still heard.
    for (int frame = 0; frame < 3; ++frame) {
        At("/UI/Icon")->SetLocalPosition(At("/UI/Icon")->LocalPosition());
        At("/UI/Window")->SetLocalRotation(At("/UI/Window")->LocalRotation());
        RunFrames();
    }
    EXPECT_EQ(canvas->LayoutCount(), layouts + 3);
    At("/UI/Icon")->SetLocalPosition({5, 4, 0});
    RunFrames();
    EXPECT_EQ(canvas->LayoutCount(), layouts + 4);
    // Remembered before the parent moves, to show that the child is carried along by the same 10
    // units.
    const Vector3 inside = At("/UI/Window/Inside")->Position();
    At("/UI/Window")->SetLocalPosition(At("/UI/Window")->LocalPosition() + Vector3(10, 0, 0));
    RunFrames();
    EXPECT_EQ(canvas->LayoutCount(), layouts + 5);
    EXPECT_EQ(At("/UI/Window/Inside")->Position(), inside + Vector3(10, 0, 0));
    EXPECT_EQ(list.batches[4].clipMin, Vector2(920, 190)) << "the window's clip moved with it";
}

TEST_F(LayoutTest, AFilledImageShowsItsShareOfTheRectangleAndAnotherKeepsItsPicturesShape) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - {name: Fill, components: [{RectTransform: {sizeDelta: [200, 100]}}, {Image: {type: Filled}}]}
    - name: Logo
      active: false
      components: [{RectTransform: {sizeDelta: [200, 200]}}, {Image: {sprite: ui/logo.png, preserveAspect: true}}]
)");
    const Ref<Image> image = Get<Image>("/UI/Fill");
    // Adds up the area of what is really drawn, so one check fits each way of filling, however
    // many quads it is cut into. Overlapping quads would count twice and be noticed. With an empty
    // list the loop does not run and the area is 0, as the case with amount 0 expects.
    const auto coveredArea = [] {
        float area = 0;
        const std::vector<CanvasVertex>& vertices = Canvases::DrawList().vertices;
        for (std::size_t i = 0; i + 3 < vertices.size(); i += 4) {
            // Two triangles, the second empty for a pie's slice.
            const auto triangle = [&](int a, int b, int c) {
                const Vector2 u = vertices[i + b].position - vertices[i + a].position;
                const Vector2 v = vertices[i + c].position - vertices[i + a].position;
                return std::abs(u.x * v.y - u.y * v.x) * 0.5f;
            };
            // A quarter filled from the side is a quad of 50 x 100: two triangles of 2500 each
            // make 5000, which is 200 * 100 * 0.25. The absolute value above makes the winding
            // irrelevant.
            area += triangle(0, 1, 2) + triangle(0, 2, 3);
        }
        return area;
    };
    const struct {
        FillMethod method;
        int origin;
        float amount;
    } cases[] = {{FillMethod::Horizontal, 0, 0.25f}, {FillMethod::Vertical, 1, 0.5f},  {FillMethod::Radial90, 2, 0.3f},
                 {FillMethod::Radial180, 0, 0.5f},   {FillMethod::Radial360, 0, 0.5f}, {FillMethod::Radial360, 3, 1},
                 {FillMethod::Radial360, 1, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(ToString(each.method) + " " + std::to_string(each.amount));
        image->SetFillMethod(each.method);
        image->SetFillOrigin(each.origin);
        image->SetFillAmount(each.amount);
        RunFrames();
        if (each.method == FillMethod::Radial90) {
            // A quarter pie about a corner covers a share of the rectangle that depends on its angle.
            EXPECT_GT(coveredArea(), 0);
            EXPECT_LT(coveredArea(), 200 * 100);
        } else {
            EXPECT_NEAR(coveredArea(), 200 * 100 * each.amount, 1);
        }
    }
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillOrigin(1);
    image->SetFillAmount(0.5f);
    RunFrames();
    // The image spans 860 to 1060 across, so its right half begins at 960. The first vertex is the
    // lower left one, at height 540 - 50.
    EXPECT_EQ(Canvases::DrawList().vertices[0].position, Vector2(960, 490)) << "filled from the right";

    // The logo is five times as wide as it is high.
    At("/UI/Fill")->SetActive(false);
    At("/UI/Logo")->SetActive(true);
    RunFrames();
    const std::vector<CanvasVertex>& logo = Canvases::DrawList().vertices;
    ASSERT_EQ(logo.size(), 4u);
    // In a square of 200 the width is the tighter limit, so the height becomes 200 / 5 = 40,
    // centred on 540 from 520 to 560. The preferred size below is that of the picture itself,
    // whatever the rectangle.
    EXPECT_EQ(logo[0].position, Vector2(860, 520));
    EXPECT_EQ(logo[2].position, Vector2(1060, 560));
    EXPECT_EQ(Get<Image>("/UI/Logo")->PreferredSize(), Vector2(1280, 256));
}

TEST_F(LayoutTest, GroupAlphaMultipliesDownTheTreeUnlessAGroupIgnoresItsParentsAndTweensDriveCanvasValues) {
    Load(R"(
- name: UI
  components: [Canvas, {CanvasGroup: {alpha: 0.5}}]
  children:
    - name: Dim
      components: [{RectTransform: {anchoredPosition: [-200, 0]}}, {CanvasGroup: {alpha: 0.5}}, {Image: {color: "#ffffff80"}}]
    - name: Own
      components: [{RectTransform: {anchoredPosition: [200, 0]}}, {CanvasGroup: {ignoreParentGroups: true}}, Image]
)");
    // One alpha for each quad, in drawing order, taken from its first corner. An image that is not
    // drawn leaves no entry, so the length of the result matters as well.
    const auto alphas = [] {
        std::vector<float> found;
        const std::vector<CanvasVertex>& vertices = Canvases::DrawList().vertices;
        for (std::size_t i = 0; i < vertices.size(); i += 4)
            found.push_back(vertices[i].color.a);
        return found;
    };
    // For the first image the canvas's 0.5, its own group's 0.5 and the colour's 0x80, about
    // 0.502, multiply to roughly 0.125. The second ignores the 0.5 above it and stays at 1.
    EXPECT_THAT(alphas(), testing::ElementsAre(testing::FloatNear(0.125f, 0.01f), 1.0f));

    Tweens::Fade(Get<CanvasGroup>("/UI/Own"), 0, 1).SetEase(Ease::Linear);
    Tweens::AnchorPosition(Get<RectTransform>("/UI/Dim"), {-200, 300}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_THAT(alphas(), testing::ElementsAre(testing::FloatNear(0.125f, 0.01f), testing::FloatNear(0.5f, 0.02f)));
    // Halfway through, 300 units in one second have become 150. The tolerance of 6 units allows
    // for 0.02 seconds of difference in when the frames fall.
    EXPECT_NEAR(CentreOf("/UI/Dim").y, 540 + 150, 6);
    // In total 1.1 seconds have now passed, beyond the end of both tweens, so the final values can
    // be compared exactly.
    Run(0.6f);
    EXPECT_EQ(alphas().size(), 1u) << "a graphic that cannot be seen is not drawn";
    EXPECT_EQ(CentreOf("/UI/Dim"), Vector2(760, 840));
    EXPECT_EQ(Canvases::HitTest({1160, 540}), At("/UI/Own")) << "but still takes pointers";
}

// Tells two paths apart: changes of colour, scale or rotation are patched into the existing
// vertices, while a quad that appears or disappears needs a layout. The patched result must equal
// what a layout gives, so both are produced and compared.
TEST_F(LayoutTest, AColourFadeRepaintsTheDrawnCornersWithoutLayingOutAgainUntilAQuadTurnsClear) {
    Load(R"(
- name: UI
  components: [Canvas, {CanvasGroup: {alpha: 0.5}}]
  children:
    - {name: Glow, components: [{RectTransform: {sizeDelta: [200, 20]}}, {Image: {color: "#ff000080"}}]}
    - {name: Label, components: [{RectTransform: {sizeDelta: [400, 50]}}, {Text: {text: "a<color=#00ff00>b</color>", richText: true}}]}
    - {name: Button, components: [{RectTransform: {anchoredPosition: [0, -200], sizeDelta: [100, 40]}}, Image, Button]}
)");
    const CanvasDrawList& list = Canvases::DrawList();
    const Ref<Canvas> canvas = Get<Canvas>("/UI");
    // The colours drawn now, and those a layout from scratch draws.
    const auto drawn = [&] {
        // Copied, because the list changes in place and the values are needed later for
        // comparison.
        std::vector<Color> colors;
        for (const CanvasVertex& vertex : list.vertices)
            colors.push_back(vertex.color);
        return colors;
    };
    const auto laidOut = [&] {
        // Changing the screen size and changing it back forces two layouts and ends at the size it
        // began with, so the result can be compared with what was drawn before. The count proves
        // that the values come from layouts and not from a repaint.
        const int before = canvas->LayoutCount();
        Canvases::SetScreenSize(1280, 720);
        RunFrames();
        Canvases::SetScreenSize(1920, 1080);
        RunFrames();
        EXPECT_EQ(canvas->LayoutCount(), before + 2);
        return drawn();
    };
    // Four quads in tree order: vertices 0 to 3 are the glow, 4 to 7 the letter a, 8 to 11 the
    // letter b and 12 to 15 the button. The indices below rely on this, as the markup in the label
    // draws nothing.
    ASSERT_EQ(list.vertices.size(), 4u * 4);
    const int layouts = canvas->LayoutCount();

    Tweens::ToColor(Get<Image>("/UI/Glow"), Color{0, 0, 1, 0.25f}, 1).SetEase(Ease::Linear);
    Tweens::Fade(Get<Graphic>("/UI/Label"), 0.5f, 1).SetEase(Ease::Linear);
    Get<Graphic>("/UI/Button")->SetStateTint(Color{0.5f, 0.5f, 0.5f, 1});
    std::uint64_t revision = list.revision;
    for (int frame = 0; frame < 4; ++frame) {
        Run(0.25f);
        EXPECT_GT(list.revision, revision) << "the renderer is told of each repaint";
        revision = list.revision;
        if (frame == 1) {
            const Color glow = list.vertices[0].color;
            EXPECT_NEAR(glow.r, 0.5f, 0.02f);
            EXPECT_NEAR(glow.b, 0.5f, 0.02f);
            // The tween is halfway from 0.5 to 0.25, at 0.375, and the group halves that to
            // 0.1875.
            EXPECT_NEAR(glow.a, 0.5f * (0.5f + 0.25f) * 0.5f, 0.01f) << "under the canvas's group";
        }
    }
    EXPECT_EQ(canvas->LayoutCount(), layouts);
    // The tweens have ended, so each alpha is its final value times the group's 0.5: 0.25 gives
    // 0.125 for the glow, the label's fade to 0.5 gives 0.25, and the tinted button, still opaque
    // itself, gives 0.5.
    EXPECT_EQ(list.vertices[0].color, (Color{0, 0, 1, 0.125f}));
    EXPECT_EQ(list.vertices[8].color, (Color{0, 1, 0, 0.25f})) << "the marked letter keeps its own colour";
    EXPECT_EQ(list.vertices[12].color, (Color{0.5f, 0.5f, 0.5f, 0.5f})) << "the button's state tint";
    const std::vector<Color> repainted = drawn();
    EXPECT_EQ(laidOut(), repainted) << "the same colours as a layout gives";

    // A mark that throbs, scaled or turned in place, is moved on the list as it stands, and pointers find it there.
    const auto corners = [&] {
        std::vector<Vector2> found;
        for (const CanvasVertex& vertex : list.vertices)
            found.push_back(vertex.position);
        return found;
    };
    const int throbbed = canvas->LayoutCount();
    for (const float scale : {1.2f, 1.35f, 1.1f}) {
        At("/UI/Button")->SetLocalScale({scale, scale, 1});
        At("/UI/Glow")->SetLocalRotation(Maths::FromEuler({0, 0, 90 * scale}));
        RunFrames();
    }
    EXPECT_EQ(canvas->LayoutCount(), throbbed);
    // The last scale is 1.1, so the button's half size of 50 x 20 has become 55 x 22 about its
    // centre at (960, 340).
    EXPECT_THAT(list.vertices[12].position, IsNear2(Vector2(960 - 55, 340 - 22), 1e-3f));
    // Unscaled, the button ends at 1010; scaled, it ends at 1015. The point at 1013 is therefore
    // hit only if the new scale is used.
    EXPECT_EQ(Canvases::HitTest({960 + 53, 340}), At("/UI/Button")) << "the hit area grew with it";
    const std::vector<Vector2> moved = corners();
    laidOut();
    EXPECT_EQ(corners(), moved) << "where a layout puts them";

    // A quad that turns clear leaves the list, and one that shows again comes back: both lay the canvas out.
    const int before = canvas->LayoutCount();
    Get<Image>("/UI/Glow")->SetColor(Color{1, 1, 1, 0});
    RunFrames();
    EXPECT_EQ(canvas->LayoutCount(), before + 1);
    EXPECT_EQ(list.vertices.size(), 4u * 3);
    Get<Image>("/UI/Glow")->SetColor(Color{1, 1, 1, 1});
    RunFrames();
    EXPECT_EQ(canvas->LayoutCount(), before + 2);
    ASSERT_EQ(list.vertices.size(), 4u * 4);
    // Being first again shows that the glow returned to its place in the tree order instead of
    // being added at the end.
    EXPECT_EQ(list.vertices[0].color, (Color{1, 1, 1, 0.5f}));

    // A graphic that was destroyed after its colour was set is not painted; the canvas is laid out without it.
    Get<Image>("/UI/Glow")->SetColor(Color{1, 0, 0, 1});
    At("/UI/Glow")->Destroy();
    RunFrames(2);
    EXPECT_EQ(list.vertices.size(), 4u * 3);
}

TEST_F(LayoutTest, AGraphicOnTheCanvasObjectCoversTheScreenBeneathEverythingAndALaterCanvasLiesOnTop) {
    Load(R"(
- name: Back
  components: [{Canvas: {sortingOrder: 1}}, {Image: {color: "#000000"}}]
  children:
    - {name: Panel, components: [{RectTransform: {sizeDelta: [100, 100]}}, Image]}
- name: Front
  components: [{Canvas: {sortingOrder: 2}}]
  children:
    - {name: Popup, components: [{RectTransform: {anchoredPosition: [300, 0], sizeDelta: [100, 100]}}, Image]}
)");
    EXPECT_EQ(Canvases::HitTest({10, 10}), At("/Back"));
    EXPECT_EQ(Canvases::HitTest({960, 540}), At("/Back/Panel"));
    EXPECT_EQ(Canvases::HitTest({1260, 540}), At("/Front/Popup"));
    const std::vector<CanvasVertex>& vertices = Canvases::DrawList().vertices;
    // Three quads: the backdrop, the panel on it and the popup of the other canvas.
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_EQ(vertices[2].position, Vector2(1920, 1080)) << "the backdrop first";
    EXPECT_EQ(vertices[8].position, Vector2(1210, 490)) << "the front canvas last";

    // A canvas that comes and goes leaves the others as they were laid out.
    const int backLayouts = Get<Canvas>("/Back")->LayoutCount();
    // Only the quads of the hidden canvas leave the list. The count taken above must not change
    // through either switch, so the list can be put together again without a new layout of the
    // canvas that stayed.
    At("/Front")->SetActive(false);
    RunFrames();
    EXPECT_EQ(Canvases::DrawList().vertices.size(), 8u);
    At("/Front")->SetActive(true);
    RunFrames();
    EXPECT_EQ(Canvases::DrawList().vertices.size(), 12u);
    EXPECT_EQ(Get<Canvas>("/Back")->LayoutCount(), backLayouts);

    // An order of 3 lifts this canvas above the other one's 2. Drawing and hit testing must both
    // follow: the popup's quad, with its corner at 960 + 300 - 50 = 1210, is now first in the list
    // and lies underneath.
    Get<Canvas>("/Back")->SetSortingOrder(3);
    RunFrames();
    EXPECT_EQ(Canvases::HitTest({1260, 540}), At("/Back")) << "now the backdrop covers the popup";
    EXPECT_EQ(Canvases::DrawList().vertices[0].position, Vector2(1210, 490));
}

TEST_F(LayoutTest, ASpriteThatIsMissingOrNoPictureIsReportedByName) {
    Content::Provide("ui/broken.png", "not a picture");
    // The matcher needs something to call, hence the lambdas. The sprite is written once as a
    // plain path and once as a map, and both forms must name the picture at fault: one has content
    // that is no image, the other was never provided.
    EXPECT_THAT([&] { Load("- {name: UI, components: [Canvas, {Image: {sprite: ui/broken.png}}]}"); },
                testing::ThrowsMessage<ContentError>(testing::HasSubstr("ui/broken.png")));
    EXPECT_THAT([&] { Load("- {name: UI, components: [Canvas, {Image: {sprite: {image: ui/nothing.png}}}]}"); },
                testing::ThrowsMessage<ContentError>(testing::HasSubstr("ui/nothing.png")));
}

} // namespace
} // namespace Testing
