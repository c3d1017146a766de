/*
 * Moves a creature that either follows its path or charges its target. The tackle attack's events
 * switch `tackling` on and off, and `Update` picks `Charge` or `FollowPath` by it, but only
 * between `BeginAbility` and `StopAbility`. While charging, the agent's own steering is stopped
 * and the body is pushed along its facing by hand; ending the charge gives control back to the
 * agent.
 */
#include "ai/abilities/charge.h"

#include "ai/api/targets.h"
#include "environment/api/line_of_sight.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

namespace {
// A target this close and this straight ahead is rammed as it stands; the charge does not turn for it.
constexpr float straightAheadDistance = 3;
constexpr float straightAheadAngle = 15;
// Path following yields to a charging creature, and the charge to nothing.
constexpr int walkingPriority = 4;
constexpr int chargingPriority = 1;
} // namespace

void AggresivePigNavigation::Start() {
    seeTarget = Owner().Require<IEnemySeeTarget>();
    // Optional: without a tackle attack nothing starts a charge, and the creature only follows its
    // path.
    if (const auto tackle = Find<IEnemyTackleAttack>()) {
        tackle->OnTackle.Subscribe(this, &AggresivePigNavigation::StartCharge);
        tackle->OnEndTackle.Subscribe(this, &AggresivePigNavigation::EndCharge);
    }
    if (gameRestarter)
        gameRestarter->OnStartLevel.Subscribe(this, &AggresivePigNavigation::OnStartLevel);
}

// Takes the speeds again at each level start, from the stats current at that moment.
void AggresivePigNavigation::OnStartLevel() {
    if (const auto properties = Find<IEnemyProperties>()) {
        stats = properties->CurrentStats();
        TakeSpeeds(stats);
    }
}

void AggresivePigNavigation::BeginAbility(bool running) {
    if (!agent)
        return;
    walking = true;
    run = running;
    if (AgentRunning()) {
        agent->SetStopped(false);
        agent->SetAutoBraking(true);
        agent->SetAvoidancePriority(walkingPriority);
    }
    SetSpeed(run ? runSpeed : walkSpeed);
}

// Also clears `tackling`, so an ability stopped in mid-charge does not resume charging at the next
// `BeginAbility`.
void AggresivePigNavigation::StopAbility() {
    walking = false;
    tackling = false;
    if (AgentRunning()) {
        agent->SetStopped(true);
        // Drops the remaining momentum, which could otherwise carry the creature on.
        agent->SetVelocity({});
        agent->SetAutoBraking(true);
        agent->SetAvoidancePriority(walkingPriority);
    }
    if (agent)
        SetSpeed(0);
}

void AggresivePigNavigation::OnDie() {
    if (capsuleCollider)
        capsuleCollider->EnableComponent(false);
    EndCharge();
}

void AggresivePigNavigation::StartCharge() {
    tackling = true;
    if (AgentRunning()) {
        // Stops path steering so that it does not compete with the manual moves in `Charge`.
        agent->SetStopped(true);
        agent->SetAutoBraking(false);
        agent->SetAvoidancePriority(chargingPriority);
    }
    audioProvider->Play3DSoundAtPosition(startTackleSoundName, Owner().Position());
}

void AggresivePigNavigation::EndCharge() {
    tackling = false;
    if (AgentRunning()) {
        agent->SetStopped(false);
        agent->SetAutoBraking(true);
        agent->SetAvoidancePriority(walkingPriority);
    }
}

void AggresivePigNavigation::Update() {
    if (!walking || !agent)
        return;
    if (tackling)
        Charge();
    else
        FollowPath();
}

void AggresivePigNavigation::Charge() {
    SceneObject& body = Owner();
    // Scaled by frame time, so the charge covers the same ground at any frame rate. It moves
    // before looking for a target, so losing the target does not halt it.
    if (AgentRunning())
        agent->Move(body.Forward() * Time::DeltaTime() * tackleSpeed);
    const Ref<ITarget> target = seeTarget->CurrentTarget();
    if (!target)
        return;
    const Vector3 aim = target->CheckPosition()->Position();
    if (Environment::VisibleFromChecker::CheckTarget(target->Collider(), aim, seeTarget->OriginPoint(),
                                                     straightAheadDistance, straightAheadAngle,
                                                     layersToCheckVisibleToTackle))
        return;
    const Quaternion current = body.Rotation();
    const Quaternion look = Maths::LookRotation(aim - body.Position());
    // Takes only y and w from the look rotation and keeps the current x and z, so that the charge
    // turns towards the target's heading without taking on its pitch.
    Quaternion blendTarget = current;
    blendTarget.y = look.y;
    blendTarget.w = look.w;
    // A rotation speed of 4 in a 0.02 s frame blends 8% of the way. In a 0.5 s frame the product
    // would be 2, and the clamp to 1 prevents overshooting.
    const float factor = std::clamp(tackleRotationSpeed * Time::DeltaTime(), 0.0f, 1.0f);
    body.SetRotation(Maths::Lerp(current, blendTarget, factor));
}

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
