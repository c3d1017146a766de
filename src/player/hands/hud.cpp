/*
 * Draws one marker as a View whose showing and hiding are scale tweens with their own easing
 * curves and durations. Show and Hide are handed to View, while ShowTween and HideTween supply the
 * animation; position and opacity are set from outside through Transform and SetOpacity. Awake has
 * to run before Transform returns anything.
 */
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "player/api/hands.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Player {

/// One preview marker on the HUD: an icon and a label that grow in and shrink away.
class HUD final : public ::Tolbarrows::Views::View, public virtual IHUD {
    Ref<Image> icon;
    Ref<Text> textMesh;
    Curve appearEase = Curve::Linear(0, 0, 1, 1);
    Curve disappearEase = Curve::Linear(0, 0, 1, 1);
    float appearDuration = 0.2f;
    float disappearDuration = 0.2f;

public:
    COMPONENT(HUD, View, FIELD(icon), FIELD(textMesh), FIELD(appearEase), FIELD(disappearEase), FIELD(appearDuration),
              FIELD(disappearDuration));

    Task<> Show(CancellationToken token) override { return View::Show(token); }
    Task<> Hide(CancellationToken token) override { return View::Hide(token); }
    Ref<Image> Icon() const override { return icon; }
    void SetIcon(Ref<Image> value) override { icon = value; }
    Ref<Text> TextLabel() const override { return textMesh; }
    void SetTextLabel(Ref<Text> label) override { textMesh = label; }
    Ref<::Engine::Transform> Transform() const override { return ownTransform; }
    // Does nothing when the marker has no canvas group.
    void SetOpacity(float opacityValue) override {
        if (const Ref<::Engine::CanvasGroup> group = CanvasGroup())
            group->SetAlpha(opacityValue);
    }

protected:
    void Awake() override {
        ownTransform = Owner();
        View::Awake();
    }

    // The durations asked of the view are not used: the marker has its own.
    Tween ShowTween(float) override {
        // The marker may be inactive, so it is switched on first and then grown from zero to full
        // size, whatever scale it had before.
        Owner().SetActive(true);
        Owner().SetLocalScale(Vector3(0));
        return Tweens::Scale(Owner(), Vector3(1), appearDuration).SetEase(appearEase);
    }
    // Shrinks to a fifth of full size, not to zero, and does not itself deactivate the object.
    Tween HideTween(float) override {
        return Tweens::Scale(Owner(), Vector3(0.2f), disappearDuration).SetEase(disappearEase);
    }

private:
    Ref<::Engine::Transform> ownTransform;
};

} // namespace Tolbarrows::Game::Player
