/*
 * Turns physical trigger contact into gameplay reactions, in two stages that each check their own
 * conditions. The gate keeps a flag for an accepted entry, then hands control to the enter and
 * exit events found through its object. The two controllers are such events and pass the call on
 * to the consequences beside them. Tasks are detached at both stages, so neither one waits for a
 * reaction to finish. The free functions hold the shared condition check and the tests that
 * classify a collider.
 */
#include "environment/triggers/trigger_volumes.h"
#include "ai/api/brain.h"
#include "app/api/cancellation.h"
#include "interaction/api/reaction_contracts.h"
#include "platform/physics/character_controller.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Environment {

// Stops at the first condition that fails. An empty list returns true, so a component with no
// conditions configured is always open.
bool ConditionsMet(const List<Ref<ShowViewCondition>>& conditions) {
    for (const Ref<ShowViewCondition>& condition : conditions)
        if (!condition->ConditionIsMet())
            return false;
    return true;
}

namespace ColliderTests {

// Both parts are required: the collider's own object must carry the CharacterController, so a
// player's other colliders without one do not match.
bool IsPlayer(const Collider& other) {
    return other.Find<CharacterController>() && other.FindInParent<IPlayer>();
}

bool IsEnemy(const Collider& other) {
    return other.Find<IAI>().operator bool();
}

// Compares names rather than identity, so another object with the same name also matches. A null
// item matches nothing.
bool IsItem(const Collider& other, const Ref<SceneObject>& item) {
    return item && other.Owner().Name() == item->Name();
}

bool IsTransportingPlayer(const Collider& other) {
    const Ref<IPlayerTransporter> transporter = other.Find<IPlayerTransporter>();
    return transporter && transporter->TransportingPlayer();
}

// Adding the layer's bit must leave the mask unchanged. With mask 0110, layer bit 0100 gives 0110
// and passes, while 1000 gives 1110 and fails.
bool InLayerMask(const Collider& other, LayerMask mask) {
    return (mask.bits | LayerMask::Of(other.Owner().GetLayer()).bits) == mask.bits;
}

} // namespace ColliderTests

/// The gate of a hint zone: while its conditions hold, the player's entering and leaving run the enter and exit
/// events on its object and below. Enter events on its own object are found twice and so run twice a pass.
class OnTriggerEvents : public OnTrigger {
protected:
    List<Ref<ShowViewCondition>> conditions;
    List<std::string> forceExitOnAchieveEventsNames;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    // True from an accepted entry until DoOnTriggerExit. An entry refused by the conditions leaves
    // it false, so the matching exit runs nothing.
    bool inside = false;

    void Start() override {
        for (const Ref<ShowViewCondition>& condition : conditions)
            condition->OnConditionsDirtyEvent.Subscribe(this, &OnTriggerEvents::OnConditionsDirty);
        // Blank names are skipped before the lookup, so an empty list entry adds no subscription.
        for (const std::string& name : forceExitOnAchieveEventsNames)
            if (!name.empty())
                checkableEventsProvider->GetCheckableEvent(name)->OnAchieve.Subscribe(
                    this, &OnTriggerEvents::ForceExitTrigger);
    }

public:
    COMPONENT(OnTriggerEvents, OnTrigger, FIELD(conditions), FIELD(forceExitOnAchieveEventsNames), SERVICE(ctProvider),
              SERVICE(checkableEventsProvider));

    bool Inside() const override { return inside; }
    bool CanTriggerEvents() { return ConditionsMet(conditions); }

    Task<> DoOnTriggerEnter(CancellationToken token) override {
        if (CanTriggerEvents()) {
            inside = true;
            RunEnterEvents(token);
        }
        return {};
    }
    Task<> DoOnTriggerExit(CancellationToken token) override {
        if (inside) {
            inside = false;
            RunExitEvents(token);
        }
        return {};
    }

private:
    // Reacts only after an accepted entry and leaves the flag set in both branches. For example,
    // after an entry, conditions turning false run the exit events, and turning true again runs
    // the enter events without the player re-entering.
    void OnConditionsDirty() {
        if (!Inside())
            return;
        if (CanTriggerEvents()) {
            RunEnterEvents(ctProvider->GetToken());
        } else {
            Log::Info("Can not trigger events, DO ON Trigger Exit!");
            RunExitEvents(ctProvider->GetToken());
        }
    }
    // Goes through DoOnTriggerExit so the flag is cleared too. A second achieved event, a later
    // condition change or the physical exit then does nothing until a new entry is accepted.
    void ForceExitTrigger() { Detach(DoOnTriggerExit(ctProvider->GetToken())); }

    // Searches afresh on each call, so events added or removed between passes are picked up.
    List<Ref<ITriggerEnterEvent>> EnterEvents() const {
        List<Ref<ITriggerEnterEvent>> found = FindAll<ITriggerEnterEvent>();
        found.AddRange(FindAllInChildren<ITriggerEnterEvent>());
        return found;
    }
    void RunEnterEvents(const CancellationToken& token) {
        for (const Ref<ITriggerEnterEvent>& event : EnterEvents())
            if (event->CanTriggerEnter())
                Detach(event->DoEnter(token));
    }
    // Cancels the enter events before starting the exit events. Both are detached, so an exit may
    // begin while a cancel is still pending.
    void RunExitEvents(const CancellationToken& token) {
        for (const Ref<ITriggerEnterEvent>& event : EnterEvents())
            if (event->CanTriggerEnter())
                Detach(event->DoCancel(token));
        List<Ref<ITriggerExitEvent>> exits = FindAll<ITriggerExitEvent>();
        exits.AddRange(FindAllInChildren<ITriggerExitEvent>());
        for (const Ref<ITriggerExitEvent>& event : exits)
            if (event->CanTriggerExit())
                Detach(event->DoExit(token));
    }
};

/// Runs the enter consequences on its own object.
class OnTriggerEnterController final : public Component, public virtual ITriggerEnterEvent {
    // Separate from the gate's list and read only when asked; a change here does not by itself
    // start or cancel anything.
    List<Ref<ShowViewCondition>> conditions;

public:
    COMPONENT(OnTriggerEnterController, Component, FIELD(conditions));

    bool CanTriggerEnter() override { return ConditionsMet(conditions); }
    // Each consequence can opt out on its own, without stopping those after it. The returned task
    // does not track the detached work.
    Task<> DoEnter(CancellationToken token) override {
        for (const Ref<ITriggerEnterConsecuence>& consequence : FindAll<ITriggerEnterConsecuence>())
            if (consequence->CanDoConsecuence())
                Detach(consequence->DOConsecuence(token));
        return {};
    }
    // Reached from the gate's exit pass, both when the player leaves and when the gate's
    // conditions stop holding.
    Task<> DoCancel(CancellationToken token) override {
        for (const Ref<ITriggerEnterConsecuence>& consequence : FindAll<ITriggerEnterConsecuence>())
            if (consequence->CanDoConsecuence())
                Detach(consequence->DOCancel(token));
        return {};
    }
};

/// Runs the exit consequences on its own object.
class OnTriggerExitController final : public Component, public virtual ITriggerExitEvent {
    List<Ref<ShowViewCondition>> conditions;

public:
    COMPONENT(OnTriggerExitController, Component, FIELD(conditions));

    // Evaluated at the moment of exit, so these conditions may differ from what they were on
    // entry.
    bool CanTriggerExit() override { return ConditionsMet(conditions); }
    Task<> DoExit(CancellationToken token) override {
        for (const Ref<ITriggerExitConsecuence>& consequence : FindAll<ITriggerExitConsecuence>())
            if (consequence->CanDoConsecuence())
                Detach(consequence->DOConsecuence(token));
        return {};
    }
    Task<> DoCancel(CancellationToken token) {
        for (const Ref<ITriggerExitConsecuence>& consequence : FindAll<ITriggerExitConsecuence>())
            if (consequence->CanDoConsecuence())
                Detach(consequence->DOCancel(token));
        return {};
    }
};

} // namespace Tolbarrows::Game::Environment
