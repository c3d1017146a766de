/*
 * Shows short-lived notifications that put themselves away: a show method fills in the content,
 * starts the movement and leaves the lifetime to DisplayFor of the base class. When that time is
 * over, DisplayFor calls Leave, which calls the virtual HideNotification, so the picture variant
 * leaves in its own way by the same path. Both variants share `showing`, which a show sets and a
 * hide clears.
 */
#include "app/api/cancellation.h"
#include "platform/canvas/canvas_tweens.h"
#include "ui/api/messages.h"
#include "ui/hud/timed_view.h"

namespace Tolbarrows::Views {

/// A panel that slides from its hidden marker to its shown one, stays for a lifetime of real time and slides back.
/// A notification while one is out replaces its text and restarts the lifetime.
class GameNotificationView : public TimedView, public virtual IGameNotificationView {
protected:
    Ref<Text> textMesh;
    Ref<RectTransform> notification;
    Ref<RectTransform> showPosition;
    float showDuration = 0.5f;
    Ref<RectTransform> hidePosition;
    float hideDuration = 0.5f;
    // True from the start of a show until a hide begins, not until the hide has ended.
    bool showing = false;

public:
    COMPONENT(GameNotificationView, TimedView, FIELD(textMesh), FIELD(notification), FIELD(showPosition),
              FIELD(showDuration), FIELD(hidePosition), FIELD(hideDuration));

    void SetNotificationMessage(std::string message) override { textMesh->SetText(std::move(message)); }

    Task<> ShowNotification(std::string text, float lifetimeSeconds, CancellationToken token) override {
        showing = true;
        Detach(View::Show(token));
        textMesh->SetText(std::move(text));
        co_await AwaitAsync(Tweens::Move(notification->Owner(), showPosition->Owner().Position(), showDuration), token);
        // The lifetime counts from after the slide: with 0.5 seconds of slide and a lifetime of 3,
        // the panel turns back no sooner than about 3.5 seconds after the call, unless ended
        // early.
        co_await DisplayFor(lifetimeSeconds, token);
    }

    Task<> HideNotification(float hideSeconds, CancellationToken token) override {
        if (!showing)
            co_return;
        // Cleared before the first wait, so that a second hide during the slide returns at once.
        showing = false;
        co_await AwaitAsync(Tweens::Move(notification->Owner(), hidePosition->Owner().Position(), hideSeconds), token);
        co_await View::Hide(token);
    }

protected:
    Task<> Leave(CancellationToken token) override { co_await HideNotification(hideDuration, token); }
};

/// A panel with a picture that rises 100 units from its spawn place and fades out at the end of its lifetime.
class GameHUDNotificationView : public GameNotificationView, public virtual IGameHudNotificationView {
protected:
    Ref<RectTransform> spawnPosition;
    Ref<Image> notificationImage;
    Ref<RectTransform> notificationMessageContainer;
    Ease ease = Ease::OutCirc;
    Ref<SceneObject> bonus;

public:
    COMPONENT(GameHUDNotificationView, GameNotificationView, FIELD(spawnPosition), FIELD(notificationImage),
              FIELD(notificationMessageContainer), FIELD(ease), FIELD(bonus));

    using GameNotificationView::ShowNotification;
    // Waits for neither the rise nor the lifetime, unlike the overload without a picture: both run
    // on after the task completes.
    Task<> ShowNotification(std::string text, float lifetimeSeconds, Ref<Sprite> picture,
                            CancellationToken token) override {
        showing = true;
        Detach(View::Show(showDuration, token));
        textMesh->SetText(std::move(text));
        notificationImage->SetSprite(picture);
        // A rise still under way would go on moving the panel after the reset below.
        Tweens::Kill(notification);
        // Read from the marker and not from the panel, so that repeated notifications do not
        // climb: a marker at y 40 gives a rise from 40 to 140 each time.
        const Vector2 start = spawnPosition->AnchoredPosition();
        notification->SetAnchoredPosition(start);
        Tweens::AnchorPosition(notification, {start.x, start.y + 100}, showDuration).SetEase(ease);
        notificationMessageContainer->ForceRebuildLayout();
        Detach(DisplayFor(lifetimeSeconds, token));
        co_return;
    }

    void ShowBonusNotification() override {
        if (!bonus->ActiveSelf())
            bonus->SetActive(true);
    }

    // The seconds passed in are ignored, as this panel does not slide back.
    Task<> HideNotification(float, CancellationToken token) override {
        if (!showing)
            co_return;
        showing = false;
        co_await View::Hide(token);
        // Switched off after the hide is awaited, so the bonus stays with the panel while it
        // leaves.
        if (bonus && bonus->ActiveSelf())
            bonus->SetActive(false);
    }
};

class GameHUDNotificationMessageView final : public GameHUDNotificationView,
                                             public virtual IGameHudMessageNotificationView {
public:
    COMPONENT(GameHUDNotificationMessageView, GameHUDNotificationView);
};

} // namespace Tolbarrows::Views
