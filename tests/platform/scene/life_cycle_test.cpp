/*
 * Pins down when components receive their hooks, and what becomes of objects and tasks when
 * something is destroyed, a scene unloads or the engine shuts down. `Probe` writes its hooks to
 * the shared `journal`, which tests compare with the expected order. `Waiter` and `Survivor` count
 * in static members how their tasks end, and `Maker` creates objects from several contexts to show
 * which scene they join. This static state outlives a single test, so it has to be reset before
 * use.
 */
#include "support/engine_test.h"

namespace Testing {
namespace {

std::vector<std::string> journal;

/// Writes each hook it receives into the journal.
class Probe : public Component {
public:
    COMPONENT(Probe, Component, FIELD(label), FIELD(other));

    std::string label;
    Ref<Probe> other;
    Event<> OnPoke;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& hook) { journal.push_back(label + "." + hook); }
};

/// Destroys its object from the inside, in the ways that game code does.
class SelfDestroyer : public Component {
public:
    // 0 destroys the owner in `Start`, 1 in the handler of a `Probe` event, and any other value in
    // a running task.
    COMPONENT(SelfDestroyer, Component, FIELD(mode));

    int mode = 0;
    bool destroyHookRan = false;
    Ref<Probe> target;

    void Start() override {
        if (mode == 0)
            Owner().Destroy();
        else if (mode == 1) {
            target = Find<Probe>();
            target->OnPoke.Subscribe(this, &SelfDestroyer::HandlePoke);
        } else
            Detach(DieMidway());
    }
    void HandlePoke() { Owner().Destroy(); }
    Task<> DieMidway() {
        // The object goes at the end of this frame, during the first wait, so the lines after both
        // waits run when it is already gone. Destroying an object does not cancel its task, unlike
        // unloading its scene.
        Owner().Destroy();
        co_await Wait::NextFrame();
        co_await Wait::NextFrame();
        journal.push_back("ran on after destruction");
        // The memory is still ours, although the object is gone for the game.
        journal.push_back(IsDestroyed() ? "destroyed" : "alive");
    }
    void OnDestroy() override { destroyHookRan = true; }
};

struct LifeCycleTest : EngineTest {
    // GoogleTest builds a new fixture for each test, so the global journal starts empty every
    // time.
    LifeCycleTest() { journal.clear(); }
};

TEST_F(LifeCycleTest, ALoadAwakesAllThenEnablesAllThenStartsBeforeTheFirstUpdate) {
    Load(R"(
- name: A
  components: [{Probe: {label: a, other: /B}}]
- name: B
  components: [{Probe: {label: b}}]
  children:
    - {name: Dark, active: false, components: [{Probe: {label: dark}}]}
)");
    // The frame of the load goes on to its updates.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "a.Start", "b.Start",
                                                 "a.Update", "b.Update"}));
    EXPECT_EQ(Get<Probe>("/A")->other, Get<Probe>("/B"));
    journal.clear();
    RunFrames();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Update"}));

    journal.clear();
    // The load left Dark asleep because it was inactive. Its first activation runs `Awake` and
    // `OnEnable` before `SetActive` returns, while `Start` is left for a frame.
    At("/B/Dark")->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"dark.Awake", "dark.OnEnable"})) << "inside the call";
    At("/B")->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"dark.Awake", "dark.OnEnable", "b.OnDisable", "dark.OnDisable"}));
    journal.clear();
    RunFrames();
    // `dark.Start` is missing because Dark was switched off through its parent before a frame
    // could start it.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update"}));

    const Ref<Probe> a = Get<Probe>("/A");
    // Both hooks run inside the calls, without a frame between them, and `Awake` is not repeated.
    a->EnableComponent(false);
    a->EnableComponent(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifeCycleTest, DestructionWaitsForTheEndOfTheFrameAndRunsEveryHookFirst) {
    Load(R"(
- name: Parent
  components: [{Probe: {label: parent}}]
  children: [{name: Child, components: [{Probe: {label: child}}]}]
)");
    const Ref<SceneObject> parent = At("/Parent");
    const Ref<Probe> child = Get<Probe>("/Parent/Child");
    journal.clear();
    // The objects still get their updates in the frame that ends them. The closing hooks then go
    // out in phases, every `OnDisable` before the first `OnDestroy`, with the parent ahead of the
    // child in both.
    parent->Destroy();
    EXPECT_TRUE(parent) << "still there until the frame ends";
    RunFrames();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.Update", "child.Update", "parent.OnDisable", "child.OnDisable",
                                                 "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_THROW((void)child->label, MissingReference);

    const Ref<SceneObject> later = SceneObject::Create("Later");
    later->Destroy(0.5f);
    // 0.4 is short of the 0.5 second delay; the further 0.2 brings the total to 0.6 and past it.
    Run(0.4f);
    EXPECT_TRUE(later);
    Run(0.2f);
    EXPECT_FALSE(later);
}

TEST_F(LifeCycleTest, AnObjectMayDestroyItselfInItsCallbackInARaiseOrInItsTask) {
    Load(R"(
- {name: InCallback, components: [{SelfDestroyer: {mode: 0}}]}
- {name: InRaise, components: [{Probe: {label: raised}}, {SelfDestroyer: {mode: 1}}]}
- {name: InTask, components: [{SelfDestroyer: {mode: 2}}]}
)");
    const Ref<SelfDestroyer> inRaise = Get<SelfDestroyer>("/InRaise");
    Get<Probe>("/InRaise")->OnPoke();
    // By now the object has been told to go but still exists until the frame ends, so `HandlePoke`
    // calls `Destroy` a second time. A repeated call has to be harmless.
    Get<Probe>("/InRaise")->OnPoke();
    RunFrames(4);
    EXPECT_FALSE(Scenes::FindObject("/InCallback"));
    EXPECT_FALSE(Scenes::FindObject("/InRaise"));
    EXPECT_FALSE(Scenes::FindObject("/InTask"));
    EXPECT_FALSE(inRaise);
    EXPECT_THAT(journal, testing::Contains("ran on after destruction"));
    EXPECT_THAT(journal, testing::Contains("destroyed"));
}

TEST_F(LifeCycleTest, AComponentAddedAtRunTimeWakesAtOnce) {
    const Ref<SceneObject> object = SceneObject::Create("Made");
    const Ref<Probe> probe = object->Add<Probe>();
    // The label is still empty, so the entries begin with a dot. `Add` runs both hooks before it
    // returns, which makes a field assigned afterwards too late for them.
    EXPECT_EQ(journal, (std::vector<std::string>{".Awake", ".OnEnable"}));
    RunFrames();
    EXPECT_EQ(journal, (std::vector<std::string>{".Awake", ".OnEnable", ".Start", ".Update"}));
    probe->DestroyComponent();
    RunFrames();
    EXPECT_FALSE(probe);
    EXPECT_TRUE(object);
    EXPECT_FALSE(object->Find<Probe>());
}

/// Work that waits on every kind of thing, to be cut short by the end of its scene.
class Waiter : public Component {
public:
    COMPONENT(Waiter, Component);

    static inline CompletionSource<> never;
    // Set by `Survivor::Start`, so a scene with a `Survivor` must be loaded before a `Waiter`
    // starts.
    static inline Task<> otherScenesTask;
    static inline int guardsRun = 0;
    static inline int resumed = 0;

    void Start() override {
        Detach(OnTime());
        Detach(OnSource());
        Detach(OnOther());
        Detach(OnNested());
        Detach(OnTween());
    }
    Task<> OnTween() {
        // The guard runs however the coroutine ends, also when it is cancelled during the wait,
        // while `resumed` grows just when the wait completes. Together the two counters tell a
        // cancelled task from a finished one.
        const ScopeGuard guard([] { ++guardsRun; });
        co_await Tweens::Move(&Owner(), Vector3(10, 0, 0), 100).Finished();
        ++resumed;
    }
    Task<> OnTime() {
        const ScopeGuard guard([] { ++guardsRun; });
        co_await Wait::Seconds(100);
        ++resumed;
    }
    Task<> OnSource() {
        const ScopeGuard guard([] { ++guardsRun; });
        co_await never;
        ++resumed;
    }
    Task<> OnOther() {
        const ScopeGuard guard([] { ++guardsRun; });
        co_await otherScenesTask;
        ++resumed;
    }
    Task<> OnNested() {
        const ScopeGuard guard([] { ++guardsRun; });
        // Begins another `OnTime` with a guard of its own, so one `Waiter` accounts for six
        // guards: five from the tasks in `Start` and this one.
        co_await OnTime();
        ++resumed;
    }
};

/// A task of another scene, which the end of the first must not touch.
class Survivor : public Component {
public:
    COMPONENT(Survivor, Component);
    static inline int finished = 0;
    void Start() override { Waiter::otherScenesTask = Wait(); }
    Task<> Wait() {
        // Before `::`, C++ looks up only namespaces, types and templates of types, so the member
        // function `Wait` does not hide the `Wait` that `Seconds` belongs to.
        co_await Wait::Seconds(1);
        ++finished;
    }
};

TEST_F(LifeCycleTest, AnUnloadedScenesTasksEndAsCancelledWithTheirGuards) {
    Waiter::never = {};
    Waiter::guardsRun = Waiter::resumed = Survivor::finished = 0;
    Load("- {name: Keeper, components: [Survivor]}", "Keep");
    Load("- {name: Busy, components: [Waiter]}", "Busy");
    const int live = Tasks::LiveCount();
    EXPECT_GE(live, 6);
    Await(Scenes::Unload("Busy"));
    EXPECT_EQ(Waiter::guardsRun, 6);
    EXPECT_EQ(Waiter::resumed, 0);
    // `OnSource` was waiting on this when its scene was unloaded; completing it now must not wake
    // the cancelled task.
    Waiter::never.TrySetResult();
    Run(2);
    EXPECT_EQ(Waiter::resumed, 0);
    EXPECT_EQ(Survivor::finished, 1) << "the other scene's task goes on";
}

TEST_F(LifeCycleTest, ExitWithWorkPendingEndsItCleanly) {
    Waiter::never = {};
    Waiter::guardsRun = 0;
    Load("- {name: Keeper, components: [Survivor]}", "Keep");
    Load("- {name: Busy, components: [Waiter]}", "Busy");
    const Ref<SceneObject> kept = SceneObject::Create("Kept");
    kept->KeepAcrossLoads();
    kept->Add<Waiter>();
    // Lets the `Waiter` on the kept object reach its `Start`. Its six tasks and the six of Busy
    // make up the 12 guards expected after the shutdown.
    RunFrames();
    Shutdown();
    EXPECT_EQ(Waiter::guardsRun, 12);
    EXPECT_EQ(Tasks::LiveCount(), 0);
}

TEST_F(LifeCycleTest, ObjectsKeptAcrossLoadsSurviveASingleLoad) {
    Load("- {name: First, components: [{Probe: {label: first}}]}", "One");
    const Ref<SceneObject> kept = SceneObject::Create("Kept");
    kept->Add<Probe>()->label = "kept";
    kept->KeepAcrossLoads();
    Content::Provide("scenes/Two.yaml", "- {name: Second}");
    Await(Scenes::Load("Two"));
    EXPECT_FALSE(Scenes::FindObject("/First"));
    EXPECT_TRUE(kept);
    EXPECT_TRUE(Scenes::FindObject("/Second"));
    EXPECT_EQ(Scenes::Active()->Name(), "Two");
}

/// Makes copies without a parent in each way that game code does: in a hook, in its task and in a handler.
class Maker : public Component {
public:
    COMPONENT(Maker, Component, FIELD(original));

    Ref<SceneObject> original;
    Event<> OnAsk;

    void Awake() override {
        // In the test, Launcher is the active scene while the level loads, so the copy has to take
        // its scene from this component and not from the active one.
        Instantiate(original);
        OnAsk.Subscribe(this, &Maker::Make);
    }
    void Start() override { Detach(MakeLater()); }
    Task<> MakeLater() {
        co_await Wait::NextFrame();
        SceneObject::Create("Made in a task");
    }
    void Make() { Instantiate(original); }
    /// Called from outside the level: what it makes before its first wait is still the level's.
    Task<> MakeAtOnce() {
        SceneObject::Create("Made as the task began");
        co_return;
    }
};

TEST_F(LifeCycleTest, WhatAComponentMakesWithoutAParentJoinsItsSceneAndEndsWithIt) {
    Load("- {name: Launcher}", "Launcher");
    const Ref<Scene> level = Load(R"(
- {name: Original}
- {name: Maker, components: [{Maker: {original: /Original}}]}
)",
                                  "Level");
    ASSERT_EQ(Scenes::Active()->Name(), "Launcher") << "the level is added, as the game adds it";
    RunFrames(2);
    // The test raises the event from outside any component, yet the copy must join the level,
    // because the handler belongs to `Maker`.
    Get<Maker>("/Maker")->OnAsk();
    Await(Get<Maker>("/Maker")->MakeAtOnce());
    const auto names = [](const Ref<Scene>& scene) {
        std::vector<std::string> found;
        for (const Ref<SceneObject>& root : scene->Roots())
            found.push_back(root->Name());
        return found;
    };
    // The first two come from the file. Then follow the copy made in `Awake`, the object from
    // `MakeLater`, the copy made by `OnAsk` and the object from `MakeAtOnce`.
    EXPECT_EQ(names(level), (std::vector<std::string>{"Original", "Maker", "Original", "Made in a task", "Original",
                                                      "Made as the task began"}));
    EXPECT_EQ(names(Scenes::Get("Launcher")), std::vector<std::string>{"Launcher"});
    // Code that runs for no object still fills the active scene.
    SceneObject::Create("Made by the test");
    EXPECT_EQ(names(Scenes::Get("Launcher")), (std::vector<std::string>{"Launcher", "Made by the test"}));
    Await(Scenes::Unload("Level"));
    // The copies are also called Original, so finding nothing shows that they ended with the level
    // too.
    EXPECT_EQ(Scenes::FindObject("/Original"), nullptr);
}

} // namespace
} // namespace Testing
