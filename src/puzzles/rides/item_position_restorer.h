#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Puzzles {

/// Puts its objects back where they lay when the level was created, under the parents they had then. A restored
/// object's body stays kinematic: its physics is not switched back on.
class ItemPositionRestorer : public Component {
    List<Ref<SceneObject>> itemsToRestore;

    struct Placement {
        Ref<SceneObject> item;
        Vector3 position;
        Quaternion rotation;
        Ref<SceneObject> parent;
    };
    std::vector<Placement> itemsTransformsDictionary;

public:
    COMPONENT(ItemPositionRestorer, Component, FIELD(itemsToRestore), OPERATION(RestoreItems));

    void RestoreItems();

protected:
    void Awake() override;
};

} // namespace Tolbarrows::Game::Puzzles
