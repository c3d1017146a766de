// The base of every minigame, and the message that tells the player their item was put away for it.

#include "app/api/minigame.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "player/api/hands.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"

namespace Tolbarrows::Game {

Task<bool> MiniGame::PlayGameSequence(CancellationToken token) {
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    if (grabber->CarryingItem()) {
        OnSaveObjectInHand();
        itemGrabbable = grabber->CurrentItem();
        co_await grabber->DropItem();
        itemGrabbable->ItemTransform()->SetActive(false);
    }
    const bool won = co_await PlayMinigameSequence(token);
    if (itemGrabbable) {
        const Ref<IGrabbable> item = itemGrabbable;
        item->ItemTransform()->SetActive(true);
        co_await grabber->GrabItem(item, token);
        itemGrabbable = nullptr;
    }
    co_return won;
}

/// Shows a HUD message when the minigame on its object puts the held item away; without a message view it stays quiet.
class ShowTextOnMinigameSaveObjectInHand final : public Component {
    std::string text;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowTextOnMinigameSaveObjectInHand, Component, FIELD(text), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(ctProvider));

protected:
    void Start() override {
        miniGame = Owner().Require<IMiniGame>();
        miniGame->OnSaveObjectInHand.Subscribe(this, &ShowTextOnMinigameSaveObjectInHand::HandleSaveObjectInHand);
    }

private:
    void HandleSaveObjectInHand() {
        const auto view = ViewExtensions::GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews());
        if (!view)
            return;
        // A colour of all zeros leaves the view's own.
        Detach(view->ShowMessage(localizationService->GetLocalizedText(text), ctProvider->GetToken(), Color(0)));
    }

    Ref<IMiniGame> miniGame;
};

} // namespace Tolbarrows::Game
