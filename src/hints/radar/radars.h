#pragma once

#include "app/api/session.h"
#include "cutscenes/api/cutscenes.h"
#include "hints/api/hints.h"
#include "hints/cheats/cheats.h"
#include "platform/core/random.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/render/shapes.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"
#include "ui/api/overlays.h"

namespace Tolbarrows::Game::Hints {

/// Draws the way over the navigation mesh from the player's feet to a target, a little above the floor.
class DrawNavmeshPath final : public Component {
public:
    COMPONENT(DrawNavmeshPath, Component, FIELD(lineRenderer), FIELD(floorYDistance), FIELD(areaMaskToCheck),
              FIELD(agentToCheck), FIELD(areaCostToCheck), SERVICE(player));

    Ref<LineRenderer> lineRenderer;
    /// Metres added to the height of every point of the line.
    float floorYDistance = 0.1f;
    /// The navigation query: the areas it may cross, the agent type whose mesh it asks, and the cost of every area.
    int areaMaskToCheck = ::Engine::Areas::all;
    int agentToCheck = 0;
    int areaCostToCheck = 1;

    /// Leads the line to `target`; a target that moved by at most 0.1 m keeps the end point found before.
    void ShowPath(Vector3 target);
    /// Draws again towards the target last given.
    void ShowPath();
    void HidePath();

    Vector3 TargetPosition() const { return targetPosition; }
    /// The target snapped onto the mesh.
    Vector3 LastCalculatePos() const { return lastCalculatePos; }

protected:
    void Start() override;

private:
    ::Engine::NavMeshQueryFilter Query() const;
    /// The nearest of 30 samples around the target, or the target itself when none finds the mesh.
    Vector3 Snap(Vector3 target);
    /// Where the line sets off: the feet, on the mesh; a step off it, as in a corner that the mesh keeps its distance
    /// from, the nearest point of it that the player walks to in a straight line, never one through a wall.
    Vector3 SetOffFrom(Vector3 feet) const;

    Ref<Game::Player::IPlayer> player;
    Vector3 targetPosition{};
    Vector3 lastCalculatePos{};
    bool needRecalculate = false;
    bool hasTarget = false;
    /// The line's samples are a look of their own, apart from the game's stream.
    ::Engine::RandomStream random{0x5eed};
};

} // namespace Tolbarrows::Game::Hints

namespace Tolbarrows::Data::Progression::Cheat {

using Game::Hints::DrawNavmeshPath;
using Game::Hints::IRadarListener;

/// A part of the level, such as one floor of one wing: the bounds of its colliders, which are triggers only.
class RadarZone final : public Component {
public:
    COMPONENT(RadarZone, Component, FIELD(zoneColliders));

    List<Ref<Collider>> zoneColliders;

    bool IsInZone(Vector3 point) const;
};

/// A passage between the zone the player stands in and the zone of the target, such as the foot of a staircase.
struct RadarZonesConnection {
    Ref<Transform> connection;
    Ref<RadarZone> playerZone;
    Ref<RadarZone> elementZone;

    Vector3 Connection() const { return connection->Position(); }
    bool IsInMyPlayerZone(Vector3 point) const { return playerZone && playerZone->IsInZone(point); }
    bool IsInMyElementZone(Vector3 point) const { return elementZone && elementZone->IsInZone(point); }

    RECORD(FIELD(connection), FIELD(playerZone), FIELD(elementZone));
};

/// Leads the advanced radar's line to the passage out of the player's zone first, when the target lies in another.
class AdvancedRadarZonesManager final : public Component {
public:
    COMPONENT(AdvancedRadarZonesManager, Component, FIELD(radarZonesConections), SERVICE(player));

    List<RadarZonesConnection> radarZonesConections;

    /// The target when it shares a zone with the player, else the first passage from the player's zone to the
    /// target's, else the target.
    Vector3 GetRadarDestination(const Ref<ICheatElement>& element) const;

private:
    Ref<Game::Player::IPlayer> player;
};

/// Follows one power-up target that the hint book asks for by name, until the player gets there.
class BasicRadarManager : public Component {
protected:
    Ref<CheaterManager> cheaterManager;
    List<std::string> eventsToStopRadar;
    float minDistanceToActivate = 0.5f;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<Game::Player::IPlayer> player;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    bool radarActive = false;
    Ref<ICheatElement> elementOnRadar;

public:
    COMPONENT(BasicRadarManager, Component, FIELD(cheaterManager), FIELD(eventsToStopRadar),
              FIELD(minDistanceToActivate), SERVICE(canvasRoot), SERVICE(player), SERVICE(checkableEventsProvider));

    bool RadarActive() const { return radarActive; }
    Ref<ICheatElement> ElementOnRadar() const { return elementOnRadar; }

    /// A listener's request: on shows the view and follows the element of that name; off switches the radar off.
    void RadarRequested(std::string name, bool enable);

    virtual Ref<IRadarListener> GetRadarListener();
    virtual Ref<::Tolbarrows::Views::IRadarView> GetRadarView();
    virtual void DoRadar(Ref<ICheatElement> element) = 0;
    virtual void StopRadar() = 0;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Within `minDistanceToActivate` on the floor, or, for an item, in the player's hand.
    bool Reached(const ICheatElement& element, float distance) const;
    /// The distance on the floor from the player to the element; none while the element has no position.
    std::optional<float> HorizontalDistance(const ICheatElement& element) const;
    Vector3 PlayerPosition() const;

private:
    void StopFromEvent() { StopRadar(); }
    List<Ref<ICheckableSimpleEvent>> stopEvents;
    Ref<::Tolbarrows::Utils::ILiveDead> liveDead;
};

/// The radar of the hint book: the distance, the name, and whether the target is upstairs or downstairs.
class RadarManager : public BasicRadarManager {
public:
    COMPONENT(RadarManager, BasicRadarManager, FIELD(highDifferenceToSetUpstairs), FIELD(highDifferenceToSetDownstairs),
              SERVICE(settings), SERVICE(gameRestarter), OPTIONAL_SERVICE(cutsceneManager));

    /// Metres above the player past which the up arrow shows.
    float highDifferenceToSetUpstairs = 3.5f;
    /// Metres below the player past which the down arrow shows.
    float highDifferenceToSetDownstairs = 2;

    void DoRadar(Ref<ICheatElement> element) override;
    void StopRadar() override;
    void InitRadar();
    /// Sets the view's arrow up, down or off by how far the element lies above or below the player.
    void ShowFloor(::Tolbarrows::Views::IRadarView& view, const ICheatElement& element) const;

protected:
    void Start() override;
    void OnDestroy() override;

protected:
    Ref<ISettings> settings;
    Ref<IGameRestarter> gameRestarter;
    Ref<Game::Cutscenes::ICutsceneManager> cutsceneManager;
    Ref<::Tolbarrows::Views::IRadarView> radarView;
    Ref<IRadarListener> listener;

private:
    void OnPauseRadar();
    void OnResumeRadar();
};

/// The radar whose line on the floor leads the player to the target, through the zones' passages. It shares the
/// readout with the book's radar, and like it says when the target lies on the other floor, by that radar's heights.
class AdvancedRadarManager : public BasicRadarManager {
public:
    COMPONENT(AdvancedRadarManager, BasicRadarManager, FIELD(drawNavmeshPath), FIELD(zonesManager), SERVICE(settings),
              SERVICE(gameRestarter));

    Ref<DrawNavmeshPath> drawNavmeshPath;
    Ref<AdvancedRadarZonesManager> zonesManager;

    void DoRadar(Ref<ICheatElement> element) override;
    void StopRadar() override;
    void InitRadar();

protected:
    void Start() override;
    void OnDestroy() override;

protected:
    Ref<ISettings> settings;
    Ref<IGameRestarter> gameRestarter;
    Ref<::Tolbarrows::Views::IRadarView> radarView;
    Ref<IRadarListener> listener;

private:
    /// A game that ends with the radar on leaves it off for the next one.
    void OnEndGame();
};

} // namespace Tolbarrows::Data::Progression::Cheat
