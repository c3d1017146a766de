#pragma once

#include "platform/core/event.h"

#include <exception>
#include <functional>

namespace Engine {

/// Ends a task as cancelled. It is not logged when nobody catches it.
class OperationCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was cancelled"; }
};

namespace Detail {
struct CancellationState : virtual Object {
    bool cancelled = false;
    Event<> OnCancel;

    void Cancel();
};
} // namespace Detail

/// Keeps a cancellation callback registered for as long as it lives.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    void Remove() { owner = nullptr; }

private:
    friend class CancellationToken;
    Shared<Object> owner;
};

/// Tells work that it should stop. The empty token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancelled() const { return state && state.Get()->cancelled; }
    void ThrowIfCancelled() const;
    /// The callback runs inside the cancelling call, or inside this one if the token is cancelled already.
    CancellationRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken&) const = default;

private:
    friend class CancellationSource;
    Shared<Detail::CancellationState> state;
};

/// Hands out a token and cancels it. Copies share the token; dropping a source cancels nothing.
class CancellationSource {
public:
    CancellationSource();
    /// A source that is also cancelled when either token is.
    static CancellationSource Linked(const CancellationToken& first, const CancellationToken& second = {});

    CancellationToken Token() const { return token; }
    bool IsCancelled() const { return token.IsCancelled(); }
    void Cancel() const;

private:
    CancellationToken token;
};

} // namespace Engine
