/*
 * Ties a `NavMeshAgent` component to its agent in a Detour crowd. The component keeps the
 * settings, the destination and `crowdIndex`; position, velocity and path live in the
 * `dtCrowdAgent`, which is looked up at each call and may be null. `SetDestination` plans with
 * `CalculatePath` and installs the result with `SetPath`, while `Warp` and `Move` change the
 * crowd's position and then call `Place`. While `link` is valid the agent is crossing a link, and
 * steering and distance go by the link's end.
 */
#include "platform/navigation/navigation_system.h"

#include "platform/core/log.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

namespace Engine {
namespace {

// A path with more corners than this is measured only as far as the last one that fits.
constexpr int maxCorners = 64;
/// The longest stretch of a relative move that is taken at once.
constexpr float moveStep = 0.25f;

NavigationSystem& Navigation() {
    return Runtime::Get<NavigationSystem>();
}

// Detour takes points as three floats in a row, so `Vector3` must keep x, y and z together and in
// that order. The pointer lasts no longer than the vector.
const float* Raw(const Vector3& vector) {
    return &vector.x;
}

Vector3 Cooked(const float* vector) {
    return {vector[0], vector[1], vector[2]};
}

// Answers true when the value is to be refused, so callers return on it. Ordinary range checks do
// not stop a NaN, as `speed < 0` is false for it, and once in the crowd it would spread through
// the sums.
bool Refuse(const NavMeshAgent& agent, std::string_view what, bool finite) {
    if (!finite)
        Log::Error(agent.Owner().Path() + ": an agent refused a " + std::string(what) + " that is not finite");
    return !finite;
}

} // namespace

NavMeshAgent::~NavMeshAgent() {
    // `Current` may be null, so an agent that goes when there is no navigation system has nothing
    // to leave.
    if (NavigationSystem* system = NavigationSystem::Current())
        system->Remove(*this);
}

std::string NavMeshAgent::Validate() const {
    return speed < 0 || acceleration < 0 ? "an agent's speed and acceleration cannot be negative" : "";
}

void NavMeshAgent::OnEnable() {
    Navigation().Add(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationSystem* system = NavigationSystem::Current())
        system->Remove(*this);
}

// Pose changes made while `placing` is set are not noted as moves.
void NavMeshAgent::OnPoseChanged() {
    if (!placing)
        moved = true;
}

bool NavMeshAgent::IsOnNavMesh() const {
    Navigation().EnsureBaked();
    const dtCrowdAgent* agent = Navigation().CrowdAgent(*this);
    // An agent can have a place in the crowd and still stand on no polygon; Detour marks it
    // invalid then.
    return agent && agent->state != DT_CROWDAGENT_STATE_INVALID;
}

int NavMeshAgent::AgentType() const {
    return crowdAgentType;
}

void NavMeshAgent::SetStopped(bool value) {
    stopped = value;
    // The field is set first, since `ApplyParameters` is handed the agent and not the new value.
    Navigation().ApplyParameters(*this);
}

void NavMeshAgent::SetSpeed(float value) {
    if (Refuse(*this, "speed", std::isfinite(value)))
        return;
    speed = value;
    Navigation().ApplyParameters(*this);
}

void NavMeshAgent::SetAcceleration(float value) {
    if (Refuse(*this, "acceleration", std::isfinite(value)))
        return;
    acceleration = value;
    Navigation().ApplyParameters(*this);
}

void NavMeshAgent::SetAvoidancePriority(int value) {
    avoidancePriority = value;
    Navigation().ApplyParameters(*this);
}

void NavMeshAgent::SetUpdatePosition(bool value) {
    // Switched back on, the agent stays where it is until it is warped or walks on.
    updatePosition = value;
    // Drops a move noted before the switch, so that it is not acted on afterwards.
    moved = false;
}

Vector3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* agent = Navigation().CrowdAgent(*this);
    return agent ? Cooked(agent->vel) : Vectors::zero;
}

void NavMeshAgent::SetVelocity(Vector3 value) {
    if (Refuse(*this, "velocity", Maths::IsFinite(value)))
        return;
    if (dtCrowdAgent* agent = Navigation().CrowdAgent(*this)) {
        // Detour draws `vel` towards `nvel`, which it derives from the wanted `dvel`. Were only
        // `vel` set, the next update would pull the agent back towards its old velocity.
        dtVcopy(agent->vel, Raw(value));
        dtVcopy(agent->nvel, Raw(value));
        dtVcopy(agent->dvel, Raw(value));
    }
}

Vector3 NavMeshAgent::SteeringTarget() const {
    const dtCrowdAgent* agent = Navigation().CrowdAgent(*this);
    if (link.valid)
        return link.endPos;
    return agent && agent->ncorners > 0 ? Cooked(agent->cornerVerts) : NextPosition();
}

// A target whose path is still being planned counts as a path; a failed one, or a bare velocity,
// does not.
bool NavMeshAgent::HasPath() const {
    const dtCrowdAgent* agent = Navigation().CrowdAgent(*this);
    return agent && agent->targetState != DT_CROWDAGENT_TARGET_NONE &&
           agent->targetState != DT_CROWDAGENT_TARGET_FAILED && agent->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

float NavMeshAgent::RemainingDistance() const {
    if (!HasPath())
        return 0;
    NavigationSystem& system = Navigation();
    dtCrowdAgent* agent = system.CrowdAgent(*this);
    NavMeshData* mesh = system.Mesh(crowdAgentType);
    // On a link the rest is estimated by straight lines: 2 to the link's end and 5 from there to
    // the destination give 7, even if the way bends.
    if (link.valid)
        return glm::distance(Cooked(agent->npos), link.endPos) + glm::distance(link.endPos, destination);
    float corners[maxCorners * 3];
    unsigned char flags[maxCorners];
    dtPolyRef polygons[maxCorners];
    const int count = agent->corridor.findCorners(corners, flags, polygons, maxCorners, mesh->query,
                                                  mesh->crowd->getFilter(agent->params.queryFilterType));
    float distance = 0;
    Vector3 from = Cooked(agent->npos);
    // Sums the legs from corner to corner. From (0, 0, 0) by (3, 0, 0) to (3, 0, 4) it adds 3 and
    // 4 and answers 7.
    for (int i = 0; i < count; ++i) {
        distance += glm::distance(from, Cooked(&corners[i * 3]));
        from = Cooked(&corners[i * 3]);
    }
    return distance;
}

Vector3 NavMeshAgent::NextPosition() const {
    const dtCrowdAgent* agent = Navigation().CrowdAgent(*this);
    return agent ? Cooked(agent->npos) : Owner().Position();
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
    // Cleared before the checks, so a failed call leaves no corners of an earlier path.
    path.ClearCorners();
    if (Refuse(*this, "target", Maths::IsFinite(target)))
        return false;
    NavigationSystem& system = Navigation();
    system.EnsureBaked();
    const dtCrowdAgent* agent = system.CrowdAgent(*this);
    NavMeshData* mesh = system.Mesh(crowdAgentType);
    if (!agent || !mesh || agent->state != DT_CROWDAGENT_STATE_WALKING || link.valid)
        return false;
    const dtQueryFilter& filter = *mesh->crowd->getFilter(agent->params.queryFilterType);
    const Vector3 extents = NavigationSystem::SearchExtents(mesh->type);
    // Stays 0 when no polygon lies within the extents of the target. Otherwise the path leads to
    // `endPoint`, the nearest point on the mesh, which may not be the target itself.
    dtPolyRef end = 0;
    float endPoint[3];
    mesh->query->findNearestPoly(Raw(target), Raw(extents), &filter, &end, endPoint);
    if (!end)
        return false;
    // Starts from the polygon the agent's corridor is on, not from a search, so an agent on one of
    // two stacked floors is planned from its own.
    return PlanPath(*mesh, filter, agent->corridor.getFirstPoly(), Cooked(agent->npos), end, Cooked(endPoint), path);
}

// Installs a finished path without the crowd's planner. The path's first polygon must be the one
// the agent stands on, as Detour's corridor expects, so a path should be set before the agent
// walks away from where it was planned. The checks come before any write, and a refused path
// leaves the current one in force.
bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    dtCrowdAgent* agent = Navigation().CrowdAgent(*this);
    if (!agent || agent->state != DT_CROWDAGENT_STATE_WALKING || path.status == NavMeshPathStatus::PathInvalid ||
        path.polygons.empty() || path.corners.Empty())
        return false;
    const std::vector<dtPolyRef> polygons(path.polygons.begin(), path.polygons.end());
    const Vector3 end = path.corners.Last();
    agent->corridor.setCorridor(Raw(end), polygons.data(), static_cast<int>(polygons.size()));
    // These fields tell the crowd that the target is reached by the corridor just set, with no
    // request pending and no replan due; otherwise it could plan a path of its own over this one.
    agent->targetState = DT_CROWDAGENT_TARGET_VALID;
    agent->targetRef = polygons.back();
    dtVcopy(agent->targetPos, Raw(end));
    agent->targetPathqRef = DT_PATHQ_INVALID;
    agent->targetReplan = false;
    agent->targetReplanTime = 0;
    agent->partial = path.status == NavMeshPathStatus::PathPartial;
    // The end of the path, which for a partial path is short of what was asked for.
    destination = end;
    return true;
}

// Plans within the call, so on true the agent already has its path.
bool NavMeshAgent::SetDestination(Vector3 target) {
    NavMeshPath path;
    return CalculatePath(target, path) && SetPath(path);
}

void NavMeshAgent::ResetPath() {
    NavigationSystem& system = Navigation();
    if (system.CrowdAgent(*this))
        system.Mesh(crowdAgentType)->crowd->resetMoveTarget(crowdIndex);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (Refuse(*this, "position", Maths::IsFinite(position)) || !IsActiveAndEnabled())
        return false;
    NavigationSystem& system = Navigation();
    system.EnsureBaked();
    // Taken out and added anew, because the old corridor and path belong to the place it leaves.
    // The removal needs the old index, which is then cleared because the crowd may give that slot
    // to another agent.
    if (system.CrowdAgent(*this))
        system.Mesh(crowdAgentType)->crowd->removeAgent(crowdIndex);
    crowdIndex = -1;
    link = {};
    system.Add(*this, position);
    moved = false;
    system.Place(*this);
    return IsOnNavMesh();
}

void NavMeshAgent::Move(Vector3 offset) {
    if (Refuse(*this, "move", Maths::IsFinite(offset)))
        return;
    NavigationSystem& system = Navigation();
    dtCrowdAgent* agent = system.CrowdAgent(*this);
    if (!agent || agent->state != DT_CROWDAGENT_STATE_WALKING)
        return;
    NavMeshData* mesh = system.Mesh(crowdAgentType);
    // The library's search for a long move reaches round corners; in short steps it keeps to the surface.
    const float length = glm::length(offset);
    // A move of 0.6 takes ceil(2.4) = 3 steps of 0.2; a zero move still takes one, which also
    // keeps the division below from dividing by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / moveStep)));
    for (int step = 0; step < steps; ++step) {
        const Vector3 from = Cooked(agent->npos);
        const Vector3 next = from + offset / static_cast<float>(steps);
        agent->corridor.movePosition(Raw(next), mesh->query, mesh->crowd->getFilter(agent->params.queryFilterType));
        dtVcopy(agent->npos, agent->corridor.getPos());
        // Height is left out, since it follows the surface. A step that ends more than 0.001 from
        // its aim was cut short by an edge, and the rest of the move is dropped.
        if (glm::distance(Maths::Flattened(Cooked(agent->npos)), Maths::Flattened(next)) > 1e-3f)
            break;
    }
    system.Place(*this);
}

void NavMeshAgent::CompleteOffMeshLink() {
    Navigation().FinishLink(*this);
}

} // namespace Engine
