#pragma once

#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace Engine {

/// What draws something on its object. Materials are shared until `GetMaterial` makes this renderer's own copy.
class Renderer : public Component {
public:
    COMPONENT(Renderer, Component, FIELD(materials), FIELD(castShadows), FIELD(receiveShadows));

    /// The shared materials, one for each part of the mesh; the last one serves for parts beyond them.
    const List<Ref<Material>>& SharedMaterials() const { return materials; }
    void SetSharedMaterials(List<Ref<Material>> value);
    Ref<Material> SharedMaterial() const { return materials.Count() > 0 ? materials[0] : nullptr; }
    void SetSharedMaterial(Ref<Material> material);
    /// This renderer's own copy of its first material, made on the first call.
    Ref<Material> GetMaterial();
    /// The same for every part.
    List<Ref<Material>> GetMaterials();

    /// In world space, for culling.
    virtual Bounds WorldBounds() const = 0;
    /// Drawn by some camera in the last frame.
    bool IsVisible() const { return visibleFrame >= 0 && visibleFrame + 1 >= lastDrawnFrame; }

    bool castShadows = true;
    bool receiveShadows = true;

    // For the renderer.
    virtual Mesh* DrawnMesh() const = 0;
    void MarkVisible(int frame) { visibleFrame = frame; }
    static void SetDrawnFrame(int frame) { lastDrawnFrame = frame; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    List<Ref<Material>> materials;

private:
    std::vector<Shared<Material>> ownMaterials;
    int visibleFrame = -1;
    static inline int lastDrawnFrame = 0;
};

/// Draws a mesh at its object's pose. Swapping the mesh keeps the materials.
class MeshRenderer final : public Renderer {
public:
    COMPONENT(MeshRenderer, Renderer, FIELD(mesh));

    Ref<Mesh> GetMesh() const { return mesh; }
    void SetMesh(Ref<Mesh> value) { mesh = std::move(value); }

    Bounds WorldBounds() const override;
    Mesh* DrawnMesh() const override { return mesh ? mesh.Get() : nullptr; }

private:
    Ref<Mesh> mesh;
};

/// A box for building rooms and plain props from scene text: it gives the mesh renderer of its object a box of `size`
/// around `center`, whose texture repeats every `tileSize` metres on each face, so that walls of any length keep the
/// same grain. The box is made when the object wakes; a later change of the fields is not seen.
class BoxShape final : public Component {
public:
    COMPONENT(BoxShape, Component, FIELD(size), FIELD(center), FIELD(tileSize));

    Vector3 size{1, 1, 1};
    Vector3 center{0, 0, 0};
    float tileSize = 1;

    Ref<Mesh> GetMesh() const { return mesh; }

protected:
    void Awake() override;

private:
    Shared<Mesh> mesh;
};

/// Draws a mesh bent by bones. The bones are scene objects, so whatever poses them (the animation system, a ragdoll,
/// code) moves their objects; the renderer reads their world poses when it draws.
class SkinnedMeshRenderer final : public Renderer {
public:
    COMPONENT(SkinnedMeshRenderer, Renderer, FIELD(mesh), FIELD(bones), FIELD(rootBone));

    static constexpr int maxBones = 48;

    Ref<Mesh> GetMesh() const { return mesh; }
    void SetMesh(Ref<Mesh> value) { mesh = std::move(value); }
    /// One object for each bind pose of the mesh.
    const List<Ref<SceneObject>>& Bones() const { return bones; }
    void SetBones(List<Ref<SceneObject>> value) { bones = std::move(value); }
    Ref<SceneObject> RootBone() const { return rootBone; }
    void SetRootBone(Ref<SceneObject> value) { rootBone = std::move(value); }

    /// The skinning matrices from the bones' current poses, world space; a missing bone keeps its bind pose.
    void BoneMatrices(std::vector<Matrix4>& out) const;

    Bounds WorldBounds() const override;
    Mesh* DrawnMesh() const override { return mesh ? mesh.Get() : nullptr; }

private:
    Ref<Mesh> mesh;
    List<Ref<SceneObject>> bones;
    Ref<SceneObject> rootBone;
};

} // namespace Engine
