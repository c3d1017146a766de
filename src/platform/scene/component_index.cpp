#include "platform/scene/component_index.h"

#include "platform/scene/component.h"
#include "platform/scene/scenes.h"

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <unordered_map>

namespace Engine::Detail {
namespace {

struct Index {
    // A class can have several descriptions in a program of several libraries: each is a bucket of its own.
    std::vector<std::vector<Component*>> buckets;
    std::unordered_map<const std::type_info*, int> bucketOf;
    std::uint64_t additions = 0;
};

Index& TheIndex() {
    static Index index;
    return index;
}

/// A found component and its key, a run of `keys`: the scene's place in order of loading, the root's place among the
/// scene's roots, the place of each object below it among its siblings, then -1 and the component's place on its
/// object. Sorted, the keys give the order of a walk of the trees.
struct Found {
    Object* component;
    std::uint32_t key;
    std::uint32_t length;
};

/// The places of objects among their siblings, asked once each within a search: an open table keyed by address, as a
/// search asks it for every object above every component found.
class Places {
public:
    void Clear() {
        std::ranges::fill(slots, Slot{});
        used = 0;
    }
    int Of(const SceneObject& object) {
        if ((used + 1) * 2 > slots.size())
            Grow();
        Slot& slot = Find(&object);
        if (!slot.object) {
            slot = {&object, object.SiblingIndex()};
            ++used;
        }
        return slot.place;
    }

private:
    struct Slot {
        const SceneObject* object = nullptr;
        int place = 0;
    };

    Slot& Find(const SceneObject* object) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = (reinterpret_cast<std::uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull & mask;;
             at = (at + 1) & mask)
            if (slots[at].object == object || !slots[at].object)
                return slots[at];
    }
    void Grow() {
        std::vector<Slot> old = std::exchange(slots, std::vector<Slot>(std::max<std::size_t>(64, slots.size() * 2)));
        for (const Slot& slot : old)
            if (slot.object)
                Find(slot.object) = slot;
    }

    std::vector<Slot> slots;
    std::size_t used = 0;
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
    ++index.additions;
}

std::uint64_t ComponentIndex::Additions() {
    return TheIndex().additions;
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

    // Kept from search to search, as the bot searches every frame; a search calls nothing that could search.
    thread_local std::vector<Found> found;
    thread_local std::vector<int> keys;
    thread_local std::vector<const SceneObject*> path;
    thread_local Places places;
    found.clear();
    keys.clear();
    places.Clear();
    std::optional<List<Ref<Scene>>> loaded;
    Ref<Scene> persistent;
    for (const int bucket : kinds.buckets)
        for (Component* component : index.buckets[static_cast<std::size_t>(bucket)]) {
            // One that is destroyed is in no tree any more, and may be left over from an engine that has stopped,
            // held by a coroutine that was never resumed: its objects must not be looked at.
            const SceneObject* object = component->sceneObject.Get();
            if (!object || component->IsDestroyed())
                continue;
            // Most components of a kind wait on objects that are switched off, such as the buttons of closed menus.
            if (!includeInactive && !object->ActiveInHierarchy())
                continue;
            // A component that has been taken off its object may live on while a task holds it.
            const auto& onObject = object->ComponentsUnchecked();
            const auto place =
                std::ranges::find_if(onObject, [&](const auto& item) { return item.Get() == component; });
            if (place == onObject.end())
                continue;
            path.clear();
            for (const SceneObject* above = object; above; above = above->Parent().Get())
                path.push_back(above);
            // Only objects below a root of a loaded scene count, which leaves out templates and scenes still loading.
            const SceneObject& root = *path.back();
            if (root.IsDestroyed())
                continue;
            if (!loaded) {
                loaded = Scenes::Loaded();
                persistent = Scenes::Persistent();
            }
            const Scene* scene = root.GetScene().Get();
            int sceneRank = scene && scene == persistent.Get() ? loaded->Count() : -1;
            for (int rank = 0; rank < loaded->Count() && sceneRank < 0; ++rank)
                if ((*loaded)[rank].Get() == scene)
                    sceneRank = rank;
            if (sceneRank < 0)
                continue;
            const auto start = static_cast<std::uint32_t>(keys.size());
            keys.push_back(sceneRank);
            for (auto step = path.rbegin(); step != path.rend(); ++step)
                keys.push_back(places.Of(**step));
            keys.push_back(-1);
            keys.push_back(static_cast<int>(place - onObject.begin()));
            found.push_back({component, start, static_cast<std::uint32_t>(keys.size()) - start});
        }

    const auto before = [](const Found& a, const Found& b) {
        return std::lexicographical_compare(keys.begin() + a.key, keys.begin() + a.key + a.length, keys.begin() + b.key,
                                            keys.begin() + b.key + b.length);
    };
    std::vector<Object*> result;
    if (found.empty())
        return result;
    if (firstOnly) {
        result.push_back(std::ranges::min_element(found, before)->component);
        return result;
    }
    std::ranges::sort(found, before);
    result.reserve(found.size());
    for (const Found& entry : found)
        result.push_back(entry.component);
    return result;
}

} // namespace Engine::Detail
