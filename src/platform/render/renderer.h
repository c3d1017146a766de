#pragma once

#include "platform/animation/animation_clip.h"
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

/// The blend-shape weights of one renderer, 0 to 100 (100 moves a vertex by its whole delta), and the mesh that they
/// bend: this renderer's own copy of its mesh, made the first time a weight is not 0, so that a mesh without targets,
/// or with all of them at 0, is drawn as it is.
class BlendShapeWeights {
public:
    int Count(const Mesh* mesh) const { return mesh ? static_cast<int>(mesh->blendShapes.size()) : 0; }
    /// 0 for a target the mesh does not have.
    float Weight(int index) const;
    /// Clamped to 0 to 100; a target the mesh does not have is ignored.
    void SetWeight(const Mesh* mesh, int index, float weight);
    /// The mesh to draw for `source`: itself while every weight is 0, else the bent copy.
    Mesh* Drawn(Mesh* source);

private:
    std::vector<float> weights;
    Shared<Mesh> bent;
    const Mesh* bentFrom = nullptr;
    int bentRevision = -1;
    bool stale = false;
};

/// Draws a mesh at its object's pose. Swapping the mesh keeps the materials and the blend-shape weights.
class MeshRenderer final : public Renderer, public virtual IBlendShapes {
public:
    COMPONENT(MeshRenderer, Renderer, FIELD(mesh));

    Ref<Mesh> GetMesh() const { return mesh; }
    void SetMesh(Ref<Mesh> value) { mesh = std::move(value); }

    int BlendShapeIndex(std::string_view name) const override { return mesh ? mesh->BlendShapeIndex(name) : -1; }
    void SetBlendShapeWeight(int index, float weight) override { shapes.SetWeight(mesh.Get(), index, weight); }
    float GetBlendShapeWeight(int index) const { return shapes.Weight(index); }
    int BlendShapeCount() const { return shapes.Count(mesh.Get()); }

    Bounds WorldBounds() const override;
    Mesh* DrawnMesh() const override { return mesh ? shapes.Drawn(mesh.Get()) : nullptr; }

private:
    Ref<Mesh> mesh;
    mutable BlendShapeWeights shapes;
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
/// code) moves their objects; the renderer reads their world poses when it draws. Blend shapes bend the mesh before
/// the bones do.
class SkinnedMeshRenderer final : public Renderer, public virtual IBlendShapes {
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

    int BlendShapeIndex(std::string_view name) const override { return mesh ? mesh->BlendShapeIndex(name) : -1; }
    void SetBlendShapeWeight(int index, float weight) override { shapes.SetWeight(mesh.Get(), index, weight); }
    float GetBlendShapeWeight(int index) const { return shapes.Weight(index); }
    int BlendShapeCount() const { return shapes.Count(mesh.Get()); }

    Bounds WorldBounds() const override;
    Mesh* DrawnMesh() const override { return mesh ? shapes.Drawn(mesh.Get()) : nullptr; }

private:
    Ref<Mesh> mesh;
    mutable BlendShapeWeights shapes;
    List<Ref<SceneObject>> bones;
    Ref<SceneObject> rootBone;
};

} // namespace Engine
