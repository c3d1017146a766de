#include "platform/core/event.h"

#include <algorithm>

namespace Engine {
namespace {

int liveSubscriptions = 0;
std::uint64_t lastSubscription = 0;

} // namespace

EventBase::Handler::Handler() {
    ++liveSubscriptions;
}

EventBase::Handler::~Handler() {
    --liveSubscriptions;
}

int EventBase::LiveSubscriptions() {
    return liveSubscriptions;
}

void EventBase::Free(HandlerList* list) noexcept {
    delete list;
}

int EventBase::ListenerCount() const {
    if (!handlers)
        return 0;
    return static_cast<int>(
        std::ranges::count_if(handlers->items, [](const auto& handler) { return handler->owner.Target() != nullptr; }));
}

std::vector<EventBase::Entry>& EventBase::Writable() {
    if (!handlers)
        handlers = new HandlerList;
    else if (handlers->holders > 1) {
        // A raise is walking this list: leave it to the raise and go on with a copy.
        Detail::CountedPointer<HandlerList> copy = new HandlerList;
        copy->items = handlers->items;
        handlers = std::move(copy);
    }
    return handlers->items;
}

Subscription EventBase::Add(Detail::CountedPointer<Handler> handler, void (*call)()) {
    auto& items = Writable();
    // Subscriptions whose owners are gone would otherwise pile up on a long-lived event.
    std::erase_if(items, [](const auto& item) { return item->owner.Target() == nullptr; });
    handler->id = static_cast<Subscription>(++lastSubscription);
    const Subscription id = handler->id;
    Object* const* owner = handler->owner.TargetSlot();
    items.push_back({std::move(handler), owner, call});
    return id;
}

void EventBase::AddAllOf(const EventBase& other) {
    if (!other.handlers || other.handlers.Get() == handlers.Get()) {
        if (other.handlers) {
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
    const auto index = found - current.begin();
    auto& items = Writable();
    items.erase(items.begin() + index);
}

void EventBase::UnsubscribeAll(const Object* owner) {
    if (!handlers || !owner)
        return;
    if (std::ranges::none_of(handlers->items, [&](const auto& item) { return item->owner.Target() == owner; }))
        return;
    std::erase_if(Writable(), [&](const auto& item) { return item->owner.Target() == owner; });
}

} // namespace Engine
