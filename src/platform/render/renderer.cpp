#include "platform/render/renderer.h"

#include "platform/render/render_system.h"

namespace Engine {

void Renderer::SetSharedMaterials(List<Ref<Material>> value) {
    materials = std::move(value);
    ownMaterials.clear();
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (materials.Empty())
        materials.Add(std::move(material));
    else
        materials[0] = std::move(material);
    ownMaterials.clear();
}

Ref<Material> Renderer::GetMaterial() {
    if (materials.Empty())
        SetSharedMaterial(nullptr);
    return GetMaterials()[0];
}

List<Ref<Material>> Renderer::GetMaterials() {
    // Setting shared materials forgets the copies, so a count that matches means these are the copies.
    if (ownMaterials.size() != static_cast<std::size_t>(materials.Count())) {
        ownMaterials.clear();
        for (Ref<Material>& material : materials) {
            ownMaterials.push_back(material ? material->Copy() : MakeShared<Material>());
            material = ownMaterials.back();
        }
    }
    return materials;
}

void Renderer::OnEnable() {
    RenderSystem::Get().renderers.push_back(this);
}

void Renderer::OnDisable() {
    if (RenderSystem* system = RenderSystem::Current())
        RemoveFrom(system->renderers, this);
}

void BoxShape::Awake() {
    const Ref<MeshRenderer> renderer = Owner().Find<MeshRenderer>();
    if (!renderer) {
        Log::Error(Owner().Path() + ": a box shape needs a mesh renderer on its object");
        return;
    }
    mesh = Mesh::Box(size, center, tileSize);
    renderer->SetMesh(mesh);
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh)
        return {Owner().Position(), Owner().Position()};
    return mesh->LocalBounds().Transformed(Owner().LocalToWorld());
}

void SkinnedMeshRenderer::BoneMatrices(std::vector<Matrix4>& out) const {
    out.resize(mesh ? mesh->bindPoses.size() : 0);
    const Matrix4& fallback = Owner().LocalToWorld();
    for (std::size_t index = 0; index < out.size(); ++index) {
        SceneObject* bone =
            static_cast<int>(index) < bones.Count() ? bones[static_cast<std::ptrdiff_t>(index)].Get() : nullptr;
        // Without its bone a vertex stays where the bind pose put it, relative to the renderer's object.
        out[index] = bone ? bone->LocalToWorld() * mesh->bindPoses[index] : fallback;
    }
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    const SceneObject* root = rootBone ? rootBone.Get() : &Owner();
    if (!mesh)
        return {root->Position(), root->Position()};
    // Poses bend a figure out of its bind box, so the box is grown by half its size about the root bone.
    const Bounds local = mesh->LocalBounds();
    const Vector3 margin = local.Size() * 0.5f;
    const Vector3 centre = root->Position();
    const Vector3 extent = local.Extents() * root->WorldScale() + margin * root->WorldScale();
    const Vector3 reach(glm::length(extent));
    return {centre - reach, centre + reach};
}

} // namespace Engine
