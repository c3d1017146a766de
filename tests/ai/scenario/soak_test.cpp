#include "ai/abilities/enemy_animator.h"
#include "ai/abilities/walker.h"
#include "ai/damage/killable.h"
#include "ai/support/house.h"

#include <map>

namespace Testing {
namespace {

using Tolbarrows::Data::DifficultyMode;

/// Game seconds of each seed's run.
constexpr float soakSeconds = 3600;
/// The longest a Warden may stand: its longest patrol idle (2 s), the check's stand (2 s), a look round and a door.
constexpr float longestStand = 8;

/// Two Wardens in the house for an hour of game time, with noises of every loudness that both may go to and the
/// player's use of the door at random, seeded. They meet in the doorways and at the noises.
class HouseSoakTest : public EngineTest, public testing::WithParamInterface<std::uint64_t> {
protected:
    HouseSoakTest() : EngineTest(Options()) {}

    static RuntimeOptions Options() {
        RuntimeOptions options;
        options.seed = GetParam();
        return options;
    }
};

TEST_P(HouseSoakTest, AnHourOfNoisesAndDoorsLeavesNoWardenStuckAndNothingGrowing) {
    KeepErrorsOnly();
    Load(HouseYaml(2));
    Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
    Resolve<IZonesDataProvider>()->OnStartGame();
    CancellationSource source;
    const std::vector<Ref<MainEnemyAI>> wardens = {Get<MainEnemyAI>("/Warden0"), Get<MainEnemyAI>("/Warden1")};
    for (const Ref<MainEnemyAI>& warden : wardens)
        Await(warden->StartAI(source.Token()));
    const auto noises = Resolve<INoiseManager>();
    const auto door = Get<InteractableByEnemyOpenClose>("/Door/Leaf");

    struct Watch {
        Vector3 lastPlace{};
        float stillFor = 0;
        float longestStill = 0;
        std::string note;
    };
    std::map<const Object*, Watch> watches;
    // The door ray's loops are left out: each start of the abilities may add one while one runs.
    const auto tasksButDoorLoops = [&] {
        int loops = 0;
        for (const Ref<MainEnemyAI>& warden : wardens)
            loops += warden->Owner().Require<EnemyInteractableDetector>()->Loops();
        return Tasks::LiveCount() - loops;
    };
    int tasksAfterWarmUp = -1;
    int subscriptionsAfterWarmUp = -1;
    int mostTasks = 0;
    int mostSubscriptions = 0;
    constexpr float step = 0.5f;
    float nextHappening = 5;
    for (float time = 0; time < soakSeconds; time += step) {
        Run(step);
        if (time >= nextHappening) {
            nextHappening = time + Random::Range(3.0f, 20.0f);
            if (Random::Value() < 0.25f) {
                Detach(door->Interact({}));
            } else {
                const Vector3 place(Random::Range(-7.5f, 7.5f), 0, Random::Range(-3.5f, 3.5f));
                noises->AddNoise(place, static_cast<NoiseIntensity>(Random::Range(1, 5)));
            }
        }
        for (const Ref<MainEnemyAI>& warden : wardens) {
            Watch& watch = watches[warden.Get()];
            const Vector3 place = Maths::Flattened(warden->Owner().Position());
            if (glm::distance(place, watch.lastPlace) > 0.05f) {
                watch.lastPlace = place;
                watch.stillFor = 0;
            } else {
                watch.stillFor += step;
                watch.longestStill = std::max(watch.longestStill, watch.stillFor);
                if (watch.stillFor == watch.longestStill)
                    watch.note =
                        Format("{0} s in {1} at {2}, {3} m from its destination", time,
                               ToString(warden->EnemyBehaviour()->MyState()), ToString(place),
                               warden->Owner().Require<EnemyWalkerNavigation>()->RemainingDistanceToDestination());
            }
        }
        const int tasks = tasksButDoorLoops();
        const int subscriptions = EventBase::LiveSubscriptions();
        if (time >= 120 && tasksAfterWarmUp < 0) {
            tasksAfterWarmUp = tasks;
            subscriptionsAfterWarmUp = subscriptions;
        }
        mostTasks = std::max(mostTasks, tasks);
        mostSubscriptions = std::max(mostSubscriptions, subscriptions);
    }
    for (const auto& [warden, watch] : watches)
        EXPECT_LE(watch.longestStill, longestStand) << watch.note;
    EXPECT_LE(tasksButDoorLoops(), tasksAfterWarmUp + 10) << "most " << mostTasks;
    EXPECT_LE(EventBase::LiveSubscriptions(), subscriptionsAfterWarmUp + 10) << "most " << mostSubscriptions;
    for (const Ref<MainEnemyAI>& warden : wardens)
        EXPECT_TRUE(warden->Owner().Require<IKillable>()->IsAlive());
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Seeds, HouseSoakTest, testing::Values(1u, 2u, 3u));

} // namespace
} // namespace Testing
