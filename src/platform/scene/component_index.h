#pragma once

#include "platform/core/object.h"

#include <vector>

namespace Engine {

class Component;

namespace Detail {

/// The classes of components that a search by type accepts, found once for each class as it first appears.
struct ComponentKinds {
    explicit ComponentKinds(bool (*test)(const Object&)) : test(test) {}

    bool (*test)(const Object&);
    std::vector<int> buckets;
    /// Classes that had no component when they were looked at, so nothing to test yet.
    std::vector<int> untested;
    std::size_t checked = 0;
};

/// Every component that is on an object, by its class, so that a search of the loaded scenes by type looks at the
/// components of its kinds alone rather than at every one. Main thread only.
namespace ComponentIndex {

void Add(Component& component);
void Remove(Component& component);
/// How many components have been put on objects so far: what looks for components of a kind on an object need look
/// again only when it has grown.
std::uint64_t Additions();

/// The components of those kinds on objects of the loaded scenes, in the order of a walk of their trees: the scenes in
/// order of loading and the persistent one last, each tree depth first, and on an object in its order. An object counts
/// if it is active in the hierarchy, or always with `includeInactive`.
std::vector<Object*> InScenes(ComponentKinds& kinds, bool includeInactive, bool firstOnly);

} // namespace ComponentIndex
} // namespace Detail
} // namespace Engine
