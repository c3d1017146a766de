#pragma once

// The navigation module's own view of its meshes, for its source files alone. It names the library's classes without
// including them.

#include "platform/core/runtime.h"
#include "platform/navigation/nav_mesh_agent.h"

#include <map>

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;
struct dtTileCacheAlloc;
struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;
struct dtCrowdAgent;

namespace Engine {

/// The triangles that the mesh is baked from, with the area of each.
struct NavGeometry {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<int> areas;
    Bounds bounds;
};

/// The links as the bake hands them to the library.
struct NavLinkRecord {
    Ref<OffMeshLink> link;
    Vector3 start;
    Vector3 end;
};

/// One agent type's baked mesh, its tile cache for carving, its query and its crowd.
struct NavMeshData {
    NavAgentType type;
    int index = 0;
    dtNavMesh* navMesh = nullptr;
    dtTileCache* tileCache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::unique_ptr<dtTileCacheAlloc> allocator;
    std::unique_ptr<dtTileCacheCompressor> compressor;
    std::unique_ptr<dtTileCacheMeshProcess> process;
    Vector3 origin{};
    float tileWorldSize = 0;
    int tilesX = 0;
    int tilesZ = 0;
    /// The crowd's query filters, one for each area mask in use.
    std::vector<AreaMask> filterMasks;

    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
};

/// One tile of a baked mesh: its layers as the tile cache stores them, or none where the tile could not be built.
struct BakedTile {
    bool built = false;
    std::vector<std::string> layers;
    /// The digest of the triangles over the tile and of where the grid lies: the tile is used only for the same.
    std::uint64_t inputs = 0;
};

/// The meshes of one bake, one list of tiles per agent type, and the digest of the settings they were baked with.
struct NavBake {
    std::uint64_t settings = 0;
    std::vector<std::vector<BakedTile>> meshes;
};

/// Plans over one mesh between two points already on it, into `path`; answers whether it has corners.
bool PlanPath(NavMeshData& mesh, const dtQueryFilter& filter, std::uint64_t start, Vector3 from, std::uint64_t end,
              Vector3 to, NavMeshPath& path);

/// The navigation system: bakes the meshes when the loaded scenes change, carves obstacles and moves the agents in the
/// navigation step.
class NavigationSystem final : public System {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    static NavigationSystem* Current();

    void Step(Phase phase) override;
    /// Bakes if the loaded scenes have changed since the last bake.
    void EnsureBaked();

    NavMeshData* Mesh(int agentType);
    int AgentTypeOf(std::string_view name) const;
    const NavigationSettings& Settings() const { return *settings; }
    float AreaCost(int area) const;
    void SetAreaCost(int area, float cost);
    /// A filter for the mask, with the areas' costs.
    void FillFilter(dtQueryFilter& filter, AreaMask mask) const;
    /// How far from a point the mesh is looked for.
    static Vector3 SearchExtents(const NavAgentType& type);

    /// Puts the agent into its crowd, where it stands or at `position`.
    void Add(NavMeshAgent& agent, std::optional<Vector3> position = {});
    void Remove(NavMeshAgent& agent);
    dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
    /// Puts the agent's object where its crowd agent is.
    void Place(NavMeshAgent& agent);
    void ApplyParameters(NavMeshAgent& agent);
    void LinksChanged() { linksDirty = true; }
    void ObstacleChanged(NavMeshObstacle& obstacle);
    void ObstacleGone(NavMeshObstacle& obstacle);

    const std::vector<NavLinkRecord>& Links() const { return links; }

    /// Makes each bake keep what it makes, so that a tool can write it beside its scene.
    static inline bool recordBakes = false;
    const NavBake& LastBake() const { return lastBake; }
    /// Whether every tile of the last bake came from a scene's baked file.
    bool LastBakeWasRead() const { return lastBakeRead; }
    OffMeshLink* LinkById(unsigned int id) const;
    void FinishLink(NavMeshAgent& agent);

private:
    void Bake();
    void ClearMeshes();
    NavGeometry CollectGeometry() const;
    void CollectLinks();
    /// Takes the tiles from `baked` where given, spending them, else rasterises them; and adds them to `record` where
    /// given.
    std::unique_ptr<NavMeshData> BuildMesh(const NavAgentType& type, int index, const NavGeometry& geometry,
                                           std::vector<BakedTile>* baked, std::vector<BakedTile>* record);
    std::uint64_t SettingsDigest() const;
    /// The baked file of a loaded scene that was baked with these settings, if there is one.
    std::optional<NavBake> ReadBake(std::uint64_t settingsDigest) const;
    void RebuildLinkTiles();
    void Carve(NavMeshObstacle& obstacle);
    void UpdateAgents(float deltaTime);
    void TraverseLink(NavMeshAgent& agent, float deltaTime);
    /// Lets an agent that others hold up walk through them for a while.
    void EaseDeadlock(NavMeshAgent& agent, dtCrowdAgent& crowdAgent, float deltaTime);
    bool BeginLink(NavMeshAgent& agent);
    int FilterFor(NavMeshData& mesh, AreaMask mask);

    Ref<NavigationSettings> settings;
    Shared<NavigationSettings> defaults;
    std::vector<float> areaCosts;
    std::vector<std::unique_ptr<NavMeshData>> meshes;
    std::vector<SceneId> bakedScenes;
    bool baked = false;
    bool linksDirty = false;
    bool lastBakeRead = false;
    int tilesRasterised = 0;
    NavBake lastBake;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavLinkRecord> links;
    /// The carved shapes of each obstacle, one per mesh.
    std::map<std::uint64_t, std::vector<unsigned int>> carvedShapes;
    std::vector<NavMeshObstacle*> obstacles;
    std::vector<NavMeshObstacle*> movedObstacles;

    friend class NavMeshAgent;
};

} // namespace Engine
