#pragma once

#include "platform/navigation/nav_mesh_components.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/component.h"

namespace Engine {

/// Where an agent stands on a link.
struct OffMeshLinkData {
    bool valid = false;
    bool activated = false;
    Vector3 startPos{};
    Vector3 endPos{};
    /// Empty for a link that no component made.
    Ref<OffMeshLink> owner;
};

/// Walks its object over the navigation mesh, round other agents, and over links. Enabled, it is placed on the mesh
/// where its object stands; an object that is moved by other code is taken to the nearest mesh point, as by `Warp`.
///
/// The destination is where the planned path ends, which is the requested point only when the mesh reaches it.
class NavMeshAgent final : public Component {
    std::string agentTypeName = "Humanoid";
    float speed = 3.5f;
    float angularSpeed = 120;
    float acceleration = 8;
    float stoppingDistance = 0;
    bool autoBraking = true;
    bool autoTraverseOffMeshLink = true;
    /// 0 is the most important; others step aside for it.
    int avoidancePriority = 50;
    AreaMask areaMask = Areas::all;
    bool updatePosition = true;
    bool updateRotation = true;

public:
    COMPONENT(NavMeshAgent, Component, FIELD(agentTypeName), FIELD(speed), FIELD(angularSpeed), FIELD(acceleration),
              FIELD(stoppingDistance), FIELD(autoBraking), FIELD(autoTraverseOffMeshLink), FIELD(avoidancePriority),
              FIELD(areaMask), FIELD(updatePosition), FIELD(updateRotation));
    ~NavMeshAgent() override;

    bool IsOnNavMesh() const;
    bool IsStopped() const { return stopped; }
    void SetStopped(bool value);
    float Speed() const { return speed; }
    void SetSpeed(float value);
    float AngularSpeed() const { return angularSpeed; }
    void SetAngularSpeed(float value) { angularSpeed = value; }
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float value);
    float StoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float value) { stoppingDistance = value; }
    bool AutoBraking() const { return autoBraking; }
    void SetAutoBraking(bool value) { autoBraking = value; }
    int AvoidancePriority() const { return avoidancePriority; }
    void SetAvoidancePriority(int value);
    AreaMask GetAreaMask() const { return areaMask; }
    void SetAreaMask(AreaMask value) { areaMask = value; }
    bool UpdatePosition() const { return updatePosition; }
    void SetUpdatePosition(bool value);
    bool UpdateRotation() const { return updateRotation; }
    void SetUpdateRotation(bool value) { updateRotation = value; }
    bool AutoTraverseOffMeshLink() const { return autoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool value) { autoTraverseOffMeshLink = value; }
    int AgentType() const;

    Vector3 Velocity() const;
    /// Replaces the velocity until the next step steers again.
    void SetVelocity(Vector3 value);
    /// The next corner that it heads for.
    Vector3 SteeringTarget() const;
    /// Along the path's corners; 0 without a path.
    float RemainingDistance() const;
    bool HasPath() const;
    /// Where the agent is on the mesh, which is its object's position unless position updating is off.
    Vector3 NextPosition() const;
    Vector3 Destination() const { return destination; }

    /// Plans to the mesh point nearest `target` and walks there. Answers false, and keeps the old path, when the
    /// target is nowhere near the mesh or the agent is not on it.
    bool SetDestination(Vector3 target);
    bool CalculatePath(Vector3 target, NavMeshPath& path) const;
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    /// Puts the agent at the mesh point nearest `position`, without a path.
    bool Warp(Vector3 position);
    /// Moves by `offset` over the mesh, stopping at its edges, and leaves the path as it is.
    void Move(Vector3 offset);

    bool IsOnOffMeshLink() const { return link.valid; }
    OffMeshLinkData CurrentOffMeshLinkData() const { return link; }
    /// Puts the agent at the end of the link it is on, to walk on from there.
    void CompleteOffMeshLink();

    std::string Validate() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;

private:
    friend class NavigationSystem;

    int crowdIndex = -1;
    int crowdAgentType = 0;
    bool stopped = false;
    Vector3 destination{0};
    bool moved = false;
    bool placing = false;
    OffMeshLinkData link;
    Vector3 linkFrom{0};
    float linkProgress = 0;
    /// Where it last made headway on its path, and how long it has been held there by others.
    Vector3 headwayFrom{0};
    float heldFor = 0;
    /// While positive, it walks through other agents.
    float passingFor = 0;
};

} // namespace Engine
