/*
 * Tests small scene helpers that tie sounds, navigation obstacles, meshes, a scrolling texture and
 * automatic uses to events and to the start of a game. LoadHelpers loads a test's objects together
 * with HelperBindings, which binds an event provider, a sound journal and a fixed route manager.
 * Control runs from a named event, the scene's start or a game start through the helper to
 * something a test can read, such as a journal line or a use count. Events are found by name, so
 * the name a test raises must match the eventToCheckName in its YAML.
 */
#include "../app/null_services.h"
#include "../ui/ui_test.h"

#include "app/api/routes.h"
#include "cutscenes/scene_scripting.h"
#include "interaction/api/interactable.h"
#include "state/events/checkable_events.h"

#include "platform/navigation/nav_mesh_components.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace Testing {
namespace {

/// Writes every play and stop of a sound with the object it follows.
class SoundJournal final : public Service, public NullAudioProvider {
public:
    // Kept in the order of the calls, so a test can tell a stop before a play from one after it.
    List<std::string> lines;

    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string name, Ref<Transform> transform) override {
        lines.Add("play " + name + " on " + transform->Name());
        return {};
    }
    void StopAll3DSoundOfTransform(Ref<Transform> transform) override { lines.Add("stop " + transform->Name()); }
};

// The current route is 2 until it is set. IsThisCurrentRoute is false for any configuration and
// GetCurrentRouteSC is empty, so a helper can find a match only by comparing an index with
// CurrentRoute().
class OneRoute final : public Service, public virtual IRouteManager {
public:
    int route = 2;
    int CurrentRoute() const override { return route; }
    void SetCurrentRoute(int value) override { route = value; }
    bool IsFreeRoute() const override { return false; }
    void SetMaxDifficultyAchieved(int, int) override {}
    void SetMaxDifficultyAchieved(Ref<RouteConfiguration>, int) override {}
    int GetMaxDifficulty(int) override { return 0; }
    int GetMaxDifficulty(Ref<RouteConfiguration>) override { return 0; }
    std::string GetMedalName(int) override { return {}; }
    std::string GetMedalName(Ref<RouteConfiguration>) override { return {}; }
    bool IsThisCurrentRoute(Ref<RouteConfiguration>) override { return false; }
    Ref<RouteConfiguration> GetCurrentRouteSC() override { return {}; }
};

/// Counts the uses of its interactable.
class CountUses final : public ::Tolbarrows::Game::Interaction::OnInteract {
public:
    COMPONENT(CountUses, OnInteract);
    int uses = 0;
    Task<> DoOnInteract(CancellationToken) override {
        ++uses;
        co_return;
    }
};

class HelperBindings final : public Installer {
public:
    COMPONENT(HelperBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<IAudioProvider>().To<SoundJournal>();
        container.Bind<IRouteManager>().To<OneRoute>();
    }
};

class SceneScriptingTest : public UiTest {
protected:
    // `roots` is appended after the object with the bindings, so its entries must start at the top
    // level of the list.
    void LoadHelpers(const std::string& roots) { LoadUi("", "- {name: More, components: [HelperBindings]}\n" + roots); }
    Ref<ICheckableSimpleEvent> EventNamed(const std::string& name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }
    // The cast to a reference throws if the bound audio service is not the journal, so a wrong
    // binding cannot pass for an empty list.
    List<std::string>& Sounds() { return dynamic_cast<SoundJournal&>(*Resolve<IAudioProvider>()).lines; }
};

TEST_F(SceneScriptingTest, EventDrivenSoundsPlayAndStopOnTheirTransformAndOnlyDuringAGameWhenAskedTo) {
    LoadHelpers(R"(
- name: Radio
  components: [{PlayOrStopSoundOnAchieveOrFailCheckableEvent: {soundName: Static, eventToCheckName: Quiet, inverseEnabled: true}}]
- name: Drip
  components: [{PlaySoundAndFollowOnAchieveCheckableEvent: {soundName: Drop, eventToCheckName: Leak, customTransform: /Pipe}}]
- name: Bell
  components: [{PlaySoundAndFollowOnAchieveCheckableEvent: {soundName: Ring, eventToCheckName: Ring, stopSoundsInTheSameTransform: false}}]
- name: Hum
  components: [{PlaySoundAndFollowOnAchieveCheckableEventWithGameStarterEvents: {soundName: Hum, eventToCheckName: Power, playOnStart: true}}]
- name: Pipe
)");
    // Radio sets inverseEnabled, so a failed event plays its sound and an achieved one stops it.
    EventNamed("Quiet")->Fail();
    EventNamed("Quiet")->Achieve();
    // Drip sends its sound to /Pipe and stops the pipe's sounds before each play, so two events
    // give stop, play, stop, play. Bell switches that stop off and leaves two plays in a row.
    EventNamed("Leak")->Achieve();
    EventNamed("Leak")->Achieve();
    EventNamed("Ring")->Achieve();
    EventNamed("Ring")->Achieve();
    EXPECT_EQ(Sounds(),
              (List<std::string>{"play Static on Radio", "stop Radio", "stop Pipe", "play Drop on Pipe", "stop Pipe",
                                 "play Drop on Pipe", "play Ring on Bell", "play Ring on Bell"}));

    Sounds().Clear();
    // Replaces the sound's name only: the event that triggers the bell is still called Ring.
    Get<PlaySoundAndFollowOnAchieveCheckableEvent>("/Bell")->SetStringValue("Chime");
    EventNamed("Ring")->Achieve();
    EventNamed("Power")->Achieve();
    EXPECT_EQ(Sounds(), (List<std::string>{"play Chime on Bell"})) << "no game has started for the hum";

    Sounds().Clear();
    // The expected lines are two pairs of stop and play: one for the start itself, through
    // playOnStart, and one for Power during the game. Power after EndGame adds nothing.
    Resolve<IGameRestarter>()->StartGame();
    EventNamed("Power")->Achieve();
    Resolve<IGameRestarter>()->EndGame();
    EventNamed("Power")->Achieve();
    EXPECT_EQ(Sounds(), (List<std::string>{"stop Hum", "play Hum on Hum", "stop Hum", "play Hum on Hum"}));
}

TEST_F(SceneScriptingTest, ObstaclesFollowTheirEventsAndATextureScrollsOnlyVertically) {
    // The scroll changes the material asset itself, so the test provides one of its own and reads
    // the offset back from the same path.
    Content::Provide("data/test_river.yaml", "type: Material\ncolor: \"#3060a0\"\n");
    LoadHelpers(R"(
- name: Door
  components:
    - {NavMeshObstacle: {carving: false}}
    - {EnableOrDisableCarveOnAchieveOrFailCheckableEvent: {eventToCheckName: Shut, obstacle: .}}
- name: Crate
  components:
    - NavMeshObstacle
    - {EnableOrDisableNavMeshObstacleOnAchieveCheckableEvent: {eventToCheckName: Moved, navMeshObstacle: ., stateToApply: false}}
- name: River
  components: [{AnimateUVs: {riversMat: data/test_river, y: 0.4}}]
)");
    const Ref<NavMeshObstacle> door = Get<NavMeshObstacle>("/Door");
    // The door starts with carving off, so the first check fails if the event is ignored.
    EventNamed("Shut")->Achieve();
    EXPECT_TRUE(door->Carving());
    EventNamed("Shut")->Fail();
    EXPECT_FALSE(door->Carving());
    // stateToApply is the state for an achieved event; a failed one applies the opposite, which
    // brings the crate's obstacle back.
    EventNamed("Moved")->Achieve();
    EXPECT_FALSE(Get<NavMeshObstacle>("/Crate")->IsEnabled());
    EventNamed("Moved")->Fail();
    EXPECT_TRUE(Get<NavMeshObstacle>("/Crate")->IsEnabled());

    Run(2);
    const Vector2 offset = Content::Load<Material>("data/test_river")->textureOffset;
    EXPECT_EQ(offset.x, 0);
    // The offset is the clock times the speed, less its whole part: at 4 s, 4 × 0.4 = 1.6 leaves
    // 0.6. It follows Time::Now(), not the two seconds run here.
    EXPECT_NEAR(offset.y, std::fmod(Time::Now() * 0.4f, 1.0f), 0.01f);
    EXPECT_GT(offset.y, 0) << "the scroll wraps below one";
}

TEST_F(SceneScriptingTest, TwoMeshesShuffledOverFiveContainersAlternateFromTheFirst) {
    std::string containers;
    for (int index = 0; index < 5; ++index)
        containers += Format("- {{name: C{0}, children: [{{name: Shell, components: [MeshRenderer]}}]}}\n", index);
    LoadHelpers(containers + R"(
- name: Props
  components: [{ChangeRandomMeshOnStart: {meshes: [models/crate.glb#crate, models/barrel.glb#barrel], meshContainers: [/C0, /C1, /C2, /C3, /C4]}}]
)");
    // Which mesh comes first is random, so containers are compared with each other and no mesh is
    // named. Handing out two meshes in turn gives X Y X Y X: 0, 2 and 4 share one, 1 and 3 the
    // other.
    List<Ref<Mesh>> given;
    for (int index = 0; index < 5; ++index)
        given.Add(Get<MeshRenderer>("/C" + std::to_string(index) + "/Shell")->GetMesh());
    // A missing mesh would also differ from a present one, so both must exist before the next
    // check means anything.
    EXPECT_TRUE(given[0] && given[1]);
    EXPECT_NE(given[0], given[1]);
    EXPECT_EQ(given[2], given[0]);
    EXPECT_EQ(given[4], given[0]);
    EXPECT_EQ(given[3], given[1]);
}

TEST_F(SceneScriptingTest, ARouteUseWaitsRealTimeThroughAPauseAndOtherRoutesUseNothing) {
    // Index 2 is the route that OneRoute reports and index 3 is not, so Hatch should be used and
    // Gate left alone.
    Content::Provide("data/test_routes.yaml", "Second: {type: RouteConfiguration, routeIndex: 2}\n"
                                              "Third: {type: RouteConfiguration, routeIndex: 3}\n");
    LoadHelpers(R"(
- name: Hatch
  components:
    - Interactable
    - CountUses
    - {InteractInteractableByRouteOnStartGame: {delay: 1, routes: [data/test_routes#Second]}}
- name: Gate
  components:
    - Interactable
    - CountUses
    - {InteractInteractableByRouteOnStartGame: {delay: 1, routes: [data/test_routes#Third]}}
)");
    // The pause begins before the game does, so the whole delay passes inside it and a wait on
    // paused game time would not end.
    Await(Pause().PauseGame(false, {}));
    Resolve<IGameRestarter>()->StartGame();
    // The two runs look at 0.8 s and 1.2 s, either side of the 1 s delay.
    Run(0.8f);
    EXPECT_EQ(Get<CountUses>("/Hatch")->uses, 0);
    Run(0.4f);
    EXPECT_EQ(Get<CountUses>("/Hatch")->uses, 1) << "after a second of real time, paused or not";
    EXPECT_EQ(Get<CountUses>("/Gate")->uses, 0);
    Pause().UnpauseGame(true);
}

} // namespace
} // namespace Testing
