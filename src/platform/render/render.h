#pragma once

#include "platform/core/enum.h"
#include "platform/core/maths.h"
#include "platform/render/light_probes.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

ENUM(FogMode, Linear, Exponential, ExponentialSquared);
ENUM(QualityLevel, Low, Medium, High);

/// The look of the world as a whole: ambient light, fog and the sky. Colours are sRGB as designers pick them.
struct RenderSettings {
    Color ambientColor{0.2f, 0.2f, 0.22f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color skyColor{0.19f, 0.3f, 0.47f, 1};
    /// When set, cameras that clear to the sky clear to its colour instead of `skyColor`.
    Ref<Material> skybox;
    /// When set, what moves is lit by these in place of `ambientColor`.
    Ref<LightProbes> lightProbes;

    RECORD(FIELD(ambientColor), FIELD(fog), FIELD(fogMode), FIELD(fogColor), FIELD(fogDensity), FIELD(fogStartDistance),
           FIELD(fogEndDistance), FIELD(skyColor), FIELD(skybox), FIELD(lightProbes));
};

/// What the last frame drew.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    /// Triangles that the draw calls of the scene handed over, each instance counted.
    int triangles = 0;
    /// Renderers that some camera drew, and those its frustum left out.
    int visibleRenderers = 0;
    int culledRenderers = 0;
    /// Renderers that a camera's frustum held but solid boxes hid from it, counted for each camera.
    int occludedRenderers = 0;
    int lights = 0;
    /// A light's shadow fell on the view.
    bool shadowDrawn = false;
    /// Its map was kept from the frame before, since nothing in it changed.
    bool shadowCached = false;
    /// Draw calls of the canvas, which are among `drawCalls` too, and the textures kept for it.
    int canvasBatches = 0;
    int canvasTextures = 0;
};

/// What a quality level draws.
struct QualityProfile {
    /// The side of the shadow map in texels; 0 draws no shadows.
    int shadowSize;
    /// The most lights that shade the world at once.
    int lights;
    /// The share of the screen's width and height that the world is drawn at before it is stretched to fill it. The
    /// canvas is always drawn at the screen's own size, so text stays sharp.
    float resolution;
};

/// The window and the renderer. In a headless run the window is offscreen and a frame is drawn only when something
/// asks for its pixels, so tests pay for drawing only where they look.
namespace Render {

/// Opens the window and the GL context. Throws `std::runtime_error` with one line for the player when there is no
/// display or no OpenGL ES 3.0; a headless run never needs a display.
void Start();
bool Started();

RenderSettings& Settings();
void SetSettings(const RenderSettings& settings);
/// The light probes of the settings, as a whole; none lights everything with the flat ambient.
Ref<LightProbes> Probes();
void SetProbes(Ref<LightProbes> probes);

QualityLevel Quality();
void SetQuality(QualityLevel level);
QualityProfile ProfileOf(QualityLevel level);

/// Draws every camera now, without showing the frame. Headless runs call it to look; it opens the window if needed.
void DrawFrame();
/// The colours of the screen as last drawn, rows from the bottom; headless, the frame is drawn first.
std::vector<Color> ReadScreen(int& width, int& height);
/// Writes the frame as it stands to a PNG file. Throws `std::runtime_error` naming the file if it cannot.
void SaveScreenshot(const std::filesystem::path& path);

const RenderStats& Stats();

} // namespace Render

/// The size of the window's drawing area in pixels.
namespace Screen {
int Width();
int Height();
bool Fullscreen();
void SetFullscreen(bool on);
} // namespace Screen

/// Applies its settings to the world while it is enabled: a scene carries one to set its fog, ambient light and sky,
/// and a cutscene one for its own light. Disabled, it gives back the settings it found, so the last to be enabled
/// should be the first to go.
class RenderEnvironment final : public Component {
public:
    COMPONENT(RenderEnvironment, Component, FIELD(settings));

    RenderSettings settings;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<RenderSettings> replaced;
};

/// Marks an opening between rooms. The renderer does not use it to hide rooms; it is kept so that doors can switch it.
class OcclusionPortal final : public Component {
public:
    COMPONENT(OcclusionPortal, Component, FIELD(open));

    bool open = true;
    bool IsOpen() const { return open; }
    void SetOpen(bool value) { open = value; }
};

} // namespace Engine
