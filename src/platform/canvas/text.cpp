/*
 * Turns a string with optional markup into positioned glyphs and then into quads. LayOut works in
 * two cached stages: `shaped` holds paragraphs, directions and glyph advances, which do not depend
 * on the area, and `laid` holds lines and positions for one area and size. Setters that change the
 * characters or the font go through Reshape and drop both; the others drop only `laid`. Populate,
 * LineCount and Characters call LayOut and so build whatever is missing. LocalizedText feeds a
 * Text on the same object with the translation of its term.
 */
#include "platform/canvas/text.h"

#include "platform/canvas/canvas_system.h"
#include "platform/canvas/font_engine.h"
#include "platform/core/text.h"
#include "platform/storage/localization.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>

namespace Engine {

// Font

Ref<Font> Font::Default() {
    // Made once a run, like any other asset, and never changed.
    struct Holder final : System {
        Shared<Font> font = MakeShared<Font>();
    };
    return Runtime::Get<Holder>().font;
}

// Shaping

namespace {

// One character's look once markup is applied. `color` counts only while `colored` is set;
// otherwise the character takes the Text's own color.
struct Style {
    float size = 24;
    bool bold = false;
    bool colored = false;
    Color color;
};

// The places where a line may break. The no-break space U+00A0 is not among them, so words joined
// by it stay together.
bool IsSpace(char32_t character) {
    return character == U' ' || character == U'\t' || character == 0x3000;
}

// Takes #RRGGBB or #RRGGBBAA; without the last pair alpha stays 1. For example, #FF8000 gives 1,
// 0.502, 0 and 1.
std::optional<Color> ParseColor(std::u32string_view value) {
    if (value.size() != 7 && value.size() != 9)
        return std::nullopt;
    if (value[0] != U'#')
        return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; i < value.size(); i += 2) {
        int byte = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            const char32_t digit = value[j];
            int nibble;
            if (digit >= U'0' && digit <= U'9')
                nibble = static_cast<int>(digit - U'0');
            else if (digit >= U'a' && digit <= U'f')
                nibble = static_cast<int>(digit - U'a') + 10;
            else if (digit >= U'A' && digit <= U'F')
                nibble = static_cast<int>(digit - U'A') + 10;
            else
                return std::nullopt;
            byte = byte * 16 + nibble;
        }
        channels[(i - 1) / 2] = static_cast<float>(byte) / 255;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<float> ParseSize(std::u32string_view value) {
    std::string ascii;
    for (const char32_t character : value) {
        // The cast below would cut a wide character down to its low byte: U+0131 would pass for
        // the digit 1.
        if (character > 127)
            return std::nullopt;
        ascii += static_cast<char>(character);
    }
    const std::optional<float> size = Strings::ParseFloat(ascii);
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!size || !(*size > 0) || *size > 1000)
        return std::nullopt;
    return size;
}

} // namespace

// The first stage's result, measured at the font size set on the Text. A layout at another size
// scales these numbers instead of shaping again.
struct Text::Shaped {
    struct Run {
        int start = 0;
        int length = 0;
        // The bidirectional embedding level: odd runs read right to left.
        int level = 0;
        Detail::FontFace* face = nullptr;
        bool embolden = false;
        std::vector<Detail::ShapedGlyph> glyphs;
    };
    struct Paragraph {
        std::u32string characters;
        std::vector<Style> styles;
        std::vector<int> levels;
        std::vector<Run> runs;
        /// Per character at the styles' own sizes: the advances of its glyphs.
        std::vector<float> advances;
        // Where the paragraph starts in the text without markup, counting one for each line break:
        // in "ab", a break and "cd", the second paragraph starts at 3.
        int firstIndex = 0;
    };

    std::vector<Paragraph> paragraphs;
    Detail::FaceMetrics metrics;
    float baseSize = 24;
};

// The second stage's result, valid for one area and one size.
struct Text::Laid {
    struct Glyph {
        Detail::FontFace* face;
        std::uint32_t glyph;
        bool embolden;
        /// From the rectangle's upper-left corner, Y up.
        Vector2 position;
        float size;
        bool colored;
        Color color;
    };
    std::vector<Glyph> glyphs;
    std::vector<TextCharacter> characters;
    Vector2 extent{0, 0};
    int lines = 0;
    float size = 0;
    // False if the text overflows the area or a word had to be split; the search for an automatic
    // size goes by this.
    bool fits = true;
};

// Defined here, where Shaped and Laid are complete types, because destroying the pointers to them
// needs that.
Text::Text() = default;
Text::~Text() = default;

// For changes that alter the characters, their styles or the font. Both stages go together, since
// a `laid` glyph points at a face chosen during shaping.
void Text::Reshape() {
    shaped.reset();
    laid.reset();
    SetDirty();
}

void Text::SetText(std::string value) {
    // An unchanged text keeps its layout, which makes repeated calls from LocalizedText::Refresh
    // cheap.
    if (value == text)
        return;
    text = std::move(value);
    Reshape();
}

void Text::SetFont(Ref<Font> value) {
    font = value;
    Reshape();
}

void Text::SetFontSize(float value) {
    // Layout divides by this size, so zero must not get in; the negated test also catches NaN.
    if (!(value > 0))
        throw std::invalid_argument("A font size must be above 0");
    fontSize = value;
    Reshape();
}

void Text::SetBold(bool value) {
    bold = value;
    Reshape();
}

void Text::SetAlignment(TextAnchor value) {
    alignment = value;
    // Alignment only moves finished lines, so the shaped glyphs stay.
    laid.reset();
    SetDirty();
}

void Text::SetWrap(bool value) {
    wrap = value;
    laid.reset();
    SetDirty();
}

void Text::SetAutoSize(bool value) {
    autoSize = value;
    laid.reset();
    SetDirty();
}

void Text::SetSizeRange(float min, float max) {
    // Keeps 1 <= minSize <= maxSize: a range of 20 to 10 becomes 20 to 20, and a minimum of 0
    // becomes 1.
    minSize = std::max(min, 1.0f);
    maxSize = std::max(max, minSize);
    laid.reset();
    SetDirty();
}

void Text::SetLineSpacing(float value) {
    lineSpacing = value;
    laid.reset();
    SetDirty();
}

void Text::SetRichText(bool value) {
    richText = value;
    Reshape();
}

namespace {

/// Splits text and markup into paragraphs of characters, each with its style.
void ParseMarkup(const std::u32string& all, bool rich, const Style& base,
                 std::vector<std::pair<std::u32string, std::vector<Style>>>& paragraphs) {
    // Sizes and colors are stacks, so a closing tag brings back the enclosing value. Bold needs
    // only a depth: after two opening tags and one closing tag the text is still bold.
    std::vector<float> sizes;
    std::vector<Color> colors;
    int boldDepth = 0;
    // At least one paragraph exists from the start, so an empty text still lays out as one line.
    paragraphs.emplace_back();
    const auto current = [&] {
        Style style = base;
        if (!sizes.empty())
            style.size = sizes.back();
        if (!colors.empty()) {
            style.colored = true;
            style.color = colors.back();
        }
        style.bold = base.bold || boldDepth > 0;
        return style;
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        const char32_t character = all[i];
        if (rich && character == U'<') {
            const std::size_t close = all.find(U'>', i);
            // A tag holds at most 62 characters between its brackets. A bracket that is not closed
            // within that reach is ordinary text, and so is a tag that is unknown or has a bad
            // value.
            if (close != std::u32string::npos && close - i < 64) {
                const std::u32string_view tag(all.data() + i + 1, close - i - 1);
                bool known = true;
                if (tag == U"b")
                    ++boldDepth;
                else if (tag == U"/b")
                    boldDepth = std::max(boldDepth - 1, 0);
                else if (tag == U"/size") {
                    if (!sizes.empty())
                        sizes.pop_back();
                } else if (tag == U"/color") {
                    if (!colors.empty())
                        colors.pop_back();
                } else if (tag.starts_with(U"size=")) {
                    const auto size = ParseSize(tag.substr(5));
                    if (size)
                        sizes.push_back(*size);
                    known = size.has_value();
                } else if (tag.starts_with(U"color=")) {
                    std::u32string_view value = tag.substr(6);
                    // Quotes around a color are optional. The length test keeps a single quote
                    // mark from counting as both the opening and the closing one.
                    if (value.size() >= 2 && value.front() == U'"' && value.back() == U'"')
                        value = value.substr(1, value.size() - 2);
                    const auto color = ParseColor(value);
                    if (color)
                        colors.push_back(*color);
                    known = color.has_value();
                } else
                    known = false;
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        // Dropped, so that a Windows line ending starts one new paragraph and not two.
        if (character == U'\r')
            continue;
        if (character == U'\n') {
            // The stacks are left alone, so a style opened on one line carries over to the next.
            paragraphs.emplace_back();
            continue;
        }
        // Characters and styles grow in step; later code uses one index for both.
        paragraphs.back().first.push_back(character == U'\t' ? U' ' : character);
        paragraphs.back().second.push_back(current());
    }
}

} // namespace

// Returns the layout for `area`, building only what is missing. The reference holds until `laid`
// is next replaced or reset, so callers must finish with it before they change the text or lay it
// out for another area.
const Text::Laid& Text::LayOut(Vector2 area) {
    if (!shaped) {
        shaped = std::make_unique<Shaped>();
        laid.reset();
        const Ref<Font> typeface = font ? font : Font::Default();
        Detail::FontFace& regular = Detail::FaceOf(typeface->File());
        Detail::FontFace* boldFace = typeface->BoldFile().empty() ? nullptr : &Detail::FaceOf(typeface->BoldFile());
        shaped->metrics = Detail::MetricsOf(regular);
        shaped->baseSize = fontSize;
        std::vector<std::pair<std::u32string, std::vector<Style>>> parsed;
        ParseMarkup(Strings::ToCodePoints(text), richText, {fontSize, bold, false, Colors::white}, parsed);
        int index = 0;
        for (auto& [characters, styles] : parsed) {
            Shaped::Paragraph& paragraph = shaped->paragraphs.emplace_back();
            paragraph.characters = std::move(characters);
            paragraph.styles = std::move(styles);
            paragraph.firstIndex = index;
            const int count = static_cast<int>(paragraph.characters.size());
            // The extra one stands for the line break, which is not stored in either paragraph.
            index += count + 1;
            paragraph.levels.assign(count, 0);
            paragraph.advances.assign(count, 0);
            if (count == 0)
                continue;
            std::vector<FriBidiCharType> types(count);
            std::vector<FriBidiBracketType> brackets(count);
            std::vector<FriBidiLevel> levels(count);
            const auto* codes = reinterpret_cast<const FriBidiChar*>(paragraph.characters.data());
            fribidi_get_bidi_types(codes, count, types.data());
            fribidi_get_bracket_types(codes, count, types.data(), brackets.data());
            // A neutral start lets the paragraph's first strongly directed character decide its
            // direction.
            FriBidiParType direction = FRIBIDI_PAR_ON;
            // On failure the whole paragraph is treated as left to right.
            if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction, levels.data()))
                std::fill(levels.begin(), levels.end(), 0);
            for (int i = 0; i < count; ++i)
                paragraph.levels[i] = levels[i];
            // Runs of one direction and one face.
            for (int start = 0; start < count;) {
                const bool runBold = paragraph.styles[start].bold;
                int end = start + 1;
                // Size and color do not end a run: shaped advances are relative to the font size,
                // and style is looked up for each glyph through its cluster.
                while (end < count && paragraph.levels[end] == paragraph.levels[start] &&
                       paragraph.styles[end].bold == runBold)
                    ++end;
                Shaped::Run& run = paragraph.runs.emplace_back();
                run.start = start;
                run.length = end - start;
                run.level = paragraph.levels[start];
                run.face = runBold && boldFace ? boldFace : &regular;
                // With no bold file, the regular face is used and its glyphs are thickened when
                // they are rasterized.
                run.embolden = runBold && !boldFace;
                Detail::Shape(*run.face, paragraph.characters, start, run.length, run.level % 2 == 1, run.glyphs);
                // Sums the advances of glyphs that share a cluster: an advance of 0.5 at size 24
                // adds 12. In a ligature the whole advance falls on the cluster's character and
                // the others keep 0.
                for (const Detail::ShapedGlyph& glyph : run.glyphs)
                    if (glyph.cluster >= 0 && glyph.cluster < count)
                        paragraph.advances[glyph.cluster] += glyph.advance * paragraph.styles[glyph.cluster].size;
                start = end;
            }
        }
    }
    if (laid && area == lastArea)
        return *laid;
    lastArea = area;

    // Breaks the shaped paragraphs into lines, then places their glyphs, at a given size. Sizes
    // from markup scale along: with a base of 24 and a requested 12, text marked as 48 is laid out
    // at 24.
    const auto layOutAt = [&](float size) {
        auto result = std::make_unique<Laid>();
        result->size = size;
        const float scale = size / shaped->baseSize;
        const float maxWidth = wrap ? area.x : std::numeric_limits<float>::infinity();
        const Detail::FaceMetrics& metrics = shaped->metrics;
        struct Line {
            const Shaped::Paragraph* paragraph;
            int start;
            int end;
            float width;
            float ascent;
            float height;
        };
        std::vector<Line> lines;
        for (const Shaped::Paragraph& paragraph : shaped->paragraphs) {
            const int count = static_cast<int>(paragraph.characters.size());
            const auto advance = [&](int i) { return paragraph.advances[i] * scale; };
            const auto addLine = [&](int start, int end, float width) {
                float largest = 0;
                for (int i = start; i < end; ++i)
                    largest = std::max(largest, paragraph.styles[i].size * scale);
                // An empty paragraph has no styles, so its line takes the base size and still has
                // a height.
                if (largest == 0)
                    largest =
                        (count > 0 ? paragraph.styles[std::min(start, count - 1)].size : shaped->baseSize) * scale;
                // The largest character sets the line. With an ascender of 0.8, a descender of
                // -0.2, no gap and size 24, the baseline lies 19.2 below the top and the line is
                // 24 high at spacing 1.
                lines.push_back({&paragraph, start, end, width, metrics.ascender * largest,
                                 (metrics.ascender - metrics.descender + metrics.lineGap) * largest * lineSpacing});
            };
            if (count == 0) {
                addLine(0, 0, 0);
                continue;
            }
            int position = 0;
            while (position < count) {
                const int lineStart = position;
                float lineWidth = 0;
                float fullWidth = 0;
                int cursor = position;
                // Takes one word and the spaces after it per pass. `lineWidth` ends at the last
                // word and `fullWidth` includes the spaces behind it. With words of 40 and a space
                // of 10, the second word ends at 90: it stays within a limit of 95, but at 85 the
                // line closes with width 40.
                while (true) {
                    int wordEnd = cursor;
                    while (wordEnd < count && !IsSpace(paragraph.characters[wordEnd]))
                        ++wordEnd;
                    int spaceEnd = wordEnd;
                    while (spaceEnd < count && IsSpace(paragraph.characters[spaceEnd]))
                        ++spaceEnd;
                    float wordWidth = 0;
                    for (int i = cursor; i < wordEnd; ++i)
                        wordWidth += advance(i);
                    float spaceWidth = 0;
                    for (int i = wordEnd; i < spaceEnd; ++i)
                        spaceWidth += advance(i);
                    // Applies only at the start of a line. A long word further along first moves
                    // to a new line through the test below and is split there on the next round.
                    if (cursor == lineStart && wordEnd > cursor && wordWidth > maxWidth) {
                        // A word longer than the line breaks where it must.
                        result->fits = false;
                        int end = cursor;
                        float width = 0;
                        // The first character is taken even if it is too wide; otherwise
                        // `position` would not advance and the loop would not end in a very narrow
                        // area.
                        while (end < wordEnd && (end == cursor || width + advance(end) <= maxWidth))
                            width += advance(end++);
                        addLine(lineStart, end, width);
                        position = end;
                        break;
                    }
                    if (cursor != lineStart && fullWidth + wordWidth > maxWidth) {
                        addLine(lineStart, cursor, lineWidth);
                        position = cursor;
                        break;
                    }
                    // Spaces that open a line have no word before them, so they leave the width at
                    // 0.
                    lineWidth = wordWidth > 0 ? fullWidth + wordWidth : lineWidth;
                    fullWidth += wordWidth + spaceWidth;
                    cursor = spaceEnd;
                    if (cursor >= count) {
                        addLine(lineStart, count, lineWidth);
                        position = count;
                        break;
                    }
                }
            }
        }

        float height = 0;
        float widest = 0;
        for (const Line& line : lines) {
            height += line.height;
            widest = std::max(widest, line.width);
        }
        result->extent = {widest, height};
        result->lines = static_cast<int>(lines.size());
        // The small margin keeps rounding in the sums from counting as overflow.
        if (height > area.y + 0.01f || (widest > area.x + 0.01f))
            result->fits = false;

        // The anchor's number is read as a row and a column of a three-wide grid: 5 gives column 2
        // and row 1, so 1 across (right) and 0.5 down (middle).
        const float alignX = static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
        const float alignY = static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
        // Y points up from the upper edge, so text 40 high centered in an area of 100 starts at
        // -30. Text higher than the area starts above the edge and sticks out evenly on both
        // sides.
        float top = -(area.y - height) * alignY;
        int lineIndex = 0;
        for (const Line& line : lines) {
            const Shaped::Paragraph& paragraph = *line.paragraph;
            const float baseline = top - line.ascent;
            float pen = (area.x - line.width) * alignX;
            // Trailing spaces take no room at the end of a line.
            int end = line.end;
            while (end > line.start && IsSpace(paragraph.characters[end - 1]))
                --end;
            // The runs of the line, cut to it, in visual order.
            struct Piece {
                const Shaped::Run* run;
                int level;
            };
            std::vector<Piece> pieces;
            for (const Shaped::Run& run : paragraph.runs)
                if (run.start < end && run.start + run.length > line.start)
                    pieces.push_back({&run, run.level});
            int highest = 0;
            // Starts above the levels in use, so that a line without right-to-left runs skips the
            // reordering.
            int lowestOdd = 1000;
            for (const Piece& piece : pieces) {
                highest = std::max(highest, piece.level);
                if (piece.level % 2 == 1)
                    lowestOdd = std::min(lowestOdd, piece.level);
            }
            // Reverses stretches of pieces from the highest level down to the lowest odd one.
            // Pieces A to E at levels 0, 1, 2, 1, 0 first have C reversed alone, then B to D,
            // which gives A D C B E.
            for (int level = highest; level >= lowestOdd && level > 0; --level)
                for (std::size_t i = 0; i < pieces.size();) {
                    if (pieces[i].level < level) {
                        ++i;
                        continue;
                    }
                    std::size_t j = i;
                    while (j < pieces.size() && pieces[j].level >= level)
                        ++j;
                    std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                                 pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    i = j;
                }
            for (const Piece& piece : pieces) {
                const Shaped::Run& run = *piece.run;
                for (const Detail::ShapedGlyph& glyph : run.glyphs) {
                    // A run can span several lines, so only the glyphs whose character lies on
                    // this one are placed.
                    if (glyph.cluster < line.start || glyph.cluster >= end)
                        continue;
                    const Style& style = paragraph.styles[glyph.cluster];
                    const float glyphSize = style.size * scale;
                    const Vector2 at{pen + glyph.offset.x * glyphSize, baseline + glyph.offset.y * glyphSize};
                    result->glyphs.push_back(
                        {run.face, glyph.glyph, run.embolden, at, glyphSize, style.colored, style.color});
                    // One entry per glyph, in visual order from left to right; the index leads
                    // back to the character's place in the text.
                    result->characters.push_back({paragraph.characters[glyph.cluster],
                                                  paragraph.firstIndex + glyph.cluster,
                                                  lineIndex,
                                                  {pen, baseline},
                                                  glyph.advance * glyphSize,
                                                  glyphSize,
                                                  style.bold,
                                                  style.colored ? style.color : color});
                    pen += glyph.advance * glyphSize;
                }
            }
            top -= line.height;
            ++lineIndex;
        }
        return result;
    };

    // A binary search over whole sizes, which takes it that whatever fits at one size also fits at
    // smaller ones. From 10 to 40 with 18 as the answer, it tries 25, 17, 21, 19 and 18.
    if (autoSize) {
        int low = static_cast<int>(std::ceil(minSize));
        // A range with no whole number in it, such as 10.2 to 10.8, still leaves one size to try:
        // 11.
        int high = std::max(static_cast<int>(std::floor(maxSize)), low);
        std::unique_ptr<Laid> best;
        // The largest size that fits; the smallest if none does.
        while (low <= high) {
            const int middle = (low + high) / 2;
            std::unique_ptr<Laid> attempt = layOutAt(static_cast<float>(middle));
            if (attempt->fits) {
                best = std::move(attempt);
                low = middle + 1;
            } else
                high = middle - 1;
        }
        laid = best ? std::move(best) : layOutAt(std::ceil(minSize));
    } else {
        laid = layOutAt(fontSize);
    }
    return *laid;
}

float Text::ShownSize() {
    // Asking for the rectangle runs a pending layout, which may settle the automatic size. If the
    // text has not been laid out even then, the set font size is returned.
    if (const Ref<RectTransform> element = Find<RectTransform>())
        (void)element->GetRect();
    return laid ? laid->size : fontSize;
}

int Text::LineCount() {
    if (const Ref<RectTransform> element = Find<RectTransform>())
        return LayOut(element->GetRect().size).lines;
    return laid ? laid->lines : 0;
}

std::vector<TextCharacter> Text::Characters() {
    Rect rect;
    if (const Ref<RectTransform> element = Find<RectTransform>())
        rect = element->GetRect();
    else
        rect = {{0, -lastArea.y}, lastArea};
    // A copy, because the shift below would otherwise add up in the cached layout with every call.
    std::vector<TextCharacter> characters = LayOut(rect.size).characters;
    const Vector2 corner{rect.Min().x, rect.Max().y};
    for (TextCharacter& character : characters)
        character.position += corner;
    return characters;
}

// Gives the width the text would take unwrapped and the height it takes when wrapped at the
// element's present width, both at the set font size.
Vector2 Text::PreferredSize() {
    // Measured apart from the layout that is shown, which stays as it was.
    std::unique_ptr<Laid> shown = std::move(laid);
    const Vector2 shownArea = lastArea;
    const bool wasAuto = autoSize;
    autoSize = false;
    // Only the extent of this pass is usable: positions aligned within an infinite width are not
    // finite numbers.
    const float width = LayOut({std::numeric_limits<float>::infinity(), 0}).extent.x;
    laid.reset();
    float wrapWidth = width;
    if (const Ref<RectTransform> element = Find<RectTransform>())
        wrapWidth = element->rect.size.x;
    const float height = LayOut({wrapWidth, 0}).extent.y;
    autoSize = wasAuto;
    // The area goes back together with the layout made for it; LayOut compares the two to decide
    // whether its cache still holds.
    laid = std::move(shown);
    lastArea = shownArea;
    return {width, height};
}

void Text::Populate(const Rect& rect, float pixelScale, std::vector<Quad>& quads) {
    const Laid& layout = LayOut(rect.size);
    const Vector2 corner{rect.Min().x, rect.Max().y};
    const CanvasTexture* atlas = &Detail::GlyphAtlas();
    for (const Laid::Glyph& glyph : layout.glyphs) {
        // Glyphs are rasterized at whole pixel sizes and scaled back by `unit`. Size 10 at a scale
        // of 1.25 is 12.5 pixels, rasterized at 13, and each raster pixel then covers 10/13 of a
        // unit, so rounding does not change the laid out size.
        const int pixels = std::max(1, static_cast<int>(std::lround(glyph.size * pixelScale)));
        const Detail::AtlasGlyph& raster = Detail::RasterGlyph(*glyph.face, glyph.glyph, pixels, glyph.embolden);
        // Glyphs without ink, such as spaces, need no quad.
        if (raster.size.x <= 0)
            continue;
        const float unit = glyph.size / static_cast<float>(pixels);
        const Vector2 origin = corner + glyph.position;
        // The vertical bearing is the raster's top edge above the baseline, so its height is
        // subtracted to find the lower edge.
        const Vector2 low{origin.x + raster.bearing.x * unit, origin.y + (raster.bearing.y - raster.size.y) * unit};
        const Vector2 high = low + raster.size * unit;
        Quad quad{};
        quad.corners[0] = low;
        quad.corners[1] = {high.x, low.y};
        quad.corners[2] = high;
        quad.corners[3] = {low.x, high.y};
        quad.uvs[0] = raster.uvMin;
        quad.uvs[1] = {raster.uvMax.x, raster.uvMin.y};
        quad.uvs[2] = raster.uvMax;
        quad.uvs[3] = {raster.uvMin.x, raster.uvMax.y};
        // Quads without a markup color carry white, not the Text's color; `ownColor` tells the two
        // kinds apart.
        quad.color = glyph.colored ? glyph.color : Colors::white;
        quad.ownColor = glyph.colored;
        quad.snap = true;
        quad.texture = atlas;
        quads.push_back(quad);
    }
}

// LocalizedText

void LocalizedText::SetTerm(std::string key) {
    term = std::move(key);
    Refresh();
}

void LocalizedText::Refresh() {
    // Without a term the label keeps the text it has. A term that has no translation is shown
    // itself.
    if (term.empty())
        return;
    if (const Ref<Text> label = Find<Text>())
        label->SetText(Localization::Translate(term).value_or(term));
}

void LocalizedText::Awake() {
    Localization::OnLanguageChanged().Subscribe(this, &LocalizedText::Refresh);
}

// Looks the term up again, so the label is up to date each time it is enabled.
void LocalizedText::OnEnable() {
    Refresh();
}

} // namespace Engine
