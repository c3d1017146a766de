#pragma once

#include "prelude.h"

namespace Engine {
class Collider;
class Sprite;
} // namespace Engine

namespace Tolbarrows::Views {
class ShowViewCondition;
}

namespace Tolbarrows::Game::Interaction {

class IConsumable;
class IGrabbable;
class IInteractable;

/// The object's side of being pointed at. The item selector calls `Select` and `Unselect`; each acts only on a change.
class ISelectable : public virtual Object {
public:
    Event<> OnSelect;
    Event<> OnUnselect;

    /// The localisation key of the object's name.
    virtual std::string ItemName() const = 0;
    virtual void SetItemName(std::string key) = 0;
    virtual std::string LocalizedName() const = 0;
    virtual Ref<IInteractable> Interactable() const = 0;
    virtual Ref<IGrabbable> Grabbable() const = 0;
    virtual Ref<IConsumable> Consumable() const = 0;
    /// The designer's colliders, or all colliders of the children.
    virtual List<Ref<::Engine::Collider>> Collider() const = 0;
    virtual Ref<Sprite> InteractIcon() const = 0;
    /// False while the object is inactive, and for 500 ms of game time after it was dropped.
    virtual bool IsActive() const = 0;
    virtual Ref<::Engine::Transform> Transform() const = 0;
    virtual void SetLocalizedName(std::string localizedName) = 0;
    virtual void Select() = 0;
    virtual void Unselect() = 0;
    /// Told by its grabbable that it was dropped.
    virtual void DoOnDrop() = 0;
};

/// A reaction to the object being selected and unselected. The selection does not await it.
class IOnSelect : public virtual Object {
public:
    virtual Task<> DoOnSelect(CancellationToken token) = 0;
    virtual Task<> DoOnUnselect(CancellationToken token) = 0;
};

/// The base of select reactions.
class OnSelect : public Component, public virtual IOnSelect {
public:
    COMPONENT(OnSelect, Component);
};

/// A reach of its own for the item selector, in metres; 1 m is the default.
class ISelectionDistanceModifier : public virtual Object {
public:
    virtual float CustomSelectionDistance() const = 0;
};

/// A contextual input button that an object offers while it is selected or held.
class IShowUIButton : public virtual Object {
public:
    Event<> OnClickView;
    Event<> OnShowView;
    Event<> OnHideView;

    virtual void OnShowButton() = 0;
    virtual void OnHideButton() = 0;
    virtual bool MetAllConditions() = 0;
    virtual List<Ref<ShowViewCondition>> Conditions() const = 0;
};

/// The contextual button that plays a rewarded video after its click.
class IShowRewardedVideoButton : public virtual IShowUIButton {
public:
    /// The video was watched to its reward.
    Event<> OnRewardedVideoShown;
};

} // namespace Tolbarrows::Game::Interaction
