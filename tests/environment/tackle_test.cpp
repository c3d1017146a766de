/*
 * Runs a tackle's trigger volume into a wall, the player and friends, one table row per case. The
 * scene puts the trigger box with TackleHitOnTriggerEnter at the origin and parks the possible
 * targets along z; a case moves one of them onto the box, lets a few frames pass and compares
 * counters. The doubles only count what they are told, so the checks show which calls the tackle
 * made and how often. The player's scene object is just a collider and a body on its layer, while
 * a forced death lands on the bound IPlayer service.
 */
#include "ai/api/targets.h"
#include "environment/api/hit_contracts.h"
#include "support/level_world.h"

namespace Testing {

/// What a tackling enemy was told: wall hits, stuns, and whether it can kill.
class TackleReceiverDouble final : public Component,
                                   public virtual ITackleHitWall,
                                   public virtual IEnemyPlayerStuner,
                                   public NullEnemyPlayerKiller {
public:
    int wallHits = 0;
    int stuns = 0;

    COMPONENT(TackleReceiverDouble, Component);
    bool Hitted() const override { return false; }
    // Not a coroutine, so the count goes up at the call itself, even if nobody awaits the task.
    Task<> HitWall() override {
        ++wallHits;
        return {};
    }
    Task<> StunPlayer(Ref<::Engine::Transform>, CancellationToken) override {
        ++stuns;
        return {};
    }
};

/// A friend of the player whom a tackle may catch.
class TackleFriendDouble final : public Component, public virtual ITarget {
public:
    // Set from the scene: DeadFriend starts with false and must not be caught.
    bool alive = true;
    int catches = 0;
    int hits = 0;

    COMPONENT(TackleFriendDouble, Component, FIELD(alive));
    bool IsVisible() const override { return true; }
    void SetIsVisible(bool) override {}
    bool Alive() const override { return alive; }
    int MaskedToEnemiesWithLevel() const override { return 0; }
    void SetMaskedToEnemiesWithLevel(int) override {}
    // Agrees to each catch, so a friend left alone was passed over for another reason, here its
    // alive flag.
    bool CanBeCatched(Ref<::Engine::Transform>, Ref<::Engine::Transform>, Ref<::Engine::Transform>,
                      LayerMask) override {
        return true;
    }
    void OnCatch(Ref<::Engine::Transform>) override { ++catches; }
    void OnHit() override { ++hits; }
    void FinishCatch() override {}
    Ref<::Engine::Transform> CheckPosition() const override { return &Owner(); }
    Ref<::Engine::Transform> FeetPosition() const override { return &Owner(); }
    Ref<::Engine::Collider> Collider() const override { return {}; }
};

/// The player as the tackle reaches it: its forced deaths.
class TacklePlayerDouble final : public Service, public NullPlayer {
public:
    int deaths = 0;
    void ForceDeath() override { ++deaths; }
};

class TackleTestInstaller final : public Installer {
public:
    COMPONENT(TackleTestInstaller, Installer);
    void InstallBindings(Container& container) override { container.Bind<IPlayer>().To<TacklePlayerDouble>(); }
};

namespace {

struct TackleCase {
    const char* name;
    const char* enters;
    bool ghost;
    bool killPlayer;
    // Expected counts, in the order of a row's last four numbers: {1, 0, 1, 0} is one death, no
    // stun, one wall hit and no catch.
    int deaths, stuns, wallHits, catches;
};

class TackleTest : public LevelTest, public testing::WithParamInterface<TackleCase> {};

TEST_P(TackleTest, ATackleHitsWhatItRunsInto) {
    const TackleCase& c = GetParam();
    // The trigger box reaches from -1 to 1 and the nearest target waits at z = 10, so nothing
    // touches it before the test moves one.
    LoadLevel(R"(
- {name: TackleInstaller, components: [TackleTestInstaller]}
- {name: Enemy, components: [TackleReceiverDouble]}
- name: Front
  components:
    - BoxCollider: {isTrigger: true, size: [2, 2, 2]}
    - TackleHitOnTriggerEnter: {layersToHit: [Default], playerLayer: 1, friendsLayer: 2, receiver: /Enemy, killPlayer: )" +
              std::string(c.killPlayer ? "true" : "false") + R"(}
- {name: Wall, position: [0, 0, 10], components: [BoxCollider, Rigidbody: {isKinematic: true}]}
- {name: Player, position: [0, 0, 20], layer: Player, components: [BoxCollider, Rigidbody: {isKinematic: true}]}
- name: Friend
  position: [0, 0, 30]
  layer: Items
  components: [BoxCollider, Rigidbody: {isKinematic: true}, TackleFriendDouble]
- name: DeadFriend
  position: [0, 0, 40]
  layer: Items
  components: [BoxCollider, Rigidbody: {isKinematic: true}, TackleFriendDouble: {alive: false}]
)");
    // Set before the target moves, so the mode already holds when the trigger fires. Without it
    // the settings double stays at Easy.
    if (c.ghost)
        Resolve<ISettings>().As<LevelTestSettings>()->difficulty = ::Tolbarrows::Data::DifficultyMode::Ghost;
    At(std::string("/") + c.enters)->SetPosition({0, 0, 0});
    RunFrames(3);
    const Ref<TackleReceiverDouble> enemy = Get<TackleReceiverDouble>("/Enemy");
    const Ref<TacklePlayerDouble> player = Resolve<IPlayer>().As<TacklePlayerDouble>();
    EXPECT_EQ(player->deaths, c.deaths);
    EXPECT_EQ(enemy->stuns, c.stuns);
    EXPECT_EQ(enemy->wallHits, c.wallHits);
    // Both friends are summed, so a catch on the wrong one shows as well.
    int catches = 0;
    for (const char* path : {"/Friend", "/DeadFriend"})
        catches += Get<TackleFriendDouble>(path)->catches;
    EXPECT_EQ(catches, c.catches);
}

// Hitting the player or a friend counts as a wall hit too. killPlayer chooses between a death and
// a stun, and Ghost difficulty suppresses all of it, even with killPlayer true.
INSTANTIATE_TEST_SUITE_P(Cases, TackleTest,
                         testing::Values(TackleCase{"Wall", "Wall", false, false, 0, 0, 1, 0},
                                         TackleCase{"PlayerKilled", "Player", false, true, 1, 0, 1, 0},
                                         TackleCase{"PlayerStunned", "Player", false, false, 0, 1, 1, 0},
                                         TackleCase{"GhostSpared", "Player", true, true, 0, 0, 0, 0},
                                         TackleCase{"FriendCaught", "Friend", false, false, 0, 0, 1, 1},
                                         TackleCase{"DeadFriendOnlyTheWall", "DeadFriend", false, false, 0, 0, 1, 0}),
                         [](const testing::TestParamInfo<TackleCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Testing
