#pragma once

#include "ui/api/window.h"

namespace Engine {
class Sprite;
}

namespace Tolbarrows::Views {

/// The stun overlay: each of its images shows at random when it is shown.
class IStunPlayer2DEffectView : public virtual IGameView {};

/// The overlay that explains the touch controls.
class ITouchScreenTutorialView : public virtual IGameView {};

/// A full-screen image; it is hidden as a window.
class IThroughtImagePlayerVisionView : public virtual IGameView {
public:
    virtual Task<> Show(Ref<Sprite> picture, CancellationToken token) = 0;
    using IWindow::Show;
};

/// The radar overlay.
class IRadarView : public virtual IGameView {
public:
    virtual void HideDistance() = 0;
    virtual void HideHighIcon() = 0;
    /// With one decimal, followed by "m".
    virtual void SetDistance(float metres) = 0;
    virtual void SetDownIcon() = 0;
    /// Shows the localised text of the key.
    virtual void SetElementName(std::string nameKey) = 0;
    virtual void SetUpIcon() = 0;
};

/// A view whose picture can be replaced.
class IImageSwapperView : public virtual Object {
public:
    virtual void SwapImageSprite(Ref<Sprite> picture) = 0;
};

/// The portrait of the controlled character.
class ICurrentCharacterView : public virtual IGameView, public virtual IImageSwapperView {};

} // namespace Tolbarrows::Views

namespace Tolbarrows::Views {

/// A view with one text.
class ICounterTextView : public virtual IGameView {
public:
    virtual void SetText(std::string text) = 0;
    virtual void UpdateText(std::string text) = 0;
    /// Writes the text and starts the show without waiting for it.
    virtual void Show(std::string text, CancellationToken token) = 0;
    using IWindow::Show;
};

} // namespace Tolbarrows::Views
