#pragma once

#include "app/api/localization.h"
#include "platform/physics/physics.h"
#include "player/api/hands.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game::Player {

/// Selects what lies at the centre of the view within reach. The first ray finds what is really in the line of sight,
/// the second only confirms that the same collider is near enough. While an object stays selected, `OnItemSelected` is
/// raised every frame.
class ItemsSelector : public Component, public virtual IItemsSelector {
    Ref<::Engine::Transform> playerCamera;
    float distanceToSelect = 1;
    LayerMask layersToCheck;
    Ref<ILocalizationService> localizationService;
    bool debugMode = false;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    /// A forgiving aim: when the line from the eye passes a selectable within this many metres, as by the thin shaft
    /// of an upright key, that selectable is taken, if nothing stands between it and the eye. 0 aims exactly.
    float aimRadius = 0;

public:
    COMPONENT(ItemsSelector, Component, FIELD(playerCamera), FIELD(distanceToSelect), FIELD(layersToCheck),
              SERVICE(localizationService), FIELD(debugMode), SERVICE(canvasRoot), FIELD(aimRadius), OPERATION(Begin),
              OPERATION(Stop));

    Ref<ISelectable> ItemSelected() const override { return itemSelected; }
    const RaycastHit& LastHit() const override { return lastHit; }
    void UnselectItem() override;
    void Begin() override { canSelect = true; }
    void Stop() override;
    void SelectItem(Ref<ISelectable> selectable) override;
    bool CanSelect() const { return canSelect; }

protected:
    void Awake() override;

private:
    void Update() override;
    /// How near the eye a thing must be to be selected: its own reach, or `distanceToSelect`.
    float ReachOf(const SceneObject& object) const;
    /// The selectable that the exact line of sight passed by, within `aimRadius`, in reach and in plain view.
    Ref<ISelectable> NearMiss(const Ray& ray) const;

    Ref<RectTransform> pointerTransform;
    Ref<ISelectable> itemSelected;
    RaycastHit lastHit;
    bool canSelect = false;
};

} // namespace Tolbarrows::Game::Player
