/*
 * Turns key presses and screen taps into the OnActionBegin event that input actions listen to. The
 * plain key view raises it directly, while the two screen views first cast a ray from the player's
 * camera through CheckInteraction and go on only if it selected something. They clear the
 * selection once the event has been raised.
 */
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
    // A press while canInteract is false is lost, not raised later when interaction is allowed
    // again.
    if (UserInput::GetKeyDown(key) && canInteract)
        OnActionBegin();
}

void GameInputKeyboardView::ChangeIcon(Ref<Sprite> sprite) {
    if (icon && icon->GetSprite() != sprite)
        icon->SetSprite(sprite);
}

void GameInputKeyboardView::ChangeText(std::string text) {
    if (updateText)
        updateText->SetText(std::move(text));
}

/// The puzzle-skip key.
class GameInputCheatButtonKeyboardView final : public CheaterInputView<GameInputKeyboardView> {
public:
    COMPONENT(GameInputCheatButtonKeyboardView, GameInputKeyboardView, SERVICE(checkableEventsProvider),
              FIELD(checkableEventName));
};

namespace {

/// Hands the selectable under a screen point to the player's selector, or clears the selection.
bool CheckInteraction(IPlayer& player, Vector2 screenPoint, float distance, LayerMask mask, bool requireActive) {
    const Ray ray = player.PlayerCamera()->Camera()->ScreenPointToRay(screenPoint);
    const Ref<IItemsSelector> selector = player.ItemsSelector();
    Ref<ISelectable> selectable;
    // The candidate stays null on a miss, on a hit without an object and on an object without
    // ISelectable; all three end in UnselectItem below.
    if (const auto hit = Physics::Raycast(ray, distance, mask))
        selectable = hit->object ? hit->object->Find<ISelectable>() : nullptr;
    if (selectable && (!requireActive || selectable->IsActive())) {
        selector->SelectItem(selectable);
        return true;
    }
    // Failure is not neutral: it also clears whatever was selected before this press or tap.
    selector->UnselectItem();
    return false;
}

} // namespace

/// A key that selects the object under a screen marker and raises its action while that object is selected.
class GameInputKeyboardScreenView final : public GameInputViewBase {
    Key key = Key::None;
    Ref<Image> icon;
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
            // The midpoint of two opposite corners is the rectangle's centre: (100, 200) and (300,
            // 260) give (200, 230). A marker without a RectTransform is taken at its position
            // instead.
            const auto corners = rect->WorldCorners();
            point = (corners[0] + corners[2]) * 0.5f;
        }
        // Passing false admits a selectable whose IsActive is false; the tap view below passes
        // true and rejects it.
        if (CheckInteraction(*player, point, interactDistace, inputLayerMask, false)) {
            // The event has to come before UnselectItem, so that its listeners still find the
            // object selected.
            OnActionBegin();
            player->ItemsSelector()->UnselectItem();
        }
    }

public:
    COMPONENT(GameInputKeyboardScreenView, GameInputViewBase, FIELD(key), FIELD(icon), FIELD(centerPoint),
              FIELD(interactDistace), FIELD(updateText), FIELD(inputLayerMask), SERVICE(player));

    void ChangeIcon(Ref<Sprite> sprite) override {
        if (icon && icon->GetSprite() != sprite)
            icon->SetSprite(sprite);
    }
    void ChangeText(std::string text) override {
        if (updateText)
            updateText->SetText(std::move(text));
    }
    // The flag is ignored, so unlike GameInputKeyboardView this key cannot be switched off through
    // CanInteract.
    void CanInteract(bool) override {}
};

/// A tap anywhere on it selects the object under the finger and raises its action while that object is selected.
class GameInputScreenView final : public GameInputViewBase, public IPointerDownHandler {
    Ref<IPlayer> player;
    float interactDistance = 0;
    LayerMask inputLayerMask;

public:
    COMPONENT(GameInputScreenView, GameInputViewBase, FIELD(interactDistance), FIELD(inputLayerMask), SERVICE(player));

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

    void ChangeIcon(Ref<Sprite>) override {}
    void ChangeText(std::string) override {}
    // Taps stay live whatever is passed; only the ray's distance, the layer mask and the
    // selectable's IsActive decide whether one counts.
    void CanInteract(bool) override {}
};

} // namespace Tolbarrows::Views::Input
