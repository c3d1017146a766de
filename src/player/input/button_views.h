#pragma once

#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "player/api/input_views.h"
#include "player/input/input_view_base.h"
#include "state/api/checkable_events.h"
#include "ui/api/view.h"

#include "platform/canvas/controls.h"

namespace Tolbarrows::Views::Input {

/// An on-screen button of the touch set. It sits on the same object as its engine button, so that the press reaches
/// both; an action is raised once per tap, on the press in press mode and on the release otherwise.
class GameInputButtonView : public GameInputViewBase, public IPointerDownHandler, public IDragHandler {
protected:
    Ref<Button> button;
    Ref<Text> updateText;

    void Start() override;
    void OnDestroy() override;

public:
    COMPONENT(GameInputButtonView, GameInputViewBase, FIELD(button), FIELD(updateText), FIELD(clickOnPress),
              OPERATION(OnButtonClick));

    /// Every drag that starts on the button, for the look area to turn the camera with.
    Event<PointerEventData> OnDragButton;

    void SetInteractOnPress(bool onPress) override;
    void ChangeIcon(Ref<Sprite> icon) override;
    void ChangeText(std::string text) override;
    void CanInteract(bool interactionAvailable) override;
    Ref<Button> GetButton() const { return button; }

    void OnButtonClick();
    void OnButtonPress(const PointerEventData& data);
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
};

/// A button that acts while held: `OnActionHold` at the press and at the end of every frame until the release.
class GameInputHoldButtonView : public View,
                                public virtual ::Tolbarrows::Game::Input::IGameInputView,
                                public IPointerDownHandler,
                                public IPointerUpHandler {
    Ref<Button> button;
    Ref<Text> updateText;
    bool clickOnPress = false;

protected:
    void Start() override;

public:
    COMPONENT(GameInputHoldButtonView, View, FIELD(button), FIELD(updateText), FIELD(clickOnPress),
              OPERATION(OnButtonClick));

    Event<> OnActionHold;
    Event<> OnActionEnd;

    /// Not supported: throws.
    Ref<::Engine::Transform> Transform() const override;
    bool Visible() const override { return View::Visible(); }
    bool InteractOnPress() const override { return clickOnPress; }
    void SetInteractOnPress(bool onPress) override { clickOnPress = onPress; }
    /// Not supported: throws.
    ::Tolbarrows::Game::Input::BidimensionalInput Input() const override;
    void SetInput(::Tolbarrows::Game::Input::BidimensionalInput value) override;
    void ChangeIcon(Ref<Sprite> icon) override;
    void ChangeText(std::string text) override;
    void ForceAction() override { OnActionBegin(); }
    void CanInteract(bool interactionAvailable) override;

    void OnButtonClick() { OnActionBegin(); }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    Task<> HoldRoutine();
};

class GameInputHintButtonView final : public GameInputButtonView,
                                      public virtual ::Tolbarrows::Game::Input::IGameInputHintButton {
public:
    COMPONENT(GameInputHintButtonView, GameInputButtonView);
};

class GameInputPlayCutsceneButtonView final : public GameInputButtonView, public virtual IPlayCutsceneView {
public:
    COMPONENT(GameInputPlayCutsceneButtonView, GameInputButtonView);
};

/// Hides its hint buttons when a checkable event is achieved and shows them when it fails, from the start of a game to
/// its end. The event's state at the start is not applied.
class ShowOrHideHintButtonOnAchieveCheckableEvent : public Component {
protected:
    List<Ref<GameInputHintButtonView>> hintButtonsToShow;
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IGameRestarter> gameRestarter;

    void Start() override;
    void OnDestroy() override;
    virtual void EventCheckableOnFail();

public:
    COMPONENT(ShowOrHideHintButtonOnAchieveCheckableEvent, Component, FIELD(hintButtonsToShow), FIELD(eventToCheckName),
              SERVICE(checkableEventsProvider), SERVICE(ctProvider), SERVICE(gameRestarter));

private:
    void SubscribeEvents();
    void UnsubscribeEvents();
    void EventCheckableOnAchieve();

    Ref<ICheckableSimpleEvent> checkedEvent;
};

} // namespace Tolbarrows::Views::Input
