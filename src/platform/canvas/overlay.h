#pragma once

#include "platform/canvas/text.h"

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

    bool operator==(const OverlayStyle&) const = default;
};

/// The overlay's own looks, which a drawer copies and changes.
namespace OverlaySkin {
/// A dark, see-through backdrop with centred text.
OverlayStyle Box();
/// Plain text, upper left, wrapped.
OverlayStyle Label();
} // namespace OverlaySkin

ENUM(OverlayElementKind, Box, Label);

/// One thing that a pass drew.
struct OverlayElement {
    OverlayElementKind kind = OverlayElementKind::Label;
    OverlayRect rect;
    std::string text;
    OverlayStyle style;

    bool operator==(const OverlayElement&) const = default;
};

/// One pass of immediate-mode drawing: each call places one thing at once, left to right in a row and top to bottom
/// in a column. Areas and columns nest; a label's height is its text's, wrapped to the column's width.
class OverlayGui {
public:
    /// `measure` answers the height of a text in a style at a width; without one a line is 1.25 times the size.
    using Measure = std::function<float(const std::string&, const OverlayStyle&, float)>;

    OverlayGui(float screenWidth, float screenHeight, Measure measure = {});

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
    void Box(OverlayRect rect, std::string text, const OverlayStyle& style);

    const std::vector<OverlayElement>& Elements() const { return elements; }

private:
    struct Scope {
        bool horizontal = false;
        OverlayRect rect;
        /// How far along the children have taken the scope.
        float cursor = 0;
        /// How far across the tallest child of a row reaches.
        float extent = 0;
    };
    Scope& Top();
    /// The room that the next child of the current scope has, and moves past it once it is known.
    OverlayRect Next(float width, float height);

    float screenWidth;
    float screenHeight;
    Measure measure;
    std::vector<Scope> scopes;
    std::vector<OverlayElement> elements;
};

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
    std::vector<OverlayElement> DrawPassAt(float screenWidth, float screenHeight);

protected:
    virtual void OnGUI(OverlayGui& gui) = 0;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show(const std::vector<OverlayElement>& pass);
    float MeasureText(std::size_t index, const std::string& text, const OverlayStyle& style, float width);

    std::vector<OverlayElement> lastPass;
    Ref<SceneObject> root;
    std::vector<Ref<SceneObject>> shown;
    std::vector<OverlayElementKind> shownKinds;
};

} // namespace Engine
