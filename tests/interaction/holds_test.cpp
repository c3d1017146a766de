/*
 * Covers uses that take time or branch: holds that fill a bar, objects that need several hits,
 * delayed resets, sets uncovered place by place, camera close-ups, and gates or managers that pass
 * a use on to others. HoldTestBindings swaps the canvas root, the audio and the input controls, so
 * the code under test works on this level's bar, sound list and telescope view. LoadWith puts
 * these into the level; a test then selects, interacts and advances time itself. Counting
 * components on the objects collect the results. Tests that load several levels in a loop call
 * Restart after each.
 */
#include "app/null_services.h"
#include "interaction/api/triggers.h"
#include "interaction/core/holds.h"
#include "interaction/core/interactable_variants.h"
#include "interaction/core/progressables.h"
#include "interaction/selection/selectable.h"
#include "interaction/support/hud_world.h"
#include "platform/canvas/graphic.h"
#include "platform/render/camera.h"
#include "player/camera.h"

namespace Testing {

using namespace Tolbarrows::Game::Interaction;

/// The sounds started and stopped, in order, as "play NAME" and "stop NAME".
class HoldAudio final : public Service, public NullAudioProvider {
public:
    std::vector<std::string> calls;
    Shared<IAudioResult> Play3DSoundAtTransform(std::string name, Ref<Transform>) override {
        calls.push_back("play " + name);
        // There is no real sound behind the call, so the caller gets no result object to work
        // with.
        return nullptr;
    }
    Shared<IAudioResult> Stop3DSoundOfTransform(std::string name, Ref<Transform>) override {
        calls.push_back("stop " + name);
        return nullptr;
    }
};

/// The HUD with its one hold bar.
class HoldCanvas final : public Service, public virtual ::Tolbarrows::Views::ICanvasRoot {
public:
    Ref<Image> bar;
    List<Ref<View>> GameViews() const override { return {}; }
    Ref<RectTransform> CenterPoint() const override { return {}; }
    Ref<Image> HoldingInteractionImage() const override { return bar; }
    Ref<Image> HudsImage() const override { return {}; }
    Ref<Engine::Canvas> Canvas() const override { return {}; }
    void HideCenterPoint() override {}
    void ShowCenterPoint() override {}
};

/// After the player's bindings: the hold bar, the input views, the checkable events and the sounds.
class HoldTestBindings final : public Installer {
public:
    Ref<Image> bar;
    List<Ref<View>> gameInputViews;
    // Both fields are filled from the scene text, which names the bar and the telescope by path.
    COMPONENT(HoldTestBindings, Installer, FIELD(bar), FIELD(gameInputViews));

    void InstallBindings(Container& container) override {
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Rebind<IAudioProvider>().To<HoldAudio>();
        // The factories capture copies of the references, not the installer itself, so they do not
        // depend on its lifetime when they run later.
        const Ref<Image> image = bar;
        // The canvas root is no scene component and cannot be given its bar in the level text, so
        // the factory creates it and hands the bar over.
        container.Rebind<::Tolbarrows::Views::ICanvasRoot>().FromFactory([image](Container&) {
            auto root = MakeShared<HoldCanvas>();
            root->bar = image;
            return Shared<Object>(root);
        });
        const List<Ref<View>> views = gameInputViews;
        container.Rebind<::Tolbarrows::Game::Input::IGameInputControllerManager>().FromFactory([views](Container&) {
            auto controls = MakeShared<ControlsWithViews>();
            controls->views = views;
            return Shared<Object>(controls);
        });
    }
};

/// Counts the runs of the reactions of its object; each ends at once.
class CountingReaction final : public OnInteract {
public:
    int runs = 0;
    COMPONENT(CountingReaction, OnInteract);
    Task<> DoOnInteract(CancellationToken) override {
        ++runs;
        co_return;
    }
};

/// Counts the hits it was told of.
class CountingHit final : public Component, public virtual IHitInteractableConsequence {
public:
    int hits = 0;
    COMPONENT(CountingHit, Component);
    Task<> OnHitInteractable(CancellationToken) override {
        ++hits;
        co_return;
    }
};

/// A capture device the test says is done or not, whose resets are counted.
class TestCapturer final : public Component, public virtual ICapturer, public virtual IOnReset {
public:
    // Set from the level text, so a case decides before loading whether the device reports a
    // catch.
    bool done = false;
    int resets = 0;
    COMPONENT(TestCapturer, Component, FIELD(done));
    bool CaptureDone() const override { return done; }
    void TryCapture() override {}
    void DOReset() override { ++resets; }
};

/// The telescope controls: showing and hiding are counted, and `Leave` raises `OnLeave`.
class TestTelescope final : public View, public virtual ::Tolbarrows::Game::Input::ITelescopeInputView {
public:
    int shows = 0;
    int hides = 0;
    // The using lines below keep the other Show and Hide overloads of View reachable; the two
    // overrides in this class would otherwise hide them by name.
    COMPONENT(TestTelescope, View);
    using View::Hide;
    using View::Show;
    Task<> Show(CancellationToken) override {
        ++shows;
        co_return;
    }
    Task<> Hide(CancellationToken) override {
        ++hides;
        co_return;
    }
    // Raises the event that ends a close-up, standing in for the player pressing the control.
    void Leave() override { OnLeave(); }
};

namespace {

class HoldsTest : public PlayerTest {
protected:
    Ref<Image> bar;

    // Puts the bindings and the HUD in front of the test's own objects. It does not start the
    // player's life; tests that need a living player do that themselves afterwards.
    void LoadWith(const std::string& level) {
        LoadLevel(R"(
- name: HoldBindings
  components: [HoldTestBindings: {bar: /HUD/Holding, gameInputViews: [/HUD/Telescope]}]
- name: HUD
  components: [RectTransform, Canvas]
  children:
    - {name: Holding, components: [RectTransform, {Image: {type: Filled, fillAmount: 0}}]}
    - {name: Telescope, components: [RectTransform, CanvasGroup, TestTelescope]}
)" + level);
        bar = Get<Image>("/HUD/Holding");
    }
    // Returns the list in call order, so comparing it as a whole also catches a sound started or
    // stopped once too often.
    std::vector<std::string>& Sounds() const { return Resolve<IAudioProvider>().As<HoldAudio>()->calls; }
    Ref<ICheckableSimpleEvent> Event(const std::string& name) const {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }
};

// Shared by the two tests of the 5 s hold. The last component achieves Knocked when a hold that
// had begun is cancelled, which makes the cancellation visible.
const std::string wheel = R"(
- name: Wheel
  position: [0, 1, 2]
  components:
    - BoxCollider: {size: 0.4}
    - Selectable: {itemName: wheel}
    - InteractableHoldTime: {holdingTime: 5, audioName: Squeal}
    - CountingReaction
    - AchieveCheckableEventOnCancelHoldInteraction: {checkableEventToCheck: Knocked}
)";

TEST_F(HoldsTest, AFiveSecondHoldCompletesOnceAndAPauseDelaysIt) {
    LoadWith(wheel);
    const auto hold = Get<InteractableHoldTime>("/Wheel");
    const auto selectable = Get<Selectable>("/Wheel");
    const auto reaction = Get<CountingReaction>("/Wheel");
    int begun = 0;
    hold->OnInteractionBegin.Subscribe(&listener, [&] { ++begun; });
    selectable->Select();
    const Task<bool> use = hold->Interact({});
    Run(2);
    // The bar eases out: 2 s of 5 fill 1 - 0.6² of it.
    EXPECT_NEAR(bar->FillAmount(), 0.64f, 0.03f);
    // With the scale at 0 the 3 s below add no game time, so the bar has to stay where 2 s had
    // brought it.
    Time::SetScale(0);
    Run(3);
    EXPECT_NEAR(bar->FillAmount(), 0.64f, 0.03f) << "a paused game holds the bar";
    Time::SetScale(1);
    // Game time is now 2 + 2.8 = 4.8 s, just short of the 5 s; the next step takes it to 5.2 s.
    Run(2.8f);
    EXPECT_EQ(reaction->runs, 0) << "5 s of game time have not passed yet";
    Run(0.4f);
    EXPECT_EQ(reaction->runs, 1);
    EXPECT_EQ(bar->FillAmount(), 0);
    EXPECT_TRUE(Await(use));
    // No stop is recorded, so completing a hold, unlike cancelling it, leaves the sound to itself.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"play Squeal"}));

    // The completed hold stays stored: a further use begins but starts nothing until the object is unselected.
    EXPECT_TRUE(Await(hold->Interact({})));
    // Longer than a whole hold, so one that had started by mistake would have finished and raised
    // the count to 2.
    Run(6);
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(reaction->runs, 1);
    int cancelled = 0;
    hold->OnCancelHoldInteraction.Subscribe(&listener, [&] { ++cancelled; });
    // Unselecting clears the stored hold and tells the listeners of a cancel, although that hold
    // had long been completed.
    selectable->Unselect();
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(Event("Knocked")->Achieved()) << "the second begin armed the consequence";
    // Selected anew, the object accepts a full hold again: after 5.2 s the reaction has run a
    // second time.
    selectable->Select();
    const Task<bool> again = hold->Interact({});
    Run(5.2f);
    EXPECT_EQ(reaction->runs, 2);
    EXPECT_TRUE(Await(again));
}

TEST_F(HoldsTest, LookingAwayEmptiesTheBarStopsTheSoundAndRunsNoReaction) {
    LoadWith(wheel);
    const auto hold = Get<InteractableHoldTime>("/Wheel");
    const auto selectable = Get<Selectable>("/Wheel");
    // A plain unselection, with no begin before it, runs no cancel consequence.
    selectable->Select();
    selectable->Unselect();
    EXPECT_FALSE(Event("Knocked")->Achieved());

    selectable->Select();
    const Task<bool> use = hold->Interact({});
    Run(2);
    // Cancels after 2 of the 5 s. The bar must be empty at once, without a frame in between.
    selectable->Unselect();
    EXPECT_EQ(bar->FillAmount(), 0);
    EXPECT_TRUE(Await(use)) << "a cancelled hold still answers true, so nothing takes it into the hand";
    // Together with the 2 s before, this goes past the 5 s at which the hold would have completed.
    Run(4);
    EXPECT_EQ(Get<CountingReaction>("/Wheel")->runs, 0);
    EXPECT_EQ(bar->FillAmount(), 0);
    // The first stop belongs to the plain unselection at the start, which stops the sound without
    // one having been played. The other two entries are the hold and its cancellation.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"stop Squeal", "play Squeal", "stop Squeal"}));
    EXPECT_TRUE(Event("Knocked")->Achieved());

    // Each begin is answered once: the next cancel without a begin runs nothing.
    Event("Knocked")->Fail();
    // Knocked was failed just before, so it could be seen to come back if this selection without a
    // begin ran the consequence.
    selectable->Select();
    selectable->Unselect();
    EXPECT_FALSE(Event("Knocked")->Achieved());
}

TEST_F(HoldsTest, ACompletedHoldThatDisablesUnselectsAndTheUnconditionalUseNeedsNoBar) {
    LoadWith(R"(
- name: Wheel
  position: [0, 1, 2]
  components:
    - BoxCollider: {size: 0.4}
    - Selectable: {itemName: wheel}
    - InteractableHoldTime: {holdingTime: 1, audioName: Squeal, disableOnInteract: true}
    - CountingReaction
    - AchieveCheckableEventOnCancelHoldInteraction: {checkableEventToCheck: Knocked}
)");
    const auto hold = Get<InteractableHoldTime>("/Wheel");
    const auto selectable = Get<Selectable>("/Wheel");
    selectable->Select();
    const Task<bool> use = hold->Interact({});
    Run(1.2f);
    EXPECT_TRUE(Await(use));
    EXPECT_EQ(Get<CountingReaction>("/Wheel")->runs, 1);
    // The object disables itself on completion and drops its selection with that, which is the
    // unselection that achieves Knocked.
    EXPECT_FALSE(selectable->Selected());
    EXPECT_FALSE(hold->Enabled());
    EXPECT_TRUE(Event("Knocked")->Achieved()) << "the unselection of the completion cancels what that use armed";

    // Works although the object is disabled by now. The limit of 0.1 s is far below the holding
    // time of 1 s, so the reaction must have come without a hold.
    EXPECT_TRUE(Await(hold->InteractWithoutCondition({}), 0.1f));
    EXPECT_EQ(Get<CountingReaction>("/Wheel")->runs, 2);
    EXPECT_EQ(bar->FillAmount(), 0);
}

TEST_F(HoldsTest, SeveralHitsPlayTheirConsequencesUntilTheLastRunsTheResponse) {
    struct Case {
        int hitsToInteract;
        // Running totals, not single results: {0, 0, 1, 1, 1, 2} means that the third and the
        // sixth use ran the response.
        std::vector<int> responsesAfterEachUse;
    };
    // With 3 hits needed, uses 1 and 2 are hits, use 3 responds, and the count starts over for
    // uses 4 to 6. With 1 or 0 needed, both uses respond at once and no hit is played.
    for (const Case& test : {Case{3, {0, 0, 1, 1, 1, 2}}, Case{1, {1, 2}}, Case{0, {1, 2}}}) {
        SCOPED_TRACE(test.hitsToInteract);
        // Format reads single braces as placeholders, so the braces that belong to the level text
        // are doubled.
        LoadWith(Format(R"(
- name: Chest
  components:
    - InteractableSeveralHits: {{hitsToInteract: {0}}}
    - CountingReaction
    - CountingHit
  children:
    - {{name: Planks, components: [CountingHit]}}
    - {{name: Stored, active: false, components: [CountingHit]}}
)",
                        test.hitsToInteract));
        const auto chest = Get<InteractableSeveralHits>("/Chest");
        int hitsExpected = 0;
        for (std::size_t use = 0; use < test.responsesAfterEachUse.size(); ++use) {
            const int before = Get<CountingReaction>("/Chest")->runs;
            // Even uses go through Interact and odd ones through InteractWithoutCondition, which
            // shows that both advance the same hit counter.
            EXPECT_TRUE(Await(use % 2 ? chest->InteractWithoutCondition({}) : chest->Interact({})));
            const int responses = Get<CountingReaction>("/Chest")->runs;
            EXPECT_EQ(responses, test.responsesAfterEachUse[use]) << "use " << use;
            // A use without a new response must have been a hit. In the first case that makes 4
            // hits in 6 uses.
            if (responses == before)
                ++hitsExpected;
        }
        EXPECT_EQ(Get<CountingHit>("/Chest")->hits, hitsExpected);
        EXPECT_EQ(Get<CountingHit>("/Chest/Planks")->hits, hitsExpected) << "active children are hit too";
        // The inactive child carries the same component and must not be told of the hits.
        EXPECT_EQ(Get<CountingHit>("/Chest/Stored")->hits, 0);
        // Ends this case's level, so that the next one can load objects with the same names and
        // fresh counters.
        Restart();
    }
}

TEST_F(HoldsTest, BeginReactionsFollowTheBarAndPickTheNearest) {
    LoadWith(R"(
- name: Wheel
  position: [0, 1, 2]
  components:
    - BoxCollider: {size: 0.4}
    - Selectable: {itemName: wheel}
    - InteractableHoldTime: {holdingTime: 2}
    - RotateObjectOnHoldingInteractionBegin: {objectTransform: /Wheel/Rim, finalRotation: [0, 0, 90]}
    - MoveObjectOnHoldingInteractionBegin: {objectTransform: /Wheel/Stem, finalTransform: /Wheel/Out}
    - ActiveClosestToPlayerObjectOnInteractionBegin: {objetcsToCheckClosest: [/Left, /Right, /Far]}
    - PlaySoundOnInteractionBegin: {audioName: Squeak, noiseIntensity: Weak}
  children:
    - {name: Rim}
    - {name: Stem}
    - {name: Out, position: [0, 0, 1]}
- {name: Left, position: [-2, 0.7, 0], active: false}
- {name: Right, position: [2, 0.7, 0], active: false}
- {name: Far, position: [9, 0.7, 0], active: false}
)");
    const auto hold = Get<InteractableHoldTime>("/Wheel");
    const auto selectable = Get<Selectable>("/Wheel");
    selectable->Select();
    const Task<bool> use = hold->Interact({});
    EXPECT_TRUE(At("/Left")->ActiveSelf()) << "of equally near objects the first listed wins";
    EXPECT_FALSE(At("/Right")->ActiveSelf());
    EXPECT_FALSE(At("/Far")->ActiveSelf());
    EXPECT_EQ(Resolve<INoiseManager>().As<RecordingNoise>()->noises.size(), 1u);
    Run(1);
    // Half the time fills three quarters of the eased bar; each step trails the bar by up to 0.2 s.
    const float turned = At("/Wheel/Rim")->LocalEulerAngles().z;
    // Three quarters of the final 90 degrees is 67.5; the wide tolerance allows for the step
    // trailing behind the bar.
    EXPECT_NEAR(turned, 67.5f, 12);
    // The end point lies at z 1, so the same three quarters put the stem at 0.75.
    EXPECT_NEAR(At("/Wheel/Stem")->LocalPosition().z, 0.75f, 0.15f);
    // Cancelling halfway separates the two reactions: the rim keeps its angle, and the stem goes
    // back to its start within the 0.6 s below.
    selectable->Unselect();
    EXPECT_TRUE(Await(use));
    Run(0.6f);
    EXPECT_NEAR(At("/Wheel/Rim")->LocalEulerAngles().z, turned, 10) << "without resetOnComplete the wheel stays turned";
    EXPECT_THAT(At("/Wheel/Stem")->LocalPosition(), IsNear(Vector3(0, 0, 0), 0.01f)) << "the move always returns";
    EXPECT_GE(Logged("DOING LERP"), 2);
}

TEST_F(HoldsTest, TheWheelTemplateTurnsAQuarterWithAFullHold) {
    LoadWith(R"(
- {name: Valve, template: interaction/hold_wheel, position: [0, 1, 2], components: [CountingReaction]}
)");
    const auto selectable = Get<Selectable>("/Valve");
    selectable->Select();
    const Task<bool> use = Get<InteractableHoldTime>("/Valve")->Interact({});
    Run(3.1f);
    EXPECT_TRUE(Await(use));
    EXPECT_EQ(Get<CountingReaction>("/Valve")->runs, 1);
    EXPECT_EQ(Sounds().front(), "play ValveSqueal");
    // The rotation lags behind the bar by up to 0.2 s, so it gets 0.3 s to arrive before the angle
    // is read.
    Run(0.3f);
    EXPECT_NEAR(At("/Valve/Wheel")->LocalEulerAngles().z, 90, 3) << "the last step before the bar emptied was full";
}

TEST_F(HoldsTest, TheCapturerIsResetAfterTheWaitUnlessItCaughtOrTheWaitWasCancelled) {
    struct Case {
        bool done;
        bool cancel;
        int resets;
    };
    // The reset needs both: nothing caught and a wait that ran to its end. Each of the two other
    // cases breaks one of these conditions and expects 0 resets.
    for (const Case& test : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(Format("done {0}, cancelled {1}", test.done, test.cancel));
        LoadWith(Format(R"(
- name: Box
  components:
    - Interactable
    - ResetResetableCapturerOnInteractionBegin: {{capturer: /Box/Device, resetable: /Box/Device, waitSeconds: 1}}
  children:
    - {{name: Device, components: [Resetable, {{TestCapturer: {{done: {0}}}}}]}}
)",
                        test.done ? "true" : "false"));
        // The use answers while the wait of 1 s is still ahead, so the reset happens later, on its
        // own.
        EXPECT_TRUE(Await(Get<Interactable>("/Box")->Interact({})));
        // The check in the middle is made at 0.5 s, before the reset is due; the later run of 0.7
        // s brings the total to 1.2 s, beyond it.
        Run(0.5f);
        if (test.cancel)
            Resolve<ICancellationTokenProvider>()->CancelToken();
        EXPECT_EQ(Get<TestCapturer>("/Box/Device")->resets, 0) << "not before the wait";
        Run(0.7f);
        EXPECT_EQ(Get<TestCapturer>("/Box/Device")->resets, test.resets);
        Restart();
    }
}

// A progressable set of five places, each with its own source and shape; the amount is /Amount's unless
// `sourceFields` names its own.
std::string Places(const std::string& sourceFields, int places = 5) {
    // A plain text search, so setting the field to null counts as naming it too. The default line
    // is then left out and the key does not appear twice in the same component.
    const bool ownAmount = sourceFields.find("interactableAmountByDifficultyMode") != std::string::npos;
    std::string level = R"(
- name: Amount
  components: [ByDifficultyIntProvider: {valuesByDifficulty: [{DifficultyMode: Medium, Value: 3}]}]
- name: Set
  components:
    - InteractablesProgressableSourceOnSpawnItem:
)" + std::string(ownAmount ? "" : "        interactableAmountByDifficultyMode: /Amount\n") +
                        sourceFields + R"(
        interactableProgressableOnAppearItems:
)";
    // The groups have to be written first, because they continue the set's component; the loop
    // after it opens new objects. Group and spot share a number, so a drawn group can be traced
    // back to its object.
    for (int place = 0; place < places; ++place)
        level += Format("          - {{interactables: [/Spot{0}], source: /Spot{0}, mesh: models/crate.glb#crate}}\n",
                        place);
    for (int place = 0; place < places; ++place)
        level += Format("- {{name: Spot{0}, components: [Interactable, AppearItemAssetSource]}}\n", place);
    return level;
}

TEST_F(HoldsTest, TheDrawTakesTheDifficultysAmountAndAFixedFirstPlace) {
    struct Case {
        std::string fields;
        int places;
        int drawn;
        // The number of the spot that must be drawn first, or -1 where the draw is free.
        int first;
    };
    for (const Case& test : {
             // The amount for the Medium difficulty is 3, so three of the five places are drawn.
             Case{"        useFirstInteractableOfAvailableItems: -1", 5, 3, -1},
             Case{"        useFirstInteractableOfAvailableItems: 2", 5, 3, 2},
             // No row for the difficulty: still one draw.
             Case{"        interactableAmountByDifficultyMode: null", 5, 1, -1},
             // A fixed first place and an amount of 1: the draw still runs once.
             Case{"        useFirstInteractableOfAvailableItems: 4\n        interactableAmountByDifficultyMode: null",
                  5, 2, 4},
             // Fewer places than asked for: the draw ends with what there is.
             Case{"        useFirstInteractableOfAvailableItems: -1", 2, 2, -1},
         }) {
        SCOPED_TRACE(test.fields);
        // The number is a repeat count and is not passed on: the level is loaded and drawn four
        // times, so the expectations have to hold for several draws.
        for (int seed = 0; seed < 4; ++seed) {
            LoadWith(Places(test.fields, test.places));
            const auto set = Get<InteractablesProgressableSourceOnSpawnItem>("/Set");
            // The log keeps growing over the rounds, so the test compares with the count taken
            // just before the draw.
            const int warnedBefore = Logged("ran out of groups");
            set->Initialize();
            const auto drawn = set->SelectedProgressableInteractables();
            ASSERT_EQ(drawn.Count(), test.drawn);
            // Collects the groups by address; a place drawn twice would make the set smaller than
            // the draw.
            std::set<const Object*> distinct;
            for (const auto& group : drawn)
                distinct.insert(group.Get());
            EXPECT_EQ(distinct.size(), static_cast<std::size_t>(test.drawn));
            if (test.first >= 0)
                EXPECT_EQ(drawn[0]->Interactables()[0], Get<Interactable>(Format("/Spot{0}", test.first)));
            // Three places are asked for, so the warning is due just in the case that offers two.
            EXPECT_EQ(Logged("ran out of groups") - warnedBefore, test.places < 3 ? 1 : 0);
            Restart();
        }
    }
}

TEST_F(HoldsTest, EachFindSwitchesOnTheNextPlaceAndTheLastAchievesTheEvent) {
    LoadWith(Places("        useFirstInteractableOfAvailableItems: -1") + R"(
- name: Walk
  components:
    - InteractablesProgressableOnSpawnItem: {source: /Set, achieveEventOnComplete: AllFound}
    - InteractablesProgressableEventChangeMeshOnSpawnItem: {progressable: /Walk}
- name: Tin
  components: [{MeshRenderer: {mesh: models/barrel.glb#barrel}}]
)");
    const auto walk = Get<InteractablesProgressableOnSpawnItem>("/Walk");
    std::vector<int> announced;
    walk->OnSpawnItem.Subscribe(&listener, [&](Ref<SceneObject>, int id) { announced.push_back(id); });
    // The set takes over after 1 s. At 0.9 s all five places must still be usable, and at 1.1 s,
    // further down, the draw has been made.
    Run(0.9f);
    for (int place = 0; place < 5; ++place)
        EXPECT_TRUE(Get<Interactable>(Format("/Spot{0}", place))->Enabled()) << "nothing is switched off before 1 s";
    Run(0.2f);
    const auto drawn = walk->SpawnSource()->SelectedProgressableInteractables();
    ASSERT_EQ(drawn.Count(), 3);
    // The index is the position in the draw, not the number in the object's name, since the draw
    // decides which spot comes first.
    const auto spot = [&](int id) { return drawn[id]->Interactables()[0]; };
    const auto enabledCount = [&] {
        int count = 0;
        for (int place = 0; place < 5; ++place)
            count += Get<Interactable>(Format("/Spot{0}", place))->Enabled();
        return count;
    };
    EXPECT_TRUE(spot(0)->Enabled());
    // Counted over all five spots, so places that were not drawn have to be switched off as well.
    EXPECT_EQ(enabledCount(), 1);

    // Reports a find through the spot's own item source, with the tin as the item that appeared,
    // and needs no interaction for it.
    const auto find = [&](int id) { spot(id)->Find<AppearItemAssetSource>()->OnSpawnItem(At("/Tin"), {}); };
    find(0);
    // The repeated find must change nothing: progress stays at 1 and the third place stays off.
    find(0);
    EXPECT_EQ(walk->ProgressValue(), 1) << "a place reports once";
    EXPECT_TRUE(spot(0)->Enabled()) << "found places stay on";
    EXPECT_TRUE(spot(1)->Enabled());
    EXPECT_EQ(enabledCount(), 2);
    // The tin was loaded as a barrel and takes on the mesh its group names, the crate.
    EXPECT_EQ(Get<MeshRenderer>("/Tin")->GetMesh(), Content::Load<Mesh>("models/crate.glb#crate"));
    find(1);
    find(2);
    // The number announced is that of the next place: finding 0 announces 1, finding 1 announces
    // 2, and after 2 there is no next one.
    EXPECT_EQ(announced, (std::vector<int>{1, 2})) << "the last find announces nothing";
    EXPECT_TRUE(Event("AllFound")->Achieved());
}

class CloseUpTest : public HoldsTest {
protected:
    // The fields are spliced in behind desiredFov within the same braces, so a text that is not
    // empty must begin with a comma.
    void LoadWindow(const std::string& fields = {}) {
        LoadWith(R"(
- name: Window
  position: [0, 1.5, 2]
  components:
    - BoxCollider: {size: 0.4}
    - Selectable: {itemName: window}
    - InteractableChangeCamera: {camLimits: /Window, desiredFov: 20)" +
                 fields + R"(}
    - CameraParameters: {limitX: true, minX: -1, maxX: 1}
    - CountingReaction
  children:
    - {name: Eyepiece, position: [0, 0, -0.3]}
)");
        // The life has to start before the references below are taken and before the camera can be
        // steered.
        StartLife();
        window = Get<InteractableChangeCamera>("/Window");
        movement = Get<Tolbarrows::Game::Player::PlayerCameraMovement>("/Player");
        telescope = Get<TestTelescope>("/HUD/Telescope");
        lens = player->PlayerCamera()->Camera();
    }
    /// The yaw the look limits let through after a long look to the side.
    float YawAfterLookingAside() {
        // Measures the change from the present yaw, so it can be called repeatedly in a test. The
        // sign depends on the direction, which is why the callers take the absolute value.
        const float start = movement->DesiredRotation().x;
        for (int frame = 0; frame < 30; ++frame) {
            movement->Orbit({0, -50});
            RunFrames();
        }
        return movement->DesiredRotation().x - start;
    }

    Ref<InteractableChangeCamera> window;
    Ref<Tolbarrows::Game::Player::PlayerCameraMovement> movement;
    Ref<TestTelescope> telescope;
    Ref<Engine::Camera> lens;
};

TEST_F(CloseUpTest, TheCloseUpNarrowsTheViewUntilLeftAndRunsNoReaction) {
    LoadWindow();
    // A value different from 60, so that the end shows whether the old view is restored or the
    // fixed 60 is set.
    lens->fieldOfView = 70;
    const Task<bool> use = window->Interact({});
    RunFrames(3);
    EXPECT_EQ(telescope->shows, 1);
    EXPECT_EQ(lens->fieldOfView, 20);
    // The window limits the yaw to the range from -1 to 1, so even a long look can change it by 2
    // at most.
    EXPECT_LE(std::abs(YawAfterLookingAside()), 2) << "the close-up's limits hold the look";
    EXPECT_FALSE(use.IsCompleted()) << "the use lasts as long as the close-up";
    // A second use is not blocked, and one leave ends both.
    const Task<bool> second = window->Interact({});
    RunFrames();
    telescope->Leave();
    EXPECT_TRUE(Await(use));
    EXPECT_TRUE(Await(second));
    // Two uses were running, but the controls are hidden once: the leave closes one shared
    // close-up.
    EXPECT_EQ(telescope->hides, 1);
    EXPECT_EQ(lens->fieldOfView, 60) << "close-ups end at 60 whatever the view was before";
    EXPECT_GT(std::abs(YawAfterLookingAside()), 10) << "back to the walking limits";
    EXPECT_EQ(Get<CountingReaction>("/Window")->runs, 0);
    EXPECT_FALSE(window->InCloseUp());
}

TEST_F(CloseUpTest, TheHeldItemIsDroppedBeforeTheCameraMoves) {
    LoadWindow(", changeCameraPosition: true, cameraPosition: /Window/Eyepiece");
    // Adds the lamp to the running level; the window and the player are already there.
    Load(Item("Lamp", {0.3f, 0.5f, 0.5f}));
    const auto grabber = player->ItemsGrabber();
    Await(grabber->GrabItem(Get<TestGrabbable>("/Lamp"), {}));
    ASSERT_TRUE(grabber->CurrentItem());
    // The camera's place before the use, to compare with where it is at the moment of the drop.
    const Vector3 eye = lens->Owner().Position();
    // Stays empty if no drop is reported, and the ASSERT further down stops the test before it
    // would be read.
    std::optional<Vector3> eyeAtDrop;
    grabber->OnItemDropped.Subscribe(&listener, [&] { eyeAtDrop = lens->Owner().Position(); });
    const Task<bool> use = window->Interact({});
    // Leaves the camera half a second to reach the eyepiece before its position is compared.
    Run(0.5f);
    EXPECT_FALSE(grabber->CurrentItem());
    ASSERT_TRUE(eyeAtDrop);
    EXPECT_THAT(*eyeAtDrop, IsNear(eye, 0.01f));
    EXPECT_THAT(lens->Owner().Position(), IsNear(At("/Window/Eyepiece")->Position(), 0.05f));
    telescope->Leave();
    EXPECT_TRUE(Await(use));
}

TEST_F(CloseUpTest, AnAccidentalDeathInTheCloseUpRestoresTheWalkingView) {
    LoadWindow();
    const Task<bool> use = window->Interact({});
    RunFrames(3);
    ASSERT_EQ(lens->fieldOfView, 20);
    player->ForceDeath();
    // The death ends the waiting use as a leave would, still with the answer true.
    EXPECT_TRUE(Await(use));
    EXPECT_EQ(telescope->hides, 1);
    StartLife();
    EXPECT_EQ(lens->fieldOfView, 60);
    EXPECT_GT(std::abs(YawAfterLookingAside()), 10);
    // A later leave, with no close-up running, changes nothing.
    telescope->Leave();
    EXPECT_EQ(telescope->hides, 1);
}

TEST_F(CloseUpTest, TheCloseUpEndsWithItsObject) {
    LoadWindow();
    const Task<bool> use = window->Interact({});
    RunFrames(3);
    // The window reference is of no use from here on, so the checks below look at the task, the
    // lens and the look limits.
    At("/Window")->Destroy();
    RunFrames(2);
    EXPECT_TRUE(use.IsCompleted());
    EXPECT_EQ(lens->fieldOfView, 60);
    EXPECT_GT(std::abs(YawAfterLookingAside()), 10);
}

class MultipleTest : public HoldsTest {
protected:
    // Names in the order their interactions were reported, with "begin" for the gate itself, so
    // one comparison covers both who was used and when.
    std::vector<std::string> order;

    // The records continue the InteractableMultiple component and must be indented by eight
    // spaces. The extra text starts its objects in the first column.
    void LoadGate(const std::string& records, const std::string& extra = {}) {
        LoadWith(R"(
- name: Gate
  components:
    - BoxCollider: {size: 0.4}
    - InteractableMultiple:
)" + records + R"(
- {name: Cut, components: [Interactable, CountingReaction]}
- {name: Unlock, components: [Interactable, CountingReaction]}
- {name: After, components: [Interactable, CountingReaction]}
- {name: Refusal, components: [{Interactable: {enabledItem: false}}, CountingReaction]}
- {name: Hidden, active: false, components: [Interactable, CountingReaction]}
)" + extra);
        gate = Get<InteractableMultiple>("/Gate");
        // The names are string literals, so the pointers captured in the handlers stay valid for
        // as long as the handlers exist.
        for (const char* name : {"Cut", "Unlock", "After", "Refusal", "Hidden"})
            Get<Interactable>(std::string("/") + name)->OnInteract.Subscribe(&listener, [this, name] {
                order.push_back(name);
            });
        gate->OnInteractionBegin.Subscribe(&listener, [this] { order.push_back("begin"); });
    }
    Ref<InteractableMultiple> gate;
};

TEST_F(MultipleTest, UsesEveryApplyingCandidateInTurnThenTheAfterRecord) {
    LoadGate(R"(        interactableConditions:
          - {interactable: /Cut, mandatoryEventToInteract: Today}
          - {interactable: /Hidden}
          - {interactable: /Unlock, mandatoryEventToInteract: HasKey}
        interactableEventAfterInteraction: {interactable: /After, mandatoryEventToInteract: Today})");
    Event("Today")->Achieve();
    Event("HasKey")->Achieve();
    EXPECT_TRUE(Await(gate->Interact({})));
    // Hidden has no event to wait for but is inactive, so it is passed over. The gate's own begin
    // comes after the candidates and before the closing record.
    EXPECT_EQ(order, (std::vector<std::string>{"Cut", "Unlock", "begin", "After"}));
    EXPECT_TRUE(gate->MetConditions());
}

TEST_F(MultipleTest, WithoutAnApplyingAfterRecordTheGateDisablesAndAnswersFalse) {
    LoadGate(R"(        disableOnInteract: true
        disableColliderOnInteract: true
        interactableConditions: [{interactable: /Cut}]
        interactableEventAfterInteraction: {interactable: /After, mandatoryEventToInteract: Today})");
    // Today has not been achieved, so After does not apply. Cut was used all the same, and that is
    // enough for the gate to disable itself and its collider.
    EXPECT_FALSE(Await(gate->Interact({})));
    EXPECT_EQ(order, (std::vector<std::string>{"Cut", "begin"}));
    EXPECT_FALSE(gate->Enabled());
    EXPECT_FALSE(Get<BoxCollider>("/Gate")->IsEnabled());
}

TEST_F(MultipleTest, WithNoCandidateTheIfNotRecordAnswersOrNothingDoes) {
    struct Case {
        std::string ifNot;
        bool answer;
        std::vector<std::string> order;
    };
    // Cut waits for Today, which no case achieves, so the answer rests on the if-not record alone.
    for (const Case& test : {
             Case{"{interactable: /After}", true, {"After"}},
             // The refusing interactable's own answer is passed on.
             Case{"{interactable: /Refusal}", false, {}},
             Case{"{interactable: /After, needAchieved: false}", false, {}},
             // A record left at its defaults names nothing and does not apply.
             Case{"{}", false, {}},
         }) {
        SCOPED_TRACE(test.ifNot);
        LoadGate(R"(        disableOnInteract: true
        interactableConditions: [{interactable: /Cut, mandatoryEventToInteract: Today}]
        interactableEventAfterInteraction: {}
        interactableEventIfNotInteraction: )" +
                 test.ifNot);
        EXPECT_EQ(Await(gate->Interact({})), test.answer);
        EXPECT_EQ(order, test.order);
        EXPECT_TRUE(gate->Enabled()) << "nothing is disabled when no candidate was used";
        // The list belongs to the fixture and outlives the reloaded level; without clearing it the
        // next case would start with old names.
        order.clear();
        Restart();
    }
}

TEST_F(MultipleTest, AnUnselectionCancelsTheHoldOfTheCandidateInUse) {
    LoadGate(R"(        interactableConditions: [{interactable: /Wheel}])", R"(
- name: Wheel
  components: [Selectable, {InteractableHoldTime: {holdingTime: 2}}, CountingReaction]
)");
    const Task<bool> use = gate->Interact({});
    // Halfway through the 2 s hold, so the candidate is in use and can be asked for.
    Run(1);
    EXPECT_EQ(gate->CurrentInteractable(), Get<Interactable>("/Wheel"));
    // Stopping the gate reaches through to the wheel, whose hold ends without running its
    // reaction.
    gate->StopInteraction();
    EXPECT_FALSE(Await(use)) << "used candidates without an after record answer false";
    EXPECT_EQ(Get<CountingReaction>("/Wheel")->runs, 0);
    EXPECT_FALSE(gate->CurrentInteractable());
}

TEST_F(HoldsTest, TheResponseManagerAnswersItsPickOneWayAndTheOthersTheOther) {
    LoadWith(R"(
- name: Manager
  components: [InteractResponseManager: {interactables: [/A, /B, /C], selectedInteractableResponse: /Found, notSelectedInteractableResponse: /Straw}]
- {name: A, components: [Interactable]}
- {name: B, components: [Interactable]}
- {name: C, components: [Interactable]}
- {name: Found, components: [Interactable, CountingReaction]}
- {name: Straw, components: [Interactable, CountingReaction]}
)");
    const auto manager = Get<InteractResponseManager>("/Manager");
    // Which of the three is picked is up to the manager, so the test asks for it and relies on the
    // counts alone.
    const Ref<Interactable> picked = manager->SelectedInteractable();
    ASSERT_TRUE(picked);
    EXPECT_EQ(manager->GetInteractableFromProvider(), Ref<IInteractable>(picked));
    for (int round = 0; round < 2; ++round)
        for (const char* name : {"/A", "/B", "/C"})
            EXPECT_TRUE(Await(Get<Interactable>(name)->Interact({})));
    RunFrames();
    // Two rounds over three objects make six uses: 2 of the picked one and 2 x 2 = 4 of the
    // others.
    EXPECT_EQ(Get<CountingReaction>("/Found")->runs, 2);
    EXPECT_EQ(Get<CountingReaction>("/Straw")->runs, 4);
}

// The chest that the manager picked brings the item into play where that chest stands, however the chests are used.
TEST_F(HoldsTest, ThePickedChestsResponseBringsTheItemToThatChest) {
    // The names in the manager's fields are relative to it, and the provider ".." leads from Found
    // up to the manager. The root object Empty has to name the manager by its full path.
    LoadWith(R"(
- name: Chests
  components: [InteractResponseManager: {interactables: [A, B, C], selectedInteractableResponse: Found, notSelectedInteractableResponse: Straw}]
  children:
    - {name: A, position: [-2, 0.5, 3], rotation: [0, 30, 0], components: [{Interactable: {disableOnInteract: true}}]}
    - {name: B, position: [0, 0.5, 3], rotation: [0, -10, 0], components: [{Interactable: {disableOnInteract: true}}]}
    - {name: C, position: [2, 0.5, 3], components: [{Interactable: {disableOnInteract: true}}]}
    - name: Found
      components:
        - Interactable
        - AppearItemAssetSource: {appearItemAsset: {type: ItemDataAsset, itemName: Gun}}
        - SpawnItemOnInteractableOnInteract: {interactableProvider: ..}
    - {name: Straw, components: [Interactable, CountingReaction]}
- {name: Gun, active: false, position: [0, -5, 0]}
- name: Empty
  components: [Interactable, {AppearItemAssetSource: {appearItemAsset: {type: ItemDataAsset, itemName: Nothing}}}, {SpawnItemOnInteractableOnInteract: {interactableProvider: /Chests}}]
)");
    // Asked for before any chest is used, since the chests disable themselves on use.
    const Ref<SceneObject> picked = ObjectOf(Get<InteractResponseManager>("/Chests")->GetInteractableFromProvider());
    ASSERT_TRUE(picked);
    const Ref<SceneObject> gun = At("/Gun");
    // Uses all three in a fixed order, so the picked chest may be the first, second or last; the
    // item has to end up at it in any of these cases.
    for (const char* chest : {"/Chests/A", "/Chests/B", "/Chests/C"})
        EXPECT_TRUE(Await(Get<Interactable>(chest)->Interact({})));
    RunFrames();
    EXPECT_TRUE(gun->ActiveSelf());
    // The gun began inactive at y -5, so matching the chest in place and direction shows that it
    // was moved there and turned.
    EXPECT_THAT(gun->Position(), IsNear(picked->Position(), 0.001));
    EXPECT_THAT(gun->Forward(), IsNear(picked->Forward(), 0.001));
    EXPECT_EQ(Get<CountingReaction>("/Chests/Straw")->runs, 2);

    // A source with nothing left to hand out brings nothing, and the use goes on.
    EXPECT_TRUE(Await(Get<Interactable>("/Empty")->Interact({})));
    EXPECT_THAT(gun->Position(), IsNear(picked->Position(), 0.001));
}

} // namespace
} // namespace Testing
