/*
 * Checks when conditions let an interaction through and what a refusal sets off. Each test loads a
 * small scene behind the shared installers, moves named events between achieved and failed, and
 * then asks the conditions directly or uses an object that depends on them. The probe at the end
 * achieves the event Used, which tells an accepted use from a refused one.
 */
#include "interaction/api/interactable_component.h"
#include "interaction/core/conditions.h"
#include "state/support/state_test.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

class ConditionsTest : public EngineTest {
protected:
    Ref<ICheckableEventsProvider> events;

    void LoadScene(const std::string& yaml) {
        Load(installers + yaml);
        // Has to follow Load, because the service comes from the scene that was just loaded.
        events = Resolve<ICheckableEventsProvider>();
    }
    void Achieve(const std::string& name, bool achieved) {
        const Ref<ICheckableSimpleEvent> event = events->GetCheckableEvent(name);
        if (achieved)
            event->Achieve();
        else
            event->Fail();
    }
};

TEST_F(ConditionsTest, TheEventLatchFollowsItsFlags) {
    // Step i sets the event to achieved[i] and expects answers[i] from IsMet, so both lists need
    // the same length. The raised field is the total of OnConditionMet over all steps.
    struct Case {
        const char* fields;
        std::vector<bool> achieved;
        std::vector<bool> answers;
        int raised;
    };
    // With meetOnce the first achievement is kept: in the third row later failures still answer
    // true, and in the fourth the inverted answer stays false. The last row shows that achieving
    // an event twice raises the signal twice.
    const Case cases[] = {
        {"", {false, true, false}, {false, true, false}, 1},
        {", checkIfNotMet: true", {false, true, false}, {true, false, true}, 1},
        {", meetOnce: true", {true, false, true, false}, {true, true, true, true}, 1},
        {", checkIfNotMet: true, meetOnce: true", {false, true, false}, {true, false, false}, 1},
        {"", {true, true}, {true, true}, 2},
    };
    std::string scene;
    for (size_t i = 0; i < std::size(cases); ++i)
        scene += fmt::format(
            "- {{name: Lock{0}, components: [ConditionToInteract: {{mandatoryPreviousEventName: Key{0}{1}}}]}}\n", i,
            cases[i].fields);
    LoadScene(scene);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const Ref<IConditionToInteract> lock = Get<ConditionToInteract>(fmt::format("/Lock{}", i));
        int raised = 0;
        // The counter lives for one pass only. That holds because each lock has its own key, so
        // later passes do not raise this signal.
        lock->OnConditionMet.Subscribe(&listener, [&] { ++raised; });
        std::vector<bool> answers;
        for (const bool achieved : c.achieved) {
            Achieve(fmt::format("Key{}", i), achieved);
            answers.push_back(lock->IsMet());
        }
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(raised, c.raised);
    }
}

TEST_F(ConditionsTest, AllEventsConditionStopsAtTheFirstMissingAndAnEmptyListHolds) {
    LoadScene(R"(
- {name: Both, components: [ConditionToInteractMultiple: {mandatoryPreviousEventNames: [A, B]}]}
- {name: None, components: [ConditionToInteractMultiple]}
- {name: NotNone, components: [ConditionToInteractMultiple: {checkIfNotMet: true}]}
)");
    EXPECT_TRUE(Get<ConditionToInteractMultiple>("/None")->IsMet());
    // An empty list counts as met, and checkIfNotMet turns that into a refusal.
    EXPECT_FALSE(Get<ConditionToInteractMultiple>("/NotNone")->IsMet());
    Achieve("A", true);
    EXPECT_FALSE(Get<ConditionToInteractMultiple>("/Both")->IsMet());
    Achieve("B", true);
    EXPECT_TRUE(Get<ConditionToInteractMultiple>("/Both")->IsMet());
}

TEST_F(ConditionsTest, ARefusalPlaysTheConditionsOwnEffectsAndUsesNoReaction) {
    LoadScene(R"(
- name: Lock
  components:
    - ConditionToInteract: {mandatoryPreviousEventName: Key}
    - ConditionToInteractAchieveEventEffect: {achieveEventName: Tried, doOnce: false}
    - ConditionToInteractActiveObjectEffect: {objectToActive: /Spark, enabled: false}
    - ConditionToInteractFailEventEffect: {failEventName: Open}
- {name: Spark, active: false}
- name: Chest
  components:
    - BoxCollider: {size: 0.5}
    - Interactable: {conditionsToInteractObjects: [/Lock]}
    - AchieveCheckableEventOnInteractProbe
)");
    int tried = 0;
    events->GetCheckableEvent("Tried")->OnAchieve.Subscribe(&listener, [&] { ++tried; });
    // Open starts achieved so that the refusal's fail effect has something to undo.
    Achieve("Open", true);
    const Ref<Interactable> chest = Get<Interactable>("/Chest");
    EXPECT_FALSE(Await(chest->Interact({})));
    EXPECT_FALSE(Await(chest->Interact({})));
    EXPECT_EQ(tried, 2) << "without doOnce every refusal achieves again";
    EXPECT_TRUE(At("/Spark")->ActiveSelf()) << "a switched-off effect still plays";
    EXPECT_FALSE(events->GetCheckableEvent("Open")->Achieved());
    EXPECT_EQ(Get<ConditionToInteract>("/Lock")->Effects().Count(), 3);

    Achieve("Key", true);
    EXPECT_TRUE(Await(chest->Interact({})));
    EXPECT_TRUE(events->GetCheckableEvent("Used")->Achieved());
}

} // namespace

/// Marks the use, so a test sees whether the response ran.
class AchieveCheckableEventOnInteractProbe final : public OnInteract {
public:
    // The scene names this type as text, so the tests above can use it ahead of its definition.
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    COMPONENT(AchieveCheckableEventOnInteractProbe, OnInteract, SERVICE(checkableEventsProvider));
    Task<> DoOnInteract(CancellationToken) override {
        checkableEventsProvider->GetCheckableEvent("Used")->Achieve();
        return {};
    }
};

} // namespace Testing
