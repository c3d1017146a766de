#include "ui/api/canvas_root.h"

#include "platform/canvas/graphic.h"
#include "ui/api/transparency.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

/// The one canvas root of the container, made from a designer template.
class CanvasRoot final : public Component, public virtual ICanvasRoot {
    Ref<::Engine::Canvas> canvas;
    Ref<RectTransform> centerPoint;
    Ref<Image> holdingInteractionImage;
    Ref<Image> hudsImage;
    List<Ref<View>> gameViews;

public:
    COMPONENT(CanvasRoot, Component, FIELD(canvas), FIELD(centerPoint), FIELD(holdingInteractionImage),
              FIELD(hudsImage), FIELD(gameViews));

    List<Ref<View>> GameViews() const override { return gameViews; }
    Ref<RectTransform> CenterPoint() const override { return centerPoint; }
    Ref<Image> HoldingInteractionImage() const override { return holdingInteractionImage; }
    Ref<Image> HudsImage() const override { return hudsImage; }
    Ref<::Engine::Canvas> Canvas() const override { return canvas; }
    void HideCenterPoint() override { SetCenterPoint(false); }
    void ShowCenterPoint() override { SetCenterPoint(true); }

protected:
    void Awake() override { HideCenterPoint(); }

private:
    void SetCenterPoint(bool shown) {
        if (centerPoint)
            if (const Ref<Image> image = centerPoint->Find<Image>())
                image->EnableComponent(shown);
    }
};

/// Keeps its group at 1 minus the "Transparency" setting, apart from the groups above it.
class CanvasGroupTransparentable final : public Component, public virtual ITransparentable {
    Ref<ISettings> settings;
    Ref<::Engine::CanvasGroup> canvasGroup;

public:
    COMPONENT(CanvasGroupTransparentable, Component, SERVICE(settings));

    void UpdateTransparency() final {
        if (canvasGroup)
            canvasGroup->SetAlpha(1 - settings->GetFloatProperty("Transparency"));
    }

protected:
    void Awake() override {
        canvasGroup = Owner().Require<::Engine::CanvasGroup>();
        canvasGroup->SetIgnoreParentGroups(true);
        settings->OnUpdateTransparency.Subscribe(this, &CanvasGroupTransparentable::UpdateTransparency);
    }
    void OnEnable() override { UpdateTransparency(); }
};

/// Only marks its object as transparentable, so that a view on it fades in to 1 minus "Transparency"; it never changes
/// the group's alpha itself.
class CanvasGroupRecordTransparentable final : public Component, public virtual ITransparentable {
    Ref<ISettings> settings;
    Ref<::Engine::CanvasGroup> canvasGroup;

public:
    COMPONENT(CanvasGroupRecordTransparentable, Component, SERVICE(settings));

    void UpdateTransparency() final {}

protected:
    void Awake() override {
        canvasGroup = Owner().Require<::Engine::CanvasGroup>();
        settings->OnUpdateTransparency.Subscribe(this, &CanvasGroupRecordTransparentable::UpdateTransparency);
    }
};

} // namespace Tolbarrows::Views
