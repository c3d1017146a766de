/*
 * Turns font files into shaped glyph runs and into pixels in one shared atlas texture. A face is
 * loaded on first request and kept. Shaping reads it through HarfBuzz and gives advances and
 * offsets in fractions of an em, while rasterising draws the shaped glyph indices with FreeType at
 * a pixel size and caches them in the atlas. Atlas coordinates hold only until the atlas grows or
 * is cleared, so code that stores them has to compare the generation number and fetch them again
 * when it differs.
 */
#include "platform/canvas/font_engine.h"

#include "platform/canvas/canvas_system.h"
#include "platform/scene/asset.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <fmt/core.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>

namespace Engine::Detail {

// One font file opened twice over the same bytes, by FreeType for pixels and by HarfBuzz for
// shaping. It owns raw handles that the destructor frees, hence no copying.
class FontFace {
public:
    FontFace(FT_Library library, std::string file, std::string bytes) : name(std::move(file)), data(std::move(bytes)) {
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()),
                               static_cast<FT_Long>(data.size()), 0, &face) != 0)
            throw ContentError(fmt::format("The font {} cannot be read", name));
        blob =
            hb_blob_create(data.data(), static_cast<unsigned>(data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hbFace = hb_face_create(blob, 0);
        font = hb_font_create(hbFace);
        unitsPerEm = static_cast<int>(hb_face_get_upem(hbFace));
        // With the scale equal to the units per em, HarfBuzz answers in font units, so dividing by
        // the em gives size-independent values: 1024 in a 2048-unit font is 0.5.
        hb_font_set_scale(font, unitsPerEm, unitsPerEm);
        hb_font_extents_t extents{};
        hb_font_get_h_extents(font, &extents);
        const float em = static_cast<float>(unitsPerEm);
        metrics = {static_cast<float>(extents.ascender) / em, static_cast<float>(extents.descender) / em,
                   static_cast<float>(extents.line_gap) / em};
    }
    FontFace(const FontFace&) = delete;
    ~FontFace() {
        hb_font_destroy(font);
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        FT_Done_Face(face);
    }

    std::string name;
    // Neither FreeType nor the read-only blob copies these bytes, so they must stay unchanged and
    // outlive `face` and `blob`.
    std::string data;
    FT_Face face = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* font = nullptr;
    int unitsPerEm = 1000;
    FaceMetrics metrics;
    // Goes into the glyph cache key, so no two loaded faces may share it.
    int id = 0;
    // The size last set on `face`; 0 means none yet, which no clamped request equals.
    int pixelSize = 0;
};

namespace {

constexpr int atlasWidth = 1024;
constexpr int largestAtlasHeight = 4096;
// A block of white in the corner, for quads of plain colour.
constexpr int whiteSize = 4;
// Empty pixels right of and above each bitmap, so that filtered sampling does not pick up a
// neighbour.
constexpr int glyphPadding = 1;

/// The FreeType library, the loaded faces and the glyph atlas.
class FontSystem final : public System {
public:
    FontSystem() {
        if (FT_Init_FreeType(&library) != 0)
            throw std::runtime_error("FreeType could not start");
        atlas.id = 1;
        Reset(512);
    }
    ~FontSystem() override {
        // FreeType frees its remaining faces when it shuts down, so ours must be released first,
        // not by the member destructors that run after this body.
        faces.clear();
        FT_Done_FreeType(library);
    }

    // Empties the atlas, forgets every glyph and puts the white block back. References to cached
    // glyphs dangle afterwards.
    void Reset(int height) {
        atlas.width = atlasWidth;
        atlas.height = height;
        atlas.pixels.assign(static_cast<std::size_t>(atlasWidth) * height * 4, 0);
        for (int y = 0; y < whiteSize; ++y)
            for (int x = 0; x < whiteSize; ++x)
                std::fill_n(&atlas.pixels[(static_cast<std::size_t>(y) * atlasWidth + x) * 4], 4, 0xff);
        atlas.changed = true;
        glyphs.clear();
        shelfX = whiteSize + glyphPadding;
        shelfY = 0;
        shelfHeight = whiteSize + glyphPadding;
        ++generation;
    }

    /// Finds room for a bitmap, growing or clearing the atlas if it is full. Answers the lower-left pixel.
    std::array<int, 2> Allocate(int width, int height) {
        // Glyphs stand side by side on shelves as high as their tallest glyph. After a reset a
        // 20x30 bitmap lands at (5, 0), moving `shelfX` to 26 and `shelfHeight` to 31; once a row
        // is full, the next shelf starts at y 31.
        if (shelfX + width + glyphPadding > atlasWidth) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        // The height doubles from 512 up to 4096; after that the atlas is cleared instead. Either
        // way the request is then tried again.
        if (shelfY + height + glyphPadding > atlas.height) {
            if (atlas.height < largestAtlasHeight)
                Grow();
            else
                Reset(atlas.height);
            return Allocate(width, height);
        }
        const std::array<int, 2> place{shelfX, shelfY};
        shelfX += width + glyphPadding;
        shelfHeight = std::max(shelfHeight, height + glyphPadding);
        return place;
    }

    void Grow() {
        atlas.height *= 2;
        // The width is fixed and the bottom row comes first, so the added rows go at the end and
        // existing pixels keep their place.
        atlas.pixels.resize(static_cast<std::size_t>(atlasWidth) * atlas.height * 4, 0);
        atlas.changed = true;
        // The rows stay where they were, but every v is now halved.
        for (auto& [key, glyph] : glyphs) {
            glyph.uvMin.y *= 0.5f;
            glyph.uvMax.y *= 0.5f;
        }
        ++generation;
    }

    FT_Library library = nullptr;
    std::unordered_map<std::string, std::unique_ptr<FontFace>> faces;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
    CanvasTexture atlas;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    std::uint64_t generation = 0;
};

FontSystem& Fonts() {
    return Runtime::Get<FontSystem>();
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

/// The content's fonts/ first, then the system's font folders.
std::string FindFont(const std::string& file) {
    const std::string inContent = "fonts/" + file;
    if (Content::Exists(inContent))
        return Content::ReadFile(inContent);
    for (const char* folder : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error))
            continue;
        // The first file with this exact name wins. An error while walking ends the search of this
        // folder only.
        for (auto entry = std::filesystem::recursive_directory_iterator(
                 folder, std::filesystem::directory_options::skip_permission_denied, error);
             !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
            if (entry->path().filename() == file)
                if (auto bytes = ReadWhole(entry->path()))
                    return *bytes;
    }
    throw ContentError(fmt::format("The font {} is neither in the content's fonts/ nor among the system's fonts "
                                   "(install the package that has it, such as fonts-dejavu-core)",
                                   file));
}

} // namespace

FontFace& FaceOf(const std::string& file) {
    FontSystem& fonts = Fonts();
    // The map holds pointers, so a returned face stays put when later fonts are added.
    std::unique_ptr<FontFace>& face = fonts.faces[file];
    if (!face) {
        try {
            face = std::make_unique<FontFace>(fonts.library, file, FindFont(file));
        } catch (...) {
            // An empty entry left behind would count in `faces.size()`, and two faces could then
            // get the same id.
            fonts.faces.erase(file);
            throw;
        }
        face->id = static_cast<int>(fonts.faces.size());
    }
    return *face;
}

FaceMetrics MetricsOf(FontFace& face) {
    return face.metrics;
}

void Shape(FontFace& face, const std::u32string& text, int start, int length, bool rightToLeft,
           std::vector<ShapedGlyph>& glyphs) {
    hb_buffer_t* buffer = hb_buffer_create();
    // HarfBuzz gets the whole text and shapes only the given range, so letters at its edges can
    // join with their neighbours, and clusters are indices into the whole text.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), length);
    // Guesses script and language from the text; the direction is the caller's. Right-to-left
    // glyphs come out in visual order, from left to right.
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_shape(face.font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float em = static_cast<float>(face.unitsPerEm);
    for (unsigned i = 0; i < count; ++i)
        glyphs.push_back(
            {infos[i].codepoint,
             static_cast<int>(infos[i].cluster),
             static_cast<float>(positions[i].x_advance) / em,
             {static_cast<float>(positions[i].x_offset) / em, static_cast<float>(positions[i].y_offset) / em}});
    hb_buffer_destroy(buffer);
}

const AtlasGlyph& RasterGlyph(FontFace& face, std::uint32_t glyph, int pixelSize, bool embolden) {
    FontSystem& fonts = Fonts();
    pixelSize = std::clamp(pixelSize, 1, 1024);
    // Bit 0 is the embolden flag, the size starts at bit 1, the glyph at 16 and the face at 48.
    // The clamp to 1024 keeps the size below bit 16.
    const std::uint64_t key = (static_cast<std::uint64_t>(face.id) << 48) | (static_cast<std::uint64_t>(glyph) << 16) |
                              (static_cast<std::uint64_t>(pixelSize) << 1) | (embolden ? 1 : 0);
    if (const auto found = fonts.glyphs.find(key); found != fonts.glyphs.end())
        return found->second;

    AtlasGlyph result;
    if (face.pixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize));
        face.pixelSize = pixelSize;
    }
    FT_GlyphSlot slot = face.face->glyph;
    if (FT_Load_Glyph(face.face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0) {
        if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(pixelSize * 64 / 24, 32));
        // A space has no bitmap. It is cached with zero size, as is a glyph that fails to load, so
        // neither is tried again.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) == 0 && slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
            const FT_Bitmap& bitmap = slot->bitmap;
            const int width = static_cast<int>(bitmap.width);
            const int height = static_cast<int>(bitmap.rows);
            // May grow or clear the atlas, so pixel addresses, texture coordinates and the cache
            // entry all have to come after it.
            const auto [x0, y0] = fonts.Allocate(width, height);
            CanvasTexture& atlas = fonts.atlas;
            // The bitmap's rows run from the top; the atlas's from the bottom.
            for (int row = 0; row < height; ++row) {
                const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                const int y = y0 + height - 1 - row;
                for (int x = 0; x < width; ++x) {
                    std::uint8_t* pixel = &atlas.pixels[(static_cast<std::size_t>(y) * atlas.width + x0 + x) * 4];
                    // White with the coverage as alpha, so the vertex colour alone tints the
                    // glyph.
                    pixel[0] = pixel[1] = pixel[2] = 0xff;
                    pixel[3] = source[x];
                }
            }
            atlas.changed = true;
            const Vector2 size(static_cast<float>(atlas.width), static_cast<float>(atlas.height));
            result.uvMin = Vector2(static_cast<float>(x0), static_cast<float>(y0)) / size;
            result.uvMax = Vector2(static_cast<float>(x0 + width), static_cast<float>(y0 + height)) / size;
            result.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
            result.size = {static_cast<float>(width), static_cast<float>(height)};
        }
    }
    // Later insertions leave this reference valid; clearing the atlas does not.
    return fonts.glyphs.emplace(key, result).first->second;
}

std::uint64_t AtlasGeneration() {
    return Fonts().generation;
}

CanvasTexture& GlyphAtlas() {
    return Fonts().atlas;
}

// The middle of the white block, away from its edges. It depends on the atlas height, so it moves
// when the atlas grows: v is 2/512 at first, then 2/1024.
Vector2 WhiteUv() {
    const CanvasTexture& atlas = Fonts().atlas;
    return Vector2(whiteSize * 0.5f / static_cast<float>(atlas.width),
                   whiteSize * 0.5f / static_cast<float>(atlas.height));
}

} // namespace Engine::Detail
