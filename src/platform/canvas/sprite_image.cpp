/*
 * Gives sprites their texture records, either from pixels handed in or from a picture file looked
 * up by name in a table that sprites share. A file is decoded to check it and learn its size, and
 * the decoded pixels are dropped at once. Both ways end in a SpritePixels record that the sprite
 * keeps in `pixels`, so later calls of Texture skip the lookup.
 */
#include "platform/canvas/canvas_system.h"
#include "platform/canvas/graphic.h"

#include <stb_image.h>

#include <fmt/core.h>

#include <unordered_map>

namespace Engine {
namespace {

/// The size of one picture file, whose pixels the renderer decodes when it sends them.
struct SpritePixels final : Object {
    CanvasTexture texture;
};

/// Pictures by file name, so that sprites of one picture share it.
class SpriteImages final : public System {
public:
    // Drops only the table's own references; a sprite that already holds its picture keeps it.
    void Step(Phase phase) override {
        if (phase == Phase::Release)
            pictures.clear();
    }

    std::unordered_map<std::string, Shared<SpritePixels>> pictures;
};

// Decode and FromPixels draw on the same counter, so a picture from a file and one from memory get
// different ids.
std::uint64_t nextTextureId = 1u << 20;

/// Decodes the file once, so that a fault in it is found where the sprite is named, and keeps only its size.
Shared<SpritePixels> Decode(const std::string& name) {
    const std::string file = Content::ReadFile(name);
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                             static_cast<int>(file.size()), &width, &height, &channels, 4);
    if (!decoded)
        throw ContentError(fmt::format("{}: not a PNG or JPEG picture ({})", name, stbi_failure_reason()));
    stbi_image_free(decoded);
    const Shared<SpritePixels> pixels = MakeShared<SpritePixels>();
    CanvasTexture& texture = pixels->texture;
    texture.width = width;
    texture.height = height;
    texture.id = nextTextureId++;
    texture.file = name;
    return pixels;
}

} // namespace

Shared<Asset> Sprite::LoadFile(const std::string& name) {
    const Shared<Sprite> sprite = MakeShared<Sprite>();
    sprite->image = name;
    (void)sprite->Texture();
    return sprite;
}

Shared<Sprite> Sprite::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Four bytes a pixel: 2 x 3 pixels need exactly 24. The sides are checked first, since a
    // negative one would turn huge in the unsigned product.
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::invalid_argument(
            fmt::format("{} bytes are no picture of {} x {} pixels", rgba.size(), width, height));
    const Shared<SpritePixels> picture = MakeShared<SpritePixels>();
    picture->texture.width = width;
    picture->texture.height = height;
    picture->texture.id = nextTextureId++;
    picture->texture.pixels = std::move(rgba);
    const Shared<Sprite> sprite = MakeShared<Sprite>();
    sprite->pixels = picture;
    return sprite;
}

const CanvasTexture& Sprite::Texture() {
    if (!pixels) {
        SpriteImages& images = Runtime::Get<SpriteImages>();
        Shared<SpritePixels>& picture = images.pictures[image];
        if (!picture) {
            try {
                picture = Decode(image);
            } catch (...) {
                // The lookup above has already put an empty entry under this name. Removing it
                // leaves the table as it was before the failed load; `picture` dangles from here
                // on.
                images.pictures.erase(image);
                throw;
            }
        }
        pixels = picture;
    }
    return static_cast<SpritePixels*>(pixels.Get())->texture;
}

} // namespace Engine
