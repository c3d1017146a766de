/*
 * Carries a cancellation from a source to the callbacks registered on its tokens. Source and
 * tokens share one state; cancelling it sets the flag, then runs the callbacks inside the call. A
 * linked source has a state of its own, which its parents cancel through a subscription.
 */
#include "platform/core/cancellation.h"

namespace Engine {

void Detail::CancellationState::Cancel() {
    if (cancelled)
        return;
    cancelled = true;
    // Callbacks run once; a callback may drop the last hold on this state.
    const Shared<CancellationState> keep(this);
    // The flag is already set here, so a callback that registers another has it run at once
    // instead of joining this list.
    const Event<> callbacks = OnCancel;
    OnCancel.Clear();
    callbacks();
}

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancelled())
        throw OperationCancelled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    CancellationRegistration registration;
    if (!state)
        return registration;
    if (state->cancelled) {
        callback();
        return registration;
    }
    // The subscription is tied to this otherwise empty object, so dropping the registration ends
    // it.
    registration.owner = MakeShared<Object>();
    state->OnCancel.Subscribe(registration.owner.Get(), std::move(callback));
    return registration;
}

CancellationSource::CancellationSource() {
    token.state = MakeShared<Detail::CancellationState>();
}

CancellationSource CancellationSource::Linked(const CancellationToken& first, const CancellationToken& second) {
    CancellationSource linked;
    const Shared<Detail::CancellationState> target = linked.token.state;
    for (const CancellationToken* token : {&first, &second}) {
        if (!token->state)
            continue;
        if (token->IsCancelled()) {
            target->Cancel();
            continue;
        }
        // The subscription ends with the linked state, so a long-lived parent does not gather dead links.
        token->state->OnCancel.Subscribe(target.Get(), [weak = Ref<Detail::CancellationState>(target)] {
            if (weak)
                weak->Cancel();
        });
    }
    return linked;
}

void CancellationSource::Cancel() const {
    token.state->Cancel();
}

} // namespace Engine
