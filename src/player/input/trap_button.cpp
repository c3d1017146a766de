#include "player/api/player.h"
#include "player/gadgets/gadgets.h"
#include "player/input/button_views.h"
#include "state/api/settings.h"

namespace Tolbarrows::Views::Input {

/// The touch button of the trap gadget: when the traps are used up it offers an advert, with a line that says so in
/// place of the control hint.
class TrapsInputButtonView final : public GameInputButtonView {
    Ref<SceneObject> adText;
    Ref<SceneObject> helperText;
    Ref<IPlayer> player;
    Ref<ISettings> settings;

public:
    COMPONENT(TrapsInputButtonView, GameInputButtonView, FIELD(adText), FIELD(helperText), OPTIONAL_SERVICE(player),
              SERVICE(settings));

protected:
    void Start() override {
        GameInputButtonView::Start();
        if (adText)
            adText->SetActive(false);
        if (!player)
            return;
        const auto transform = player->PlayerTransform();
        if (const auto trapMaker =
                transform ? transform->FindInChildren<::Tolbarrows::Game::Player::PlayerTrapMaker>() : nullptr)
            trapMaker->OnEnableAdButton.Subscribe(this, &TrapsInputButtonView::OnEnableAdButton);
    }

private:
    void OnEnableAdButton(bool state) {
        if (adText)
            adText->SetActive(state);
        if (helperText)
            helperText->SetActive(!state && settings->GetBoolProperty("ControlHints"));
    }
};

} // namespace Tolbarrows::Views::Input
