/*
 * Keeps a charge count clamped to the range from 0 to `rechargesTotalAmount` and reports it
 * through a general event and one event per kind. `Recharge(int)` is the filling path: it sets the
 * count, then the events, then the graphics. Using the last charge or dropping the item fails the
 * events again.
 */
#include "interaction/weapons/syringe.h"

#include "interaction/items/grabbable.h"
#include "player/api/hands.h"

namespace Tolbarrows::Game::Interaction {

void Syringe::Awake() {
    grabbable = Owner().Require<IGrabbable>();
    grabbable->OnGrab.Subscribe(this, &Syringe::OnTakeItem);
    grabbable->OnDrop.Subscribe(this, &Syringe::OnDropItem);
}

void Syringe::Start() {
    // Sets the count alone; events and graphics stay as they are. With a total of 2, a start
    // amount of 5 becomes 2.
    charges = Clamped(chargesStartAmount);
}

Ref<ICheckableSimpleEvent> Syringe::Named(const std::string& name) {
    return checkableEventsProvider->GetCheckableEvent(name);
}

void Syringe::FillEffects() {
    Named(syringeChargedGeneralEventName)->Achieve();
    // The kind may have changed since the last filling, so the other kind's event is failed too.
    Named(IsCure() ? syringeWithPoisonOnHandEventName : syringeWithCureOnHandEventName)->Fail();
    Named(IsCure() ? syringeWithCureOnHandEventName : syringeWithPoisonOnHandEventName)->Achieve();
    for (const Ref<OnGrabDrop>& buttons : FindAll<OnGrabDrop>())
        buttons->DoOnUpdate();
}

void Syringe::Recharge(int amount) {
    charges = Clamped(amount);
    FillEffects();
    if (cureGraphic)
        cureGraphic->SetActive(IsCure());
    if (poisonGraphic)
        poisonGraphic->SetActive(!IsCure());
}

void Syringe::Recharge() {
    // Only an empty syringe takes the filling path; otherwise just the count rises, for example
    // from 1 to 2.
    if (charges == 0) {
        OnRechargeWithVideo();
        return;
    }
    charges = std::max(rechargesTotalAmount, 0);
}

void Syringe::OnRechargeWithVideo() {
    Recharge(rechargesTotalAmount);
}

void Syringe::Recharge(Ref<SceneObject>, int amount) {
    Recharge(amount);
}

void Syringe::UnCharge(int) {
    // From 2, the first call leaves 1 and returns; the second reaches 0, hides the graphic and
    // fails both events.
    charges = Clamped(charges - 1);
    if (charges > 0)
        return;
    if (const Ref<SceneObject> graphic = IsCure() ? cureGraphic : poisonGraphic)
        graphic->SetActive(false);
    Named(IsCure() ? syringeWithCureOnHandEventName : syringeWithPoisonOnHandEventName)->Fail();
    Named(syringeChargedGeneralEventName)->Fail();
}

// The count and graphics survive a drop.
void Syringe::OnDropItem() {
    Named(syringeChargedGeneralEventName)->Fail();
    Named(IsCure() ? syringeWithCureOnHandEventName : syringeWithPoisonOnHandEventName)->Fail();
}

/// Sets the kind of the syringe in the hand; it shows at its next filling.
class SetChargeTypeToSyringeOnInteract final : public OnInteract {
    int chargeType = 0;
    Ref<IPlayer> player;

public:
    COMPONENT(SetChargeTypeToSyringeOnInteract, OnInteract, FIELD(chargeType), SERVICE(player));

    Task<> DoOnInteract(CancellationToken) override {
        const Ref<IGrabbable> held = player->ItemsGrabber()->CurrentItem();
        // With an empty hand, or a held item that yields no `Syringe`, nothing changes.
        if (const Ref<Syringe> syringe = held ? ObjectOf(held)->Find<Syringe>() : nullptr)
            syringe->SetChargeType(chargeType);
        co_return;
    }
};

} // namespace Tolbarrows::Game::Interaction
