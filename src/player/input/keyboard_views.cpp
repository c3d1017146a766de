#include "player/input/keyboard_views.h"

#include "interaction/api/selection.h"
#include "player/api/hands.h"
#include "state/api/checkable_events.h"

#include "platform/canvas/pointer.h"
#include "platform/canvas/rect_transform.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace Tolbarrows::Views::Input {

using ::Tolbarrows::Game::Input::BidimensionalInput;

void GameInputKeyboardView::Start() {
    View::Start();
    if (!updateText)
        updateText = FindInChildren<Text>(true);
}

void GameInputKeyboardView::Update() {
    if (UserInput::GetKeyDown(key) && canInteract)
        OnActionBegin();
}

Ref<::Engine::Transform> GameInputKeyboardView::Transform() const {
    return &Owner();
}

void GameInputKeyboardView::ChangeIcon(Ref<Sprite> sprite) {
    if (icon && icon->GetSprite() != sprite)
        icon->SetSprite(sprite);
}

void GameInputKeyboardView::ChangeText(std::string text) {
    if (updateText)
        updateText->SetText(std::move(text));
}

/// The puzzle-skip key: its named checkable event tells others whether it is on screen.
class GameInputCheatButtonKeyboardView final : public GameInputKeyboardView,
                                               public virtual ::Tolbarrows::Game::Input::IGameInputCheatButton {
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    std::string checkableEventName;

public:
    COMPONENT(GameInputCheatButtonKeyboardView, GameInputKeyboardView, SERVICE(checkableEventsProvider),
              FIELD(checkableEventName));

    using View::Hide;
    using View::Show;
    Task<> Show(CancellationToken token) override {
        checkableEventsProvider->GetCheckableEvent(checkableEventName)->Achieve();
        co_await View::Show(token);
    }
    Task<> Hide(CancellationToken token) override {
        checkableEventsProvider->GetCheckableEvent(checkableEventName)->Fail();
        co_await View::Hide(token);
    }
};

namespace {

/// Hands the selectable under a screen point to the player's selector, or clears the selection.
bool CheckInteraction(IPlayer& player, Vector2 screenPoint, float distance, LayerMask mask, bool requireActive) {
    const Ray ray = player.PlayerCamera()->Camera()->ScreenPointToRay(screenPoint);
    const Ref<IItemsSelector> selector = player.ItemsSelector();
    Ref<ISelectable> selectable;
    if (const auto hit = Physics::Raycast(ray, distance, mask))
        selectable = hit->object ? hit->object->Find<ISelectable>() : nullptr;
    if (selectable && (!requireActive || selectable->IsActive())) {
        selector->SelectItem(selectable);
        return true;
    }
    selector->UnselectItem();
    return false;
}

} // namespace

/// A key that selects the object under a screen marker and raises its action while that object is selected.
class GameInputKeyboardScreenView final : public View, public virtual ::Tolbarrows::Game::Input::IGameInputView {
    Key key = Key::None;
    Ref<Image> icon;
    BidimensionalInput input;
    bool clickOnPress = false;
    Ref<::Engine::Transform> centerPoint;
    float interactDistace = 0;
    Ref<Text> updateText;
    LayerMask inputLayerMask;
    Ref<IPlayer> player;

protected:
    void Start() override {
        View::Start();
        if (!updateText)
            updateText = FindInChildren<Text>(true);
    }
    void Update() override {
        if (!UserInput::GetKeyDown(key))
            return;
        Vector2 point(centerPoint->Position());
        if (const Ref<RectTransform> rect = centerPoint->Find<RectTransform>()) {
            const auto corners = rect->WorldCorners();
            point = (corners[0] + corners[2]) * 0.5f;
        }
        if (CheckInteraction(*player, point, interactDistace, inputLayerMask, false)) {
            OnActionBegin();
            player->ItemsSelector()->UnselectItem();
        }
    }

public:
    COMPONENT(GameInputKeyboardScreenView, View, FIELD(key), FIELD(icon), FIELD(centerPoint), FIELD(interactDistace),
              FIELD(updateText), FIELD(inputLayerMask), SERVICE(player));

    Ref<::Engine::Transform> Transform() const override { return &Owner(); }
    bool Visible() const override { return View::Visible(); }
    bool InteractOnPress() const override { return clickOnPress; }
    void SetInteractOnPress(bool onPress) override { clickOnPress = onPress; }
    BidimensionalInput Input() const override { return input; }
    void SetInput(BidimensionalInput value) override { input = value; }
    void ChangeIcon(Ref<Sprite> sprite) override {
        if (icon && icon->GetSprite() != sprite)
            icon->SetSprite(sprite);
    }
    void ChangeText(std::string text) override {
        if (updateText)
            updateText->SetText(std::move(text));
    }
    void ForceAction() override { OnActionBegin(); }
    void CanInteract(bool) override {}
};

/// A tap anywhere on it selects the object under the finger and raises its action while that object is selected.
class GameInputScreenView final : public View,
                                  public virtual ::Tolbarrows::Game::Input::IGameInputView,
                                  public IPointerDownHandler {
    bool clickOnPress = false;
    BidimensionalInput input;
    Ref<IPlayer> player;
    float interactDistance = 0;
    LayerMask inputLayerMask;

public:
    COMPONENT(GameInputScreenView, View, FIELD(interactDistance), FIELD(inputLayerMask), SERVICE(player));

    void OnClickScreen(Vector2 screenPoint) {
        if (!CheckInteraction(*player, screenPoint, interactDistance, inputLayerMask, true))
            return;
        OnActionBegin();
        player->ItemsSelector()->UnselectItem();
    }
    void OnPointerDown(const PointerEventData& data) override {
        Log::Info("Clickar la pantalla!");
        OnClickScreen(data.position);
    }

    Ref<::Engine::Transform> Transform() const override { return &Owner(); }
    bool Visible() const override { return View::Visible(); }
    bool InteractOnPress() const override { return clickOnPress; }
    void SetInteractOnPress(bool onPress) override { clickOnPress = onPress; }
    BidimensionalInput Input() const override { return input; }
    void SetInput(BidimensionalInput value) override { input = value; }
    void ChangeIcon(Ref<Sprite>) override {}
    void ChangeText(std::string) override {}
    void ForceAction() override { OnActionBegin(); }
    void CanInteract(bool) override {}
};

} // namespace Tolbarrows::Views::Input
