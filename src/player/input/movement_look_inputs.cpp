#include "player/input/movement_look_inputs.h"

#include "ads/api/ads.h"
#include "app/api/session.h"
#include "cutscenes/api/cutscenes.h"
#include "player/api/player.h"
#include "player/input/button_views.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/input.h"

#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace Tolbarrows::Views::Input {

using ::Tolbarrows::Game::Input::BidimensionalInput;

namespace {

Vector3 ScreenCentre(SceneObject& element) {
    if (const Ref<RectTransform> rect = element.Find<RectTransform>()) {
        const auto corners = rect->WorldCorners();
        const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
        return {centre.x, centre.y, 0};
    }
    return element.Position();
}

/// Puts the knob under the finger, within a radius of 100 canvas units around the base, and answers its offset from
/// the base in canvas units divided by `divisor`. Knob and base share a parent scaled like the canvas.
BidimensionalInput PlaceKnob(SceneObject& knob, SceneObject& base, const Canvas& canvas, Vector3& startPosition,
                             Vector2 pointer, float divisor) {
    startPosition = ScreenCentre(base);
    const float scale = canvas.ScaleFactor();
    const int dx = static_cast<int>(pointer.x - startPosition.x);
    const int dy = static_cast<int>(pointer.y - startPosition.y);
    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const float radius = 100 * scale;
    Vector2 offset(static_cast<float>(dx), static_cast<float>(dy));
    if (distance > radius)
        offset = offset * (radius / distance);
    const Vector2 local = offset / scale;
    knob.SetLocalPosition(base.LocalPosition() + Vector3(local.x, local.y, 0));
    return {local.x / divisor, local.y / divisor};
}

/// The frame time at which a look motion turns the view by its value times the sensitivity times that time.
constexpr float lookMotionFrameSeconds = 1.0f / 60;

/// The camera turns by a look value times the frame time, which suits a held stick. The mouse and a drag give motion
/// instead: scaled by the frame time it stands for, the same motion turns the view as far at any frame rate, also in
/// a long first frame.
BidimensionalInput LookMotion(Vector2 motion) {
    const float frame = Time::DeltaTime();
    if (frame <= 0)
        return {};
    const float scale = lookMotionFrameSeconds / frame;
    return {motion.x * scale, motion.y * scale};
}

} // namespace

/// What both touch sticks share: a knob over its base, and the events that release it.
class TouchStickView : public View, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
protected:
    Ref<::Engine::Transform> joyStickTransform;
    Ref<::Engine::Transform> backgroundTransform;
    Vector3 startPosition{0};
    BidimensionalInput input;
    Ref<Canvas> canvasParent;
    Ref<IAdsIVCallbacks> adsIVCallbacks;
    Ref<IAdsRVCallbacks> adsRVCallbacks;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICutsceneManager> cutsceneManager;

    void Start() override {
        View::Start();
        if (!canvasParent)
            canvasParent = FindInParent<Canvas>();
        startPosition = ScreenCentre(*backgroundTransform);
    }
    BidimensionalInput Place(Vector2 pointer, float divisor) {
        return PlaceKnob(*joyStickTransform, *backgroundTransform, *canvasParent, startPosition, pointer, divisor);
    }
    void Recentre() { joyStickTransform->SetLocalPosition(backgroundTransform->LocalPosition()); }
    /// The game's end, cutscenes, the stick's own hide and the opening of an advert release it; with
    /// `advertEndsToo` also the advert's close and error.
    template <class Stick>
    void SubscribeReleases(Stick* stick, void (Stick::*release)(), bool advertEndsToo) {
        adsIVCallbacks->OnIVOpenedEvent.Subscribe(stick, release);
        adsRVCallbacks->OnRVOpenedEvent.Subscribe(stick, release);
        if (advertEndsToo) {
            adsIVCallbacks->OnIVClosedEvent.Subscribe(stick, release);
            adsIVCallbacks->OnIVErrorEvent.Subscribe(stick, release);
            adsRVCallbacks->OnRVClosedEvent.Subscribe(stick, release);
            adsRVCallbacks->OnRVErrorEvent.Subscribe(stick, release);
        }
        gameRestarter->OnEndGame.Subscribe(stick, release);
        if (cutsceneManager) {
            cutsceneManager->OnCutsceneBegin.Subscribe(stick, release);
            cutsceneManager->OnCutsceneEnd.Subscribe(stick, release);
        }
        OnHide.Subscribe(stick, release);
    }

public:
    COMPONENT(TouchStickView, View, FIELD(joyStickTransform), FIELD(backgroundTransform), FIELD(canvasParent),
              SERVICE(adsIVCallbacks), SERVICE(adsRVCallbacks), SERVICE(gameRestarter),
              OPTIONAL_SERVICE(cutsceneManager));

    BidimensionalInput Input() const { return input; }
    void SetInput(float horizontal, float vertical) { input = {horizontal, vertical}; }
    Ref<::Engine::RectTransform> RectTransform() const { return Find<::Engine::RectTransform>(); }
};

/// The touch movement stick. A value comes with each drag event; a resting finger keeps the last direction. Adverts,
/// cutscenes, the game's end and its own hide release it, so that a walking player stops.
class GameMovementInputMobile final : public TouchStickView,
                                      public virtual ::Tolbarrows::Game::Input::IGameMovementInputView {
protected:
    void Start() override {
        TouchStickView::Start();
        SubscribeReleases(this, &GameMovementInputMobile::ActionEnds, true);
    }

public:
    COMPONENT(GameMovementInputMobile, TouchStickView);

    Ref<::Engine::RectTransform> RectTransform() const override { return TouchStickView::RectTransform(); }
    bool Visible() const override { return View::Visible(); }
    BidimensionalInput Input() const override { return input; }
    void SetInput(float horizontal, float vertical) override { TouchStickView::SetInput(horizontal, vertical); }
    void SetToOrigin() override { ActionEnds(); }

    void OnPointerDown(const PointerEventData&) override {}
    void OnPointerUp(const PointerEventData&) override { ActionEnds(); }
    void OnDrag(const PointerEventData& data) override {
        input = Place(data.position, 100);
        OnActionBegin();
    }

private:
    void ActionEnds() {
        Recentre();
        OnActionEnd();
    }
};

/// The touch look stick: the value is re-sent every frame while a finger holds it, so the view keeps turning. Every
/// release, whatever caused it, stops the turning.
class GameLookInputMobileJoystick final : public TouchStickView,
                                          public virtual ::Tolbarrows::Game::Input::IGameLookInputView {
    bool available = false;
    int joystickAccuracy = 50;
    bool doInputLook = false;
    PointerEventData lastEventData;

protected:
    void Start() override {
        TouchStickView::Start();
        SubscribeReleases(this, &GameLookInputMobileJoystick::SetToOrigin, false);
    }
    void Update() override {
        if (!doInputLook)
            return;
        input = Place(lastEventData.position, static_cast<float>(joystickAccuracy));
        OnActionBegin();
    }
    void OnDestroy() override { doInputLook = false; }

public:
    COMPONENT(GameLookInputMobileJoystick, TouchStickView, FIELD(joystickAccuracy));

    Event<> OnActionEnd;

    using View::Hide;
    using View::Show;
    Task<> Show(CancellationToken token) override {
        available = true;
        co_await View::Show(token);
    }
    Task<> Hide(CancellationToken token) override {
        available = false;
        co_await View::Hide(token);
    }

    void OnPointerDown(const PointerEventData& data) override {
        lastEventData = data;
        doInputLook = true;
    }
    void OnPointerUp(const PointerEventData&) override { SetToOrigin(); }
    void OnDrag(const PointerEventData& data) override { lastEventData = data; }

    bool Visible() const override { return View::Visible(); }
    bool Available() const override { return available; }
    void SetAvailable(bool value) override { available = value; }
    BidimensionalInput Input() const override { return input; }
    void SetInput(float horizontal, float vertical) override { TouchStickView::SetInput(horizontal, vertical); }

    void SetToOrigin() {
        doInputLook = false;
        Recentre();
        OnActionEnd();
    }
};

void GameLookInputMobile::OnDrag(const PointerEventData& data) {
    input = LookMotion((data.position - initialDragPosition) * dragScale);
    player->PlayerCamera()->MoveCamera(input);
    initialDragPosition = data.position;
}

Ref<::Engine::RectTransform> GameMovementInputPC::RectTransform() const {
    return Find<::Engine::RectTransform>();
}

void GameMovementInputPC::Update() {
    // By the share of the frame that each key was down: a press that began or ended partway through a late frame, or
    // a tap between two frames, walks for as long as it was held, neither more nor less.
    const auto held = [](Key key) { return UserInput::GetKeyHeldShare(key); };
    // Of two opposite keys, D and W win, as they always have.
    const float right = held(Key::D) > 0 ? held(Key::D) : -held(Key::A);
    const float forward = held(Key::W) > 0 ? held(Key::W) : -held(Key::S);
    const bool horizontal = held(Key::A) > 0 || held(Key::D) > 0;
    const bool vertical = held(Key::W) > 0 || held(Key::S) > 0;
    input.horizontal = horizontal ? right : 0;
    input.vertical = vertical ? forward : 0;
    if (vertical || horizontal)
        OnActionBegin();
    else
        OnActionEnd();
}

Task<> GameLookInputPC::Show(CancellationToken token) {
    available = true;
    co_await View::Show(token);
}

Task<> GameLookInputPC::Hide(CancellationToken token) {
    available = false;
    co_await View::Hide(token);
}

void GameLookInputPC::SetInput(float horizontal, float vertical) {
    Log::Info(fmt::format("New Input Vertical={0}, Horizontal ={1}", vertical, horizontal));
    input = {horizontal, vertical};
}

void GameLookInputPC::Update() {
    const float x = UserInput::GetAxis("Mouse X");
    const float y = UserInput::GetAxis("Mouse Y");
    if (!available || (x == 0 && y == 0))
        return;
    input = LookMotion(Vector2(x, y) * 25.0f);
    OnActionBegin();
}

} // namespace Tolbarrows::Views::Input
