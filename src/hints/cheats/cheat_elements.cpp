// The power-up targets of a level, where the radar finds them, and the manager that runs them for the hint book.

#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "environment/movers/instantiated_objects.h"
#include "hints/cheats/cheats.h"
#include "ai/api/targets.h"
#include "interaction/api/codes.h"
#include "interaction/api/interactable.h"
#include "interaction/items/grabbable.h"
#include "platform/physics/character_controller.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/transition.h"

#include <cmath>

namespace Tolbarrows::Data::Progression::Cheat {

using Game::Hints::CheatElementSelector;
using Game::Hints::IOnCheat;
using Game::Interaction::Grabbable;
using Game::Interaction::IConsumable;
using Game::Interaction::IInteractable;
using Game::Interaction::InteractableProviderBase;
using Game::Player::IClimber;
using UI::Utilities::ViewExtensions::GetFirstViewOfType;

// The loop only gathers the tasks and the one wait comes after it, so a slow consequence does not
// hold back the next: two that last 1 and 3 seconds take about 3 together, not 4. An object
// without consequences leaves the list empty and the power-up simply goes on.
Task<> CheatElement::DoOnCheatConsequences(CancellationToken token) {
    List<Task<>> consequences;
    for (const Ref<IOnCheat>& consequence : Owner().FindAll<IOnCheat>())
        consequences.Add(consequence->DoOnCheat(token));
    co_await WhenAll(std::move(consequences));
}

// Item position providers.

namespace {

// A copy that never woke has no item transform yet: its own object stands for it.
Ref<Transform> TransformOf(const Ref<IGrabbable>& item) {
    // Null stands for an item that is missing or used up, because `Usable` answers null for both.
    // It is passed on so that the callers can read it as not active or as having no position.
    if (!item)
        return nullptr;
    if (const Ref<Transform> transform = item->ItemTransform())
        return transform;
    // The interface gives no way to its object, so the item is viewed as a component first. This
    // relies on every grabbable that reaches this line being a component.
    return &item.As<Component>()->Owner();
}

} // namespace

// False for a null item as well as for one that is switched off, which is how a used-up item ends
// up at a provider's alternative.
bool CheatItemPositionProvider::IsActive(const Ref<IGrabbable>& item) {
    const Ref<Transform> transform = TransformOf(item);
    return transform && transform->ActiveInHierarchy();
}

// Activity plays no part here: an item that is switched off still gives its position, and only a
// null item gives none. Providers that care must call `IsActive` first.
std::optional<Vector3> CheatItemPositionProvider::PositionOf(const Ref<IGrabbable>& item) {
    const Ref<Transform> transform = TransformOf(item);
    if (!transform)
        return std::nullopt;
    return transform->Position();
}

// With no alternative to offer, the base provider points at the item's own object even while that
// object is hidden.
std::optional<Vector3> CheatItemPositionProvider::GetItemPosition(Ref<IGrabbable> item) { return PositionOf(item); }

/// Points at a place of its own while the item is not active, such as the container that hides it.
class CheatItemPositionAltTransformProvider final : public CheatItemPositionProvider {
    Ref<Transform> elementTransformIfNotActive;

public:
    COMPONENT(CheatItemPositionAltTransformProvider, CheatItemPositionProvider, FIELD(elementTransformIfNotActive));

    std::optional<Vector3> GetItemPosition(Ref<IGrabbable> item) override {
        if (IsActive(item))
            return PositionOf(item);
        // Also reached for a null item, so the radar keeps pointing here after the item has been
        // used up. The transform is read without a test and must be set on the component.
        return elementTransformIfNotActive->Position();
    }
};

/// Points at another item while this one is not active: the half of a tool that is not made yet.
class CheatItemPositionAltAssetProvider final : public CheatItemPositionProvider {
    Ref<ItemDataAsset> altItemDataAsset;
    Ref<Game::Items::Spawn::IItemsFacade> itemsFacade;

public:
    COMPONENT(CheatItemPositionAltAssetProvider, CheatItemPositionProvider, FIELD(altItemDataAsset),
              SERVICE(itemsFacade));

    std::optional<Vector3> GetItemPosition(Ref<IGrabbable> item) override {
        if (IsActive(item))
            return PositionOf(item);
        // The first flag is false, as in the look-only call of `CheatItem::GetItem`, so asking for
        // a position does not put the other item in play. An alternative without a grabbable gives
        // no position, since `PositionOf` receives null.
        const Ref<SceneObject> alternative = itemsFacade->GetGameplayItem(altItemDataAsset->Name(), false, true);
        return alternative ? PositionOf(alternative->Find<IGrabbable>()) : std::nullopt;
    }
};

/// Points at a place of its own until a checkable event is achieved, such as the locked door of the room it lies in.
class CheatItemPositionAltTransformIfCheckableEventProvider final : public CheatItemPositionProvider {
    Ref<Transform> elementTransformIfEventNotAchieved;
    std::string checkableEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(CheatItemPositionAltTransformIfCheckableEventProvider, CheatItemPositionProvider,
              FIELD(elementTransformIfEventNotAchieved), FIELD(checkableEventName), SERVICE(checkableEventsProvider));

    std::optional<Vector3> GetItemPosition(Ref<IGrabbable> item) override {
        // The event alone decides, not the item's activity. Before it is achieved even an active
        // item is shown at the other place; afterwards a missing item gives no position at all.
        if (checkableEventsProvider->GetCheckableEvent(checkableEventName)->Achieved())
            return PositionOf(item);
        return elementTransformIfEventNotAchieved->Position();
    }
};

/// Points at the interactable that a provider answers while the item is not active.
class CheatItemPositionAltTransformProviderFromInteractableProvider final : public CheatItemPositionProvider {
    Ref<InteractableProviderBase> interactableProvider;

public:
    COMPONENT(CheatItemPositionAltTransformProviderFromInteractableProvider, CheatItemPositionProvider,
              FIELD(interactableProvider));

    std::optional<Vector3> GetItemPosition(Ref<IGrabbable> item) override {
        if (IsActive(item))
            return PositionOf(item);
        // Asked again on each call while the item is not active, so the radar follows the provider
        // if its answer changes.
        const Ref<IInteractable> interactable = interactableProvider->GetInteractableFromProvider();
        if (!interactable)
            return std::nullopt;
        return interactable.As<Component>()->Owner().Position();
    }
};

// Item elements.

Ref<IGrabbable> CheatItem::Usable(const Ref<SceneObject>& object) {
    if (!object)
        return nullptr;
    // An object that has no consumable cannot count as used up and passes this test. The result
    // may still be null when the object has no grabbable.
    if (const Ref<IConsumable> consumable = object->Find<IConsumable>(); consumable && consumable->Consumed())
        return nullptr;
    return object->Find<IGrabbable>();
}

std::string CheatItem::Name() const { return grabbableItemDataAsset->Name(); }

std::optional<Vector3> CheatItem::ElementPosition() const {
    // Looks the item up without putting it in play, so the radar can ask repeatedly without side
    // effects. The provider is called even when the item is null, which gives an alternative place
    // the chance to answer.
    return positionProvider->GetItemPosition(Usable(itemsFacade->GetGameplayItem(Name(), false, true)));
}

Ref<IGrabbable> CheatItem::GetItem() {
    // A spent copy is neither put back in play nor handed over.
    if (!Usable(itemsFacade->GetGameplayItem(Name(), false, true)))
        return nullptr;
    // Passing true as the first flag is what puts the copy in play. The result goes through
    // `Usable` again instead of reusing the answer of the first look-up.
    return Usable(itemsFacade->GetGameplayItem(Name(), true, true));
}

Task<> CheatItem::DoCheat(CancellationToken token) {
    // This runs the virtual `GetItem`, so the derived item elements share this method, and the
    // item may be put in play before any consequence starts. A null item leaves at once:
    // consequences do not run for a power-up that has nothing to give.
    const Ref<IGrabbable> item = GrabbableItem();
    if (!item)
        co_return;
    co_await DoOnCheatConsequences(token);
    // Hands over the item read at the top, without a second look-up after the consequences.
    co_await player->ItemsGrabber()->GrabItem(item, token);
}

/// A second power-up for another element's item: its copy is also made usable before it is handed over.
class CheatItemDuplicate final : public CheatItem {
    // Only the item comes from this element. The name, the text and the consequences stay those of
    // the duplicate, so its own data asset must give a different name: with a shared one, the
    // manager would find two matches and run neither.
    Ref<CheatItem> previousCheatItem;

public:
    COMPONENT(CheatItemDuplicate, CheatItem, FIELD(previousCheatItem));

    // Reads the other element's item as its power-up does, so it may put that item in play.
    std::optional<Vector3> ElementPosition() const override {
        return positionProvider->GetItemPosition(previousCheatItem->GrabbableItem());
    }

    Ref<IGrabbable> GetItem() override {
        if (!Usable(itemsFacade->GetGameplayItem(previousCheatItem->Name(), false, true)))
            return nullptr;
        // The object is kept, and not just its grabbable, because the interactable to enable is
        // looked for on it.
        const Ref<SceneObject> object = itemsFacade->GetGameplayItem(previousCheatItem->Name(), true, true);
        const Ref<IGrabbable> item = Usable(object);
        if (!item)
            return nullptr;
        if (const Ref<IInteractable> interactable = object->Find<IInteractable>())
            interactable->SetEnabled(true);
        return item;
    }
};

std::optional<Vector3> CheatItemInScene::ElementPosition() const {
    // Reads the field rather than calling `GetItem`, which could switch the object on merely
    // because the radar asked where it is.
    const Ref<IGrabbable> item = Usable(grabbableItem ? &grabbableItem->Owner() : nullptr);
    return positionProvider->GetItemPosition(item);
}

Ref<IGrabbable> CheatItemInScene::GetItem() {
    if (!grabbableItem)
        return nullptr;
    SceneObject& object = grabbableItem->Owner();
    if (!object.ActiveInHierarchy()) {
        // With `getIfNotActive` false, a hidden item counts as none, and `DoCheat` then ends
        // before the consequences. With it true, the object is switched on here, ahead of them.
        if (!getIfNotActive)
            return nullptr;
        object.SetActive(true);
    }
    return Usable(&object);
}

/// An item that an instancing reaction makes during play: the element follows the newest copy, and has none until
/// the first is made.
class CheatInstantiatedItem final : public CheatElement, public virtual ICheatItem {
    std::string radarName;
    Ref<CheatItemPositionProvider> positionProvider;
    Ref<Game::Environment::GetInstantiatedSceneObjectByInstantiator> getInstantiatedGameobject;
    Ref<Grabbable> grabbableItem;
    Ref<Game::Player::IPlayer> player;

public:
    COMPONENT(CheatInstantiatedItem, CheatElement, FIELD(radarName), FIELD(positionProvider),
              FIELD(getInstantiatedGameobject), FIELD(grabbableItem), SERVICE(player));

    std::string Name() const override { return radarName; }
    std::optional<Vector3> ElementPosition() const override {
        return positionProvider->GetItemPosition(GrabbableItem());
    }
    // A plain read without side effects, so the position and the power-up refer to the same copy.
    // `CheatItem` differs: its version may put the item in play.
    Ref<IGrabbable> GrabbableItem() const override { return grabbableItem; }

    Task<> DoCheat(CancellationToken token) override {
        const Ref<IGrabbable> item = GrabbableItem();
        if (!item)
            co_return;
        co_await DoOnCheatConsequences(token);
        co_await player->ItemsGrabber()->GrabItem(item, token);
    }

    // An object that is null or has no `Grabbable` clears the field instead of leaving the
    // previous copy there; the power-up then does nothing until another copy arrives.
    void UpdateGameObject(Ref<SceneObject> object) { grabbableItem = object ? object->Find<Grabbable>() : nullptr; }

protected:
    void Start() override {
        // The instancing reaction is optional: without one the element keeps whatever item its
        // field was given.
        if (getInstantiatedGameobject)
            getInstantiatedGameobject->OnInstantiatedObject.Subscribe(this, &CheatInstantiatedItem::UpdateGameObject);
    }
};

// Code and puzzle elements.

/// Shows the code of a lock on the message line. The code is read before the consequences run.
class CheatCode final : public CheatElement {
    Ref<ItemDataAsset> grabbableItemDataAsset;
    std::string codePasswordID;
    Ref<Transform> codeTransform;
    Ref<Game::Interaction::IPasswordsProvider> passwordsProvider;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;

public:
    COMPONENT(CheatCode, CheatElement, FIELD(grabbableItemDataAsset), FIELD(codePasswordID), FIELD(codeTransform),
              SERVICE(passwordsProvider), SERVICE(canvasRoot));

    std::string Name() const override { return grabbableItemDataAsset->Name(); }
    std::optional<Vector3> ElementPosition() const override { return codeTransform->Position(); }

    Task<> DoCheat(CancellationToken token) override {
        // Reading first means a consequence that changes the code cannot alter what is shown. An
        // identifier with no registered code gives an empty string, and the message is still sent
        // with it.
        const std::string code = passwordsProvider->GetPassword(codePasswordID).value_or("");
        co_await DoOnCheatConsequences(token);
        // Without a message view the consequences have run all the same, and the power-up ends
        // with nothing shown.
        if (const Ref<::Tolbarrows::Views::IGameMessageView> message =
                GetFirstViewOfType<::Tolbarrows::Views::IGameMessageView>(canvasRoot->GameViews()))
            co_await message->ShowMessage(code, token, Color(0, 0, 0, 0));
    }
};

/// Carries the player to a puzzle behind a quick fade.
class CheatPuzzle final : public CheatElement {
    static constexpr float fadeSeconds = 0.1f;
    // `Show` takes seconds and `Delay` takes milliseconds, hence two units: a fade of a tenth of a
    // second, then half a second at the new place before the cover lifts.
    static constexpr int settleMilliseconds = 500;

    Ref<PuzleDataAsset> puzzleDataAsset;
    Ref<Transform> transformToTeleportPlayer;
    Ref<Game::Player::IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    Ref<::Tolbarrows::Views::ISceneTransitionView> transitionView;
    Ref<ISettings> settings;

public:
    COMPONENT(CheatPuzzle, CheatElement, FIELD(puzzleDataAsset), FIELD(transformToTeleportPlayer), SERVICE(player),
              SERVICE(timeAdapter), SERVICE(transitionView), SERVICE(settings));

    std::string Name() const override { return puzzleDataAsset->Name(); }
    std::optional<Vector3> ElementPosition() const override { return transformToTeleportPlayer->Position(); }

    Task<> DoCheat(CancellationToken token) override {
        co_await DoOnCheatConsequences(token);
        // A climb still under way would otherwise continue after the player has been moved away
        // from it. Having no climber, or one that is not climbing, is fine.
        if (const Ref<IClimber> climber = player->PlayerTransform()->Find<IClimber>(); climber && climber->Climbing())
            climber->EndClimb();
        player->PlayerMovement()->StopMovement();
        player->PlayerCamera()->StopCameraMovement();
        // The wait for the cover must come before `Place`, or the player would see the jump.
        co_await transitionView->Show(fadeSeconds, token);
        Place();
        co_await timeAdapter->Delay(settleMilliseconds, token);
        co_await transitionView->Hide(token);
        // In the Ghost difficulty the visibility flag is left as it was; in the others the player
        // becomes visible to targets again.
        if (settings->DifficultyMode() != DifficultyMode::Ghost)
            player->TargetBehaviour()->SetIsVisible(true);
    }

private:
    // Brings an angle into the range from 0 to 360. `fmod` keeps the sign of its input, which is
    // why the second step is needed: -370 leaves -10 and becomes 350, while 725 gives 5 directly.
    static float Wrapped(float degrees) {
        const float wrapped = std::fmod(degrees, 360.0f);
        return wrapped < 0 ? wrapped + 360.0f : wrapped;
    }

    void Place() {
        const Ref<Game::Player::IPlayerMovement> movement = player->PlayerMovement();
        const Ref<CharacterController> controller = movement->CharacterController();
        const Vector3 raw = transformToTeleportPlayer->EulerAngles();
        const Vector3 angles(Wrapped(raw.x), Wrapped(raw.y), Wrapped(raw.z));
        // The controller is off while the position is written, so it does not act on the player in
        // the middle of the move, and must be switched on again straight after.
        controller->EnableComponent(false);
        movement->SetCharacterControllerPositionAndRotation(transformToTeleportPlayer->Position(), angles);
        controller->EnableComponent(true);
        const Ref<Game::Player::IPlayerCamera> camera = player->PlayerCamera();
        camera->SetCameraRotation(angles);
        // The rotation is read back from the camera, so the smoothing target equals what the
        // camera now holds. Without a new target, smooth movement could turn the view back towards
        // the old one. Note the argument order: y first, then x.
        const Vector3 rotation = camera->GetCameraRotation();
        camera->CameraMovement()->SetDesiredRotation(rotation.y, rotation.x);
        camera->CameraMovement()->StartSmoothCamera();
        camera->SetCanLook(true);
    }
};

/// Stands for whichever element its selector picks, such as the one on the locker drawn for this game. Only the
/// picked element's own consequences run.
class MultipleCheatElement final : public CheatElement {
    Ref<CheatElementSelector> cheatElementSelector;

public:
    COMPONENT(MultipleCheatElement, CheatElement, FIELD(cheatElementSelector));

    std::string Name() const override {
        // The selector is asked on each call, so the name follows the current pick. If the picked
        // element is itself found below the manager, its name matches twice and `GetCheatElement`
        // refuses it.
        const Ref<ICheatElement> selected = cheatElementSelector->CheatElementSelected();
        return selected ? selected->Name() : std::string();
    }
    std::optional<Vector3> ElementPosition() const override {
        const Ref<ICheatElement> selected = cheatElementSelector->CheatElementSelected();
        return selected ? selected->ElementPosition() : std::nullopt;
    }
    Task<> DoCheat(CancellationToken token) override {
        const Ref<ICheatElement> selected = cheatElementSelector->CheatElementSelected();
        if (selected)
            co_await selected->DoCheat(token);
    }
};

// The manager.

void CheaterManager::Start() { gameRestarter->OnStartLevel.Subscribe(this, &CheaterManager::InitCheater); }

void CheaterManager::OnDestroy() {
    gameRestarter->OnStartLevel.Unsubscribe(this, &CheaterManager::InitCheater);
    // The view is null before the first level start and after a start that found no book.
    if (hintsView)
        hintsView->OnCheat.Unsubscribe(this, &CheaterManager::CheatRequested);
}

void CheaterManager::InitCheater() {
    // Every level start comes here: keep one subscription, to the book of this start.
    if (hintsView)
        hintsView->OnCheat.Unsubscribe(this, &CheaterManager::CheatRequested);
    // A null result is stored too, so no requests arrive until a later start finds a book.
    hintsView = GetFirstViewOfType<Game::Hints::IHintsUIView>(canvasRoot->GameViews());
    if (hintsView)
        hintsView->OnCheat.Subscribe(this, &CheaterManager::CheatRequested);
}

Ref<ICheatElement> CheaterManager::GetCheatElement(std::string name) {
    Ref<ICheatElement> found;
    int matches = 0;
    // The search goes on after a match in order to count them: two elements with the same name
    // give 2, and neither is returned. Picking the first would hide the mistake in the level.
    for (const Ref<ICheatElement>& element : Owner().FindAllInChildren<ICheatElement>())
        if (element->Name() == name) {
            found = element;
            ++matches;
        }
    if (matches == 1)
        return found;
    Log::Error(matches == 0 ? "No power-up element is named " + name
                            : std::to_string(matches) + " power-up elements are named " + name);
    return nullptr;
}

Task<> CheaterManager::Cheat(std::string name, CancellationToken token) {
    // The name is resolved before the pause view is touched, so an unknown name leaves that view
    // as it was.
    const Ref<ICheatElement> element = GetCheatElement(name);
    if (!element)
        co_return;
    const Ref<Game::Input::IGameInputView> pause = gameInput->GameInputController()->PauseGameInputView();
    // Detached, so the power-up does not wait for the view to finish hiding.
    Detach(pause->Hide(token));
    // The touch set has no other way back to its pause: show it again however the power-up ends.
    const ScopeGuard showPause([pause, token] {
        if (pause)
            Detach(pause->Show(token));
    });
    // The guard lives in this coroutine's frame, so it fires only once this wait is over, also
    // when the power-up ends by an exception.
    co_await element->DoCheat(token);
}

// The view's event cannot wait for a task, so the work is detached, with a token taken at the
// moment of the request.
void CheaterManager::CheatRequested(std::string name) { Detach(Cheat(std::move(name), ctProvider->GetToken())); }

} // namespace Tolbarrows::Data::Progression::Cheat
