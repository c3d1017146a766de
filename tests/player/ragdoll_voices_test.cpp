/*
 * Checks two parts of the player against one small scene: the ragdoll shown on death, and the
 * voices heard when a life starts. The fixture loads the scene before each test, and its installer
 * binds a recording audio service and a progress service whose OnNewLifeStarts the test raises by
 * hand. TestBone puts real rigid bodies under the ragdoll and records each push, so a fall is
 * judged both by the force given and by where physics takes the chest. Played sounds pile up in
 * one list through a test and are compared as a whole.
 */
#include "app/null_services.h"
#include "app/services/randomizable_sounds.h"
#include "cutscenes/api/bones.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/ragdoll.h"
#include "puzzles/swapping/player_swapper.h"
#include "state/support/app_doubles.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Character::IBone;

/// A bone on a rigid body, which keeps its pose to return to.
class TestBone final : public Component, public virtual IBone {
public:
    COMPONENT(TestBone, Component);
    Ref<Transform> BoneTransform() const override { return Owner(); }
    // Takes the present local position as the pose, so it has to run while the bone is at rest; a
    // call after a fall would store the fallen position.
    void Initialize() override {
        pose = Owner().LocalPosition();
        SetKinematic(true);
    }
    // The body turns kinematic first, so that physics no longer drives the bone when its position
    // is written.
    void RestoreBone() override {
        SetKinematic(true);
        Owner().SetLocalPosition(pose);
    }
    void PushForce(Vector3 force, ForceMode mode) override {
        // Recorded apart from the body's motion, so a test can compare the exact vector; the mode
        // is not kept.
        pushes.push_back(force);
        Find<Rigidbody>()->AddForce(force, mode);
    }
    bool Kinematic() const override { return Find<Rigidbody>()->IsKinematic(); }
    void SetKinematic(bool kinematic) override { Find<Rigidbody>()->SetKinematic(kinematic); }

    Vector3 pose{};
    std::vector<Vector3> pushes;
};

class Lives final : public Service, public NullGameProgressService {};
class VoiceBindings final : public Installer {
public:
    COMPONENT(VoiceBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<IGameProgressService>().To<Lives>();
    }
};

/// The player's body with two bones below a hidden ragdoll, facing north; voices for the start of each life.
const char* const bodyYaml = R"(
- {name: Bindings, components: [VoiceBindings]}
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- name: Player
  position: [0, 0, 0]
  children:
    - name: Body
      position: [0, 0.2, 0]
      components: [{PlayerRagDoll: {ragdoll: Ragdoll}}]
      children:
        - name: Ragdoll
          children:
            - {name: Chest, position: [0, 1.2, 0], components: [{BoxCollider: {size: 0.3}}, {Rigidbody: {mass: 10, isKinematic: true}}, TestBone]}
            - {name: Hips, position: [0, 0.8, 0], components: [{BoxCollider: {size: 0.3}}, {Rigidbody: {mass: 10, isKinematic: true}}, TestBone]}
- name: Swapper
  components: [PlayerSwapper]
- name: Voices
  components:
    - {RandomizableSetOfSounds: {soundsPrevalent: [FirstA], soundsMedium: [FirstA], soundsRare: [FirstA]}}
    - {+RandomizableSetOfSounds: {soundsPrevalent: [SecondA], soundsMedium: [SecondA], soundsRare: [SecondA]}}
    - {+RandomizableSetOfSounds: {soundsPrevalent: [Morning], soundsMedium: [Morning], soundsRare: [Morning]}}
    - PlayerSeveralCharactersVoicesOnStartNewDay:
        playerSwapper: /Swapper
        playerCharactersVoices: [.#RandomizableSetOfSounds, .#RandomizableSetOfSounds#2]
        playFirstDay: true
    - PlayerVoicesOnStartNewDay: {randomizableSetOfSounds: .#RandomizableSetOfSounds#3}
)";

class BodyAndVoicesTest : public EngineTest {
protected:
    void SetUp() override { Load(bodyYaml); }
    // The cast relies on VoiceBindings having bound RecordingAudio. The result refers to the live
    // list, not to a copy.
    std::vector<std::string>& Played() { return Resolve<IAudioProvider>().As<RecordingAudio>()->played; }
};

TEST_F(BodyAndVoicesTest, TheRagdollIsHiddenWhileAliveFallsBackwardsOnDeathAndIsPutBack) {
    const auto ragdoll = Get<Tolbarrows::Game::Player::PlayerRagDoll>("/Player/Body");
    const auto chest = Get<TestBone>("/Player/Body/Ragdoll/Chest");
    ragdoll->Initialize();
    EXPECT_FALSE(At("/Player/Body/Ragdoll")->ActiveSelf());
    EXPECT_EQ(ragdoll->Bones().Count(), 2) << "collected before it was hidden";
    // The ragdoll is inactive by now, so a second collection must neither miss the hidden bones
    // (0) nor add them again (4).
    ragdoll->Initialize();
    EXPECT_EQ(ragdoll->Bones().Count(), 2) << "and again at the next spawn";

    ragdoll->EnableRagdoll(Tolbarrows::Game::IA::Enemy::DieReason::GENERAL);
    EXPECT_TRUE(At("/Player/Body/Ragdoll")->ActiveSelf());
    EXPECT_FALSE(chest->Kinematic());
    ASSERT_EQ(chest->pushes.size(), 1u);
    // North is +z, so -5 along z pushes the chest behind the player.
    EXPECT_THAT(chest->pushes[0], IsNear(Vector3(0, -5, -5), 1e-4)) << "backwards and down";
    Run(1);
    EXPECT_LT(At("/Player/Body/Ragdoll/Chest")->Position().z, -0.1f) << "it fell backwards";

    // Moves the body off its start at (0, 0.2, 0), so that the check below proves RestoreRagdoll
    // resets the body as well as the bones.
    At("/Player/Body")->SetLocalPosition({0, 0.5f, 0.3f});
    ragdoll->RestoreRagdoll();
    EXPECT_FALSE(At("/Player/Body/Ragdoll")->ActiveSelf());
    EXPECT_TRUE(chest->Kinematic());
    EXPECT_THAT(At("/Player/Body")->LocalPosition(), IsNear(Vector3(0, 0.2f, 0), 1e-4));
    EXPECT_THAT(At("/Player/Body/Ragdoll/Chest")->LocalPosition(), IsNear(Vector3(0, 1.2f, 0), 1e-4));

    ragdoll->Initialize();
    ragdoll->EnableRagdoll();
    EXPECT_FALSE(At("/Player/Body/Ragdoll")->ActiveSelf()) << "the plain form only loosens the bones";
    EXPECT_FALSE(chest->Kinematic());
    // Still the single push of the first fall: the form without a reason adds none.
    EXPECT_EQ(chest->pushes.size(), 1u);
}

// Each set names one sound for all three rarities, so a random pick cannot change the result. The
// first life plays index 1, SecondA. With ID 0 the second life adds FirstA and Morning. ID 5 lies
// past the two voices, so the third life repeats FirstA, then Morning, which makes five entries.
TEST_F(BodyAndVoicesTest, EachCharacterSpeaksWithItsOwnVoiceAndASwapBeyondTheListKeepsTheVoice) {
    const auto lives = Resolve<IGameProgressService>();
    const auto swapper = Get<Tolbarrows::Game::Puzzles::PlayerSwapper>("/Swapper");
    lives->OnNewLifeStarts();
    EXPECT_EQ(Played(), (std::vector<std::string>{"SecondA"}))
        << "character 1 at the start; the plain set skips day one";
    swapper->SetCurrentPlayerID(0);
    lives->OnNewLifeStarts();
    swapper->SetCurrentPlayerID(5);
    lives->OnNewLifeStarts();
    EXPECT_EQ(Played(), (std::vector<std::string>{"SecondA", "FirstA", "Morning", "FirstA", "Morning"}));
}

} // namespace
} // namespace Testing
