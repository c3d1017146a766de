/*
 * Runs the engine with a small window and gives render tests objects built from a mesh and a
 * material, and the colour of a screen pixel as whole numbers. The first Shape makes a plain
 * material and hands on to the second, which fills the renderer and keeps mesh and material in the
 * fixture's lists.
 */
#pragma once

#include "support/engine_test.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"

namespace Testing {

/// A small offscreen screen, and shapes built in code that the test keeps alive.
class RenderTest : public EngineTest {
protected:
    explicit RenderTest(int width = 320, int height = 180)
        : EngineTest(RuntimeOptions{.windowWidth = width, .windowHeight = height}) {}

    Ref<SceneObject> Shape(const std::string& name, Shared<Mesh> mesh, Color color, Vector3 position,
                           Ref<Texture> texture = {}) {
        Shared<Material> material = MakeShared<Material>();
        material->color = color;
        material->texture = std::move(texture);
        return Shape(name, std::move(mesh), material, position);
    }

    // The renderer takes the mesh and material before they are moved into the lists; moved first,
    // they would reach it empty.
    Ref<SceneObject> Shape(const std::string& name, Shared<Mesh> mesh, Shared<Material> material, Vector3 position) {
        Ref<SceneObject> object = SceneObject::Create(name);
        object->SetPosition(position);
        Ref<MeshRenderer> renderer = object->Add<MeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetSharedMaterial(material);
        meshes.push_back(std::move(mesh));
        materials.push_back(std::move(material));
        return object;
    }

    /// The screen's colour at a pixel from the bottom left, 0 to 255 a channel.
    static glm::ivec3 Pixel(Vector2 at) {
        int width = 0;
        int height = 0;
        const std::vector<Color> screen = Render::ReadScreen(width, height);
        // A point off the screen reads the nearest edge pixel: x 320 on a screen 320 wide reads
        // column 319.
        const int x = std::clamp(static_cast<int>(at.x), 0, width - 1);
        const int y = std::clamp(static_cast<int>(at.y), 0, height - 1);
        const Color color = screen[static_cast<std::size_t>(y * width + x)];
        return {static_cast<int>(std::lround(color.r * 255)), static_cast<int>(std::lround(color.g * 255)),
                static_cast<int>(std::lround(color.b * 255))};
    }

    static Vector2 Centre() { return {Screen::Width() / 2.0f, Screen::Height() / 2.0f}; }

    static int Brightness(glm::ivec3 pixel) { return pixel.x + pixel.y + pixel.z; }

    // Kept in order of creation, so front() is the mesh of the first Shape call.
    std::vector<Shared<Mesh>> meshes;
    std::vector<Shared<Material>> materials;
};

} // namespace Testing
