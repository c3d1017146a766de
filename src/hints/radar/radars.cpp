/*
 * Follows one named element for the hint radars, feeding a readout view and, in the advanced
 * radar, a line drawn over the navigation mesh. InitRadar looks up the listener and the view at
 * each level start, and the listener's event lands in RadarRequested, which finds the element and
 * sets radarActive. From then on Update calls the derived DoRadar, which measures the distance and
 * refreshes the display, until arrival, a stop event or the listener leads to StopRadar. What
 * Start and InitRadar subscribe to, OnDestroy must release.
 */
#include "hints/radar/radars.h"

#include "ai/api/targets.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"
#include "player/api/hands.h"
#include "ui/api/view.h"

#include <cmath>

namespace Tolbarrows::Game::Hints {

namespace {

/// How far a target may move before its end point is looked for again.
constexpr float targetMoveToSnapAgain = 0.1f;
constexpr int snapAttempts = 30;
constexpr float snapReach = 2;
/// Feet within this of the mesh stand on it.
constexpr float onTheMesh = 0.25f;

} // namespace

void DrawNavmeshPath::Start() {
    if (lineRenderer)
        lineRenderer->Owner().SetActive(false);
}

void DrawNavmeshPath::ShowPath(Vector3 target) {
    // The comparison is with the last accepted target, not the last call's, so slow drift adds up:
    // in steps of 0.04 along a line, the third (0.12) triggers a new search.
    if (!hasTarget || glm::distance(target, targetPosition) > targetMoveToSnapAgain) {
        targetPosition = lastCalculatePos = target;
        needRecalculate = true;
        hasTarget = true;
    }
    ShowPath();
}

void DrawNavmeshPath::ShowPath() {
    if (!lineRenderer)
        return;
    // Snap scatters its samples at random, so running it on every call would make the line's end
    // jump about while the target stands still. Without a line renderer the flag stays set and the
    // search waits.
    if (needRecalculate) {
        lastCalculatePos = Snap(targetPosition);
        needRecalculate = false;
    }
    lineRenderer->Owner().SetActive(true);
    ::Engine::NavMeshPath path;
    // The path itself is computed anew on each call, since the player moves even while the end
    // point is kept.
    const Ref<Transform> feet = player->TargetBehaviour()->FeetPosition();
    ::Engine::NavMesh::CalculatePath(SetOffFrom(feet->Position()), lastCalculatePos, Query(), path);
    List<Vector3> points;
    const Vector3 lift(0, floorYDistance, 0);
    for (const Vector3& corner : path.Corners())
        points.Add(corner + lift);
    // The last point lies over or under the real target but at the height of the path's end, so
    // the line stays near the floor. With the last corner at y 3.0, a lift of 0.1 and a target at
    // y 4.2, it is drawn at 3.1. A path without corners yields an empty list.
    if (!path.Corners().Empty()) {
        const float height = path.Corners()[path.Corners().Count() - 1].y + floorYDistance;
        points.Add(Vector3(targetPosition.x, height, targetPosition.z));
    }
    lineRenderer->SetPositions(std::move(points));
}

void DrawNavmeshPath::HidePath() {
    if (lineRenderer)
        lineRenderer->Owner().SetActive(false);
}

::Engine::NavMeshQueryFilter DrawNavmeshPath::Query() const {
    ::Engine::NavMeshQueryFilter filter;
    filter.areaMask = areaMaskToCheck;
    filter.agentTypeID = agentToCheck;
    // One cost for all areas, so the kind of area crossed does not sway the choice of route.
    for (int area = 0; area < ::Engine::Areas::count; ++area)
        filter.SetAreaCost(area, static_cast<float>(areaCostToCheck));
    return filter;
}

Vector3 DrawNavmeshPath::SetOffFrom(Vector3 feet) const {
    const ::Engine::NavMeshQueryFilter filter = Query();
    // The mesh of the floor near a point at the height of the feet, which are the middle of the player's body.
    const auto floorNear = [&](Vector3 at, float within) -> std::optional<Vector3> {
        // The search is centred 0.6 below the given point with a radius of 0.8, which favours the
        // floor under the body over anything at its own height.
        const std::optional<::Engine::NavMeshHit> hit =
            ::Engine::NavMesh::SamplePosition(at - Vectors::up * 0.6f, 0.8f, filter);
        // The nearest mesh may belong to another storey or lie well off to the side. For feet at y
        // 1.0, accepted heights run from -0.4 to 1.3, and the sideways gap is measured flat.
        if (!hit || hit->position.y > feet.y + 0.3f || hit->position.y < feet.y - 1.4f ||
            glm::distance(Maths::Flattened(hit->position), Maths::Flattened(at)) > within)
            return std::nullopt;
        return hit->position;
    };
    if (floorNear(feet, onTheMesh))
        return feet;
    // The mesh nearest the feet may lie beyond the wall that they stand against: only what the body reaches counts.
    static const LayerMask walls = LayerMask::Of(Layer::Named("Default"));
    std::optional<Vector3> best;
    // Three widening rings of twelve directions, 30 degrees apart; side 3 is 90 degrees, straight
    // along +x. The first ring with a reachable point ends the search, so a wider one is tried
    // only when the nearer ones gave nothing.
    for (const float reach : {0.6f, 1.2f, 1.8f}) {
        for (int side = 0; side < 12; ++side) {
            const float angle = glm::radians(30.0f * static_cast<float>(side));
            const std::optional<Vector3> floor =
                floorNear(feet + Vector3(std::sin(angle), 0, std::cos(angle)) * reach, 0.4f);
            // A point no nearer than the best so far is dropped before the line cast, which saves
            // the physics query.
            if (!floor || (best && glm::distance(*floor, feet) >= glm::distance(*best, feet)))
                continue;
            // The cast runs level at the height of the feet, so the floor's own surface does not
            // count as an obstacle. Triggers are ignored, as they do not stop a body.
            if (!::Engine::Physics::Linecast(feet, Vector3(floor->x, feet.y, floor->z), walls, QueryTriggers::Ignore))
                best = floor;
        }
        if (best)
            return *best;
    }
    // With no reachable mesh around, the path query gets the feet as they are.
    return feet;
}

Vector3 DrawNavmeshPath::Snap(Vector3 target) {
    const ::Engine::NavMeshQueryFilter filter = Query();
    std::optional<Vector3> best;
    for (int attempt = 0; attempt < snapAttempts; ++attempt) {
        // The height offset leans downwards, from -2.0 to 0.2, because a target usually lies above
        // the floor it belongs to rather than beneath it.
        const Vector3 offset(random.Range(-2.0f, 2.0f), random.Range(-2.0f, 0.2f), random.Range(-2.0f, 2.0f));
        const std::optional<::Engine::NavMeshHit> hit =
            ::Engine::NavMesh::SamplePosition(target + offset, snapReach, filter);
        // Hits are ranked by their distance to the target itself, not to the scattered point that
        // found them.
        if (hit && (!best || glm::distance(hit->position, target) < glm::distance(*best, target)))
            best = hit->position;
    }
    // Off the mesh altogether, the line still heads for the target rather than for the world's origin.
    return best.value_or(target);
}

} // namespace Tolbarrows::Game::Hints

namespace Tolbarrows::Data::Progression::Cheat {

// Zones.

bool RadarZone::IsInZone(Vector3 point) const {
    // The bounds decide, not the collider's exact shape, and one match is enough. Null entries are
    // skipped, and a zone without colliders contains nothing.
    for (const Ref<Collider>& collider : zoneColliders)
        if (collider && collider->WorldBounds().Contains(point))
            return true;
    return false;
}

Vector3 AdvancedRadarZonesManager::GetRadarDestination(const Ref<ICheatElement>& element) const {
    const std::optional<Vector3> target = element->ElementPosition();
    // DoRadar asks only after it has measured a distance, so it does not normally meet this zero
    // vector.
    if (!target)
        return Vector3{};
    const Vector3 at = player->PlayerMovement()->CharacterController()->Owner().Position();
    // All connections are checked for a shared zone before any passage is considered. Otherwise,
    // where zones overlap, the line could lead away from a target in the player's own zone.
    for (const RadarZonesConnection& connection : radarZonesConections)
        if (connection.IsInMyPlayerZone(at) && connection.IsInMyPlayerZone(*target))
            return *target;
    // List order is priority, each entry works in one direction, and routes are not chained. With
    // entries A to B and B to C, a player in A and a target in C match neither, so the line heads
    // for the target.
    for (const RadarZonesConnection& connection : radarZonesConections)
        if (connection.IsInMyPlayerZone(at) && connection.IsInMyElementZone(*target) && connection.connection)
            return connection.Connection();
    return *target;
}

// The radars' common steps.

void BasicRadarManager::Start() {
    liveDead = player;
    if (liveDead)
        liveDead->OnKilledByEnemy.Subscribe(this, &BasicRadarManager::StopFromEvent);
    // Names without an event are skipped. Those found are kept in stopEvents, so OnDestroy
    // releases exactly the same objects without asking the provider again.
    for (const std::string& name : eventsToStopRadar)
        if (const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(name)) {
            event->OnAchieve.Subscribe(this, &BasicRadarManager::StopFromEvent);
            stopEvents.Add(event);
        }
}

void BasicRadarManager::OnDestroy() {
    radarActive = false;
    if (liveDead)
        liveDead->OnKilledByEnemy.UnsubscribeAll(this);
    for (const Ref<ICheckableSimpleEvent>& event : stopEvents)
        event->OnAchieve.UnsubscribeAll(this);
    stopEvents.Clear();
}

void BasicRadarManager::Update() {
    // Active without an element is a valid state: the view is shown, but there is nothing to
    // measure.
    if (radarActive && elementOnRadar)
        DoRadar(elementOnRadar);
}

void BasicRadarManager::RadarRequested(std::string name, bool enable) {
    if (!enable) {
        // The derived StopRadar runs here, so its view, line and setting are dealt with too.
        StopRadar();
        return;
    }
    // The base class stores no view, so it is looked up for each request. The showing runs
    // detached, and following starts without waiting for it.
    if (const Ref<::Tolbarrows::Views::IRadarView> view = GetRadarView())
        Detach(view->Show(CancellationToken{}));
    radarActive = true;
    // A name that no element, or several, answer leaves nothing to follow, not the previous target.
    elementOnRadar = {};
    if (cheaterManager)
        elementOnRadar = cheaterManager->GetCheatElement(name);
    else
        Log::Error(Owner().Path() + ": the radar has no power-up manager to find \"" + name + "\" in");
}

Ref<IRadarListener> BasicRadarManager::GetRadarListener() {
    // The first match in the view list wins. With none, the derived radar stays unsubscribed until
    // the next InitRadar.
    if (canvasRoot)
        for (const Ref<::Tolbarrows::Views::View>& view : canvasRoot->GameViews())
            if (const Ref<IRadarListener> listener = view.As<IRadarListener>())
                return listener;
    return {};
}

Ref<::Tolbarrows::Views::IRadarView> BasicRadarManager::GetRadarView() {
    if (canvasRoot)
        for (const Ref<::Tolbarrows::Views::View>& view : canvasRoot->GameViews())
            if (const Ref<::Tolbarrows::Views::IRadarView> radar = view.As<::Tolbarrows::Views::IRadarView>())
                return radar;
    return {};
}

Vector3 BasicRadarManager::PlayerPosition() const {
    return player->PlayerMovement()->CharacterController()->Owner().Position();
}

bool BasicRadarManager::Reached(const ICheatElement& element, float distance) const {
    // The comparison is strict: at the default of 0.5, a distance of 0.49 counts as reached and
    // 0.5 does not.
    if (minDistanceToActivate > distance)
        return true;
    // An item in the hand lies about half a metre ahead, a little nearer or farther as the player looks down or up:
    // held, it is reached whatever that distance.
    const Ref<Game::Player::IItemsGrabber> hands = player ? player->ItemsGrabber() : nullptr;
    const Ref<Game::Interaction::IGrabbable> held = hands ? hands->CurrentItem() : nullptr;
    // Items are matched by identifier against the element's name, not by object, so any held item
    // with that identifier counts.
    return held && held->ItemIdentifier() == element.Name();
}

// Height is left out: a target 3 m along x, 4 m along z and a storey up reads 5 m. The floor arrow
// tells the rest.
std::optional<float> BasicRadarManager::HorizontalDistance(const ICheatElement& element) const {
    const std::optional<Vector3> target = element.ElementPosition();
    if (!target)
        return std::nullopt;
    const Vector3 at = PlayerPosition();
    const float dx = target->x - at.x;
    const float dz = target->z - at.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The basic radar.

void RadarManager::Start() {
    BasicRadarManager::Start();
    // A level opened without a game (the design scene, a level test) has no restarter: the radar then never runs.
    if (gameRestarter) {
        gameRestarter->OnStartLevel.Subscribe(this, &RadarManager::InitRadar);
        gameRestarter->OnEndGame.Subscribe(this, &RadarManager::StopRadar);
    }
    if (cutsceneManager) {
        cutsceneManager->OnCutsceneBegin.Subscribe(this, &RadarManager::OnPauseRadar);
        cutsceneManager->OnCutsceneEnd.Subscribe(this, &RadarManager::OnResumeRadar);
    }
}

void RadarManager::OnDestroy() {
    BasicRadarManager::OnDestroy();
    if (listener)
        listener->OnRadar.UnsubscribeAll(this);
    if (gameRestarter) {
        // The base Start has already run, so StopRadar may be reached from its events as well as
        // from the end of the game.
        gameRestarter->OnStartLevel.UnsubscribeAll(this);
        gameRestarter->OnEndGame.UnsubscribeAll(this);
    }
    if (cutsceneManager) {
        cutsceneManager->OnCutsceneBegin.UnsubscribeAll(this);
        cutsceneManager->OnCutsceneEnd.UnsubscribeAll(this);
    }
}

void RadarManager::InitRadar() {
    // Every level start asks again: the book is listened to once, whichever level found it.
    if (listener)
        listener->OnRadar.UnsubscribeAll(this);
    listener = GetRadarListener();
    if (listener)
        listener->OnRadar.Subscribe(this, &BasicRadarManager::RadarRequested);
    // Kept so that DoRadar need not search the view list on every update.
    radarView = GetRadarView();
}

void RadarManager::DoRadar(Ref<ICheatElement> element) {
    const std::optional<float> distance = HorizontalDistance(*element);
    if (!distance)
        return;
    if (Reached(*element, *distance))
        StopRadar();
    // Update calls in only while the radar is active, so this is false just after the StopRadar
    // above. Returning keeps the view from being written to while it hides.
    if (!radarActive)
        return;
    if (radarView) {
        ShowFloor(*radarView, *element);
        radarView->SetDistance(*distance);
        radarView->SetElementName(element->Name());
    }
}

void RadarManager::ShowFloor(::Tolbarrows::Views::IRadarView& view, const ICheatElement& element) const {
    const std::optional<Vector3> target = element.ElementPosition();
    // An element without a position counts as level with the player, which hides the arrow. By the
    // default limits, 3.6 m up shows the up arrow, 2.1 m down the down arrow, and exactly 2 m down
    // neither.
    const float height = target ? target->y - PlayerPosition().y : 0;
    if (height > highDifferenceToSetUpstairs)
        view.SetUpIcon();
    else if (-height > highDifferenceToSetDownstairs)
        view.SetDownIcon();
    else
        view.HideHighIcon();
}

void RadarManager::StopRadar() {
    radarActive = false;
    if (radarView)
        Detach(radarView->Hide(CancellationToken{}));
    // OnResumeRadar reads this setting, so a radar stopped during a cutscene does not come back
    // when the scene ends.
    settings->SetRadarEnable(false);
}

void RadarManager::OnPauseRadar() {
    if (!settings->RadarEnable())
        return;
    // Only the activity is switched off. The setting and elementOnRadar stay, which lets
    // OnResumeRadar go on with the same target.
    radarActive = false;
    if (radarView)
        Detach(radarView->Hide(CancellationToken{}));
}

void RadarManager::OnResumeRadar() {
    if (!settings->RadarEnable())
        return;
    radarActive = true;
    if (radarView)
        Detach(radarView->Show(CancellationToken{}));
}

// The advanced radar.

void AdvancedRadarManager::Start() {
    BasicRadarManager::Start();
    // A level opened without a game (the design scene, a level test) has no restarter: the radar then never runs.
    if (gameRestarter) {
        gameRestarter->OnStartLevel.Subscribe(this, &AdvancedRadarManager::InitRadar);
        gameRestarter->OnEndGame.Subscribe(this, &AdvancedRadarManager::OnEndGame);
    }
}

void AdvancedRadarManager::OnDestroy() {
    BasicRadarManager::OnDestroy();
    if (gameRestarter) {
        gameRestarter->OnStartLevel.UnsubscribeAll(this);
        gameRestarter->OnEndGame.UnsubscribeAll(this);
    }
    if (listener)
        listener->OnAdvancedRadar.UnsubscribeAll(this);
}

void AdvancedRadarManager::InitRadar() {
    // The same listener may be found again at the next level start; without this, one request
    // would be handled twice.
    if (listener)
        listener->OnAdvancedRadar.UnsubscribeAll(this);
    listener = GetRadarListener();
    if (listener)
        listener->OnAdvancedRadar.Subscribe(this, &BasicRadarManager::RadarRequested);
    radarView = GetRadarView();
}

void AdvancedRadarManager::DoRadar(Ref<ICheatElement> element) {
    const std::optional<float> distance = HorizontalDistance(*element);
    if (!distance)
        return;
    if (Reached(*element, *distance))
        StopRadar();
    if (!radarActive)
        return;
    // Reading the position directly relies on the distance check above. The line may end at a
    // passage 4 m away while the readout gives the 12 m to the target itself.
    const Vector3 destination = zonesManager ? zonesManager->GetRadarDestination(element) : *element->ElementPosition();
    if (drawNavmeshPath)
        drawNavmeshPath->ShowPath(destination);
    if (radarView) {
        // Without the book's radar beside it, the readout says nothing of floors.
        if (const Ref<RadarManager> floors = Find<RadarManager>())
            floors->ShowFloor(*radarView, *element);
        else
            radarView->HideHighIcon();
        radarView->SetElementName(element->Name());
        radarView->SetDistance(*distance);
    }
}

void AdvancedRadarManager::StopRadar() {
    radarActive = false;
    if (radarView)
        Detach(radarView->Hide(CancellationToken{}));
    // The line is separate from the view and, once Update stops drawing, would stay on the floor
    // unless hidden here.
    if (drawNavmeshPath)
        drawNavmeshPath->HidePath();
    settings->SetAdvancedRadarEnable(false);
}

void AdvancedRadarManager::OnEndGame() {
    // Runs whether or not the radar is on, so the setting is cleared in either case.
    StopRadar();
}

} // namespace Tolbarrows::Data::Progression::Cheat
