#pragma once

#include "platform/canvas/graphic.h"

#include <memory>

namespace Engine {

/// A typeface by its file names. A file is looked for in the content folder's fonts/ first and then among the
/// system's fonts; one that is found nowhere is reported by name.
class Font final : public Asset {
public:
    DATA_ASSET(Font, Asset, FIELD(file), FIELD(boldFile));

    /// The one a text uses when it names none.
    static Ref<Font> Default();

    const std::string& File() const { return file; }
    /// Empty for a font whose bold is drawn by thickening the regular one.
    const std::string& BoldFile() const { return boldFile; }

private:
    std::string file = "DejaVuSans.ttf";
    std::string boldFile = "DejaVuSans-Bold.ttf";
};

ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter,
     LowerRight);

/// One character as laid out: where its glyph stands in the element's own units, the pivot at the origin.
struct TextCharacter {
    char32_t character = 0;
    /// Into the text as shown, markup left out.
    int index = 0;
    int line = 0;
    /// The left end of its advance and its baseline.
    Vector2 position{0, 0};
    float advance = 0;
    float size = 0;
    bool bold = false;
    Color color;
};

/// UTF-8 text, shaped, ordered for mixed directions, wrapped at spaces and aligned in its rectangle. Rich text knows
/// `<b>`, `<size=30>` and `<color=#ff8800>` (or `#ff880080`); a tag it does not know is shown as written, and bytes
/// that are not UTF-8 show as U+FFFD. Auto-size picks the largest whole size from `minSize` to `maxSize` that fits.
class Text final : public Graphic {
public:
    COMPONENT(Text, Graphic, FIELD(text), FIELD(font), FIELD(fontSize), FIELD(bold), FIELD(alignment), FIELD(wrap),
              FIELD(autoSize), FIELD(minSize), FIELD(maxSize), FIELD(lineSpacing), FIELD(richText));
    Text();
    ~Text() override;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    Ref<Font> GetFont() const { return font; }
    void SetFont(Ref<Font> value);
    float FontSize() const { return fontSize; }
    void SetFontSize(float value);
    bool Bold() const { return bold; }
    void SetBold(bool value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    bool Wrap() const { return wrap; }
    void SetWrap(bool value);
    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool value);
    void SetSizeRange(float min, float max);
    void SetLineSpacing(float value);
    void SetRichText(bool value);

    /// As of the last layout: the size that auto-size chose, or `fontSize`.
    float ShownSize();
    int LineCount();
    /// Characters in the order they are drawn, left to right on each line.
    std::vector<TextCharacter> Characters();
    /// The width of the text on one line, and its height wrapped in its current width.
    Vector2 PreferredSize() override;
    void Populate(const Rect& rect, float pixelScale, std::vector<Quad>& quads) override;

    struct Shaped;
    struct Laid;

private:
    void Reshape();
    const Laid& LayOut(Vector2 area);

    std::string text;
    Ref<Font> font;
    float fontSize = 24;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool autoSize = false;
    float minSize = 10;
    float maxSize = 40;
    float lineSpacing = 1;
    bool richText = true;

    std::unique_ptr<Shaped> shaped;
    std::unique_ptr<Laid> laid;
    Vector2 lastArea{0, 0};
};

/// Shows the text of a key of the localisation tables on the `Text` of its object, in the current language, and again
/// whenever the language changes. A key without a text shows the key.
class LocalizedText final : public Component {
public:
    COMPONENT(LocalizedText, Component, FIELD(term), OPERATION(SetTerm));

    const std::string& Term() const { return term; }
    void SetTerm(std::string key);
    /// Shows the text again.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::string term;
};

} // namespace Engine
