#pragma once

#include "platform/core/list.h"
#include "platform/core/maths.h"
#include "platform/scene/asset.h"
#include "platform/scene/layers.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Engine {

/// A bit for each area: bit 0 is "Walkable".
using AreaMask = int;

/// The areas that the game names by number.
namespace Areas {
inline constexpr int walkable = 0;
inline constexpr int notWalkable = 1;
inline constexpr int jump = 2;
inline constexpr int ladder = 3;
inline constexpr int teleport = 6;
inline constexpr int count = 32;
inline constexpr AreaMask all = -1;
} // namespace Areas

/// The size of one kind of walker, for which the engine bakes a mesh of its own.
struct NavAgentType {
    std::string name = "Humanoid";
    float radius = 0.5f;
    float height = 2;
    /// The highest step it walks up.
    float maxClimb = 0.4f;
    /// Degrees.
    float maxSlope = 45;

    RECORD(FIELD(name), FIELD(radius), FIELD(height), FIELD(maxClimb), FIELD(maxSlope));
};

/// The project's navigation settings: listed under `settings:` in project.yaml. Without one there is one agent type,
/// "Humanoid", and every area costs 1.
class NavigationSettings final : public Asset {
public:
    DATA_ASSET(NavigationSettings, Asset, FIELD(agentTypes), FIELD(areaNames), FIELD(areaCosts), FIELD(ignoredLayers),
               FIELD(cellSize), FIELD(cellHeight));

    List<NavAgentType> agentTypes{NavAgentType{}};
    /// By area number; the default names the first three and the two that the game uses.
    List<std::string> areaNames{"Walkable", "Not Walkable", "Jump", "Ladder", "", "", "Teleport"};
    /// By area number; a missing one costs 1.
    List<float> areaCosts;
    /// Colliders on these layers are left out of the mesh.
    LayerMask ignoredLayers;
    /// The grid that the mesh is baked on, in metres.
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
};

ENUM(NavMeshPathStatus, PathComplete, PathPartial, PathInvalid);

/// A planned way over the mesh: its corners from start to end, and the polygons that it crosses. A partial path ends
/// at the point nearest to the goal that can be reached.
class NavMeshPath {
public:
    const List<Vector3>& Corners() const { return corners; }
    NavMeshPathStatus Status() const { return status; }
    void ClearCorners();

    // Filled in by the engine.
    List<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<std::uint64_t> polygons;
    int agentType = 0;
};

struct NavMeshHit {
    Vector3 position{};
    Vector3 normal{0, 1, 0};
    float distance = 0;
    /// The area's number.
    int area = 0;
};

/// What a query may cross and what each area costs it: the mask of areas, the agent type whose mesh is asked, and a
/// cost for each of the 32 areas in place of the global ones.
class NavMeshQueryFilter {
public:
    NavMeshQueryFilter();

    AreaMask areaMask = Areas::all;
    int agentTypeID = 0;

    float GetAreaCost(int area) const;
    /// Refuses, with an error, an area outside 0 to 31 or a cost that is not finite and above 0.
    void SetAreaCost(int area, float cost);

private:
    std::array<float, Areas::count> costs;
};

/// The navigation mesh of the loaded scenes, baked when a scene is loaded or unloaded from the colliders that stand
/// still: not triggers, not moved by a rigid body, not below an agent or an obstacle, and not on an ignored layer. A
/// position that is not finite is refused with an error.
namespace NavMesh {

/// The nearest point of the mesh within `maxDistance` of `source`, in one of the areas of the mask.
std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance, AreaMask areaMask = Areas::all,
                                         int agentType = 0);
/// Plans from the mesh point nearest `from` to the one nearest `to`. Answers false, with an invalid path, when
/// either end is off the mesh.
bool CalculatePath(Vector3 from, Vector3 to, AreaMask areaMask, NavMeshPath& path, int agentType = 0);
/// The same, with the filter's agent type, mask and costs.
std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance, const NavMeshQueryFilter& filter);
bool CalculatePath(Vector3 from, Vector3 to, const NavMeshQueryFilter& filter, NavMeshPath& path);

float AreaCost(int area);
void SetAreaCost(int area, float cost);
/// -1 for a name that no area has.
int AreaFromName(std::string_view name);
/// -1 for a name that no agent type has.
int AgentTypeFromName(std::string_view name);

} // namespace NavMesh

} // namespace Engine
