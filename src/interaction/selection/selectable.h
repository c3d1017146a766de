/*
 * Declares the component that makes an object selectable and the variants that show the selection
 * in their own way. The base class owns the flag and the order of steps in `Select` and
 * `Unselect`; a variant overrides only the two item hooks. A separate component gives an object
 * its own selection distance.
 */
#pragma once

#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "interaction/api/selection.h"
#include "platform/canvas/graphic.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace Tolbarrows::Game::Interaction {

/// What every pointable object carries. It caches the object's interactable, grabbable and consumable when created,
/// so components added later are not seen. `Select` acts once per selection, since the selector calls it every frame.
class Selectable : public Component, public virtual ISelectable {
    std::string itemName;
    Ref<Sprite> interactIconSprite;
    // May be left empty in the configuration: `Awake` then fills it through `FindAllInChildren`.
    List<Ref<::Engine::Collider>> colliders;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ITimeAdapter> timeAdapter;

    Ref<::Engine::Transform> mTransform;
    Ref<IInteractable> interactable;
    Ref<IGrabbable> grabbable;
    Ref<IConsumable> consumable;
    // Kept apart from the `itemName` key and empty until `SetLocalizedName` is called.
    std::string localizedName;
    // False only during the wait after a drop. `IsActive` combines it with the object's own active
    // state; `Select` does not test it, so that check belongs to the caller.
    bool canBeSelected = true;
    bool selected = false;

    Task<> BlockAfterDrop();

protected:
    void Awake() override;
    // Called last in `Select`, after the flag, the event and the reactions. The default does
    // nothing, so a plain selectable changes only its state.
    virtual void ItemResponseToSelect() {}
    // Called after `OnUnselect` but before the interaction is stopped.
    virtual void ItemResponseToUnselect() {}

public:
    COMPONENT(Selectable, Component, FIELD(itemName), FIELD(interactIconSprite), FIELD(colliders), SERVICE(ctProvider),
              SERVICE(timeAdapter));

    // Virtual together with `SetSelected`: `Select` and `Unselect` reach the flag only through
    // this pair, so an override of one needs the other to match.
    virtual bool Selected() const { return selected; }
    virtual void SetSelected(bool value) { selected = value; }

    std::string ItemName() const override { return itemName; }
    void SetItemName(std::string key) override { itemName = std::move(key); }
    std::string LocalizedName() const override { return localizedName; }
    Ref<IInteractable> Interactable() const override { return interactable; }
    Ref<IGrabbable> Grabbable() const override { return grabbable; }
    Ref<IConsumable> Consumable() const override { return consumable; }
    List<Ref<::Engine::Collider>> Collider() const override { return colliders; }
    Ref<Sprite> InteractIcon() const override { return interactIconSprite; }
    bool IsActive() const override;
    Ref<::Engine::Transform> Transform() const override { return mTransform; }
    void SetLocalizedName(std::string name) override { localizedName = std::move(name); }
    void Select() override;
    void Unselect() override;
    void DoOnDrop() override;
};

/// Swaps the renderer's material while selected.
class SelectableChangeMaterial : public Selectable {
    Ref<::Engine::Renderer> itemRenderer;
    // What unselecting restores. It comes from the configuration and is not read from the
    // renderer.
    Ref<::Engine::Material> defaultMaterial;
    Ref<::Engine::Material> highlightMaterial;

protected:
    void ItemResponseToSelect() override;
    void ItemResponseToUnselect() override;

public:
    COMPONENT(SelectableChangeMaterial, Selectable, FIELD(itemRenderer), FIELD(defaultMaterial),
              FIELD(highlightMaterial));
};

/// Only tells the log; there is no outline effect.
class SelectableWithOutline : public Selectable {
protected:
    void ItemResponseToSelect() override;
    void ItemResponseToUnselect() override;

public:
    COMPONENT(SelectableWithOutline, Selectable);
};

/// A reach of its own for the object it is on.
class SelectionDistanceModifier : public Component, public virtual ISelectionDistanceModifier {
    float customSelectionDistance = 1.5f;

public:
    COMPONENT(SelectionDistanceModifier, Component, FIELD(customSelectionDistance));
    float CustomSelectionDistance() const override { return customSelectionDistance; }
};

} // namespace Tolbarrows::Game::Interaction
