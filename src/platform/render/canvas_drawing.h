#pragma once

#include "platform/canvas/draw_list.h"
#include "platform/render/render.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Engine {

/// Draws the canvas's draw list over the scene, on the screen. It keeps one GPU texture for each canvas texture id
/// and drops those the list no longer names; a texture is sent again whenever the canvas marks it changed, which a
/// video does every frame, so the textures are looked at in every draw, not only when the list is new. Made and
/// destroyed while the GL context is current.
class CanvasDrawing {
public:
    /// `srgbScreen`: the screen encodes what it is given, so colours go to it linear.
    explicit CanvasDrawing(bool srgbScreen);
    CanvasDrawing(const CanvasDrawing&) = delete;
    ~CanvasDrawing();

    void Draw(const CanvasDrawList& list, int width, int height, RenderStats& stats);
    /// Whether drawing the list would lay down what the last draw did: the same list at the same size, none of its
    /// textures changed since.
    bool SameAsDrawn(const CanvasDrawList& list, int width, int height) const;

private:
    struct GpuTexture {
        unsigned handle = 0;
        int width = 0;
        int height = 0;
    };

    void Upload(const CanvasDrawList& list);
    unsigned Bind(const CanvasTexture& texture);
    void DropUnused(const CanvasDrawList& list);

    bool srgbScreen;
    unsigned program = 0;
    int screenLocation = -1;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::size_t indexedQuads = 0;
    std::optional<std::uint64_t> uploadedRevision;
    // The list of the last draw, and the size it was drawn at.
    std::optional<std::uint64_t> drawnRevision;
    int drawnWidth = 0;
    int drawnHeight = 0;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
};

} // namespace Engine
