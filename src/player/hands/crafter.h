#pragma once

#include "app/api/item_assets.h"
#include "player/api/hands.h"
#include "puzzles/api/items_facade.h"

namespace Tolbarrows::Game::Player {

/// One recipe: an unordered pair of items and what they make, compared by the items' names.
struct CraftResult {
    Ref<ItemDataAsset> grabbable1;
    Ref<ItemDataAsset> grabbable2;
    Ref<ItemDataAsset> grabbableResult;

    RECORD(FIELD(grabbable1), FIELD(grabbable2), FIELD(grabbableResult));
};

/// Combines the held item with the selected one by the first recipe that fits. Nothing is consumed unless the result
/// can be had.
class ItemsCrafter : public Component, public virtual IItemsCrafter {
    List<CraftResult> craftings;
    Ref<IItemsFacade> itemsController;

public:
    COMPONENT(ItemsCrafter, Component, FIELD(craftings), SERVICE(itemsController));

    Ref<IGrabbable> OnCraft(Ref<IGrabbable> grabbed, Ref<IGrabbable> selected) override;
};

/// Refills the rechargeable weapon that last reached the hand, also after it was dropped.
class WeaponsRecharger : public Component, public virtual IWeaponsRecharger {
public:
    COMPONENT(WeaponsRecharger, Component);

    Ref<IRechargable> CurrentWeapon() const override { return currentWeapon; }
    void SetCurrentWeapon(Ref<IRechargable> weapon) override { currentWeapon = weapon; }
    void RechargeCurrentWeapon(Ref<SceneObject> ammunitionTemplate, int amount) override;
    void RechargeCurrentWeapon() override;

private:
    Ref<IRechargable> currentWeapon;
};

} // namespace Tolbarrows::Game::Player
