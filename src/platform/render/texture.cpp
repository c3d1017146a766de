/*
 * Holds pictures as 8-bit RGBA rows in `bytes` and mirrors them in GL textures that are made when
 * a handle is first asked for. Pixels come from `DecodePicture` or the setters; a setter marks
 * `edited`, `Apply` marks `dirty`, and the next `GpuHandle` uploads them. Pixels that a file can
 * give back are dropped after the upload, and `Bytes` decodes them again when they are read. A
 * render texture goes the other way: it is drawn into on the GPU, and its `Bytes` reads the result
 * back.
 */
#include "platform/render/texture.h"

#include "platform/render/render_system.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {
namespace {

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(Maths::Clamp01(value) * 255.0f));
}

// Asked before GL objects are deleted, as a texture can outlive the render system or exist without
// one.
bool HasGpu() {
    const RenderSystem* system = RenderSystem::Current();
    return system && system->HasContext();
}

} // namespace

std::vector<std::uint8_t> DecodePicture(const std::string& name, int& width, int& height) {
    const std::string file = Content::ReadFile(name);
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                            static_cast<int>(file.size()), &width, &height, &channels, 4);
    if (!pixels)
        throw ContentError(fmt::format("{}: not a PNG or JPEG picture ({})", name, stbi_failure_reason()));
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bytes(row * static_cast<std::size_t>(height));
    // The decoder gives the top row first, so the rows are copied in reverse: with a height of 3,
    // row 0 is taken from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + row * static_cast<std::size_t>(height - 1 - y), row,
                    bytes.data() + row * static_cast<std::size_t>(y));
    stbi_image_free(pixels);
    return bytes;
}

Shared<Asset> Texture::LoadFile(const std::string& name) {
    Shared<Texture> texture = Shared<Texture>::Adopt(new Texture);
    texture->source = name;
    if (HasGpu()) {
        texture->bytes = DecodePicture(name, texture->width, texture->height);
        return texture;
    }
    // Without a GPU to send them to soon, only the picture's header is read, to check the file and learn its size: a
    // headless run would decode every picture of the game for nothing, and hold them. They are decoded when read.
    const std::string file = Content::ReadFile(name);
    int channels = 0;
    // Fills in the size but leaves `bytes` empty, which is what makes `Bytes` decode the file
    // later.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(file.data()), static_cast<int>(file.size()),
                               &texture->width, &texture->height, &channels))
        throw ContentError(fmt::format("{}: not a PNG or JPEG picture ({})", name, stbi_failure_reason()));
    return texture;
}

Shared<Texture> Texture::Create(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(fmt::format("A texture cannot be {} x {} pixels", width, height));
    Shared<Texture> texture = Shared<Texture>::Adopt(new Texture);
    texture->width = width;
    texture->height = height;
    texture->bytes.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // `resize` has zeroed every byte, so only each pixel's fourth byte is left to set: 3 and 7 in
    // a 2 x 1 texture.
    for (std::size_t index = 3; index < texture->bytes.size(); index += 4)
        texture->bytes[index] = 255;
    texture->edited = true;
    return texture;
}

// A virtual call from here reaches only this class's `ReleaseGpu`. A render texture has zeroed
// `handle` in its own destructor by then, so nothing is deleted twice.
Texture::~Texture() {
    ReleaseGpu();
}

// Empty `bytes` with a `source` means not decoded yet, or dropped after an upload. Decoding can
// throw `ContentError` even long after loading. The reference holds the pixels only until
// `GpuHandle` drops them.
std::vector<std::uint8_t>& Texture::Bytes() {
    if (bytes.empty() && !source.empty())
        bytes = DecodePicture(source, width, height);
    return bytes;
}

Color Texture::GetPixel(int x, int y) {
    const std::vector<std::uint8_t>& data = Bytes();
    if (width == 0 || height == 0)
        return Colors::clear;
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Four bytes a pixel, rows from the bottom: in a texture 4 wide, (1, 2) starts at byte (2 * 4
    // + 1) * 4 = 36. The cast keeps the product from overflowing an int.
    const std::uint8_t* pixel = data.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
    std::vector<std::uint8_t>& data = Bytes();
    // A write outside the picture is ignored, where a read clamps to the edge.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    std::uint8_t* pixel = data.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    pixel[0] = ToByte(color.r);
    pixel[1] = ToByte(color.g);
    pixel[2] = ToByte(color.b);
    pixel[3] = ToByte(color.a);
    // From now on the file no longer matches, so `GpuHandle` must keep `bytes`, or the change
    // would be lost.
    edited = true;
}

std::vector<Color> Texture::GetPixels() {
    const std::vector<std::uint8_t>& data = Bytes();
    std::vector<Color> colors(data.size() / 4);
    for (std::size_t index = 0; index < colors.size(); ++index)
        colors[index] = {data[index * 4] / 255.0f, data[index * 4 + 1] / 255.0f, data[index * 4 + 2] / 255.0f,
                         data[index * 4 + 3] / 255.0f};
    return colors;
}

void Texture::SetPixels(const std::vector<Color>& colors) {
    std::vector<std::uint8_t>& data = Bytes();
    // Checked before the first write, so a wrong count leaves the picture as it was. A 2 x 2
    // texture takes 4 colours, 16 bytes.
    if (colors.size() * 4 != data.size())
        throw std::invalid_argument(
            fmt::format("{} colours do not fill a {} x {} texture", colors.size(), width, height));
    for (std::size_t index = 0; index < colors.size(); ++index) {
        data[index * 4] = ToByte(colors[index].r);
        data[index * 4 + 1] = ToByte(colors[index].g);
        data[index * 4 + 2] = ToByte(colors[index].b);
        data[index * 4 + 3] = ToByte(colors[index].a);
    }
    edited = true;
}

// Only takes note, so it needs no GPU, and several calls before the next `GpuHandle` cost one
// upload.
void Texture::Apply() {
    dirty = true;
}

// Needs a current render system with its GL context. A changed picture is uploaded under the same
// handle, so handles already given out stay valid.
unsigned Texture::GpuHandle() {
    if (handle != 0 && !dirty)
        return handle;
    if (handle == 0) {
        glGenTextures(1, &handle);
        RenderSystem::Current()->gpuTextures.insert(this);
    }
    const std::vector<std::uint8_t>& data = Bytes();
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    // The smaller levels do not follow the upload by themselves, and the minifying filter below
    // reads them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Cleared only after `Bytes` has succeeded: if decoding throws, the next call tries again.
    dirty = false;
    // A file's pixels can be decoded again; edited ones cannot.
    if (!source.empty() && !edited)
        std::vector<std::uint8_t>().swap(bytes);
    return handle;
}

void Texture::ReleaseGpu() {
    if (handle != 0 && HasGpu()) {
        glDeleteTextures(1, &handle);
        RenderSystem::Current()->gpuTextures.erase(this);
    }
    // Forgotten even without a GPU, as the handle means nothing once its context is gone. With
    // `dirty` set, the next `GpuHandle` makes and fills a new texture.
    handle = 0;
    dirty = true;
}

Shared<RenderTexture> RenderTexture::Create(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(fmt::format("A render texture cannot be {} x {} pixels", width, height));
    Shared<RenderTexture> texture = Shared<RenderTexture>::Adopt(new RenderTexture);
    texture->width = width;
    texture->height = height;
    return texture;
}

// Sizes set through the fields do not pass the check in `Create`, and the default of 0 x 0 is a
// fault too.
std::string RenderTexture::Validate() const {
    return width > 0 && height > 0 ? "" : fmt::format("a render texture cannot be {} x {} pixels", width, height);
}

RenderTexture::~RenderTexture() {
    ReleaseTarget();
}

void RenderTexture::SetSize(int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0)
        throw std::invalid_argument(fmt::format("A render texture cannot be {} x {} pixels", newWidth, newHeight));
    // The texture's storage is immutable in GL and cannot be resized, so the whole target goes and
    // is made again on next use. Handles fetched earlier are no longer valid.
    ReleaseTarget();
    width = newWidth;
    height = newHeight;
    bytes.clear();
}

void RenderTexture::EnsureTarget() {
    // `framebuffer` stands for all three GL objects, which are made and released together.
    if (framebuffer != 0)
        return;
    RenderSystem::Current()->gpuTextures.insert(this);
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    // There is a single level, so the filter below must not be one that reads mipmaps, or the
    // texture would be incomplete.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_SRGB8_ALPHA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    dirty = false;
}

unsigned RenderTexture::GpuHandle() {
    EnsureTarget();
    return handle;
}

unsigned RenderTexture::Framebuffer() {
    EnsureTarget();
    return framebuffer;
}

void RenderTexture::ReleaseTarget() {
    if (HasGpu()) {
        if (framebuffer != 0)
            glDeleteFramebuffers(1, &framebuffer);
        if (depthBuffer != 0)
            glDeleteRenderbuffers(1, &depthBuffer);
        if (handle != 0)
            glDeleteTextures(1, &handle);
        RenderSystem::Current()->gpuTextures.erase(this);
    }
    framebuffer = depthBuffer = handle = 0;
}

// Fetched anew at each call, after drawing the frame if that has not happened yet.
std::vector<std::uint8_t>& RenderTexture::Bytes() {
    RenderSystem& system = RenderSystem::Get();
    if (!system.DrawnThisFrame())
        system.DrawFrame(false);
    // The zeros are the answer, transparent black, if nothing has made the target yet.
    bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (framebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL reads from the bottom row up, the order that `Bytes` promises, so no flip is needed.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return bytes;
}

} // namespace Engine
