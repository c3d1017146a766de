#pragma once

#include "platform/canvas/draw_list.h"

#include <string>
#include <vector>

// Typefaces, shaping and the glyph atlas, for the canvas module's text. Nothing outside the module includes it.
namespace Engine::Detail {

class FontFace;

/// Loaded once per file. Throws `ContentError` naming the file if it is found nowhere or is no font.
FontFace& FaceOf(const std::string& file);

/// Per em.
struct FaceMetrics {
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineGap = 0;
};
FaceMetrics MetricsOf(FontFace& face);

/// One glyph of a shaped run, per em. `cluster` is the index of its first character.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    int cluster = 0;
    float advance = 0;
    Vector2 offset{0, 0};
};
/// Shapes `length` characters from `start`, seeing those around them as context. Glyphs come in visual order.
void Shape(FontFace& face, const std::u32string& text, int start, int length, bool rightToLeft,
           std::vector<ShapedGlyph>& glyphs);

/// A glyph rasterised into the atlas. Pixels: `bearing` is from the pen to the bitmap's left and top edges.
struct AtlasGlyph {
    Vector2 uvMin{0, 0};
    Vector2 uvMax{0, 0};
    Vector2 bearing{0, 0};
    Vector2 size{0, 0};
};
const AtlasGlyph& RasterGlyph(FontFace& face, std::uint32_t glyph, int pixelSize, bool embolden);
/// Grows whenever the atlas is resized or cleared, after which every glyph must be looked up again.
std::uint64_t AtlasGeneration();

} // namespace Engine::Detail
