#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/services/house_adverts.h"
#include "prelude.h"

#include <cmath>

namespace Tolbarrows::Monetization::Ads {

/// The screen of the house advert on show: the panel, its seconds left and, where the settings allow it, the close
/// button, which forfeits a reward. It belongs on a canvas of its own above every screen, on an object kept across
/// loads, because an advert may begin in one scene and end in the next.
class HouseAdvertView final : public Component {
    Ref<SceneObject> panel;
    Ref<Text> secondsLeftText;
    Ref<SceneObject> rewardNote;
    Ref<Button> closeButton;

    Ref<HouseAdvert> current;

public:
    COMPONENT(HouseAdvertView, Component, FIELD(panel), FIELD(secondsLeftText), FIELD(rewardNote), FIELD(closeButton),
              OPERATION(CloseAdvert));

    /// The player's close, which the advert ignores unless it may be closed.
    void CloseAdvert() {
        if (current)
            current->Close();
    }

    bool IsShowing() const { return current && panel && panel->ActiveSelf(); }

protected:
    void Awake() override {
        if (!Owner().Parent())
            Owner().KeepAcrossLoads();
        HouseAdverts::OnShow().Subscribe(this, &HouseAdvertView::HandleShow);
        if (closeButton)
            closeButton->onClick.Subscribe(this, &HouseAdvertView::CloseAdvert);
        if (panel)
            panel->SetActive(false);
    }

private:
    void HandleShow(Ref<HouseAdvert> advert) {
        current = advert;
        advert->OnEnd.Subscribe(this, [this, advert] {
            if (current == advert)
                Hide();
        });
        if (closeButton)
            closeButton->Owner().SetActive(advert->Closable());
        if (rewardNote)
            rewardNote->SetActive(advert->IsRewarded());
        if (panel)
            panel->SetActive(true);
        ShowSecondsLeft();
    }

    void Hide() {
        current = nullptr;
        if (panel)
            panel->SetActive(false);
    }

    void ShowSecondsLeft() {
        if (current && secondsLeftText)
            secondsLeftText->SetText(fmt::format("{}", static_cast<int>(std::ceil(current->Remaining()))));
    }

    void Update() override { ShowSecondsLeft(); }
};

} // namespace Tolbarrows::Monetization::Ads
