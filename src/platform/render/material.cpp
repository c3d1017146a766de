/*
 * Copies a material field by field into a new one; the textures stay shared, and a field added to
 * the class needs a line here too.
 */
#include "platform/render/material.h"

namespace Engine {

Shared<Material> Material::Copy() const {
    Shared<Material> copy = MakeShared<Material>();
    copy->color = color;
    copy->texture = texture;
    copy->textureOffset = textureOffset;
    copy->textureScale = textureScale;
    copy->emission = emission;
    copy->renderMode = renderMode;
    copy->alphaCutoff = alphaCutoff;
    copy->ownedTexture = ownedTexture;
    return copy;
}

} // namespace Engine
