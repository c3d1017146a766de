#include "interaction/hiding/hiding.h"
#include "platform/canvas/graphic.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "player/input/movement_look_inputs.h"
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

/// The tutorial's hint to look about: a finger that swipes for the touch set, the mouse for the keyboard's. The
/// picture is chosen at every show, so that a switch of the control set in between is followed.
class TouchScreenTutorialView final : public View, public virtual ITouchScreenTutorialView {
    Ref<SceneObject> touchPicture;
    Ref<SceneObject> mousePicture;
    Ref<::Tolbarrows::Game::Input::IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(TouchScreenTutorialView, View, FIELD(touchPicture), FIELD(mousePicture),
              OPTIONAL_SERVICE(gameInputControllerManager));

    using View::Show;
    Task<> Show(CancellationToken token) override {
        const Ref<::Tolbarrows::Game::Input::IGameInputController> controls =
            gameInputControllerManager ? gameInputControllerManager->GameInputController() : nullptr;
        const bool mouse = controls && controls->LookInput().As<Input::GameLookInputPC>();
        if (touchPicture)
            touchPicture->SetActive(!mouse || !mousePicture);
        if (mousePicture)
            mousePicture->SetActive(mouse);
        co_await View::Show(token);
    }
};

/// Shows `notice` while the player is hidden in one of the level's hiding places, so that a player who walked into a
/// wardrobe knows the Warden cannot see them there and how to come out. The places are looked for again while there
/// are none, as the level loads after the canvas.
class HiddenNotice final : public Component {
    Ref<SceneObject> notice;
    List<Ref<::Tolbarrows::Game::Interaction::HideOnEnterPlace>> places;
    float sinceLookedFor = 0;

protected:
    void Start() override {
        if (notice)
            notice->SetActive(false);
    }
    void Update() override {
        sinceLookedFor += Time::UnscaledDeltaTime();
        if (places.Count() == 0 && sinceLookedFor > 1) {
            sinceLookedFor = 0;
            places = Scenes::FindAll<::Tolbarrows::Game::Interaction::HideOnEnterPlace>();
        }
        bool hidden = false;
        for (const auto& place : places)
            hidden = hidden || (place && place->Hidden());
        if (notice && notice->ActiveSelf() != hidden)
            notice->SetActive(hidden);
    }

public:
    COMPONENT(HiddenNotice, Component, FIELD(notice));
};

} // namespace Tolbarrows::Views
