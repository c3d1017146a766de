#pragma once

#include "platform/scene/asset.h"

#include <array>

namespace Engine {

class Renderer;

/// The light that reaches one point from every direction, as the nine terms of second-order spherical harmonics, each
/// an RGB colour in linear light. They are stored convolved for a matte surface: the ambient light on a surface that
/// faces `n` is the sum of each term times its basis function at `n`, so a flat ambient A is A ÷ 0.2821 in the first.
struct ProbeHarmonics {
    std::array<Vector3, 9> terms{};

    /// The ambient light on a surface facing `normal`, which must be of unit length.
    Vector3 Evaluate(Vector3 normal) const;
    static ProbeHarmonics Flat(Vector3 ambient);
    /// The nine basis functions at a unit direction.
    static std::array<float, 9> Basis(Vector3 direction);
    /// Each term times the constant of its basis function, for a shader that sums the bare polynomials: 1, y, z, x,
    /// xy, yz, 3z² − 1, xz, x² − y².
    std::array<Vector3, 9> ForShader() const;

    bool operator==(const ProbeHarmonics&) const = default;
};

template <>
struct FieldType<ProbeHarmonics> {
    static std::string Name();
    /// Nine colours, `[r, g, b]` each.
    static void Read(ProbeHarmonics& field, const ContentValue& value);
    static std::string Print(const ProbeHarmonics& field);
};

/// A scene's light probes: points where the light was baked, which light what moves in place of the flat ambient (see
/// `LitByProbes`). Written as a data asset, or baked by `crewmoor --bake-probes SCENE` into scenes/SCENE.probes, a text
/// file of its own format: a line for each probe, its position and then its nine terms.
class LightProbes final : public Asset {
public:
    DATA_ASSET(LightProbes, Asset, FIELD(positions), FIELD(bakedProbes));

    /// Reads a .probes file. Throws `ContentError` naming the file and line of a fault.
    static Shared<Asset> LoadFile(const std::string& name);
    /// The text of a .probes file.
    std::string Write() const;

    List<Vector3> positions;
    /// One for each position.
    List<ProbeHarmonics> bakedProbes;

    int Count() const { return positions.Count(); }
    /// The light at a point, blended from the four nearest probes within 6 m by the inverse square of their distance,
    /// the flat ambient standing in for those missing: far from every probe it is the flat ambient.
    ProbeHarmonics At(Vector3 point, Vector3 flatAmbient) const;

    std::string Validate() const override;
};

/// Whether a renderer is lit by the light probes: a skinned one, and one on an object that a rigid body carries or
/// one of its ancestors does, such as an item. What stays put takes the flat ambient.
bool LitByProbes(const Renderer& renderer);

} // namespace Engine
