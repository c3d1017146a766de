#pragma once

#include "ui/api/window.h"

namespace Engine {
class Canvas;
class Image;
class RectTransform;
} // namespace Engine

namespace Tolbarrows::Views {

/// The UI root: every view of the game, searched by interface with `GetFirstViewOfType`, and the few HUD elements that
/// the session switches directly.
class ICanvasRoot : public virtual Object {
public:
    virtual List<Ref<View>> GameViews() const = 0;
    virtual Ref<RectTransform> CenterPoint() const = 0;
    /// One fill image shared by all hold interactions.
    virtual Ref<Image> HoldingInteractionImage() const = 0;
    /// Its object is deactivated around cutscenes and activated when a life starts.
    virtual Ref<Image> HudsImage() const = 0;
    virtual Ref<Engine::Canvas> Canvas() const = 0;
    virtual void HideCenterPoint() = 0;
    virtual void ShowCenterPoint() = 0;
};

} // namespace Tolbarrows::Views
