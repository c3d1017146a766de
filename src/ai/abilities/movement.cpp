/*
 * Moves enemies in ways that go beyond plain walking: crossing ladder and teleport links,
 * crouching in trigger zones, wandering and running away. The link crossers detach the body from
 * the agent, move it themselves and attach it again once the link is completed, while a flag keeps
 * Update from starting a second crossing. The others work through the walker, giving it
 * destinations or telling it to stop, start or crouch.
 */
#include "ai/abilities/movement.h"

#include "app/api/cancellation.h"
#include "platform/animation/animator.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

namespace {
constexpr float approachSeconds = 0.3f;
// The body is shown where the agent is only once the link has been left for a moment.
constexpr int settleMilliseconds = 20;
constexpr int minIdleMilliseconds = 2000;
constexpr int maxIdleMilliseconds = 7000;
// A character hemmed in where no path is short enough gives up after this many points and idles again.
constexpr int maxWanderDraws = 30;

bool OnLinkOfArea(const NavMeshAgent& agent, int area) {
    if (!agent.IsOnOffMeshLink())
        return false;
    const OffMeshLinkData link = agent.CurrentOffMeshLinkData();
    return link.owner && link.owner->Area() == area;
}
} // namespace

void ClimbAbility::Start() {
    enemyAnimator = Find<IEnemyAnimator>();
    enemyWalker = Find<IEnemyWalker>();
    enemyPlayerKiller = Find<IEnemyPlayerKiller>();
    // The agent has to wait at the link, or it would cross on its own before Climb can move the
    // body.
    agent->SetAutoTraverseOffMeshLink(false);
    checkingLadder = true;
}

void ClimbAbility::Update() {
    if (player && checkingLadder && player->Alive())
        Detach(CheckLadder());
}

Task<> ClimbAbility::CheckLadder() {
    // Lowered for the whole check, climb included, so that Update, which runs every frame, starts
    // no second one.
    checkingLadder = false;
    if (OnLinkOfArea(*agent, climbAreaType))
        co_await Climb(agent->CurrentOffMeshLinkData());
    co_await timeAdapter->Delay(settleMilliseconds);
    checkingLadder = true;
}

void ClimbAbility::TurnToLadder() {
    if (lastLaddderTrigger)
        Tweens::Rotate(&Owner(), lastLaddderTrigger->Owner().EulerAngles(), approachSeconds, RotateMode::Shortest);
}

Task<> ClimbAbility::Climb(OffMeshLinkData link) {
    const CancellationSource source;
    const CancellationToken token = source.Token();
    SceneObject& body = Owner();
    // The link can be entered from either end, so the nearer one comes first: a body at height 0
    // with ends at 0 and 4 moves to the lower end, then climbs up to 4.
    const float toStart = glm::distance(body.Position(), link.startPos);
    const float toEnd = glm::distance(body.Position(), link.endPos);
    const Vector3 nearEnd = toStart < toEnd ? link.startPos : link.endPos;
    const Vector3 farEnd = toStart > toEnd ? link.startPos : link.endPos;
    const bool climbUp = body.Position().y < farEnd.y;
    const FlagGuard busy(climbing);

    agent->SetUpdatePosition(false);
    TurnToLadder();
    const Ref<NavMeshAgent> climbingAgent = agent;
    // Cancels only while the agent is still on a link, so a kill or a game end after the crossing
    // has no effect.
    const auto cancel = [source, climbingAgent] {
        if (climbingAgent && climbingAgent->IsOnOffMeshLink() && !source.IsCancelled())
            source.Cancel();
    };
    // An enemy without a killer, or a world without a restarter, climbs without that way of being stopped.
    if (enemyPlayerKiller)
        enemyPlayerKiller->OnKillPlayerBegin.Subscribe(this, cancel);
    if (gameRestarter)
        gameRestarter->OnEndGame.Subscribe(this, cancel);
    // Runs on every way out, the cancelled ones included, so no handler of an old climb stays
    // subscribed.
    const ScopeGuard unsubscribe([this] {
        if (enemyPlayerKiller)
            enemyPlayerKiller->OnKillPlayerBegin.UnsubscribeAll(this);
        if (gameRestarter)
            gameRestarter->OnEndGame.UnsubscribeAll(this);
    });

    co_await AwaitAsync(Tweens::Move(&body, nearEnd, approachSeconds), token);
    // A cancelled climb leaves the link uncompleted and position updates off, so the agent does
    // not pull the body from the ladder.
    if (token.IsCancelled())
        co_return;
    if (enemyAnimator)
        enemyAnimator->StartClimbing(climbUp);
    if (enemyWalker)
        enemyWalker->OnStartClimbing();
    // `climbSpeed` is a factor on the distance, so it means seconds per metre: 4 metres at 0.5
    // take 2 seconds, and a larger value climbs more slowly.
    const float climbSeconds = glm::distance(body.Position(), farEnd) * climbSpeed;
    co_await AwaitAsync(Tweens::Move(&body, farEnd, climbSeconds), token);
    if (token.IsCancelled())
        co_return;
    // The link is completed before updates resume, or the body would be drawn back to an agent
    // still on the link.
    agent->CompleteOffMeshLink();
    agent->SetUpdatePosition(true);
    if (enemyAnimator)
        enemyAnimator->StopClimbing();
    if (enemyWalker)
        enemyWalker->OnStopClimbing();
}

void ClimbAbility::OnTriggerEnter(Collider& other) {
    if (other.Owner().Tag() != "Climb")
        return;
    lastLaddderTrigger = &other;
    // Climb may have begun before any ladder trigger was known; the turn it then skipped is made
    // here.
    if (agent && agent->IsOnOffMeshLink())
        TurnToLadder();
}

void ClimbAbility::OnTriggerExit(Collider& other) {
    // Where ladders overlap, leaving the first after entering the second must not forget the
    // second.
    if (other.Owner().Tag() == "Climb" && lastLaddderTrigger == Ref<Collider>(&other))
        lastLaddderTrigger = nullptr;
}

void CrouchAbility::Awake() {
    enemyAnimator = Find<IEnemyAnimator>();
    enemyWalker = Find<IEnemyWalker>();
}

void CrouchAbility::StartAbility() {
    colliders.emplace();
    if (enemyWalker)
        enemyWalker->OnStopCrouching();
    if (enemyAnimator)
        enemyAnimator->StopCrouching();
}

void CrouchAbility::OnTriggerEnter(Collider& other) {
    if (other.Owner().Tag() != "Crouch")
        return;
    if (!colliders)
        colliders.emplace();
    // A zone is held once however often it is entered, so that its single exit can empty the list.
    if (!colliders->Contains(&other))
        colliders->Add(&other);
    if (enemyAnimator)
        enemyAnimator->StartCrouching();
    if (enemyWalker)
        enemyWalker->OnStartCrouching();
}

void CrouchAbility::OnTriggerExit(Collider& other) {
    if (other.Owner().Tag() != "Crouch" || !colliders)
        return;
    colliders->Remove(&other);
    // Zones may overlap: after entering two, leaving one keeps the enemy crouched until it leaves
    // the other.
    if (colliders->Count() > 0)
        return;
    if (enemyAnimator)
        enemyAnimator->StopCrouching();
    if (enemyWalker)
        enemyWalker->OnStopCrouching();
}

void TeleportAbility::Update() {
    if (!teleporting && player && player->Alive())
        Detach(TryTeleport());
}

Task<> TeleportAbility::TryTeleport() {
    if (teleporting)
        co_return;
    const FlagGuard busy(teleporting);
    if (!OnLinkOfArea(*agent, teleportAreaType))
        co_return;
    // With updates off, completing the link moves the agent alone; the body follows in one step
    // after the short delay.
    agent->SetUpdatePosition(false);
    agent->CompleteOffMeshLink();
    co_await timeAdapter->Delay(settleMilliseconds);
    // The agent stands at the far end already; the body is brought to it, or the agent would be taken back.
    Owner().SetPosition(agent->NextPosition());
    agent->SetUpdatePosition(true);
}

void RandomWander::OnEnable() {
    wandering = true;
    if (!enemyWalker)
        return;
    enemyWalker->StopAbility();
    enemyWalker->OnWalkingDestinationReached.UnsubscribeAll(this);
    enemyWalker->OnWalkingDestinationReached.Subscribe(this, &RandomWander::HandleArrival);
    HandleArrival();
}

void RandomWander::OnDisable() {
    wandering = false;
    if (enemyWalker)
        enemyWalker->OnWalkingDestinationReached.UnsubscribeAll(this);
}

void RandomWander::HandleArrival() {
    if (!waiting)
        Detach(Idle());
}

Task<> RandomWander::Idle() {
    if (waiting)
        co_return;
    waiting = true;
    if (enemyWalker)
        enemyWalker->StopAbility();
    animator->SetFloat("idleState", static_cast<float>(Random::Range(0, idleClips)));
    co_await timeAdapter->Delay(Random::Range(minIdleMilliseconds, maxIdleMilliseconds));
    // Lowered first, because NewDestination refuses while `waiting` is set. If wandering was
    // disabled during the idle time, that call does nothing.
    waiting = false;
    NewDestination();
}

void RandomWander::OnTriggerEnter(Collider&) {
    NewDestination();
}

void RandomWander::NewDestination() {
    if (!wandering || waiting || !enemyWalker)
        return;
    const Vector3 centre = Owner().Position();
    bool found = false;
    for (int draw = 0; draw < maxWanderDraws && wandering && !found; ++draw) {
        const auto hit = NavMesh::SamplePosition(centre + Random::InsideUnitSphere() * wanderRadius, wanderRadius);
        if (!hit)
            continue;
        enemyWalker->SetDestination(pathCalculator->CalculatePath(hit->position), hit->position);
        // Measured along the path just set, so the destination has to be given first: with a
        // radius of 10, a point 5 away behind a wall with a path of 20 is rejected.
        found = enemyWalker->RemainingDistanceToDestination() <= wanderRadius;
    }
    if (!found) {
        Detach(Idle());
        return;
    }
    enemyWalker->BeginAbility(false);
    animator->SetFloat("walkSpeed", enemyWalker->Speed(), dampTimeForAnimator,
                       dampDeltaTimeForAnimator * Time::DeltaTime());
}

void RunAwaySetWalkerFarthestDestinationOnSeeTarget::Start() {
    if (seeTargetAbility)
        seeTargetAbility->OnTargetSeen.Subscribe(this,
                                                 &RunAwaySetWalkerFarthestDestinationOnSeeTarget::HandleTargetSeen);
}

std::string RunAwaySetWalkerFarthestDestinationOnSeeTarget::Validate() const {
    return transformsToRunAway.Count() == 0 ? "transformsToRunAway needs at least one point" : std::string();
}

// Needs at least one point, which Validate checks. It compares straight distances, not path
// lengths, and a tie keeps the earlier point: of points at 4, 9 and 9 the second wins.
Ref<Transform> RunAwaySetWalkerFarthestDestinationOnSeeTarget::FarthestFrom(const ITarget& target) const {
    const Vector3 feet = target.FeetPosition()->Position();
    Ref<Transform> best = transformsToRunAway[0];
    float bestDistance = glm::distance(best->Position(), feet);
    for (const Ref<Transform>& point : transformsToRunAway) {
        const float distance = glm::distance(point->Position(), feet);
        if (distance > bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

// Sets the destination without starting the walker, and chooses afresh at each sighting from where
// the target then stands.
void RunAwaySetWalkerFarthestDestinationOnSeeTarget::HandleTargetSeen() {
    const Ref<ITarget> target = seeTargetAbility->CurrentTarget();
    if (!target)
        return;
    const Ref<Transform> farthest = FarthestFrom(*target);
    if (pathCalculator)
        walkerNavigation->SetDestination(pathCalculator->CalculatePath(farthest->Position()), farthest->Position());
}

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
