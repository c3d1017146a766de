/*
 * Exercises level-building components by calling their editor actions by name on loaded scenes.
 * One test compares positions and collider centres before and after the layout actions; the other
 * prints the finder's fields and counts the collider entries in the text.
 */
#include "interaction/api/selection.h"
#include "platform/physics/collider.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

// Its answers are all empty; for the finder test it matters only that the component is present on
// an object.
class FakeSelectable final : public Component, public virtual ISelectable {
public:
    COMPONENT(FakeSelectable, Component);
    std::string ItemName() const override { return {}; }
    void SetItemName(std::string) override {}
    std::string LocalizedName() const override { return {}; }
    Ref<IInteractable> Interactable() const override { return {}; }
    Ref<IGrabbable> Grabbable() const override { return {}; }
    Ref<IConsumable> Consumable() const override { return {}; }
    List<Ref<::Engine::Collider>> Collider() const override { return {}; }
    Ref<Sprite> InteractIcon() const override { return {}; }
    bool IsActive() const override { return {}; }
    Ref<::Engine::Transform> Transform() const override { return {}; }
    void SetLocalizedName(std::string) override {}
    void Select() override {}
    void Unselect() override {}
    void DoOnDrop() override {}
};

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
    // The zone moved by (-2, 0, -3), so the centre takes up the difference: (0, 1, 0) + (2, 0, 3)
    // = (2, 1, 3).
    EXPECT_THAT(Get<BoxCollider>("/Zone")->Center(), IsNear(Vector3(2, 1, 3), 1e-5));
    RunAction(At("/Zone"), "SetAlphaToAllTriggers");
    RunAction(At("/Crate"), "MoveObjectsVector");
    // The vector is subtracted: (1, 1, 1) - (1, 0, 2) = (0, 1, -1).
    EXPECT_THAT(At("/Crate")->Position(), IsNear(Vector3(0, 1, -1), 1e-5));
}

TEST_F(LevelAidsTest, TheTriggerFinderListsSelectableTriggersBelowItsParentInactiveOnesToo) {
    Load(R"(
- name: Finder
  components: [{TriggerCollidersFinder: {parentToFind: ../Props}}]
- name: Props
  children:
    - {name: Lever, components: [{BoxCollider: {isTrigger: true}}, FakeSelectable]}
    - {name: Crate, components: [BoxCollider, FakeSelectable]}
    - {name: Hidden, active: false, components: [{BoxCollider: {isTrigger: true}}, FakeSelectable]}
    - {name: Zone, components: [{BoxCollider: {isTrigger: true}}]}
)");
    RunAction(At("/Finder"), "FindStaticMeshes");
    const Ref<Component> finder = At("/Finder")->FindAll<Component>().First();
    const std::string found = Members(*finder).Print();
    int entries = 0;
    for (std::size_t at = found.find("\"collider\""); at != std::string::npos; at = found.find("\"collider\"", at + 1))
        ++entries;
    // Lever and the inactive Hidden count. Crate has no trigger and Zone has no selectable, so
    // both are left out.
    EXPECT_EQ(entries, 2) << found;
}

} // namespace
} // namespace Testing
