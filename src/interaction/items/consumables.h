#pragma once

#include "app/api/audio.h"
#include "interaction/api/items.h"
#include "platform/animation/animator.h"
#include "platform/render/renderer.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// An item used up once. Consuming runs its consume reactions and disables its interactable; only writing `Consumed`
/// false makes it consumable again.
class Consumable : public Component, public virtual IConsumable {
    bool consumed = false;

public:
    COMPONENT(Consumable, Component);
    bool Consumed() const override { return consumed; }
    void SetConsumed(bool value) override { consumed = value; }
    void Consume(bool deleteObject) override;
};

/// One part of a craftable item: shown while its event is achieved; the leading part sets how the hand holds it.
struct CraftItem {
    std::string craftedEventName;
    Ref<SceneObject> itemReference;
    Ref<AnimationOverrides> animator;
    Ref<::Engine::Transform> grabTransform;
    /// The lower, the more this part leads.
    int priority = 0;

    RECORD(FIELD(craftedEventName), FIELD(itemReference), FIELD(animator), FIELD(grabTransform), FIELD(priority));
};

/// An item assembled from parts. Its parts keep their scene visibility until the first notification of their events.
class Crafteable : public Component, public virtual ICrafteable {
    List<CraftItem> craftItems;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override;

public:
    COMPONENT(Crafteable, Component, FIELD(craftItems), SERVICE(checkableEventsProvider), OPERATION(OnCraftItem));
    void Craft() override;
    /// Shows the parts whose events are achieved and lets the leading one set the grab.
    void OnCraftItem();
};

/// A vessel that counts what was poured into it. The order of `fillEvents` is part of what scripts compare.
class Fillable : public Component, public virtual IFillable {
    List<FillItem> fillEvents;
    Ref<IAudioProvider> audioProvider;
    std::string soundToPlayOnUnfill = "EmptyLiquid";
    Color startColor = Colors::white;
    Ref<MeshRenderer> liquidRenderer;

public:
    COMPONENT(Fillable, Component, FIELD(fillEvents), SERVICE(audioProvider), FIELD(soundToPlayOnUnfill),
              FIELD(startColor), FIELD(liquidRenderer));
    List<FillItem> FillEvents() const override { return fillEvents; }
    void SetFillEvents(List<FillItem> events) override { fillEvents = std::move(events); }
    void Fill(std::string fillEventName) override;
    void UnFill() override;
    Color StartColor() const override { return startColor; }
    Color GetColor() const override;
};

/// The bases of consume, craft and fill reactions.
class OnConsume : public Component, public virtual IOnConsume {
public:
    COMPONENT(OnConsume, Component);
};

class OnCraft : public Component, public virtual IOnCraft {
public:
    COMPONENT(OnCraft, Component);
};

class OnFill : public Component, public virtual IOnFill {
public:
    COMPONENT(OnFill, Component);
};

} // namespace Tolbarrows::Game::Interaction
