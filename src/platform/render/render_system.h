#pragma once

#include "platform/core/runtime.h"
#include "platform/render/render.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace Engine {

class Camera;
class Light;
class Renderer;
class ParticleSystem;
class ShapeRenderer;
class Texture;
class Mesh;

/// The renderer's system: it knows what is enabled, owns the window and the GL context, and draws in `Render`.
class RenderSystem final : public System {
public:
    RenderSystem();
    ~RenderSystem() override;

    void Step(Phase phase) override;

    static RenderSystem& Get() { return Runtime::Get<RenderSystem>(); }
    /// Null before the renderer exists or after it is gone: GPU objects are freed with it.
    static RenderSystem* Current();

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Renderer*> renderers;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<ShapeRenderer*> shapes;
    /// What holds GPU objects of this context, so that they are freed with it and none keeps a stale handle.
    std::unordered_set<Texture*> gpuTextures;
    std::unordered_set<Mesh*> gpuMeshes;
    /// The cameras that have drawn into their texture since they were enabled.
    std::unordered_set<const Camera*> picturesDrawn;

    RenderSettings settings;
    QualityLevel quality = QualityLevel::High;
    RenderStats stats;

    void Start();
    bool HasContext() const;
    void DrawFrame(bool present);
    /// Reads the default framebuffer as 8-bit RGBA, bottom row first.
    std::vector<std::uint8_t> ReadScreenBytes(int& width, int& height);
    int Width() const;
    int Height() const;
    bool Fullscreen() const;
    void SetFullscreen(bool on);
    /// Headless runs draw when asked; this says whether the screen holds the current frame.
    bool DrawnThisFrame() const;
    /// Tells the canvas the size of the drawing area when it has changed.
    void TellCanvasScreen();

    struct Gpu;
    std::unique_ptr<Gpu> gpu;
};

/// A stable sort for the short lists of a frame, which needs no buffer.
template <class T, class Less>
void SortStable(std::vector<T>& items, Less less) {
    for (std::size_t index = 1; index < items.size(); ++index)
        for (std::size_t at = index; at > 0 && less(items[at], items[at - 1]); --at)
            std::swap(items[at], items[at - 1]);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

} // namespace Engine
