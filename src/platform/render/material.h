#pragma once

#include "platform/render/texture.h"

namespace Engine {

ENUM(RenderMode, Opaque, Cutout, Transparent, Additive);

/// How a surface looks. Renderers share a material unless one asks for its own copy (`Renderer::GetMaterial`), so a
/// change to a shared one shows everywhere it is used.
class Material final : public Asset {
public:
    DATA_ASSET(Material, Asset, FIELD(color), FIELD(texture), FIELD(textureOffset), FIELD(textureScale),
               FIELD(emission), FIELD(renderMode), FIELD(alphaCutoff));

    /// Multiplies the texture. Its alpha is the opacity of a transparent material.
    Color color = Colors::white;
    Ref<Texture> texture;
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
    /// Light of its own, added to the lit colour; it lights nothing else. Black is none.
    Color emission = Colors::black;
    RenderMode renderMode = RenderMode::Opaque;
    /// For `Cutout`: texels below this alpha are not drawn.
    float alphaCutoff = 0.5f;

    /// An independent copy, owned by the caller.
    Shared<Material> Copy() const;
    bool IsTransparent() const { return renderMode == RenderMode::Transparent || renderMode == RenderMode::Additive; }

    /// For textures that a material made in code must keep alive.
    Shared<Texture> ownedTexture;
};

} // namespace Engine
