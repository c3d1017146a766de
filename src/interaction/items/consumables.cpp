/*
 * Carries out consuming, crafting, filling and emptying of items, and holds the small components
 * that answer these operations. Consume, Craft and Fill reach their answers in two ways: reactions
 * found with FindAll at the moment of the call, and a member such as OnFill that is called
 * directly. The order of the two differs, since Consume and Craft call the member first and Fill
 * calls it last. Crafteable is driven by checkable events instead: it subscribes in Start and
 * works out its parts again on each notification. The colour components at the end copy a
 * fillable's colours onto other renderers.
 */
#include "interaction/items/consumables.h"

#include "app/api/item_assets.h"
#include "interaction/api/interactable.h"
#include "interaction/items/grabbable.h"
#include "platform/render/material.h"
#include "puzzles/api/items_facade.h"

namespace Tolbarrows::Game::Interaction {

void Consumable::Consume(bool deleteObject) {
    if (consumed)
        return;
    // Set before anything is notified, so a reaction that calls Consume again returns at the check
    // above instead of running the reactions twice.
    consumed = true;
    OnConsume();
    for (const Ref<IOnConsume>& reaction : FindAll<IOnConsume>())
        reaction->DoOnConsume();
    if (const Ref<IInteractable> interactable = Find<IInteractable>())
        interactable->SetEnabled(false);
    // Comes last, so the reactions have run before the object is switched off.
    if (deleteObject)
        Owner().SetActive(false);
}

// Subscribes to failure as well as achievement, because a part whose event fails has to be hidden
// again.
void Crafteable::Start() {
    for (const CraftItem& part : craftItems) {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(part.craftedEventName);
        event->OnAchieve.Subscribe(this, &Crafteable::OnCraftItem);
        event->OnFail.Subscribe(this, &Crafteable::OnCraftItem);
    }
}

void Crafteable::Craft() {
    OnCraft();
    for (const Ref<IOnCraft>& reaction : FindAll<IOnCraft>())
        reaction->DoOnCraft();
}

// Works from the current state of all events and not from the one that changed, so repeated or
// reordered notifications give the same result.
void Crafteable::OnCraftItem() {
    const CraftItem* leading = nullptr;
    for (const CraftItem& part : craftItems) {
        const bool achieved = checkableEventsProvider->GetCheckableEvent(part.craftedEventName)->Achieved();
        // Throws in the middle of the pass: parts earlier in the list have already been switched,
        // later ones keep their visibility.
        if (!part.itemReference)
            throw std::runtime_error("The craftable part of " + part.craftedEventName + " has no object");
        part.itemReference->SetActive(achieved);
        // The strict comparison lets the earlier part win a tie. With achieved parts of priorities
        // 2, 1 and 1, the second entry replaces the first and the third does not replace it.
        if (achieved && (!leading || part.priority < leading->priority))
            leading = &part;
    }
    // With no part achieved, every part is now hidden and the grabbable keeps the animator and
    // offset it had.
    if (!leading)
        return;
    if (const Ref<Grabbable> grabbable = Find<Grabbable>()) {
        grabbable->SetItemAnimator(leading->animator);
        grabbable->SetOffsetOnGrab(leading->grabTransform);
    }
}

void Fillable::Fill(std::string fillEventName) {
    const int index = fillEvents.FindIndex([&](const FillItem& item) { return item.fillEventName == fillEventName; });
    Log::Info("Fill event " + fillEventName);
    // Rejects an unknown name before a count changes or a listener hears of it.
    if (index < 0)
        throw std::invalid_argument("The fillable " + Owner().Name() + " has no fill event " + fillEventName);
    if (!fillEvents[index].fillEventName.empty()) {
        ++fillEvents[index].count;
        // Reactions run after the count has gone up and before OnFill, so OnFill subscribers see
        // what the reactions have done.
        for (const Ref<IOnFill>& reaction : FindAll<IOnFill>())
            reaction->DoOnFill(fillEventName);
    }
    OnFill(fillEventName);
}

// Clears the counts but keeps the entries, so the same fill events are accepted afterwards. Unlike
// Fill it calls no reactions; OnUnFill is the one announcement, made once counts and colour are
// reset.
void Fillable::UnFill() {
    for (FillItem& item : fillEvents)
        item.count = 0;
    liquidRenderer->GetMaterial()->color = startColor;
    if (!soundToPlayOnUnfill.empty())
        audioProvider->PlaySound(soundToPlayOnUnfill);
    OnUnFill();
}

// Reads the colour from the renderer's material, falling back to the start colour when there is
// none.
Color Fillable::GetColor() const {
    const Ref<Material> material = liquidRenderer->SharedMaterial();
    return material ? material->color : startColor;
}

// Links consumption to the checkable events: a Crafteable part that names the same event is shown
// as a result.
class AchieveEventOnConsume : public Component, public virtual IOnConsume {
    std::string achieveEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveEventOnConsume, Component, FIELD(achieveEventName), SERVICE(checkableEventsProvider));
    void DoOnConsume() override { checkableEventsProvider->GetCheckableEvent(achieveEventName)->Achieve(); }
};

class FailCheckableEventOnConsume : public Component, public virtual IOnConsume {
    std::string failEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FailCheckableEventOnConsume, Component, FIELD(failEventName), SERVICE(checkableEventsProvider));
    void DoOnConsume() override { checkableEventsProvider->GetCheckableEvent(failEventName)->Fail(); }
};

/// Colours a renderer like the content that was poured in.
class AddColorToMaterialOnFill : public OnFill {
    Ref<MeshRenderer> addColorRenderer;
    Ref<Fillable> fillable;

    void Awake() override { fillable = Find<Fillable>(); }

public:
    COMPONENT(AddColorToMaterialOnFill, OnFill, FIELD(addColorRenderer));
    void DoOnFill(std::string eventName) override {
        // The first entry with the name decides the colour; a name without an entry leaves the
        // renderer as it is.
        for (const FillItem& item : fillable->FillEvents())
            if (item.fillEventName == eventName) {
                addColorRenderer->GetMaterial()->color = item.color;
                return;
            }
    }
};

/// Colours its renderer like a fillable item's liquid after each fill.
class AddColorToMaterialOnFillAsset : public Component {
    Ref<MeshRenderer> addColorRenderer;
    Ref<ItemDataAsset> fillableAsset;
    Ref<IItemsFacade> itemsFacade;
    Ref<IFillable> fillable;

    void Start() override {
        // The facade is an optional service; without it the component never subscribes and stays
        // idle.
        if (!itemsFacade)
            return;
        const Ref<SceneObject> item = itemsFacade->GetGameplayItem(fillableAsset->itemName, false, false);
        fillable = item ? item->Find<IFillable>() : nullptr;
        if (fillable)
            fillable->OnFill.Subscribe(this, &AddColorToMaterialOnFillAsset::HandleFill);
    }
    // Runs only after Start has found a fillable, so the pointer needs no check here.
    void HandleFill() {
        Log::Info("On FIll " + Owner().Name());
        addColorRenderer->GetMaterial()->color = fillable->GetColor();
    }

public:
    COMPONENT(AddColorToMaterialOnFillAsset, Component, FIELD(addColorRenderer), FIELD(fillableAsset),
              OPTIONAL_SERVICE(itemsFacade));
};

/// Puts its renderer back to a fillable item's start colour after each emptying.
class ChangeColorToMaterialOnUnFillAsset : public Component {
    Ref<MeshRenderer> changeColorRenderer;
    Ref<ItemDataAsset> fillableAsset;
    Ref<IItemsFacade> itemsFacade;
    Ref<IFillable> fillable;

    void Start() override {
        if (!itemsFacade)
            return;
        // Passes true as the second argument, where AddColorToMaterialOnFillAsset passes false;
        // AppearItemAssetSource hands its activated flag to the same parameter.
        const Ref<SceneObject> item = itemsFacade->GetGameplayItem(fillableAsset->itemName, true, false);
        fillable = item ? item->Find<IFillable>() : nullptr;
        if (fillable)
            fillable->OnUnFill.Subscribe(this, &ChangeColorToMaterialOnUnFillAsset::HandleUnFill);
    }
    void HandleUnFill() { changeColorRenderer->GetMaterial()->color = fillable->StartColor(); }

public:
    COMPONENT(ChangeColorToMaterialOnUnFillAsset, Component, FIELD(changeColorRenderer), FIELD(fillableAsset),
              OPTIONAL_SERVICE(itemsFacade));
};

} // namespace Tolbarrows::Game::Interaction
