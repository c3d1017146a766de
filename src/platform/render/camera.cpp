/*
 * Turns points between world, viewport and screen space for a camera, and lists the enabled
 * cameras through the render system. Enabling puts a camera in the system's list and disabling
 * takes it out, and the static lookups read that same list. Viewport space is the hub: screen
 * conversions only scale to or from it by the pixel size, and the rays are built from two viewport
 * points. View space is left-handed with z pointing forward, so z passes through the conversions
 * as a distance in front of the camera.
 */
#include "platform/render/camera.h"

#include "platform/render/render_system.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Engine {

// The first match in the system's list wins, whatever its depth. Without a render system the
// handle is empty.
Ref<Camera> Camera::Main() {
    RenderSystem* system = RenderSystem::Current();
    if (!system)
        return nullptr;
    for (Camera* camera : system->cameras)
        if (camera->Owner().Tag() == "MainCamera")
            return camera;
    return nullptr;
}

List<Ref<Camera>> Camera::All() {
    List<Ref<Camera>> all;
    if (RenderSystem* system = RenderSystem::Current()) {
        // Sorting a copy leaves the system's own list in its order; cameras of equal depth keep
        // that order in the result.
        std::vector<Camera*> sorted = system->cameras;
        SortStable(sorted, [](Camera* a, Camera* b) { return a->depth < b->depth; });
        for (Camera* camera : sorted)
            all.Add(camera);
    }
    return all;
}

void Camera::OnEnable() {
    RenderSystem::Get().cameras.push_back(this);
}

// The render system may already be gone here, so it is checked, unlike in OnEnable. The entry in
// picturesDrawn is keyed by this pointer and has to go with the camera.
void Camera::OnDisable() {
    if (RenderSystem* system = RenderSystem::Current()) {
        RemoveFrom(system->cameras, this);
        system->picturesDrawn.erase(this);
    }
}

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::Width();
}

int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::Height();
}

float Camera::Aspect() const {
    // A height of 0 counts as 1, so the division stays finite.
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1));
}

Matrix4 Camera::ViewMatrix() const {
    // Without scale, so that a scaled parent does not squash the view.
    const SceneObject& owner = Owner();
    return glm::inverse(glm::translate(Matrix4(1), owner.Position()) * glm::mat4_cast(owner.Rotation()));
}

std::string Camera::Validate() const {
    if (orthographic && orthographicSize <= 0)
        return "an orthographic camera's size must be above 0";
    return "";
}

// The orthographic size is half the height: a size of 5 at an aspect of 2 spans -10 to 10 across
// and -5 to 5 up.
Matrix4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const float height = orthographicSize;
        const float width = height * Aspect();
        return glm::orthoLH_NO(-width, width, -height, height, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1);
    const Vector4 clip = ProjectionMatrix() * view;
    // Dividing by |w| keeps a point behind the camera on the side it lies, rather than mirrored through the centre.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : std::abs(clip.w);
    // Maps -1..1 to 0..1, so the centre of the view is 0.5. The z is the view-space distance, not
    // clip depth, which is what ViewportToWorldPoint takes back.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    if (orthographic) {
        const Vector3 local((viewport.x * 2 - 1) * orthographicSize * Aspect(), (viewport.y * 2 - 1) * orthographicSize,
                            viewport.z);
        return Owner().Position() + Owner().Rotation() * local;
    }
    // Half the view's height at distance 1. With a field of view of 60 it is about 0.577, so at z
    // = 10 the top edge (y = 1) lies about 5.77 above the axis. At z = 0 every perspective point
    // falls on the camera itself.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vector3 local((viewport.x * 2 - 1) * tanHalf * Aspect() * viewport.z,
                        (viewport.y * 2 - 1) * tanHalf * viewport.z, viewport.z);
    return Owner().Position() + Owner().Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(std::max(PixelWidth(), 1)),
            screen.y / static_cast<float>(std::max(PixelHeight(), 1)), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

// Two points one unit apart in depth give the direction. In perspective the rays fan out from the
// camera; in an orthographic view they are parallel and only their origins differ.
Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Vector3 near = ViewportToWorldPoint(Vector3(viewport, nearClipPlane));
    const Vector3 far = ViewportToWorldPoint(Vector3(viewport, nearClipPlane + 1));
    return {near, glm::normalize(far - near)};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(Vector2(ScreenToViewportPoint(Vector3(screen, 0))));
}

} // namespace Engine
