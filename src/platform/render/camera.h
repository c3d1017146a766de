#pragma once

#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace Engine {

ENUM(CameraClear, Skybox, SolidColor, Depth, Nothing);

/// A view of the world, drawn after every camera of lower depth. A camera that clears only depth draws on top of the
/// ones before it: held items use one on their own layer. Screen points are pixels from the bottom left with z the
/// distance in front of the camera; viewport points run from 0 to 1. A point behind the camera has a negative z.
class Camera final : public Component {
public:
    COMPONENT(Camera, Component, FIELD(depth), FIELD(cullingMask), FIELD(clearFlags), FIELD(backgroundColor),
              FIELD(fieldOfView), FIELD(nearClipPlane), FIELD(farClipPlane), FIELD(targetTexture),
              FIELD(useOcclusionCulling), FIELD(orthographic), FIELD(orthographicSize), FIELD(useFog));

    float depth = 0;
    LayerMask cullingMask = LayerMask::All();
    /// `Skybox` fills with the sky colour of the render settings.
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Vertical, in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.05f;
    float farClipPlane = 1000;
    /// Draws into it in place of the screen.
    Ref<RenderTexture> targetTexture;
    /// Leaves out what lies wholly behind the solid boxes of the level (walls, floors) from where it stands.
    bool useOcclusionCulling = true;
    /// Draws along parallel lines, with no perspective: things keep their size however far they are.
    bool orthographic = false;
    /// Half the height of an orthographic view, in metres; its width follows the aspect.
    float orthographicSize = 5;
    /// Off, the camera draws without the render settings' fog, as a screen within the level does.
    bool useFog = true;

    /// The enabled camera tagged "MainCamera", or an empty handle.
    static Ref<Camera> Main();
    /// The enabled cameras in order of depth.
    static List<Ref<Camera>> All();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4 ViewMatrix() const;
    std::string Validate() const override;

    /// Clip space with depth from -1 to 1.
    Matrix4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// `screen.z` is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// From the near plane through that point.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
