/*
 * Turns the scene's colliders into a tiled Detour navigation mesh for one agent type, with its
 * tile cache, query and crowd. Triangles gathered once are marked for the agent's slope, then each
 * grid tile is either rasterised by Recast on several threads or unpacked from a bake whose digest
 * matches. The resulting layers go into the tile cache in grid order, and the cache builds the
 * Detour tiles from them. During that last step a hook adds the off-mesh links, so the links must
 * be collected before tiles are built. When links change, tiles are rebuilt from the cached layers
 * without rasterising again.
 */
#include "platform/navigation/navigation_system.h"

#include "platform/core/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace Engine {
namespace {

// Cells along one side of a tile, without its border. The layer header stores widths in a byte, so
// this has to stay below 256.
constexpr int tileCells = 48;
// Stacked floors kept for each tile; `RasteriseTile` drops layers past this number. It also
// multiplies the tile count that the cache and the mesh reserve room for.
constexpr int layersPerTile = 4;
constexpr int maxObstacles = 256;
constexpr int maxCrowdAgents = 128;
// The node pool of one path search. A search that uses it up can only give a partial path.
constexpr int queryNodes = 4096;
constexpr float maxEdgeLength = 12;
constexpr float maxSimplificationError = 1.3f;
/// The library packs a tile, a polygon and a salt into 32 bits and needs ten for the salt.
constexpr int tileAndPolygonBits = 22;
// Has to hold all that the cache needs to build its largest tile, since the buffer never grows.
constexpr std::size_t allocatorBytes = 32 * 1024;

/// The tile cache builds one tile at a time, from memory that this hands out and takes back all at once.
struct LinearAllocator final : dtTileCacheAlloc {
    // Sized once: growing it would move memory that the library still points into.
    std::vector<unsigned char> buffer = std::vector<unsigned char>(allocatorBytes);
    std::size_t top = 0;

    // The library resets before it builds a tile, which ends the life of every pointer handed out
    // before.
    void reset() override { top = 0; }
    void* alloc(const size_t size) override {
        // Rounded up to a multiple of 16 to keep later blocks aligned: 20 bytes take (20 + 15) &
        // ~15 = 32.
        const std::size_t aligned = (size + 15) & ~std::size_t(15);
        // Null tells the library that it is out of memory, so the build of that tile fails instead
        // of running past the buffer.
        if (top + aligned > buffer.size())
            return nullptr;
        void* memory = buffer.data() + top;
        top += aligned;
        return memory;
    }
    // Single blocks are not given back; `reset` reclaims them together.
    void free(void*) override {}
};

/// The layers are kept as they are: the maps are small, and copying is the cheapest way to store them.
struct PlainCompressor final : dtTileCacheCompressor {
    // A copy is as long as its source, so the library reserves exactly the size of the data.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

/// Gives each polygon of a rebuilt tile its area and flags, and the tile its links. A stored area is ours plus one,
/// as the library's 0 means "no ground".
struct AreaProcess final : dtTileCacheMeshProcess {
    // Its links are read at each tile build, so the system has to outlive every mesh that holds
    // this.
    NavigationSystem& system;
    float radius;
    // These arrays are members, not locals, because the library is given bare pointers to them and
    // reads them after `process` has returned.
    std::vector<float> vertices;
    std::vector<float> radii;
    std::vector<unsigned short> flags;
    std::vector<unsigned char> areas;
    std::vector<unsigned char> directions;
    std::vector<unsigned int> ids;

    AreaProcess(NavigationSystem& system, float radius) : system(system), radius(radius) {}

    // The tile cache calls this for each layer it builds, after the polygons are known and before
    // the Detour tile is made from them.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            // Undoes the shift by one: a stored 4 becomes area 3. The library's own walkable value
            // becomes area 0, and `max` keeps a stored 0 from turning into -1.
            const int area = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? 0 : std::max(polyAreas[i] - 1, 0);
            polyAreas[i] = static_cast<unsigned char>(area);
            // One bit for each area, for filters to test: area 3 gives 8. The flags have 16 bits,
            // so areas 16 apart share one, as 1 and 17 do.
            polyFlags[i] = static_cast<unsigned short>(1u << (area % 16));
        }
        vertices.clear();
        radii.clear();
        flags.clear();
        areas.clear();
        directions.clear();
        ids.clear();
        // Every tile is offered all links; the library keeps those that start within the tile.
        const std::vector<NavLinkRecord>& links = system.Links();
        for (std::size_t i = 0; i < links.size(); ++i) {
            const NavLinkRecord& record = links[i];
            vertices.insert(vertices.end(),
                            {record.start.x, record.start.y, record.start.z, record.end.x, record.end.y, record.end.z});
            radii.push_back(radius);
            // The component can be gone since the links were collected. Its record still takes a
            // slot, so that the arrays stay in step, but as not walkable and without flags.
            const OffMeshLink* link = record.link.Get();
            const int area = link ? std::clamp(link->Area(), 0, Areas::count - 1) : Areas::notWalkable;
            // With no flag set, a filter that asks for any flag refuses the link, so an unusable
            // link stays in the mesh but is not walked.
            flags.push_back(link && link->Usable() ? static_cast<unsigned short>(1u << (area % 16)) : 0);
            areas.push_back(static_cast<unsigned char>(area));
            directions.push_back(link && link->BiDirectional() ? DT_OFFMESH_CON_BIDIR : 0);
            // The position in `Links()` plus one, so the first link is 1 and 0 stays free for
            // "none". The ids hold only while that list keeps its order; collecting links again
            // calls for rebuilding the tiles.
            ids.push_back(static_cast<unsigned int>(i + 1));
        }
        params->offMeshConVerts = vertices.data();
        params->offMeshConRad = radii.data();
        params->offMeshConFlags = flags.data();
        params->offMeshConAreas = areas.data();
        params->offMeshConDir = directions.data();
        params->offMeshConUserID = ids.data();
        params->offMeshConCount = static_cast<int>(links.size());
    }
};

// The logarithm rounded down, for values below 2^31: 256 gives 8, 300 gives 8 too, and both 0 and
// 1 give 0.
int Log2(unsigned int value) {
    int bits = 0;
    while ((1u << (bits + 1)) <= value)
        ++bits;
    return bits;
}

// The smallest power of two that is not below the value: 196 gives 256, 256 stays 256, and 0 gives
// 1.
unsigned int NextPowerOfTwo(unsigned int value) {
    unsigned int power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

/// Whether a collider stands still and belongs to the ground that agents walk.
bool IsScenery(const Collider& collider, LayerMask ignored) {
    if (!collider.IsActiveAndEnabled() || collider.IsTrigger() || dynamic_cast<const CharacterController*>(&collider))
        return false;
    // A body moved by physics would leave its baked ground behind; a kinematic one counts as
    // scenery.
    if (const Ref<Rigidbody> body = collider.AttachedRigidbody(); body && !body->IsKinematic())
        return false;
    // Obstacles and agents are left out, or the bake would hold ground or holes where they
    // happened to stand.
    return !ignored.Contains(collider.Owner().GetLayer()) && !collider.FindInParent<NavMeshObstacle>() &&
           !collider.FindInParent<NavMeshAgent>();
}

/// One tile's layers, rasterised and packed for the tile cache, which takes them over when they are added.
struct TileLayers {
    // True also for a tile with nothing in it; false means that a step failed and the mesh lacks
    // ground there.
    bool built = false;
    // Buffers from the library's allocator, with their sizes. Nothing here frees them on
    // destruction: each must be given to a tile cache or to `dtFree`.
    std::vector<std::pair<unsigned char*, int>> layers;
    /// The digest of what the tile was made from, and whether it was read from a baked file.
    std::uint64_t inputs = 0;
    // Lets `BuildMesh` count only the tiles that it had to make anew.
    bool read = false;
};

/// FNV-1a, for the digests that tell whether a baked tile was made from the same inputs.
struct Digest {
    std::uint64_t value = 0xcbf29ce484222325ull;

    // Each byte is mixed into the running value, so order matters: the same items added in another
    // order give another digest.
    void Add(const void* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            value ^= static_cast<const unsigned char*>(bytes)[i];
            value *= 0x100000001b3ull;
        }
    }
    // Digests the item's raw bytes, so it suits plain numbers and vectors. Padding or pointers in
    // a type would make equal items differ.
    template <class T>
    void Add(const T& item) {
        Add(&item, sizeof item);
    }
};

/// A baked tile's layers as the library's buffers, which the tile cache takes over. Each layer read is let go at once,
/// so that a level's load never holds its whole bake twice.
TileLayers Unpack(BakedTile& baked) {
    TileLayers tile;
    tile.built = baked.built;
    tile.inputs = baked.inputs;
    tile.read = true;
    for (std::string& layer : baked.layers) {
        // It must come from `dtAlloc`, as the tile cache later releases it with `dtFree`.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(layer.size()), DT_ALLOC_PERM));
        std::memcpy(data, layer.data(), layer.size());
        tile.layers.emplace_back(data, static_cast<int>(layer.size()));
        // Swapping with an empty string gives the memory back now; `clear` could keep the
        // capacity.
        std::string().swap(layer);
    }
    std::vector<std::string>().swap(baked.layers);
    return tile;
}

/// Rasterises one tile, or takes it from `baked` if that was made from the same triangles. It reads only what it is
/// given and spends only its own baked tile, so tiles can be rasterised side by side.
TileLayers RasteriseTile(Vector3 origin, dtTileCacheCompressor& compressor, const NavGeometry& geometry,
                         const rcConfig& base, int tx, int tz, Digest digest, BakedTile* baked) {
    // A copy, since the bounds differ for each tile and other threads read the shared one.
    rcConfig config = base;
    const float tileSize = static_cast<float>(config.tileSize) * config.cs;
    // The tile is rasterised with a margin, so that filters and erosion see the ground next door.
    // Without it, each seam would be treated as the edge of the world and worn away.
    const float border = static_cast<float>(config.borderSize) * config.cs;
    // With 48 cells of 0.25 a tile is 12 wide, and a border of 5 cells is 1.25. Tile 1 then runs
    // from 10.75 to 25.25 past the origin, which is 58 cells, the same as `config.width`.
    config.bmin[0] = origin.x + static_cast<float>(tx) * tileSize - border;
    config.bmin[1] = geometry.bounds.min.y;
    config.bmin[2] = origin.z + static_cast<float>(tz) * tileSize - border;
    config.bmax[0] = origin.x + static_cast<float>(tx + 1) * tileSize + border;
    config.bmax[1] = geometry.bounds.max.y;
    config.bmax[2] = origin.z + static_cast<float>(tz + 1) * tileSize + border;

    TileLayers tile;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    for (std::size_t t = 0; t < geometry.areas.size(); ++t) {
        float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
        for (int corner = 0; corner < 3; ++corner) {
            const float* vertex = &geometry.vertices[static_cast<std::size_t>(geometry.triangles[t * 3 + corner]) * 3];
            minX = std::min(minX, vertex[0]);
            maxX = std::max(maxX, vertex[0]);
            minZ = std::min(minZ, vertex[2]);
            maxZ = std::max(maxZ, vertex[2]);
        }
        // Only boxes seen from above are compared, so a triangle may be kept that misses the tile;
        // one that just touches it is kept too.
        if (maxX < config.bmin[0] || minX > config.bmax[0] || maxZ < config.bmin[2] || minZ > config.bmax[2])
            continue;
        // The indices still point into the whole vertex array, so no vertices are copied for a
        // tile.
        triangles.insert(triangles.end(), &geometry.triangles[t * 3], &geometry.triangles[t * 3] + 3);
        areas.push_back(static_cast<unsigned char>(geometry.areas[t]));
    }
    // The digest came by value with the grid's position already in it. Corners are added by
    // position, not by index, so a collider changed elsewhere leaves this tile's digest alone as
    // long as the grid and the height bounds stay put.
    digest.Add(tx);
    digest.Add(tz);
    for (std::size_t t = 0; t < areas.size(); ++t) {
        for (int corner = 0; corner < 3; ++corner)
            digest.Add(&geometry.vertices[static_cast<std::size_t>(triangles[t * 3 + corner]) * 3], 3 * sizeof(float));
        digest.Add(areas[t]);
    }
    // A match also brings back a tile that was recorded as not built, and empties the baked entry.
    if (baked && baked->inputs == digest.value)
        return Unpack(*baked);
    tile.inputs = digest.value;
    // An empty tile is a finished one without layers, so it raises no warning.
    tile.built = true;
    if (triangles.empty())
        return tile;

    // False turns off the library's logs and timers.
    rcContext context(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    // The steps stop at the first that fails. There is no return between here and the frees below,
    // so the three library objects are released either way.
    tile.built = rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                     config.ch) &&
                 rcRasterizeTriangles(&context, geometry.vertices.data(),
                                      static_cast<int>(geometry.vertices.size() / 3), triangles.data(), areas.data(),
                                      static_cast<int>(areas.size()), *solid, config.walkableClimb);
    if (tile.built) {
        // This goes before the ledge filter, as the library asks when both are used: it makes low
        // steps such as kerbs walkable, and the ledge filter then judges the result.
        rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
        rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);
        // Erosion takes the agent's radius off every edge, so that its centre can follow the mesh
        // without its body entering a wall. It has to come before the layers are cut, as they copy
        // the areas.
        tile.built =
            rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) &&
            rcErodeWalkableArea(&context, config.walkableRadius, *compact) &&
            rcBuildHeightfieldLayers(&context, *compact, config.borderSize, config.walkableHeight, *layers);
    }
    // Stops at the first layer that cannot be packed; those packed before it stay in the tile and
    // are still added.
    for (int i = 0; tile.built && i < std::min(layers->nlayers, layersPerTile); ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // The library calls the grid's second axis y; in the world it is Z.
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The layer's size is without the border, so it is `tileCells` and fits a byte.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size))) {
            dtFree(data);
            tile.built = false;
        } else {
            tile.layers.emplace_back(data, size);
        }
    }
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(compact);
    rcFreeHeightField(solid);
    return tile;
}

/// Rasterises every tile, on as many threads as the machine has cores to spare: it is most of a level's load.
std::vector<TileLayers> RasteriseTiles(const NavMeshData& mesh, const NavGeometry& geometry, const rcConfig& config,
                                       Digest digest, std::vector<BakedTile>* baked) {
    const int count = mesh.tilesX * mesh.tilesZ;
    // Each tile has its own slot, made before the threads start, so they can write their results
    // without a lock.
    std::vector<TileLayers> tiles(static_cast<std::size_t>(count));
    // The shared counter deals out tiles one by one, so a thread with cheap tiles just takes more
    // of them.
    std::atomic<int> next = 0;
    const auto work = [&] {
        for (int tile = next++; tile < count; tile = next++) {
            const auto index = static_cast<std::size_t>(tile);
            // Tiles are numbered along X first: with 3 tiles across, tile 7 is at 1, 2. A bake
            // with fewer entries than the grid leaves the remaining tiles to be rasterised.
            tiles[index] =
                RasteriseTile(mesh.origin, *mesh.compressor, geometry, config, tile % mesh.tilesX, tile / mesh.tilesX,
                              digest, baked && index < baked->size() ? &(*baked)[index] : nullptr);
        }
    };
    // This thread works as well, hence one less. With 8 hardware threads and 3 tiles there are 2
    // helpers; an unknown thread count is reported as 0 and gives none.
    const int helpers =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, std::min(7, count - 1));
    {
        // The block ends the life of the threads, which joins them, so that all tiles are finished
        // before they are returned.
        std::vector<std::jthread> threads;
        for (int helper = 0; helper < helpers; ++helper)
            threads.emplace_back(work);
        work();
    }
    return tiles;
}

// Copies the layers, including those that came from an earlier bake, so it has to run while the
// tiles still own their buffers.
std::vector<BakedTile> Pack(const std::vector<TileLayers>& tiles) {
    std::vector<BakedTile> baked(tiles.size());
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        baked[index].built = tiles[index].built;
        baked[index].inputs = tiles[index].inputs;
        for (const auto& [data, size] : tiles[index].layers)
            baked[index].layers.emplace_back(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    }
    return baked;
}

} // namespace

NavMeshData::NavMeshData() = default;

NavMeshData::~NavMeshData() {
    // The crowd and the query point into the mesh, so the mesh goes last. The allocator,
    // compressor and process are members and outlive this body. The library's free functions
    // accept null, so a mesh given up halfway through `BuildMesh` can be destroyed too.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(tileCache);
    dtFreeNavMesh(navMesh);
}

std::uint64_t NavigationSystem::SettingsDigest() const {
    Digest digest;
    // Part of the digest, so raising it makes the digests of earlier bakes differ.
    constexpr int format = 2;
    for (const int constant : {format, tileCells, layersPerTile, tileAndPolygonBits})
        digest.Add(constant);
    digest.Add(maxEdgeLength);
    digest.Add(maxSimplificationError);
    digest.Add(settings->cellSize);
    digest.Add(settings->cellHeight);
    // All agent types go into one digest, so changing one type's radius changes it for every type.
    for (const NavAgentType& type : settings->agentTypes)
        for (const float value : {type.radius, type.height, type.maxClimb, type.maxSlope})
            digest.Add(value);
    return digest.value;
}

NavGeometry NavigationSystem::CollectGeometry() const {
    NavGeometry geometry;
    bool first = true;
    for (const Ref<Collider>& collider : Scenes::FindAll<Collider>()) {
        if (!IsScenery(*collider, settings->ignoredLayers))
            continue;
        const Ref<NavMeshArea> marked = collider->FindInParent<NavMeshArea>();
        const int area = marked ? std::clamp(marked->Area(), 0, Areas::count - 1) : Areas::walkable;
        const std::vector<Vector3> corners = collider->WorldTriangles();
        // Three corners make a triangle; one or two left over at the end are ignored.
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            Vector3 a = corners[i], b = corners[i + 1], c = corners[i + 2];
            // The bake reads a triangle's upper side as its ground, whichever way it was wound.
            if (glm::cross(b - a, c - a).y < 0)
                std::swap(b, c);
            for (const Vector3& corner : {a, b, c}) {
                // The first corner starts the box, so that the default bounds do not count.
                // Without any scenery they stay at their default.
                if (first)
                    geometry.bounds = {corner, corner};
                first = false;
                geometry.bounds.Encapsulate(corner);
                // Taken before the corner is stored, so it is that corner's own index: with 12
                // floats present it is 4. Corners are not shared between triangles.
                geometry.triangles.push_back(static_cast<int>(geometry.vertices.size() / 3));
                geometry.vertices.insert(geometry.vertices.end(), {corner.x, corner.y, corner.z});
            }
            // One entry for each triangle; later loops count the triangles by this array.
            geometry.areas.push_back(area);
        }
    }
    return geometry;
}

// Gives null when a library object cannot be made, while a tile that fails only costs a warning.
// Layers used from `baked` are spent; `record`, if given, receives all the tiles in the same
// order, ready to be passed as `baked` later. `CollectLinks` has to run first for the mesh to have
// current links.
std::unique_ptr<NavMeshData> NavigationSystem::BuildMesh(const NavAgentType& type, int index, const NavGeometry& source,
                                                         std::vector<BakedTile>* baked,
                                                         std::vector<BakedTile>* record) {
    auto mesh = std::make_unique<NavMeshData>();
    mesh->type = type;
    mesh->index = index;
    // The lower limit keeps the divisions below from a zero or negative cell.
    const float cellSize = std::max(settings->cellSize, 0.01f);
    const float cellHeight = std::max(settings->cellHeight, 0.01f);

    // Mark each triangle's area for this agent's slope: ours plus one on ground it walks, "no ground" elsewhere.
    NavGeometry geometry = source;
    // A triangle is walkable when its normal is steeper than this: for a slope of 45 degrees the
    // limit is about 0.707, so a 30 degree ramp at 0.866 passes and a 60 degree one at 0.5 does
    // not.
    const float walkableCos = std::cos(glm::radians(type.maxSlope));
    for (std::size_t t = 0; t < geometry.areas.size(); ++t) {
        const float* a = &geometry.vertices[static_cast<std::size_t>(geometry.triangles[t * 3]) * 3];
        const float* b = &geometry.vertices[static_cast<std::size_t>(geometry.triangles[t * 3 + 1]) * 3];
        const float* c = &geometry.vertices[static_cast<std::size_t>(geometry.triangles[t * 3 + 2]) * 3];
        const Vector3 normal = Maths::Normalized(glm::cross(Vector3(b[0], b[1], b[2]) - Vector3(a[0], a[1], a[2]),
                                                            Vector3(c[0], c[1], c[2]) - Vector3(a[0], a[1], a[2])));
        const bool walkable = normal.y > walkableCos && geometry.areas[t] != Areas::notWalkable;
        geometry.areas[t] = walkable ? geometry.areas[t] + 1 : RC_NULL_AREA;
    }

    rcConfig config{};
    config.cs = cellSize;
    config.ch = cellHeight;
    config.walkableSlopeAngle = type.maxSlope;
    // Rounded against the agent: height and radius up, climb down. With cells 0.3 wide and 0.2
    // high, a height of 1.9 takes 10 cells, a climb of 0.5 takes 2, and a radius of 0.5 takes 2.
    config.walkableHeight = static_cast<int>(std::ceil(type.height / cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(type.maxClimb / cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(type.radius / cellSize));
    config.maxEdgeLen = static_cast<int>(maxEdgeLength / cellSize);
    config.maxSimplificationError = maxSimplificationError;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.tileSize = tileCells;
    // Wide enough for the erosion by the radius, plus three cells of padding.
    config.borderSize = config.walkableRadius + 3;
    config.width = config.tileSize + config.borderSize * 2;
    config.height = config.tileSize + config.borderSize * 2;

    // The grid reaches two radii past the scenery on each side.
    mesh->origin = geometry.bounds.min - Vector3(type.radius * 2, 0, type.radius * 2);
    const Vector3 extent = geometry.bounds.max + Vector3(type.radius * 2, 0, type.radius * 2) - mesh->origin;
    mesh->tileWorldSize = static_cast<float>(tileCells) * cellSize;
    // Rounded up, so that the last tile covers the rest: an extent of 100 with tiles of 14.4 needs
    // 7. At least one tile is made even without scenery.
    mesh->tilesX = std::max(1, static_cast<int>(std::ceil(extent.x / mesh->tileWorldSize)));
    mesh->tilesZ = std::max(1, static_cast<int>(std::ceil(extent.z / mesh->tileWorldSize)));

    // The tile cache keeps bare pointers to these three, so the mesh owns them for as long as the
    // cache.
    mesh->allocator = std::make_unique<LinearAllocator>();
    mesh->compressor = std::make_unique<PlainCompressor>();
    mesh->process = std::make_unique<AreaProcess>(*this, type.radius);

    dtTileCacheParams cacheParams{};
    cacheParams.orig[0] = mesh->origin.x;
    cacheParams.orig[1] = geometry.bounds.min.y;
    cacheParams.orig[2] = mesh->origin.z;
    cacheParams.cs = cellSize;
    cacheParams.ch = cellHeight;
    cacheParams.width = tileCells;
    cacheParams.height = tileCells;
    // In world units here, unlike the cell counts in `config`.
    cacheParams.walkableHeight = type.height;
    cacheParams.walkableRadius = type.radius;
    cacheParams.walkableClimb = type.maxClimb;
    cacheParams.maxSimplificationError = maxSimplificationError;
    cacheParams.maxTiles = mesh->tilesX * mesh->tilesZ * layersPerTile;
    cacheParams.maxObstacles = maxObstacles;
    mesh->tileCache = dtAllocTileCache();
    if (!mesh->tileCache || dtStatusFailed(mesh->tileCache->init(&cacheParams, mesh->allocator.get(),
                                                                 mesh->compressor.get(), mesh->process.get())))
        return nullptr;

    const unsigned int maxTiles = NextPowerOfTwo(static_cast<unsigned int>(cacheParams.maxTiles));
    // Tile and polygon numbers share 22 bits. A grid of 7 by 7 with 4 layers has 196 tiles,
    // rounded to 256, which takes 8 bits and leaves 14, or 16384 polygons a tile. The limit of 14
    // leaves at least 8 bits for polygons.
    const int tileBits = std::min(Log2(maxTiles), 14);
    dtNavMeshParams meshParams{};
    meshParams.orig[0] = cacheParams.orig[0];
    meshParams.orig[1] = cacheParams.orig[1];
    meshParams.orig[2] = cacheParams.orig[2];
    meshParams.tileWidth = mesh->tileWorldSize;
    meshParams.tileHeight = mesh->tileWorldSize;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (tileAndPolygonBits - tileBits);
    mesh->navMesh = dtAllocNavMesh();
    mesh->query = dtAllocNavMeshQuery();
    if (!mesh->navMesh || dtStatusFailed(mesh->navMesh->init(&meshParams)) || !mesh->query ||
        dtStatusFailed(mesh->query->init(mesh->navMesh, queryNodes)))
        return nullptr;

    // Added in the order of the tiles, whichever thread finished first, so that every bake is the same.
    // A tile is made from the triangles over it and from where the grid lies.
    Digest digest;
    // The origin and height bounds shift every cell, so they affect all tiles. Cell and agent
    // sizes are not added here but in `SettingsDigest`, so `baked` may only be given when that
    // digest matches as well.
    digest.Add(mesh->origin);
    digest.Add(geometry.bounds.min.y);
    digest.Add(geometry.bounds.max.y);
    std::vector<TileLayers> tiles = RasteriseTiles(*mesh, geometry, config, digest, baked);
    tilesRasterised += static_cast<int>(std::ranges::count(tiles, false, &TileLayers::read));
    // Before the loop below, which hands the buffers to the tile cache.
    if (record)
        *record = Pack(tiles);
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        TileLayers& tile = tiles[index];
        for (const auto& [data, size] : tile.layers)
            if (dtStatusFailed(mesh->tileCache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                dtFree(data);
                tile.built = false;
            }
        if (!tile.built)
            Log::Warning(Format("The navigation mesh of {0} lacks a tile at {1}, {2}", type.name,
                                static_cast<int>(index) % mesh->tilesX, static_cast<int>(index) / mesh->tilesX));
    }
    // Only after all layers are in the cache. Each call builds every layer at that place and runs
    // `AreaProcess` for it.
    for (int tz = 0; tz < mesh->tilesZ; ++tz)
        for (int tx = 0; tx < mesh->tilesX; ++tx)
            mesh->tileCache->buildNavMeshTilesAt(tx, tz, mesh->navMesh);

    mesh->crowd = dtAllocCrowd();
    if (!mesh->crowd || !mesh->crowd->init(maxCrowdAgents, type.radius, mesh->navMesh))
        return nullptr;
    // The crowd gives only a read-only view of its settings, so they are copied, changed and set
    // again in the same slot.
    dtObstacleAvoidanceParams avoidance = *mesh->crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    mesh->crowd->setObstacleAvoidanceParams(0, &avoidance);
    // Entry 0 names the mask that the crowd's filter 0 is filled with; the two have to stay in
    // step.
    mesh->filterMasks = {Areas::all};
    FillFilter(*mesh->crowd->getEditableFilter(0), Areas::all);
    return mesh;
}

// Rebuilds every tile, as the ids of all links may have shifted in the new list. The cached layers
// are reused, so nothing is rasterised.
void NavigationSystem::RebuildLinkTiles() {
    CollectLinks();
    for (const auto& mesh : meshes)
        for (int tz = 0; tz < mesh->tilesZ; ++tz)
            for (int tx = 0; tx < mesh->tilesX; ++tx)
                mesh->tileCache->buildNavMeshTilesAt(tx, tz, mesh->navMesh);
}

// The end points are fixed at this moment, so a link that moves keeps its old ones until the next
// call. Its area, direction and usability are read later, when a tile is built.
void NavigationSystem::CollectLinks() {
    links.clear();
    for (const Ref<OffMeshLink>& link : Scenes::FindAll<OffMeshLink>())
        if (link->IsActiveAndEnabled())
            links.push_back({link, link->StartPosition(), link->EndPosition()});
}

} // namespace Engine
