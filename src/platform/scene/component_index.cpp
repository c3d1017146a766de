#include "platform/scene/component_index.h"

#include "platform/scene/component.h"
#include "platform/scene/scenes.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

namespace Engine::Detail {
namespace {

struct Index {
    // A class can have several descriptions in a program of several libraries: each is a bucket of its own.
    std::vector<std::vector<Component*>> buckets;
    std::unordered_map<const std::type_info*, int> bucketOf;
};

Index& TheIndex() {
    static Index index;
    return index;
}

struct Found {
    Component* component;
    const SceneObject* root;
    /// The root's place among all roots, then the place of each object below it among its siblings, then -1 and the
    /// component's place on its object: sorted, these give the order of the walk.
    std::vector<int> key;
};

} // namespace

void ComponentIndex::Add(Component& component) {
    if (component.indexBucket >= 0)
        return;
    Index& index = TheIndex();
    const std::type_info* type = &typeid(component);
    auto [entry, added] = index.bucketOf.try_emplace(type, static_cast<int>(index.buckets.size()));
    if (added)
        index.buckets.emplace_back();
    std::vector<Component*>& bucket = index.buckets[static_cast<std::size_t>(entry->second)];
    component.indexBucket = entry->second;
    component.indexSlot = static_cast<int>(bucket.size());
    bucket.push_back(&component);
}

void ComponentIndex::Remove(Component& component) {
    if (component.indexBucket < 0)
        return;
    std::vector<Component*>& bucket = TheIndex().buckets[static_cast<std::size_t>(component.indexBucket)];
    Component* last = bucket.back();
    bucket[static_cast<std::size_t>(component.indexSlot)] = last;
    last->indexSlot = component.indexSlot;
    bucket.pop_back();
    component.indexBucket = component.indexSlot = -1;
}

std::vector<Object*> ComponentIndex::InScenes(ComponentKinds& kinds, bool includeInactive, bool firstOnly) {
    Index& index = TheIndex();
    // A class is tested on one of its components, so one that has none is tested once it has.
    for (; kinds.checked < index.buckets.size(); ++kinds.checked)
        kinds.untested.push_back(static_cast<int>(kinds.checked));
    std::erase_if(kinds.untested, [&](int bucket) {
        const std::vector<Component*>& items = index.buckets[static_cast<std::size_t>(bucket)];
        if (items.empty())
            return false;
        if (kinds.test(*items.front()))
            kinds.buckets.push_back(bucket);
        return true;
    });

    std::vector<Found> found;
    std::unordered_map<const SceneObject*, int> siblingPlaces;
    const auto siblingPlace = [&](const SceneObject& object) {
        const auto [entry, added] = siblingPlaces.try_emplace(&object, 0);
        if (added) {
            const auto& siblings = object.Parent()->ChildrenUnchecked();
            entry->second = static_cast<int>(
                std::ranges::find_if(siblings, [&](const auto& sibling) { return sibling.Get() == &object; }) -
                siblings.begin());
        }
        return entry->second;
    };
    std::vector<const SceneObject*> path;
    for (const int bucket : kinds.buckets)
        for (Component* component : index.buckets[static_cast<std::size_t>(bucket)]) {
            const SceneObject* object = component->sceneObject.Get();
            if (!object)
                continue;
            // A component that has been taken off its object may live on while a task holds it.
            const auto& onObject = object->ComponentsUnchecked();
            const auto place =
                std::ranges::find_if(onObject, [&](const auto& item) { return item.Get() == component; });
            if (place == onObject.end())
                continue;
            path.clear();
            bool active = true;
            for (const SceneObject* above = object; above; above = above->Parent().Get()) {
                active = active && above->ActiveSelf();
                path.push_back(above);
            }
            if (!active && !includeInactive)
                continue;
            Found entry{component, path.back(), {0}};
            for (auto step = path.rbegin() + 1; step != path.rend(); ++step)
                entry.key.push_back(siblingPlace(**step));
            entry.key.push_back(-1);
            entry.key.push_back(static_cast<int>(place - onObject.begin()));
            found.push_back(std::move(entry));
        }
    if (found.empty())
        return {};

    // Only objects below a root of a loaded scene count, which leaves out templates and scenes still loading.
    std::vector<const SceneObject*> roots;
    for (const Found& entry : found)
        roots.push_back(entry.root);
    std::ranges::sort(roots);
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    std::vector<int> ranks(roots.size(), -1);
    int rank = 0;
    for (const Ref<SceneObject>& root : Scenes::AllRoots()) {
        if (const auto at = std::ranges::lower_bound(roots, root.Get()); at != roots.end() && *at == root.Get())
            ranks[static_cast<std::size_t>(at - roots.begin())] = rank;
        ++rank;
    }
    std::erase_if(found, [&](Found& entry) {
        const int ofRoot = ranks[static_cast<std::size_t>(std::ranges::lower_bound(roots, entry.root) - roots.begin())];
        entry.key.front() = ofRoot;
        return ofRoot < 0;
    });
    std::vector<Object*> result;
    if (firstOnly) {
        const auto first = std::ranges::min_element(found, {}, &Found::key);
        if (first != found.end())
            result.push_back(first->component);
        return result;
    }
    std::ranges::sort(found, {}, &Found::key);
    result.reserve(found.size());
    for (const Found& entry : found)
        result.push_back(entry.component);
    return result;
}

} // namespace Engine::Detail
