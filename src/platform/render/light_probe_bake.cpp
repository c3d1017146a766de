/*
 * Bakes indirect light by casting rays against the colliders of a loaded scene, then writes it to
 * a file or compares it with the file already there. `Bake` takes places over roofed floors from
 * `ProbePositions`, and `Gather` sends a fixed fan of rays from each, asking `SurfaceColours` and
 * `DirectLight` what the surfaces they meet throw back. Rays go through `StillHit`, so rigid
 * bodies neither reflect light nor cast shadows. Nothing is random, which lets `Check` bake again
 * and compare. Colliders, lights, navigation mesh and render settings are read as they stand, so
 * the scene must be loaded first.
 */
#include "platform/render/light_probe_bake.h"

#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scenes.h"
#include "platform/scene/tool_loads.h"
#include "platform/storage/files.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <numbers>

namespace Engine {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
// Lifts the start of a ray off the surface it leaves.
constexpr float lift = 0.02f;
// A shadow ray stops this short of a light, which often sits inside its own lamp's collider.
constexpr float lampRadius = 0.2f;
// The albedo of a surface for which no object, renderer or material is found. It is already
// linear, so it does not pass through `Linear`.
constexpr float greyAlbedo = 0.5f;
// The walls, floors and stairs that are no floor to stand on are steeper than this.
constexpr float floorNormalY = 0.7f;
// A bake is stale when a term moved by more than this, about a quarter of a step of 8 bits.
constexpr float staleTerm = 1e-3f;

// The sRGB decoding curve, with its straight stretch near black: a stored 0.5 gives about 0.214.
// Light adds up correctly only in linear values.
float ToLinear(float value) {
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

Vector3 Linear(Color color) {
    return {ToLinear(color.r), ToLinear(color.g), ToLinear(color.b)};
}

/// Directions spread evenly over the sphere, the same at every bake.
std::vector<Vector3> SphereDirections(int count) {
    std::vector<Vector3> directions;
    const float golden = pi * (3 - std::sqrt(5.0f));
    for (int index = 0; index < count; ++index) {
        // Equal steps in height cut the sphere into bands of equal area, and turning by the golden
        // angle keeps neighbours from lining up. A count of 4 gives the heights 0.75, 0.25, -0.25
        // and -0.75, so no ray points straight at a pole.
        const float y = 1 - (static_cast<float>(index) + 0.5f) * 2 / static_cast<float>(count);
        const float radius = std::sqrt(std::max(0.0f, 1 - y * y));
        const float angle = golden * static_cast<float>(index);
        directions.emplace_back(std::cos(angle) * radius, y, std::sin(angle) * radius);
    }
    return directions;
}

/// A query that passes through what moves: bodies, which a bake does not see.
std::optional<RaycastHit> StillHit(Vector3 from, Vector3 direction, float distance) {
    // After four bodies in a row the search gives up and answers as if nothing was hit. A hit
    // found behind a body has its distance measured from the last restart, not from the caller's
    // start, so the callers here leave that distance alone.
    constexpr int deepest = 4;
    for (int pass = 0; pass < deepest && distance > 0; ++pass) {
        std::optional<RaycastHit> hit =
            Physics::Raycast({from, direction}, distance, LayerMask::All(), QueryTriggers::Ignore);
        if (!hit || !hit->rigidbody)
            return hit;
        // Starting inside the body's collider, the next query skips it.
        from = hit->point + direction * lift;
        // The lift counts against the length, so the ray still ends where it would have without
        // the body: 25 m with a body at 10 m leaves 14.98 m, starting from 10.02 m.
        distance -= hit->distance + lift;
    }
    return std::nullopt;
}

/// What a surface does with light: its colour and what it gives of itself, both linear.
struct Surface {
    Vector3 albedo{greyAlbedo};
    Vector3 emission{0};
};

// Finds the colour of what a ray hit and remembers the mean of each texture. One instance serves a
// whole bake, since probes meet the same textures again and again. The cache is keyed by address,
// so it must not outlive the textures.
class SurfaceColours {
public:
    Surface Of(const RaycastHit& hit) {
        const Ref<SceneObject> object = hit.collider ? Ref<SceneObject>(hit.collider->Owner()) : hit.object;
        if (!object)
            return {};
        // The collider and the visible mesh may sit on different objects of one hierarchy, so the
        // search goes up first and then down.
        Ref<Renderer> renderer = object->FindInParent<Renderer>();
        if (!renderer)
            renderer = object->FindInChildren<Renderer>();
        const Ref<Material> material = renderer ? renderer->SharedMaterial() : nullptr;
        if (!material)
            return {};
        Vector3 albedo = Linear(material->color);
        if (material->texture)
            albedo *= MeanOf(*material->texture);
        // The cap keeps a surface from throwing back more than nine tenths of the light it gets,
        // even when the material's colour is brighter than white. Emission is not capped.
        return {glm::min(albedo, Vector3(0.9f)), Linear(material->emission)};
    }

private:
    Vector3 MeanOf(Texture& texture) {
        // The entry starts out white, so a texture that yields no pixels leaves the material's
        // colour as it is.
        const auto [found, added] = means.try_emplace(&texture, Vector3(1));
        if (!added)
            return found->second;
        const std::vector<Color> pixels = texture.GetPixels();
        constexpr std::size_t enough = 4096;
        // Limits the work on large textures: 65536 pixels give a stride of 16 and 4096 samples.
        // Below 8192 pixels the stride is 1 and each pixel counts.
        const std::size_t stride = std::max<std::size_t>(1, pixels.size() / enough);
        Vector3 sum(0);
        std::size_t count = 0;
        // Pixels are made linear before they are averaged. Half black and half white gives 0.5
        // this way, but 0.214 if the stored values were averaged first.
        for (std::size_t index = 0; index < pixels.size(); index += stride, ++count)
            sum += Linear(pixels[index]);
        if (count > 0)
            found->second = sum / static_cast<float>(count);
        return found->second;
    }

    std::map<const Texture*, Vector3> means;
};

/// The light of the scene's lights on a surface, shaded as the renderer shades it, with shadows.
Vector3 DirectLight(Vector3 point, Vector3 normal, const List<Ref<Light>>& lights) {
    Vector3 sum(0);
    // Shadow rays start a little above the surface, or it could shadow itself.
    const Vector3 from = point + normal * lift;
    for (const Ref<Light>& light : lights) {
        if (!light || light->intensity <= 0)
            continue;
        const Vector3 colour = Linear(light->color) * light->intensity;
        const Vector3 forward = glm::normalize(light->Owner().Forward());
        if (light->type == LightType::Directional) {
            const float reach = std::max(glm::dot(normal, -forward), 0.0f);
            constexpr float far = 200;
            // A directional light has no place to measure to, so any still collider within 200 m
            // towards it casts a shadow. Testing `reach` first spares the ray for surfaces that
            // face away.
            if (reach > 0 && !StillHit(from, -forward, far))
                sum += colour * reach;
            continue;
        }
        const Vector3 offset = light->Owner().Position() - point;
        const float distanceSquared = glm::dot(offset, offset);
        const float range = std::max(light->range, 0.01f);
        // At the range the fade is zero anyway. The lower limit, a tenth of a millimetre, keeps
        // the division by `distance` below from blowing up when the point lies on the light.
        if (distanceSquared >= range * range || distanceSquared < 1e-8f)
            continue;
        const float distance = std::sqrt(distanceSquared);
        const Vector3 toLight = offset / distance;
        const float ratio = distanceSquared / (range * range);
        const float fade = Maths::Clamp01(1 - ratio * ratio);
        // The denominator makes the light fall off with distance, and the squared fade brings it
        // smoothly to zero at the range. With a range of 10 and a distance of 5, `ratio` is 0.25,
        // `fade` 0.9375, and a surface facing the light gets 0.879 / 7.25, about 0.12. This has to
        // match the renderer's falloff, or baked and direct light disagree.
        float reach = std::max(glm::dot(normal, toLight), 0.0f) * fade * fade / (1 + 25 * ratio);
        if (light->type == LightType::Spot) {
            // `spotAngle` is the full cone, hence the half. At 60 degrees `outer` is cos 30°,
            // 0.866, and `inner` is 0.8995: light is full inside `inner`, nothing outside `outer`,
            // with a smooth step between.
            const float outer = std::cos(glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f));
            const float inner = outer + (1 - outer) * 0.25f;
            const float t = Maths::Clamp01((glm::dot(-toLight, forward) - outer) / std::max(inner - outer, 1e-6f));
            reach *= t * t * (3 - 2 * t);
        }
        // Closer than `lampRadius` the length is negative, `StillHit` casts nothing, and the light
        // counts as unshadowed.
        if (reach > 0 && !StillHit(from, toLight, distance - lampRadius))
            sum += colour * reach;
    }
    return sum;
}

// The box around what a bake can hit in this scene. Triggers, colliders under a rigid body and
// colliders of other loaded scenes are left out, so that they do not stretch the grid of probes.
Bounds StillCollidersOf(const Scene& scene) {
    Bounds bounds;
    bool any = false;
    for (const Ref<Collider>& collider : Scenes::FindAll<Collider>()) {
        if (collider->IsTrigger() || collider->Owner().GetScene().Get() != &scene ||
            collider->Owner().FindInParent<Rigidbody>())
            continue;
        const Bounds box = collider->WorldBounds();
        if (!any) {
            bounds = box;
            any = true;
        } else {
            bounds.Encapsulate(box.min);
            bounds.Encapsulate(box.max);
        }
    }
    return bounds;
}

/// A place for a probe over a floor with room above it, and whether the floor is walkable.
struct Floor {
    Vector3 probe;
    bool walkable;
};

// Only floors under a roof have probes: out in the open the flat ambient is the light, and what moves there fades to
// it.
constexpr float highestRoof = 10;

/// The floors below a point of the grid, from the top down.
std::vector<Floor> FloorsBelow(Vector3 top, float bottom, const ProbeBakeSettings& settings) {
    std::vector<Floor> floors;
    Vector3 from = top;
    constexpr int deepest = 12;
    constexpr float headroom = 0.3f;
    // Each hit uses up a pass, whether it becomes a floor or not, so a column looks at twelve
    // surfaces at most. The ray reaches one metre below `bottom`, so that a floor lying exactly
    // there is still met.
    for (int pass = 0; pass < deepest && from.y > bottom; ++pass) {
        const std::optional<RaycastHit> hit = StillHit(from, Vectors::down, from.y - bottom + 1);
        if (!hit)
            break;
        // Moves on before the checks, since `continue` must not leave the next pass hitting the
        // same surface again.
        from = hit->point + Vectors::down * lift;
        // Rejects surfaces steeper than about 45 degrees, places with something in the way within
        // the probe's height plus headroom (1.5 m by default), and places with no roof within 10
        // m. The top of a building fails the last test.
        if (hit->normal.y < floorNormalY ||
            StillHit(hit->point + Vectors::up * lift, Vectors::up, settings.height + headroom) ||
            !StillHit(hit->point + Vectors::up * lift, Vectors::up, highestRoof))
            continue;
        // The mesh may lie slightly off the collider, so a nearby point will do, but the height is
        // checked as well: a point on a step or another level must not make this floor walkable.
        const std::optional<NavMeshHit> walkable = NavMesh::SamplePosition(hit->point, 0.6f);
        floors.push_back({hit->point + Vectors::up * settings.height,
                          walkable && std::abs(walkable->position.y - hit->point.y) < 0.4f});
    }
    return floors;
}

/// Over the walkable floors on a grid; over every floor in a scene without a navigation mesh.
std::vector<Vector3> ProbePositions(const Scene& scene, const ProbeBakeSettings& settings) {
    const Bounds bounds = StillCollidersOf(scene);
    std::vector<Vector3> everywhere;
    std::vector<Vector3> walkable;
    // A spacing of zero or less would keep the loops below from ending. Samples start half a step
    // in: from 0 to 10 with a spacing of 3 they fall at 1.5, 4.5 and 7.5.
    const float spacing = std::max(settings.spacing, 0.5f);
    for (float x = bounds.min.x + spacing * 0.5f; x < bounds.max.x; x += spacing)
        for (float z = bounds.min.z + spacing * 0.5f; z < bounds.max.z; z += spacing)
            for (const Floor& floor : FloorsBelow(Vector3(x, bounds.max.y + 1, z), bounds.min.y, settings)) {
                everywhere.push_back(floor.probe);
                if (floor.walkable)
                    walkable.push_back(floor.probe);
            }
    // One walkable floor is enough to drop the others. The order follows the grid, and `SameBake`
    // relies on it.
    return walkable.empty() ? everywhere : walkable;
}

ProbeHarmonics Gather(Vector3 probe, const ProbeBakeSettings& settings, const std::vector<Vector3>& directions,
                      const List<Ref<Light>>& lights, SurfaceColours& colours, Vector3 flatAmbient) {
    std::array<Vector3, 9> radiance{};
    // Each ray stands for an equal share of the sphere: with 160 rays, 4π / 160, about 0.079. The
    // shares turn the sum below into an integral.
    const float solidAngle = 4 * pi / static_cast<float>(directions.size());
    for (const Vector3& direction : directions) {
        const std::optional<RaycastHit> hit = StillHit(probe, direction, settings.reach);
        // A ray that meets nothing adds nothing; the flat ambient is added once, below.
        if (!hit)
            continue;
        const Surface surface = colours.Of(*hit);
        const Vector3 thrown = surface.albedo * DirectLight(hit->point, hit->normal, lights) + surface.emission;
        const std::array<float, 9> basis = ProbeHarmonics::Basis(direction);
        for (std::size_t term = 0; term < basis.size(); ++term)
            radiance[term] += thrown * (basis[term] * solidAngle);
    }
    // What a matte surface makes of the light from every direction: each band weakened by the cosine's spread.
    constexpr std::array<float, 9> convolution{1, 2.0f / 3, 2.0f / 3, 2.0f / 3, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
    // The ambient is not convolved: it lies wholly in the first term, whose factor is 1. The
    // factors are the cosine lobe's divided by π, so that equal light L from each direction
    // evaluates to L again.
    ProbeHarmonics light = ProbeHarmonics::Flat(flatAmbient);
    for (std::size_t term = 0; term < radiance.size(); ++term)
        light.terms[term] += radiance[term] * convolution[term];
    return light;
}

// Compares probes by index, so the same probes in another order count as a different bake.
bool SameBake(const LightProbes& a, const LightProbes& b) {
    if (a.Count() != b.Count() || a.bakedProbes.Count() != b.bakedProbes.Count())
        return false;
    for (int index = 0; index < a.Count(); ++index) {
        if (glm::distance(a.positions[index], b.positions[index]) > staleTerm)
            return false;
        for (std::size_t term = 0; term < 9; ++term)
            if (glm::any(glm::greaterThan(glm::abs(a.bakedProbes[index].terms[term] - b.bakedProbes[index].terms[term]),
                                          Vector3(staleTerm))))
                return false;
    }
    return true;
}

/// What the file would hold: the written text read back, so that a comparison meets the same rounding.
Shared<LightProbes> AsWritten(const LightProbes& probes, const std::string& name) {
    // `name` must differ from that of the real file, since the text is provided as content under
    // it.
    Content::Provide(name, probes.Write());
    return Shared<LightProbes>(dynamic_cast<LightProbes*>(LightProbes::LoadFile(name).Get()));
}

} // namespace

Shared<LightProbes> LightProbeBake::Bake(const Scene& scene, const ProbeBakeSettings& settings) {
    const Shared<LightProbes> probes = MakeShared<LightProbes>();
    // Fewer than 16 rays are raised to 16, which also keeps the count from being zero or negative.
    const std::vector<Vector3> directions = SphereDirections(std::max(settings.rays, 16));
    // These are the enabled lights of whatever is loaded, not only those of `scene`.
    const List<Ref<Light>> lights = Light::All();
    const Vector3 flatAmbient = Linear(Render::Settings().ambientColor);
    SurfaceColours colours;
    for (const Vector3& position : ProbePositions(scene, settings)) {
        // Position and light are added in pairs, as `LightProbes::Validate` demands.
        probes->positions.Add(position);
        probes->bakedProbes.Add(Gather(position, settings, directions, lights, colours, flatAmbient));
    }
    return probes;
}

std::string LightProbeBake::FileOf(std::string_view scene) {
    return "scenes/" + std::string(scene) + ".probes";
}

std::string LightProbeBake::Rebuild(const RuntimeOptions& options, const std::string& scene) {
    ToolRun run(options, "probes");
    if (!run.LoadAsTheGameDoes(scene))
        throw std::runtime_error("the scene " + scene + " does not load, so its light probes cannot be baked");
    const Shared<LightProbes> probes = Bake(*Scenes::Get(scene));
    const std::filesystem::path path = options.contentDir / FileOf(scene);
    Files::Write(path, probes->Write());
    // Replaces whatever mode the written file had: the owner may write, others may only read.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    return fmt::format("{}: {} probes baked", FileOf(scene), probes->Count());
}

std::vector<std::string> LightProbeBake::Check(const RuntimeOptions& options) {
    std::vector<std::string> faults;
    for (const std::string& scene : ToolRun::SceneNames(options)) {
        const std::string file = FileOf(scene);
        // Having a file is what makes a scene take part; one without baked probes is no fault.
        if (!std::filesystem::is_regular_file(options.contentDir / file))
            continue;
        ToolRun run(options, "probes");
        if (!run.LoadAsTheGameDoes(scene)) {
            faults.push_back(file + ": the scene does not load, so its light probes cannot be checked");
            continue;
        }
        try {
            const Shared<Asset> written = LightProbes::LoadFile(file);
            // Both sides have then gone through the same decimals; a fresh term of 0.123456 is
            // compared as 0.12346.
            const Shared<LightProbes> fresh = AsWritten(*Bake(*Scenes::Get(scene)), file + ".fresh");
            if (!SameBake(dynamic_cast<const LightProbes&>(*written), *fresh))
                faults.push_back(file +
                                 ": the scene's lights, walls or floors have changed since its probes were "
                                 "baked; run crewmoor --bake-probes " +
                                 scene);
        } catch (const ContentError& error) {
            // A file that cannot be read becomes a fault like the others, and the remaining scenes
            // are still checked.
            faults.push_back(error.what());
        }
    }
    return faults;
}

} // namespace Engine
