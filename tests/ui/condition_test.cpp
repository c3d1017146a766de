/*
 * Puts three conditions of one type on a single button and moves two named events between achieved
 * and failed, comparing the answers after each step.
 */
#include "ui_test.h"

#include "state/events/checkable_events.h"
#include "ui/api/show_conditions.h"

namespace Testing {
namespace {

// Supplies the real events provider, which the conditions and the test both reach, so that
// achieving an event here changes their answers.
class EventsInstaller final : public Installer {
public:
    COMPONENT(EventsInstaller, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ICheckableEventsProvider>().To<::Tolbarrows::Data::CheckableEventsProvider>();
    }
};

TEST_F(UiTest, ACheckableConditionIsMetWhenAllItsEventsAreAsWishedAndTellsOfEachChange) {
    Load(R"(- {name: Services, components: [EventsInstaller]}
- name: Button
  components:
    - {ShowViewCheckableAchievedCondition: {eventsToCheckName: [GateOpen, LampLit]}}
    - {+ShowViewCheckableAchievedCondition: {eventsToCheckName: [GateOpen, LampLit], conditionIsMetWhenAchieved: false}}
    - +ShowViewCheckableAchievedCondition
)");
    const List<Ref<IShowViewCondition>> conditions = At("/Button")->FindAll<IShowViewCondition>();
    ASSERT_EQ(conditions.Count(), 3);
    // The order follows the component list in the scene text, so reordering the entries there
    // would swap these names.
    const Ref<IShowViewCondition> all = conditions[0], none = conditions[1], empty = conditions[2];
    int dirty = 0;
    all->OnConditionsDirtyEvent.Subscribe(&listener, [&] { ++dirty; });
    const Ref<ICheckableEventsProvider> events = Resolve<ICheckableEventsProvider>();

    EXPECT_FALSE(all->ConditionIsMet());
    EXPECT_TRUE(none->ConditionIsMet());
    EXPECT_TRUE(empty->ConditionIsMet());
    events->GetCheckableEvent("GateOpen")->Achieve();
    EXPECT_FALSE(all->ConditionIsMet());
    // With one event of two achieved both conditions fail: the second wants every event
    // unachieved, and is not the plain opposite of the first.
    EXPECT_FALSE(none->ConditionIsMet());
    events->GetCheckableEvent("LampLit")->Achieve();
    EXPECT_TRUE(all->ConditionIsMet());
    EXPECT_EQ(dirty, 2);
    events->GetCheckableEvent("LampLit")->Fail();
    EXPECT_EQ(dirty, 3);
}

} // namespace
} // namespace Testing
