/*
 * Looks for a target at a fixed period and steers a walker by the outcome, either after the target
 * or away from it. The ability's poll raises a seen or lost notification per look, and the
 * behaviours handle them between BeginBehaviour, which subscribes, and EndBehaviour, which
 * unsubscribes. Their waits are detached tasks that overlap with new sightings, so they read the
 * shared flags again after a delay before they act. A zero position stands for having no target.
 */
#include "cutscenes/characters/target_behaviours.h"

#include "environment/api/line_of_sight.h"

#include "platform/navigation/navigation.h"

namespace Tolbarrows::Game::Character::Abilities {

namespace {
constexpr int pollMilliseconds = 200;
} // namespace

void CharacterSeeTargetAbility::BeginAbility() {
    // Must be set before the poll's first look, which ends the task when it finds the flag clear.
    // That look comes one period after the begin, not at once.
    looking = true;
    SetTarget();
    Detach(Poll(ctProvider->GetToken()));
}

void CharacterSeeTargetAbility::SetTarget() {
    // The target is fetched here and then kept: the poll does not ask the player again. Without
    // one the poll ends at its next look, and setting a target later does not restart it; that
    // takes BeginAbility.
    currentTarget = player->TargetBehaviour();
}

bool CharacterSeeTargetAbility::IsOfPlayersTargetType(const Ref<IA::Enemy::ITarget>& target) const {
    const Ref<IA::Enemy::ITarget> players = player->TargetBehaviour();
    if (!target || !players)
        return false;
    // Through references to the objects typeid compares their dynamic types, not the interface
    // type both are held by.
    const IA::Enemy::ITarget& seen = *target;
    const IA::Enemy::ITarget& own = *players;
    return typeid(seen) == typeid(own);
}

bool CharacterSeeTargetAbility::CheckTargetVisibility(Ref<IA::Enemy::ITarget> target) {
    // A target of the player's kind hides while the player cannot be stunned; the kind is tested, not the object.
    if (IsOfPlayersTargetType(currentTarget) && !canSeePlayerWhileStuned && !player->CanBeStunned())
        return false;
    // The level must be strictly below the limit: with maskPlayerToLevel at 1, level 0 passes and
    // level 1 does not. The target must not be empty here; Poll tests currentTarget before it
    // calls Sees.
    return target->MaskedToEnemiesWithLevel() < maskPlayerToLevel && (target->IsVisible() || canSeePlayerInGhostMode);
}

Vector3 CharacterSeeTargetAbility::CurrentTargetPosition() const {
    if (!currentTarget)
        return Vector3(0);
    const Ref<::Engine::Transform> feet = currentTarget->FeetPosition();
    return feet ? feet->Position() : Vector3(0);
}

bool CharacterSeeTargetAbility::Sees() {
    // The flags are tested before the line of sight check, which then runs only for a target that
    // may be seen at all. A target without a check position counts as not seen.
    if (!CheckTargetVisibility(currentTarget))
        return false;
    const Ref<::Engine::Transform> aim = currentTarget->CheckPosition();
    return aim &&
           Environment::VisibleFromChecker::CheckTarget(currentTarget->Collider(), aim->Position(), originTransform,
                                                        minDistance, maxDistance, maxAngleToSee, layersToCheck);
}

Task<> CharacterSeeTargetAbility::Poll(CancellationToken token) {
    for (;;) {
        co_await timeAdapter->Delay(pollMilliseconds, token);
        // The task outlives its character when the character goes before its level does: it looks no more.
        if (IsDestroyed())
            co_return;
        // Ends the poll without a lost notification: stopping the ability is not reported as
        // losing the target.
        if (!looking || !currentTarget) {
            seeTarget = false;
            co_return;
        }
        if (Sees()) {
            // Handlers run before seeTarget changes, so one that reads SeeTarget() gets the
            // outcome of the look before.
            OnSeeTarget();
            onSeeTargetEvent->AchieveEvent();
            seeTarget = true;
        } else {
            OnLostTarget();
            onLostTargetEvent->AchieveEvent();
            seeTarget = false;
        }
        // A handler may have stopped the ability just now; this ends the task without waiting
        // another period.
        if (!looking || token.IsCancelled())
            co_return;
    }
}

} // namespace Tolbarrows::Game::Character::Abilities

namespace Tolbarrows::Game::Character::Behaviour {

namespace {
constexpr float nearestMeshPointRadius = 1;
constexpr float noTargetSquaredLength = 1e-10f;

bool IsNoTarget(Vector3 point) {
    // Compares squared lengths, so no root is needed: 1e-10 squared means a point within 0.00001
    // units of the origin.
    return glm::dot(point, point) < noTargetSquaredLength;
}
} // namespace

void FollowTargetBehaviour::BeginBehaviour() {
    // A second begin without an end must not subscribe again, or each sighting would be handled
    // twice.
    if (!subscribed) {
        characterSeeTargetAbility->OnSeeTarget.Subscribe(this, &FollowTargetBehaviour::HandleSeeTarget);
        characterSeeTargetAbility->OnLostTarget.Subscribe(this, &FollowTargetBehaviour::HandleLostTarget);
        characterWalkerNavigation->OnWalkerDestinationReached.Subscribe(
            this, &FollowTargetBehaviour::HandleDestinationReached);
        subscribed = true;
    }
    // Comes before the first HandleSeeTarget, because the walker ignores WalkTo while it is
    // stopped or paused.
    characterWalkerNavigation->BeginAbility();
    // Begins as if the target had just been seen, without waiting for the next look.
    HandleSeeTarget();
}

void FollowTargetBehaviour::EndBehaviour() {
    // Only the subscriptions end here: the walker keeps its destination, and waits already started
    // run on.
    characterSeeTargetAbility->OnSeeTarget.Unsubscribe(this, &FollowTargetBehaviour::HandleSeeTarget);
    characterSeeTargetAbility->OnLostTarget.Unsubscribe(this, &FollowTargetBehaviour::HandleLostTarget);
    characterWalkerNavigation->OnWalkerDestinationReached.Unsubscribe(this,
                                                                      &FollowTargetBehaviour::HandleDestinationReached);
    subscribed = false;
}

Vector3 FollowTargetBehaviour::TargetPoint() const {
    const Vector3 position = characterSeeTargetAbility->CurrentTargetPosition();
    // Moves the point to the mesh when some lies within 1 unit, as for a target in mid-jump;
    // otherwise the raw position is used.
    if (const auto hit = NavMesh::SamplePosition(position, nearestMeshPointRadius))
        return hit->position;
    return position;
}

float FollowTargetBehaviour::DistanceTo(Vector3 point) const {
    return glm::distance(characterWalkerNavigation->Agent()->Owner().Position(), point);
}

void FollowTargetBehaviour::HandleSeeTarget() {
    if (!isCurrentCharacterBehaviour)
        return;
    const Vector3 point = TargetPoint();
    lastTargetKnownPosition = point;
    // Without a target there is nowhere to walk, so the give-up wait starts instead.
    if (IsNoTarget(point)) {
        HandleDestinationReached();
        return;
    }
    followingTarget = true;
    // Strictly farther: with distanceToStop at 0.5, a target exactly 0.5 away makes the character
    // stand. It still counts as following then.
    if (DistanceTo(point) > distanceToStop)
        characterWalkerNavigation->WalkTo(point);
    else
        characterWalkerNavigation->StopWalking();
}

Task<> FollowTargetBehaviour::CheckLostTarget() {
    // Misses arrive with each look, so only the first starts a check. The later ones return before
    // they clear followingTarget, so a sighting during the wait holds even if misses follow it.
    if (checkingFollowing)
        co_return;
    followingTarget = false;
    // Stays in scope until this task ends, so it covers the wait in ForgetTarget too.
    const FlagGuard checking(checkingFollowing);
    co_await timeAdapter->Delay(TimeSpan(secondsToWaitTargetWhenLost), ctProvider->GetToken());
    if (followingTarget || !isCurrentCharacterBehaviour)
        co_return;
    // Where the target is now, not where it was last seen.
    const Vector3 point = TargetPoint();
    lastTargetKnownPosition = point;
    if (!IsNoTarget(point)) {
        if (DistanceTo(point) > distanceToStop) {
            characterWalkerNavigation->WalkTo(point);
        } else {
            // Close enough counts as found again, which makes ForgetTarget return at once.
            followingTarget = true;
            characterWalkerNavigation->StopWalking();
        }
    }
    co_await ForgetTarget();
}

Task<> FollowTargetBehaviour::ForgetTarget() {
    if (followingTarget)
        co_return;
    co_await timeAdapter->Delay(TimeSpan(secondsToDefinitelyForgetTarget), ctProvider->GetToken());
    // Leads into one more wait. With secondsToWaitTargetWhenLost at 3 and
    // secondsToDefinitelyForgetTarget at 5, the event comes 3 + 5 + 3 = 11 seconds after the first
    // miss, unless the walker arrives sooner and starts its give-up wait then.
    if (!followingTarget || !isCurrentCharacterBehaviour)
        HandleDestinationReached();
}

Task<> FollowTargetBehaviour::GiveUpUnlessSeen() {
    co_await timeAdapter->Delay(TimeSpan(secondsToWaitTargetWhenLost), ctProvider->GetToken());
    if (!followingTarget)
        behaviourEventCantFindTarget->AchieveEvent();
}

void RunAwayFromTargetBehaviour::BeginBehaviour() {
    if (!subscribed) {
        // Lost looks are not subscribed to: being unseen shows in runningAway staying clear
        // through the wait in WaitToFeelSafe.
        characterSeeTargetAbility->OnSeeTarget.Subscribe(this, &RunAwayFromTargetBehaviour::HandleSeeTarget);
        characterWalkerNavigation->OnWalkerDestinationReached.Subscribe(
            this, &RunAwayFromTargetBehaviour::HandleDestinationReached);
        subscribed = true;
    }
    characterWalkerNavigation->BeginAbility();
    HandleSeeTarget();
}

void RunAwayFromTargetBehaviour::EndBehaviour() {
    characterSeeTargetAbility->OnSeeTarget.Unsubscribe(this, &RunAwayFromTargetBehaviour::HandleSeeTarget);
    characterWalkerNavigation->OnWalkerDestinationReached.Unsubscribe(
        this, &RunAwayFromTargetBehaviour::HandleDestinationReached);
    subscribed = false;
}

void RunAwayFromTargetBehaviour::HandleSeeTarget() {
    runningAway = true;
    const Vector3 target = characterSeeTargetAbility->CurrentTargetPosition();
    Ref<::Engine::Transform> farthest;
    float farthestDistance = 0;
    for (const Ref<::Engine::Transform>& hidingPoint : transformsToRunAway) {
        if (!hidingPoint)
            continue;
        // Only a strictly farther point replaces the one found first.
        const float distance = glm::distance(hidingPoint->Position(), target);
        if (!farthest || distance > farthestDistance) {
            farthest = hidingPoint;
            farthestDistance = distance;
        }
    }
    // With only empty slots no point is found, and the walker goes on with what it was doing.
    if (farthest)
        characterWalkerNavigation->WalkTo(farthest->Position());
}

Task<> RunAwayFromTargetBehaviour::WaitToFeelSafe() {
    runningAway = false;
    // One wait at a time: an arrival during a running wait does not start another.
    if (isWaitingSeePlayer)
        co_return;
    const FlagGuard waiting(isWaitingSeePlayer);
    co_await timeAdapter->Delay(TimeSpan(secondsToWaitTargetWhenLost), ctProvider->GetToken());
    // A sighting during the wait sets runningAway again; if it is still set now the event is held
    // back, and a later arrival starts a new wait.
    if (!runningAway && isCurrentCharacterBehaviour)
        behaviourEventDoesNotSeeTarget->AchieveEvent();
}

std::string RunAwayFromTargetBehaviour::Validate() const {
    if (transformsToRunAway.Empty())
        return "transformsToRunAway needs at least one hiding point";
    return {};
}

} // namespace Tolbarrows::Game::Character::Behaviour
