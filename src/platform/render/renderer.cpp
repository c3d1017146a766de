/*
 * Enters enabled renderers in the render system's list, hands out shared or copied materials,
 * bends meshes by blend-shape weights and works out world bounds and bone matrices. `SetWeight`
 * only records a weight and marks the bent mesh stale; `Drawn` does the bending later, reached
 * through `DrawnMesh`. Both `WorldBounds` overrides call `DrawnMesh`, so even asking for bounds
 * can rebuild vertices.
 */
#include "platform/render/renderer.h"

#include "platform/render/render_system.h"

#include <algorithm>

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
    // Slots past the first stay as they are, so copies already in them are copied again by the
    // next `GetMaterials`.
    ownMaterials.clear();
}

Ref<Material> Renderer::GetMaterial() {
    // An empty list gets one null slot, which `GetMaterials` fills with a new material, so that
    // index 0 exists.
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

float BlendShapeWeights::Weight(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < weights.size() ? weights[static_cast<std::size_t>(index)]
                                                                          : 0.0f;
}

void BlendShapeWeights::SetWeight(const Mesh* mesh, int index, float weight) {
    if (index < 0 || index >= Count(mesh))
        return;
    weight = std::clamp(weight, 0.0f, 100.0f);
    // Grows only as far as needed: setting index 3 first makes four entries, the other three 0.
    if (weights.size() <= static_cast<std::size_t>(index))
        weights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    if (weights[static_cast<std::size_t>(index)] == weight)
        return;
    weights[static_cast<std::size_t>(index)] = weight;
    stale = true;
}

Mesh* BlendShapeWeights::Drawn(Mesh* source) {
    // An empty weight list counts as all zero too. `stale` stays set on this path, so the copy is
    // rebuilt once a weight rises again.
    if (source->blendShapes.empty() || std::all_of(weights.begin(), weights.end(), [](float w) { return w == 0; }))
        return source;
    if (!bent || bentFrom != source || bentRevision != source->Revision()) {
        bent = source->Copy();
        bentFrom = source;
        bentRevision = source->Revision();
        stale = true;
    }
    if (stale) {
        // Each rebuild starts from the source's vertices; adding to the last result would pile the
        // deltas up.
        bent->positions = source->positions;
        bent->normals = source->normals;
        bool turnsNormals = false;
        // The weights outlive a mesh swap, so there can be more of them than the new mesh has
        // targets.
        const std::size_t shapes = std::min(weights.size(), source->blendShapes.size());
        for (std::size_t shape = 0; shape < shapes; ++shape) {
            // A weight of 25 gives 0.25, so a delta of 2 moves its vertex by 0.5.
            const float amount = weights[shape] / 100.0f;
            if (amount == 0)
                continue;
            const Mesh::BlendShape& target = source->blendShapes[shape];
            const std::size_t count = std::min(target.positionDeltas.size(), bent->positions.size());
            for (std::size_t vertex = 0; vertex < count; ++vertex)
                bent->positions[vertex] += target.positionDeltas[vertex] * amount;
            const std::size_t normals = std::min(target.normalDeltas.size(), bent->normals.size());
            for (std::size_t vertex = 0; vertex < normals; ++vertex)
                bent->normals[vertex] += target.normalDeltas[vertex] * amount;
            turnsNormals = turnsNormals || normals > 0;
        }
        // Summed deltas change a normal's length; one that has shrunk to almost nothing points up,
        // since it cannot be normalized.
        if (turnsNormals)
            for (Vector3& normal : bent->normals)
                normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : Vectors::up;
        bent->Changed();
        stale = false;
    }
    return bent.Get();
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh)
        return {Owner().Position(), Owner().Position()};
    return DrawnMesh()->LocalBounds().Transformed(Owner().LocalToWorld());
}

void SkinnedMeshRenderer::BoneMatrices(std::vector<Matrix4>& out) const {
    // Without a mesh the list ends up empty, so the loop never reads `mesh`.
    out.resize(mesh ? mesh->bindPoses.size() : 0);
    const Matrix4& fallback = Owner().LocalToWorld();
    for (std::size_t index = 0; index < out.size(); ++index) {
        // The bone list may be shorter than the bind poses or hold nulls; both cases take the
        // fallback.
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
    const Bounds local = DrawnMesh()->LocalBounds();
    const Vector3 margin = local.Size() * 0.5f;
    const Vector3 centre = root->Position();
    const Vector3 extent = local.Extents() * root->WorldScale() + margin * root->WorldScale();
    // The same reach on every axis holds the extent however the figure turns: (3, 4, 0) gives 5
    // each way.
    const Vector3 reach(glm::length(extent));
    return {centre - reach, centre + reach};
}

} // namespace Engine
