/*
 * Declares a view with one picture that callers replace through an interface; the image is
 * protected, so derived views reach it too.
 */
#pragma once

#include "platform/canvas/graphic.h"
#include "ui/api/overlays.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

/// A view whose picture others replace.
class ImageSwapperView : public View, public virtual IImageSwapperView {
protected:
    Ref<Image> image;

public:
    COMPONENT(ImageSwapperView, View, FIELD(image));

    void SwapImageSprite(Ref<Sprite> picture) override { image->SetSprite(picture); }
};

} // namespace Tolbarrows::Views
