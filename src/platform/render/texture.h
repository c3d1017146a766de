#pragma once

#include "platform/scene/asset.h"

#include <vector>

namespace Engine {

/// A picture on the GPU. Colour textures are sRGB and are turned linear when sampled; pixels can be read and written,
/// and a write reaches the GPU at the next `Apply`.
class Texture : public Asset {
public:
    /// PNG or JPEG. Throws `ContentError` naming the file if it is missing or is no picture.
    static Shared<Asset> LoadFile(const std::string& name);
    /// A blank texture of that size, opaque black.
    static Shared<Texture> Create(int width, int height);
    ~Texture() override;

    int Width() const { return width; }
    int Height() const { return height; }

    /// (0, 0) is the bottom-left pixel. Reading outside the picture clamps to its edge.
    Color GetPixel(int x, int y);
    void SetPixel(int x, int y, Color color);
    /// Rows from the bottom, left to right.
    std::vector<Color> GetPixels();
    /// Throws `std::invalid_argument` unless it holds width × height colours.
    void SetPixels(const std::vector<Color>& colors);
    /// Sends the written pixels to the GPU.
    void Apply();

    // For the renderer.
    virtual unsigned GpuHandle();
    virtual void ReleaseGpu();

protected:
    Texture() = default;
    /// The pixels, as 8-bit sRGB with alpha, bottom row first. A render texture fetches them from the GPU.
    virtual std::vector<std::uint8_t>& Bytes();

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
    // The file it came from: its pixels are decoded again when read after they went to the GPU.
    std::string source;
    unsigned handle = 0;
    bool dirty = true;
    bool edited = false;
};

/// A texture that a camera draws into, with a depth buffer of its own. Its pixels are what was last drawn; reading
/// them in a headless run draws the frame first.
///
/// Content declares one as a data asset, `{type: RenderTexture, width: 512, height: 384}`: written in a file of its
/// own or as an entry of one, a camera's `targetTexture` and a material's `texture` that name it share it.
class RenderTexture final : public Texture {
public:
    DATA_ASSET(RenderTexture, Texture, FIELD(width), FIELD(height));

    RenderTexture() = default;
    static Shared<RenderTexture> Create(int width, int height);
    std::string Validate() const override;
    ~RenderTexture() override;

    /// Changes the size; what was drawn is lost.
    void SetSize(int newWidth, int newHeight);

    // For the renderer.
    unsigned GpuHandle() override;
    void ReleaseGpu() override { ReleaseTarget(); }
    unsigned Framebuffer();
    void ReleaseTarget();

protected:
    std::vector<std::uint8_t>& Bytes() override;

private:
    void EnsureTarget();

    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
};

/// A PNG or JPEG of the content folder as 8-bit sRGB with alpha, the bottom row first, as GL takes it. Throws
/// `ContentError` naming the file if it is missing or is no picture.
std::vector<std::uint8_t> DecodePicture(const std::string& name, int& width, int& height);

} // namespace Engine
