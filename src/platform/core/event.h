#pragma once

#include "platform/core/counted.h"
#include "platform/core/object.h"

#include <array>
#include <bit>
#include <type_traits>
#include <vector>

namespace Engine {

/// Names one subscription, so that a closure can be removed again.
enum class Subscription : std::uint64_t { none };

/// What all events share, whatever they carry.
class EventBase {
public:
    /// Removes the latest subscription of that object and method. Removing an absent one is harmless.
    template <class Owner, class Method, class Class>
    void Unsubscribe(Owner* owner, Method Class::* method) {
        Remove(FindLast(owner, KeyOf(method)));
    }
    void Unsubscribe(Subscription subscription) { Remove(subscription); }
    /// Removes every subscription of one owner.
    void UnsubscribeAll(const Object* owner);
    void Clear() { handlers = {}; }

    int ListenerCount() const;
    /// Of all events together: a count that keeps growing shows a leak.
    static int LiveSubscriptions();

protected:
    using MethodKey = std::array<std::uintptr_t, 2>;

    struct Handler : Detail::Counted {
        Handler();
        virtual ~Handler();

        Lifeline owner;
        MethodKey method{};
        Subscription id;
    };

    /// How a raise reaches a handler: through its closure, or by calling the method straight on the owner, which
    /// costs a raise one call where a closure costs two.
    enum class Form : std::uint8_t { closure, method, methodByReference, methodWithoutArguments };

    /// A handler with what a raise reads of it kept beside it rather than behind it: where its owner's life is told,
    /// and how it is called.
    struct Entry {
        Entry(Detail::CountedPointer<Handler> handler, Object* const* owner, void (*call)())
            : handler(std::move(handler)), owner(owner), call(call), form(Form::closure) {}
        Entry(Detail::CountedPointer<Handler> handler, Object* const* owner, MethodKey method, Form form)
            : handler(std::move(handler)), owner(owner), method(method), form(form) {}

        Detail::CountedPointer<Handler> handler;
        Object* const* owner;
        union {
            void (*call)();
            // A method of the owner's, as a member of `Object`.
            MethodKey method;
        };
        Form form;

        Handler* operator->() const noexcept { return handler.Get(); }
    };

    // The events that share a list count themselves in it, as a copied event does. A raise holds on to the list it
    // began with through its frame instead, so that it touches no count; a change during the raise makes a new list.
    struct HandlerList {
        std::vector<Entry> items;
        std::uint32_t events = 0;
        // Once no event has it: the raises that still walk it. The last to end frees it.
        std::uint32_t raisesLeft = 0;
    };

    class ListPointer {
    public:
        ListPointer() = default;
        ListPointer(HandlerList* list) noexcept : list(list) {
            if (list)
                ++list->events;
        }
        ListPointer(const ListPointer& other) noexcept : ListPointer(other.list) {}
        ListPointer& operator=(ListPointer other) noexcept {
            std::swap(list, other.list);
            return *this;
        }
        ~ListPointer() {
            if (list && --list->events == 0)
                Release(list);
        }

        HandlerList* Get() const noexcept { return list; }
        HandlerList* operator->() const noexcept { return list; }
        explicit operator bool() const noexcept { return list != nullptr; }

    private:
        HandlerList* list = nullptr;
    };

    // A raise's frame: it runs each handler on behalf of its owner and keeps the list for as long as it walks it.
    // Freeing a list that a raise held last is rare and done out of line, so that what a raise costs stays small
    // enough to be written where the event is raised.
    class Raise : public OnBehalfOf {
    public:
        explicit Raise(HandlerList& list) noexcept : OnBehalfOf(nullptr, &list), list(list) {}
        Raise(const Raise&) = delete;
        ~Raise() {
            if (list.raisesLeft != 0) [[unlikely]]
                EndLastRaises(list);
        }

    private:
        HandlerList& list;
    };
    /// Frees a list that no event has, unless raises still walk it.
    static void Release(HandlerList* list) noexcept;
    static void EndLastRaises(HandlerList& list) noexcept;

    template <class Method, class Class>
    static MethodKey KeyOf(Method Class::* method) {
        return std::bit_cast<MethodKey>(method);
    }

    Subscription Add(Detail::CountedPointer<Handler> handler, void (*call)());
    Subscription Add(Detail::CountedPointer<Handler> handler, MethodKey method, Form form);
    void AddAllOf(const EventBase& other);
    Subscription FindLast(const Object* owner, const MethodKey& method) const;

    ListPointer handlers;

private:
    void Remove(Subscription subscription);
    std::vector<Entry>& Writable();
    Subscription Append(Entry entry);
};

/// A multicast callback, raised by calling it. Handlers run in subscription order, from a snapshot taken when the raise
/// begins; an exception ends the raise and reaches the raiser. A subscription ends when its owner is destroyed.
/// A handler takes all the arguments or none, and if it answers a task, that task is detached.
template <class... Arguments>
class Event : public EventBase {
public:
    template <class Owner, class Method, class Class>
    Subscription Subscribe(Owner* owner, Method Class::* method) {
        if constexpr (requires { static_cast<MethodTaking>(method); })
            return AttachMethod(owner, method, static_cast<MethodTaking>(method), Form::method);
        else if constexpr (requires { static_cast<MethodTakingReferences>(method); })
            return AttachMethod(owner, method, static_cast<MethodTakingReferences>(method), Form::methodByReference);
        else if constexpr (requires { static_cast<MethodTakingNothing>(method); })
            return AttachMethod(owner, method, static_cast<MethodTakingNothing>(method), Form::methodWithoutArguments);
        else
            return Attach(owner, KeyOf(method),
                          [target = static_cast<Class*>(owner), method](const Arguments&... values) {
                              if constexpr (std::is_invocable_v<decltype(method), Class*, const Arguments&...>)
                                  (void)(target->*method)(values...);
                              else
                                  (void)(target->*method)();
                          });
    }

    template <class Closure>
        requires(!std::is_member_pointer_v<Closure>)
    Subscription Subscribe(const Object* owner, Closure closure) {
        return Attach(owner, {}, [closure = std::move(closure)](const Arguments&... values) mutable {
            if constexpr (std::is_invocable_v<Closure&, const Arguments&...>)
                (void)closure(values...);
            else
                (void)closure();
        });
    }

    /// Subscribes unless that object and method are subscribed already.
    template <class Owner, class Method, class Class>
    void SubscribeUnique(Owner* owner, Method Class::* method) {
        if (FindLast(owner, KeyOf(method)) == Subscription::none)
            Subscribe(owner, method);
    }

    /// Adds the subscribers that `other` has now.
    void AddSubscribersOf(const Event& other) { AddAllOf(other); }

    [[gnu::always_inline]] void operator()(const Arguments&... values) const {
        HandlerList* const snapshot = handlers.Get();
        if (!snapshot)
            return;
        Raise raise(*snapshot);
        for (const Entry& entry : snapshot->items)
            if (Object* owner = *entry.owner) {
                raise.Switch(owner);
                if (entry.form == Form::method)
                    (owner->*std::bit_cast<MethodTaking>(entry.method))(values...);
                else if (entry.form == Form::closure)
                    reinterpret_cast<Call*>(entry.call)(*entry.handler.Get(), values...);
                else if (entry.form == Form::methodByReference)
                    (owner->*std::bit_cast<MethodTakingReferences>(entry.method))(values...);
                else
                    (owner->*std::bit_cast<MethodTakingNothing>(entry.method))();
            }
    }

private:
    // A plain function pointer rather than a virtual call: a raise then costs little more than a `std::function`.
    using Call = void(Handler&, const Arguments&...);
    // A method that answers nothing, of a class that is an `Object` once and plainly, is called as a member of
    // `Object` on the owner itself, with no closure between.
    using MethodTaking = void (Object::*)(Arguments...);
    using MethodTakingReferences = void (Object::*)(const Arguments&...);
    using MethodTakingNothing = void (Object::*)();

    template <class Function>
    struct Bound final : Handler {
        explicit Bound(Function function) : function(std::move(function)) {}
        static void Invoke(Handler& self, const Arguments&... values) { static_cast<Bound&>(self).function(values...); }

        Function function;
    };

    template <class Function>
    Subscription Attach(const Object* owner, MethodKey method, Function function) {
        if (!owner)
            throw MissingReference(typeid(Object));
        Detail::CountedPointer<Handler> handler = new Bound<Function>(std::move(function));
        handler->owner = owner->Life();
        handler->method = method;
        Call* call = &Bound<Function>::Invoke;
        return Add(std::move(handler), reinterpret_cast<void (*)()>(call));
    }

    template <class Owner, class Method, class Direct>
    Subscription AttachMethod(Owner* owner, Method method, Direct direct, Form form) {
        if (!owner)
            throw MissingReference(typeid(Object));
        Detail::CountedPointer<Handler> handler = new Handler;
        handler->owner = owner->Life();
        handler->method = KeyOf(method);
        return Add(std::move(handler), std::bit_cast<MethodKey>(direct), form);
    }
};

} // namespace Engine
