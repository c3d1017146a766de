/*
 * Keeps one Detour mesh, crowd and tile cache per agent type and answers path and position queries
 * on them. Each navigation step bakes if the loaded scenes changed, rebuilds changed links, carves
 * moved obstacles, updates the tile caches and then moves the agents. Agents refer to their crowd
 * by index, so whatever clears the meshes must also reset those indices. Queries share the meshes
 * but build their own filters, and bake first if they come before a step does.
 */
#include "platform/navigation/navigation_system.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <cmath>
#include <functional>

namespace Engine {
namespace {

// Set by the constructor and cleared by the destructor, so Current() gives null outside the
// system's lifetime.
NavigationSystem* current = nullptr;

/// How many times a step lets the tile cache catch up with its obstacles; each pass handles many.
constexpr int cacheUpdatePasses = 64;
/// A link is taken over a little before the crowd itself would start it, at 2.25 radii.
constexpr float linkReach = 3;
/// How far across a destination may lie from the mesh and still be found on it.
constexpr float searchReach = 2;
/// An agent this close to its destination stops.
constexpr float arrival = 0.05f;
/// Two agents that meet in a passage one agent wide hold each other up for good, as do two that make for one point.
/// One held up this long, within this distance, walks through the others for a moment.
constexpr float heldUpSeconds = 1.5f;
constexpr float headway = 0.2f;
constexpr float passingSeconds = 2;
/// The crowd's usual steering; a passing agent goes without the avoidance of others and the push away from them.
constexpr unsigned char steering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                   DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
constexpr unsigned char passing = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

// The pointer is into the vector itself and lasts no longer than it does; the library reads y and
// z as the two floats after x.
const float* Raw(const Vector3& vector) {
    return &vector.x;
}

Vector3 Cooked(const float* vector) {
    return {vector[0], vector[1], vector[2]};
}

} // namespace

// Ends with settings that are never null and with a cost for each of the 32 areas, which the other
// methods index without further checks.
NavigationSystem::NavigationSystem() {
    current = this;
    try {
        settings = Project::Settings<NavigationSettings>();
    } catch (...) {
        Log::CurrentException(nullptr);
    }
    // Reached both when the lookup above threw and when it gave nothing.
    if (!settings) {
        defaults = MakeShared<NavigationSettings>();
        settings = defaults;
    }
    if (settings->agentTypes.Empty())
        settings->agentTypes.Add(NavAgentType{});
    for (float cost : settings->areaCosts)
        areaCosts.push_back(cost);
    // A list of four costs is filled up with 28 ones; a list longer than 32 is cut.
    areaCosts.resize(Areas::count, 1.0f);
}

// The agents may live on after the system, so their indices are reset before the crowds they point
// into go.
NavigationSystem::~NavigationSystem() {
    current = nullptr;
    for (NavMeshAgent* agent : agents)
        agent->crowdIndex = -1;
    meshes.clear();
}

NavigationSystem* NavigationSystem::Current() {
    return current;
}

// Release lets go of agents, links and meshes; Navigation does the frame's work; other phases are
// ignored. The order below matters: links and obstacles need a baked mesh, and the agents should
// walk on one that already has this frame's changes.
void NavigationSystem::Step(Phase phase) {
    if (phase == Phase::Release) {
        for (NavMeshAgent* agent : agents) {
            agent->crowdIndex = -1;
            agent->link = {};
        }
        agents.clear();
        links.clear();
        meshes.clear();
        return;
    }
    if (phase != Phase::Navigation)
        return;
    EnsureBaked();
    if (linksDirty) {
        // Cleared before the rebuild, so that a change reported during it is kept for the next
        // step.
        linksDirty = false;
        RebuildLinkTiles();
    }
    // The exchange empties the member list first: an obstacle reported while this loop runs is
    // queued for the next step instead of altering the list being walked.
    for (NavMeshObstacle* obstacle : std::exchange(movedObstacles, {}))
        Carve(*obstacle);
    for (const auto& mesh : meshes) {
        bool upToDate = false;
        // Stops as soon as the cache reports that it is up to date; what is left after the last
        // pass waits for the next step.
        for (int pass = 0; pass < cacheUpdatePasses && !upToDate; ++pass)
            mesh->tileCache->update(0, mesh->navMesh, &upToDate);
    }
    const float deltaTime = Time::DeltaTime();
    // With time standing still the mesh is still kept current, but no agent moves.
    if (deltaTime > 0)
        UpdateAgents(deltaTime);
}

// Bakes when the list of loaded scenes differs from the one last baked. The lists are compared in
// order, so the same scenes in another order are baked again too.
void NavigationSystem::EnsureBaked() {
    std::vector<SceneId> loaded;
    for (const Ref<Scene>& scene : Scenes::Loaded())
        loaded.push_back(scene->HomeScene());
    if (baked && loaded == bakedScenes)
        return;
    // Both are set before Bake, so a call that comes back here while baking returns at once
    // instead of baking again.
    bakedScenes = std::move(loaded);
    baked = true;
    Bake();
}

// Throws away the meshes with everything that refers to them, builds one for each agent type, then
// puts the obstacles and agents back. The agents' indices and the carved shapes belong to the old
// crowds and tile caches and would name the wrong things in new ones.
void NavigationSystem::Bake() {
    for (NavMeshAgent* agent : agents)
        agent->crowdIndex = -1;
    meshes.clear();
    carvedShapes.clear();
    CollectLinks();
    const NavGeometry geometry = CollectGeometry();
    // The tiles of a scene baked with the content are read rather than baked again where they were baked from the
    // same triangles: only those under something placed otherwise this time are baked.
    const std::uint64_t settingsDigest = SettingsDigest();
    std::optional<NavBake> read = geometry.triangles.empty() ? std::nullopt : ReadBake(settingsDigest);
    lastBake = {settingsDigest, {}};
    tilesRasterised = 0;
    if (!geometry.triangles.empty())
        for (int i = 0; i < settings->agentTypes.Count(); ++i) {
            std::vector<BakedTile>* record = recordBakes ? &lastBake.meshes.emplace_back() : nullptr;
            std::unique_ptr<NavMeshData> mesh =
                BuildMesh(settings->agentTypes[i], i, geometry,
                          read ? &read->meshes[static_cast<std::size_t>(i)] : nullptr, record);
            if (!mesh)
                Log::Error("The navigation mesh for " + settings->agentTypes[i].name + " could not be baked");
            // A failed bake is stored as null, so that a mesh's place in the list remains the
            // number of its agent type.
            meshes.push_back(std::move(mesh));
        }
    // True just when a stored bake was found and not one tile had to be rasterised anew.
    lastBakeRead = read && tilesRasterised == 0;
    // The new tile caches know no obstacles, so each registered one is carved again, not only
    // those that moved.
    for (NavMeshObstacle* obstacle : obstacles)
        Carve(*obstacle);
    // Walks a copy, so the loop holds even if the calls in it change the list of agents.
    for (NavMeshAgent* agent : std::vector(agents)) {
        Add(*agent);
        if (agent->IsOnNavMesh() && agent->destination != Vectors::zero)
            agent->SetDestination(agent->destination);
    }
}

// Null for a number that no agent type has and for a type whose bake failed. The pointer lasts
// until the next bake.
NavMeshData* NavigationSystem::Mesh(int agentType) {
    EnsureBaked();
    return agentType >= 0 && agentType < static_cast<int>(meshes.size()) ? meshes[agentType].get() : nullptr;
}

// The first match wins where two types share a name.
int NavigationSystem::AgentTypeOf(std::string_view name) const {
    for (int i = 0; i < settings->agentTypes.Count(); ++i)
        if (settings->agentTypes[i].name == name)
            return i;
    return -1;
}

float NavigationSystem::AreaCost(int area) const {
    return area >= 0 && area < Areas::count ? areaCosts[area] : 1;
}

// The crowd's filters hold copies of the costs, so each one in use is filled again here. Queries
// that take a mask build a filter at each call and see the new cost without this. A refused cost
// leaves the old one in place.
void NavigationSystem::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= Areas::count || !std::isfinite(cost)) {
        Log::Error(Format("Navigation refused the cost {0} for area {1}", cost, area));
        return;
    }
    areaCosts[area] = cost;
    for (const auto& mesh : meshes)
        if (mesh)
            for (std::size_t i = 0; i < mesh->filterMasks.size(); ++i)
                FillFilter(*mesh->crowd->getEditableFilter(static_cast<int>(i)), mesh->filterMasks[i]);
}

// Each area in the mask's low 16 bits becomes an include flag of the same bit: the mask 1 gives
// 0x0001, and -1 gives 0xffff. Costs are set for all 32 areas.
void NavigationSystem::FillFilter(dtQueryFilter& filter, AreaMask mask) const {
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(mask) & 0xffff));
    filter.setExcludeFlags(0);
    for (int area = 0; area < Areas::count; ++area)
        filter.setAreaCost(area, areaCosts[area]);
}

// Half sizes of the search box. A radius of 0.5 gives 2 to each side, the least there is; a radius
// of 0.75 gives 3. Up and down it reaches the agent's height.
Vector3 NavigationSystem::SearchExtents(const NavAgentType& type) {
    return {std::max(type.radius * 4, searchReach), type.height, std::max(type.radius * 4, searchReach)};
}

// Agents with the same mask share one of the crowd's few filter slots. A slot is filled on first
// use and its index stays valid as long as the mesh. Once the slots are used up, a new mask gets
// slot 0.
int NavigationSystem::FilterFor(NavMeshData& mesh, AreaMask mask) {
    for (std::size_t i = 0; i < mesh.filterMasks.size(); ++i)
        if (mesh.filterMasks[i] == mask)
            return static_cast<int>(i);
    if (mesh.filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE)
        return 0;
    mesh.filterMasks.push_back(mask);
    const int index = static_cast<int>(mesh.filterMasks.size() - 1);
    FillFilter(*mesh.crowd->getEditableFilter(index), mask);
    return index;
}

// Agents.

void NavigationSystem::Add(NavMeshAgent& agent, std::optional<Vector3> at) {
    // Registered even when there is no mesh yet: Bake goes through this list and places the agent
    // later.
    if (std::find(agents.begin(), agents.end(), &agent) == agents.end())
        agents.push_back(&agent);
    // An unknown type name gives -1, which becomes 0, the first agent type.
    agent.crowdAgentType = std::max(AgentTypeOf(agent.agentTypeName), 0);
    NavMeshData* mesh =
        baked && agent.crowdAgentType < static_cast<int>(meshes.size()) ? meshes[agent.crowdAgentType].get() : nullptr;
    if (!mesh)
        return;
    dtCrowdAgentParams params{};
    params.radius = mesh->type.radius;
    params.height = mesh->type.height;
    // EaseDeadlock sets this range to 0 while an agent passes others and then puts back the same
    // 12 radii, so the two places must agree. A radius of 0.5 gives 6.
    params.collisionQueryRange = mesh->type.radius * 12;
    params.pathOptimizationRange = mesh->type.radius * 30;
    params.updateFlags = steering;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = static_cast<unsigned char>(FilterFor(*mesh, agent.areaMask));
    params.userData = &agent;
    const Vector3 position = at ? *at : agent.Owner().Position();
    agent.crowdIndex = mesh->crowd->addAgent(Raw(position), &params);
    // A newly placed agent starts with no history of being held up, measured from where it stands
    // now.
    agent.heldFor = agent.passingFor = 0;
    agent.headwayFrom = position;
    ApplyParameters(agent);
    // The crowd answers with a negative index when it has no room; the warning is for the other
    // case, an agent that was taken in but found no mesh near it.
    if (agent.crowdIndex >= 0 && !agent.IsOnNavMesh())
        Log::Warning(agent.Owner().Path() + ": the agent is too far from the navigation mesh to be placed on it");
}

// The crowd's slot is freed first, while the index still names it. An agent that was never placed
// is simply taken off the list.
void NavigationSystem::Remove(NavMeshAgent& agent) {
    if (agent.crowdIndex >= 0)
        if (NavMeshData* mesh =
                agent.crowdAgentType < static_cast<int>(meshes.size()) ? meshes[agent.crowdAgentType].get() : nullptr)
            mesh->crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.link = {};
    std::erase(agents, &agent);
}

// Null stands for an agent without an active place in a crowd, and the methods below treat that as
// nothing to do. The pointer is into the crowd, so it must not be kept across a bake or a removal.
dtCrowdAgent* NavigationSystem::CrowdAgent(const NavMeshAgent& agent) const {
    if (agent.crowdIndex < 0 || agent.crowdAgentType >= static_cast<int>(meshes.size()) ||
        !meshes[agent.crowdAgentType])
        return nullptr;
    dtCrowdAgent* crowdAgent = meshes[agent.crowdAgentType]->crowd->getEditableAgent(agent.crowdIndex);
    return crowdAgent && crowdAgent->active ? crowdAgent : nullptr;
}

// Carries the agent's own settings into the crowd; called when it is placed and before each crowd
// update, because the braking speed depends on the distance left.
void NavigationSystem::ApplyParameters(NavMeshAgent& agent) {
    dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!crowdAgent)
        return;
    // Starts from the crowd's present values, so that the flags and range that EaseDeadlock may
    // have changed stay as they are.
    dtCrowdAgentParams params = crowdAgent->params;
    float speed = agent.stopped ? 0 : std::max(agent.speed, 0.0f);
    if (agent.autoBraking && !agent.link.valid && crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID &&
        agent.acceleration > 0) {
        // No faster than it can still stop from at its acceleration before the destination.
        const float left = std::max(agent.RemainingDistance() - agent.stoppingDistance, 0.0f);
        // Speed v needs v² / 2a to stop, so with an acceleration of 8 and 1 left the limit is √16
        // = 4, and with 0.25 left it is 2.
        speed = std::min(speed, std::sqrt(2 * agent.acceleration * left));
    }
    params.maxSpeed = speed;
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    // The library knows no priorities: an agent that matters more keeps its way by pushing others less.
    params.separationWeight = 2 * static_cast<float>(std::clamp(agent.avoidancePriority, 0, 99)) / 99;
    meshes[agent.crowdAgentType]->crowd->updateAgentParameters(agent.crowdIndex, &params);
    // A maximum speed of 0 alone would let it glide on while it slows down at its acceleration.
    if (agent.stopped)
        dtVset(crowdAgent->vel, 0, 0, 0);
}

// Copies the crowd's position to the scene object. The flag is set for just this move, which marks
// it as the navigation's own, and the guard clears it on every way out.
void NavigationSystem::Place(NavMeshAgent& agent) {
    const dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!crowdAgent || !agent.updatePosition)
        return;
    agent.placing = true;
    ScopeGuard done([&] { agent.placing = false; });
    agent.Owner().SetPosition(Cooked(crowdAgent->npos));
    // Reading the pose lets a later move by other code be heard.
    (void)agent.Owner().Position();
}

// Works in three passes: take in what other code did to the agents and start or continue links,
// let the crowds move everyone, then correct the results and write them to the scene. The crowds
// are updated once for all agents, so the loops cannot be merged.
void NavigationSystem::UpdateAgents(float deltaTime) {
    for (NavMeshAgent* agent : std::vector(agents)) {
        // A turn by other code is no move: only a new position makes the agent continue from there.
        const dtCrowdAgent* placed = agent->moved ? CrowdAgent(*agent) : nullptr;
        // The small tolerance keeps rounding in the object's transform from counting as a move.
        if (placed && agent->updatePosition && agent->crowdIndex >= 0 &&
            glm::distance(agent->Owner().Position(), Cooked(placed->npos)) > 1e-4f) {
            // Destination and path state are read before Warp, so the journey can be taken up
            // again whatever Warp resets.
            const Vector3 destination = agent->destination;
            const bool hadPath = agent->HasPath();
            agent->Warp(agent->Owner().Position());
            if (hadPath)
                agent->SetDestination(destination);
        }
        agent->moved = false;
        ApplyParameters(*agent);
        // An agent on a link is out of the crowd's hands: it is moved here, or left waiting when
        // it does not traverse links by itself or is stopped.
        if (agent->link.valid) {
            if (agent->autoTraverseOffMeshLink && !agent->stopped)
                TraverseLink(*agent, deltaTime);
        } else if (!agent->stopped) {
            BeginLink(*agent);
        }
    }
    for (const auto& mesh : meshes)
        if (mesh)
            mesh->crowd->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : std::vector(agents)) {
        dtCrowdAgent* crowdAgent = CrowdAgent(*agent);
        if (!crowdAgent || crowdAgent->state == DT_CROWDAGENT_STATE_INVALID)
            continue;
        if (!agent->autoBraking && !agent->stopped && !agent->link.valid && agent->HasPath()) {
            // The crowd slows down over the last two radii; without braking the agent keeps its speed to the end.
            const float remaining = agent->RemainingDistance();
            const float step = agent->speed * deltaTime;
            const float slowDown = crowdAgent->params.radius * 2;
            if (remaining > 1e-3f && remaining < slowDown && crowdAgent->ncorners > 0) {
                const Vector3 here = Cooked(crowdAgent->npos);
                const Vector3 toward = Cooked(crowdAgent->cornerVerts) - here;
                // The step is cut to what remains, so the agent cannot overshoot: at speed 3 and
                // 0.02 seconds a step is 0.06, but with 0.04 left it is 0.04.
                const Vector3 next = here + Maths::ClampLength(toward, std::min(step, remaining));
                // Moving through the corridor keeps the agent on the mesh and its path in line
                // with it; the corridor's answer, not `next`, then becomes the crowd's position.
                crowdAgent->corridor.movePosition(
                    Raw(next), meshes[agent->crowdAgentType]->query,
                    &meshes[agent->crowdAgentType]->crowd->getFilter(crowdAgent->params.queryFilterType)[0]);
                dtVcopy(crowdAgent->npos, crowdAgent->corridor.getPos());
            }
        }
        // With a stoppingDistance of 0 the agent counts as arrived within 0.05.
        if (!agent->link.valid && agent->HasPath() &&
            agent->RemainingDistance() <= std::max(agent->stoppingDistance, arrival)) {
            // Arrived: the crowd would go on hunting for the exact point.
            dtVset(crowdAgent->vel, 0, 0, 0);
            dtVset(crowdAgent->nvel, 0, 0, 0);
            dtVset(crowdAgent->dvel, 0, 0, 0);
        }
        EaseDeadlock(*agent, *crowdAgent, deltaTime);
        // This also brings to the scene what TraverseLink wrote, since the crowd does not move an
        // agent in its off-mesh state.
        Place(*agent);
        const Vector3 velocity = Maths::Flattened(Cooked(crowdAgent->vel));
        // A very slow agent keeps its heading, because the direction of a tiny velocity jumps
        // about. Flattening the velocity keeps it upright on slopes.
        if (agent->updateRotation && glm::length(velocity) > 0.1f && !agent->link.valid) {
            SceneObject& owner = agent->Owner();
            agent->placing = true;
            ScopeGuard done([&] { agent->placing = false; });
            owner.SetRotation(
                Maths::RotateTowards(owner.Rotation(), Maths::LookRotation(velocity), agent->angularSpeed * deltaTime));
            (void)owner.Position();
        }
    }
}

// Watches whether an agent that should be moving gets anywhere. Each time it gets more than
// `headway` from headwayFrom, the clock heldFor starts again; when the clock runs out near others,
// the agent passes through them until passingFor is used up. At 0.02 seconds a step that is about
// 75 steps of waiting and 100 of passing.
void NavigationSystem::EaseDeadlock(NavMeshAgent& agent, dtCrowdAgent& crowdAgent, float deltaTime) {
    NavMeshData& mesh = *meshes[agent.crowdAgentType];
    const auto steer = [&](unsigned char flags, float queryRange) {
        dtCrowdAgentParams params = crowdAgent.params;
        params.updateFlags = flags;
        params.collisionQueryRange = queryRange;
        mesh.crowd->updateAgentParameters(agent.crowdIndex, &params);
    };
    const Vector3 here = Cooked(crowdAgent.npos);
    if (agent.passingFor > 0) {
        agent.passingFor -= deltaTime;
        if (agent.passingFor <= 0) {
            // Ends the passing: the usual flags and range come back, and headway is measured
            // afresh from here.
            steer(steering, mesh.type.radius * 12);
            agent.headwayFrom = here;
        }
        return;
    }
    // Leaves out agents for which standing still is no sign of trouble. One with a top speed of
    // 0.1 covers only 0.15 in 1.5 seconds and would always seem held up; one with a
    // stoppingDistance of 1 is watched only while more than 1.2 is left.
    const bool underWay = !agent.stopped && !agent.link.valid && agent.HasPath() &&
                          crowdAgent.params.maxSpeed > headway &&
                          agent.RemainingDistance() > std::max(agent.stoppingDistance, arrival) + headway;
    if (!underWay || glm::distance(here, agent.headwayFrom) > headway) {
        agent.headwayFrom = here;
        agent.heldFor = 0;
        return;
    }
    agent.heldFor += deltaTime;
    // Held up by a wall alone, it has no one to pass.
    if (agent.heldFor < heldUpSeconds || crowdAgent.nneis == 0)
        return;
    agent.heldFor = 0;
    agent.passingFor = passingSeconds;
    // Without neighbours it neither steers round the others nor is pushed back by them; they still make way.
    steer(passing, 0);
}

// Takes an agent over from the crowd when the next link on its path is near, and answers whether
// it did. From then on agent.link is valid, and TraverseLink or FinishLink must bring it back to
// the crowd.
bool NavigationSystem::BeginLink(NavMeshAgent& agent) {
    dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!crowdAgent || crowdAgent->state != DT_CROWDAGENT_STATE_WALKING || crowdAgent->ncorners == 0)
        return false;
    // The crowd's list of corners ends at a link, so only the last one can be its entrance.
    const int last = crowdAgent->ncorners - 1;
    if (!(crowdAgent->cornerFlags[last] & DT_STRAIGHTPATH_OFFMESH_CONNECTION))
        return false;
    // With a radius of 0.5 this is 1.5, against the 1.125 at which the crowd would start the link.
    // Height is left out of the distance.
    const float reach = crowdAgent->params.radius * linkReach;
    if (dtVdist2DSqr(crowdAgent->npos, &crowdAgent->cornerVerts[last * 3]) > reach * reach)
        return false;
    NavMeshData& mesh = *meshes[agent.crowdAgentType];
    dtPolyRef refs[2];
    float start[3], end[3];
    const dtPolyRef connection = crowdAgent->cornerPolys[last];
    // Cuts the path up to the link and gives its two ends in the order of travel, so a link walked
    // backwards starts at its far end.
    if (!crowdAgent->corridor.moveOverOffmeshConnection(connection, refs, start, end, mesh.query))
        return false;
    const dtOffMeshConnection* record = mesh.navMesh->getOffMeshConnectionByRef(connection);
    // Null when the connection names no link or the link object is gone; the agent then crosses it
    // as an activated one.
    OffMeshLink* owner = record ? LinkById(record->userId) : nullptr;
    // In this state the crowd neither steers nor moves the agent. Corners, neighbours and
    // velocities are cleared because they describe the walk that has just been broken off.
    crowdAgent->state = DT_CROWDAGENT_STATE_OFFMESH;
    crowdAgent->ncorners = 0;
    crowdAgent->nneis = 0;
    dtVset(crowdAgent->vel, 0, 0, 0);
    dtVset(crowdAgent->dvel, 0, 0, 0);
    dtVset(crowdAgent->nvel, 0, 0, 0);
    agent.link = {true, owner ? owner->Activated() : true, Cooked(start), Cooked(end), owner};
    agent.linkFrom = Cooked(crowdAgent->npos);
    agent.linkProgress = 0;
    return true;
}

void NavigationSystem::TraverseLink(NavMeshAgent& agent, float deltaTime) {
    dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!crowdAgent)
        return;
    // Up to the link's start, then along it, at the agent's speed.
    const float approach = glm::distance(agent.linkFrom, agent.link.startPos);
    const float across = glm::distance(agent.link.startPos, agent.link.endPos);
    // The lower limit of 0.1 gets even an agent with speed 0 across in the end.
    agent.linkProgress += std::max(agent.speed, 0.1f) * deltaTime;
    Vector3 position;
    // linkProgress is one distance over both stretches: with an approach of 1 and a link of 4,
    // progress 3 is (3 - 1) / 4, halfway across. Neither division can be by zero, as a stretch of
    // length 0 fails its own test and is skipped.
    if (agent.linkProgress < approach)
        position = Maths::Lerp(agent.linkFrom, agent.link.startPos, agent.linkProgress / approach);
    else if (agent.linkProgress < approach + across)
        position = Maths::Lerp(agent.link.startPos, agent.link.endPos, (agent.linkProgress - approach) / across);
    else
        return FinishLink(agent);
    dtVcopy(crowdAgent->npos, Raw(position));
}

// Puts the agent exactly on the link's end and gives it back to the crowd, which goes on along the
// path that BeginLink cut. Without a valid link it does nothing, so a second call is harmless.
void NavigationSystem::FinishLink(NavMeshAgent& agent) {
    dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!agent.link.valid || !crowdAgent)
        return;
    dtVcopy(crowdAgent->npos, Raw(agent.link.endPos));
    crowdAgent->state = DT_CROWDAGENT_STATE_WALKING;
    agent.link = {};
    Place(agent);
}

// An id is the link's place in the list plus one, so 0 names no link.
OffMeshLink* NavigationSystem::LinkById(unsigned int id) const {
    return id >= 1 && id <= links.size() ? links[id - 1].link.Get() : nullptr;
}

// Obstacles.

void NavigationSystem::ObstacleChanged(NavMeshObstacle& obstacle) {
    // Each list holds an obstacle once, so one that moves several times before a step is carved
    // once. Both hold plain pointers, which is why ObstacleGone must be called before the
    // obstacle's memory goes.
    if (std::find(obstacles.begin(), obstacles.end(), &obstacle) == obstacles.end())
        obstacles.push_back(&obstacle);
    if (std::find(movedObstacles.begin(), movedObstacles.end(), &obstacle) == movedObstacles.end())
        movedObstacles.push_back(&obstacle);
}

// Runs from the obstacle's destructor, so it takes the shapes out itself instead of queueing a
// Carve that would find the object gone.
void NavigationSystem::ObstacleGone(NavMeshObstacle& obstacle) {
    std::erase(obstacles, &obstacle);
    std::erase(movedObstacles, &obstacle);
    if (const auto carved = carvedShapes.find(obstacle.InstanceId()); carved != carvedShapes.end()) {
        for (std::size_t i = 0; i < carved->second.size() && i < meshes.size(); ++i)
            if (meshes[i] && carved->second[i])
                meshes[i]->tileCache->removeObstacle(carved->second[i]);
        carvedShapes.erase(carved);
    }
}

// Removes the old shapes and then adds new ones, so a move, a change and a switching off all go
// the same way; a disabled obstacle or one that does not carve ends after the removal. The tile
// cache only queues these requests, and its update in Step cuts the mesh.
void NavigationSystem::Carve(NavMeshObstacle& obstacle) {
    std::vector<unsigned int>& shapes = carvedShapes[obstacle.InstanceId()];
    for (std::size_t i = 0; i < shapes.size() && i < meshes.size(); ++i)
        if (meshes[i] && shapes[i])
            meshes[i]->tileCache->removeObstacle(shapes[i]);
    // One entry for each mesh, where 0 means that nothing is carved in it.
    shapes.assign(meshes.size(), 0);
    if (!obstacle.IsActiveAndEnabled() || !obstacle.Carving())
        return;
    const SceneObject& owner = obstacle.Owner();
    const Vector3 scale = glm::abs(owner.WorldScale());
    const Vector3 centre = owner.TransformPoint(obstacle.Center());
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        if (!meshes[i])
            continue;
        dtObstacleRef ref = 0;
        if (obstacle.Shape() == ObstacleShape::Box) {
            // The library wants half sizes: a size of (2, 2, 1) at scale (1, 1, 2) gives (1, 1,
            // 1). Only the turn about Y is kept; a tilted box is carved as an upright one.
            const Vector3 half = glm::abs(obstacle.Size()) * scale * 0.5f;
            const float yaw = glm::radians(Maths::ToEuler(owner.Rotation()).y);
            // The library turns its boxes the other way round Y.
            meshes[i]->tileCache->addBoxObstacle(Raw(centre), Raw(half), -yaw, &ref);
        } else {
            // A capsule is carved as an upright cylinder, widened by the larger sideways scale:
            // radius 0.5 at scale (2, 1, 3) gives 1.5.
            const float radius = std::abs(obstacle.Radius()) * std::max(scale.x, scale.z);
            const float height = std::abs(obstacle.Height()) * scale.y;
            // The cylinder's position is the middle of its base, so a centre at height 1 with a
            // height of 2 puts it at 0.
            const Vector3 foot = centre - Vector3(0, height * 0.5f, 0);
            meshes[i]->tileCache->addObstacle(Raw(foot), radius, height, &ref);
        }
        shapes[i] = ref;
    }
}

// Queries.

void NavMeshPath::ClearCorners() {
    corners.Clear();
    polygons.clear();
    status = NavMeshPathStatus::PathInvalid;
}

namespace {

bool Finite(std::string_view what, std::initializer_list<Vector3> points) {
    for (const Vector3& point : points)
        if (!Maths::IsFinite(point)) {
            Log::Error("Navigation refused a " + std::string(what) + " that is not finite");
            return false;
        }
    return true;
}

} // namespace

namespace {

std::optional<NavMeshHit> Sample(Vector3 source, float maxDistance, int agentType,
                                 const std::function<void(dtQueryFilter&)>& fill) {
    // Written as a negation so that a maxDistance that is not a number is refused as well.
    if (!Finite("sampled position", {source}) || !(maxDistance >= 0))
        return std::nullopt;
    NavigationSystem& system = Runtime::Get<NavigationSystem>();
    NavMeshData* mesh = system.Mesh(agentType);
    if (!mesh)
        return std::nullopt;
    dtQueryFilter filter;
    fill(filter);
    // The cap gives the library a finite box even for an infinite maxDistance.
    const float reach = std::min(maxDistance, 1e4f);
    const Vector3 extents(reach, reach, reach);
    dtPolyRef ref = 0;
    float nearest[3];
    // A search that finds nothing still succeeds, with a reference of 0, so both are tested.
    if (dtStatusFailed(mesh->query->findNearestPoly(Raw(source), Raw(extents), &filter, &ref, nearest)) || !ref)
        return std::nullopt;
    const Vector3 point = Cooked(nearest);
    const float distance = glm::distance(point, source);
    // The search box reaches further at its corners than at its sides: for a reach of 1, up to
    // about 1.73.
    if (distance > maxDistance)
        return std::nullopt;
    unsigned char area = 0;
    mesh->navMesh->getPolyArea(ref, &area);
    // The normal is always straight up, not that of the polygon.
    return NavMeshHit{point, Vectors::up, distance, area};
}

// The path is cleared before anything can fail, so each early return leaves it empty and invalid,
// even if it held an older path.
bool Calculate(Vector3 from, Vector3 to, int agentType, NavMeshPath& path,
               const std::function<void(dtQueryFilter&)>& fill) {
    path.ClearCorners();
    path.agentType = agentType;
    if (!Finite("path's end", {from, to}))
        return false;
    NavigationSystem& system = Runtime::Get<NavigationSystem>();
    NavMeshData* mesh = system.Mesh(agentType);
    if (!mesh)
        return false;
    dtQueryFilter filter;
    fill(filter);
    const Vector3 extents = NavigationSystem::SearchExtents(mesh->type);
    dtPolyRef start = 0, end = 0;
    float startPoint[3], endPoint[3];
    mesh->query->findNearestPoly(Raw(from), Raw(extents), &filter, &start, startPoint);
    mesh->query->findNearestPoly(Raw(to), Raw(extents), &filter, &end, endPoint);
    // A failed search leaves its reference at 0, so this covers failures as well as ends that are
    // off the mesh.
    if (!start || !end)
        return false;
    return PlanPath(*mesh, filter, start, Cooked(startPoint), end, Cooked(endPoint), path);
}

// The counterpart of FillFilter for a query with costs of its own; the mask is read the same way
// in both, and the two must stay alike.
void FillFromQuery(dtQueryFilter& filter, const NavMeshQueryFilter& query) {
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(query.areaMask) & 0xffff));
    filter.setExcludeFlags(0);
    for (int area = 0; area < Areas::count; ++area)
        filter.setAreaCost(area, query.GetAreaCost(area));
}

} // namespace

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 source, float maxDistance, AreaMask areaMask, int agentType) {
    return Sample(source, maxDistance, agentType,
                  [areaMask](dtQueryFilter& filter) { Runtime::Get<NavigationSystem>().FillFilter(filter, areaMask); });
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, AreaMask areaMask, NavMeshPath& path, int agentType) {
    return Calculate(from, to, agentType, path, [areaMask](dtQueryFilter& filter) {
        Runtime::Get<NavigationSystem>().FillFilter(filter, areaMask);
    });
}

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 source, float maxDistance, const NavMeshQueryFilter& query) {
    // Capturing by reference is enough, as Sample calls the function before it returns.
    return Sample(source, maxDistance, query.agentTypeID,
                  [&query](dtQueryFilter& filter) { FillFromQuery(filter, query); });
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, const NavMeshQueryFilter& query, NavMeshPath& path) {
    return Calculate(from, to, query.agentTypeID, path,
                     [&query](dtQueryFilter& filter) { FillFromQuery(filter, query); });
}

NavMeshQueryFilter::NavMeshQueryFilter() {
    costs.fill(1);
}

float NavMeshQueryFilter::GetAreaCost(int area) const {
    return area >= 0 && area < Areas::count ? costs[static_cast<std::size_t>(area)] : 1;
}

void NavMeshQueryFilter::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= Areas::count || !std::isfinite(cost) || cost <= 0) {
        Log::Error(Format("A navigation query refused the cost {0} for area {1}", cost, area));
        return;
    }
    costs[static_cast<std::size_t>(area)] = cost;
}

// Works in two stages: findPath gives the polygons to cross, and findStraightPath pulls the
// corners tight through them. `from` and `to` must already lie on `start` and `end`, as the
// nearest points found by Calculate do. The corners are added to the path's list, so the caller
// clears it first.
bool PlanPath(NavMeshData& mesh, const dtQueryFilter& filter, std::uint64_t start, Vector3 from, std::uint64_t end,
              Vector3 to, NavMeshPath& path) {
    constexpr int maxPolygons = 512;
    constexpr int maxCorners = 256;
    dtPolyRef polygons[maxPolygons];
    int count = 0;
    mesh.query->findPath(static_cast<dtPolyRef>(start), static_cast<dtPolyRef>(end), Raw(from), Raw(to), &filter,
                         polygons, &count, maxPolygons);
    if (count == 0)
        return false;
    // Either the goal cannot be reached or the way takes more than 512 polygons; in both cases the
    // list ends somewhere else than at `end`.
    const bool partial = polygons[count - 1] != static_cast<dtPolyRef>(end);
    float goal[3];
    dtVcopy(goal, Raw(to));
    // The corners must end within the last polygon reached, so the goal is drawn back to the point
    // of it nearest to `to`.
    if (partial)
        mesh.query->closestPointOnPoly(polygons[count - 1], Raw(to), goal, nullptr);
    float corners[maxCorners * 3];
    int cornerCount = 0;
    mesh.query->findStraightPath(Raw(from), goal, polygons, count, corners, nullptr, nullptr, &cornerCount, maxCorners);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.Add(Cooked(&corners[i * 3]));
    path.polygons.assign(polygons, polygons + count);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    path.agentType = mesh.index;
    return cornerCount > 0;
}

float NavMesh::AreaCost(int area) {
    return Runtime::Get<NavigationSystem>().AreaCost(area);
}

void NavMesh::SetAreaCost(int area, float cost) {
    Runtime::Get<NavigationSystem>().SetAreaCost(area, cost);
}

// Entries without a name are passed over, so asking for an empty name gives -1. With the default
// names "Ladder" gives 3.
int NavMesh::AreaFromName(std::string_view name) {
    const List<std::string>& names = Runtime::Get<NavigationSystem>().Settings().areaNames;
    for (int i = 0; i < names.Count(); ++i)
        if (!names[i].empty() && names[i] == name)
            return i;
    return -1;
}

int NavMesh::AgentTypeFromName(std::string_view name) {
    return Runtime::Get<NavigationSystem>().AgentTypeOf(name);
}

} // namespace Engine
