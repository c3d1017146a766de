#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

/// One of the 32 layers that the project file names; "Default" is 0.
struct Layer {
    static constexpr int count = 32;

    int index = 0;

    /// Throws `std::invalid_argument` for a name that the project does not list.
    static Layer Named(std::string_view name);
    static bool Exists(std::string_view name);
    std::string Name() const;

    bool operator==(const Layer&) const = default;
};

/// A set of layers, empty by default. A designer writes a list of names, `all`, or `{except: [names]}`.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask Of(Layer layer) { return {1u << (layer.index & (Layer::count - 1))}; }
    static LayerMask Named(std::initializer_list<std::string_view> names);

    constexpr bool Contains(Layer layer) const { return (bits & Of(layer).bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    bool operator==(const LayerMask&) const = default;
};

} // namespace Engine
