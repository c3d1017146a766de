#include "platform/canvas/graphic.h"
#include "player/api/input_views.h"
#include "state/api/progression.h"
#include "ui/api/overlays.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

/// Stun pictures over the view, until the player has fought free or a new life starts. A hit while they are up
/// changes nothing.
class StunPlayer2DEffectView final : public View, public virtual IStunPlayer2DEffectView {
    Ref<ICatchedInputView> gameInputCatchedView;
    List<Ref<Image>> images;
    Ref<IGameProgressService> gameProgress;
    bool showing = false;

public:
    COMPONENT(StunPlayer2DEffectView, View, FIELD(gameInputCatchedView), FIELD(images), SERVICE(gameProgress));

    using View::Show;
    Task<> Show(CancellationToken token) override {
        if (showing)
            co_return;
        showing = true;
        const CompletionSource<bool> ended;
        const auto end = [ended] { ended.TrySetResult(true); };
        const Ref<ICatchedInputView> catched = gameInputCatchedView;
        const Subscription freed = catched ? catched->OnHide.Subscribe(this, end) : Subscription::none;
        const Subscription newLife = gameProgress->OnNewLifeStarts.Subscribe(this, end);
        for (const Ref<Image>& image : images)
            image->Owner().SetActive(Random::Value() > 0.3f);
        co_await View::Show(token);
        co_await ended;
        if (catched)
            catched->OnHide.Unsubscribe(freed);
        if (gameProgress)
            gameProgress->OnNewLifeStarts.Unsubscribe(newLife);
        co_await View::Hide(token);
        showing = false;
    }
};

/// A picture over the view while a see-through item is held; its caller hides it.
class ThroughtImagePlayerVisionView final : public View, public virtual IThroughtImagePlayerVisionView {
    Ref<Image> image;

public:
    COMPONENT(ThroughtImagePlayerVisionView, View, FIELD(image));

    using View::Show;
    Task<> Show(Ref<Sprite> picture, CancellationToken token) override {
        if (picture)
            image->SetSprite(picture);
        co_await View::Show(token);
    }
};

class TouchScreenTutorialView final : public View, public virtual ITouchScreenTutorialView {
public:
    COMPONENT(TouchScreenTutorialView, View);
};

} // namespace Tolbarrows::Views
