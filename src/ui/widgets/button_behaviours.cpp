/*
 * Turns input on buttons and toggles into single actions through small components. Two families
 * differ in timing: the click family finds the button of its own object when it wakes and listens
 * for completed clicks, while the pointer family receives pointer down and up directly. Derived
 * classes override one hook and take the rest from their fields and services. Slides and turns go
 * through two shared helpers that stop an element's earlier tweens first. The icon layout and the
 * animation player act on waking and enabling instead of on input.
 */
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/scene_loader.h"
#include "hints/api/hints.h"
#include "interaction/api/interactable.h"
#include "platform/animation/animator.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/canvas/graphic.h"
#include "state/api/checkable_events.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"

namespace Tolbarrows::UI {

/// A click of the button on its own object runs `DoOnClickButton`; without a button nothing happens.
class OnClickButton : public Component {
protected:
    Ref<Button> myButton;

public:
    COMPONENT(OnClickButton, Component);

protected:
    // A derived class that overrides this must call it, or its clicks are lost.
    void Awake() override {
        myButton = Find<Button>();
        if (myButton)
            myButton->onClick.Subscribe(this, &OnClickButton::DoOnClickButton);
    }
    virtual void DoOnClickButton() = 0;
};

/// Lays out a button's icon and label: without a picture the icon is hidden and the label keeps the whole width;
/// with one the label starts after it.
class ButtonIconLayout final : public Component {
    Ref<Image> icon;
    Ref<RectTransform> label;
    float labelStart = 84;

public:
    COMPONENT(ButtonIconLayout, Component, FIELD(icon), FIELD(label), FIELD(labelStart));

protected:
    void Awake() override {
        if (!icon || !label)
            return;
        // The label is not touched in this case, so it must already be laid out at full width.
        if (!icon->GetSprite()) {
            icon->Owner().SetActive(false);
            return;
        }
        // Only the left edge moves: with the default start, offsets of (10, 6) become (84, 6).
        label->SetOffsetMin({labelStart, label->OffsetMin().y});
    }
};

/// Opens the hint diary.
class OpenHintsMenuOnClickButton final : public OnClickButton {
    Ref<IHintsManager> hintsManager;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(OpenHintsMenuOnClickButton, OnClickButton, SERVICE(hintsManager), SERVICE(ctProvider));

protected:
    void DoOnClickButton() override { Detach(hintsManager->OpenHintsMenu(ctProvider->GetToken())); }
};

// Achieves one event, looked up by name at each click, so the provider must have an event of that
// name.
class AchieveCheckableEventOnClickButton final : public OnClickButton {
    std::string checkableEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnClickButton, OnClickButton, FIELD(checkableEventName),
              SERVICE(checkableEventsProvider));

protected:
    void DoOnClickButton() override { checkableEventsProvider->GetCheckableEvent(checkableEventName)->Achieve(); }
};

// Starts the interaction without waiting for it; nothing here holds back a second click while the
// first still runs.
class InteractInteractableOnClickButton final : public OnClickButton {
    Ref<IInteractable> interactable;
    Ref<ICancellationTokenProvider> ct;

public:
    COMPONENT(InteractInteractableOnClickButton, OnClickButton, FIELD(interactable), SERVICE(ct));

protected:
    void DoOnClickButton() override { Detach(interactable->Interact(ct->GetToken())); }
};

/// Without a delay the sound plays with its own volume and pitch; after a delay at volume 1 and pitch 1.
class PlaySoundOnClick final : public OnClickButton {
    std::string audioName;
    // Compared with zero exactly, so even 0.01 takes the delayed call with its fixed volume and
    // pitch.
    float delay = 0;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnClick, OnClickButton, FIELD(audioName), FIELD(delay), SERVICE(audioProvider));

protected:
    void DoOnClickButton() override {
        if (!audioProvider)
            return;
        if (delay == 0)
            audioProvider->PlaySound(audioName);
        else
            audioProvider->PlaySound(audioName, 1, 1, delay);
    }
};

/// Listens to the button of its own object from creation to destruction.
class ClickListener : public Component {
public:
    COMPONENT(ClickListener, Component);

protected:
    void Awake() override {
        // The button is not kept, so a derived class that needs it must find it again.
        if (const Ref<Button> button = Find<Button>())
            button->onClick.Subscribe(this, &ClickListener::OnClick);
    }
    virtual void OnClick() = 0;
};

// Switches off one assigned object. If that object holds this button, the button goes with it, and
// something else must switch it on again.
class DisableObjectOnClick final : public ClickListener {
    Ref<SceneObject> objectToDisable;

public:
    COMPONENT(DisableObjectOnClick, ClickListener, FIELD(objectToDisable));

protected:
    void OnClick() override { objectToDisable->SetActive(false); }
};

// Fades the named sound out instead of cutting it off.
class StopSoundOnClick final : public ClickListener {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(StopSoundOnClick, ClickListener, FIELD(audioName), SERVICE(audioProvider));

protected:
    void OnClick() override { audioProvider->StopSoundWithFade(audioName, 1); }
};

/// Keeps the name of an analytics event for its button; a click sends nothing.
class SendAnalyticsEventOnClick final : public ClickListener {
    std::string eventName;

public:
    COMPONENT(SendAnalyticsEventOnClick, ClickListener, FIELD(eventName));

protected:
    void OnClick() override {}
};

/// Plays a sound each time the toggle of its object turns on.
class PlaySoundOnClickCheckbox final : public Component {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnClickCheckbox, Component, FIELD(audioName), SERVICE(audioProvider));

protected:
    void Start() override {
        if (const Ref<Toggle> toggle = Find<Toggle>())
            toggle->OnValueChanged.Subscribe(this, [this](bool on) {
                if (on)
                    audioProvider->PlaySound(audioName);
            });
    }
};

} // namespace Tolbarrows::UI

namespace Tolbarrows::UI::Utilities {

// Uses its own duration in place of the view's hide time, so the default of 0 leaves no visible
// fade. A view already hidden or hiding is left as it is.
class HideOnClickButton final : public OnClickButton {
    Ref<View> view;
    float duration = 0;
    Ref<ICancellationTokenProvider> ct;

public:
    COMPONENT(HideOnClickButton, OnClickButton, FIELD(view), FIELD(duration), SERVICE(ct));

protected:
    void DoOnClickButton() override { Detach(view->Hide(duration, ct->GetToken())); }
};

} // namespace Tolbarrows::UI::Utilities

namespace Tolbarrows::UI::Widgets {

namespace {
/// No button on the object, or one whose own switch is on.
bool MayPress(const Component& component) {
    // Pointer events reach a component even when the button is switched off, so the switch has to
    // be asked here.
    const Ref<Button> button = component.Find<Button>();
    return !button || button->Interactable();
}

void MoveTo(Ref<RectTransform> rectTransform, Vector2 position, float duration) {
    // Keeps two slides from pulling at one element. It also ends a turn begun by RotateTo, which
    // files its tween under the same element. The new slide takes the full duration, even over a
    // shorter remaining way.
    Tweens::Kill(rectTransform);
    Tweens::AnchorPosition(rectTransform, position, duration).SetUnscaled();
}

void RotateTo(Ref<RectTransform> rectTransform, Vector3 degrees, float duration) {
    // Tweens may be filed under the element or under its object, so both are stopped. The new turn
    // runs on the object but is filed under the element, where the next slide or turn will look
    // for it.
    Tweens::Kill(rectTransform);
    Tweens::Kill(rectTransform->Owner());
    Tweens::LocalRotate(rectTransform->Owner(), degrees, duration).SetTarget(rectTransform).SetUnscaled();
}
} // namespace

/// Acts on pointer down, before a click completes, unless the button's own switch is off.
class OnPressButton : public Component, public IPointerDownHandler {
public:
    COMPONENT(OnPressButton, Component);

    void OnPointerDown(const PointerEventData&) override {
        if (MayPress(*this))
            OnPressed();
    }
    // Acts without a pointer event and skips the test of the button's switch.
    void DoOnPressed() { OnPressed(); }

protected:
    virtual void OnPressed() = 0;
};

// The switch is asked at release, not at press: a button turned off while held down does not act
// when let go.
class OnReleaseButton : public Component, public IPointerUpHandler {
public:
    COMPONENT(OnReleaseButton, Component);

    void OnPointerUp(const PointerEventData&) override {
        if (MayPress(*this))
            OnReleased();
    }

protected:
    virtual void OnReleased() = 0;
};

/// Acts on every pointer down and up, whatever the button's switch.
class OnPressReleaseButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    COMPONENT(OnPressReleaseButton, Component);

    void OnPointerDown(const PointerEventData&) override { OnPressed(); }
    void OnPointerUp(const PointerEventData&) override { OnReleased(); }

protected:
    virtual void OnPressed() = 0;
    virtual void OnReleased() = 0;
};

// An animation that waits to be called, so a press can start it without knowing its kind.
class DoAnimation : public Component {
public:
    COMPONENT(DoAnimation, Component);

    virtual void DoAnim() = 0;
};

// Closes on pointer down already, so sliding off the button before letting go does not take it
// back.
class CloseMainMenuGameOnPressButton final : public OnPressButton {
    Ref<IMainMenu> mainMenu;

public:
    COMPONENT(CloseMainMenuGameOnPressButton, OnPressButton, FIELD(mainMenu));

protected:
    void OnPressed() override { mainMenu->CloseGame(); }
};

/// Announces the scene, then loads it in place of all open scenes.
class LoadSceneOnPressButton final : public OnPressButton {
    std::string sceneToLoad;
    Ref<ISceneLoaderService> sceneLoader;

public:
    COMPONENT(LoadSceneOnPressButton, OnPressButton, FIELD(sceneToLoad), SERVICE(sceneLoader));

protected:
    void OnPressed() override {
        // Must come first, because a single-mode load removes the scene that holds this button.
        sceneLoader->BeforeLoadScene(sceneToLoad);
        Detach(Scenes::Load(sceneToLoad, LoadSceneMode::Single));
    }
};

/// Slides an element on unscaled time, so it also moves in the pause menu; a second press starts from where it is.
class MoveToOnPressButton final : public OnPressButton {
    Ref<RectTransform> rectTransform;
    // Used as an anchored position, measured from the element's anchors, despite the name.
    Vector2 toLocalPosition{0, 0};
    float animDuration = 0;

public:
    COMPONENT(MoveToOnPressButton, OnPressButton, FIELD(rectTransform), FIELD(toLocalPosition), FIELD(animDuration),
              OPERATION(DoOnPressed));

protected:
    void OnPressed() override { MoveTo(rectTransform, toLocalPosition, animDuration); }
};

// The counterpart for letting go. With a press slide on the same element, a quick tap turns it
// round wherever it is, because the helper stops the first slide.
class MoveToOnReleaseButton final : public OnReleaseButton {
    Ref<RectTransform> rectTransform;
    Vector2 toLocalPosition{0, 0};
    float animDuration = 0;

public:
    COMPONENT(MoveToOnReleaseButton, OnReleaseButton, FIELD(rectTransform), FIELD(toLocalPosition), FIELD(animDuration),
              OPERATION(DoReleased));

    // Like DoOnPressed on the press side, this skips the test of the button's switch.
    void DoReleased() { OnReleased(); }

protected:
    void OnReleased() override { MoveTo(rectTransform, toLocalPosition, animDuration); }
};

// The target is an absolute local rotation in degrees: once the element stands at it, another
// press turns nothing.
class RotateToOnPressButton final : public OnPressButton {
    Ref<RectTransform> rectTransform;
    Vector3 toLocalRotation{0, 0, 0};
    float animDuration = 0;

public:
    COMPONENT(RotateToOnPressButton, OnPressButton, FIELD(rectTransform), FIELD(toLocalRotation), FIELD(animDuration));

protected:
    void OnPressed() override { RotateTo(rectTransform, toLocalRotation, animDuration); }
};

// Calls the listed animations in list order. DoRotate only starts its tween and returns, so
// several can run together; if two turn the same element, the later one wins.
class DoOnPressButton final : public OnPressButton {
    List<Ref<DoAnimation>> buttonsToCall;

public:
    COMPONENT(DoOnPressButton, OnPressButton, FIELD(buttonsToCall));

protected:
    void OnPressed() override {
        for (const Ref<DoAnimation>& animation : buttonsToCall)
            animation->DoAnim();
    }
};

// Like HideOnClickButton, but the view starts to hide on pointer down, before the click completes.
class HideOnPressButton final : public OnPressButton {
    Ref<View> view;
    float duration = 0;
    Ref<ICancellationTokenProvider> ct;

public:
    COMPONENT(HideOnPressButton, OnPressButton, FIELD(view), FIELD(duration), SERVICE(ct));

protected:
    void OnPressed() override { Detach(view->Hide(duration, ct->GetToken())); }
};

// Turns an element when called. It listens to no input itself, so a component such as
// DoOnPressButton must have it in its list.
class DoRotate final : public DoAnimation {
    Ref<RectTransform> rectTransform;
    Vector3 toLocalRotation{0, 0, 0};
    float animDuration = 0;

public:
    COMPONENT(DoRotate, DoAnimation, FIELD(rectTransform), FIELD(toLocalRotation), FIELD(animDuration));

    void DoAnim() override { RotateTo(rectTransform, toLocalRotation, animDuration); }
};

} // namespace Tolbarrows::UI::Widgets

/// Plays its animator's state from the start each time it is enabled.
class PlayAnimationOnEnable final : public Engine::Component {
    Engine::Ref<Engine::Animator> animator;
    std::string animationToRun;
    // Minus one means that the number has not been worked out yet.
    int m_hashAnimation = -1;

public:
    COMPONENT(PlayAnimationOnEnable, Component, FIELD(animator), FIELD(animationToRun));

    int HashAnimation() {
        // The mask clears the sign bit, so the number lies between 0 and 2147483647 and cannot be
        // mistaken for the -1 marker. A standard hash need only agree within one run of the
        // program, so the number must not be saved.
        if (m_hashAnimation == -1)
            m_hashAnimation = static_cast<int>(std::hash<std::string>{}(animationToRun) & 0x7fffffff);
        return m_hashAnimation;
    }

protected:
    void OnEnable() override {
        HashAnimation();
        animator->Play(animationToRun);
    }
};
