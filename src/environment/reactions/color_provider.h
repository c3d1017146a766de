#pragma once

#include "app/api/cancellation.h"

namespace Engine {
class Material;
class MeshRenderer;
} // namespace Engine

namespace Tolbarrows::Game::Environmen {

/// Gives a material a colour, at once or as a tween; mixing takes the mean with the material's colour, except on
/// a white material, which takes the colour at once.
class ColorProvider : public Component {
protected:
    Color color = Colors::white;
    std::string colorPropertyName = "_Color";
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ColorProvider, Component, FIELD(color), FIELD(colorPropertyName), SERVICE(ctProvider));

    Color GetColor() const { return color; }
    virtual Task<> SetMaterialColor(Ref<Material> material, float changeColorTime, bool mixWithPrevious);
};

/// Takes its colour from another renderer's material first.
class FromMeshRendererColorProvider final : public ColorProvider {
    Ref<MeshRenderer> originColorRenderer;
    std::string originColorPropertyName = "_Color";

public:
    COMPONENT(FromMeshRendererColorProvider, ColorProvider, FIELD(originColorRenderer), FIELD(originColorPropertyName));

    Task<> SetMaterialColor(Ref<Material> material, float changeColorTime, bool mixWithPrevious) override;
};

} // namespace Tolbarrows::Game::Environmen
