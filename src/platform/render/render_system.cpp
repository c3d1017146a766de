/*
 * Draws the game's frames with OpenGL ES 3.0 through an SDL window and answers the static render
 * and screen calls from the same state. DrawFrame gathers cameras, lights and renderers, refreshes
 * one shadow map, draws camera by camera into textures or a scaled offscreen picture, stretches
 * that picture over the window and lays the canvas on top. Start makes the window, context and
 * shaders before anything can be drawn, so DrawFrame calls it first. Handles, scratch lists and
 * cached results live in Gpu and carry over from frame to frame, and uniform uploads are skipped
 * where a program already holds the value.
 */
#include "platform/render/render_system.h"

#include "platform/canvas/canvas.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_drawing.h"
#include "platform/render/light.h"
#include "platform/render/light_probes.h"
#include "platform/render/occlusion.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/render/shapes.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace Engine {
namespace {

// Set by the constructor and cleared by the destructor, so code that may run before or after the
// system's life can ask for it and get null.
RenderSystem* current = nullptr;

// The most lights of a frame, and so of one draw: each draw is given only those of them that reach it.
constexpr int maxLights = 6;
// 16 floats of the model matrix, 9 of the normals' matrix and 1 of shadow strength. drawStatic
// packs them in that order and reads them back at offsets 0, 16 and 25, so the three places must
// change together.
constexpr int instanceFloats = 26;

// Designers pick colours in sRGB; light is added up in linear.
float ToLinear(float value) {
    // The sRGB curve is a straight line near black and a power above it. For example 0.5 becomes
    // (0.555 / 1.055) ^ 2.4, about 0.214.
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

// Alpha is left out because it is a share and not an encoded brightness; callers pass `color.a` to
// the shader as it stands.
Vector3 Linear(Color color) {
    return {ToLinear(color.r), ToLinear(color.g), ToLinear(color.b)};
}

// What every fragment shader starts with, before its own source: its precision and the encoding to sRGB for a screen
// that does not encode itself.
constexpr const char* fragmentPrefix = R"(
precision highp float;
// Linear to sRGB within half a step of 8 bits, with square roots in place of a power, which costs a software GPU dearly.
vec3 Encode(vec3 linear) {
    vec3 c = clamp(linear, 0.0, 1.0);
    vec3 s1 = sqrt(c);
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    return mix(c * 12.92, 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, step(0.0031308, c));
}
)";

// Serves both the world's shaders and the depth shaders. Without SKINNED, each instance brings its
// matrices in attributes 6 to 13, which drawStatic points into the instance buffer. With SKINNED,
// the blended bone matrices take a vertex straight to the world, so no model matrix follows them,
// and the palette has room for 48.
constexpr const char* vertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in uvec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform vec4 uTextureTransform;
#ifdef SKINNED
uniform mat4 uBones[48];
uniform float uShadowStrength;
#else
// One instance of a batch: its pose, its normals' matrix and how much shadow it takes.
layout(location = 6) in vec4 iModel0;
layout(location = 7) in vec4 iModel1;
layout(location = 8) in vec4 iModel2;
layout(location = 9) in vec4 iModel3;
layout(location = 10) in vec3 iNormal0;
layout(location = 11) in vec3 iNormal1;
layout(location = 12) in vec3 iNormal2;
layout(location = 13) in float iShadowStrength;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#ifdef SHADOWED
flat out float vShadowStrength;
#endif
void main() {
#ifdef SKINNED
    mat4 skin = uBones[aBones.x] * aWeights.x + uBones[aBones.y] * aWeights.y + uBones[aBones.z] * aWeights.z +
                uBones[aBones.w] * aWeights.w;
    vec4 world = skin * vec4(aPosition, 1.0);
    vNormal = mat3(skin) * aNormal;
#ifdef SHADOWED
    vShadowStrength = uShadowStrength;
#endif
#else
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
#ifdef SHADOWED
    vShadowStrength = iShadowStrength;
#endif
#endif
    vWorld = world.xyz;
    vUv = aUv * uTextureTransform.zw + uTextureTransform.xy;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The light arrays hold 6 entries and must keep the size of `maxLights`. Reach fades by the
// squared distance over the squared range: at half the range the ratio is 0.25, so the fade is
// 0.9375 squared, about 0.879, divided by 7.25, about 0.12. Lit turns three stored bytes back into
// a depth, and a white texel gives exactly 1, the farthest. A cone limit of -2 puts the whole
// smoothstep below -1, so such a light passes Cone undimmed.
constexpr const char* fragmentSource = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
#ifdef SHADOWED
flat in float vShadowStrength;
#endif
uniform sampler2D uTexture;
uniform sampler2D uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uCutoff;
// The ambient light as nine terms of the light probes near a moving object, or the flat ambient in the first alone.
uniform vec3 uAmbient[9];
uniform vec3 uCameraPosition;
// The lights that reach this draw, each as the same sum: a directional one's position is the way to it with a w of 0 and
// a range too far to fade, and the colour's w is one over the range squared. Spots come last, from `uFirstSpot`; a light
// other than a spot has a cone wider than any angle.
uniform int uLightCount;
uniform int uFirstSpot;
uniform vec4 uLightPosition[6];
uniform vec4 uLightColor[6];
uniform vec4 uLightDirection[6];
uniform mat4 uShadowMatrix;
uniform float uShadowBias;
uniform vec4 uFog;
// The share of the fog's colour over distance: linear terms, clamped, times an exponential of the distance and its
// square, which together make each fog mode and no fog at all.
uniform vec2 uFogLinear;
uniform vec2 uFogExponent;
uniform bool uEncode;
out vec4 outColor;

#ifdef SHADOWED
float Lit(vec2 at, float depth) {
    return step(depth, dot(textureLod(uShadowMap, at, 0.0).rgb, vec3(65536.0, 256.0, 1.0) * (255.0 / 16777215.0)));
}

float Shadow(vec3 normal) {
    vec4 projected = uShadowMatrix * vec4(vWorld + normal * 0.02, 1.0);
    vec3 coordinates = projected.xyz / max(projected.w, 1e-6);
    float depth = coordinates.z - uShadowBias;
    float lit = Lit(coordinates.xy, depth);
    vec3 inside = step(vec3(0.0), coordinates) * step(coordinates, vec3(1.0));
    return mix(1.0, lit, vShadowStrength * inside.x * inside.y * inside.z * step(0.0, projected.w));
}
#endif

// The share of a light that reaches a pixel, but for a spot's cone.
float Reach(int i, vec3 normal, out vec3 toLight) {
    vec4 position = uLightPosition[i];
    vec3 offset = position.xyz - vWorld * position.w;
    float distanceSquared = dot(offset, offset);
    toLight = offset * inversesqrt(max(distanceSquared, 1e-6));
    float ratio = distanceSquared * uLightColor[i].w;
    float fade = clamp(1.0 - ratio * ratio, 0.0, 1.0);
    return max(dot(normal, toLight), 0.0) * fade * fade / (1.0 + 25.0 * ratio);
}

vec3 Ambient(vec3 n) {
    return uAmbient[0] + uAmbient[1] * n.y + uAmbient[2] * n.z + uAmbient[3] * n.x + uAmbient[4] * (n.x * n.y) +
           uAmbient[5] * (n.y * n.z) + uAmbient[6] * (3.0 * n.z * n.z - 1.0) + uAmbient[7] * (n.x * n.z) +
           uAmbient[8] * (n.x * n.x - n.y * n.y);
}

float Cone(int i, vec3 toLight) {
    vec4 direction = uLightDirection[i];
    float outer = direction.w;
    return smoothstep(outer, mix(outer, 1.0, 0.25), dot(-toLight, direction.xyz));
}

void main() {
    vec4 albedo = texture(uTexture, vUv) * uColor * vColor;
#ifdef CUTOUT
    if (albedo.a < uCutoff)
        discard;
#endif
    vec3 normal = normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0);
    vec3 light = Ambient(normal);
    // Only the lights that reach the draw are given to it, and the loop ends with them: a software GPU pays for every
    // light that it adds up, whether or not it reaches the pixel, and runs both ways of a branch. Where the frame has a
    // shadow and the light that casts it reaches the draw, that light comes first and the shadowed shaders shade it
    // apart; a pixel out of any shadow has a strength of 0.
    // The lamps other than spots skip the cone, which costs a third of a light.
    vec3 toLight;
    int i = 0;
#ifdef SHADOWED
    float reach = Reach(0, normal, toLight);
    light += uLightColor[0].rgb * (reach * Cone(0, toLight) * Shadow(normal));
    i = 1;
#endif
    for (; i < uFirstSpot; ++i)
        light += uLightColor[i].rgb * Reach(i, normal, toLight);
    for (; i < uLightCount; ++i) {
        float reach = Reach(i, normal, toLight);
        light += uLightColor[i].rgb * (reach * Cone(i, toLight));
    }
    vec3 color = albedo.rgb * light + uEmission;
    float distance = length(vWorld - uCameraPosition);
    float visible = clamp(uFogLinear.x + uFogLinear.y * distance, 0.0, 1.0) *
                    exp(-(uFogExponent.x + uFogExponent.y * distance) * distance);
    color = mix(uFog.rgb, color, visible);
    if (uEncode)
        color = Encode(color);
    outColor = vec4(color, albedo.a);
}
)";

// Writes the packing that Lit in the surface shader undoes, so the byte order and the factor must
// match there. A depth of 0.5 scales to 8388607 after truncation and is stored as the bytes 127,
// 255 and 255.
constexpr const char* depthFragmentSource = R"(
out vec4 outColor;
// The depth in three bytes, the most significant first, each exactly representable so that storing rounds nothing.
void main() {
    highp uint depth = uint(clamp(gl_FragCoord.z, 0.0, 1.0) * 16777215.0);
    outColor = vec4(float(depth >> 16u), float((depth >> 8u) & 255u), float(depth & 255u), 255.0) / 255.0;
}
)";

// Takes corners that are already in world space, so it needs no model matrix. Its locations 0, 2
// and 3 match the particle array set up in Start; location 1, the normal elsewhere, is left out.
constexpr const char* particleVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Unlit, with the same fog formula as the surfaces. An additive pixel fades to black in fog
// instead of to the fog's colour, because adding that colour would brighten the fog behind it.
constexpr const char* particleFragmentSource = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uCameraPosition;
uniform vec4 uFog;
uniform vec2 uFogLinear;
uniform vec2 uFogExponent;
uniform bool uEncode;
uniform bool uAdditive;
out vec4 outColor;

void main() {
    vec4 color = texture(uTexture, vUv) * uColor * vColor;
    float distance = length(vWorld - uCameraPosition);
    float visible = clamp(uFogLinear.x + uFogLinear.y * distance, 0.0, 1.0) *
                    exp(-(uFogExponent.x + uFogExponent.y * distance) * distance);
    color.rgb = uAdditive ? color.rgb * visible : mix(uFog.rgb, color.rgb, visible);
    outColor = vec4(uEncode ? Encode(color.rgb) : color.rgb, color.a);
}
)";

// The world's picture over the whole screen, from four corners that need no buffer.
constexpr const char* stretchVertexSource = R"(
out vec2 vUv;
void main() {
    vUv = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Copies without encoding, since the surface and particle shaders have already encoded what they
// wrote into the scene's picture.
constexpr const char* stretchFragmentSource = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 outColor;
void main() {
    outColor = texture(uScene, vUv);
}
)";

// Returns a shader that the caller owns. A shader that fails is deleted before the exception
// leaves with the driver's message, so the caller has nothing to release.
GLuint Compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Filled with zeros and cut to size by GL, so it is a terminated string even when the
        // driver has no message.
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("A shader does not compile: {}", log.data()));
    }
    return shader;
}

// A linked program together with what its uniforms hold. Uniform values stay with a program while
// others are in use, which is why the lights and ambient last given are remembered here and an
// equal upload can be skipped.
struct Program {
    GLuint id = 0;
    std::map<std::string, GLint, std::less<>> locations;
    // The frame's lights that its light uniforms hold now, as a mask; -1 once they are stale.
    int lightsGiven = -1;
    // The renderer whose probe light its ambient holds, -1 for the flat ambient, -2 once it is stale.
    std::ptrdiff_t ambientGiven = -2;

    // The version must be the very first line of a GLSL source, so it leads the header, and the
    // defines that choose a variant follow. The fragment prefix comes next because it sets the
    // float precision that the rest relies on. Throws when either stage does not compile or the
    // two do not link.
    void Build(const std::string& defines, const char* vertex, const char* fragment) {
        const std::string header = "#version 300 es\n" + defines;
        const GLuint vertexShader = Compile(GL_VERTEX_SHADER, header + vertex);
        const GLuint fragmentShader = Compile(GL_FRAGMENT_SHADER, header + fragmentPrefix + fragment);
        id = glCreateProgram();
        glAttachShader(id, vertexShader);
        glAttachShader(id, fragmentShader);
        glLinkProgram(id);
        // Deleting an attached shader only marks it; GL frees it together with the program.
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            std::array<char, 2048> log{};
            glGetProgramInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
            throw std::runtime_error(fmt::format("A shader does not link: {}", log.data()));
        }
    }

    // Looks a uniform up once and remembers its location. A name that this variant does not use
    // gives -1, which is remembered too and which glUniform calls ignore, so one routine can feed
    // all variants. Build must have run before, as the locations belong to `id`.
    GLint operator[](std::string_view name) {
        const auto found = locations.find(name);
        if (found != locations.end())
            return found->second;
        const GLint location = glGetUniformLocation(id, std::string(name).c_str());
        locations.emplace(std::string(name), location);
        return location;
    }
};

// A plane of the frustum: points with dot(normal, p) + d >= 0 are inside.
struct Frustum {
    // Left, right, bottom, top, near and far. Each normal has length 1 and points inwards, so `w`
    // is a distance in world units.
    std::array<Vector4, 6> planes;

    // A point is inside when each of its clip coordinates lies between -w and w, so each plane is
    // the matrix's last row plus or minus another row. GLM indexes columns, hence the transpose.
    // The near plane as row 3 plus row 2 fits projections whose depth runs from -1 to 1.
    explicit Frustum(const Matrix4& viewProjection) {
        const Matrix4 m = glm::transpose(viewProjection);
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (Vector4& plane : planes)
            plane /= glm::length(Vector3(plane));
    }

    // Tests for each plane the corner that lies farthest along its normal: if even that one is
    // outside, the whole box is. With the plane x + 5 >= 0 and a box from x = -8 to -6, the corner
    // gives -6 + 5 = -1 and the box is out. A box near an edge of the frustum may pass without
    // being visible, which costs a draw but loses nothing.
    bool Intersects(const Bounds& box) const {
        for (const Vector4& plane : planes) {
            const Vector3 far(plane.x >= 0 ? box.max.x : box.min.x, plane.y >= 0 ? box.max.y : box.min.y,
                              plane.z >= 0 ? box.max.z : box.min.z);
            if (glm::dot(Vector3(plane), far) + plane.w < 0)
                return false;
        }
        return true;
    }
};

// Compares the box's point nearest to the centre with the radius, in squares to spare a root. A
// centre inside the box is its own nearest point and gives 0, and a bare touch counts as reaching.
bool SphereTouchesBox(Vector3 centre, float radius, const Bounds& box) {
    const Vector3 nearest = glm::clamp(centre, box.min, box.max);
    const Vector3 offset = nearest - centre;
    return glm::dot(offset, offset) <= radius * radius;
}

// On a software GPU the world's pixels are most of a frame, and the stretch of them to the screen costs the same at
// every scale. High keeps the larger shadow map and draws fewer pixels for it.
QualityProfile ProfileOf(QualityLevel level) {
    // Each entry is the shadow map's side in texels, the number of lights and the scale of the
    // world's picture. A side of 0 makes DrawFrame skip the shadow altogether.
    switch (level) {
    case QualityLevel::Low:
        return {0, 4, 0.4f};
    case QualityLevel::Medium:
        return {512, 6, 0.45f};
    case QualityLevel::High:
        return {1024, 6, 0.5f};
    }
    // For a value that none of the cases names: the large shadow map, six lights and the world at
    // the screen's own size.
    return {1024, 6, 1};
}

} // namespace

// What the system owns on the GPU and in SDL, plus the scratch lists and caches that outlive a
// frame. Handles are 0 until they are made; the shadow map and the scene's target are made at
// first need and tested by that 0.
struct RenderSystem::Gpu {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The world's shaders: plain, cut out, skinned and skinned cut out; without a shadow and with the first light's.
    std::array<std::array<Program, 4>, 2> surfaces;
    Program depth;
    Program depthSkinned;
    Program particles;
    GLuint white = 0;
    // Bound in place of a shadow map when no light casts one: lit everywhere, and of the same kind as a map.
    GLuint noShadow = 0;
    // Depth packed into colour bytes, drawn for one light. It is made with the first shadow and
    // made anew when the quality asks for another size.
    GLuint shadowMap = 0;
    GLuint shadowFramebuffer = 0;
    GLuint shadowDepth = 0;
    // The side of the present map; 0 before there is one, which differs from each size that
    // DrawFrame asks for.
    int shadowSize = 0;
    GLuint particleArray = 0;
    GLuint particleBuffer = 0;
    // Starts at a value that DrawFrame never computes, so that the first windowed frame sets the
    // interval.
    int swapInterval = -2;
    int drawnFrame = -1;
    bool videoStarted = false;
    // Scratch space that each skinned mesh overwrites, so its content is good only until the next
    // BoneMatrices call.
    std::vector<Matrix4> boneMatrices;
    GLuint instanceBuffer = 0;
    // Stands for the light and casters that the map was last drawn from; an equal hash in a later
    // frame lets the map be used again.
    std::uint64_t shadowHash = 0;
    // Where the screen's cameras draw when the world is drawn smaller than the screen.
    GLuint sceneFramebuffer = 0;
    GLuint sceneColor = 0;
    // Stretches the world's picture over the screen: a software GPU draws a textured quad faster than it blits.
    Program stretch;
    GLuint stretchArray = 0;
    GLuint sceneDepth = 0;
    int sceneWidth = 0;
    int sceneHeight = 0;
    // Scratch for drawStatic, kept here so that its memory is reused by each call and frame.
    std::vector<float> instances;
    OcclusionBuffer occlusion;
    // The camera whose view the occlusion buffer holds, from the last frame until that camera draws again.
    const Camera* occlusionOf = nullptr;
    // Holds GPU objects of its own, so the destructor drops it while the context still exists.
    std::unique_ptr<CanvasDrawing> canvas;
    // The drawing area that the canvas was last told of.
    int canvasWidth = 0;
    int canvasHeight = 0;
    // The window shows a frame that no camera drew, and the desktop has not since asked for the window to be drawn
    // again. The flag is set from SDL's event watch.
    bool shownWithoutCamera = false;
    std::atomic<bool> exposed = false;
};

namespace {

/// The desktop uncovered, resized or restored the window: what it showed may be gone.
int WatchWindow(void* data, SDL_Event* event) {
    // Moving the window or changing its focus leaves the picture whole; any other window event
    // sets the flag. SDL may call an event watch from another thread, hence the atomic. DrawFrame
    // takes the flag back when it considers keeping a frame.
    if (event->type == SDL_WINDOWEVENT && event->window.event != SDL_WINDOWEVENT_MOVED &&
        event->window.event != SDL_WINDOWEVENT_FOCUS_GAINED && event->window.event != SDL_WINDOWEVENT_FOCUS_LOST)
        static_cast<std::atomic<bool>*>(data)->store(true);
    return 0;
}

// A light with its pose read once for the frame. The direction has length 1 and the range is at
// least 0.01, so that one over its square stays finite. The light itself is not owned.
struct FrameLight {
    Light* light;
    Vector3 position;
    Vector3 direction;
    float range;
    int type;
};

// The frame's one shadow. `lightIndex` is -1 without one and 0 once DrawFrame has moved the light
// to the front; the defaults are what the shaders are given in a frame without a shadow.
struct FrameShadow {
    int lightIndex = -1;
    Matrix4 matrix{1};
    float strength = 0;
    // In depth units, which a spot's perspective crowds together far from the light and a sun's box spreads evenly.
    float bias = 0.002f;
};

} // namespace

// Opens no window yet; Start does that, so a run that never draws can hold this system without a
// display.
RenderSystem::RenderSystem() : gpu(std::make_unique<Gpu>()) {
    current = this;
}

RenderSystem::~RenderSystem() {
    Gpu& g = *gpu;
    if (g.context) {
        // GL objects must go while the context is there, so all of them are released before
        // SDL_GL_DeleteContext below.
        g.canvas.reset();
        // Walks a copy, so that a release may take the texture out of the set without upsetting
        // the loop. The meshes below are treated alike.
        for (Texture* texture : std::vector<Texture*>(gpuTextures.begin(), gpuTextures.end()))
            texture->ReleaseGpu();
        for (Mesh* mesh : std::vector<Mesh*>(gpuMeshes.begin(), gpuMeshes.end()))
            mesh->ReleaseGpu();
        glDeleteTextures(1, &g.white);
        glDeleteTextures(1, &g.noShadow);
        if (g.shadowMap)
            glDeleteTextures(1, &g.shadowMap);
        if (g.shadowFramebuffer) {
            glDeleteFramebuffers(1, &g.shadowFramebuffer);
            glDeleteRenderbuffers(1, &g.shadowDepth);
        }
        glDeleteBuffers(1, &g.instanceBuffer);
        if (g.sceneFramebuffer) {
            glDeleteFramebuffers(1, &g.sceneFramebuffer);
            glDeleteTextures(1, &g.sceneColor);
            glDeleteRenderbuffers(1, &g.sceneDepth);
        }
        if (g.particleBuffer) {
            glDeleteBuffers(1, &g.particleBuffer);
            glDeleteVertexArrays(1, &g.particleArray);
            glDeleteVertexArrays(1, &g.stretchArray);
        }
    }
    // Textures and meshes that outlive the context only forget their handles.
    current = nullptr;
    if (g.context)
        SDL_GL_DeleteContext(g.context);
    if (g.window) {
        // The watch holds a pointer into Gpu and must be gone before that memory is. SDL finds it
        // by the same pair of function and data that Start registered.
        SDL_DelEventWatch(WatchWindow, &g.exposed);
        SDL_DestroyWindow(g.window);
    }
    // The video subsystem and the GL driver stay loaded until the process ends: unloading the driver would leave the
    // allocations that it keeps for good without a name that leak checkers know.
}

RenderSystem* RenderSystem::Current() {
    return current;
}

bool RenderSystem::HasContext() const {
    return gpu->context != nullptr;
}

// Opens the window and context and builds everything that every frame needs; with a context in
// place it returns at once. Hints have to be set before the video subsystem starts, and GL
// attributes before the window is created, which fixes the order here. When the window or context
// fails, `window` is null and `videoStarted` stays set, so a later call tries again from the
// attributes on.
void RenderSystem::Start() {
    Gpu& g = *gpu;
    if (g.context)
        return;
    const RuntimeOptions& options = Runtime::Options();
    // Throws each time, so nothing after a call of it runs; what has to be undone is undone
    // before.
    const auto fail = [](const std::string& what) {
        throw std::runtime_error(fmt::format(
            "Cannot open the game's window: {}. Without a display or OpenGL ES 3.0, run with --headless.", what));
    };
    // A headless run draws offscreen unless the environment names a video driver, as a test of the real window does.
    if (options.headless && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Leaves SIGINT and SIGTERM to the process instead of letting SDL turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL otherwise asks an X11 desktop to switch its compositor off while the window is there.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
#if defined(__linux__) && !defined(__ANDROID__)
    // Without either kind of desktop display SDL would only probe, and print what it finds missing.
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    // A variable that is set but empty counts as missing. Naming a video driver skips this test,
    // since such a driver may need neither display.
    if (!options.headless && !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
        fail("there is no display");
#endif
    if (!g.videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            fail(SDL_GetError());
        // SDL falls back to drawing offscreen when it finds no display, which would leave a player looking at nothing.
        const char* wanted = std::getenv("SDL_VIDEODRIVER");
        if (!options.headless && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" &&
            (!wanted || std::string_view(wanted) != "offscreen")) {
            // Undoes the initialisation, because the exception leaves before `videoStarted` is set
            // and the next call will initialise again.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            fail("there is no display");
        }
        g.videoStarted = true;
        // Runs once in the process. SDL counts the loads of the GL library, so this extra one
        // keeps the driver loaded when a window that also loaded it is destroyed.
        static const bool driverLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)driverLoaded;
    }
    // SDL reads these when it creates the window and context, so setting them later would change
    // nothing here.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const bool offscreen = std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen";
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    // The bars bind tighter than the conditional, so a window on a real display is both shown and
    // resizable, and an offscreen one only hidden.
    flags |= offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !offscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A size of 0 or less from the options is raised to 1 pixel.
    g.window = SDL_CreateWindow("Crewmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.windowWidth, 1), std::max(options.windowHeight, 1), flags);
    if (!g.window)
        fail(SDL_GetError());
    g.context = SDL_GL_CreateContext(g.window);
    if (!g.context) {
        // Copied first, since destroying the window may replace SDL's stored message.
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(g.window);
        g.window = nullptr;
        fail(error);
    }
    SDL_GL_MakeCurrent(g.window, g.context);
    // Registered once the context exists. The flag lives in Gpu on the heap, so its address holds
    // until the destructor takes the watch away.
    SDL_AddEventWatch(WatchWindow, &g.exposed);

    // Every quality level draws with these same shaders into a target of the same format, and a shadow map of the
    // same kind is always bound, so that changing the level or walking into a light's shadow meets no combination
    // that the software GPU has not yet compiled: compiling those took seconds of one frame.
    for (std::size_t shadowed = 0; shadowed < 2; ++shadowed)
        for (std::size_t kind = 0; kind < 4; ++kind)
            g.surfaces[shadowed][kind].Build(std::string(shadowed ? "#define SHADOWED\n" : "") +
                                                 (kind >= 2 ? "#define SKINNED\n" : "") +
                                                 (kind % 2 ? "#define CUTOUT\n" : ""),
                                             vertexSource, fragmentSource);
    // Without SKINNED this one reads the instance attributes, so static casters go through
    // drawStatic; the skinned one takes its pose from `uBones`.
    g.depth.Build("", vertexSource, depthFragmentSource);
    g.depthSkinned.Build("#define SKINNED\n", vertexSource, depthFragmentSource);
    g.particles.Build("", particleVertexSource, particleFragmentSource);
    g.stretch.Build("", stretchVertexSource, stretchFragmentSource);
    // Has no attributes at all, as the stretch shader makes its corners from the vertex number.
    glGenVertexArrays(1, &g.stretchArray);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.white);
    glBindTexture(GL_TEXTURE_2D, g.white);
    // White decodes to 1 in each channel, so a surface without a texture keeps exactly its
    // material's colour.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &g.noShadow);
    glBindTexture(GL_TEXTURE_2D, g.noShadow);
    // Not sRGB, unlike the white texture above: these bytes are a packed depth and must be read
    // unchanged. All at 255 they give a depth of 1, and no point within the map's range lies
    // behind that.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenBuffers(1, &g.instanceBuffer);
    glGenVertexArrays(1, &g.particleArray);
    glGenBuffers(1, &g.particleBuffer);
    glBindVertexArray(g.particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, g.particleBuffer);
    // Nine floats for each corner: three of position, two of texture coordinates and four of
    // colour. Particles are written in this layout, drawUnlit steps through it by 9, and a shape's
    // Build has to append the same.
    constexpr GLsizei stride = sizeof(float) * 9;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 3));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 5));
    glBindVertexArray(0);

    // The default framebuffer of some drivers encodes sRGB itself; the canvas then hands it linear colour.
    GLint encoding = GL_LINEAR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    // A driver may refuse the query, which leaves `encoding` at GL_LINEAR. The loop empties the
    // error queue so that the refusal does not show up in a later check.
    while (glGetError() != GL_NO_ERROR) {
    }
    g.canvas = std::make_unique<CanvasDrawing>(encoding == GL_SRGB);
    TellCanvasScreen();

    // The window's events reach the game through the input system. SDL keeps the screen awake unless told otherwise.
    InputSystem::Get();
    // Hands the present setting to its own setter again now that the video subsystem is up.
    Device::SetNeverSleep(Device::NeverSleep());
    Log::Info(fmt::format("Rendering with {} on {} through {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver()));
}

// Counts pixels of the drawing area, which on a high-density display are more than the window's
// own units. Before there is a window the size asked for in the options stands in.
int RenderSystem::Width() const {
    if (gpu->window) {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(gpu->window, &width, &height);
        return width;
    }
    return Runtime::Options().windowWidth;
}

int RenderSystem::Height() const {
    if (gpu->window) {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(gpu->window, &width, &height);
        return height;
    }
    return Runtime::Options().windowHeight;
}

// SDL's desktop fullscreen flag contains the plain fullscreen bit, so one test covers both kinds.
bool RenderSystem::Fullscreen() const {
    return gpu->window ? (SDL_GetWindowFlags(gpu->window) & SDL_WINDOW_FULLSCREEN) != 0 : Runtime::Options().fullscreen;
}

// Does nothing headless or without a window. The wish is not kept for later: Start reads the
// options instead.
void RenderSystem::SetFullscreen(bool on) {
    if (gpu->window && !Runtime::Options().headless)
        SDL_SetWindowFullscreen(gpu->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// A frame that DrawFrame keeps on the window returns before the number is stored, so it does not
// count as drawn.
bool RenderSystem::DrawnThisFrame() const {
    return gpu->drawnFrame == Time::FrameCount();
}

// Acts only once something has called Start. A headless run draws nothing by itself here; its
// frames come from explicit calls such as Render::DrawFrame or a screenshot.
void RenderSystem::Step(Phase phase) {
    // Before the canvas lays out, so that a resized window is laid out for in the same frame.
    if (phase == Phase::Input && gpu->context)
        TellCanvasScreen();
    if (phase == Phase::Render && gpu->context && !Runtime::Options().headless)
        DrawFrame(true);
}

// Passes the size on only when it changed. The remembered size starts at 0 by 0, so the call from
// Start gets through.
void RenderSystem::TellCanvasScreen() {
    const int width = Width();
    const int height = Height();
    if (width == gpu->canvasWidth && height == gpu->canvasHeight)
        return;
    gpu->canvasWidth = width;
    gpu->canvasHeight = height;
    Canvases::SetScreenSize(width, height);
}

// Without `present` the picture is left in the back buffer for reading and is drawn in full each
// time; with it the window is swapped, or an unchanged frame kept. Selection comes first, then the
// shadow map, since the cameras sample it, then the cameras by depth, the stretch and the canvas.
void RenderSystem::DrawFrame(bool present) {
    Start();
    Gpu& g = *gpu;
    const int swapInterval = Device::VSync() ? 1 : 0;
    // Touches the driver only when the setting changed. A headless run never sets an interval.
    if (swapInterval != g.swapInterval && !Runtime::Options().headless) {
        SDL_GL_SetSwapInterval(swapInterval);
        g.swapInterval = swapInterval;
    }
    const int frame = Time::FrameCount();
    Renderer::SetDrawnFrame(frame);
    const QualityProfile profile = ProfileOf(quality);

    std::vector<Camera*> ordered;
    for (Camera* camera : cameras)
        if (camera->IsActiveAndEnabled())
            ordered.push_back(camera);
    // Without a camera the frame is the canvas alone. While the canvas is as the window shows it, the frame is kept:
    // a software GPU spends several cores' milliseconds on each full-screen layer of a menu. Only where something
    // other than the swap paces the frames, lest the loop spin.
    const bool shownWithoutCamera = std::exchange(g.shownWithoutCamera, false);
    // The tests run from left to right, so the window's exposed flag is taken back only when the
    // ones before it hold; otherwise it stays pending. A kept frame skips the swap and with it the
    // wait for the display, so with vertical sync on it needs a target frame rate to pace the
    // loop.
    if (present && ordered.empty() && shownWithoutCamera && !g.exposed.exchange(false) &&
        (g.swapInterval == 0 || Device::TargetFrameRate() > 0) &&
        g.canvas->SameAsDrawn(Canvases::DrawList(), Width(), Height())) {
        // The exchange above cleared this; the window still shows the same canvas, so the next
        // frame may be kept as well.
        g.shownWithoutCamera = true;
        stats.frameKept = true;
        return;
    }
    // Clears `frameKept` too. A kept frame returns above and leaves the counts of the last drawn
    // frame in place.
    stats = {};
    // Lower depths are drawn first, so higher ones cover them; cameras of equal depth keep the
    // order in which they are listed.
    SortStable(ordered, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // The lowest of the cameras that draw to the screen serves as main, unless one carries the
    // tag. Among several tagged ones the last in depth order wins.
    Camera* mainCamera = nullptr;
    for (Camera* camera : ordered)
        if (!camera->targetTexture && (!mainCamera || camera->Owner().Tag() == "MainCamera"))
            mainCamera = camera;
    // Weighs the lights and centres a sun's shadow; without a main camera both work from the
    // world's origin.
    const Vector3 viewer = mainCamera ? mainCamera->Owner().Position() : Vector3(0);

    // The lights of this frame, the most important first: directional ones, then by brightness where the viewer is.
    std::vector<FrameLight> frameLights;
    for (Light* light : lights) {
        if (!light->IsActiveAndEnabled() || light->intensity <= 0)
            continue;
        const SceneObject& owner = light->Owner();
        // The smallest range allowed, 0.01, keeps one over its square at 10000 instead of
        // infinity.
        frameLights.push_back({light, owner.Position(), glm::normalize(owner.Forward()), std::max(light->range, 0.01f),
                               static_cast<int>(light->type)});
    }
    // The large constant puts directional lights before all lamps of ordinary brightness. A lamp
    // counts in full while the viewer is within its range and drops with the squared distance
    // beyond: with intensity 2 and range 10, a viewer 13 away gives 20 / (1 + 9) = 2, against 20
    // inside.
    const auto importance = [&](const FrameLight& light) {
        if (light.type == static_cast<int>(LightType::Directional))
            return 1e9f + light.light->intensity;
        const float distance = std::max(glm::distance(light.position, viewer) - light.range, 0.0f);
        return light.light->intensity * light.range / (1 + distance * distance);
    };
    SortStable(frameLights, [&](const FrameLight& a, const FrameLight& b) { return importance(a) > importance(b); });
    // The shaders have room for `maxLights`, so that limit holds whatever the profile says. From
    // here on a light's place in this list is also its bit in the light masks.
    if (frameLights.size() > static_cast<std::size_t>(std::min(profile.lights, maxLights)))
        frameLights.resize(static_cast<std::size_t>(std::min(profile.lights, maxLights)));
    stats.lights = static_cast<int>(frameLights.size());

    // These two lists run in parallel, and an index into them names a renderer for the rest of the
    // frame: `seen`, `byProbes`, `probeTerms` and the batches all use it.
    std::vector<Renderer*> active;
    std::vector<Bounds> bounds;
    for (Renderer* renderer : renderers)
        if (renderer->IsActiveAndEnabled() && renderer->DrawnMesh()) {
            active.push_back(renderer);
            bounds.push_back(renderer->WorldBounds());
        }

    // A camera that draws into a texture draws its first picture, then only while something that shows the texture
    // stands in the main camera's view, and was not hidden behind the walls and floors in the last frame: the picture
    // is kept while nobody looks, and a software GPU spends as much on a screen's few hundred thousand pixels as on the
    // world's.
    if (mainCamera) {
        // Needed only to judge which textures are looked at. Without a main camera this block is
        // passed over and each camera with a texture draws every frame.
        const Frustum mainView(mainCamera->ProjectionMatrix() * mainCamera->ViewMatrix());
        // The occlusion buffer still holds the view of whichever camera filled it last, so it is
        // asked only when that was the main camera.
        const auto inView = [&](const Component& shower, const Bounds& box) {
            return mainCamera->cullingMask.Contains(shower.Owner().GetLayer()) && mainView.Intersects(box) &&
                   !(g.occlusionOf == mainCamera && g.occlusion.Hides(box));
        };
        // Looks for the texture on the materials of the renderers first, then on sprites, lines
        // and other shapes. The cheap comparison of textures comes before the test against the
        // view.
        const auto shown = [&](const Texture* target) {
            for (std::size_t index = 0; index < active.size(); ++index) {
                const List<Ref<Material>>& materials = active[index]->SharedMaterials();
                if (std::any_of(
                        materials.begin(), materials.end(),
                        [&](const Ref<Material>& material) { return material && material->texture.Get() == target; }) &&
                    inView(*active[index], bounds[index]))
                    return true;
            }
            for (ShapeRenderer* shape : shapes) {
                const auto* sprite = dynamic_cast<SpriteRenderer*>(shape);
                // A sprite's own texture goes before its material's, as it does when the shape is
                // drawn.
                const Texture* drawn = sprite && sprite->sprite ? sprite->sprite.Get()
                                       : shape->material        ? shape->material->texture.Get()
                                                                : nullptr;
                const bool shows = drawn == target;
                if (shows && shape->IsActiveAndEnabled() && inView(*shape, shape->WorldBounds()))
                    return true;
            }
            return false;
        };
        // A camera not yet in `picturesDrawn` stays, so that its texture holds something the first
        // time it comes into view.
        std::erase_if(ordered, [&](Camera* camera) {
            return camera->targetTexture && picturesDrawn.contains(camera) && !shown(camera->targetTexture.Get());
        });
    }

    // A camera that draws over others without clearing their colour, such as the one for the held item, is left out
    // while nothing on its layers is there to draw: its depth clear alone would change nothing on the screen.
    LayerMask drawnLayers;
    // The union of the layers of all that could be drawn, before any test against a view. Particle
    // systems count only while they have particles.
    for (const Renderer* renderer : active)
        drawnLayers = drawnLayers | LayerMask::Of(renderer->Owner().GetLayer());
    for (const ShapeRenderer* shape : shapes)
        if (shape->IsActiveAndEnabled())
            drawnLayers = drawnLayers | LayerMask::Of(shape->Owner().GetLayer());
    for (const ParticleSystem* system : particleSystems)
        if (system->IsActiveAndEnabled() && system->ParticleCount() > 0)
            drawnLayers = drawnLayers | LayerMask::Of(system->Owner().GetLayer());
    // Cameras that clear to a sky or a colour stay even with nothing to draw, since their clear
    // changes the picture.
    std::erase_if(ordered, [&](const Camera* camera) {
        return (camera->clearFlags == CameraClear::Depth || camera->clearFlags == CameraClear::Nothing) &&
               (camera->cullingMask & drawnLayers).bits == 0;
    });

    // What moves takes the light of the probes nearest to it, the rest the flat ambient.
    const Vector3 flatAmbient = Linear(settings.ambientColor);
    // The flat ambient put in the same nine terms as the probes' light, so that one shader serves
    // both.
    const std::array<Vector3, 9> flatTerms = ProbeHarmonics::Flat(flatAmbient).ForShader();
    std::vector<std::array<Vector3, 9>> probeTerms;
    // 1 where a renderer takes its light from probes. giveAmbient reads `probeTerms` only for
    // those, so that list may stay empty when the level has no probes.
    std::vector<std::uint8_t> byProbes(active.size(), 0);
    if (settings.lightProbes && settings.lightProbes->Count() > 0) {
        // As long as `active`, so that a renderer's index finds its terms directly; the entries of
        // the others are not read.
        probeTerms.resize(active.size());
        for (std::size_t index = 0; index < active.size(); ++index)
            if (LitByProbes(*active[index])) {
                byProbes[index] = 1;
                probeTerms[index] = settings.lightProbes->At(bounds[index].Center(), flatAmbient).ForShader();
            }
    }
    // An index below 0, or one of a renderer that is not lit by probes, means the flat ambient,
    // and all of those share the mark -1. A run of such meshes in one program therefore uploads
    // the terms once. The program has to be in use, since the upload goes to the current one.
    const auto giveAmbient = [&](Program& program, std::ptrdiff_t index) {
        const std::ptrdiff_t given = index >= 0 && byProbes[static_cast<std::size_t>(index)] ? index : -1;
        if (program.ambientGiven == given)
            return;
        program.ambientGiven = given;
        const std::array<Vector3, 9>& terms = given >= 0 ? probeTerms[static_cast<std::size_t>(given)] : flatTerms;
        glUniform3fv(program["uAmbient"], 9, glm::value_ptr(terms[0]));
    };

    // Sets everything that depends on the material, so nothing of the previous draw's material
    // remains. No material means plain white without emission and an untouched texture mapping.
    // Colours are made linear because the lights are summed in linear.
    const auto bindMaterial = [&](Program& program, const Material* material) {
        glActiveTexture(GL_TEXTURE0);
        Texture* texture = material && material->texture ? material->texture.Get() : nullptr;
        glBindTexture(GL_TEXTURE_2D, texture ? texture->GpuHandle() : g.white);
        const Color color = material ? material->color : Colors::white;
        const Vector3 linear = Linear(color);
        glUniform4f(program["uColor"], linear.x, linear.y, linear.z, color.a);
        const Vector3 emission = material ? Linear(material->emission) : Vector3(0);
        glUniform3fv(program["uEmission"], 1, glm::value_ptr(emission));
        const Vector2 offset = material ? material->textureOffset : Vector2(0);
        const Vector2 scale = material ? material->textureScale : Vector2(1);
        glUniform4f(program["uTextureTransform"], offset.x, offset.y, scale.x, scale.y);
        glUniform1f(program["uCutoff"], material ? material->alphaCutoff : 0.5f);
    };
    // Fills the shared scratch list and uploads it to the program in use. The bones belong to that
    // program's uniforms, so another program needs them again. An empty list uploads nothing.
    const auto setBones = [&](Program& program, SkinnedMeshRenderer& skinned) {
        skinned.BoneMatrices(g.boneMatrices);
        if (!g.boneMatrices.empty())
            glUniformMatrix4fv(program["uBones"], static_cast<GLsizei>(g.boneMatrices.size()), GL_FALSE,
                               glm::value_ptr(g.boneMatrices.front()));
    };
    // Calls `before` for each part to set up its program and material; false leaves the part out
    // of this pass. Offsets are in bytes and indices take 4 each, so a part that starts at index
    // 300 is read from byte 1200.
    const auto drawParts = [&](Renderer* renderer, Mesh& mesh, const std::function<bool(int part)>& before) {
        glBindVertexArray(mesh.VertexArray());
        for (std::size_t part = 0; part < mesh.parts.size(); ++part) {
            if (!before(static_cast<int>(part)))
                continue;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.parts[part].count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(mesh.parts[part].first) * 4));
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(mesh.parts[part].count / 3);
        }
        (void)renderer;
    };
    // A mesh with more parts than materials uses the last material for the rest: with 2 materials,
    // part 3 takes the one at index 1. A renderer without any gives null, which bindMaterial draws
    // as plain white.
    const auto materialOf = [](Renderer* renderer, int part) -> Material* {
        const List<Ref<Material>>& materials = renderer->SharedMaterials();
        if (materials.Empty())
            return nullptr;
        return materials[std::min(part, materials.Count() - 1)].Get();
    };

    // Static meshes are drawn in batches of one mesh with the same materials, each part of a batch in one call: a
    // draw call costs a software GPU, and a phone's driver, far more than the instances in it.
    enum class Pass { Shadow, Opaque, Transparent };
    // A batch also shares its lights, so that each draw adds up only those that reach it.
    const auto drawStatic = [&](const std::vector<std::size_t>& members, Pass pass,
                                const std::function<int(std::size_t)>& maskOf, float shadowStrength,
                                const std::function<Program&(bool cutout, int lights)>& colourProgram,
                                const std::function<void(Program&, int lights)>& giveLights) {
        // Renderers that one instanced call can draw. The key below makes their mesh, light mask
        // and materials equal, so `first` can stand for all of them when materials are looked up.
        struct Batch {
            Mesh* mesh;
            Renderer* first;
            int lights;
            std::vector<std::size_t> members;
        };
        std::vector<Batch> batches;
        // Maps what must match to a place in `batches`. The batches themselves stay in order of
        // first appearance, so members given near to far are still drawn roughly in that order.
        std::map<std::tuple<Mesh*, int, std::vector<const Material*>>, std::size_t> found;
        std::vector<const Material*> key;
        for (const std::size_t index : members) {
            Renderer* renderer = active[index];
            Mesh* mesh = renderer->DrawnMesh();
            // Depth does not depend on light, so casters of one mesh fall together whatever lamps
            // reach them.
            const int lights = pass == Pass::Shadow ? 0 : maskOf(index);
            key.clear();
            for (std::size_t part = 0; part < mesh->parts.size(); ++part) {
                const Material* material = materialOf(renderer, static_cast<int>(part));
                // Shadows care only whether a part is drawn at all.
                key.push_back(pass == Pass::Shadow ? (material && material->IsTransparent() ? material : nullptr)
                                                   : material);
            }
            // Never merged, as blending needs the order in which the members were given.
            if (pass == Pass::Transparent) {
                batches.push_back({mesh, renderer, lights, {index}});
                continue;
            }
            // The present size is the index that a new batch will get. If the key is already there
            // nothing is inserted and `at` leads to the existing batch.
            const auto [at, added] = found.try_emplace({mesh, lights, key}, batches.size());
            if (added)
                batches.push_back({mesh, renderer, lights, {}});
            batches[at->second].members.push_back(index);
        }
        // Instances are packed batch after batch, which makes each batch's members one unbroken
        // run that starts at `first` below.
        g.instances.clear();
        for (const Batch& batch : batches)
            for (const std::size_t index : batch.members) {
                const Matrix4& model = active[index]->Owner().LocalToWorld();
                // The inverse transpose keeps normals at right angles to surfaces under uneven
                // scale: where x is stretched by 2, a normal's x is halved. Its length is put
                // right in the fragment shader.
                const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
                const float* m = glm::value_ptr(model);
                const float* n = glm::value_ptr(normal);
                // The order here is the layout that the attributes below read: 16, then 9, then 1
                // float.
                g.instances.insert(g.instances.end(), m, m + 16);
                g.instances.insert(g.instances.end(), n, n + 9);
                // A strength of 0 makes the shader's shadow factor 1, so one batch may mix meshes
                // that take shadows with ones that do not.
                g.instances.push_back(active[index]->receiveShadows ? shadowStrength : 0.0f);
            }
        if (g.instances.empty())
            return;
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
        // Gives the buffer new storage at each call, so the driver need not wait for earlier draws
        // that still read the old content.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instances.size() * sizeof(float)), g.instances.data(),
                     GL_STREAM_DRAW);
        constexpr GLsizei stride = instanceFloats * sizeof(float);
        std::size_t first = 0;
        Program* program = nullptr;
        for (const Batch& batch : batches) {
            glBindVertexArray(batch.mesh->VertexArray());
            glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
            // OpenGL ES 3.0 has no draw call that starts at a later instance, so the pointers are
            // moved to the batch's first one instead. For a batch that starts at instance 3, float
            // 16 lies at byte (3 * 26 + 16) * 4 = 376. The pointers are stored in the mesh's
            // vertex array, so they are set again for each batch. The divisor of 1 advances them
            // once for each instance.
            const auto attribute = [&](GLuint location, GLint size, std::size_t floatOffset) {
                glEnableVertexAttribArray(location);
                glVertexAttribPointer(
                    location, size, GL_FLOAT, GL_FALSE, stride,
                    reinterpret_cast<const void*>((first * instanceFloats + floatOffset) * sizeof(float)));
                glVertexAttribDivisor(location, 1);
            };
            for (GLuint column = 0; column < 4; ++column)
                attribute(6 + column, 4, column * 4);
            for (GLuint column = 0; column < 3; ++column)
                attribute(10 + column, 3, 16 + column * 3);
            attribute(13, 1, 25);
            const auto count = static_cast<GLsizei>(batch.members.size());
            for (std::size_t part = 0; part < batch.mesh->parts.size(); ++part) {
                const Material* material = materialOf(batch.first, static_cast<int>(part));
                // Sorts the parts by pass: a mesh with solid and transparent parts goes through
                // both and has a different set drawn in each. The shadow pass skips the
                // transparent ones, so glass casts none.
                const bool isTransparent = material && material->IsTransparent();
                if (isTransparent != (pass == Pass::Transparent))
                    continue;
                // The shadow pass passes null for the callbacks, so they must not be called on its
                // path.
                Program* wanted =
                    pass == Pass::Shadow
                        ? &g.depth
                        : &colourProgram(material && material->renderMode == RenderMode::Cutout, batch.lights);
                if (wanted != program) {
                    program = wanted;
                    glUseProgram(program->id);
                }
                // The identity mapping; the depth shader reads no texture.
                if (pass == Pass::Shadow) {
                    glUniform4f((*program)["uTextureTransform"], 0, 0, 1, 1);
                } else {
                    giveLights(*program, batch.lights);
                    bindMaterial(*program, material);
                }
                // `material` cannot be null here, since a part without one is not transparent and
                // was skipped above.
                if (pass == Pass::Transparent)
                    glBlendFunc(GL_SRC_ALPHA,
                                material->renderMode == RenderMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                glDrawElementsInstanced(
                    GL_TRIANGLES, static_cast<GLsizei>(batch.mesh->parts[part].count), GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(static_cast<std::size_t>(batch.mesh->parts[part].first) * 4), count);
                ++stats.drawCalls;
                stats.triangles += static_cast<int>(batch.mesh->parts[part].count / 3) * count;
            }
            // Moves on even when no part of the batch was drawn, because its instances were packed
            // all the same.
            first += batch.members.size();
        }
        glBindVertexArray(0);
    };

    // The shadow of one spot or directional light.
    FrameShadow shadow;
    // Picks the brightest light that may cast a shadow; on a tie the earlier, more important one
    // stays. Point lights are left out, as a single map cannot look in all directions.
    if (profile.shadowSize > 0) {
        for (std::size_t index = 0; index < frameLights.size(); ++index) {
            const FrameLight& light = frameLights[index];
            if (light.light->shadows && light.type != static_cast<int>(LightType::Point) &&
                (shadow.lightIndex < 0 ||
                 light.light->intensity > frameLights[static_cast<std::size_t>(shadow.lightIndex)].light->intensity))
                shadow.lightIndex = static_cast<int>(index);
        }
    }
    if (shadow.lightIndex >= 0) {
        // The shader shades the first light apart with its shadow.
        std::swap(frameLights[0], frameLights[static_cast<std::size_t>(shadow.lightIndex)]);
        // The casting light is now bit 0 of each light mask, which surfaceProgram and giveLights
        // rely on. The list has already been cut to size, so the swap loses no light.
        shadow.lightIndex = 0;
        const FrameLight& light = frameLights[0];
        // Looking straight up or down would make the view parallel to the usual up vector, and the
        // matrix would break down.
        const Vector3 up = std::abs(light.direction.y) > 0.99f ? Vectors::forward : Vectors::up;
        Matrix4 lightViewProjection;
        // The map sees 4 degrees more than the cone, so that its rim still falls inside: a spot of
        // 60 gives a view of 64. The limit of 170 keeps the projection's tangent finite.
        if (light.type == static_cast<int>(LightType::Spot)) {
            const Matrix4 view = glm::lookAtLH(light.position, light.position + light.direction, up);
            const Matrix4 projection = glm::perspectiveLH_NO(
                glm::radians(std::clamp(light.light->spotAngle + 4.0f, 1.0f, 170.0f)), 1.0f, 0.05f, light.range);
            lightViewProjection = projection * view;
        } else {
            // A sun's shadow covers a box 30 units wide whose centre lies 15 * 0.6 = 9 units ahead
            // of the viewer. The view starts 60 units back along the light, so casters well above
            // the scene still count. The box follows the camera, so a moving or turning viewer has
            // the map drawn again.
            constexpr float extent = 15;
            const Vector3 centre = viewer + (mainCamera ? mainCamera->Owner().Forward() * extent * 0.6f : Vector3(0));
            const Matrix4 view = glm::lookAtLH(centre - light.direction * 60.0f, centre, up);
            lightViewProjection = glm::orthoLH_NO(-extent, extent, -extent, extent, 0.1f, 120.0f) * view;
            // The box is about 120 units deep, so this is some 0.05 units of distance.
            shadow.bias = 0.0004f;
        }
        // Storage made with glTexStorage2D cannot be resized, so another size needs new objects.
        // The first time there are none to delete.
        if (g.shadowSize != profile.shadowSize) {
            if (g.shadowMap) {
                glDeleteTextures(1, &g.shadowMap);
                glDeleteRenderbuffers(1, &g.shadowDepth);
                glDeleteFramebuffers(1, &g.shadowFramebuffer);
            }
            // Depth packed into a colour texture: a software GPU samples those far faster than depth textures.
            glGenTextures(1, &g.shadowMap);
            glBindTexture(GL_TEXTURE_2D, g.shadowMap);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, profile.shadowSize, profile.shadowSize);
            // The bytes of a packed depth must not be blended between texels: a mix of high and
            // low bytes of two depths is neither of them.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenRenderbuffers(1, &g.shadowDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, g.shadowDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, profile.shadowSize, profile.shadowSize);
            glGenFramebuffers(1, &g.shadowFramebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.shadowMap, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.shadowDepth);
            g.shadowSize = profile.shadowSize;
            // The new map has no content yet, so no earlier hash may count for it.
            g.shadowHash = 0;
        }
        const Frustum frustum(lightViewProjection);
        std::vector<std::size_t> casters;
        std::vector<std::size_t> skinnedCasters;
        // A shadow map is drawn again only when the light or something that casts into it changed: most of a level
        // stands still, and the map costs as much to draw as the view.
        std::uint64_t hash = 14695981039346656037ull;
        // FNV-1a over the raw bytes. What is passed in must have no padding, or stray bytes would
        // change the hash without cause.
        const auto mix = [&](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t index = 0; index < size; ++index)
                hash = (hash ^ bytes[index]) * 1099511628211ull;
        };
        // A light that moves or a map of another size changes the hash at once, whatever the
        // casters do.
        mix(&lightViewProjection, sizeof lightViewProjection);
        mix(&g.shadowSize, sizeof g.shadowSize);
        for (std::size_t index = 0; index < active.size(); ++index) {
            Renderer* renderer = active[index];
            if (!renderer->castShadows || !frustum.Intersects(bounds[index]))
                continue;
            Mesh* mesh = renderer->DrawnMesh();
            const int revision = mesh->Revision();
            // The pointers' own values go in, so a caster that appears, vanishes or swaps its mesh
            // changes the hash. The revision covers a mesh that was edited in place.
            mix(&renderer, sizeof renderer);
            mix(&mesh, sizeof mesh);
            mix(&revision, sizeof revision);
            for (std::size_t part = 0; part < mesh->parts.size(); ++part) {
                const Material* material = materialOf(renderer, static_cast<int>(part));
                // A material that turns transparent takes its part out of the shadow, so this
                // belongs in the hash even when nothing moved.
                const bool drawn = !material || !material->IsTransparent();
                mix(&drawn, sizeof drawn);
            }
            // The pose counts through the bone matrices, so an animated figure in the light's view
            // has the map redrawn while it moves. The list is filled again for drawing, because
            // the next skinned caster overwrites it.
            if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
                skinned->BoneMatrices(g.boneMatrices);
                mix(g.boneMatrices.data(), g.boneMatrices.size() * sizeof(Matrix4));
                skinnedCasters.push_back(index);
            } else {
                mix(&renderer->Owner().LocalToWorld(), sizeof(Matrix4));
                casters.push_back(index);
            }
        }
        // With equal hashes the map from an earlier frame is used as it is; only the matrix and
        // strength below are worked out again.
        stats.shadowCached = hash == g.shadowHash;
        g.shadowHash = hash;
        if (!stats.shadowCached) {
            glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
            glViewport(0, 0, g.shadowSize, g.shadowSize);
            // Clears obey the write masks, and an earlier pass may have left them off. White is
            // the packed form of the farthest depth, so places without a caster are lit.
            glDepthMask(GL_TRUE);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            // The faces turned away from the light: a closed mesh's shadow is the same, a surface no longer shades
            // itself, and a floor or wall that faces the light costs nothing here.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            glFrontFace(GL_CW);
            glDisable(GL_BLEND);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 3.0f);
            // Uniforms stay with each program, so both get the light's matrix here and the draws
            // below need not repeat it.
            for (Program* program : {&g.depth, &g.depthSkinned}) {
                glUseProgram(program->id);
                glUniformMatrix4fv((*program)["uViewProjection"], 1, GL_FALSE, glm::value_ptr(lightViewProjection));
            }
            for (const std::size_t index : skinnedCasters) {
                auto& skinned = static_cast<SkinnedMeshRenderer&>(*active[index]);
                Program& program = g.depthSkinned;
                glUseProgram(program.id);
                glUniform4f(program["uTextureTransform"], 0, 0, 1, 1);
                setBones(program, skinned);
                drawParts(&skinned, *skinned.DrawnMesh(), [&](int part) {
                    const Material* material = materialOf(&skinned, part);
                    return !material || !material->IsTransparent();
                });
            }
            // Null callbacks are fine for this pass, which chooses the depth program itself and
            // gives no lights.
            drawStatic(casters, Pass::Shadow, [](std::size_t) { return 0; }, 0, nullptr, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Takes clip coordinates from -1..1 to the 0..1 of texture and stored depth: the scale
        // acts first, so -1 becomes -0.5 + 0.5 = 0 and 1 becomes 1. It also holds before the
        // division by w, as a spot's projection needs.
        const Matrix4 bias = glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));
        shadow.matrix = bias * lightViewProjection;
        shadow.strength = Maths::Clamp01(light.light->shadowStrength);
        stats.shadowDrawn = true;
    }

    // 0 for a renderer on no camera's layers, 1 for one that was culled or hidden, 2 for one drawn
    // by at least one camera. A 2 is never lowered, so each renderer is counted once however many
    // cameras there are.
    std::vector<std::uint8_t> seen(active.size(), 0);
    const RenderSettings& look = settings;
    // No camera will fill the window, so it is cleared here for the canvas to lie on black.
    if (ordered.empty() || std::none_of(ordered.begin(), ordered.end(), [](Camera* c) { return !c->targetTexture; })) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Width(), Height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A software GPU's time goes with the pixels it shades: the world drawn smaller and stretched costs far less, and
    // most of it is dark.
    const int screenWidth = Width();
    const int screenHeight = Height();
    // Rounded, and at least 1 pixel, as a target without size cannot be drawn into. At a scale of
    // 0.45 a width of 1920 becomes 864.
    const int sceneWidth =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(screenWidth) * profile.resolution)));
    const int sceneHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(screenHeight) * profile.resolution)));
    // Also at the screen's own size, so that every level draws into a target of one format.
    const bool scaled = std::any_of(ordered.begin(), ordered.end(), [](Camera* c) { return !c->targetTexture; });
    // The objects are made once and only their storage is replaced when the window or the quality
    // changes the size. The picture is filtered linearly, because the stretch enlarges it.
    if (scaled && (g.sceneWidth != sceneWidth || g.sceneHeight != sceneHeight)) {
        if (!g.sceneFramebuffer) {
            glGenFramebuffers(1, &g.sceneFramebuffer);
            glGenTextures(1, &g.sceneColor);
            glGenRenderbuffers(1, &g.sceneDepth);
        }
        glBindTexture(GL_TEXTURE_2D, g.sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneWidth, sceneHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, g.sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneWidth, sceneHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, g.sceneFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.sceneDepth);
        g.sceneWidth = sceneWidth;
        g.sceneHeight = sceneHeight;
    }
    for (Camera* camera : ordered) {
        ++stats.cameras;
        RenderTexture* target = camera->targetTexture ? camera->targetTexture.Get() : nullptr;
        // The screen's path stores bytes as they are, so the shader must encode them. A camera's
        // texture is handed linear colour instead.
        const bool encode = target == nullptr;
        if (target) {
            // From the next frame on this camera may be left out while nobody sees its texture.
            picturesDrawn.insert(camera);
            glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
            glViewport(0, 0, camera->PixelWidth(), camera->PixelHeight());
        } else if (scaled) {
            glBindFramebuffer(GL_FRAMEBUFFER, g.sceneFramebuffer);
            glViewport(0, 0, sceneWidth, sceneHeight);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, camera->PixelWidth(), camera->PixelHeight());
        }
        // Set before the clear, which would otherwise skip whatever is masked off.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const auto clearTo = [&](Color color) {
            // An sRGB target encodes what it is given; the screen takes the colour as it is.
            const Vector3 value = encode ? Vector3(color.r, color.g, color.b) : Linear(color);
            glClearColor(value.x, value.y, value.z, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        };
        // Cameras for the screen share one scene target, so clearing only the depth, or nothing,
        // keeps the picture of the cameras before and draws over it. For a skybox its colour alone
        // is used.
        switch (camera->clearFlags) {
        case CameraClear::Skybox:
            clearTo(look.skybox ? look.skybox->color : look.skyColor);
            break;
        case CameraClear::SolidColor:
            clearTo(camera->backgroundColor);
            break;
        case CameraClear::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
        }

        const Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        const Frustum frustum(viewProjection);
        const Vector3 eye = camera->Owner().Position();
        // By distance: the nearest point of each box counts, not its centre, so that a long wall sorts before the
        // rooms behind it.
        std::vector<std::pair<float, std::size_t>> opaque;
        std::vector<std::pair<float, std::size_t>> transparent;
        // Filled in full before any hiding is tested, since a box late in the list may hide a
        // renderer early in it.
        std::vector<std::size_t> inView;
        for (std::size_t index = 0; index < active.size(); ++index) {
            if (!camera->cullingMask.Contains(active[index]->Owner().GetLayer()))
                continue;
            if (frustum.Intersects(bounds[index]))
                inView.push_back(index);
            else if (seen[index] == 0)
                seen[index] = 1;
        }
        // The solid boxes in view, opaque all over, hide what lies wholly behind them.
        const bool occlusion = camera->useOcclusionCulling;
        if (occlusion) {
            g.occlusion.Begin(viewProjection, eye);
            for (const std::size_t index : inView) {
                Renderer* renderer = active[index];
                const Mesh* mesh = renderer->DrawnMesh();
                // The mesh's local bounds are what goes into the buffer, so only a mesh marked as
                // filling them may hide others.
                if (!mesh->solidBox || dynamic_cast<MeshRenderer*>(renderer) == nullptr)
                    continue;
                // One part that can be seen through is enough to disqualify the whole box.
                bool opaqueAllOver = true;
                for (std::size_t part = 0; part < mesh->parts.size(); ++part) {
                    const Material* material = materialOf(renderer, static_cast<int>(part));
                    if (material && (material->IsTransparent() || material->renderMode == RenderMode::Cutout))
                        opaqueAllOver = false;
                }
                if (opaqueAllOver)
                    g.occlusion.AddBox(renderer->Owner().LocalToWorld(), mesh->LocalBounds());
            }
            // Remembered for the next frame, when textures are tested against the main camera's
            // view. With several such cameras the last one drawn owns the buffer.
            g.occlusionOf = camera;
        }
        for (const std::size_t index : inView) {
            Renderer* renderer = active[index];
            // A hidden renderer is neither marked visible nor put in a list, so it costs no draw
            // call for this camera.
            if (occlusion && g.occlusion.Hides(bounds[index])) {
                ++stats.occludedRenderers;
                if (seen[index] == 0)
                    seen[index] = 1;
                continue;
            }
            seen[index] = 2;
            renderer->MarkVisible(frame);
            // An eye inside the box gives a distance of 0, so the room around the viewer is drawn
            // first.
            opaque.emplace_back(glm::distance(bounds[index].ClosestPoint(eye), eye), index);
            // A renderer with a transparent part goes into both lists; each pass then draws only
            // the parts that belong to it. Here the centre decides the distance.
            bool anyTransparent = false;
            for (std::size_t part = 0; part < renderer->DrawnMesh()->parts.size(); ++part)
                if (const Material* material = materialOf(renderer, static_cast<int>(part));
                    material && material->IsTransparent())
                    anyTransparent = true;
            if (anyTransparent)
                transparent.emplace_back(glm::distance(bounds[index].Center(), eye), index);
        }

        // A camera may draw without the level's fog, as the screen of a machine standing in it does.
        const bool fogged = look.fog && camera->useFog;
        // Fits all modes into the shader's one formula, and without fog the defaults give a
        // visibility of 1 everywhere. Linear fog from 10 to 50 has a span of 40 and gives 1.25 and
        // -0.025, so at 30 units 0.5 of the surface's colour is left. The squared mode puts the
        // squared density in the term that the shader multiplies by the distance twice.
        const auto setFog = [&](Program& program) {
            const Vector3 fog = Linear(look.fogColor);
            glUniform4f(program["uFog"], fog.x, fog.y, fog.z, look.fogDensity);
            Vector2 linear(1, 0);
            Vector2 exponent(0);
            if (fogged && look.fogMode == FogMode::Linear) {
                // The lower limit avoids a division by zero when both distances are equal.
                const float span = std::max(look.fogEndDistance - look.fogStartDistance, 1e-4f);
                linear = {look.fogEndDistance / span, -1 / span};
            } else if (fogged && look.fogMode == FogMode::Exponential) {
                exponent.x = look.fogDensity;
            } else if (fogged) {
                exponent.y = look.fogDensity * look.fogDensity;
            }
            glUniform2fv(program["uFogLinear"], 1, glm::value_ptr(linear));
            glUniform2fv(program["uFogExponent"], 1, glm::value_ptr(exponent));
        };
        // Uploads what is the same for all draws of a camera. The two marks are made stale because
        // a light mask and a renderer's index mean something only within a frame. Masks use bits 0
        // to 5 and indices start at -1, so neither -1 nor -2 can match a real one.
        const auto perCamera = [&](Program& program) {
            glUseProgram(program.id);
            glUniformMatrix4fv(program["uViewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(program["uCameraPosition"], 1, glm::value_ptr(eye));
            program.ambientGiven = -2;
            glUniform1i(program["uEncode"], encode ? 1 : 0);
            setFog(program);
            glUniform1i(program["uTexture"], 0);
            glUniform1i(program["uShadowMap"], 1);
            program.lightsGiven = -1;
            glUniformMatrix4fv(program["uShadowMatrix"], 1, GL_FALSE, glm::value_ptr(shadow.matrix));
            glUniform1f(program["uShadowBias"], shadow.bias);
        };
        // The lights of a draw, as a mask of the frame's: the one that casts the shadow first where the shadowed
        // shaders draw, then the others but the spots, then the spots.
        const auto giveLights = [&](Program& program, int mask) {
            // Neighbouring draws often share their lights, and the program still holds them from
            // the last upload.
            if (program.lightsGiven == mask)
                return;
            program.lightsGiven = mask;
            std::array<Vector4, maxLights> positions{};
            std::array<Vector4, maxLights> colors{};
            std::array<Vector4, maxLights> directions{};
            int count = 0;
            const auto give = [&](const FrameLight& light) {
                // A directional light becomes a position with w = 0, so the shader's offset is the
                // way to the light itself. Its range of a million makes the fade vanish.
                const bool directional = light.type == static_cast<int>(LightType::Directional);
                const float range = directional ? 1e6f : light.range;
                positions[count] = directional ? Vector4(-light.direction, 0) : Vector4(light.position, 1);
                colors[count] = Vector4(Linear(light.light->color) * light.light->intensity, 1 / (range * range));
                // Half the spot's angle as a cosine: 60 degrees give cos 30, about 0.866. No
                // cosine lies below -2, so the other lights shine all around.
                directions[count] =
                    Vector4(light.direction,
                            light.type == static_cast<int>(LightType::Spot)
                                ? std::cos(glm::radians(std::clamp(light.light->spotAngle, 1.0f, 179.0f) * 0.5f))
                                : -2.0f);
                ++count;
            };
            const auto isSpot = [&](std::size_t index) {
                return frameLights[index].type == static_cast<int>(LightType::Spot);
            };
            // Has to agree with the choice in surfaceProgram, since a shadowed shader applies the
            // shadow to whatever light is in slot 0.
            const bool shadowedFirst = shadow.lightIndex == 0 && (mask & 1) != 0;
            if (shadowedFirst)
                give(frameLights[0]);
            // Two rounds over the same lights, plain ones and then spots, with the border noted in
            // between. With a casting spot 0, a lamp 1 and a spot 2, a mask of 7 gives the order
            // 0, 1, 2, a first spot of 2 and a count of 3; the shader does slot 0 apart and starts
            // its loops at 1.
            for (const bool spots : {false, true}) {
                if (spots)
                    glUniform1i(program["uFirstSpot"], count);
                for (std::size_t index = shadowedFirst ? 1 : 0; index < frameLights.size(); ++index)
                    if ((mask >> index & 1) != 0 && isSpot(index) == spots)
                        give(frameLights[index]);
            }
            glUniform1i(program["uLightCount"], count);
            // The arrays go up whole; slots past the count are zero and the shader's loops stop
            // before them.
            glUniform4fv(program["uLightPosition"], maxLights, glm::value_ptr(positions[0]));
            glUniform4fv(program["uLightColor"], maxLights, glm::value_ptr(colors[0]));
            glUniform4fv(program["uLightDirection"], maxLights, glm::value_ptr(directions[0]));
        };
        // The shadowed shaders only where the light that casts the frame's shadow reaches.
        const auto surfaceProgram = [&](bool skinned, bool cutout, int mask) -> Program& {
            // The indices follow the order in which Start built the variants: 2 for skinned plus 1
            // for cut out.
            const bool shadowed = shadow.lightIndex >= 0 && (mask & 1) != 0;
            return g.surfaces[shadowed ? 1 : 0][(skinned ? 2 : 0) + (cutout ? 1 : 0)];
        };
        const auto lightMask = [&](Renderer* renderer, const Bounds& box) {
            // Bit i stands for light i of the frame, so lights 0 and 2 give 5. A lamp counts when
            // its sphere touches the renderer's box and its layers include the renderer; a
            // directional light has no distance to test.
            int mask = 0;
            for (std::size_t index = 0; index < frameLights.size(); ++index) {
                const FrameLight& light = frameLights[index];
                if (!light.light->cullingMask.Contains(renderer->Owner().GetLayer()))
                    continue;
                if (light.type != static_cast<int>(LightType::Directional) &&
                    !SphereTouchesBox(light.position, light.range, box))
                    continue;
                mask |= 1 << index;
            }
            return mask;
        };
        // The map stays on unit 1 for the camera's whole drawing. Unit 0 is made active again so
        // that the material textures bound later do not replace it.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow.lightIndex >= 0 ? g.shadowMap : g.noShadow);
        glActiveTexture(GL_TEXTURE0);

        for (auto& programs : g.surfaces)
            for (Program& program : programs)
                perCamera(program);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        // Puts back the usual culling, as the shadow pass culls the front faces.
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        // Draws the parts of one skinned mesh that belong to the pass. The index must be of a
        // skinned renderer, as the cast is not checked. `program` starts as null, so the first
        // part always brings the bones, lights and ambient; a change between the plain and the cut
        // out shader brings them again, since each keeps its own uniforms.
        const auto drawSkinned = [&](std::size_t index, bool transparentPass) {
            auto& skinned = static_cast<SkinnedMeshRenderer&>(*active[index]);
            Program* program = nullptr;
            const int mask = lightMask(&skinned, bounds[index]);
            drawParts(&skinned, *skinned.DrawnMesh(), [&](int part) {
                const Material* material = materialOf(&skinned, part);
                const bool isTransparent = material && material->IsTransparent();
                if (isTransparent != transparentPass)
                    return false;
                Program* wanted = &surfaceProgram(true, material && material->renderMode == RenderMode::Cutout, mask);
                if (wanted != program) {
                    program = wanted;
                    glUseProgram(program->id);
                    setBones(*program, skinned);
                    giveLights(*program, mask);
                    giveAmbient(*program, static_cast<std::ptrdiff_t>(index));
                    glUniform1f((*program)["uShadowStrength"], skinned.receiveShadows ? shadow.strength : 0.0f);
                }
                if (transparentPass)
                    glBlendFunc(GL_SRC_ALPHA,
                                material->renderMode == RenderMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                bindMaterial(*program, material);
                return true;
            });
        };
        const auto isSkinned = [&](std::size_t index) {
            return dynamic_cast<SkinnedMeshRenderer*>(active[index]) != nullptr;
        };
        const auto maskOf = [&](std::size_t index) { return lightMask(active[index], bounds[index]); };
        // Near things first, so that the depth test spares the shading of what they hide.
        std::sort(opaque.begin(), opaque.end());
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        std::vector<std::size_t> statics;
        const auto staticProgram = [&](bool cutout, int mask) -> Program& {
            return surfaceProgram(false, cutout, mask);
        };
        // A mesh lit by probes has an ambient of its own, so it is drawn alone.
        const auto lightsAndAmbient = [&](std::ptrdiff_t index) {
            // The index is copied because the lambda outlives the call that made it; the rest
            // refers to locals of the frame, which live longer.
            return [&, index](Program& program, int mask) {
                giveLights(program, mask);
                giveAmbient(program, index);
            };
        };
        // Skinned and probe-lit meshes are drawn as they come, and the others are collected so
        // that drawStatic can batch them afterwards. `statics` keeps the order from near to far.
        for (const auto& [distance, index] : opaque) {
            if (isSkinned(index))
                drawSkinned(index, false);
            else if (byProbes[index])
                drawStatic({index}, Pass::Opaque, maskOf, shadow.strength, staticProgram,
                           lightsAndAmbient(static_cast<std::ptrdiff_t>(index)));
            else
                statics.push_back(index);
        }
        drawStatic(statics, Pass::Opaque, maskOf, shadow.strength, staticProgram, lightsAndAmbient(-1));

        // Far to near, so that each layer blends over what lies behind it.
        SortStable(transparent, [](const auto& a, const auto& b) { return a.first > b.first; });
        glEnable(GL_BLEND);
        // Transparent surfaces are still tested against the solid ones, but they leave no depth
        // and so do not cut each other out.
        glDepthMask(GL_FALSE);
        for (const auto& [distance, index] : transparent) {
            if (isSkinned(index))
                drawSkinned(index, true);
            else
                drawStatic({index}, Pass::Transparent, maskOf, shadow.strength, staticProgram,
                           lightsAndAmbient(static_cast<std::ptrdiff_t>(index)));
        }

        // Particles, lines and sprites: unlit, built for this camera.
        Program& particleProgram = g.particles;
        glUseProgram(particleProgram.id);
        glUniformMatrix4fv(particleProgram["uViewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(particleProgram["uCameraPosition"], 1, glm::value_ptr(eye));
        glUniform1i(particleProgram["uEncode"], encode ? 1 : 0);
        setFog(particleProgram);
        glUniform1i(particleProgram["uTexture"], 0);
        // Quads and lines are flat and may face either way, so both sides are drawn.
        glDisable(GL_CULL_FACE);
        // Turns the corners' colours from sRGB to linear in place, so a list may be passed only
        // once after it was built. In each group of 9 the colour is at 5 to 7; the alpha at 8
        // stays. A material decides about additive blending, and the default counts only without
        // one.
        const auto drawUnlit = [&](std::vector<float>& corners, const Material* material, Texture* texture,
                                   bool additiveByDefault, float hiddenAlpha = 0) {
            if (corners.empty())
                return;
            for (std::size_t at = 0; at < corners.size(); at += 9) {
                const Vector3 linear = Linear({corners[at + 5], corners[at + 6], corners[at + 7], 1});
                corners[at + 5] = linear.x;
                corners[at + 6] = linear.y;
                corners[at + 7] = linear.z;
            }
            const bool additive = material ? material->renderMode == RenderMode::Additive : additiveByDefault;
            glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glUniform1i(particleProgram["uAdditive"], additive ? 1 : 0);
            const Color tint = material ? material->color : Colors::white;
            const Vector3 linearTint = Linear(tint);
            glUniform4f(particleProgram["uColor"], linearTint.x, linearTint.y, linearTint.z, tint.a);
            glActiveTexture(GL_TEXTURE0);
            // A texture that was passed in, such as a sprite's, wins over the material's, and
            // white takes the place of both.
            if (!texture && material && material->texture)
                texture = material->texture.Get();
            glBindTexture(GL_TEXTURE_2D, texture ? texture->GpuHandle() : g.white);
            glBindVertexArray(g.particleArray);
            glBindBuffer(GL_ARRAY_BUFFER, g.particleBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 9));
            ++stats.drawCalls;
            // Depth writes are off here, so the first draw changed no depth, and the reversed test
            // picks exactly the pixels that it left out. No pixel is blended by both. The usual
            // test is restored for the next draw.
            if (hiddenAlpha > 0) {
                // Again where something nearer is drawn, and only there, fainter.
                glUniform4f(particleProgram["uColor"], linearTint.x, linearTint.y, linearTint.z,
                            tint.a * std::min(hiddenAlpha, 1.0f));
                glDepthFunc(GL_GREATER);
                glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 9));
                glDepthFunc(GL_LEQUAL);
                ++stats.drawCalls;
            }
        };
        // The camera's own axes, along which the particles' quads are spread so that they face it.
        const Vector3 right = camera->Owner().Right();
        const Vector3 upward = camera->Owner().Up();
        std::vector<float> vertices;
        for (ParticleSystem* system : particleSystems) {
            if (!system->IsActiveAndEnabled() || system->ParticleCount() == 0 ||
                !camera->cullingMask.Contains(system->Owner().GetLayer()) || !frustum.Intersects(system->WorldBounds()))
                continue;
            vertices.clear();
            for (const ParticleSystem::Particle& particle : system->Particles()) {
                const Color color = system->ColorOf(particle);
                const float half = system->SizeOf(particle) * 0.5f;
                // Two triangles for each quad. The same corner gives the texture coordinate, as
                // (-1 + 1) / 2 = 0 and (1 + 1) / 2 = 1, and each particle adds 6 corners or 54
                // floats.
                const Vector2 corners[6] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
                for (const Vector2& corner : corners) {
                    const Vector3 at = particle.position + (right * corner.x + upward * corner.y) * half;
                    vertices.insert(vertices.end(), {at.x, at.y, at.z, (corner.x + 1) * 0.5f, (corner.y + 1) * 0.5f,
                                                     color.r, color.g, color.b, color.a});
                }
            }
            // Without a material particles add their light; the shapes below blend by default.
            drawUnlit(vertices, system->material ? system->material.Get() : nullptr, nullptr, true);
        }
        for (ShapeRenderer* shape : shapes) {
            if (!shape->IsActiveAndEnabled() || !camera->cullingMask.Contains(shape->Owner().GetLayer()) ||
                !frustum.Intersects(shape->WorldBounds()))
                continue;
            vertices.clear();
            // Built anew for each camera, since a shape may turn towards the one that looks at it.
            // The list is emptied first because Build is given it to fill.
            shape->Build(*camera, vertices);
            Texture* sprite = nullptr;
            if (auto* spriteRenderer = dynamic_cast<SpriteRenderer*>(shape); spriteRenderer && spriteRenderer->sprite)
                sprite = spriteRenderer->sprite.Get();
            drawUnlit(vertices, shape->material ? shape->material.Get() : nullptr, sprite, false, shape->hiddenAlpha);
        }
        glBindVertexArray(0);
        // The next camera's depth clear and opaque pass need depth writes again.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    for (const std::uint8_t state : seen) {
        if (state == 2)
            ++stats.visibleRenderers;
        else if (state == 1)
            ++stats.culledRenderers;
    }
    if (scaled) {
        // Every pixel of the window is replaced, so blending and the tests are off and the window
        // needs no clear. The colours are already encoded and pass through unchanged.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenWidth, screenHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(g.stretch.id);
        glUniform1i(g.stretch["uScene"], 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.sceneColor);
        glBindVertexArray(g.stretchArray);
        // The vertex numbers 0 to 3 give the corners (0, 0), (1, 0), (0, 1) and (1, 1), which a
        // strip joins into the full screen.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }
    // The screen's canvases, over every camera.
    g.canvas->Draw(Canvases::DrawList(), screenWidth, screenHeight, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.drawnFrame = frame;
    if (present) {
        SDL_GL_SwapWindow(g.window);
        // Only a swapped frame says anything about what the window shows. A draw without a swap
        // leaves the flag cleared, so the next presented frame is drawn in full.
        g.shownWithoutCamera = ordered.empty();
    }
}

// Returns four bytes for each pixel, with the bottom row first, as GL reads them. The size is
// taken after the draw, which may have opened the window.
std::vector<std::uint8_t> RenderSystem::ReadScreenBytes(int& width, int& height) {
    // The window's back buffer is undefined after a swap, and a test may have changed the world since the last draw.
    DrawFrame(false);
    width = Width();
    height = Height();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows follow each other without padding, which is what the size of the vector assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

void Render::Start() {
    RenderSystem::Get().Start();
}

// Asks for the live system without calling Get, so the question can be put when there is none.
bool Render::Started() {
    const RenderSystem* system = RenderSystem::Current();
    return system && system->HasContext();
}

// A reference to the live settings: a change through it shows in the next drawn frame.
RenderSettings& Render::Settings() {
    return RenderSystem::Get().settings;
}

void Render::SetSettings(const RenderSettings& settings) {
    RenderSystem::Get().settings = settings;
}

Ref<LightProbes> Render::Probes() {
    return RenderSystem::Get().settings.lightProbes;
}

void Render::SetProbes(Ref<LightProbes> probes) {
    RenderSystem::Get().settings.lightProbes = std::move(probes);
}

// Keeps the settings it finds and puts its own in their place. Each one gives back what it found,
// so overlapping ones have to be disabled in the reverse order.
void RenderEnvironment::OnEnable() {
    replaced = Render::Settings();
    Render::SetSettings(settings);
}

void RenderEnvironment::OnDisable() {
    // At exit the renderer may have gone before the scene; there is nothing to give back to then.
    RenderSystem* system = Runtime::TryGet<RenderSystem>();
    // `replaced` is empty unless OnEnable ran, and it is emptied again below, so a second call
    // changes nothing.
    if (replaced && system)
        system->settings = *replaced;
    replaced.reset();
}

QualityLevel Render::Quality() {
    return RenderSystem::Get().quality;
}

// Takes effect at the next drawn frame, which reads the level and makes a new shadow map or scene
// target where the size differs.
void Render::SetQuality(QualityLevel level) {
    RenderSystem::Get().quality = level;
}

// The qualified name reaches the free function above; without it the method would call itself.
QualityProfile Render::ProfileOf(QualityLevel level) {
    return Engine::ProfileOf(level);
}

void Render::DrawFrame() {
    RenderSystem::Get().DrawFrame(false);
    // So that whoever times a frame times all of its drawing.
    glFinish();
}

// Goes through the presenting path, so an unchanged menu may be kept on the window instead of
// being drawn.
void Render::ShowFrame() {
    RenderSystem::Get().DrawFrame(true);
}

// The first colour is the bottom left pixel. Values are the screen's encoded ones, with 255 as 1,
// and alpha is set to 1 whatever the framebuffer holds.
std::vector<Color> Render::ReadScreen(int& width, int& height) {
    const std::vector<std::uint8_t> bytes = RenderSystem::Get().ReadScreenBytes(width, height);
    std::vector<Color> colors(bytes.size() / 4);
    for (std::size_t index = 0; index < colors.size(); ++index)
        colors[index] = {bytes[index * 4] / 255.0f, bytes[index * 4 + 1] / 255.0f, bytes[index * 4 + 2] / 255.0f, 1};
    return colors;
}

void Render::SaveScreenshot(const std::filesystem::path& path) {
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> bytes = RenderSystem::Get().ReadScreenBytes(width, height);
    // PNG rows run from the top, without alpha.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // Turns the rows over and drops the fourth byte: with a height of 3, row 0 from GL becomes row
    // 2 of the picture.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                rows[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3 + channel] =
                    bytes[(static_cast<std::size_t>(y) * width + x) * 4 + channel];
    // stb returns 0 when it cannot write. The last argument is the length of a row in bytes, three
    // for each pixel without padding.
    if (!stbi_write_png(path.c_str(), width, height, 3, rows.data(), width * 3))
        throw std::runtime_error(fmt::format("Cannot write the screenshot {}", path.string()));
}

// Refers to the live counts, which the next drawn frame resets; copy them to compare frames.
const RenderStats& Render::Stats() {
    return RenderSystem::Get().stats;
}

// Works without a render system, when the size asked for in the options is the answer; the two
// functions below do the same.
int Screen::Width() {
    const RenderSystem* system = RenderSystem::Current();
    return system ? system->Width() : Runtime::Options().windowWidth;
}

int Screen::Height() {
    const RenderSystem* system = RenderSystem::Current();
    return system ? system->Height() : Runtime::Options().windowHeight;
}

bool Screen::Fullscreen() {
    const RenderSystem* system = RenderSystem::Current();
    return system ? system->Fullscreen() : Runtime::Options().fullscreen;
}

void Screen::SetFullscreen(bool on) {
    RenderSystem::Get().SetFullscreen(on);
}

} // namespace Engine
