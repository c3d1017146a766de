#pragma once

#include "ai/abilities/enemy_animator.h"
#include "ai/abilities/walker.h"
#include "ai/brain/basic_ai.h"
#include "ai/interaction/enemy_doors.h"
#include "ai/support/enemy_world.h"
#include "ai/zones/zones.h"
#include "state/events/checkable_events.h"

namespace Testing {

/// The services of the one-house level: those of the enemy world and the zone graph.
class HouseBindings final : public EnemyWorldBindings {
public:
    COMPONENT(HouseBindings, EnemyWorldBindings);

    void InstallBindings(Container& container) override {
        EnemyWorldBindings::InstallBindings(container);
        container.Bind<IZonesDataProvider>().ToNewComponent<ZonesDataProvider>();
    }
};

/// Indents every line of a YAML text, to nest it.
inline std::string Indented(const std::string& yaml, int spaces) {
    std::string result;
    const std::string pad(static_cast<std::size_t>(spaces), ' ');
    std::size_t begin = 0;
    while (begin < yaml.size()) {
        const std::size_t end = yaml.find('\n', begin);
        const std::string line = yaml.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (!line.empty())
            result += pad + line;
        result += '\n';
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    return result;
}

/// A grey-box house of three rooms in a row, west to east, 16 m by 8 m: the west room opens on the hall through a
/// doorway, and the hall on the east room through a door that enemies use. Each room is a zone with two waypoints, and
/// one location box holds them all. `wardens` patrolling Wardens go round each house, idling 1 to 2 s at a waypoint;
/// the first begins at the west room's first waypoint, the others at the other waypoints in turn.
/// One house stands at the top of the scene; more are put in a row northwards, 20 m apart, each below an object
/// "House" and its number, and their Wardens are numbered on.
inline std::string HouseYaml(int wardens = 1, Vector3 playerFeet = {0, 0, 40}, int houses = 1) {
    std::string yaml = Format(R"(
- {{name: Installers, components: [{{HouseBindings: {{player: /Player, settings: /Settings}}}}]}}
- name: Settings
  components: [{{Settings: {{intLabelProperties: [{{label: Difficulty}}]}}}}]
- name: Locations
  position: [0, 0, {0}]
  components:
    - BoxCollider: {{isTrigger: true, size: [16, 3, {1}]}}
    - LocationsManager: {{locationsColliders: [{{Location: Initial, Colliders: [/Locations]}}]}}
)",
                              10.0f * static_cast<float>(houses - 1), 8.0f + 20.0f * static_cast<float>(houses - 1));
    const std::string house = R"(
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [16, 1, 8]}}]
- {name: WallNorth, position: [0, 1.5, 4.1], components: [{BoxCollider: {size: [16.4, 3, 0.2]}}]}
- {name: WallSouth, position: [0, 1.5, -4.1], components: [{BoxCollider: {size: [16.4, 3, 0.2]}}]}
- {name: WallWest, position: [-8.1, 1.5, 0], components: [{BoxCollider: {size: [0.2, 3, 8]}}]}
- {name: WallEast, position: [8.1, 1.5, 0], components: [{BoxCollider: {size: [0.2, 3, 8]}}]}
- {name: WallWestNorth, position: [-2.5, 1.5, 2.3], components: [{BoxCollider: {size: [0.2, 3, 3.4]}}]}
- {name: WallWestSouth, position: [-2.5, 1.5, -2.3], components: [{BoxCollider: {size: [0.2, 3, 3.4]}}]}
- {name: WallEastNorth, position: [2.5, 1.5, 2.3], components: [{BoxCollider: {size: [0.2, 3, 3.4]}}]}
- {name: WallEastSouth, position: [2.5, 1.5, -2.3], components: [{BoxCollider: {size: [0.2, 3, 3.4]}}]}
# Hinged at the doorway's south post, the closed leaf across the opening, swinging into the east room.
- {name: Door, template: enemies/door, position: [2.5, 0, -0.6], rotation: [0, 90, 0]}
- name: West
  position: [-5.25, 1, 0]
  components: [{BoxCollider: {isTrigger: true, size: [5.5, 2, 8]}}, {ZoneTrigger: {location: Initial}}]
  children:
    - {name: W1, position: [-1.5, -1, -2.5], components: [ZoneWaypointData]}
    - {name: W2, position: [1, -1, 2.5], components: [ZoneWaypointData]}
- name: Hall
  position: [0, 1, 0]
  components: [{BoxCollider: {isTrigger: true, size: [5, 2, 8]}}, {ZoneTrigger: {location: Initial}}]
  children:
    - {name: H1, position: [0, -1, -2.5], components: [ZoneWaypointData]}
    - {name: H2, position: [0, -1, 2.5], components: [ZoneWaypointData]}
- name: East
  position: [5.25, 1, 0]
  components: [{BoxCollider: {isTrigger: true, size: [5.5, 2, 8]}}, {ZoneTrigger: {location: Initial}}]
  children:
    - {name: E1, position: [1.5, -1, -2.5], components: [ZoneWaypointData]}
    - {name: E2, position: [-1, -1, 2.5], components: [ZoneWaypointData]}
- name: Connections
  components:
    - ZoneConnector: {connections: [{zoneA: ../West, zoneB: ../Hall}, {zoneA: ../Hall, zoneB: ../East}]}
)";
    const char* const starts[] = {"../West/W1", "../East/E1", "../Hall/H2", "../West/W2", "../East/E2", "../Hall/H1"};
    for (int home = 0; home < houses; ++home) {
        std::string inside = house;
        for (int index = 0; index < wardens; ++index)
            inside += Format(R"(
- template: enemies/patrolling_warden
  with: {{name: Warden{0}, start: {1}, minIdle: 1, maxIdle: 2}}
)",
                             home * wardens + index, starts[index % 6]);
        if (home == 0)
            yaml += inside;
        else
            yaml += Format("- name: House{0}\n  position: [0, 0, {1}]\n  children:\n", home, 20 * home) +
                    Indented(inside, 4);
    }
    return yaml + PlayerYaml(playerFeet);
}

} // namespace Testing
