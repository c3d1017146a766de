/*
 * Draws one object from a list in a fixed order: hide all, pick one, then show it, with its whole
 * subtree if asked.
 */
#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// Shows one of its objects, drawn at random, and hides the others; with an empty list it shows nothing.
class ActiveRandomObjectFromList : public Component {
protected:
    List<Ref<SceneObject>> objects;
    // When false, descendants of the chosen object keep their own active flags.
    bool activeChildren = true;

    void Start() override { ActiveRandomObject(); }

public:
    COMPONENT(ActiveRandomObjectFromList, Component, FIELD(objects), FIELD(activeChildren),
              OPERATION(ActiveRandomObject));

    void ActiveRandomObject() {
        for (const Ref<SceneObject>& object : objects)
            if (object)
                object->SetActive(false);
        // An empty list has no index to draw.
        if (objects.Empty())
            return;
        const Ref<SceneObject> chosen = objects[Random::Range(0, objects.Count())];
        chosen->SetActive(true);
        if (!activeChildren)
            return;
        // Walks the subtree with a stack instead of recursion, because showing a parent does not
        // set the flags of its children.
        std::vector<Ref<SceneObject>> pending{chosen};
        while (!pending.empty()) {
            const Ref<SceneObject> next = pending.back();
            pending.pop_back();
            for (const Ref<SceneObject>& child : next->Children()) {
                child->SetActive(true);
                pending.push_back(child);
            }
        }
    }
};

} // namespace Tolbarrows::Game::Environment
