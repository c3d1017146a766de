// Aids for laying out a level. They change nothing in play; their drawing in the editor view comes with debug drawing.

#include "interaction/api/selection.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Utils {

/// Marks every box collider of its object as a solid cube in `gizmoColor`: only while selected, or always.
class DrawCubeGizmo final : public Component {
    Color gizmoColor{1, 1, 1, 1};
    bool showGizmosAlways = false;

public:
    COMPONENT(DrawCubeGizmo, Component, FIELD(gizmoColor), FIELD(showGizmosAlways), OPERATION(SetPositionToZero));

    Color GizmoColor() const { return gizmoColor; }
    void SetGizmoColor(Color color) { gizmoColor = color; }
    bool ShowGizmosAlways() const { return showGizmosAlways; }

    /// Where each cube stands: the object's position plus the collider's centre, with the collider's size; rotation
    /// and scale are ignored.
    List<std::pair<Vector3, Vector3>> Cubes() const {
        List<std::pair<Vector3, Vector3>> cubes;
        for (const Ref<BoxCollider>& box : FindAll<BoxCollider>())
            cubes.Add({Owner().Position() + box->Center(), box->Size()});
        return cubes;
    }

    /// Keeps the volumes where they are in the world and moves the object to the origin.
    void SetPositionToZero() {
        const Vector3 position = Owner().Position();
        for (const Ref<BoxCollider>& box : FindAll<BoxCollider>())
            box->SetCenter(box->Center() + position);
        Owner().SetPosition(Vector3(0));
    }
};

/// Sets one see-through level for the cubes of every zone volume below it.
class ZoneTriggersEditor final : public Component {
    float alpha = 0.5f;

public:
    COMPONENT(ZoneTriggersEditor, Component, FIELD(alpha), OPERATION(SetAlphaToAllTriggers));

    void SetAlphaToAllTriggers() {
        for (const Ref<DrawCubeGizmo>& gizmo : FindAllInChildren<DrawCubeGizmo>(true))
            gizmo->SetGizmoColor(gizmo->GizmoColor().WithAlpha(alpha));
    }
};

/// Moves its object back by a vector, run by hand while laying out a level.
class MoveObjectsEditor final : public Component {
    Vector3 moveVector{};

public:
    COMPONENT(MoveObjectsEditor, Component, FIELD(moveVector), OPERATION(MoveObjectsVector));

    void MoveObjectsVector() { Owner().SetPosition(Owner().Position() - moveVector); }
};

struct ColliderTriggerFound {
    Ref<Collider> collider;

    RECORD(FIELD(collider));
};

/// Lists the trigger volumes below a parent, inactive ones too, whose object the player can select: a selectable object
/// should be found by the centre ray, which a trigger does not stop.
class TriggerCollidersFinder final : public Component {
    Ref<Transform> parentToFind;
    List<ColliderTriggerFound> collidersFound;

public:
    COMPONENT(TriggerCollidersFinder, Component, FIELD(parentToFind), FIELD(collidersFound),
              OPERATION(FindStaticMeshes));

    const List<ColliderTriggerFound>& CollidersFound() const { return collidersFound; }

    void FindStaticMeshes() {
        collidersFound.Clear();
        for (const Ref<Collider>& collider : parentToFind->FindAllInChildren<Collider>(true))
            if (collider->IsTrigger() && collider->Find<Game::Interaction::ISelectable>())
                collidersFound.Add({collider});
    }
};

} // namespace Tolbarrows::Utils
