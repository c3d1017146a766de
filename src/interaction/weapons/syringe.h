#pragma once

#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "interaction/api/weapons.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// A held item with a few charges of cure (kind 0) or poison (any other kind), told through checkable events while it
/// is charged. A new kind shows only at the next filling recharge; `UnCharge` takes one charge whatever it is asked.
class Syringe : public Component, public virtual IRechargable {
    std::string syringeChargedGeneralEventName;
    std::string syringeWithCureOnHandEventName;
    std::string syringeWithPoisonOnHandEventName;
    int chargesStartAmount = 1;
    int rechargesTotalAmount = 2;
    int chargeType = 0;
    Ref<SceneObject> cureGraphic;
    Ref<SceneObject> poisonGraphic;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    Ref<IGrabbable> grabbable;
    int charges = 0;

    bool IsCure() const { return chargeType == 0; }
    int Clamped(int amount) const { return std::clamp(amount, 0, std::max(rechargesTotalAmount, 0)); }
    Ref<ICheckableSimpleEvent> Named(const std::string& name);
    void FillEffects();

protected:
    void Awake() override;
    void Start() override;
    virtual void OnRechargeWithVideo();
    virtual void OnTakeItem() {}
    virtual void OnDropItem();

public:
    COMPONENT(Syringe, Component, FIELD(syringeChargedGeneralEventName), FIELD(syringeWithCureOnHandEventName),
              FIELD(syringeWithPoisonOnHandEventName), FIELD(chargesStartAmount), FIELD(rechargesTotalAmount),
              FIELD(chargeType), FIELD(cureGraphic), FIELD(poisonGraphic), SERVICE(checkableEventsProvider));

    int Charges() const { return charges; }
    void SetCharges(int value) { charges = Clamped(value); }
    int ChargeType() const { return chargeType; }
    void SetChargeType(int type) { chargeType = type; }

    void Empty() override {}
    void Recharge() override;
    void Recharge(int amount) override;
    void UnCharge(int amount) override;
    void Recharge(Ref<SceneObject> projectileTemplate, int amount) override;
    void AddAmmo(int) override {}
};

} // namespace Tolbarrows::Game::Interaction
