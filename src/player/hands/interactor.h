#pragma once

#include "player/api/hands.h"

namespace Tolbarrows::Game::Player {

/// Uses the selected object and then takes it when it can be taken, and puts down what the hands hold. Its two flags
/// only keep a second command of the same kind from starting; they are cleared however the sequence ends.
class ItemsInteractor : public Component, public virtual IItemsInteractor {
public:
    COMPONENT(ItemsInteractor, Component);

    Ref<IInteractable> CurrentInteractable() const override { return interactable; }
    void SetCurrentInteractable(Ref<IInteractable> value) override { interactable = value; }
    Ref<IGrabbable> CurrentGrabbable() const override { return grabbable; }
    void SetCurrentGrabbable(Ref<IGrabbable> value) override { grabbable = value; }
    bool Grabbing() const override { return grabbing; }
    void SetGrabbing(bool value) override { grabbing = value; }
    bool Dropping() const override { return dropping; }
    void SetDropping(bool value) override { dropping = value; }
    Task<> DoInteract(CancellationToken token) override;
    Task<> DoDropItem(CancellationToken token) override;

protected:
    void Start() override;

private:
    Ref<IItemsGrabber> itemsGrabber;
    Ref<IInteractable> interactable;
    Ref<IGrabbable> grabbable;
    bool grabbing = false;
    bool dropping = false;
};

} // namespace Tolbarrows::Game::Player
