/*
 * Drives an Interactable through whole uses with probe components in place of real conditions,
 * reactions and selection, and checks order, counts and outcome. Each test calls LoadLever, which
 * points the shared journal at that fixture's call list, loads the scene and subscribes to the
 * lever's two events. The probes and event handlers then write to the same list, so their relative
 * order can be compared. Conditions and reactions hand out tasks that stay pending until the test
 * settles them, which lets a test stop in the middle of a use and look at the state.
 */
#include "interaction/api/interactable_component.h"
#include "interaction/api/selection.h"
#include "platform/physics/collider.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

/// Every call writes its name here, so a test can read the order of asks, feedbacks and reactions.
std::vector<std::string>* journal = nullptr;

/// A condition the test sets, with a feedback that ends when the test says so.
class ProbeCondition final : public Component, public virtual IConditionToInteract {
public:
    bool met = true;
    COMPONENT(ProbeCondition, Component, FIELD(met));

    // Never replaced once completed, so a test can hold back only the first feedback of a given
    // condition.
    CompletionSource<> feedback;
    bool IsMet() override {
        journal->push_back("ask " + Owner().Name());
        return met;
    }
    // The token is ignored: cancelling the use would not end this task, only the test does.
    Task<> ShowConditionFeedback(CancellationToken) override {
        journal->push_back("feedback " + Owner().Name());
        return feedback.GetTask();
    }
    List<Ref<IConditionToInteractEffect>> Effects() const override { return {}; }
};

/// A reaction that runs until the test completes, fails or cancels it.
class ProbeReaction final : public OnInteract {
public:
    COMPONENT(ProbeReaction, OnInteract);

    // One source per run, oldest first, so settling a failed or cancelled run leaves the next use
    // with a fresh pending task.
    List<CompletionSource<>> runs;
    Task<> DoOnInteract(CancellationToken) override {
        journal->push_back("react " + Owner().Name());
        return runs.Add(CompletionSource<>()).GetTask();
    }
    // Needs at least one run; with none the index would be -1. Tests therefore call it only after
    // a use has started the reactions.
    CompletionSource<> Last() const { return runs[runs.Count() - 1]; }
};

/// Counts its unselections.
class ProbeSelectable final : public Component, public virtual ISelectable {
public:
    COMPONENT(ProbeSelectable, Component);
    int unselected = 0;
    // Apart from Unselect, the overrides just satisfy the interface with empty or fixed answers.
    std::string ItemName() const override { return {}; }
    void SetItemName(std::string) override {}
    std::string LocalizedName() const override { return {}; }
    Ref<IInteractable> Interactable() const override { return {}; }
    Ref<IGrabbable> Grabbable() const override { return {}; }
    Ref<IConsumable> Consumable() const override { return {}; }
    List<Ref<::Engine::Collider>> Collider() const override { return {}; }
    Ref<Sprite> InteractIcon() const override { return {}; }
    bool IsActive() const override { return true; }
    Ref<::Engine::Transform> Transform() const override { return {}; }
    void SetLocalizedName(std::string) override {}
    void Select() override {}
    void Unselect() override {
        journal->push_back("unselect");
        ++unselected;
    }
    void DoOnDrop() override {}
};

/// A lever with two reactions (one switched off), one on a child, and three condition objects A, B, C and an empty one.
class InteractableTest : public EngineTest {
protected:
    std::vector<std::string> calls;
    Ref<Interactable> lever;
    int begun = 0;
    int interacted = 0;

    // Both arguments are spliced into the scene text as they stand. leverFields lands inside the
    // braces of Interactable, after the condition list, so it must start with a comma, as in ",
    // enabledItem: false". extraComponents continues the component list, so it must start with a
    // line break and the same four-space indent before its dash.
    void LoadLever(const std::string& leverFields = {}, const std::string& extraComponents = {}) {
        // Has to come before any probe is called, since they use the pointer without a null check.
        // It is set again for each test because every test gets a new fixture with its own list.
        journal = &calls;
        Load(R"(
- {name: A, components: [ProbeCondition]}
- {name: B, components: [ProbeCondition]}
- name: Lever
  components:
    - BoxCollider: {size: 0.5}
    - Interactable: {conditionsToInteractObjects: [/A, /Plain, /B, /C])" +
             leverFields + R"(}
    - ProbeReaction
    - +ProbeReaction: {enabled: false})" +
             extraComponents + R"(
  children:
    - {name: Knob, components: [ProbeReaction]}
- {name: C, components: [ProbeCondition]}
- {name: Plain}
)");
        lever = Get<Interactable>("/Lever");
        lever->OnInteractionBegin.Subscribe(&listener, [&] {
            calls.push_back("begin");
            ++begun;
        });
        lever->OnInteract.Subscribe(&listener, [&] {
            calls.push_back("interact");
            ++interacted;
        });
    }
    // Index 0 is the enabled reaction and 1 the switched-off one. The Knob's reaction must stay
    // out of this list: it never runs, so FinishReactions would fail on its empty runs.
    List<Ref<ProbeReaction>> Reactions() const { return At("/Lever")->FindAll<ProbeReaction>(); }
    // Settles the newest run of both reactions. It can directly follow a call to Interact because
    // reactions start within that call, before any frame is run.
    void FinishReactions() const {
        for (const Ref<ProbeReaction>& reaction : Reactions())
            reaction->Last().TrySetResult();
    }
};

TEST_F(InteractableTest, ConditionsAreAskedInOrderAndReactionsRunTogether) {
    LoadLever();
    EXPECT_TRUE(lever->MetConditions());
    // MetConditions has already written its own asks, which would otherwise stand in front of
    // those made by Interact.
    calls.clear();
    const Task<bool> use = lever->Interact({});
    // Both reactions of the object were started before either ended; the child's was not.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"ask A", "ask B", "ask C", "begin", "interact", "react Lever", "react Lever"}));
    Reactions()[0]->Last().TrySetResult();
    // Gives the use a chance to end too early; without these frames the next check would prove
    // little.
    RunFrames();
    EXPECT_FALSE(use.IsCompleted()) << "the use lasts as long as its slowest reaction";
    Reactions()[1]->Last().TrySetResult();
    EXPECT_TRUE(Await(use));
    EXPECT_EQ(Get<ProbeReaction>("/Lever/Knob")->runs.Count(), 0);
}

TEST_F(InteractableTest, TheFirstUnmetConditionPlaysItsFeedbackToTheEndAndRefuses) {
    LoadLever();
    Get<ProbeCondition>("/B")->met = false;
    Get<ProbeCondition>("/C")->met = false;
    const Task<bool> use = lever->Interact({});
    // C is unmet as well but is not even asked: the search stops at B, and only B shows feedback.
    EXPECT_EQ(calls, (std::vector<std::string>{"ask A", "ask B", "feedback B"}));
    RunFrames(3);
    EXPECT_FALSE(use.IsCompleted()) << "the refusal comes after the feedback";
    Get<ProbeCondition>("/B")->feedback.TrySetResult();
    EXPECT_FALSE(Await(use));
    // Neither counter can go below zero, so a zero sum means that neither event was raised.
    EXPECT_EQ(begun + interacted, 0);
    EXPECT_FALSE(lever->MetConditions());

    // Replaced conditions are used as given; an empty list lets the use through without feedback.
    lever->SetNewConditions({});
    // B and C are still unmet here, so getting through shows that the old conditions are no longer
    // consulted.
    const Task<bool> again = lever->Interact({});
    FinishReactions();
    EXPECT_TRUE(Await(again));
}

TEST_F(InteractableTest, DisabledRefusesWithoutAskingButTheUnconditionalUseRuns) {
    LoadLever(", enabledItem: false");
    EXPECT_FALSE(Await(lever->Interact({})));
    // An empty journal rules out the begin event as well as the asks.
    EXPECT_TRUE(calls.empty());
    Get<ProbeCondition>("/A")->met = false;
    // Passes two barriers at once: the lever is still disabled and A is unmet. It raises the
    // interact event but not the begin event.
    const Task<bool> use = lever->InteractWithoutCondition({});
    EXPECT_EQ(interacted, 1);
    EXPECT_EQ(begun, 0);
    FinishReactions();
    EXPECT_TRUE(Await(use));
}

TEST_F(InteractableTest, ASecondUseWhileRespondingRunsNoSecondResponse) {
    LoadLever();
    const Task<bool> first = lever->Interact({});
    EXPECT_TRUE(Await(lever->Interact({}), 0.1f)) << "answered at once";
    // The begin event comes before the check for a running response, so it counts both uses, while
    // the interact event and the reactions count only the first.
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(interacted, 1);
    EXPECT_EQ(Reactions()[0]->runs.Count(), 1);
    FinishReactions();
    EXPECT_TRUE(Await(first));
}

TEST_F(InteractableTest, SelfDisablingSwitchesOffTheColliderAndUnselectsBeforeAnnouncing) {
    LoadLever(", disableOnInteract: true, disableColliderOnInteract: true", "\n    - ProbeSelectable");
    const Task<bool> use = lever->Interact({});
    // The reactions are still pending at this point, so the switching off belongs to the start of
    // the response and not to its end.
    EXPECT_FALSE(lever->Enabled());
    EXPECT_FALSE(Get<BoxCollider>("/Lever")->IsEnabled());
    EXPECT_EQ(Get<ProbeSelectable>("/Lever")->unselected, 1);
    // Compares positions in the journal. If "unselect" were missing, its search would give the end
    // of the list and the check would fail.
    EXPECT_EQ(std::ranges::find(calls, "unselect") < std::ranges::find(calls, "interact"), true);
    FinishReactions();
    EXPECT_TRUE(Await(use));
    EXPECT_FALSE(Await(lever->Interact({})));
}

TEST_F(InteractableTest, AFailedOrCancelledReactionFailsTheUseAndLeavesTheObjectUsable) {
    LoadLever();
    // Both passes use the same lever, so the second also starts from an object that has already
    // been through a failure.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "failed");
        const int before = interacted;
        const Task<bool> use = lever->Interact({});
        if (cancel)
            Reactions()[0]->Last().TrySetCancelled();
        else
            Reactions()[0]->Last().TrySetError(std::make_exception_ptr(std::runtime_error("broken")));
        // The other reaction ends normally, so the bad outcome can come only from the first.
        Reactions()[1]->Last().TrySetResult();
        // Stops the test if the use never ends, so the outcome and Result are not read from a
        // pending task.
        ASSERT_TRUE(RunUntil([&] { return use.IsCompleted(); }));
        EXPECT_EQ(cancel ? use.IsCancelled() : use.IsFailed(), true) << "the failure is passed on";
        EXPECT_ANY_THROW(use.Result());
        const Task<bool> next = lever->Interact({});
        // One response for the broken use and one for this one: the count goes from 0 to 2 in the
        // first pass and from 2 to 4 in the second.
        EXPECT_EQ(interacted, before + 2) << "the next use responds again";
        FinishReactions();
        EXPECT_TRUE(Await(next));
    }
}

} // namespace
} // namespace Testing
