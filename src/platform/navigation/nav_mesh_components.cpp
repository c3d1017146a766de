/*
 * Passes changes made to off-mesh links, obstacles and mesh areas on to the navigation system,
 * which acts on them later. Enabling goes through Runtime::Get, while changing, disabling and
 * destroying go through NavigationSystem::Current, which may be null, so components can outlive
 * the system. A disabled obstacle is reported as changed; just its destructor reports it gone.
 */
#include "platform/navigation/navigation_system.h"

namespace Engine {
namespace {

void NoteLinks() {
    if (NavigationSystem* system = NavigationSystem::Current())
        system->LinksChanged();
}

// Areas::count is 32, so 31 passes and 32 is reported.
std::string CheckArea(int area) {
    return area < 0 || area >= Areas::count ? Format("an area is a number from 0 to {0}", Areas::count - 1) : "";
}

} // namespace

OffMeshLink::~OffMeshLink() {
    NoteLinks();
}

Vector3 OffMeshLink::StartPosition() const {
    return start ? start->Position() : Owner().Position();
}

// endPoint is local, so it turns and scales with the owner; an end object's position is used as it
// stands.
Vector3 OffMeshLink::EndPosition() const {
    return end ? end->Position() : Owner().TransformPoint(endPoint);
}

void OffMeshLink::SetActivated(bool value) {
    activated = value;
    NoteLinks();
}

// Clamps instead of reporting: 40 becomes 31.
void OffMeshLink::SetArea(int value) {
    area = std::clamp(value, 0, Areas::count - 1);
    NoteLinks();
}

std::string OffMeshLink::Validate() const {
    return CheckArea(area);
}

void OffMeshLink::OnEnable() {
    Runtime::Get<NavigationSystem>().LinksChanged();
}

void OffMeshLink::OnDisable() {
    NoteLinks();
}

NavMeshObstacle::~NavMeshObstacle() {
    if (NavigationSystem* system = NavigationSystem::Current())
        system->ObstacleGone(*this);
}

void NavMeshObstacle::SetCarving(bool value) {
    carving = value;
    if (NavigationSystem* system = NavigationSystem::Current())
        system->ObstacleChanged(*this);
}

void NavMeshObstacle::OnEnable() {
    Runtime::Get<NavigationSystem>().ObstacleChanged(*this);
}

void NavMeshObstacle::OnDisable() {
    if (NavigationSystem* system = NavigationSystem::Current())
        system->ObstacleChanged(*this);
}

void NavMeshObstacle::OnPoseChanged() {
    if (NavigationSystem* system = NavigationSystem::Current())
        system->ObstacleChanged(*this);
}

std::string NavMeshArea::Validate() const {
    return CheckArea(area);
}

} // namespace Engine
