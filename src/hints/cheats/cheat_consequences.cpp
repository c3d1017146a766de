// What a power-up changes in the level before its main step, and the components that tie power-ups to checkable
// events and interactions. A consequence whose object, door or item is missing or inactive does nothing.

#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "hints/cheats/cheats.h"
#include "interaction/api/doors.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/weapons.h"
#include "interaction/core/progressables.h"
#include "interaction/items/grabbable.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "player/api/hands.h"
#include "puzzles/swapping/player_swapper.h"
#include "state/api/checkable_events.h"
#include "state/api/state_reactions.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"

#include <algorithm>

namespace Tolbarrows::Data::Progression::Cheat {

using Game::Hints::IHintsManager;
using Game::Hints::IOnCheat;
using Game::Interaction::Grabbable;
using Game::Interaction::IFillable;
using Game::Interaction::IInteractable;
using Game::Interaction::Interactable;
using Game::Interaction::InteractablesProgressableSourceOnSpawnItem;
using Game::Interaction::IOpenClose;
using Game::Items::Spawn::IItemsFacade;
using Game::Player::IClimber;
using Game::Player::IPlayer;

namespace {

bool ActiveInScene(const Ref<SceneObject>& object) {
    return object && object->ActiveInHierarchy();
}

bool Held(const Ref<IPlayer>& player, const Ref<IGrabbable>& item) {
    const Ref<Game::Player::IItemsGrabber> grabber = player->ItemsGrabber();
    return grabber->CarryingItem() && grabber->CurrentItem().Get() == item.Get();
}

bool Usable(const Ref<Interactable>& interactable) {
    return interactable && interactable->Owner().ActiveInHierarchy() && interactable->Enabled();
}

} // namespace

/// The base of consequences: one component on the power-up element's own object.
class OnCheat : public Component, public virtual IOnCheat {
public:
    COMPONENT(OnCheat, Component);
};

/// Tells the player what the power-up did where he may not see it, such as carrying him across the level: the line
/// comes once `after` seconds of play have passed, past the power-up's own fades. The clock of play stands still while
/// the hint book is open, so the line never lies over its buttons. The power-up does not wait for it.
class ShowTextInPlayOnCheat final : public OnCheat {
    std::string text;
    float after = 1.2f;
    float duration = 0;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> locService;
    Ref<ICancellationTokenProvider> ctProvider;

    /// Holds only what it is given, so that it outlives the component that started it.
    static Task<> Show(Ref<::Tolbarrows::Views::IGameMessageView> view, std::string line, float after, float duration,
                       CancellationToken token) {
        co_await Wait::Seconds(std::max(after, 0.05f), token);
        if (!token.IsCancelled())
            co_await view->ShowMessage(std::move(line), duration, token, Color{0, 0, 0, 0});
    }

public:
    COMPONENT(ShowTextInPlayOnCheat, OnCheat, FIELD(text), FIELD(after), FIELD(duration), SERVICE(canvasRoot),
              SERVICE(locService), SERVICE(ctProvider));

    Task<> DoOnCheat(CancellationToken) override {
        const Ref<::Tolbarrows::Views::IGameMessageView> view =
            ::Tolbarrows::UI::Utilities::ViewExtensions::GetFirstViewOfType<::Tolbarrows::Views::IGameMessageView>(
                canvasRoot->GameViews());
        if (view)
            Detach(Show(view, locService->GetLocalizedText(text), after, duration, ctProvider->GetToken()));
        else
            Log::Error(Owner().Path() + ": there is no message view to show \"" + text + "\" on");
        co_return;
    }
};

/// Achieves a checkable event; by default not a second time.
class AchieveCheckableEventOnCheat final : public OnCheat {
    std::string eventToAchieveOnCheatName;
    bool achieveEventJustOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnCheat, OnCheat, FIELD(eventToAchieveOnCheatName), FIELD(achieveEventJustOnce),
              SERVICE(checkableEventsProvider));

    Task<> DoOnCheat(CancellationToken) override {
        const auto event = checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCheatName);
        if (!achieveEventJustOnce || !event->Achieved())
            event->Achieve();
        co_return;
    }
};

/// Fails a checkable event; by default only one that is achieved.
class FailCheckableEventOnCheat final : public OnCheat {
    std::string eventToAchieveOnCheatName;
    bool failEventJustOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FailCheckableEventOnCheat, OnCheat, FIELD(eventToAchieveOnCheatName), FIELD(failEventJustOnce),
              SERVICE(checkableEventsProvider));

    Task<> DoOnCheat(CancellationToken) override {
        const Ref<ICheckableEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCheatName);
        if (!failEventJustOnce || event->Achieved())
            event->Fail();
        co_return;
    }
};

class ActiveObjectOnCheat final : public OnCheat {
    Ref<SceneObject> objectToActive;

public:
    COMPONENT(ActiveObjectOnCheat, OnCheat, FIELD(objectToActive));

    Task<> DoOnCheat(CancellationToken) override {
        objectToActive->SetActive(true);
        co_return;
    }
};

/// Takes an object away; an item in the hand leaves it at once first.
class InactiveObjectOnCheat final : public OnCheat {
    Ref<SceneObject> objectToInactive;
    Ref<IPlayer> player;

public:
    COMPONENT(InactiveObjectOnCheat, OnCheat, FIELD(objectToInactive), SERVICE(player));

    Task<> DoOnCheat(CancellationToken) override {
        if (!ActiveInScene(objectToInactive))
            co_return;
        if (const Ref<IGrabbable> item = objectToInactive->Find<IGrabbable>(); item && Held(player, item))
            co_await player->ItemsGrabber()->DropItem();
        objectToInactive->SetActive(false);
    }
};

/// Takes an item of the level away, dropping it from the hand with the animation first.
class DeleteGrabbableOnCheat final : public OnCheat {
    Ref<ItemDataAsset> itemAsset;
    Ref<IItemsFacade> itemsFacade;
    Ref<IPlayer> player;

public:
    COMPONENT(DeleteGrabbableOnCheat, OnCheat, FIELD(itemAsset), SERVICE(itemsFacade), SERVICE(player));

    Task<> DoOnCheat(CancellationToken token) override {
        const Ref<SceneObject> object = itemsFacade->GetGameplayItem(itemAsset->Name(), true, true);
        const Ref<IGrabbable> item = object ? object->Find<IGrabbable>() : nullptr;
        if (!item || !object->ActiveInHierarchy())
            co_return;
        if (Held(player, item))
            co_await player->ItemsGrabber()->DropItem(token);
        object->SetActive(false);
    }
};

/// Adds a colour to a renderer's own material at every run, component by component.
class AddColorToMaterialOnCheat final : public OnCheat {
    Ref<MeshRenderer> addColorRenderer;
    Color addColor;

public:
    COMPONENT(AddColorToMaterialOnCheat, OnCheat, FIELD(addColorRenderer), FIELD(addColor));

    Task<> DoOnCheat(CancellationToken) override {
        const Ref<Material> material = addColorRenderer->GetMaterial();
        const Color current = material->color;
        material->color =
            Color(current.r + addColor.r, current.g + addColor.g, current.b + addColor.b, current.a + addColor.a);
        co_return;
    }
};

/// Puts the text of the item element on the same object into the hint diary.
class AddHintOnCheat final : public OnCheat {
    Ref<IHintsManager> hintsManager;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(AddHintOnCheat, OnCheat, SERVICE(hintsManager), SERVICE(localizationService));

    Task<> DoOnCheat(CancellationToken) override {
        if (const Ref<ICheatItem> element = Owner().Find<ICheatItem>()) {
            const std::string key = element->TextToDisplay();
            hintsManager->OnShowHint(key, localizationService->GetLocalizedText(key));
        }
        co_return;
    }
};

/// Switches off every place of an item sequence, so that none of them can be used any more.
class CancelProgressableInteractablesOnCheat final : public OnCheat {
    Ref<InteractablesProgressableSourceOnSpawnItem> progressable;

public:
    COMPONENT(CancelProgressableInteractablesOnCheat, OnCheat, FIELD(progressable));

    Task<> DoOnCheat(CancellationToken) override {
        for (const auto& group : progressable->ProgressableInteractables())
            for (const Ref<Interactable>& interactable : group->Interactables())
                interactable->SetEnabled(false);
        co_return;
    }
};

/// Snaps an open door shut, without waiting for it.
class CloseDoorOnCheat final : public OnCheat {
    Ref<SceneObject> doorObject;

public:
    COMPONENT(CloseDoorOnCheat, OnCheat, FIELD(doorObject));

    Task<> DoOnCheat(CancellationToken) override {
        if (const Ref<IOpenClose> door = doorObject ? doorObject->Find<IOpenClose>() : nullptr; door && door->IsOpen())
            Detach(door->SetClosed(true, false));
        co_return;
    }
};

/// Opens a closed door as the player would, its conditions included.
class OpenDoorOnCheat final : public OnCheat {
    Ref<SceneObject> doorObject;

public:
    COMPONENT(OpenDoorOnCheat, OnCheat, FIELD(doorObject));

    Task<> DoOnCheat(CancellationToken token) override {
        if (!doorObject)
            co_return;
        const Ref<IOpenClose> door = doorObject->Find<IOpenClose>();
        const Ref<IInteractable> interactable = doorObject->Find<IInteractable>();
        if (door && !door->IsOpen() && interactable)
            co_await interactable->Interact(token);
    }
};

class DisableInteractableOnCheat final : public OnCheat {
    Ref<Interactable> interactable;

public:
    COMPONENT(DisableInteractableOnCheat, OnCheat, FIELD(interactable));

    Task<> DoOnCheat(CancellationToken) override {
        if (interactable && interactable->Owner().ActiveInHierarchy())
            interactable->SetEnabled(false);
        co_return;
    }
};

class EnableInteractableOnCheat final : public OnCheat {
    Ref<Interactable> interactable;

public:
    COMPONENT(EnableInteractableOnCheat, OnCheat, FIELD(interactable));

    Task<> DoOnCheat(CancellationToken) override {
        if (interactable && interactable->Owner().ActiveInHierarchy())
            interactable->SetEnabled(true);
        co_return;
    }
};

/// Uses an enabled interactable without asking its conditions.
class InteractInteractableOnCheat final : public OnCheat {
    Ref<Interactable> interactable;

public:
    COMPONENT(InteractInteractableOnCheat, OnCheat, FIELD(interactable));

    Task<> DoOnCheat(CancellationToken token) override {
        if (Usable(interactable))
            co_await interactable->InteractWithoutCondition(token);
    }
};

/// Fills the first copy of a vessel that is not in play.
class FillOnCheat final : public OnCheat {
    Ref<ItemDataAsset> fillableAsset;
    std::string fillEventName;
    Ref<IItemsFacade> itemsFacade;
    Ref<IFillable> fillable;

public:
    COMPONENT(FillOnCheat, OnCheat, FIELD(fillableAsset), FIELD(fillEventName), SERVICE(itemsFacade));

    Task<> DoOnCheat(CancellationToken) override {
        const Ref<SceneObject> object = itemsFacade->GetGameplayItem(fillableAsset->Name(), false, false);
        fillable = object ? object->Find<IFillable>() : nullptr;
        if (fillable)
            fillable->Fill(fillEventName);
        co_return;
    }
};

/// Gives three charges to the first copy of a weapon that is not in play, when that copy is active.
class RechargeWeaponOnCheat final : public OnCheat {
    static constexpr int charges = 3;

    Ref<ItemDataAsset> weaponDataAsset;
    Ref<SceneObject> bulletPrefab;
    Ref<IItemsFacade> itemsFacade;

public:
    COMPONENT(RechargeWeaponOnCheat, OnCheat, FIELD(weaponDataAsset), FIELD(bulletPrefab), SERVICE(itemsFacade));

    Task<> DoOnCheat(CancellationToken) override {
        const Ref<SceneObject> weapon = itemsFacade->GetGameplayItem(weaponDataAsset->Name(), false, false);
        if (!ActiveInScene(weapon))
            co_return;
        if (const Ref<IRechargable> rechargable = weapon->Find<IRechargable>())
            rechargable->Recharge(bulletPrefab, charges);
    }
};

/// Switches to another playable character through the interaction that does so, unless it is the current one.
class SwapPlayerOnCheat final : public OnCheat {
    int swapToPlayerID = 0;
    Ref<Game::Puzzles::PlayerSwapper> playerSwapper;
    Ref<Interactable> swapInteractable;
    Ref<IPlayer> player;

public:
    Event<> OnCheatSwap;

    COMPONENT(SwapPlayerOnCheat, OnCheat, FIELD(swapToPlayerID), FIELD(playerSwapper), FIELD(swapInteractable),
              SERVICE(player));

    Task<> DoOnCheat(CancellationToken token) override {
        if (playerSwapper->CurrentPlayerID() == swapToPlayerID || !Usable(swapInteractable))
            co_return;
        if (const Ref<IClimber> climber = player->PlayerTransform()->Find<IClimber>(); climber && climber->Climbing())
            climber->EndClimb();
        co_await swapInteractable->InteractWithoutCondition(token);
        OnCheatSwap();
    }
};

// The linking components.

/// After a character swap by power-up, uses an interactable as well, without waiting.
class InteractInteractableOnCheatSwap final : public Component {
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<SwapPlayerOnCheat> swapPlayerOnCheat;

public:
    COMPONENT(InteractInteractableOnCheatSwap, Component, FIELD(interactable), SERVICE(ctProvider));

protected:
    void Start() override {
        swapPlayerOnCheat = Find<SwapPlayerOnCheat>();
        if (swapPlayerOnCheat)
            swapPlayerOnCheat->OnCheatSwap.Subscribe(this, &InteractInteractableOnCheatSwap::HandleSwap);
    }

private:
    void HandleSwap() {
        if (Usable(interactable))
            Detach(interactable->InteractWithoutCondition(ctProvider->GetToken()));
    }
};

/// Fails one event each time another is achieved.
class FailCheckableEventOnAchieveCheckableEvent final : public Component {
    std::string eventToCheck;
    std::string eventToFail;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FailCheckableEventOnAchieveCheckableEvent, Component, FIELD(eventToCheck), FIELD(eventToFail),
              SERVICE(checkableEventsProvider));

protected:
    void Start() override {
        checkableEventsProvider->GetCheckableEvent(eventToCheck)->OnAchieve.Subscribe(this, [this] {
            checkableEventsProvider->GetCheckableEvent(eventToFail)->Fail();
        });
    }
};

/// From its event on, the scene element hands over (and the radar follows) another grabbable.
class ChangeCheatItemGrabbableOnAchieveCheckableEvent final : public OnAchieveCheckableEvent {
    Ref<CheatItemInScene> cheatItemInScene;
    Ref<Grabbable> grabbableItemToChange;

public:
    COMPONENT(ChangeCheatItemGrabbableOnAchieveCheckableEvent, OnAchieveCheckableEvent, FIELD(cheatItemInScene),
              FIELD(grabbableItemToChange));

protected:
    void OnAchieveBehaviour() override { cheatItemInScene->SetGrabbableItem(grabbableItemToChange); }
};

/// When its object is used, makes the first copy of an item usable again.
class EnableGrabbableInteractionOnInteract final : public Game::Interaction::OnInteract {
    Ref<ItemDataAsset> itemAsset;
    Ref<IItemsFacade> itemsFacade;
    Ref<IPlayer> player;

public:
    COMPONENT(EnableGrabbableInteractionOnInteract, OnInteract, FIELD(itemAsset), SERVICE(itemsFacade),
              SERVICE(player));

    Task<> DoOnInteract(CancellationToken) override {
        const Ref<SceneObject> object = itemsFacade->GetGameplayItem(itemAsset->Name(), true, true);
        if (object && object->Find<IGrabbable>() && object->ActiveInHierarchy())
            if (const Ref<IInteractable> interactable = object->Find<IInteractable>())
                interactable->SetEnabled(true);
        co_return;
    }
};

} // namespace Tolbarrows::Data::Progression::Cheat
