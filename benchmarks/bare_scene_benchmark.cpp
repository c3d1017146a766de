/*
 * Draws one room in two ways and reports the processor time and the frame rate of each, for each
 * quality level. Both benchmarks load the same scene text and place the same boxes. The bare one
 * reads camera, lights and fog from the loaded objects, passes them to its own shaders once, and
 * then repeats a fixed frame; the other gives the objects renderers and calls the renderer. Each
 * runs a sandbox frame inside its timed loop, so the cost of the scene itself is in both figures
 * and cancels out when they are compared.
 */
#include "support/sandbox.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace {

using namespace Engine;

// The least that a GLES 3.0 program must do to draw a lit, textured, shadowed room, beside the renderer drawing the
// same room: what the renderer costs above it is its own.

double ProcessSeconds() {
    timespec now{};
    // The process clock adds up the time of all threads, so work that the graphics driver or the
    // engine moves to another thread is still counted.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// 300 wooden boxes on a flagstone floor at 1280 x 720, three point lights and a spot that casts shadows, with fog.
constexpr const char* roomYaml = R"(
- name: Environment
  components: [{RenderEnvironment: {settings: {ambientColor: "#202229", fog: true, fogColor: "#101216", fogDensity: 0.04}}}]
- {name: Eye, tag: MainCamera, position: [0, 2.2, -11], rotation: [14, 0, 0], components: [{Camera: {farClipPlane: 60}}]}
- {name: Lamp1, position: [-6, 3, -2], components: [{Light: {type: Point, color: "#ffb46a", intensity: 2, range: 9}}]}
- {name: Lamp2, position: [6, 3, 2], components: [{Light: {type: Point, color: "#ffc890", intensity: 2, range: 9}}]}
- {name: Lamp3, position: [0, 3, 8], components: [{Light: {type: Point, color: "#7aa0ff", intensity: 1.5, range: 9}}]}
- name: Spot
  position: [0, 6, -6]
  rotation: [50, 0, 0]
  components: [{Light: {type: Spot, intensity: 6, range: 20, spotAngle: 70, shadows: true}}]
)";

constexpr int boxCount = 300;
const Vector3 boxSize{0.6f, 0.6f, 0.6f};

// The boxes stand in rows, each turned its own way; with renderers for the renderer to draw, which hold the mesh and
// material only by reference.
std::vector<Matrix4> PlaceBoxes(const Shared<Mesh>& box, const Shared<Material>& wood) {
    std::vector<Matrix4> poses;
    for (int index = 0; index < boxCount; ++index) {
        Ref<SceneObject> thing = SceneObject::Create("Box" + std::to_string(index));
        // Twenty boxes to a row, 15 rows. Box 45 is column 5 of row 2: x = 5 - 9.5 = -4.5 and z =
        // 2 * 1.2 - 8 = -5.6. The division by 20 must stay a whole-number one, or the rows would
        // slant. The height 0.3 is half a box, which sets it on the floor.
        thing->SetPosition({static_cast<float>(index % 20) - 9.5f, 0.3f, static_cast<float>(index / 20) * 1.2f - 8});
        // Box 45 turns by 45 * 37 = 1665, which is 225 degrees after the remainder.
        thing->SetEulerAngles({0, static_cast<float>(index * 37 % 360), 0});
        // Without a material the objects are still created but stay invisible to the renderer: the
        // bare program needs only their poses, and its scene keeps as many objects as the other's.
        if (wood) {
            Ref<MeshRenderer> renderer = thing->Add<MeshRenderer>();
            renderer->SetMesh(box);
            renderer->SetSharedMaterial(wood);
        }
        poses.push_back(thing->LocalToWorld());
    }
    return poses;
}

// Decodes one sRGB channel to linear light, with the straight piece near black: 0.5 becomes about
// 0.214. The shader adds lights together, which is right only for linear values.
float ToLinear(float value) {
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

// The alpha is dropped. Intensity is multiplied in afterwards, on the linear value.
Vector3 Linear(Color color) {
    return {ToLinear(color.r), ToLinear(color.g), ToLinear(color.b)};
}

Ref<Light> LightAt(Testing::Sandbox& sandbox, std::string_view path) {
    return sandbox.Get<Light>(path);
}

// Also used for the shadow pass, with the light's matrix in uViewProjection. The pose arrives as
// four columns at locations 3 to 6, which must match the attributes that BareMesh sets. The normal
// is turned by the pose's upper 3 x 3 alone, which holds as long as poses carry no uneven scale.
constexpr const char* bareVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* bareFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform sampler2D uShadowMap;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uLightPosition[4];
uniform vec4 uLightColor[4];
uniform vec4 uSpotDirection;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
uniform int uShadowTaps;
uniform vec4 uFog;
out vec4 outColor;

float Lit(vec2 at, float depth) {
    return step(depth, dot(texture(uShadowMap, at).rgb, vec3(65536.0, 256.0, 1.0) * (255.0 / 16777215.0)));
}

vec3 Term(vec4 position, vec4 color, vec3 normal, out vec3 toLight) {
    vec3 offset = position.xyz - vWorld;
    float distanceSquared = dot(offset, offset);
    toLight = offset * inversesqrt(distanceSquared);
    float ratio = distanceSquared / (color.w * color.w);
    float fade = clamp(1.0 - ratio * ratio, 0.0, 1.0);
    return color.rgb * (max(dot(normal, toLight), 0.0) * fade * fade / (1.0 + 25.0 * ratio));
}

void main() {
    vec3 normal = normalize(vNormal);
    vec3 light = uAmbient;
    vec3 toLight;
    for (int i = 0; i < 3; ++i)
        light += Term(uLightPosition[i], uLightColor[i], normal, toLight);
    // The spot, within its cone and out of its shadow.
    vec3 spot = Term(uLightPosition[3], uLightColor[3], normal, toLight);
    float outer = uSpotDirection.w;
    float cone = smoothstep(outer, mix(outer, 1.0, 0.25), dot(-toLight, uSpotDirection.xyz));
    vec4 projected = uShadowMatrix * vec4(vWorld, 1.0);
    vec3 at = projected.xyz / projected.w;
    float lit = Lit(at.xy, at.z);
    if (uShadowTaps > 1)
        lit = (lit + Lit(at.xy + vec2(uShadowTexel, 0.0), at.z) + Lit(at.xy + vec2(0.0, uShadowTexel), at.z) +
               Lit(at.xy + vec2(uShadowTexel), at.z)) * 0.25;
    light += spot * cone * lit;
    vec3 color = texture(uTexture, vUv).rgb * light;
    float distance = uFog.a * length(vWorld - uCameraPosition);
    color = mix(uFog.rgb, color, exp(-distance * distance));
    outColor = vec4(sqrt(clamp(color, 0.0, 1.0)), 1.0);
}
)";

// Splits a 24-bit depth over red, green and blue, the highest byte in red, so that a plain RGBA8
// texture can hold it. Depth 0.5 becomes 8388607, stored as 127, 255, 255. The weights in Lit must
// mirror this split.
constexpr const char* depthFragment = R"(#version 300 es
precision highp float;
out vec4 outColor;
void main() {
    highp uint depth = uint(clamp(gl_FragCoord.z, 0.0, 1.0) * 16777215.0);
    outColor = vec4(float(depth >> 16u), float((depth >> 8u) & 255u), float(depth & 255u), 255.0) / 255.0;
}
)";

GLuint CompileProgram(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        // A shader that fails to compile ends the benchmark with the driver's message, of which at
        // most 2047 characters are kept.
        if (!ok) {
            std::array<char, 2048> log{};
            glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
            throw std::runtime_error(log.data());
        }
        glAttachShader(program, shader);
        // Only marks the shader for deletion: it lives on while attached and goes when the program
        // is deleted.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

// One mesh's vertices and indices, with its instances' poses beside them.
struct BareMesh {
    // These names are owned by the object. A GL context must be current both when it is built and
    // when it is destroyed.
    GLuint array = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLuint instances = 0;
    GLsizei count = 0;
    GLsizei instanceCount = 0;

    BareMesh(const Mesh& mesh, const std::vector<Matrix4>& poses) {
        std::vector<float> data;
        for (std::size_t index = 0; index < mesh.positions.size(); ++index) {
            // The three arrays run in parallel, so the mesh needs a normal and a texture
            // coordinate for each position.
            const Vector3 p = mesh.positions[index];
            const Vector3 n = mesh.normals[index];
            const Vector2 uv = mesh.uvs[index];
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        }
        glGenVertexArrays(1, &array);
        // The array object must be bound before the calls below, since it records the attribute
        // layout and the index buffer; Draw then has only this one thing to bind.
        glBindVertexArray(array);
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        for (GLuint location = 0; location < 3; ++location) {
            glEnableVertexAttribArray(location);
            // Each vertex is 8 floats, 32 bytes: position at byte 0, normal at 12, texture
            // coordinate at 24. Locations 0 and 1 read three floats, location 2 reads two.
            glVertexAttribPointer(location, location == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                  reinterpret_cast<const void*>(location * 3 * sizeof(float)));
        }
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        count = static_cast<GLsizei>(mesh.indices.size());
        glGenBuffers(1, &instances);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(poses.size() * sizeof(Matrix4)), poses.data(),
                     GL_STATIC_DRAW);
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(3 + column);
            // A matrix attribute takes four locations, one for each column of 16 bytes, with 64
            // bytes from one instance to the next.
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                                  reinterpret_cast<const void*>(column * sizeof(Vector4)));
            // A divisor of 1 moves on once for each instance; with the default of 0 each vertex
            // would read a different pose.
            glVertexAttribDivisor(3 + column, 1);
        }
        instanceCount = static_cast<GLsizei>(poses.size());
        // Unbound so that a later index buffer binding cannot change what this array object has
        // recorded.
        glBindVertexArray(0);
    }
    ~BareMesh() {
        glDeleteVertexArrays(1, &array);
        const GLuint buffers[] = {vertices, indices, instances};
        glDeleteBuffers(3, buffers);
    }
    void Draw() const {
        glBindVertexArray(array);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, instanceCount);
    }
};

// The bare program: the room's boxes in one instanced call and its floor in another, at the quality's scale and
// shadow map, the map drawn once since nothing in the room moves, then stretched to the screen.
void DrawBareRoom(benchmark::State& state) {
    Testing::Sandbox sandbox(RuntimeOptions{.windowWidth = 1280, .windowHeight = 720});
    sandbox.KeepErrorsOnly();
    sandbox.Load(roomYaml);
    sandbox.RunFrames(1);
    Render::Start();
    const QualityProfile profile = Render::ProfileOf(static_cast<QualityLevel>(state.range(0)));
    const int width = 1280;
    const int height = 720;
    // The scene is drawn at a fraction of the window: a resolution of 0.75 would give 960 x 540.
    const int sceneWidth = static_cast<int>(std::lround(width * profile.resolution));
    const int sceneHeight = static_cast<int>(std::lround(height * profile.resolution));

    // The mesh is a temporary that ends with this statement, which is enough because the
    // constructor copies its data into GL buffers.
    const BareMesh boxes(*Mesh::Box(boxSize), PlaceBoxes(nullptr, nullptr));
    const BareMesh floor(*Mesh::Plane({24, 24}, {12, 12}), {Matrix4(1)});
    Texture* wood = Content::Load<Texture>("textures/wood.jpg").Get();
    Texture* stone = Content::Load<Texture>("textures/flagstone.jpg").Get();
    const GLuint lit = CompileProgram(bareVertex, bareFragment);
    const GLuint depth = CompileProgram(bareVertex, depthFragment);

    const Camera& camera = *sandbox.Get<Camera>("/Eye");
    const Matrix4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const SceneObject& spotObject = *sandbox.At("/Spot");
    const Light& spot = *LightAt(sandbox, "/Spot");
    const Vector3 spotDirection = glm::normalize(spotObject.Forward());
    // The map covers 4 degrees more than the cone, 74 for the room's 70, so that points at the
    // cone's edge still fall inside it. The up vector works because the spot is tilted by 50
    // degrees; a light pointing straight down would be parallel to it and need another.
    const Matrix4 lightViewProjection =
        glm::perspectiveLH_NO(glm::radians(spot.spotAngle + 4), 1.0f, 0.05f, spot.range) *
        glm::lookAtLH(spotObject.Position(), spotObject.Position() + spotDirection, Vector3(0, 1, 0));

    GLuint shadowMap = 0;
    GLuint shadowDepth = 0;
    GLuint shadowFramebuffer = 0;
    // A quality without shadows still gets a map of one texel, since the shader samples it
    // whatever the quality.
    const int shadowSize = std::max(profile.shadowSize, 1);
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, shadowSize, shadowSize);
    // Nearest filtering is required: blending neighbouring texels would mix the packed bytes
    // separately and give depths that belong to neither.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &shadowDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, shadowDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, shadowSize, shadowSize);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shadowMap, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, shadowDepth);
    glViewport(0, 0, shadowSize, shadowSize);
    // White decodes to depth 1, the farthest, so whatever no box covers counts as lit. That also
    // leaves the whole room unshadowed when the boxes are not drawn into the map.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    // Front faces are culled here, so the map holds the far sides of the boxes and their lit sides
    // do not shadow themselves. The polygon offset adds a margin by pushing the stored depth a
    // little further away.
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth);
    glUniformMatrix4fv(glGetUniformLocation(depth, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    if (profile.shadowSize > 0)
        boxes.Draw();
    // The offset and the culling are put back for the room, whose frames set neither of them
    // again.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);

    GLuint sceneFramebuffer = 0;
    GLuint sceneColor = 0;
    GLuint sceneDepth = 0;
    glGenFramebuffers(1, &sceneFramebuffer);
    glGenRenderbuffers(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
    // Colour and depth are renderbuffers because nothing samples them: the picture is only copied
    // to the window.
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, sceneWidth, sceneHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneWidth, sceneHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);

    // Uniforms belong to the program and keep their values, so they are set once here. The program
    // stays in use for each frame below; anything that switched it between frames would have to
    // switch it back.
    glUseProgram(lit);
    const auto uniform = [&](const char* name) { return glGetUniformLocation(lit, name); };
    glUniformMatrix4fv(uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vector3 eye = camera.Owner().Position();
    glUniform3fv(uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    const RenderSettings& look = Render::Settings();
    const Vector3 ambient = Linear(look.ambientColor);
    glUniform3fv(uniform("uAmbient"), 1, glm::value_ptr(ambient));
    const Vector3 fog = Linear(look.fogColor);
    glUniform4f(uniform("uFog"), fog.x, fog.y, fog.z, look.fogDensity);
    std::array<Vector4, 4> positions{};
    std::array<Vector4, 4> colors{};
    // The order matters: the shader treats the first three as point lights and the fourth as the
    // spot.
    const char* lamps[] = {"/Lamp1", "/Lamp2", "/Lamp3", "/Spot"};
    for (std::size_t index = 0; index < 4; ++index) {
        const Light& light = *LightAt(sandbox, lamps[index]);
        positions[index] = Vector4(light.Owner().Position(), 1);
        // The range travels in the fourth component, where the shader's Term expects it.
        colors[index] = Vector4(Linear(light.color) * light.intensity, light.range);
    }
    glUniform4fv(uniform("uLightPosition"), 4, glm::value_ptr(positions[0]));
    glUniform4fv(uniform("uLightColor"), 4, glm::value_ptr(colors[0]));
    glUniform4f(uniform("uSpotDirection"), spotDirection.x, spotDirection.y, spotDirection.z,
                std::cos(glm::radians(spot.spotAngle * 0.5f)));
    // Maps clip space from -1..1 to 0..1 for texture coordinates and depth alike: -1 gives 0 and 1
    // gives 1. It is applied before the division by w, which the shader does.
    const Matrix4 bias = glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));
    glUniformMatrix4fv(uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(bias * lightViewProjection));
    glUniform1f(uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
    glUniform1i(uniform("uShadowTaps"), 1);
    glUniform1i(uniform("uTexture"), 0);
    glUniform1i(uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    // Unit 0 is left active because the frame binds the wood and the stone to it, while the shadow
    // map stays on unit 1.
    glActiveTexture(GL_TEXTURE0);

    const auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
        glViewport(0, 0, sceneWidth, sceneHeight);
        glClearColor(0.1f, 0.1f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, wood->GpuHandle());
        boxes.Draw();
        glBindTexture(GL_TEXTURE_2D, stone->GpuHandle());
        floor.Draw();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Waits until the GPU has finished, so that an iteration's time holds its whole frame and
        // no work queues up into the next.
        glFinish();
    };
    // One frame before the clock starts keeps the first use of the programs and textures out of
    // the figures.
    frame();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        sandbox.RunFrames(1);
        frame();
    }
    // Seconds over the whole loop, turned to milliseconds and shared among the frames: 0.6 s over
    // 300 frames is 2 ms.
    state.counters["cpuMsPerFrame"] = (ProcessSeconds() - start) * 1000 / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

    glBindVertexArray(0);
    glDeleteProgram(lit);
    glDeleteProgram(depth);
    glDeleteTextures(1, &shadowMap);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteFramebuffers(1, &sceneFramebuffer);
    const GLuint renderbuffers[] = {shadowDepth, sceneColor, sceneDepth};
    glDeleteRenderbuffers(3, renderbuffers);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
BENCHMARK(DrawBareRoom)
    ->ArgNames({"quality"})
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

// The renderer drawing the same room from the same objects.
void DrawRoom(benchmark::State& state) {
    Testing::Sandbox sandbox(RuntimeOptions{.windowWidth = 1280, .windowHeight = 720});
    sandbox.KeepErrorsOnly();
    sandbox.Load(roomYaml);
    // The caller keeps the materials and meshes in locals, since the renderers do not keep them
    // alive.
    const Shared<Material> wood = MakeShared<Material>();
    wood->texture = Content::Load<Texture>("textures/wood.jpg");
    const Shared<Mesh> box = Mesh::Box(boxSize);
    PlaceBoxes(box, wood);
    const Shared<Material> stone = MakeShared<Material>();
    stone->texture = Content::Load<Texture>("textures/flagstone.jpg");
    Ref<MeshRenderer> ground = SceneObject::Create("Floor")->Add<MeshRenderer>();
    const Shared<Mesh> floor = Mesh::Plane({24, 24}, {12, 12});
    ground->SetMesh(floor);
    ground->SetSharedMaterial(stone);
    sandbox.RunFrames(1);
    // The quality is set before the untimed frame, so that what a new quality needs at its first
    // drawing is not measured.
    Render::SetQuality(static_cast<QualityLevel>(state.range(0)));
    Render::DrawFrame();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        sandbox.RunFrames(1);
        Render::DrawFrame();
    }
    state.counters["cpuMsPerFrame"] = (ProcessSeconds() - start) * 1000 / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The count is read once after the loop; the room does not change, so one frame stands for the
    // rest.
    state.counters["drawCalls"] = Render::Stats().drawCalls;
}
BENCHMARK(DrawRoom)->ArgNames({"quality"})->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace
