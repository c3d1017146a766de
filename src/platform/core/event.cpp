/*
 * Manages the handler lists behind events: adding, finding and removing subscriptions, and freeing
 * lists. Copied events share one list, and a raise walks it without counting itself in `events`.
 * Changes therefore go through `Writable`, which splits off a copy while the list is shared or
 * being walked. A raise keeps its old list, so a handler removed meanwhile still runs in it if its
 * owner lives.
 */
#include "platform/core/event.h"

#include <algorithm>

namespace Engine {
namespace {

int liveSubscriptions = 0;
std::uint64_t lastSubscription = 0;

} // namespace

// Counts handler objects, not list entries: events that share a handler count it once.
EventBase::Handler::Handler() {
    ++liveSubscriptions;
}

EventBase::Handler::~Handler() {
    --liveSubscriptions;
}

int EventBase::LiveSubscriptions() {
    return liveSubscriptions;
}

// Runs when the last event lets go of the list. If raises still walk it, their number is stored
// and `EndLastRaises` counts it down: with two nested raises, the outer one frees the list.
void EventBase::Release(HandlerList* list) noexcept {
    if (const int raises = OnBehalfOf::Holding(list); raises > 0)
        list->raisesLeft = static_cast<std::uint32_t>(raises);
    else
        delete list;
}

void EventBase::EndLastRaises(HandlerList& list) noexcept {
    if (--list.raisesLeft == 0)
        delete &list;
}

// Entries of destroyed owners stay in the list until the next `Append`, so they are skipped here.
int EventBase::ListenerCount() const {
    if (!handlers)
        return 0;
    return static_cast<int>(
        std::ranges::count_if(handlers->items, [](const auto& handler) { return handler->owner.Target() != nullptr; }));
}

std::vector<EventBase::Entry>& EventBase::Writable() {
    if (!handlers)
        handlers = new HandlerList;
    else if (handlers->events > 1 || OnBehalfOf::Holding(handlers.Get()) > 0) {
        // A raise is walking this list: leave it to the raise and go on with a copy.
        ListPointer copy = new HandlerList;
        copy->items = handlers->items;
        handlers = std::move(copy);
    }
    return handlers->items;
}

Subscription EventBase::Add(Detail::CountedPointer<Handler> handler, void (*call)()) {
    // Read before the move, which leaves `handler` empty.
    Object* const* owner = handler->owner.TargetSlot();
    return Append({std::move(handler), owner, call});
}

Subscription EventBase::Add(Detail::CountedPointer<Handler> handler, MethodKey method, Form form) {
    Object* const* owner = handler->owner.TargetSlot();
    return Append({std::move(handler), owner, method, form});
}

Subscription EventBase::Append(Entry entry) {
    auto& items = Writable();
    // Subscriptions whose owners are gone would otherwise pile up on a long-lived event.
    std::erase_if(items, [](const auto& item) { return item->owner.Target() == nullptr; });
    // Counting up first makes 1 the first id, since 0 is `Subscription::none`.
    entry->id = static_cast<Subscription>(++lastSubscription);
    const Subscription id = entry->id;
    items.push_back(std::move(entry));
    return id;
}

void EventBase::AddAllOf(const EventBase& other) {
    if (!other.handlers || other.handlers.Get() == handlers.Get()) {
        if (other.handlers) {
            // Both events use the same list, and a vector can't insert a range of its own
            // elements, hence the copy.
            const auto copy = other.handlers->items;
            auto& items = Writable();
            items.insert(items.end(), copy.begin(), copy.end());
        }
        return;
    }
    auto& items = Writable();
    for (const auto& handler : other.handlers->items)
        if (handler->owner.Target())
            items.push_back(handler);
}

Subscription EventBase::FindLast(const Object* owner, const MethodKey& method) const {
    if (!handlers || !owner)
        return Subscription::none;
    const auto& items = handlers->items;
    // Walks backwards to find the latest match. Closures carry an empty key, which the last
    // condition keeps from matching.
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        if ((*item)->owner.Target() == owner && (*item)->method == method && method != MethodKey{})
            return (*item)->id;
    return Subscription::none;
}

void EventBase::Remove(Subscription subscription) {
    if (subscription == Subscription::none || !handlers)
        return;
    const auto& current = handlers->items;
    const auto found = std::ranges::find_if(current, [&](const auto& item) { return item->id == subscription; });
    if (found == current.end())
        return;
    // `Writable` may switch to a copy, where `found` would point into the old list; the position
    // holds in both.
    const auto index = found - current.begin();
    auto& items = Writable();
    items.erase(items.begin() + index);
}

void EventBase::UnsubscribeAll(const Object* owner) {
    if (!handlers || !owner)
        return;
    // Checked first so that an owner without subscriptions doesn't cause a copy of the list.
    if (std::ranges::none_of(handlers->items, [&](const auto& item) { return item->owner.Target() == owner; }))
        return;
    std::erase_if(Writable(), [&](const auto& item) { return item->owner.Target() == owner; });
}

} // namespace Engine
