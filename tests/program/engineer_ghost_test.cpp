// The drowned engineer in the shipped Waterworks, played from the launcher by the keys a player presses: his first
// sight from the gallery and his wandering after it; his flight before his log has been read and his following after
// it, up to his winding of the gramophone where he loses the player in the quarters, which brings the Warden up; and
// the upper floor's sounds: the gramophone's record with the music lowered near it, the speaking tube and the linen
// room's drips. Where the log itself is not what a test is about, "LogRead" is achieved through the level's events,
// as taking the photograph from the log's back cover does.

#include "session_world.h"

#include "cutscenes/api/cutscenes.h"
#include "cutscenes/characters/behaviour.h"
#include "cutscenes/characters/reactions.h"
#include "environment/api/noise.h"
#include "interaction/hiding/hiding.h"
#include "platform/animation/animator.h"
#include "platform/animation/constraints.h"
#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/canvas/canvas.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/render.h"
#include "player/api/chase.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Character::Abilities::CharacterInteractionReact;
using Tolbarrows::Game::Character::Behaviour::CharacterBehaviour;
using Tolbarrows::Game::Character::Behaviour::CharacterBehaviourEvent;
using Tolbarrows::Game::Cutscenes::ICutscene;
using Tolbarrows::Game::Cutscenes::ICutsceneManager;
using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::Interaction::HideOnEnterPlace;
using Tolbarrows::Game::Player::IPlayerChaseDetector;

/// Where the upper floor's rooms that he walks lie, at the height of his feet.
bool OnHisFloor(Vector3 at) {
    const bool quartersOrLinen = at.x > -15 && at.x < -5 && at.z > 0 && at.z < 20;
    const bool gallery = at.x >= -5.2f && at.x < 5 && at.z > 14 && at.z < 20;
    return at.y > 3.2f && at.y < 3.8f && (quartersOrLinen || gallery);
}

class EngineerGhostTest : public RealSessionTest {
protected:
    void Begin(int seed, const char* difficulty = "Easy") {
        Launch();
        AnswerTheAge();
        Random::Seed(static_cast<unsigned>(seed));
        StartGame(difficulty);
        ASSERT_EQ(level, "Waterworks");
        Resolve<INoiseManager>()->OnNoise.Subscribe(&listener, [this](Vector3 at, auto, NoiseIntensity intensity) {
            if (intensity == NoiseIntensity::Medium)
                mediumNoises.push_back(at);
        });
    }

    Ref<ICheckableSimpleEvent> Event(const char* name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }
    Ref<ICutscene> Cutscene(std::string_view name) {
        for (const Ref<ICutscene>& cutscene : Resolve<ICutsceneManager>()->Cutscenes())
            if (cutscene && cutscene->CutSceneName() == name)
                return cutscene;
        return nullptr;
    }
    Ref<SceneObject> Ghost() { return Object("Engineer/Ghost"); }
    Vector3 GhostAt() { return Ghost()->Position(); }
    bool Current(std::string_view behaviour) {
        return Get<CharacterBehaviour>("/Engineer/Ghost/" + std::string(behaviour))->IsCurrentCharacterBehaviour();
    }
    /// Sets him down there, facing along the heading, as if he had walked there.
    void PutGhost(Vector3 feet, float heading) {
        Ghost()->Require<NavMeshAgent>()->Warp(feet);
        Ghost()->SetRotation(Maths::FromEuler({0, heading, 0}));
        RunFrames(2);
    }
    /// Brings him about after the gallery's sighting, without the cutscene.
    void Appear() {
        Event("EngineerSeen")->Achieve();
        RunFrames(3);
        ASSERT_TRUE(Ghost()->ActiveInHierarchy());
    }
    /// Stands away downstairs in the boiler room's far corner, where he never comes and the Warden's first round does
    /// not go.
    void GoOutOfSight() { Stand({-13.8f, 0, 8.6f}); }
    bool Sounding(std::string_view group, Vector3 near, float within = 1.5f) {
        for (const Ref<Voice>& voice : Audio::Voices()) {
            const Vector3 at = voice->Anchor() ? voice->Anchor()->Position() : voice->Position();
            if (voice->IsSounding() && voice->GroupName() == group && glm::distance(at, near) < within)
                return true;
        }
        return false;
    }
    int MediumNoisesNear(Vector3 place) {
        return static_cast<int>(
            std::ranges::count_if(mediumNoises, [&](Vector3 at) { return glm::distance(at, place) < 1.5f; }));
    }
    float MusicDuck() {
        return Resolve<IAudioProvider>()->GetMusicMixer()->MixerResult()->GetFloat("MusicDuckVolume").value_or(99);
    }
    /// Holds the key down for a while, as a walk.
    void Walk(Key key, float seconds) {
        UserInput::PushKey(key, true);
        Run(seconds);
        UserInput::PushKey(key, false);
        RunFrames(2);
    }
    void UseFrom(Vector3 feet, const Ref<SceneObject>& target, Vector3 point) {
        Stand(feet);
        LookAt(point);
        ASSERT_TRUE(Aims(target)) << target->Path() << " is not aimed at";
        Press(Key::E);
    }
    /// Into the quarters' wardrobe by its door and a step forward, out of his sight.
    void HideInTheWardrobe() {
        const Ref<SceneObject> wardrobe = Object("Quarters/Wardrobe");
        const Vector3 front = wardrobe->Position() + wardrobe->Forward() * 1.1f;
        Stand({front.x, wardrobe->Position().y, front.z});
        LookAt(wardrobe->Position() + wardrobe->Rotation() * Vector3(0, 1, 0.3f));
        ASSERT_TRUE(Aims(Object("Quarters/Wardrobe/Door")));
        Press(Key::E, 30);
        LookAt(wardrobe->Position() + Vector3(0, 1, 0));
        const Ref<HideOnEnterPlace> hiding = Object("Quarters/Wardrobe/HidingVolume")->Require<HideOnEnterPlace>();
        UserInput::PushKey(Key::W, true);
        EXPECT_TRUE(RunUntil([&] { return hiding->Hidden(); }, 4));
        UserInput::PushKey(Key::W, false);
    }
    bool Winding() { return Sounding("GramophoneWind", Object("Gramophone")->Position()); }
    static void Keep(const std::string& name) { KeepScreenshot(name); }

    std::vector<Vector3> mediumNoises;
};

class EngineerOnSeedsTest : public EngineerGhostTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override { Begin(GetParam()); }
};

// The first steps over the middle of the gallery play the glimpse, once: the figure in the doorway is shown mid-shot,
// not at its start, and his sighting, before the shot ends, brings the level's engineer about.
TEST_P(EngineerOnSeedsTest, TheGalleryGlimpsesHimOnce) {
    const Ref<ICutscene> glimpse = Cutscene("TheEngineer");
    ASSERT_TRUE(glimpse);
    const Ref<SceneObject> figure = At("/CutsceneManager/TheEngineer/Engineer");
    EXPECT_FALSE(Ghost()->ActiveInHierarchy()) << "nobody is about before the sighting";

    Stand({2.4f, 3.4f, 17});
    LookAt({-5, 4.9f, 17});
    Walk(Key::W, 1); // west, into the middle of the gallery
    ASSERT_TRUE(RunUntil([&] { return glimpse->IsPlaying(); }, 3)) << "no glimpse on the gallery";
    EXPECT_FALSE(figure->ActiveInHierarchy()) << "he is not there as the shot opens";
    ASSERT_TRUE(RunUntil([&] { return figure->ActiveInHierarchy(); }, 2)) << "his figure is never shown";
    EXPECT_GT(glimpse->CurrentTime(), 0.5f);
    EXPECT_FALSE(Event("EngineerSeen")->Achieved()) << "seen only once he has stood there a while";
    ASSERT_TRUE(RunUntil([&] { return glimpse->CurrentTime() > 1.6f; }, 2));
    // Framed as a moment of the game: bars above and below, clear of the shot's line, and no veil over it mid-shot.
    const Ref<SceneObject> frame = At("/CutsceneManager/TheEngineerFrame");
    const auto barShare = [&] { return 1 - frame->FindChild("TopBar")->Require<RectTransform>()->AnchorMin().y; };
    const auto veil = [&] { return frame->FindChild("Veil")->Require<CanvasGroup>()->Alpha(); };
    EXPECT_NEAR(barShare(), 0.11f, 0.01f) << "no bars over the shot";
    EXPECT_LT(veil(), 0.01f);
    EXPECT_TRUE(Shown("a pale man")) << "the shot's line is not shown";
    Keep("engineer-glimpse");
    ASSERT_TRUE(RunUntil([&] { return Event("EngineerSeen")->Achieved(); }, 4));
    EXPECT_TRUE(glimpse->IsPlaying()) << "the sighting is the sequence's, not its end's";
    ASSERT_TRUE(RunUntil([&] { return glimpse->LeftTime() < 0.2f; }, 6));
    EXPECT_GT(veil(), 0.4f) << "the shot does not fade out";
    Keep("engineer-glimpse-ends");
    ASSERT_TRUE(RunUntil([&] { return !glimpse->IsPlaying() && ControlsShown(); }, 10)) << "the game never came back";
    EXPECT_LT(barShare(), 0.01f) << "the bars stay after the shot";
    RunFrames(6);
    Keep("engineer-glimpse-back");
    // The way back to play: the player's own view comes up out of the dark.
    ASSERT_TRUE(RunUntil([&] { return veil() < 0.01f; }, 1)) << "the veil stays over the game";
    EXPECT_TRUE(Ghost()->ActiveInHierarchy()) << "he is about after the sighting";

    // Crossing the gallery again shows nothing more.
    Stand({2.4f, 3.4f, 17});
    LookAt({-5, 4.9f, 17});
    Walk(Key::W, 1);
    Run(1);
    EXPECT_FALSE(glimpse->IsPlaying()) << "the glimpse played twice";
}

// Unseen, he walks the quarters, the gallery and the linen room and nowhere else, idling between his walks, his
// animator's speed following his agent's.
TEST_P(EngineerOnSeedsTest, UnseenHeWandersTheUpperFloor) {
    ASSERT_NO_FATAL_FAILURE(Appear());
    GoOutOfSight();
    const Ref<Animator> animator = Ghost()->Require<Animator>();
    bool movedWithSpeed = false, stoodStill = false;
    std::vector<Vector3> places;
    for (int second = 0; second < 40; ++second) {
        Run(1);
        const Vector3 at = GhostAt();
        ASSERT_TRUE(OnHisFloor(at)) << "he left the upper floor's three rooms, at " << ToString(at);
        if (places.empty() || glm::distance(places.back(), at) > 1)
            places.push_back(at);
        EXPECT_TRUE(Current("BeforeLog/Wander")) << "unseen, he only wanders";
        const float speed = animator->GetFloat("speed");
        movedWithSpeed |= speed > 0.5f;
        stoodStill |= speed == 0;
    }
    EXPECT_GE(places.size(), 5u) << "he hardly moved";
    EXPECT_TRUE(movedWithSpeed && stoodStill) << "his animator's speed is not his agent's";
}

// Before the log: seen, he runs to whichever of his three corners lies farthest from the player, the one at the other
// end of the floor; left unseen there he wanders again after 3 s. After the log he follows instead, stopping about
// 2.5 m off with his head on the player; hidden from him in the quarters' wardrobe, he gives the player up, glides to
// the gramophone, faces it, lifts his arm and winds it, its record playing, and goes back to following.
TEST_P(EngineerOnSeedsTest, HeFleesBeforeTheLogAndFollowsAfterIt) {
    ASSERT_NO_FATAL_FAILURE(Appear());
    if (!Event("LogRead")->Achieved()) {
        // So near that he sees the player whichever way he faces.
        PutGhost({-8, 3.4f, 16}, 90);
        Stand({-7.2f, 3.4f, 16});
        LookAt(At("/Engineer/Ghost/Eyes")->Position());
        ASSERT_TRUE(RunUntil([&] { return Current("BeforeLog/Flee"); }, 1.5f)) << "he does not see the player";
        Run(0.8f);
        LookAt(GhostAt() + Vector3(0, 1.2f, 0));
        Keep("engineer-fleeing");
        const Vector3 corner = At("/Engineer/Corners/LinenSouthWest")->Position();
        ASSERT_TRUE(RunUntil([&] { return glm::distance(GhostAt(), corner) < 0.8f; }, 15))
            << "he did not run to the farthest corner, but is at " << ToString(GhostAt());
        GoOutOfSight();
        Run(2.2f);
        EXPECT_TRUE(Current("BeforeLog/Flee")) << "he calms down too soon";
        ASSERT_TRUE(RunUntil([&] { return Current("BeforeLog/Wander"); }, 2.5f)) << "he never wanders again";
        Event("LogRead")->Achieve();
    }

    ASSERT_TRUE(RunUntil([&] { return Current("AfterLog/Follow"); }, 1)) << "the log does not change him";
    EXPECT_FALSE(Current("BeforeLog/Wander") || Current("BeforeLog/Flee"));
    const Ref<HeadLookAt> head = Ghost()->Require<HeadLookAt>();
    EXPECT_EQ(head->target.Get(), Player()->PlayerCamera()->Transform().Get()) << "his head is not turned to us";

    // Seen across the gallery, he comes after the player and stops short.
    PutGhost({-3.5f, 3.4f, 17}, 90);
    Stand({3, 3.4f, 17});
    LookAt(At("/Engineer/Ghost/Eyes")->Position());
    ASSERT_TRUE(RunUntil([&] { return glm::distance(GhostAt(), Player()->PlayerTransform()->Position()) < 3.2f; }, 8))
        << "he does not follow";
    Run(2);
    const Vector3 player = Player()->PlayerTransform()->Position();
    const float apart = glm::distance(Vector2(GhostAt().x, GhostAt().z), Vector2(player.x, player.z));
    EXPECT_GT(apart, 1.9f) << "he walks into the player";
    EXPECT_LT(apart, 2.9f);
    Keep("engineer-following");

    // Hidden from him in the quarters' wardrobe, the player is lost to him there: to the gramophone, which the
    // quarters hand him, wound; its record plays a second later.
    PutGhost({-9, 3.4f, 16}, 0);
    ASSERT_NO_FATAL_FAILURE(HideInTheWardrobe());
    const Vector3 spot = At("/Gramophone/Spot")->Position();
    ASSERT_TRUE(RunUntil([&] { return Current("AfterLog/React"); }, 20)) << "he never gives the player up";
    ASSERT_TRUE(RunUntil([&] { return glm::distance(GhostAt(), spot) < 0.2f; }, 12))
        << "he does not glide to the gramophone, but is at " << ToString(GhostAt());
    EXPECT_GT(Ghost()->Forward().z, 0.99f) << "he does not face it";
    ASSERT_TRUE(RunUntil([&] { return Ghost()->Require<Animator>()->IsInState("LiftArm"); }, 2))
        << "he does not lift his arm";
    EXPECT_FALSE(Winding()) << "wound before his arm is up";
    ASSERT_TRUE(RunUntil([&] { return Winding(); }, 3)) << "he does not wind the gramophone";
    ASSERT_TRUE(RunUntil([&] { return Sounding("GramophoneRecord", At("/Gramophone/Horn")->Position()); }, 2))
        << "he wound it, but no record";
    ASSERT_TRUE(RunUntil([&] { return Current("AfterLog/Follow"); }, 5)) << "after his reactions he follows again";

    // The Warden set down under the quarters' lamp, to be looked at: lit from the level's probes, and by the flat
    // ambient without them.
    const Ref<SceneObject> warden = Object("Warden");
    warden->Require<NavMeshAgent>()->Warp({-10, 3.4f, 15.5f});
    warden->SetRotation(Maths::FromEuler({0, 180, 0}));
    Stand({-10, 3.4f, 11.5f});
    LookAt(warden->Position() + Vector3(0, 1.2f, 0));
    Keep(Format("warden-with-probes-{0}", GetParam()));
    const Ref<LightProbes> probes = Render::Probes();
    EXPECT_TRUE(probes) << "the level's probes are not in";
    Render::SetProbes(nullptr);
    Keep(Format("warden-without-probes-{0}", GetParam()));
    Render::SetProbes(probes);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineerOnSeedsTest, testing::Values(1, 2, 3));

// The record he winds brings the Warden up from the corridor below: on Medium he hears a Medium noise some 8 m off,
// which reaches down through the quarters' floor to the store's door (on Easy only the quarters themselves hear it),
// and he walks the corridor, stooping under its low main, to the stairs at its east end and back along the upper
// floor, some 35 m.
class EngineerOnMediumSeedsTest : public EngineerGhostTest, public testing::WithParamInterface<int> {};

TEST_P(EngineerOnMediumSeedsTest, TheRecordHeWindsBringsTheWardenUpstairs) {
    ASSERT_NO_FATAL_FAILURE(Begin(GetParam(), "Medium"));
    ASSERT_NO_FATAL_FAILURE(Appear());
    Event("LogRead")->Achieve();
    ASSERT_TRUE(RunUntil([&] { return Current("AfterLog/Follow"); }, 1));
    PutGhost({-9, 3.4f, 16}, 0);
    ASSERT_NO_FATAL_FAILURE(HideInTheWardrobe());
    ASSERT_TRUE(RunUntil([&] { return Winding(); }, 40)) << "he does not wind the gramophone";

    // The Warden on his way along the corridor, past the store's door, as the needle drops.
    const Ref<SceneObject> warden = Object("Warden");
    warden->Require<NavMeshAgent>()->Warp({-4.2f, 0, 17.5f});
    int heard = 0;
    warden->FindInChildren<IEnemyListenNoiseAbility>()->OnHearNoise.Subscribe(&listener, [&](auto, auto) { ++heard; });
    ASSERT_TRUE(RunUntil([&] { return Sounding("GramophoneRecord", At("/Gramophone/Horn")->Position()); }, 2));
    EXPECT_GT(heard, 0) << "the record is not heard below";
    const Vector3 spot = At("/Gramophone/Spot")->Position();
    EXPECT_TRUE(RunUntil([&] { return warden->Position().y > 3 && glm::distance(warden->Position(), spot) < 4; }, 60))
        << "the record does not bring him up: he is at " << ToString(warden->Position()) << ", going to "
        << ToString(warden->Require<NavMeshAgent>()->Destination());
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineerOnMediumSeedsTest, testing::Values(1, 2, 3));

// Lost anywhere but the quarters, he only follows again: no glide, no arm, nothing wound.
TEST_F(EngineerGhostTest, LostOutsideTheQuartersHeOnlyFollowsAgain) {
    ASSERT_NO_FATAL_FAILURE(Begin(1));
    ASSERT_NO_FATAL_FAILURE(Appear());
    Event("LogRead")->Achieve();
    ASSERT_TRUE(RunUntil([&] { return Current("AfterLog/Follow"); }, 1));
    int reacted = 0;
    Get<CharacterBehaviourEvent>("/Engineer/Ghost/Events/Reacted")->OnAchieve.Subscribe(&listener, [&](auto) {
        ++reacted;
    });
    // Seen in the linen room by the chute's hatch, then gone downstairs: he keeps to the floor, not the chute.
    PutGhost({-9, 3.4f, 5}, 0);
    Stand({-9, 3.4f, 8});
    LookAt(At("/Engineer/Ghost/Eyes")->Position());
    Run(1);
    GoOutOfSight();
    const Ref<Animator> animator = Ghost()->Require<Animator>();
    const Ref<NavMeshAgent> agent = Ghost()->Require<NavMeshAgent>();
    bool lifted = false, linked = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            lifted |= animator->IsInState("LiftArm");
            linked |= agent->IsOnOffMeshLink();
            return reacted > 0;
        },
        20))
        << "he never gives the player up";
    EXPECT_FALSE(lifted) << "he lifts his arm away from the gramophone";
    EXPECT_FALSE(linked) << "he went down the Warden's chute";
    EXPECT_TRUE(Current("AfterLog/Follow"));
    EXPECT_FALSE(Get<CharacterInteractionReact>("/Engineer/Ghost/Reactions/Wind")->Pending())
        << "his hands hold the gramophone outside the quarters";
    Run(3);
    EXPECT_FALSE(Sounding("GramophoneWind", Object("Gramophone")->Position()));
    EXPECT_GT(glm::distance(GhostAt(), At("/Gramophone/Spot")->Position()), 3);
}

// The gramophone's record starts a second after the use, at its horn, with the needle's drop: together their Medium
// noises are loud enough to be heard; near it the music is lowered, fully within a metre, put back once the player is
// past its reach, and held up through a chase. The speaking tube's shout comes out in the boiler room 1.5 s after a
// use, a Medium noise there each time, and its lid squeals only the first time. The linen room's pipe drips in bursts,
// each heard where it falls.
TEST_F(EngineerGhostTest, TheGramophoneTheSpeakingTubeAndTheDrips) {
    ASSERT_NO_FATAL_FAILURE(Begin(1));
    const Vector3 horn = At("/Gramophone/Horn")->Position();

    EXPECT_EQ(MusicDuck(), 0) << "nothing lowers the music before the record";
    ASSERT_NO_FATAL_FAILURE(UseFrom({-11.5f, 3.4f, 18.2f}, Object("Gramophone"), {-11.5f, 3.9f, 19.4f}));
    Run(0.7f);
    EXPECT_FALSE(Sounding("GramophoneRecord", horn)) << "the record starts at once";
    EXPECT_EQ(MediumNoisesNear(horn), 0);
    ASSERT_TRUE(RunUntil([&] { return Sounding("GramophoneRecord", horn); }, 0.6f)) << "no record";
    EXPECT_GE(MediumNoisesNear(horn), 1) << "the needle and the record are not heard downstairs";
    Stand({-11.5f, 3.4f, 19});
    EXPECT_EQ(MusicDuck(), -80) << "beside it the music is all but gone";
    Stand({-11.5f, 3.4f, 13});
    EXPECT_LT(MusicDuck(), -1);
    EXPECT_GT(MusicDuck(), -80);
    Stand({-11.5f, 3.4f, 19});
    Resolve<IPlayerChaseDetector>()->OnStartChase();
    RunFrames(2);
    EXPECT_EQ(MusicDuck(), 0) << "a chase keeps its music";
    Resolve<IPlayerChaseDetector>()->OnEndChase();
    RunFrames(2);
    EXPECT_EQ(MusicDuck(), -80);
    Stand({10, 3.4f, 4}); // into the loft, past the record's reach
    EXPECT_EQ(MusicDuck(), 0) << "put back past the record's reach";

    const Ref<SceneObject> tube = Object("SpeakingTube");
    const Vector3 mouth = Object("SpeakingTubeMouth")->Position();
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call == 0 ? "the first call" : "the second call");
        ASSERT_NO_FATAL_FAILURE(UseFrom({8.7f, 3.4f, 9.2f}, tube, tube->Position()));
        EXPECT_EQ(Sounding("SpeakingTubeLid", tube->Position()), call == 0) << "the lid squeals the first time only";
        Run(1.2f);
        EXPECT_FALSE(Sounding("SpeakingTubeShout", mouth));
        const int before = MediumNoisesNear(mouth);
        ASSERT_TRUE(RunUntil([&] { return Sounding("SpeakingTubeShout", mouth); }, 0.6f)) << "no shout below";
        EXPECT_TRUE(Sounding("SpeakingTubeWhistle", mouth));
        EXPECT_GT(MediumNoisesNear(mouth), before) << "the call is not heard down there";
        Run(3);
    }

    const Vector3 splash = At("/LeakingPipe/Drip/Splash")->Position();
    Stand({-7, 3.4f, 3.2f});
    int drips = 0;
    bool dripping = false;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        RunFrames(1);
        const bool now = Sounding("PipeDrip", splash, 0.3f);
        drips += now && !dripping ? 1 : 0;
        dripping = now;
    }
    EXPECT_GE(drips, 3) << "the pipe does not drip in bursts";
    EXPECT_LE(drips, 4) << "more than a sound a burst";
}

} // namespace
} // namespace Testing
