/*
 * Translates between layer names and indices by searching the current project's list, and folds
 * several names into one mask.
 */
#include "platform/scene/layers.h"

#include "platform/scene/asset.h"

#include <stdexcept>

namespace Engine {
namespace {

/// The index of a layer that the project names, or -1.
int IndexOf(std::string_view name) {
    if (name == "Default")
        return 0;
    const List<std::string>& layers = Project::Current().layers;
    // Stops at 32 entries, the number of bits in a mask; an empty entry is an unnamed layer and
    // matches nothing, not even an empty name.
    for (int index = 0; index < std::min(layers.Count(), Layer::count); ++index)
        if (!layers[index].empty() && layers[index] == name)
            return index;
    return -1;
}

} // namespace

Layer Layer::Named(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0)
        throw std::invalid_argument("There is no layer named " + std::string(name));
    return {index};
}

bool Layer::Exists(std::string_view name) {
    return IndexOf(name) >= 0;
}

std::string Layer::Name() const {
    const List<std::string>& layers = Project::Current().layers;
    if (layers.HasIndex(index) && !layers[index].empty())
        return layers[index];
    // Index 0 falls back to "Default" when the list leaves it unnamed; other unnamed indices give
    // an empty string.
    return index == 0 ? "Default" : "";
}

LayerMask LayerMask::Named(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names)
        mask = mask | Of(Layer::Named(name));
    return mask;
}

} // namespace Engine
