#pragma once

#include "platform/canvas/text.h"
#include "platform/input/input.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

class RectTransform;

/// A rectangle of the screen in pixels, from its top-left corner downwards, as the overlay places things.
struct OverlayRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool Overlaps(const OverlayRect& other) const {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
    }

    bool operator==(const OverlayRect&) const = default;
};

/// How the overlay draws a box or a label.
struct OverlayStyle {
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor = Colors::white;
    bool wordWrap = false;
    /// Clear draws no backdrop.
    Color background{0, 0, 0, 0};
    /// Between a box's edge and what it holds.
    float padding = 0;
    /// Bold, size and colour markup in the text is drawn, not shown.
    bool richText = true;
    /// A text too large for its box is drawn smaller, down to 8.
    bool shrinkToFit = false;

    bool operator==(const OverlayStyle&) const = default;
};

/// The overlay's own looks, which a drawer copies and changes.
namespace OverlaySkin {
/// A dark, see-through backdrop with centred text.
OverlayStyle Box();
/// Plain text, upper left, wrapped.
OverlayStyle Label();
/// A grey face with centred text, wrapped and made smaller where the face is too small for it.
OverlayStyle Button();
/// A dark well with text from the left.
OverlayStyle TextField();
} // namespace OverlaySkin

ENUM(OverlayElementKind, Box, Label, Button, TextField);

/// One thing that a pass drew.
struct OverlayElement {
    OverlayElementKind kind = OverlayElementKind::Label;
    OverlayRect rect;
    std::string text;
    OverlayStyle style;
    /// Inside a scroll view: only what lies within this is shown.
    std::optional<OverlayRect> clip;

    bool operator==(const OverlayElement&) const = default;
};

/// What the pointer and the keys did this frame, in the overlay's places (from the top left).
struct OverlayInput {
    /// Where the mouse or the first finger is; none without either.
    std::optional<Vector2> pointer;
    bool pressed = false;
    bool released = false;
    /// Wheel steps, positive away from the player.
    float scroll = 0;
    /// Text typed this frame, and presses of the backspace.
    std::string typed;
    int backspaces = 0;

    /// The devices as they stand this frame, on a screen of that height in pixels.
    static OverlayInput FromDevices(float screenHeight);
};

/// What the overlay remembers from one pass to the next: where a press began and which field has the keys. Controls
/// are known by their order in the pass.
struct OverlayState {
    std::optional<Vector2> pressedAt;
    std::optional<Vector2> dragFrom;
    int focusedField = -1;
};

/// One pass of immediate-mode drawing: each call places one thing at once, left to right in a row and top to bottom
/// in a column. Areas and columns nest; a label's height is its text's, wrapped to the column's width.
class OverlayGui {
public:
    /// `measure` answers the height of a text in a style at a width; without one a line is 1.25 times the size.
    using Measure = std::function<float(const std::string&, const OverlayStyle&, float)>;

    OverlayGui(float screenWidth, float screenHeight, Measure measure = {}, OverlayInput input = {},
               OverlayState* state = nullptr);

    float ScreenWidth() const { return screenWidth; }
    float ScreenHeight() const { return screenHeight; }

    /// A box in the style, whose inside (less the padding) holds what follows until `EndArea`, as a column.
    void BeginArea(OverlayRect rect, const OverlayStyle& style);
    void EndArea();
    /// Children side by side.
    void BeginHorizontal();
    void EndHorizontal();
    /// Children one below another, in a column of that width.
    void BeginVertical(float width);
    void EndVertical();
    void Label(std::string text, const OverlayStyle& style);
    /// A label at a place of its own, its height the rectangle's.
    void Label(OverlayRect rect, std::string text, const OverlayStyle& style);
    void Box(OverlayRect rect, std::string text, const OverlayStyle& style);
    /// True in the pass where a press that began on it ends on it.
    bool Button(OverlayRect rect, std::string text, const OverlayStyle& style);
    /// A press on it gives it the keys, a press elsewhere takes them away; answers the text as edited.
    std::string TextField(OverlayRect rect, std::string text, const OverlayStyle& style);
    /// What follows until `EndScrollView` is a column of `contentWidth` seen through `view`, moved up by `scroll`.
    /// The wheel over the view, or a drag begun in it, moves `scroll` within the content's height.
    void BeginScrollView(OverlayRect view, Vector2& scroll, float contentWidth, float contentHeight);
    void EndScrollView();
    /// The height that a label of this text takes at that width.
    float TextHeight(const std::string& text, const OverlayStyle& style, float width);

    const std::vector<OverlayElement>& Elements() const { return elements; }
    /// Whether a field of this pass has the keys.
    bool Typing() const { return typing; }

private:
    struct Scope {
        bool horizontal = false;
        OverlayRect rect;
        /// How far along the children have taken the scope.
        float cursor = 0;
        /// How far across the tallest child of a row reaches.
        float extent = 0;
        std::optional<OverlayRect> clip;
    };
    Scope& Top();
    /// The room that the next child of the current scope has, and moves past it once it is known.
    OverlayRect Next(float width, float height);
    /// Adds it unless a scroll view hides it wholly.
    void Emit(OverlayElement element);
    /// Whether the pointer acts on this rectangle: within it and within the scroll view around it.
    bool Reaches(const OverlayRect& rect, Vector2 point) const;

    float screenWidth;
    float screenHeight;
    Measure measure;
    OverlayInput input;
    OverlayState ownState;
    OverlayState* state;
    int controls = 0;
    bool typing = false;
    bool pressTaken = false;
    std::vector<Scope> scopes;
    std::vector<OverlayElement> elements;
};

/// The overlay is for testers: it stays hidden, drawing nothing and taking no input, until F9 shows it; F9 hides it
/// again.
namespace Overlay {
inline constexpr Key toggleKey = Key::F9;
bool Visible();
void SetVisible(bool visible);
} // namespace Overlay

/// A component that draws in the overlay over every canvas, once a frame after the updates, with `OnGUI`. What it drew
/// in its last pass can be read back.
class OverlayDrawer : public Component {
public:
    COMPONENT(OverlayDrawer, Component, FIELD(sortingOrder));

    /// Over canvases of a lower order.
    int sortingOrder = 1000;

    const std::vector<OverlayElement>& LastPass() const { return lastPass; }
    /// Runs a pass now, as the frame does.
    void DrawPass();
    /// What a pass draws on a screen of that size, without showing it: for tools and tests.
    std::vector<OverlayElement> DrawPassAt(float screenWidth, float screenHeight, OverlayInput input = {});

protected:
    virtual void OnGUI(OverlayGui& gui) = 0;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show(const std::vector<OverlayElement>& pass);
    float MeasureText(std::size_t index, const std::string& text, const OverlayStyle& style, float width);

    void Hide();
    Ref<Text> TextOf(std::size_t index) const;

    std::vector<OverlayElement> lastPass;
    OverlayState state;
    bool startedTextEntry = false;
    Ref<SceneObject> root;
    std::vector<Ref<SceneObject>> shown;
    std::vector<std::pair<OverlayElementKind, bool>> shownShapes;
    std::vector<bool> shownRichText;
};

} // namespace Engine
