#include "puzzles/swapping/player_swapper.h"
#include "app/api/cancellation.h"
#include "interaction/api/items.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "player/gadgets/gadgets.h"
#include "ui/api/overlays.h"

namespace Tolbarrows::Game::Puzzles {

/// Gives each character back the item it held when it was swapped out; the item a character leaves is parked out of
/// sight until it returns. Two swaps close together run side by side over the same slots.
class PlayerSwapperItemsManager final : public Component {
    Ref<PlayerSwapper> playerSwapper;
    int nPlayerCharacters = 2;
    Ref<IPlayer> player;
    Ref<ICancellationTokenProvider> ctProvider;
    List<Ref<IGrabbable>> itemsGrabbable;
    int previousPlayerID = 0;

public:
    COMPONENT(PlayerSwapperItemsManager, Component, FIELD(playerSwapper), FIELD(nPlayerCharacters), SERVICE(player),
              SERVICE(ctProvider));

protected:
    void Start() override {
        itemsGrabbable = {};
        itemsGrabbable.Resize(nPlayerCharacters);
        previousPlayerID = playerSwapper->CurrentPlayerID();
        playerSwapper->OnSwapPlayer.Subscribe(this, &PlayerSwapperItemsManager::SwapItems);
    }

private:
    Task<> SwapItems(int newPlayerID) {
        const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
        if (grabber->CarryingItem()) {
            const Ref<IGrabbable> carried = grabber->CurrentItem();
            itemsGrabbable[previousPlayerID] = carried;
            co_await grabber->DropItem();
            ObjectOf(carried->ItemTransform())->SetActive(false);
        }
        previousPlayerID = newPlayerID;
        if (const Ref<IGrabbable> kept = itemsGrabbable[newPlayerID]) {
            ObjectOf(kept->ItemTransform())->SetActive(true);
            co_await grabber->GrabItem(kept, ctProvider->GetToken());
            itemsGrabbable[newPlayerID] = nullptr;
        }
    }
};

/// Hands every swap on to the player's trap maker, which keeps a gadget per character.
class PlayerSwapperTrapSpawner final : public Component {
    Ref<PlayerSwapper> playerSwapper;
    Ref<IPlayer> player;

public:
    COMPONENT(PlayerSwapperTrapSpawner, Component, FIELD(playerSwapper), SERVICE(player));

protected:
    void Start() override { playerSwapper->OnSwapPlayer.Subscribe(this, &PlayerSwapperTrapSpawner::Swap); }

private:
    void Swap(int newPlayerID) {
        if (const Ref<PlayerTrapMaker> trapMaker = ObjectOf(player)->FindInChildren<PlayerTrapMaker>())
            trapMaker->SwapTrapSpawner(newPlayerID);
    }
};

/// Shows the portrait of the controlled character in the portrait view among the shared input views; an id without
/// a picture leaves the portrait as it is.
class ChangeCharacterIconOnSwapPlayer final : public Component {
    Ref<PlayerSwapper> playerSwapper;
    List<Ref<Sprite>> characterIconsSprites;
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(ChangeCharacterIconOnSwapPlayer, Component, FIELD(playerSwapper), FIELD(characterIconsSprites),
              SERVICE(gameInputControllerManager));

protected:
    void Start() override {
        playerSwapper->OnSwapPlayer.Subscribe(this, &ChangeCharacterIconOnSwapPlayer::ShowPortrait);
        ShowPortrait(playerSwapper->CurrentPlayerID());
    }

private:
    void ShowPortrait(int playerID) {
        using ::Tolbarrows::UI::Utilities::ViewExtensions::GetFirstViewOfType;
        const auto view = GetFirstViewOfType<ICurrentCharacterView>(gameInputControllerManager->GameInputViews());
        if (view && playerID >= 0 && playerID < characterIconsSprites.Count())
            view->SwapImageSprite(characterIconsSprites[playerID]);
    }
};

} // namespace Tolbarrows::Game::Puzzles
