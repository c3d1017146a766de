/*
 * Movement goes to the NavMeshAgent on the walker's own object, while sight, hearing and life are
 * flags that decide which interface events fire. Starting or stopping the animator also starts or
 * stops the walker it was given. Task versions of moving and dying run the instant version and end
 * without a wait; the animator's two reactions wait on game time. The installer at the end binds
 * the services, with levelling curves that are straight lines.
 */
#include "enemy_doubles.h"

#include "ai/brain/basic_ai.h"
#include "ai/zones/zones.h"
#include "app/api/enemy_data.h"
#include "app/services/cancellation.h"
#include "app/services/time_adapter.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace Testing {

Ref<NavMeshAgent> TestWalker::Agent() const {
    return Owner().Require<NavMeshAgent>();
}

Vector3 TestWalker::Destination() const {
    return Agent()->Destination();
}

float TestWalker::RemainingDistanceToDestination() const {
    return Agent()->RemainingDistance();
}

Task<> TestWalker::MoveToTransform(Ref<Transform> transform, Location) {
    MoveToTransformInstant(transform);
    co_return;
}

// An empty transform leaves the walker where it is.
void TestWalker::MoveToTransformInstant(Ref<Transform> transform) {
    if (transform)
        Agent()->Warp(transform->Position());
}

Task<> TestWalker::MoveToPosition(Vector3 position) {
    MoveToPositionInstant(position);
    co_return;
}

void TestWalker::MoveToPositionInstant(Vector3 position) {
    Agent()->Warp(position);
}

void TestWalker::BeginAbility(bool run) {
    running = run;
    walking = true;
    Agent()->SetSpeed(run ? 3.0f : 1.5f);
    Agent()->SetStopped(false);
}

void TestWalker::StopAbility() {
    walking = false;
    Agent()->SetStopped(true);
}

// The agent follows the given path; the position argument is ignored.
void TestWalker::SetDestination(const NavMeshPath& path, Vector3) {
    ++destinations;
    Agent()->SetPath(path);
}

void TestWalker::SetDestination(Vector3 targetPosition) {
    ++destinations;
    Agent()->SetDestination(targetPosition);
}

void TestWalker::Update() {
    const Vector3 here = Owner().Position();
    const Vector3 goal = Agent()->Destination();
    // Height is dropped, so a goal 2 m above still counts as reached. An offset of (0.3, 0.3) is
    // about 0.42 and reports; (0.4, 0.4) is about 0.57 and does not. Arrival leaves walking set,
    // and StopAbility ends the reports.
    if (walking && glm::distance(Vector3(here.x, 0, here.z), Vector3(goal.x, 0, goal.z)) < 0.5f)
        OnWalkingDestinationReached();
}

NavMeshPath TestPathCalculator::CalculatePath(Vector3 targetPosition) {
    NavMeshPath path;
    Owner().Require<NavMeshAgent>()->CalculatePath(targetPosition, path);
    return path;
}

void TestAnimator::StopWalking() {
    ++stops;
    if (walker)
        walker->StopAbility();
}

void TestAnimator::StartWalking(bool running) {
    ++starts;
    run = running;
    if (walker)
        walker->BeginAbility(running);
}

Task<> TestAnimator::SeePlayerReaction(CancellationToken token) {
    // Counted before the wait, so a test sees the reaction while it is still running.
    ++reactions;
    co_await Wait::Seconds(reactionSeconds, token);
}

Task<> TestAnimator::GetUp(CancellationToken token) {
    co_await Wait::Seconds(reactionSeconds, token);
}

void TestSight::Update() {
    if (!begun)
        return;
    if (seesPlayer)
        OnTargetSeen();
    else
        OnTargetLost();
}

bool TestHearing::Hear(Vector3 position, Location location, bool alarm) {
    if (!listening)
        return false;
    if (alarm)
        OnHearAlarm(position, location);
    else
        OnHearNoise(position, location);
    return true;
}

Task<> TestKillable::Die(bool activeRagdoll, float) {
    Die(activeRagdoll);
    co_return;
}

void TestKillable::Die(bool) {
    // The flag changes before the event, so a handler that asks IsAlive gets false. A second call
    // fires the event again.
    alive = false;
    OnBeKilled();
}

Task<> TestKillable::BackFromDead(bool) {
    alive = true;
    OnResurrect();
    co_return;
}

namespace {

/// Level n walks at n m/s.
class TestLevelingAsset final : public Service, public virtual IGameLevelingDataAsset {
public:
    Curve EnemyWalkSpeedByLevel() const override { return Line(1); }
    Curve EnemyRunSpeedByLevel() const override { return Line(2); }
    Curve EnemyHearDistanceByLevel() const override { return Line(0); }
    Curve EnemySeeAngleByLevel() const override { return Line(0); }

private:
    // Runs from (0, 0) to (101, 101 * slope): with slope 2, level 5 gives 10. Slope 0 gives 0 at
    // each level.
    static Curve Line(float slope) { return Curve::Linear(0, 0, 101, 101 * slope); }
};

class TestLevelingData final : public Service, public virtual IGameLevelingData {
public:
    Ref<IGameLevelingDataAsset> Data() const override { return asset; }

private:
    Shared<TestLevelingAsset> asset = MakeShared<TestLevelingAsset>();
};

class TestAIInstaller final : public Installer {
public:
    COMPONENT(TestAIInstaller, Installer);

    void InstallBindings(Container& container) override {
        container.Bind<ITimeAdapter>().To<BasicTimeAdapter>();
        container.Bind<ICancellationTokenProvider>().To<MainCancellationTokenProvider>();
        container.Bind<IZonesDataProvider>().ToNewComponent<ZonesDataProvider>();
        container.Bind<IGameLevelingData>().To<TestLevelingData>();
        container.Bind<IPlayer>().To<TestPlayer>();
    }
};

} // namespace

} // namespace Testing
