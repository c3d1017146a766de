#pragma once

#include "platform/core/maths.h"

#include <cstdint>
#include <string>
#include <vector>

// What the canvas hands to the renderer each frame. It holds plain data only, so a renderer needs no other canvas
// header.
namespace Engine {

/// Pixels that canvas quads sample: the glyph atlas or a sprite's picture. 8-bit sRGB with straight alpha, four bytes a
/// pixel, the bottom row first. The canvas sets `changed` whenever the pixels or the size change; the renderer clears
/// it once it has uploaded them, through the batch's pointer, which is why it is mutable.
struct CanvasTexture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    /// A picture file whose pixels are not kept: `pixels` stays empty and the renderer decodes the file whenever it
    /// sends it, which is seldom, so that a full-screen background is not held a second time beside the GPU's copy.
    std::string file;
    mutable bool changed = true;
    /// Unique in a run: a key for the renderer's own texture.
    std::uint64_t id = 0;
};

/// A corner of a quad. Positions are screen pixels from the bottom left; (0, 0) of `uv` is the texture's bottom left.
struct CanvasVertex {
    Vector2 position{0, 0};
    Vector2 uv{0, 0};
    /// sRGB with straight alpha, to be multiplied with the texture's colour.
    Color color;
};

/// A run of quads that share one texture and one clip rectangle.
struct CanvasBatch {
    /// Valid until the next layout phase. The glyph atlas also holds the white that plain quads use.
    const CanvasTexture* texture = nullptr;
    /// In screen pixels; only drawn inside when `clipped` is set.
    Vector2 clipMin{0, 0};
    Vector2 clipMax{0, 0};
    bool clipped = false;
    /// Into `CanvasDrawList::vertices`. Each quad is four vertices: bottom left, bottom right, top right, top left,
    /// drawn as the triangles 0-1-2 and 0-2-3.
    int firstVertex = 0;
    int vertexCount = 0;
};

/// Every screen canvas of the frame, back to front: draw the batches in order, blended, without depth, over the scene.
struct CanvasDrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<CanvasVertex> vertices;
    std::vector<CanvasBatch> batches;
    /// Grows each time the list is made anew, so that an unchanged list need not be uploaded again.
    std::uint64_t revision = 0;
};

namespace Canvases {
/// Made in the layout phase of the frame, and only when a canvas has changed.
const CanvasDrawList& DrawList();
} // namespace Canvases

} // namespace Engine
