/*
 * Matches two items against a recipe list and trades them for the result, and holds the weapon
 * that recharge requests go to. A craft runs in a fixed order: find the recipe by item names,
 * fetch the result object, then use up the ingredients. Recharging is passed on to the stored
 * weapon, which the grabber sets when a rechargeable item reaches the hand.
 */
#include "player/hands/crafter.h"

#include "interaction/api/items.h"
#include "interaction/api/weapons.h"

namespace Tolbarrows::Game::Player {

namespace {

std::string NameOf(const Ref<ItemDataAsset>& item) {
    return item ? item->itemName : std::string();
}

/// Used up for good: hidden, and its interaction disabled. An item without a consumable stays as it is.
void ConsumeForGood(const Ref<IGrabbable>& item) {
    if (const Ref<IConsumable> consumable = item->ItemTransform()->Find<IConsumable>())
        consumable->Consume(true);
}

} // namespace

// Returns null when an argument is missing, no recipe fits or the result object has no IGrabbable;
// both items then stay as they were.
Ref<IGrabbable> ItemsCrafter::OnCraft(Ref<IGrabbable> grabbed, Ref<IGrabbable> selected) {
    if (!grabbed || !selected)
        return nullptr;
    const std::string first = grabbed->ItemIdentifier();
    const std::string second = selected->ItemIdentifier();
    const int index = craftings.FindIndex([&](const CraftResult& recipe) {
        const std::string one = NameOf(recipe.grabbable1);
        const std::string two = NameOf(recipe.grabbable2);
        // Both orders are tried: a recipe of A and B also fits a grabbed B with a selected A.
        return (one == first && two == second) || (one == second && two == first);
    });
    Log::Info("Intentar craftear " + first + " y " + second);
    if (index < 0) {
        Log::Error("No hay resultado para craftear estos 2 objetos");
        return nullptr;
    }
    const std::string resultName = NameOf(craftings[index].grabbableResult);
    Log::Info("El resultado de craftear " + first + " y " + second + " es " + resultName);
    const Ref<SceneObject> made = itemsController->GetGameplayItem(resultName, true, false);
    const Ref<IGrabbable> result = made ? made->Find<IGrabbable>() : nullptr;
    if (!result)
        return nullptr;
    // The fetched result may be one of the ingredients itself; consuming it would hide the very
    // object being returned.
    if (result != grabbed)
        ConsumeForGood(grabbed);
    if (result != selected)
        ConsumeForGood(selected);
    return result;
}

void WeaponsRecharger::RechargeCurrentWeapon(Ref<SceneObject> ammunitionTemplate, int amount) {
    if (!currentWeapon) {
        Log::Error("El weapons recharger no tiene arma. No deberia pasar esto nunca!");
        return;
    }
    currentWeapon->Recharge(ammunitionTemplate, amount);
}

void WeaponsRecharger::RechargeCurrentWeapon() {
    if (!currentWeapon) {
        Log::Error("El weapons recharger no tiene arma. No deberia pasar esto nunca!");
        return;
    }
    currentWeapon->Recharge();
}

} // namespace Tolbarrows::Game::Player
