/*
 * Decides whether an enemy sees a target, first by masking and visibility, then by
 * SightCheck::InCone. The single-target ability takes the player's target in Awake and judges it
 * from Update, and its subclasses override one step of that check. The multi-target ability
 * gathers a list in Awake and judges it in a detached loop begun in Start. Results leave as flags
 * and events, and the reactions at the end hang on OnTargetSeen. Nothing counts as seen until
 * looking is set.
 */
#include "ai/abilities/sight.h"

#include "ai/api/target_behaviour.h"
#include "ai/attacks/sight_check.h"
#include "ai/attacks/targets.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

namespace {
constexpr int pollMilliseconds = 200;

bool IsPlayerTarget(const Ref<ITarget>& target) {
    return static_cast<bool>(target.As<PlayerTargetBehaviour>());
}
} // namespace

void SeeTargetAbility::Awake() {
    if (player)
        target = player->TargetBehaviour();
}

void SeeTargetAbility::Start() {
    if (gameRestarter)
        gameRestarter->OnStartLevel.Subscribe(this, &SeeTargetAbility::OnStartLevel);
}

// Overwrites the angle with the enemy's current stats, so changes made through ModifySeeAngle do
// not outlast a level start.
void SeeTargetAbility::OnStartLevel() {
    if (const auto properties = Find<IEnemyProperties>())
        maxAngleToSee = properties->CurrentStats().seeAngle;
}

// The modifier is a percentage of the current angle, so calls compound: 20 turns 90 into 108, and
// a second 20 gives 129.6.
void SeeTargetAbility::ModifySeeAngle(float modifier) {
    maxAngleToSee += maxAngleToSee * modifier / 100;
    Log::Debug(Format("Modified Angle to see is {0}", maxAngleToSee));
}

void SeeTargetAbility::Update() {
    CheckSight();
}

void SeeTargetAbility::CheckSight() {
    // Not looking clears the answer without raising OnTargetLost.
    if (!looking || !target) {
        seeTarget = false;
        return;
    }
    // With canSeePlayerWhileStuned off, a player who cannot be stunned at the moment counts as
    // lost, however close.
    if (IsPlayerTarget(target) && !canSeePlayerWhileStuned && !player->CanBeStunned()) {
        OnTargetLost();
        seeTarget = false;
        return;
    }
    if (CheckTargetVisibility() && SightCheck::InCone(target->Collider(), target->CheckPosition(), originTransform,
                                                      minDistance, maxDistance, maxAngleToSee, layersToCheck)) {
        // Handlers run before seeTarget changes, so SeeTarget() read inside one still gives the
        // previous check's answer.
        OnTargetSeen();
        seeTarget = true;
    } else {
        OnTargetLost();
        seeTarget = false;
    }
}

bool SeeTargetAbility::CheckTargetVisibility() {
    // The comparison is strict: with maskPlayerToLevel at 1, a target masked at level 0 can be
    // seen and one at level 1 cannot.
    return target->MaskedToEnemiesWithLevel() < maskPlayerToLevel && target->IsVisible();
}

void SeeTargetCanMoveAbility::CheckSight() {
    // While the player cannot move, the last answer stands and no event is raised.
    if (player && player->CanMove())
        SeeTargetAbility::CheckSight();
}

bool NPCAlwaysSeeTargetAbility::CheckTargetVisibility() {
    // Drops only the IsVisible test; the mask level still hides the target.
    return target->MaskedToEnemiesWithLevel() < maskPlayerToLevel;
}

void SeeMultiTargetAbility::Awake() {
    // Empty entries and objects without an ITarget are skipped. The player goes in last, which
    // matters for ties in Round.
    for (const Ref<SceneObject>& object : targetsToSee)
        if (const auto found = object ? object->Find<ITarget>() : Ref<ITarget>{})
            targets.Add(found);
    if (player)
        targets.Add(player->TargetBehaviour());
}

void SeeMultiTargetAbility::Start() {
    if (gameRestarter)
        gameRestarter->OnStartLevel.Subscribe(this, &SeeMultiTargetAbility::OnStartLevel);
    Detach(Poll(ctProvider->GetToken()));
}

void SeeMultiTargetAbility::OnDestroy() {
    looking = false;
    destroyed = true;
}

void SeeMultiTargetAbility::OnStartLevel() {
    if (const auto properties = Find<IEnemyProperties>())
        maxAngleToSee = properties->CurrentStats().seeAngle;
}

Task<> SeeMultiTargetAbility::Poll(CancellationToken token) {
    // A destroyed ability stops polling as well: nothing would ever read its answers again.
    while (!destroyed) {
        co_await timeAdapter->Delay(pollMilliseconds, token);
        // The ability may have been destroyed during the wait, so the flag is read again before
        // Round touches its members.
        if (destroyed)
            break;
        Round();
        if (token.IsCancelled())
            break;
    }
}

bool SeeMultiTargetAbility::PlayerStunRuleApplies(const Ref<ITarget>& candidate) const {
    return IsPlayerTarget(candidate) && !canSeePlayerWhileStuned && !player->CanBeStunned();
}

void SeeMultiTargetAbility::Round() {
    if (targets.Count() == 0 || !looking) {
        currentTarget = {};
        return;
    }
    if (currentTarget) {
        if (PlayerStunRuleApplies(currentTarget)) {
            OnTargetLost();
            currentTarget = {};
            return;
        }
        if (!currentTarget->IsVisible() || !currentTarget->Alive())
            currentTarget = {};
    }
    // The current target starts as the best, so a newcomer must be at least as near to replace it:
    // against one at 8 m, a candidate at 5 m wins and one at 10 m is passed over.
    const Vector3 origin = originTransform->Position();
    Ref<ITarget> best = currentTarget;
    float bestDistance = best ? glm::distance(origin, best->CheckPosition()->Position()) : 0;
    bool found = false;
    for (const Ref<ITarget>& candidate : targets) {
        // Nothing in Poll catches this, so one wrong entry ends the polling.
        if (!candidate.As<TargetBehaviour>())
            throw std::logic_error("A watched target must be a target component");
        if (candidate->MaskedToEnemiesWithLevel() >= maskPlayerToLevel || !candidate->IsVisible() ||
            !candidate->Alive())
            continue;
        const float distance = glm::distance(origin, candidate->CheckPosition()->Position());
        // Within minDistance neither the cone nor the ray is asked.
        bool seen = distance <= minDistance;
        if (!seen) {
            seen = true;
            // The results are joined by "and": a single eye that fails to see the candidate rules
            // it out.
            for (const Ref<Transform>& eye : auxOriginTransforms)
                seen = SightCheck::InCone(candidate->Collider(), candidate->CheckPosition(), eye, minDistance,
                                          maxDistance, maxAngleToSee, layersToCheck) &&
                       seen;
        }
        if (seen && candidate != currentTarget) {
            // Equal distances pass, so the later entry in the list wins a tie.
            if (best && distance > bestDistance)
                continue;
            best = candidate;
            bestDistance = distance;
            found = true;
        } else if (!seen && candidate == currentTarget) {
            currentTarget = {};
            OnTargetLost();
        }
    }
    if (found) {
        // Set before the event, so handlers that read CurrentTarget() get the new target.
        currentTarget = best;
        currentTargetInspector = &best->Collider()->Owner();
        OnTargetSeen();
    }
}

// Subscribes once for all reactions; a derived class that overrides Start must call this one or it
// will not react.
void OnSeeTargetConsequence::Start() {
    if (seeTargetAbility)
        seeTargetAbility->OnTargetSeen.Subscribe(this, &OnSeeTargetConsequence::DoOnTargetSeen);
}

void DoNoiseOnTargetSeen::DoOnTargetSeen() {
    if (avoidInGhostMode && settings->DifficultyMode() == DifficultyMode::Ghost)
        return;
    noiseManager->AddNoise(Owner().Position(), noiseIntensity);
}

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
