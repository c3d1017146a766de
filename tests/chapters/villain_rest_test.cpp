/*
 * Takes an enemy through his rest loop in a scene loaded from text: a random rest spot, a timed
 * wait, a get-up clip, a secondary spot, and back to a rest spot. The fixture records the
 * destinations and rest events that the behaviour raises. The tests stand in for the animation
 * side by calling PrimaryRestState, EndClip and OnAnimationDone themselves, so each step comes at
 * a known moment, while Run lets simulated seconds pass. The last two tests turn to the props: the
 * things in his hand, the curtain and the breath.
 */
#include "hx5_doubles.h"

#include "chapters/hx5/villain_rest.h"
#include "platform/physics/collider.h"
#include "platform/render/particles.h"
#include "state/events/checkable_events.h"

#include "../app/null_services.h"

namespace Testing {

/// Remembers the sounds played at a transform.
class SpotSounds final : public Service, public NullAudioProvider {
public:
    std::vector<std::string> played;
    Shared<IAudioResult> Play3DSoundAtTransform(std::string name, Ref<Transform>) override {
        played.push_back(std::move(name));
        return {};
    }
};

// Named in the scene's Services object, so the bindings come with the dormitory. The curtain test
// resolves IAudioProvider again and casts it back to SpotSounds to read the names.
class VillainServices final : public Installer {
public:
    COMPONENT(VillainServices, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IAudioProvider>().To<SpotSounds>();
        container.Bind<ICheckableEventsProvider>().To<::Tolbarrows::Data::CheckableEventsProvider>();
    }
};

namespace {

using HX5::Game::IA::Enemy::Abilities::GorvObjectsAnimationManager;
using HX5::Game::IA::Enemy::Behaviour::EnemyRestGorvBehaviour;
using Tolbarrows::Game::IA::Enemy::EnemyDoAnimationOnTriggerEnter;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;
using Tolbarrows::Game::IA::Enemy::Behaviour::Transition;

// The Porter with his two rest spots, bed and sacks, and his two secondary spots, stove and trough; each spot stands
// him at its own mark.
constexpr const char* dormitory = R"(
- {name: Services, components: [VillainServices]}
- name: Porter
  components:
    - HeldClipsAnimator
    - PlainBody
    - EnemyRestGorvBehaviour: {beginRestAnimationPositions: [/Bed, /Sacks], secondaryAnimationPositions: [/Stove, /Trough], waitToSecondarySeconds: 25, gorvObjectsAnimationManager: .}
    - GorvObjectsAnimationManager: {slider: /Curtain, sliderInsideTransform: /Drawn, sliderOutsideTransform: /Open, sliderMoveTime: 0.5, sliderAudioName: CurtainRings, freezeParticles: /Breath, HAND}
- {name: Bed, components: [{TaggedEnemyDoAnimationOnTriggerEnter: {enemyTag: Porter, transformWhereDoAnimation: Mark, walkAfterAnimation: false}}], children: [{name: Mark, position: [1, 0, 0]}]}
- {name: Sacks, components: [{TaggedEnemyDoAnimationOnTriggerEnter: {enemyTag: Porter, transformWhereDoAnimation: Mark, walkAfterAnimation: false}}], children: [{name: Mark, position: [2, 0, 0]}]}
- {name: Stove, components: [{TaggedEnemyDoAnimationOnTriggerEnter: {enemyTag: Porter, transformWhereDoAnimation: Mark}}], children: [{name: Mark, position: [3, 0, 0]}]}
- {name: Trough, components: [{TaggedEnemyDoAnimationOnTriggerEnter: {enemyTag: Porter, transformWhereDoAnimation: Mark}}], children: [{name: Mark, position: [4, 0, 0]}]}
- {name: Curtain, position: [9, 9, 9]}
- {name: Drawn, position: [0, 2, 1]}
- {name: Open, position: [0, 2, -1], rotation: [0, 90, 0]}
- {name: Breath, active: false, components: [{ParticleSystem: {playOnAwake: false}}]}
- name: Hand
  children: [{name: Mug, active: false}, {name: Stub, active: false}, {name: Crust, active: false}, {name: Duck, active: false}]
)";

// Holds the Porter's parts and the two records, targets and raised. No SetUp loads anything, so a
// test calls LoadDormitory before it touches any of them.
class VillainTest : public EngineTest {
protected:
    /// `hand` gives the things he may hold.
    void LoadDormitory(const std::string& hand =
                           "objectsOnHand: [/Hand/Mug, /Hand/Stub, /Hand/Crust], spetialObjectsOnHand: [/Hand/Duck]") {
        std::string text = dormitory;
        text.replace(text.find("HAND"), 4, hand);
        Load(text);
        rest = Get<EnemyRestGorvBehaviour>("/Porter");
        animator = Get<HeldClipsAnimator>("/Porter");
        props = Get<GorvObjectsAnimationManager>("/Porter");
        // The answers that the tests expect come from here: GoToCheckLocation after a noise,
        // FollowPlayer after a sighting.
        rest->SetOnTransition(Transition::HearNoise, State::GoToCheckLocation);
        rest->SetOnTransition(Transition::SeePlayer, State::FollowPlayer);
        rest->SetOnTransition(Transition::TargetReached, State::Rest);
        rest->OnTargetNewPositionFound.Subscribe(&listener, [this](Vector3 at) { targets.push_back(at); });
        const std::pair<const char*, Event<>*> events[] = {{"OnOpenEyes", &rest->OnOpenEyes},
                                                           {"OnCloseEyes", &rest->OnCloseEyes},
                                                           {"OnStartResting", &rest->OnStartResting},
                                                           {"OnStopResting", &rest->OnStopResting}};
        // The name is captured by value: it points to a string literal, while the array of pairs
        // is gone once this method returns.
        for (const auto& [name, event] : events)
            event->Subscribe(&listener, [this, name] { raised.emplace_back(name); });
    }
    /// The spots shown now.
    std::vector<std::string> ActiveSpots() {
        std::vector<std::string> active;
        for (const char* name : {"Bed", "Sacks", "Stove", "Trough"})
            if (At(std::string("/") + name)->ActiveSelf())
                active.emplace_back(name);
        return active;
    }
    // The mark is a child of the spot, and the four marks stand at x = 1, 2, 3 and 4, so a
    // recorded target tells which spot he was sent to.
    Vector3 Mark(const Ref<EnemyDoAnimationOnTriggerEnter>& spot) {
        return spot->TransformWhereDoAnimation()->Position();
    }
    /// Begins the rest and lets the rest spot's clip lay him down.
    void LieDown() {
        // BeginBehaviour comes first because it chooses the spot. PrimaryRestState then raises
        // OnCloseEyes and OnStartResting, so a test that checks events clears raised after this
        // method.
        Await(rest->BeginBehaviour(animator, {}));
        rest->PrimaryRestState();
    }

    Ref<EnemyRestGorvBehaviour> rest;
    Ref<HeldClipsAnimator> animator;
    Ref<GorvObjectsAnimationManager> props;
    // In the order they were announced. A test clears the list before the step it looks at, so
    // that an earlier target cannot pass for a new one.
    std::vector<Vector3> targets;
    std::vector<std::string> raised;
};

// Follows one whole turn of the loop. The spots are drawn at random, so the checks ask the
// behaviour which one it took instead of naming one.
TEST_F(VillainTest, HeLiesAtARandomRestSpotThenBusiesHimselfAtASecondaryOneAndGoesToANewRestSpot) {
    LoadDormitory();
    EXPECT_TRUE(ActiveSpots().empty()) << "every spot is put away when he is made";
    Await(rest->BeginBehaviour(animator, {}));
    EXPECT_EQ(animator->walks, 1);
    EXPECT_FALSE(animator->running);
    ASSERT_EQ(ActiveSpots().size(), 1u);
    const Ref<EnemyDoAnimationOnTriggerEnter> bed = rest->CurrentRestSpot();
    EXPECT_EQ(ActiveSpots()[0], bed->Owner().Name());
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], Mark(bed));

    raised.clear();
    rest->PrimaryRestState();
    EXPECT_EQ(raised, (std::vector<std::string>{"OnCloseEyes", "OnStartResting"}));
    // waitToSecondarySeconds is 25. After 24.8 seconds no clip may have been asked for; after 0.4
    // more, 25.2 in all, the get-up clip must have been. The 0.2 seconds on either side leave room
    // for the length of a frame.
    Run(24.8f);
    EXPECT_TRUE(animator->asked.empty()) << "he lies for the whole wait";
    Run(0.4f);
    ASSERT_EQ(animator->asked.size(), 1u) << "the get-up clip";
    EXPECT_TRUE(animator->asked[0].second) << "walking afterwards";
    EXPECT_TRUE(rest->WakingUp());
    EXPECT_EQ(ActiveSpots().size(), 2u) << "the rest spot stays until the next loop; one secondary spot is shown";

    raised.clear();
    animator->EndClip();
    RunFrames(1);
    EXPECT_FALSE(rest->WakingUp());
    EXPECT_EQ(raised, (std::vector<std::string>{"OnOpenEyes"}));
    const Ref<EnemyDoAnimationOnTriggerEnter> chore = rest->CurrentSecondarySpot();
    ASSERT_TRUE(chore);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1], Mark(chore));

    // Stands for the end of the clip at the secondary spot. The first call sends him to a rest
    // spot as the third target; the second must find no listener and leave the count at three.
    chore->OnAnimationDone();
    ASSERT_EQ(targets.size(), 3u) << "done at the stove or the trough, he heads for a rest spot again";
    EXPECT_EQ(targets[2], Mark(rest->CurrentRestSpot()));
    chore->OnAnimationDone();
    EXPECT_EQ(targets.size(), 3u) << "the loop listens to a secondary spot once";
}

TEST_F(VillainTest, ANoiseWhileHeLiesWakesHimThroughTheGetUpAndSendsHimToTheNoise) {
    LoadDormitory();
    LieDown();
    raised.clear();
    targets.clear();
    // Kept as a task and not awaited yet: it can complete only after EndClip below, and the calls
    // in between need him in the middle of the get-up.
    Task<State> answer = rest->DoOnHearNoise({5, 0, 5}, {}, {});
    EXPECT_EQ(raised, (std::vector<std::string>{"OnStopResting"}));
    ASSERT_EQ(animator->asked.size(), 1u);
    EXPECT_TRUE(targets.empty()) << "not before he is up";

    // During the get-up nothing reaches him.
    EXPECT_EQ(Await(rest->DoOnHearNoise({7, 0, 7}, {}, {})), State::Rest);
    EXPECT_EQ(Await(rest->DoOnSeePlayer({})), State::Rest);
    EXPECT_EQ(animator->asked.size(), 1u);
    EXPECT_EQ(raised.size(), 1u);

    animator->EndClip();
    EXPECT_EQ(Await(std::move(answer)), State::GoToCheckLocation);
    // He goes to the first noise, at (5, 0, 5). The one at (7, 0, 7) came during the get-up and is
    // dropped, not queued.
    EXPECT_EQ(targets, (std::vector<Vector3>{{5, 0, 5}}));
    EXPECT_FALSE(rest->InPrimaryRest());
}

TEST_F(VillainTest, SightWakesHimAndAnElectrocutedOrDeadPorterKeepsHisEyesClosed) {
    LoadDormitory();
    LieDown();
    Get<PlainBody>("/Porter")->electrocuted = true;
    raised.clear();
    Task<State> answer = rest->DoOnSeePlayer({});
    animator->EndClip();
    EXPECT_EQ(Await(std::move(answer)), State::FollowPlayer);
    EXPECT_TRUE(raised.empty()) << "no eyes open while electrocuted";
}

TEST_F(VillainTest, AnEarlierSpotsLateAnimationDoneAfterHeLeftTheStateDoesNothing) {
    LoadDormitory();
    LieDown();
    Run(25.1f);
    animator->EndClip();
    RunFrames(1);
    const Ref<EnemyDoAnimationOnTriggerEnter> chore = rest->CurrentSecondarySpot();
    ASSERT_TRUE(chore);
    // Puts a thing in his hand, so that the check below shows SetBehaviourFinished hiding it and
    // not a hand that was empty all along.
    props->ActiveObjectOnHand();

    raised.clear();
    rest->SetBehaviourFinished();
    EXPECT_EQ(raised, (std::vector<std::string>{"OnStopResting"}));
    EXPECT_TRUE(ActiveSpots().empty());
    for (const char* held : {"Mug", "Stub", "Crust", "Duck"})
        EXPECT_FALSE(At(std::string("/Hand/") + held)->ActiveSelf()) << held;

    targets.clear();
    // The spot's clip may end after the state has. By then the behaviour must have let go of the
    // spot, or he would get a new target.
    chore->OnAnimationDone();
    EXPECT_TRUE(targets.empty());
    EXPECT_TRUE(ActiveSpots().empty());
}

TEST_F(VillainTest, AGetUpThatOutlivesHisRestDoesNotSendHimOnToTheSecondarySpot) {
    LoadDormitory();
    LieDown();
    Run(25.1f);
    // The state has to end while the clip is still playing; with no clip in progress the rest of
    // the test would prove nothing.
    ASSERT_TRUE(animator->ClipPlaying());
    rest->SetBehaviourFinished();
    targets.clear();
    animator->EndClip();
    RunFrames(1);
    EXPECT_TRUE(targets.empty());
    EXPECT_TRUE(ActiveSpots().empty());
}

// One in fifty of 5000 calls is 100, and the first case allows 25 either way. An empty special
// list must give 0, and an empty ordinary list the special object on all 5000 calls.
TEST_F(VillainTest, TheSpecialObjectComesAboutOnceInFiftyAndNeverFromAnEmptyList) {
    struct Case {
        std::string special;
        int lowest, highest;
    };
    const Case cases[] = {
        {"objectsOnHand: [/Hand/Mug, /Hand/Stub, /Hand/Crust], spetialObjectsOnHand: [/Hand/Duck]", 75, 125},
        {"objectsOnHand: [/Hand/Mug, /Hand/Stub, /Hand/Crust], spetialObjectsOnHand: []", 0, 0},
        {"objectsOnHand: [], spetialObjectsOnHand: [/Hand/Duck]", 5000, 5000}};
    bool first = true;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.special);
        if (!first)
            Restart();
        first = false;
        LoadDormitory(test.special);
        // Seeded after the load, so draws made while loading do not shift the sequence and the
        // count can be repeated.
        Random::Seed(31);
        int ducks = 0;
        for (int call = 0; call < 5000; ++call) {
            props->InactiveObjectOnHand();
            props->ActiveObjectOnHand();
            int shown = 0;
            for (const char* held : {"Mug", "Stub", "Crust", "Duck"})
                shown += At(std::string("/Hand/") + held)->ActiveSelf() ? 1 : 0;
            ASSERT_EQ(shown, 1) << "exactly one thing in his hand";
            ducks += At("/Hand/Duck")->ActiveSelf() ? 1 : 0;
        }
        EXPECT_GE(ducks, test.lowest);
        EXPECT_LE(ducks, test.highest);
    }
}

TEST_F(VillainTest, ThePropsDrawTheCurtainBreatheAndOpenTheCurtainWhenHeIsBroughtBack) {
    LoadDormitory("objectsOnHand: [], spetialObjectsOnHand: []");
    RunFrames(1);
    // The scene puts the curtain at (9, 9, 9), so finding it at the open mark shows that the
    // manager moved it there.
    EXPECT_EQ(At("/Curtain")->Position(), Vector3(0, 2, -1)) << "it begins open";
    props->SliderIn();
    Run(0.6f);
    EXPECT_EQ(At("/Curtain")->Position(), Vector3(0, 2, 1));
    EXPECT_EQ(Resolve<IAudioProvider>().As<SpotSounds>()->played, (std::vector<std::string>{"CurtainRings"}));
    Await(Get<PlainBody>("/Porter")->BackFromDead(false));
    Run(0.6f);
    EXPECT_EQ(At("/Curtain")->Position(), Vector3(0, 2, -1));

    // The object starts inactive and its system has playOnAwake off, so activating it is not
    // enough; the call has to start the particles too.
    props->EnableFreezeParticles();
    EXPECT_TRUE(At("/Breath")->ActiveSelf());
    EXPECT_TRUE(Get<ParticleSystem>("/Breath")->IsPlaying());
    props->DisableFreezeParticles();
    EXPECT_FALSE(At("/Breath")->ActiveSelf());
    props->ActiveObjectOnHand();
    for (const char* held : {"Mug", "Stub", "Crust", "Duck"})
        EXPECT_FALSE(At(std::string("/Hand/") + held)->ActiveSelf()) << "with both lists empty nothing shows";
}

} // namespace
} // namespace Testing
