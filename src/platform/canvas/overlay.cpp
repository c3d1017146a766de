/*
 * Runs a drawer's OnGUI as one immediate-mode pass and then makes scene objects match what it
 * drew. Each call on OverlayGui is placed through a stack of scopes and added to a flat list of
 * elements, which Show compares with the objects of the pass before: they are rebuilt when the
 * sequence of kinds and clips changes and updated by index otherwise. Presses, drags and the
 * focused field live in an OverlayState that outlasts the pass. Label heights are read back from
 * the texts shown last, so lastPass must not be replaced until OnGUI has returned.
 */
#include "platform/canvas/overlay.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_system.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/core/runtime.h"
#include "platform/scene/scene_object.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The height of a line in font sizes. The estimate and the measured height both use it, so they
// agree wherever they count the same lines: at size 14 a line is 17.5 pixels.
constexpr float lineHeight = 1.25f;
/// A rough width of one character in sizes, for a text not yet laid out.
constexpr float characterWidth = 0.55f;

// Wrapped lines are guessed from the total length, then each line break adds one. 100 characters
// at size 14 are 770 pixels, which at width 200 makes 4 lines; with one line break that is 5, or
// 87.5 pixels. Length is counted in bytes, so text beyond ASCII comes out longer. Empty text still
// takes one line.
float Estimate(const std::string& text, const OverlayStyle& style, float width) {
    float lines = 1;
    if (style.wordWrap && width > 0) {
        const float length = static_cast<float>(text.size()) * characterWidth * style.fontSize;
        lines = std::max(1.0f, std::ceil(length / width));
    }
    lines += static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    return lines * style.fontSize * lineHeight;
}

/// The smallest size that a text shrunk to fit its box is drawn at.
constexpr float smallestShrunkSize = 8;
/// How far a wheel step moves a scroll view.
constexpr float scrollStep = 40;

/// Shows and hides the overlay on its key, before any drawer's pass of the frame.
class OverlaySystem final : public System {
public:
    void Step(Phase phase) override {
        if (phase == Phase::Update && UserInput::GetKeyDown(Overlay::toggleKey))
            visible = !visible;
        else if (phase == Phase::Release)
            visible = false;
    }

    static OverlaySystem& Get() { return Runtime::Get<OverlaySystem>(); }

    bool visible = false;
};

/// Drops the last whole character of UTF-8 text.
void PopCharacter(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Bytes of the form 10xxxxxx continue a character, so the loop goes on until it has
        // removed the byte that starts one. For C3 A9 it pops A9, carries on, pops C3 and stops.
        if ((byte & 0xC0) != 0x80)
            break;
    }
}

} // namespace

bool Overlay::Visible() {
    return OverlaySystem::Get().visible;
}

void Overlay::SetVisible(bool visible) {
    OverlaySystem::Get().visible = visible;
}

OverlayInput OverlayInput::FromDevices(float screenHeight) {
    OverlayInput input;
    // Device positions count up from the bottom of the screen and the overlay's count down from
    // the top: on a screen 1080 high, 1000 becomes 80.
    const auto place = [screenHeight](Vector2 position) { return Vector2(position.x, screenHeight - position.y); };
    // A touch comes before the mouse, and while there is one the wheel is not read and scroll
    // stays 0.
    if (UserInput::TouchCount() > 0) {
        const Touch touch = UserInput::GetTouch(0);
        input.pointer = place(touch.position);
        input.pressed = touch.phase == TouchPhase::Began;
        input.released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    } else if (UserInput::MousePresent()) {
        input.pointer = place(UserInput::MousePosition());
        input.pressed = UserInput::GetMouseButtonDown(0);
        input.released = UserInput::GetMouseButtonUp(0);
        input.scroll = UserInput::MouseScrollDelta().y;
    }
    input.typed = UserInput::InputString();
    input.backspaces = UserInput::GetKeyDown(Key::Backspace) ? 1 : 0;
    return input;
}

OverlayStyle OverlaySkin::Button() {
    OverlayStyle style;
    style.alignment = TextAnchor::MiddleCenter;
    style.wordWrap = true;
    style.shrinkToFit = true;
    style.background = Color(0.32f, 0.32f, 0.34f, 0.92f);
    style.padding = 4;
    return style;
}

OverlayStyle OverlaySkin::TextField() {
    OverlayStyle style;
    style.alignment = TextAnchor::MiddleLeft;
    style.background = Color(0.08f, 0.08f, 0.09f, 0.92f);
    style.padding = 4;
    // Markup typed into a field has to stay visible as it was typed, or it could not be edited.
    style.richText = false;
    return style;
}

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

OverlayGui::OverlayGui(float screenWidth, float screenHeight, Measure measure, OverlayInput input, OverlayState* state)
    : screenWidth(screenWidth), screenHeight(screenHeight), measure(std::move(measure)), input(std::move(input)),
      state(state ? state : &ownState) {
    // The screen itself is the lowest scope, a column. Each End call leaves it in place by
    // checking that more than one scope is there, so Top can rely on a scope to return.
    scopes.push_back({.horizontal = false, .rect = {0, 0, screenWidth, screenHeight}});
    // The parameter of the same name has been moved from by now, so the member must be named
    // through this. The place is stored before any control runs, because Button and the scroll
    // views compare against it.
    if (this->input.pressed && this->input.pointer)
        this->state->pressedAt = this->input.pointer;
    // With no pointer the press cannot be followed any further, and its start must not be paired
    // with a later release.
    if (!this->input.pointer)
        this->state->pressedAt.reset();
}

// The reference holds only until a scope is pushed or popped, so callers copy the rectangle or
// clip they need beforehand.
OverlayGui::Scope& OverlayGui::Top() {
    return scopes.back();
}

// The cursor runs along the scope and the extent keeps the largest size across it. In a row at
// (10, 10), a child of 50 by 20 followed by one of 30 by 40 puts the second at (60, 10) and leaves
// cursor 80 and extent 40, which is the size EndHorizontal claims from the parent.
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

// The area stands where its rectangle says and takes no room from the scope around it. Its box is
// emitted before the new scope is pushed, so it comes before its contents in the list. Padding 4
// turns a width of 100 into 92, and a box smaller than its padding gets an inside of 0 rather than
// a negative size.
void OverlayGui::BeginArea(OverlayRect rect, const OverlayStyle& style) {
    Emit({OverlayElementKind::Box, rect, {}, style, {}});
    const float pad = style.padding;
    const std::optional<OverlayRect> clip = Top().clip;
    scopes.push_back({.horizontal = false,
                      .rect = {rect.x + pad, rect.y + pad, std::max(0.0f, rect.width - 2 * pad),
                               std::max(0.0f, rect.height - 2 * pad)},
                      .clip = clip});
}

// This pops whichever scope is on top, so rows and columns opened inside the area have to be ended
// first.
void OverlayGui::EndArea() {
    if (scopes.size() > 1)
        scopes.pop_back();
}

// The row is given all that is left of its parent, but the parent's cursor stays put: what the row
// really takes is known only once its children are placed.
void OverlayGui::BeginHorizontal() {
    Scope& parent = Top();
    const OverlayRect rect = parent.horizontal ? OverlayRect{parent.rect.x + parent.cursor, parent.rect.y,
                                                             parent.rect.width - parent.cursor, parent.rect.height}
                                               : OverlayRect{parent.rect.x, parent.rect.y + parent.cursor,
                                                             parent.rect.width, parent.rect.height - parent.cursor};
    const std::optional<OverlayRect> clip = parent.clip;
    scopes.push_back({.horizontal = true, .rect = rect, .clip = clip});
}

void OverlayGui::EndHorizontal() {
    if (scopes.size() <= 1 || !Top().horizontal)
        return;
    // A copy, since the pop destroys the scope, and Next must then run on the parent to claim the
    // row's room.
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
    const std::optional<OverlayRect> clip = parent.clip;
    scopes.push_back({.horizontal = false, .rect = rect, .clip = clip});
}

void OverlayGui::EndVertical() {
    if (scopes.size() <= 1 || Top().horizontal)
        return;
    const Scope column = Top();
    scopes.pop_back();
    // A column claims the width it was given, however narrow its children are, and the height they
    // used. One of width 200 holding labels of 17.5 and 35 takes 200 by 52.5.
    Next(column.rect.width, column.cursor);
}

float OverlayGui::TextHeight(const std::string& text, const OverlayStyle& style, float width) {
    return measure ? measure(text, style, width) : Estimate(text, style, width);
}

void OverlayGui::Emit(OverlayElement element) {
    // The clip comes from the current scope whatever the caller put there, which is why the
    // callers leave it empty.
    element.clip = Top().clip;
    // Touching edges do not overlap: in a view from 0 to 100, an element that starts at 100 is
    // dropped.
    if (element.clip && !element.clip->Overlaps(element.rect))
        return;
    elements.push_back(std::move(element));
}

// Testing the clip as well keeps a control that is scrolled out of its view from reacting to
// presses on whatever is drawn there.
bool OverlayGui::Reaches(const OverlayRect& rect, Vector2 point) const {
    const std::optional<OverlayRect>& clip = scopes.back().clip;
    return rect.Contains(point) && (!clip || clip->Contains(point));
}

void OverlayGui::Label(std::string text, const OverlayStyle& style) {
    const Scope& scope = Top();
    // In a row a label takes all the width that is left, so a child after it starts at the row's
    // right end. A row of 300 with 100 used gives it 200.
    const float width = scope.horizontal ? std::max(0.0f, scope.rect.width - scope.cursor) : scope.rect.width;
    const std::optional<OverlayRect> clip = scope.clip;
    // A label that a scroll view hides wholly needs no laying out: only its height counts, and an estimate does.
    const float height = TextHeight(text, style, width);
    const OverlayRect rect = Next(width, height);
    // Next has already moved the cursor, so labels further down keep their places although this
    // one is not drawn.
    if (clip && !clip->Overlaps(rect))
        return;
    Emit({OverlayElementKind::Label, rect, std::move(text), style, {}});
}

// Things placed by a rectangle do not move the scope's cursor; the scope gives them only its clip.
void OverlayGui::Label(OverlayRect rect, std::string text, const OverlayStyle& style) {
    Emit({OverlayElementKind::Label, rect, std::move(text), style, {}});
}

void OverlayGui::Box(OverlayRect rect, std::string text, const OverlayStyle& style) {
    Emit({OverlayElementKind::Box, rect, std::move(text), style, {}});
}

bool OverlayGui::Button(OverlayRect rect, std::string text, const OverlayStyle& style) {
    // Counted even when Emit drops the button, so that the ids of the text fields after it do not
    // change as a view scrolls.
    ++controls;
    Emit({OverlayElementKind::Button, rect, std::move(text), style, {}});
    if (!input.released || !input.pointer || !state->pressedAt || pressTaken)
        return false;
    if (!Reaches(rect, *input.pointer) || !Reaches(rect, *state->pressedAt))
        return false;
    // One release answers one button: where two overlap, the one called first gets it.
    pressTaken = true;
    return true;
}

std::string OverlayGui::TextField(OverlayRect rect, std::string text, const OverlayStyle& style) {
    const int id = controls++;
    // A field clears the focus only when it holds it itself. If field 2 has the focus and field 0
    // is pressed, field 0 takes it first, and field 2 then sees another id and leaves it alone.
    if (input.pressed && input.pointer) {
        if (Reaches(rect, *input.pointer))
            state->focusedField = id;
        else if (state->focusedField == id)
            state->focusedField = -1;
    }
    if (state->focusedField == id) {
        typing = true;
        // Backspaces go before typed text: "ab" with one backspace and a typed "c" becomes "ac".
        for (int i = 0; i < input.backspaces; ++i)
            PopCharacter(text);
        for (const char c : input.typed)
            if (c != '\n' && c != '\r')
                text += c;
    }
    // The bar that marks the caret is only in the element drawn, never in the text handed back, so
    // it does not pile up from pass to pass.
    Emit({OverlayElementKind::TextField, rect, state->focusedField == id ? text + "|" : text, style, {}});
    return text;
}

void OverlayGui::BeginScrollView(OverlayRect view, Vector2& scroll, float contentWidth, float contentHeight) {
    // The furthest that the content can move: 500 in a view of 200 scrolls from 0 to 300, and
    // content shorter than the view stays at 0.
    const float most = std::max(0.0f, contentHeight - view.height);
    if (input.pointer && view.Contains(*input.pointer)) {
        // Wheel steps away from the player bring the top nearer: one step takes 40 off the scroll.
        scroll.y -= input.scroll * scrollStep;
        if (input.pressed)
            state->dragFrom = input.pointer;
    }
    // The place of the press decides which view is dragged, so the drag goes on when the pointer
    // leaves the view. Only the movement since the last pass counts, and the anchor then follows:
    // a finger going from 300 up to 280 adds 20 to the scroll.
    if (state->dragFrom && input.pointer && state->pressedAt && view.Contains(*state->pressedAt)) {
        scroll.y -= input.pointer->y - state->dragFrom->y;
        state->dragFrom = input.pointer;
    }
    // Done after the step above, so that the last movement before the release still counts.
    if (input.released)
        state->dragFrom.reset();
    scroll.x = 0;
    // Clamping in each pass also pulls the scroll back when the content has become shorter since
    // the last one.
    scroll.y = std::clamp(scroll.y, 0.0f, most);
    // The column starts above the view by the amount scrolled: a view at 100 scrolled by 30 puts
    // its first child at 70, and the clip hides what sticks out.
    scopes.push_back({.horizontal = false,
                      .rect = {view.x - scroll.x, view.y - scroll.y, contentWidth, contentHeight},
                      .clip = view});
}

void OverlayGui::EndScrollView() {
    if (scopes.size() > 1 && Top().clip)
        scopes.pop_back();
}

// The drawer.

void OverlayDrawer::LateUpdate() {
    // Hide runs in every frame that the overlay is hidden, so it has to stay harmless when
    // repeated.
    if (!Overlay::Visible()) {
        Hide();
        return;
    }
    DrawPass();
}

void OverlayDrawer::DrawPass() {
    const Vector2 screen = CanvasSystem::Find() ? CanvasSystem::Get().screen : Vector2(0, 0);
    OverlayInput input = OverlayInput::FromDevices(screen.y);
    // Read here because the input is moved into the pass below.
    const bool released = input.released;
    // The counter in the lambda starts at 0 with each pass and goes up by one for each text
    // measured, which gives MeasureText the place to start its search.
    OverlayGui gui(
        screen.x, screen.y,
        [this, index = std::size_t{0}](const std::string& text, const OverlayStyle& style, float width) mutable {
            return MeasureText(index++, text, style, width);
        },
        std::move(input), &state);
    OnGUI(gui);
    // The start of the press is kept until every control has run, since a button needs both the
    // press and the release to answer.
    if (released)
        state.pressedAt.reset();
    // Text entry is switched only when typing starts or ends, not in each frame that a field has
    // the focus.
    if (gui.Typing() != startedTextEntry) {
        startedTextEntry = gui.Typing();
        if (startedTextEntry)
            UserInput::StartTextEntry();
        else
            UserInput::StopTextEntry();
    }
    // Only now may the former pass be replaced: while OnGUI ran, MeasureText matched it by index
    // with the objects in shown.
    lastPass = gui.Elements();
    Show(lastPass);
}

// With no measure given, label heights are estimates. The state is the drawer's own, so a press
// passed to one call and a release passed to the next can click a button. Neither lastPass nor the
// objects shown are touched.
std::vector<OverlayElement> OverlayDrawer::DrawPassAt(float screenWidth, float screenHeight, OverlayInput input) {
    OverlayGui gui(screenWidth, screenHeight, {}, std::move(input), &state);
    OnGUI(gui);
    return gui.Elements();
}

// The objects are kept, only inactive, so that Show can use them again. Clearing the state means
// that no half-made press and no focus survives until the overlay is shown again, and the flag
// makes sure that text entry is stopped once.
void OverlayDrawer::Hide() {
    if (root)
        root->SetActive(false);
    lastPass.clear();
    state = {};
    if (startedTextEntry) {
        startedTextEntry = false;
        UserInput::StopTextEntry();
    }
}

// The width must match too, since wrapping depends on it. Three laid-out lines at size 14 give
// 52.5. The search is bounded by both lists because Hide empties lastPass while shown keeps its
// objects.
float OverlayDrawer::MeasureText(std::size_t index, const std::string& text, const OverlayStyle& style, float width) {
    // The label drawn at the same place last frame, when it showed the same, knows its laid-out lines; labels before
    // it are counted by the boxes among them, so the index is only a guess, checked against the text.
    for (std::size_t i = index; i < shown.size() && i < lastPass.size(); ++i)
        if (lastPass[i].kind == OverlayElementKind::Label && lastPass[i].text == text && lastPass[i].style == style &&
            lastPass[i].rect.width == width)
            if (const Ref<Text> label = TextOf(i))
                return static_cast<float>(std::max(1, label->LineCount())) * style.fontSize * lineHeight;
    return Estimate(text, style, width);
}

namespace {

// A kind with a face is an Image with its text in a child named "Text", while a label holds the
// Text itself. Show must ask the same question when it builds objects and when it updates them.
bool HasFace(OverlayElementKind kind) {
    return kind != OverlayElementKind::Label;
}

void PlaceTopLeft(RectTransform& place, Vector2 position, Vector2 size) {
    if (place.AnchoredPosition() == position && place.SizeDelta() == size)
        return;
    // Anchors and pivot all lie in the top-left corner, where up is positive, so callers negate
    // the overlay's y: 30 down is passed as -30.
    place.SetAnchorMin({0, 1});
    place.SetAnchorMax({0, 1});
    place.SetPivot({0, 1});
    place.SetAnchoredPosition(position);
    place.SetSizeDelta(size);
}

} // namespace

// Walks down the tree that Show builds: past the mask to "Element" if the thing is clipped, then
// to "Text" if it has a face. The names have to stay the same in both places.
Ref<Text> OverlayDrawer::TextOf(std::size_t index) const {
    if (index >= shown.size() || !shown[index])
        return {};
    Ref<SceneObject> object = shown[index];
    if (const Ref<SceneObject> inner = object->FindChild("Element"))
        object = inner;
    if (const Ref<SceneObject> caption = object->FindChild("Text"))
        return caption->Find<Text>();
    return object->Find<Text>();
}

void OverlayDrawer::Show(const std::vector<OverlayElement>& pass) {
    // Made at the first pass shown and kept from then on; sortingOrder is read at this moment.
    if (!root) {
        root = SceneObject::Create("Overlay", Owner());
        root->Add<RectTransform>();
        root->Add<Canvas>()->SetSortingOrder(sortingOrder);
    }
    root->SetActive(true);
    // Kind and clipping alone decide which objects and components are needed. Place, text and
    // style can change without a rebuild.
    std::vector<std::pair<OverlayElementKind, bool>> shapes;
    for (const OverlayElement& element : pass)
        shapes.emplace_back(element.kind, element.clip.has_value());
    if (shapes != shownShapes) {
        for (const Ref<SceneObject>& object : shown)
            if (object)
                object->Destroy();
        shown.clear();
        for (const OverlayElement& element : pass) {
            Ref<SceneObject> object = SceneObject::Create(ToString(element.kind), root);
            object->Add<RectTransform>();
            Ref<SceneObject> body = object;
            if (element.clip) {
                // A clipped thing needs two objects: the outer one has the view's rectangle and
                // masks, the inner one has the element's own rectangle and may reach beyond it.
                object->Add<RectMask>();
                body = SceneObject::Create("Element", object);
                body->Add<RectTransform>();
            }
            if (HasFace(element.kind)) {
                body->Add<Image>();
                const Ref<SceneObject> caption = SceneObject::Create("Text", body);
                caption->Add<RectTransform>();
                caption->Add<Text>();
            } else {
                body->Add<Text>();
            }
            // The outer object is stored, one for each element, so that an index means the same in
            // shown, in the pass and in shownRichText.
            shown.push_back(object);
        }
        shownShapes = shapes;
        // A new text draws rich text until told otherwise.
        shownRichText.assign(pass.size(), true);
    }
    for (std::size_t i = 0; i < pass.size(); ++i) {
        const OverlayElement& element = pass[i];
        Ref<SceneObject> body = shown[i];
        if (element.clip) {
            PlaceTopLeft(*body->Require<RectTransform>(), Vector2(element.clip->x, -element.clip->y),
                         Vector2(element.clip->width, element.clip->height));
            body = body->FindChild("Element");
            // The inner place is relative to the mask. In a view at 100, an element at 130 gets
            // -30, and one scrolled up to 80 gets 20, above the view's top edge.
            PlaceTopLeft(*body->Require<RectTransform>(),
                         Vector2(element.rect.x - element.clip->x, -(element.rect.y - element.clip->y)),
                         Vector2(element.rect.width, element.rect.height));
        } else {
            PlaceTopLeft(*body->Require<RectTransform>(), Vector2(element.rect.x, -element.rect.y),
                         Vector2(element.rect.width, element.rect.height));
        }
        Ref<Text> text;
        if (HasFace(element.kind)) {
            const Ref<Image> backdrop = body->Require<Image>();
            if (backdrop->GetColor() != element.style.background)
                backdrop->SetColor(element.style.background);
            const Ref<SceneObject> caption = body->FindChild("Text");
            text = caption->Require<Text>();
            const Ref<RectTransform> inner = caption->Require<RectTransform>();
            const float pad = element.style.padding;
            // One offset stands for all four values, which are set together. The anchors stretch
            // the caption with its box, so a resized box needs no new offsets: padding 4 leaves 92
            // by 22 of 100 by 30.
            if (inner->OffsetMin() != Vector2(pad, pad)) {
                inner->SetAnchorMin({0, 0});
                inner->SetAnchorMax({1, 1});
                inner->SetOffsetMin({pad, pad});
                inner->SetOffsetMax({-pad, -pad});
            }
        } else {
            text = body->Require<Text>();
        }
        if (text->GetText() != element.text)
            text->SetText(element.text);
        // Remembered before the size is set, because afterwards the two are equal and the range
        // below would miss the change.
        const bool resized = text->FontSize() != element.style.fontSize;
        if (resized)
            text->SetFontSize(element.style.fontSize);
        if (text->AutoSize() != element.style.shrinkToFit || (resized && element.style.shrinkToFit)) {
            text->SetAutoSize(element.style.shrinkToFit);
            // The lower end never exceeds the upper: size 14 shrinks down to 8, while size 6 gets
            // a range from 6 to 6.
            text->SetSizeRange(std::min(smallestShrunkSize, element.style.fontSize), element.style.fontSize);
        }
        if (text->Alignment() != element.style.alignment)
            text->SetAlignment(element.style.alignment);
        if (text->Wrap() != element.style.wordWrap)
            text->SetWrap(element.style.wordWrap);
        if (text->GetColor() != element.style.textColor)
            text->SetColor(element.style.textColor);
        if (shownRichText[i] != element.style.richText) {
            text->SetRichText(element.style.richText);
            shownRichText[i] = element.style.richText;
        }
    }
}

void OverlayDrawer::OnDisable() {
    Hide();
}

// The three lists describe the same objects and must be emptied together. If the shapes were left
// behind, an equal pass would skip the rebuild in Show and index into an empty shown.
void OverlayDrawer::OnDestroy() {
    shown.clear();
    shownShapes.clear();
    shownRichText.clear();
    root = {};
}

} // namespace Engine
