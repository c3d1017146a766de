#include "platform/physics/collider.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using LevelAidsTest = EngineTest;

/// Runs an editor action by name, as the editor does.
void RunAction(const Ref<SceneObject>& object, std::string_view action) {
    bool ran = false;
    for (const Ref<Component>& component : object->FindAll<Component>())
        ran = CallOperation(*component, action) || ran;
    ASSERT_TRUE(ran) << action;
}

TEST_F(LevelAidsTest, TheLayoutActionsMoveObjectsAndKeepZoneVolumesWhereTheyAre) {
    Load(R"(
- name: Zone
  position: [2, 0, 3]
  components: [{BoxCollider: {center: [0, 1, 0], size: 2}}, DrawCubeGizmo, {ZoneTriggersEditor: {alpha: 0.25}}]
- {name: Crate, position: [1, 1, 1], components: [{MoveObjectsEditor: {moveVector: [1, 0, 2]}}]}
)");
    RunAction(At("/Zone"), "SetPositionToZero");
    EXPECT_THAT(At("/Zone")->Position(), IsNear(Vector3(0), 1e-5));
    EXPECT_THAT(Get<BoxCollider>("/Zone")->Center(), IsNear(Vector3(2, 1, 3), 1e-5));
    RunAction(At("/Zone"), "SetAlphaToAllTriggers");
    RunAction(At("/Crate"), "MoveObjectsVector");
    EXPECT_THAT(At("/Crate")->Position(), IsNear(Vector3(0, 1, -1), 1e-5));
}

} // namespace
} // namespace Testing
