/*
 * Checks named flags that can be achieved or failed and that notify their subscribers each time. A
 * provider creates a flag when its name is first asked for and hands out the same one until Reset,
 * after which the name leads to a new flag. Simple flags log and swallow exceptions from
 * subscribers, while typed flags pass a value along, log nothing and let exceptions out. The
 * reaction components and the debugger are tested on top of the same provider, so the order in
 * which flags are achieved and scenes are loaded matters.
 */
#include "state/events/checkable_events.h"
#include "state/support/state_test.h"

namespace Testing {
namespace {

/// Counts the achievements of its flag.
class CountAchievements final : public OnAchieveCheckableEvent {
public:
    COMPONENT(CountAchievements, OnAchieveCheckableEvent);
    int count = 0;
    void OnAchieveBehaviour() override { ++count; }
};

// The counterpart for failures. It can sit on the same object as CountAchievements and watch the
// same flag, and each of them counts its own kind of change.
class CountFailures final : public OnFailCheckableEvent {
public:
    COMPONENT(CountFailures, OnFailCheckableEvent);
    int count = 0;
    void OnFailBehaviour() override { ++count; }
};

struct CheckableEventsTest : EngineTest {
    Ref<ICheckableEventsProvider> events;

    // Resolves the provider after the load, because the installers at the front of the YAML are
    // what bind it.
    void LoadScene(const std::string& yaml = {}) {
        Load(installers + yaml);
        events = Resolve<ICheckableEventsProvider>();
    }
};

TEST_F(CheckableEventsTest, AFlagIsMadeOnceByItsExactNameAndAnnounced) {
    LoadScene();
    std::vector<std::string> added;
    events->OnAddCheckableEvent.Subscribe(&listener, [&](const std::string& name) { added.push_back(name); });
    const Ref<ICheckableSimpleEvent> a = events->GetCheckableEvent("A");
    EXPECT_FALSE(a->Achieved());
    EXPECT_EQ(events->GetCheckableEvent("A"), a);
    EXPECT_NE(events->GetCheckableEvent("a"), a) << "names are case-sensitive";
    EXPECT_EQ(events->GetCheckableEvent("")->Name(), "");
    // Four requests give three announcements, since the second "A" finds an existing flag. An
    // empty name is accepted like any other.
    EXPECT_EQ(added, (std::vector<std::string>{"A", "a", ""}));
}

TEST_F(CheckableEventsTest, EveryAchieveAndFailLogsAndNotifiesAgain) {
    LoadScene();
    const Ref<ICheckableSimpleEvent> door = events->GetCheckableEvent("DoorOpen");
    int achieved = 0;
    std::vector<bool> seenOnFail;
    door->OnAchieve.Subscribe(&listener, [&] { ++achieved; });
    // Reads the flag from inside the notification, which shows that the state is changed before
    // subscribers are called.
    door->OnFail.Subscribe(&listener, [&] { seenOnFail.push_back(door->Achieved()); });
    // Achieving a flag that is already achieved is not skipped. Each call logs and notifies again,
    // and the same goes for Fail.
    door->Achieve();
    door->Achieve();
    door->Fail();
    door->Fail();
    EXPECT_EQ(achieved, 2);
    EXPECT_EQ(seenOnFail, (std::vector<bool>{false, false})) << "subscribers read the new state";
    EXPECT_EQ(Logged("Achieved event: DoorOpen"), 2);
    EXPECT_EQ(Logged("Failed event: DoorOpen"), 2);
}

TEST_F(CheckableEventsTest, AThrowingSubscriberIsSwallowedAndSkipsTheRest) {
    LoadScene();
    const Ref<ICheckableSimpleEvent> flag = events->GetCheckableEvent("F");
    std::vector<int> ran;
    flag->OnAchieve.Subscribe(&listener, [&] { ran.push_back(1); });
    flag->OnAchieve.Subscribe(&listener, [&] {
        ran.push_back(2);
        throw std::runtime_error("listener fault");
    });
    flag->OnAchieve.Subscribe(&listener, [&] { ran.push_back(3); });
    EXPECT_NO_THROW(flag->Achieve());
    EXPECT_TRUE(flag->Achieved());
    // The second subscriber's exception ends the round, so the third does not run. The flag stays
    // achieved, because its state was set before anyone was notified.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(TakeErrors().empty()) << "nothing is logged for it";
}

TEST_F(CheckableEventsTest, AResetForgetsFlagsButOldHoldersKeepTheirs) {
    LoadScene();
    const Ref<ICheckableSimpleEvent> old = events->GetCheckableEvent("A");
    old->Achieve();
    int notified = 0;
    old->OnAchieve.Subscribe(&listener, [&] { ++notified; });
    int added = 0;
    // Subscribed once the first "A" exists, so the single announcement counted below is for the
    // new flag. It also shows that Reset leaves the provider's own subscribers in place.
    events->OnAddCheckableEvent.Subscribe(&listener, [&] { ++added; });
    events->Reset();
    const Ref<ICheckableSimpleEvent> fresh = events->GetCheckableEvent("A");
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(fresh->Achieved());
    EXPECT_EQ(added, 1);
    old->Achieve();
    EXPECT_EQ(notified, 1) << "the forgotten flag still notifies its subscribers";
}

TEST_F(CheckableEventsTest, AForgottenFlagThatNoHandleLeadsToIsLetGoAtTheNextReset) {
    LoadScene();
    const auto typed = Resolve<ICheckableTypedEventsProvider<int>>();
    // A subscription holds its subscriber's link, so the subscriber sees when the flag that held it is gone.
    struct Watcher : Object {};
    Watcher ofHeld, ofDropped, ofTyped;
    const Ref<ICheckableSimpleEvent> held = events->GetCheckableEvent("Held");
    // The local handle keeps this flag alive through the resets below. The two that follow are
    // reached through temporaries, so once those lines end only their providers hold them.
    held->OnAchieve.Subscribe(&ofHeld, [] {});
    events->GetCheckableEvent("Dropped")->OnAchieve.Subscribe(&ofDropped, [] {});
    typed->GetCheckableEvent("Dropped")->OnAchieve.Subscribe(&ofTyped, [](int) {});
    // One holder is the watcher itself, so it is subtracted. What remains is the number of live
    // subscriptions, which falls to zero when the flag holding them is destroyed.
    const auto subscriptions = [](const Watcher& watcher) { return watcher.Life().Holders() - 1; };

    // The first reset only forgets the names. The provider still holds the flags until a later
    // reset, so the dropped ones are alive at the next check.
    events->Reset();
    typed->Reset();
    EXPECT_EQ(subscriptions(ofDropped), 1u) << "a flag forgotten by this reset may still be held by the game ending";
    // Games go on: each reset lets go of the flags that no handle led to after the one before.
    for (int game = 0; game < 3; ++game) {
        events->Reset();
        typed->Reset();
    }
    EXPECT_EQ(subscriptions(ofDropped), 0u);
    EXPECT_EQ(subscriptions(ofTyped), 0u);
    EXPECT_EQ(subscriptions(ofHeld), 1u);
    int notified = 0;
    held->OnAchieve.Subscribe(&listener, [&] { ++notified; });
    held->Achieve();
    EXPECT_EQ(notified, 1) << "a flag that somebody holds is kept through every reset";
}

TEST_F(CheckableEventsTest, RegistriesOfOneNameAreIndependentFlags) {
    LoadScene("- {name: Crate}");
    const auto typed = Resolve<ICheckableTypedEventsProvider<int>>();
    events->GetCheckableEvent("A")->Achieve();
    // Each provider type keeps its own names. Achieving "A" in one leaves the "A" in the
    // persistent and typed ones untouched.
    EXPECT_FALSE(Resolve<IPersistentCheckableEventsProvider>()->GetCheckableEvent("A")->Achieved());
    EXPECT_FALSE(typed->GetCheckableEvent("A")->Achieved());

    const auto objects = Resolve<ICheckableTypedEventsProvider<Ref<SceneObject>>>();
    Ref<SceneObject> received;
    objects->GetCheckableEvent("A")->OnAchieve.Subscribe(&listener,
                                                         [&](Ref<SceneObject> object) { received = object; });
    // The value passed to Achieve is handed to the subscriber as it is, here a reference to the
    // same scene object.
    objects->GetCheckableEvent("A")->Achieve(At("/Crate"));
    EXPECT_EQ(received, At("/Crate"));
    EXPECT_FALSE(Resolve<ICheckableTypedEventsProvider<Ref<IAssetData>>>()->GetCheckableEvent("A")->Achieved());
}

TEST_F(CheckableEventsTest, ATypedFlagHandsItsValueOnAndLetsExceptionsThrough) {
    LoadScene();
    const Ref<ICheckableTypedEvent<int>> score = Resolve<ICheckableTypedEventsProvider<int>>()->GetCheckableEvent("S");
    std::vector<int> values;
    int failed = 0;
    score->OnAchieve.Subscribe(&listener, [&](int value) { values.push_back(value); });
    score->OnFail.Subscribe(&listener, [&] { ++failed; });
    score->Achieve(7);
    // Fail carries no value, even on a typed flag, and it clears the achieved state.
    score->Fail();
    EXPECT_EQ(values, std::vector<int>{7});
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Logged("Achieved event: S"), 0) << "typed flags log nothing";

    score->OnAchieve.Subscribe(&listener, [](int) { throw std::runtime_error("typed fault"); });
    EXPECT_THROW(score->Achieve(1), std::runtime_error);
    // The Fail above had cleared the flag, so being achieved here comes from the call that threw:
    // the state is set first and is not rolled back.
    EXPECT_TRUE(score->Achieved());
}

TEST_F(CheckableEventsTest, ReactionsHearOnlyWhatHappensAfterTheyStart) {
    LoadScene();
    // Done before the lamp exists. The flag is already achieved when the reactions start, yet they
    // wait for the next change.
    events->GetCheckableEvent("Gate")->Achieve();
    Load(R"(
- name: Lamp
  components: [{CountAchievements: {checkableEventToCheck: Gate}}, {CountFailures: {checkableEventToCheck: Gate}}]
)");
    const Ref<CountAchievements> lamp = Get<CountAchievements>("/Lamp");
    EXPECT_EQ(lamp->count, 0) << "an earlier achievement is not replayed";
    events->GetCheckableEvent("Gate")->Achieve();
    events->GetCheckableEvent("Gate")->Fail();
    EXPECT_EQ(lamp->count, 1);
    EXPECT_EQ(Get<CountFailures>("/Lamp")->count, 1);

    // The frames let the destruction finish before the flag is achieved again, with the lamp's
    // reactions gone.
    At("/Lamp")->Destroy();
    RunFrames();
    events->GetCheckableEvent("Gate")->Achieve();
    // Counts all three achievements: before the lamp was loaded, while it listened, and after it
    // was destroyed.
    EXPECT_EQ(Logged("Achieved event: Gate"), 3);
}

TEST_F(CheckableEventsTest, TheDebuggerListsNewFlagsByNameAndFollowsThem) {
    LoadScene("- {name: Debugger, components: [CheckableEventsDebugger]}");
    // The debugger is already in the scene, so it learns of each flag as it is created. The names
    // arrive out of alphabetical order, which lets the two lists be told apart.
    events->GetCheckableEvent("Zeta");
    events->GetCheckableEvent("Alpha")->Achieve();
    events->GetCheckableEvent("Mid");
    const Ref<CheckableEventsDebugger> debugger = Get<CheckableEventsDebugger>("/Debugger");
    std::vector<std::string> sorted;
    for (const auto& entry : debugger->SortedCheckableEvents())
        sorted.push_back(entry->name);
    EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
    EXPECT_EQ(debugger->CheckableEvents()[0]->name, "Zeta") << "the other list keeps the order of arrival";
    EXPECT_TRUE(debugger->SortedCheckableEvents()[0]->achieved);
    // No new request to the debugger is needed. The entry it already holds follows the flag when
    // it fails.
    events->GetCheckableEvent("Alpha")->Fail();
    EXPECT_FALSE(debugger->SortedCheckableEvents()[0]->achieved);
}

} // namespace
} // namespace Testing
