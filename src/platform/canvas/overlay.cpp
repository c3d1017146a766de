#include "platform/canvas/overlay.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_system.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/scene/scene_object.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float lineHeight = 1.25f;
/// A rough width of one character in sizes, for a text not yet laid out.
constexpr float characterWidth = 0.55f;

float Estimate(const std::string& text, const OverlayStyle& style, float width) {
    float lines = 1;
    if (style.wordWrap && width > 0) {
        const float length = static_cast<float>(text.size()) * characterWidth * style.fontSize;
        lines = std::max(1.0f, std::ceil(length / width));
    }
    lines += static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    return lines * style.fontSize * lineHeight;
}

} // namespace

OverlayStyle OverlaySkin::Box() {
    OverlayStyle style;
    style.alignment = TextAnchor::UpperCenter;
    style.background = Color(0.1f, 0.1f, 0.1f, 0.75f);
    style.padding = 4;
    return style;
}

OverlayStyle OverlaySkin::Label() {
    OverlayStyle style;
    style.wordWrap = true;
    return style;
}

// A pass.

OverlayGui::OverlayGui(float screenWidth, float screenHeight, Measure measure)
    : screenWidth(screenWidth), screenHeight(screenHeight), measure(std::move(measure)) {
    scopes.push_back({.horizontal = false, .rect = {0, 0, screenWidth, screenHeight}});
}

OverlayGui::Scope& OverlayGui::Top() {
    return scopes.back();
}

OverlayRect OverlayGui::Next(float width, float height) {
    Scope& scope = Top();
    if (scope.horizontal) {
        const OverlayRect room{scope.rect.x + scope.cursor, scope.rect.y, width, height};
        scope.cursor += width;
        scope.extent = std::max(scope.extent, height);
        return room;
    }
    const OverlayRect room{scope.rect.x, scope.rect.y + scope.cursor, width, height};
    scope.cursor += height;
    scope.extent = std::max(scope.extent, width);
    return room;
}

void OverlayGui::BeginArea(OverlayRect rect, const OverlayStyle& style) {
    elements.push_back({OverlayElementKind::Box, rect, {}, style});
    const float pad = style.padding;
    scopes.push_back({.horizontal = false,
                      .rect = {rect.x + pad, rect.y + pad, std::max(0.0f, rect.width - 2 * pad),
                               std::max(0.0f, rect.height - 2 * pad)}});
}

void OverlayGui::EndArea() {
    if (scopes.size() > 1)
        scopes.pop_back();
}

void OverlayGui::BeginHorizontal() {
    Scope& parent = Top();
    const OverlayRect rect = parent.horizontal ? OverlayRect{parent.rect.x + parent.cursor, parent.rect.y,
                                                             parent.rect.width - parent.cursor, parent.rect.height}
                                               : OverlayRect{parent.rect.x, parent.rect.y + parent.cursor,
                                                             parent.rect.width, parent.rect.height - parent.cursor};
    scopes.push_back({.horizontal = true, .rect = rect});
}

void OverlayGui::EndHorizontal() {
    if (scopes.size() <= 1 || !Top().horizontal)
        return;
    const Scope row = Top();
    scopes.pop_back();
    Next(row.cursor, row.extent);
}

void OverlayGui::BeginVertical(float width) {
    Scope& parent = Top();
    const OverlayRect rect =
        parent.horizontal
            ? OverlayRect{parent.rect.x + parent.cursor, parent.rect.y, width, parent.rect.height}
            : OverlayRect{parent.rect.x, parent.rect.y + parent.cursor, width, parent.rect.height - parent.cursor};
    scopes.push_back({.horizontal = false, .rect = rect});
}

void OverlayGui::EndVertical() {
    if (scopes.size() <= 1 || Top().horizontal)
        return;
    const Scope column = Top();
    scopes.pop_back();
    Next(column.rect.width, column.cursor);
}

void OverlayGui::Label(std::string text, const OverlayStyle& style) {
    const Scope& scope = Top();
    const float width = scope.horizontal ? std::max(0.0f, scope.rect.width - scope.cursor) : scope.rect.width;
    const float height = measure ? measure(text, style, width) : Estimate(text, style, width);
    const OverlayRect rect = Next(width, height);
    elements.push_back({OverlayElementKind::Label, rect, std::move(text), style});
}

void OverlayGui::Box(OverlayRect rect, std::string text, const OverlayStyle& style) {
    elements.push_back({OverlayElementKind::Box, rect, std::move(text), style});
}

// The drawer.

void OverlayDrawer::LateUpdate() {
    DrawPass();
}

void OverlayDrawer::DrawPass() {
    const Vector2 screen = CanvasSystem::Find() ? CanvasSystem::Get().screen : Vector2(0, 0);
    OverlayGui gui(
        screen.x, screen.y,
        [this, index = std::size_t{0}](const std::string& text, const OverlayStyle& style, float width) mutable {
            return MeasureText(index++, text, style, width);
        });
    OnGUI(gui);
    lastPass = gui.Elements();
    Show(lastPass);
}

std::vector<OverlayElement> OverlayDrawer::DrawPassAt(float screenWidth, float screenHeight) {
    OverlayGui gui(screenWidth, screenHeight);
    OnGUI(gui);
    return gui.Elements();
}

float OverlayDrawer::MeasureText(std::size_t index, const std::string& text, const OverlayStyle& style, float width) {
    // The label drawn at the same place last frame, when it showed the same, knows its laid-out lines; labels before
    // it are counted by the boxes among them, so the index is only a guess, checked against the text.
    for (std::size_t i = index; i < shown.size() && i < lastPass.size(); ++i)
        if (lastPass[i].kind == OverlayElementKind::Label && lastPass[i].text == text && lastPass[i].style == style &&
            lastPass[i].rect.width == width)
            if (const Ref<Text> label = shown[i] ? shown[i]->Find<Text>() : Ref<Text>{})
                return static_cast<float>(std::max(1, label->LineCount())) * style.fontSize * lineHeight;
    return Estimate(text, style, width);
}

void OverlayDrawer::Show(const std::vector<OverlayElement>& pass) {
    if (!root) {
        root = SceneObject::Create("Overlay", Owner());
        root->Add<RectTransform>();
        root->Add<Canvas>()->SetSortingOrder(sortingOrder);
    }
    root->SetActive(true);
    std::vector<OverlayElementKind> kinds;
    for (const OverlayElement& element : pass)
        kinds.push_back(element.kind);
    if (kinds != shownKinds) {
        for (const Ref<SceneObject>& object : shown)
            if (object)
                object->Destroy();
        shown.clear();
        for (const OverlayElement& element : pass) {
            const Ref<SceneObject> object = SceneObject::Create(ToString(element.kind), root);
            object->Add<RectTransform>();
            if (element.kind == OverlayElementKind::Box) {
                object->Add<Image>();
                const Ref<SceneObject> caption = SceneObject::Create("Text", object);
                caption->Add<RectTransform>();
                caption->Add<Text>();
            } else {
                object->Add<Text>();
            }
            shown.push_back(object);
        }
        shownKinds = kinds;
    }
    for (std::size_t i = 0; i < pass.size(); ++i) {
        const OverlayElement& element = pass[i];
        const Ref<RectTransform> place = shown[i]->Require<RectTransform>();
        const Vector2 position(element.rect.x, -element.rect.y);
        const Vector2 size(element.rect.width, element.rect.height);
        if (place->AnchoredPosition() != position || place->SizeDelta() != size) {
            place->SetAnchorMin({0, 1});
            place->SetAnchorMax({0, 1});
            place->SetPivot({0, 1});
            place->SetAnchoredPosition(position);
            place->SetSizeDelta(size);
        }
        Ref<Text> text;
        if (element.kind == OverlayElementKind::Box) {
            const Ref<Image> backdrop = shown[i]->Require<Image>();
            if (backdrop->GetColor() != element.style.background)
                backdrop->SetColor(element.style.background);
            const Ref<SceneObject> caption = shown[i]->FindChild("Text");
            text = caption->Require<Text>();
            const Ref<RectTransform> inner = caption->Require<RectTransform>();
            const float pad = element.style.padding;
            if (inner->OffsetMin() != Vector2(pad, pad)) {
                inner->SetAnchorMin({0, 0});
                inner->SetAnchorMax({1, 1});
                inner->SetOffsetMin({pad, pad});
                inner->SetOffsetMax({-pad, -pad});
            }
        } else {
            text = shown[i]->Require<Text>();
        }
        if (text->GetText() != element.text)
            text->SetText(element.text);
        if (text->FontSize() != element.style.fontSize)
            text->SetFontSize(element.style.fontSize);
        if (text->Alignment() != element.style.alignment)
            text->SetAlignment(element.style.alignment);
        if (text->Wrap() != element.style.wordWrap)
            text->SetWrap(element.style.wordWrap);
        if (text->GetColor() != element.style.textColor)
            text->SetColor(element.style.textColor);
    }
}

void OverlayDrawer::OnDisable() {
    if (root)
        root->SetActive(false);
}

void OverlayDrawer::OnDestroy() {
    shown.clear();
    shownKinds.clear();
    root = {};
}

} // namespace Engine
