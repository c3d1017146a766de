#include "app/api/cancellation.h"
#include "player/input/button_views.h"

#include "platform/input/input.h"

namespace Tolbarrows::Views::Input {

/// Steering while riding an enemy by touch: two hold buttons, which steer every frame while held, and a get-off button.
class GameRidingInputMobile final : public View, public virtual ::Tolbarrows::Game::Input::IGameRidingInputView {
    Ref<GameInputHoldButtonView> leftButton;
    Ref<GameInputHoldButtonView> rightButton;
    Ref<Button> stopRideButton;
    Ref<ICancellationTokenProvider> cteProvider;

protected:
    void Start() override {
        View::Start();
        leftButton->OnActionHold.Subscribe(this, &GameRidingInputMobile::PressLeft);
        rightButton->OnActionHold.Subscribe(this, &GameRidingInputMobile::PressRight);
        stopRideButton->onClick.Subscribe(this, &GameRidingInputMobile::StopRide);
        Detach(leftButton->Show(cteProvider->GetToken()));
        Detach(rightButton->Show(cteProvider->GetToken()));
    }
    void OnDestroy() override {
        if (leftButton)
            leftButton->OnActionHold.Unsubscribe(this, &GameRidingInputMobile::PressLeft);
        if (rightButton)
            rightButton->OnActionHold.Unsubscribe(this, &GameRidingInputMobile::PressRight);
        if (stopRideButton)
            stopRideButton->onClick.Unsubscribe(this, &GameRidingInputMobile::StopRide);
    }

public:
    COMPONENT(GameRidingInputMobile, View, FIELD(leftButton), FIELD(rightButton), FIELD(stopRideButton),
              SERVICE(cteProvider));

private:
    void PressLeft() { OnPressLeft(); }
    void PressRight() { OnPressRight(); }
    void StopRide() { OnStopRide(); }
};

/// Steering while riding by keys, each event on every frame its key is held: A, D, S, W, and E to get off.
class GameRidingInputPC final : public View, public virtual ::Tolbarrows::Game::Input::IGameRidingInputView {
protected:
    void Update() override {
        if (UserInput::GetKey(Key::A))
            OnPressLeft();
        if (UserInput::GetKey(Key::D))
            OnPressRight();
        if (UserInput::GetKey(Key::S))
            OnPressStop();
        if (UserInput::GetKey(Key::W))
            OnPressForward();
        if (UserInput::GetKey(Key::E))
            OnStopRide();
    }

public:
    COMPONENT(GameRidingInputPC, View);
};

} // namespace Tolbarrows::Views::Input
