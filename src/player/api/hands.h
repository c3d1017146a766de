#pragma once

#include "player/api/player.h"
#include "ui/api/window.h"

namespace Engine {
class Collider;
class Image;
class Sprite;
class Text;
struct RaycastHit;
} // namespace Engine

namespace Tolbarrows::Game::Interaction {
class IGrabbable;
class IInteractable;
class IRechargable;
class ISelectable;
} // namespace Tolbarrows::Game::Interaction

namespace Tolbarrows::Game::Player {

/// The object at the centre of the view. `SelectItem` is called every frame; an inactive object or one whose
/// interactable is disabled is refused and unselected.
class IItemsSelector : public virtual Object {
public:
    Event<Ref<ISelectable>> OnItemSelected;
    Event<> OnItemUnselected;

    virtual Ref<ISelectable> ItemSelected() const = 0;
    /// The last ray hit of the selection: point, normal, distance and collider.
    virtual const RaycastHit& LastHit() const = 0;
    virtual void UnselectItem() = 0;
    virtual void Begin() = 0;
    /// No selection and no item preview until `Begin`.
    virtual void Stop() = 0;
    virtual void SelectItem(Ref<ISelectable> selectable) = 0;
};

/// Uses the selected object: interacts with it and drops what the hands hold.
class IItemsInteractor : public virtual Object {
public:
    virtual Ref<IInteractable> CurrentInteractable() const = 0;
    virtual void SetCurrentInteractable(Ref<IInteractable> interactable) = 0;
    virtual Ref<IGrabbable> CurrentGrabbable() const = 0;
    virtual void SetCurrentGrabbable(Ref<IGrabbable> grabbable) = 0;
    virtual bool Grabbing() const = 0;
    virtual void SetGrabbing(bool grabbing) = 0;
    virtual bool Dropping() const = 0;
    virtual void SetDropping(bool dropping) = 0;
    virtual Task<> DoInteract(CancellationToken token) = 0;
    virtual Task<> DoDropItem(CancellationToken token) = 0;
};

/// The player's single held item. A grab or drop is ignored while another runs, and a grab while `CanGrab` is off;
/// dropping is never blocked by `CanGrab`.
class IItemsGrabber : public virtual Object {
public:
    Event<Ref<IGrabbable>> OnItemGrabbed;
    Event<> OnItemDropped;

    virtual bool CarryingItem() const = 0;
    virtual Ref<IGrabbable> CurrentItem() const = 0;
    virtual void SetCurrentItem(Ref<IGrabbable> item) = 0;
    virtual bool CanGrab() const = 0;
    virtual void SetCanGrab(bool canGrab) = 0;
    /// Drops a held item first; ends with the grab animation.
    virtual Task<> GrabItem(Ref<IGrabbable> itemGrabbable, CancellationToken token) = 0;
    /// The same without waiting for an animation.
    virtual Task<> FastGrabItem(Ref<IGrabbable> itemGrabbable, CancellationToken token) = 0;
    /// With the drop animation.
    virtual Task<> DropItem(CancellationToken token) = 0;
    /// At once, without animation.
    virtual Task<> DropItem() = 0;
    /// The held item was consumed: it leaves the hand. This also raises `OnItemDropped` when the hands were empty.
    virtual void OnConsumeItem() = 0;
};

/// Combines the held item with the selected one.
class IItemsCrafter : public virtual Object {
public:
    /// The result of the recipe for that pair, or an empty handle.
    virtual Ref<IGrabbable> OnCraft(Ref<IGrabbable> grabbed, Ref<IGrabbable> selected) = 0;
};

/// Recharges the weapon last taken into the hand.
class IWeaponsRecharger : public virtual Object {
public:
    virtual Ref<IRechargable> CurrentWeapon() const = 0;
    virtual void SetCurrentWeapon(Ref<IRechargable> weapon) = 0;
    virtual void RechargeCurrentWeapon(Ref<SceneObject> ammunitionTemplate, int amount) = 0;
    /// Logs an error when no weapon is held.
    virtual void RechargeCurrentWeapon() = 0;
};

/// The view of one interaction-preview marker on the HUD.
class IHUD : public virtual IWindow {
public:
    virtual Ref<Image> Icon() const = 0;
    virtual void SetIcon(Ref<Image> icon) = 0;
    virtual Ref<Text> TextLabel() const = 0;
    virtual void SetTextLabel(Ref<Text> label) = 0;
    virtual Ref<::Engine::Transform> Transform() const = 0;
    virtual void SetOpacity(float opacityValue) = 0;
};

class IInteractableHUD;

/// The icons of nearby interactables around the player. A marker is announced once until it leaves the zone.
class IItemsInteractorPreview : public virtual Object {
public:
    Event<Ref<IInteractableHUD>> OnAddInteractable;
    Event<Ref<IInteractableHUD>> OnRemoveInteractable;

    /// Every marker of the level.
    virtual List<Ref<IInteractableHUD>> AllInteractableHuds() const = 0;
    virtual List<Ref<IInteractableHUD>> CurrentInteractableHuds() const = 0;
    virtual void AddNewInteractable(Ref<IInteractableHUD> interactableHUD, Ref<Sprite> icon) = 0;
    virtual void RemoveInteractable(Ref<IInteractableHUD> interactableHUD) = 0;
    virtual float PreviewDistance() const = 0;
    virtual void SetPreviewDistance(float distance) = 0;
    virtual void Begin() = 0;
    /// Also clears the current previews.
    virtual void Stop() = 0;
};

/// The invisible preview trigger at a marker's point in the world.
class IInteractableHUD : public virtual Object {
public:
    Event<Ref<IInteractableHUD>> OnEnterInteractZone;
    Event<Ref<IInteractableHUD>> OnExitInteractZone;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool NeedsInteractable() const = 0;
    virtual void SetNeedsInteractable(bool needsInteractable) = 0;
    virtual Ref<Sprite> Icon() const = 0;
    virtual Ref<::Engine::Transform> Transform() const = 0;
    virtual Ref<::Engine::Collider> Collider() const = 0;
    virtual Ref<IHUD> Hud() const = 0;
    /// Of the marker's object; may be empty.
    virtual Ref<ISelectable> Selectable() const = 0;
    virtual void SetHUD(Ref<IHUD> hud) = 0;
    virtual void ForceEnterInteractionZone() = 0;
    virtual void ForceExitInteractionZone() = 0;
};

} // namespace Tolbarrows::Game::Player
