#pragma once

#include "platform/canvas/canvas.h"
#include "platform/scene/asset.h"

namespace Engine {

/// A picture for the canvas: a PNG of the content folder (`ui/panel.png`), or a data asset that names one with the
/// borders that a sliced image keeps unstretched: `{type: Sprite, image: ui/panel.png, border: [12, 12, 12, 12]}`.
/// Several sprites of one picture share its pixels and so draw in one batch.
class Sprite final : public Asset {
public:
    DATA_ASSET(Sprite, Asset, FIELD(image), FIELD(border), FIELD(pixelsPerUnit));

    /// Throws `ContentError` naming the file if it is missing or is no picture.
    static Shared<Asset> LoadFile(const std::string& name);
    /// A picture made at run time, such as a download: 8-bit RGBA, rows from the bottom.
    static Shared<Sprite> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);

    /// Pixels.
    int Width();
    int Height();
    /// Left, bottom, right and top, in pixels.
    Vector4 Border() const { return border; }
    /// Pixels per canvas unit, for an image's natural size.
    float PixelsPerUnit() const { return pixelsPerUnit; }
    const CanvasTexture& Texture();
    std::string Validate() const override;

private:
    std::string image;
    Vector4 border{0, 0, 0, 0};
    float pixelsPerUnit = 1;
    Shared<Object> pixels;
};

/// Anything of the canvas that draws and can take pointers. The colour is multiplied with what the graphic draws and
/// with the alpha of its groups.
class Graphic : public Component {
public:
    COMPONENT(Graphic, Component, FIELD(color), FIELD(raycastTarget));

    Color GetColor() const { return color; }
    void SetColor(Color value);
    /// Whether pointers stop at it.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value);
    /// A tint of its own that controls set for their states, apart from the designer's colour.
    Color StateTint() const { return stateTint; }
    void SetStateTint(Color tint);

    /// Its natural size in canvas units, for layout groups; 0 where it has none.
    virtual Vector2 PreferredSize() { return {0, 0}; }
    /// Asks for the canvas to be laid out again.
    void SetDirty();

    /// Quads of one graphic, in its element's own units, before they go on the draw list.
    struct Quad {
        Vector2 corners[4];
        Vector2 uvs[4];
        Color color;
        /// Null for plain colour.
        const CanvasTexture* texture;
        /// A colour of its own, which the graphic's colour does not tint; only its alpha applies.
        bool ownColor = false;
        /// Moved to whole screen pixels, as glyphs are, to stay crisp.
        bool snap = false;
    };
    /// Adds its quads for a rectangle, seen at `pixelScale` screen pixels to the unit.
    virtual void Populate(const Rect& rect, float pixelScale, std::vector<Quad>& quads) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;

    Color color = Colors::white;
    bool raycastTarget = true;
    Color stateTint = Colors::white;
};

ENUM(ImageType, Simple, Sliced, Filled);
ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);

/// A sprite, or a plain rectangle of its colour when it has none. Sliced keeps the sprite's borders at their size;
/// filled shows a part of it, from `fillOrigin` (for horizontal 0 is the left, for vertical the bottom, for radial the
/// bottom, right, top or left edge) by `fillAmount`, clockwise unless told otherwise.
class Image final : public Graphic {
public:
    COMPONENT(Image, Graphic, FIELD(sprite), FIELD(type), FIELD(fillMethod), FIELD(fillAmount), FIELD(fillOrigin),
              FIELD(fillClockwise), FIELD(preserveAspect));

    Ref<Sprite> GetSprite() const { return sprite; }
    void SetSprite(Ref<Sprite> value);
    ImageType Type() const { return type; }
    void SetType(ImageType value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    float FillAmount() const { return fillAmount; }
    /// Clamped to [0, 1].
    void SetFillAmount(float value);
    void SetFillOrigin(int origin);
    void SetFillClockwise(bool clockwise);
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value);

    Vector2 PreferredSize() override;
    void Populate(const Rect& rect, float pixelScale, std::vector<Quad>& quads) override;

private:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
};

} // namespace Engine
