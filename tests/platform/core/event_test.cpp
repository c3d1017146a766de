/*
 * Checks how events hold, call and drop their handlers. Handlers append to a journal of strings,
 * so that one comparison shows which of them ran, in what order and with which argument. The tests
 * subscribe methods of `Object` owners as well as lambdas tied to the fixture's `listener`, then
 * raise the event while handlers are added, removed or throwing, or while the event itself is
 * deleted. The rule behind most expectations is that a raise walks the list it started with, and
 * changes show from the next raise on.
 */
#include "support/engine_test.h"

namespace Testing {
namespace {

// The journal is borrowed, so it must outlive the counter. `Hear` writes the name with the value
// and `Bare` the name alone, which lets a journal entry tell which method was called.
struct Counter : Object {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    Counter(std::vector<std::string>* journal, std::string name) : journal(journal), name(std::move(name)) {}
    void Hear(int value) { journal->push_back(name + std::to_string(value)); }
    void Bare() { journal->push_back(name); }
};

struct EventTest : EngineTest {
    std::vector<std::string> journal;
};

TEST_F(EventTest, RaisesInOrderFromASnapshot) {
    Event<int> event;
    Counter first(&journal, "a");
    Counter second(&journal, "b");
    event.Subscribe(&first, &Counter::Hear);
    // The handler changes the list in the middle of a raise. `second` is still called in that
    // raise ("b1") although it has just been unsubscribed, and the new `Bare` waits for the next
    // one.
    event.Subscribe(&listener, [&](int value) {
        journal.push_back("removing" + std::to_string(value));
        event.Unsubscribe(&second, &Counter::Hear);
        event.Subscribe(&first, &Counter::Bare);
    });
    event.Subscribe(&second, &Counter::Hear);
    event(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1", "removing1", "b1"}));
    journal.clear();
    event(2);
    // The second raise meets the `Bare` added by the first, hence the plain "a". It adds another
    // `Bare`, which this raise does not call, and its unsubscribing of `second` finds nothing to
    // remove.
    EXPECT_EQ(journal, (std::vector<std::string>{"a2", "removing2", "a"}));
}

TEST_F(EventTest, DuplicatesCountAndUnsubscribingRemovesOne) {
    Event<int> event;
    Counter counter(&journal, "c");
    event.Subscribe(&counter, &Counter::Hear);
    event.Subscribe(&counter, &Counter::Hear);
    EXPECT_EQ(event.ListenerCount(), 2);
    event.Unsubscribe(&counter, &Counter::Hear);
    event(1);
    EXPECT_EQ(journal.size(), 1u);
    event.Unsubscribe(&counter, &Counter::Hear);
    // One unsubscription too many is harmless: the count stays at 0 and does not go negative.
    event.Unsubscribe(&counter, &Counter::Hear);
    EXPECT_EQ(event.ListenerCount(), 0);
    // The plain `Subscribe` above counted the same pair twice; `SubscribeUnique` keeps it once.
    event.SubscribeUnique(&counter, &Counter::Bare);
    event.SubscribeUnique(&counter, &Counter::Bare);
    EXPECT_EQ(event.ListenerCount(), 1);

    Event<int> copy;
    copy.AddSubscribersOf(event);
    copy(3);
    // The last entry is "c" without a number, so it came from `Bare` through the copied
    // subscription and not from the earlier "c1".
    EXPECT_EQ(journal.back(), "c");
}

TEST_F(EventTest, IsReentrantAndAThrowReachesTheRaiser) {
    Event<int> event;
    event.Subscribe(&listener, [&](int depth) {
        journal.push_back("in" + std::to_string(depth));
        // Raises itself until depth 2, so three raises of one event are open at once.
        if (depth < 2)
            event(depth + 1);
    });
    event(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"in0", "in1", "in2"}));

    Event<> throwing;
    int after = 0;
    throwing.Subscribe(&listener, [] { throw std::runtime_error("handler"); });
    throwing.Subscribe(&listener, [&] { ++after; });
    EXPECT_THROW(throwing(), std::runtime_error);
    // The exception leaves the raise at the first handler, so the second one is not reached.
    EXPECT_EQ(after, 0);
}

TEST_F(EventTest, ASubscriptionEndsWithItsOwner) {
    Event<int> event;
    const int before = EventBase::LiveSubscriptions();
    {
        Counter gone(&journal, "gone");
        event.Subscribe(&gone, &Counter::Hear);
        EXPECT_EQ(event.ListenerCount(), 1);
    }
    EXPECT_EQ(event.ListenerCount(), 0);
    event(1);
    EXPECT_TRUE(journal.empty());
    // Each round leaves a subscription whose owner dies at once. The live count may exceed
    // `before` by one at most, so dead entries have to be dropped while subscribing goes on, not
    // just when the event is raised or cleared.
    for (int round = 0; round < 100; ++round) {
        Counter passing(&journal, "p");
        event.Subscribe(&passing, &Counter::Bare);
    }
    EXPECT_LE(EventBase::LiveSubscriptions(), before + 1) << "subscriptions of gone owners pile up";
    event.Clear();
    EXPECT_EQ(event.ListenerCount(), 0);
}

struct Speaker : Object {
    std::vector<std::string>* journal = nullptr;
    virtual void Speak(int value) { journal->push_back("speaker" + std::to_string(value)); }
};

struct LoudSpeaker final : Speaker {
    void Speak(int value) override { journal->push_back("loud" + std::to_string(value)); }
};

// Its `Object` lies past another base, so a method of its own is called with the owner moved to its start.
struct Padding {
    virtual ~Padding() = default;
    long filler = 0;
};
struct Behind final : Padding, Object {
    std::vector<std::string>* journal = nullptr;
    // `filler` is set to 7 by the test. Were the method called with a pointer to the `Object` part
    // instead of the start of `Behind`, `filler` would be read from the wrong place and the entry
    // would most likely end in "?".
    void Hear(int value) { journal->push_back("behind" + std::to_string(value) + (filler == 7 ? "" : "?")); }
    void Read(const std::string& text) { journal->push_back("read " + text); }
    void Nod() { journal->push_back("nod"); }
    // Has a return value, which the event drops; the test covers that such a method can be
    // subscribed too.
    int Count(int value) {
        journal->push_back("count" + std::to_string(value));
        return value;
    }
};

TEST_F(EventTest, EachFormOfMethodIsCalledOnItsOwner) {
    Behind behind;
    behind.filler = 7;
    behind.journal = &journal;
    LoudSpeaker speaker;
    speaker.journal = &journal;
    Event<int> numbers;
    numbers.Subscribe(&behind, &Behind::Hear);
    // Subscribed through the base's method pointer, yet the override must run: the journal shows
    // "loud4", not "speaker4".
    numbers.Subscribe(&speaker, &Speaker::Speak);
    numbers.Subscribe(&behind, &Behind::Nod);
    numbers.Subscribe(&behind, &Behind::Count);
    Event<std::string> texts;
    texts.Subscribe(&behind, &Behind::Read);
    // `Nod` takes no argument, so the same method fits an event of int and an event of string.
    texts.Subscribe(&behind, &Behind::Nod);
    numbers(4);
    texts("a note");
    EXPECT_EQ(journal, (std::vector<std::string>{"behind4", "loud4", "nod", "count4", "read a note", "nod"}));

    journal.clear();
    numbers.Unsubscribe(&speaker, &Speaker::Speak);
    numbers.Unsubscribe(&behind, &Behind::Hear);
    numbers(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"nod", "count5"}));
}

TEST_F(EventTest, ARaiseKeepsItsHandlersWhenTheEventChangesOrGoes) {
    // Each raise, the outer and the inner one, walks the list it began with to its end.
    Event<int> event;
    // Depth 0 raises depth 1 before its own second handler has run, which gives first0, first1,
    // second1, second0. The empty handlers added on the way alter the list during both walks but
    // write nothing.
    event.Subscribe(&listener, [&](int depth) {
        journal.push_back("first" + std::to_string(depth));
        if (depth == 0)
            event(1);
        event.Subscribe(&listener, [] {});
    });
    event.Subscribe(&listener, [&](int depth) { journal.push_back("second" + std::to_string(depth)); });
    event(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"first0", "first1", "second1", "second0"}));

    journal.clear();
    auto* doomed = new Event<>;
    doomed->Subscribe(&listener, [&] {
        journal.push_back("deleting");
        // The event is gone after this line while its raise is still running, so the raise must
        // own the list it walks for "after" to be reached.
        delete doomed;
    });
    doomed->Subscribe(&listener, [&] { journal.push_back("after"); });
    (*doomed)();
    EXPECT_EQ(journal, (std::vector<std::string>{"deleting", "after"}));

    // A copy shares the list until one of them changes.
    journal.clear();
    Event<int> original;
    original.Subscribe(&listener, [&](int value) { journal.push_back("shared" + std::to_string(value)); });
    Event<int> copy = original;
    // Changing the copy must split the lists: raising `original` afterwards gives "shared1" and no
    // "copy1".
    copy.Subscribe(&listener, [&](int value) { journal.push_back("copy" + std::to_string(value)); });
    original(1);
    copy(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"shared1", "shared2", "copy2"}));
}

} // namespace
} // namespace Testing
