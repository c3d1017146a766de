// What electric shocks, projectile hits, thrown items and water do to level objects.

#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "cutscenes/characters/death.h"
#include "environment/api/consequence_bases.h"
#include "interaction/api/collisions.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Environment {

/// Shocked for good by `Electrocute()`, or for a while by the timed form, during which further shocks are ignored.
class ElectrocutableBasic : public Component, public virtual IElectrocutable {
protected:
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;
    // True from the shock until the recovery. After the untimed form nothing in this class clears
    // it.
    bool electrocuted = false;

public:
    COMPONENT(ElectrocutableBasic, Component, SERVICE(timeAdapter), SERVICE(cancellationTokenProvider));

    bool Electrocuted() const override { return electrocuted; }
    Task<> Electrocute() override {
        if (!electrocuted) {
            // Set before the event is raised, so a handler that shocks the object again finds it
            // shocked and raises nothing more.
            electrocuted = true;
            OnElectrocuted();
        }
        return {};
    }
    // Raises the temporary event and not OnElectrocuted, so a listener bound to OnElectrocuted and
    // OnRestored hears only the recovery of a shock given directly through this form.
    Task<> Electrocute(float disableTime) override {
        if (electrocuted)
            co_return;
        electrocuted = true;
        OnTemporarilyElectrocuted(disableTime);
        // A cancelled application token ends the wait early, and the object recovers at once.
        co_await timeAdapter->Delay(TimeSpan(disableTime), cancellationTokenProvider->GetToken());
        // The flag is cleared only after this event, so a shock given by one of its handlers is
        // still ignored.
        OnRestored();
        electrocuted = false;
    }
};

/// Every shock lasts `temp` seconds of game time.
class ElectrocutableBasicTemp final : public ElectrocutableBasic {
    float temp = 10;

public:
    COMPONENT(ElectrocutableBasicTemp, ElectrocutableBasic, FIELD(temp));

    // Turns the untimed shock into a timed one. With `temp` at 10, OnElectrocuted and the
    // temporary event come at once, OnRestored follows 10 s later, and then the object can be
    // shocked again.
    Task<> Electrocute() override {
        if (electrocuted)
            co_return;
        // The flag must still be false here: if it were set, the timed form would return at once
        // and OnRestored would never be raised. The event is raised here because the timed form
        // does not raise it.
        OnElectrocuted();
        // The using-declaration below makes this call possible, since the override above would
        // otherwise hide the timed overload of the base.
        co_await Electrocute(temp);
    }
    using ElectrocutableBasic::Electrocute;
};

/// Hit for good by `Hit()`, or for a while by the timed form.
class HittableByProjectilBasic : public Component, public virtual IHittableByProjectil {
protected:
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;
    // Shared by both forms of Hit, so an object hit for good also ignores timed hits.
    bool isHit = false;

public:
    COMPONENT(HittableByProjectilBasic, Component, SERVICE(timeAdapter), SERVICE(cancellationTokenProvider));

    bool IsHit() const override { return isHit; }
    Task<> Hit() override {
        if (!isHit) {
            // Set first, so that a handler of OnHit which hits the object again has no effect.
            isHit = true;
            OnHit();
        }
        return {};
    }
    // Tells listeners of the temporary event only; OnHit is not raised. Hits that arrive during
    // the wait are dropped and do not lengthen it.
    Task<> Hit(float time) override {
        if (isHit)
            co_return;
        isHit = true;
        OnTemporarilyHit(time);
        co_await timeAdapter->Delay(TimeSpan(time), cancellationTokenProvider->GetToken());
        OnRestoreFromHit();
        // Cleared last, so the object counts as hit until the handlers of the restore event have
        // run.
        isHit = false;
    }
};

// Makes the untimed hit last `temp` seconds of game time, after which the object can be hit again.
class HittableByProjectilBasicTemp final : public HittableByProjectilBasic {
    float temp = 10;

public:
    COMPONENT(HittableByProjectilBasicTemp, HittableByProjectilBasic, FIELD(temp));

    Task<> Hit() override {
        if (isHit)
            co_return;
        // Listeners of OnHit are told here because the timed form would not tell them. isHit is
        // left to that form, which would return without waiting or restoring if it found the flag
        // already set.
        OnHit();
        co_await Hit(temp);
    }
    using HittableByProjectilBasic::Hit;
};

/// Hit by a thrown item that strikes faster than 2 m/s.
class HittableByThrowable final : public Component, public virtual IHittable, public virtual ICollisionListener {
public:
    COMPONENT(HittableByThrowable, Component);

    // Keeps no hit state, so each call raises OnHit again and there is nothing to restore.
    Task<> Hit() override {
        OnHit();
        return {};
    }
    void OnCollisionEnter(const Collision& collision) override {
        // The limit is strict and measures the speed between the two bodies: a relative velocity
        // of (0, 0, 2) does not count, while (0, 1.5, 1.5), about 2.12 long, does if the other
        // object is throwable.
        if (glm::length(collision.relativeVelocity) > 2 && collision.collider->Owner().Find<IThrowable>())
            OnHit();
    }
};

// A marker without members: an object counts as water when this interface is found on it.
class IWater : public virtual Object {};

// Puts the water mark on a scene object and has no behaviour of its own.
class Water final : public Component, public virtual IWater {
public:
    COMPONENT(Water, Component);
};

/// Destroys its object when its collision dispatcher reports a contact with water.
class DestroyOnCollisionWater final : public OnCollision {
public:
    COMPONENT(DestroyOnCollisionWater, OnCollision);

    void DoOnCollision(const Collision& collision) override {
        if (collision.collider->Owner().Find<IWater>())
            Owner().Destroy();
    }
};

// The electrocutable is optional; without one the component stays idle. The subscribed method is
// virtual, so the reaction of the derived class is what runs.
void OnElectrocuted::Start() {
    electrocutable = Find<IElectrocutable>();
    if (electrocutable)
        electrocutable->OnElectrocuted.Subscribe(this, &OnElectrocuted::DoOnElectrocuted);
}

// Takes back the subscription made in Start, so that an electrocutable which outlives this
// component does not call into it.
void OnElectrocuted::OnDestroy() {
    if (electrocutable)
        electrocutable->OnElectrocuted.Unsubscribe(this, &OnElectrocuted::DoOnElectrocuted);
}

// Unlike the single-event version above, this one requires an electrocutable on its object, as it
// subscribes without a check.
void OnElectrocutedAndRestored::Start() {
    electrocutable = Find<IElectrocutable>();
    electrocutable->OnElectrocuted.Subscribe(this, &OnElectrocutedAndRestored::DoOnElectrocuted);
    electrocutable->OnRestored.Subscribe(this, &OnElectrocutedAndRestored::DoOnRestoredAfterElectrocuted);
}

void OnElectrocutedAndRestored::OnDestroy() {
    // Nothing is held if the component goes before Start has run, and then there is nothing to
    // take back.
    if (!electrocutable)
        return;
    electrocutable->OnElectrocuted.Unsubscribe(this, &OnElectrocutedAndRestored::DoOnElectrocuted);
    electrocutable->OnRestored.Unsubscribe(this, &OnElectrocutedAndRestored::DoOnRestoredAfterElectrocuted);
}

// Follows the same pattern as the shock reactions: the hittable is optional, and the lookup
// happens once.
void OnHittedByProjectil::Start() {
    hittableByProjectil = Find<IHittableByProjectil>();
    if (hittableByProjectil)
        hittableByProjectil->OnHit.Subscribe(this, &OnHittedByProjectil::DoOnHittedByProjectil);
}

void OnHittedByProjectil::OnDestroy() {
    if (hittableByProjectil)
        hittableByProjectil->OnHit.Unsubscribe(this, &OnHittedByProjectil::DoOnHittedByProjectil);
}

// The hittable is required here. Both events must come from the same one, since derived classes
// undo on restore what they did on the hit.
void OnHittedByProjectilAndRestored::Start() {
    hittableByProjectil = Find<IHittableByProjectil>();
    hittableByProjectil->OnHit.Subscribe(this, &OnHittedByProjectilAndRestored::DoOnHittedByProjectil);
    hittableByProjectil->OnRestoreFromHit.Subscribe(this,
                                                    &OnHittedByProjectilAndRestored::DoOnRestoredByHittedByProjectil);
}

void OnHittedByProjectilAndRestored::OnDestroy() {
    // The reference is still empty if Start has not run.
    if (!hittableByProjectil)
        return;
    hittableByProjectil->OnHit.Unsubscribe(this, &OnHittedByProjectilAndRestored::DoOnHittedByProjectil);
    hittableByProjectil->OnRestoreFromHit.Unsubscribe(this,
                                                      &OnHittedByProjectilAndRestored::DoOnRestoredByHittedByProjectil);
}

/// Reacts when the hittable on its own object is hit; without one it subscribes nothing.
class OnHittableHitConsequence : public Component {
protected:
    Ref<IHittable> hittable;

    void Start() override {
        hittable = Find<IHittable>();
        if (hittable)
            hittable->OnHit.Subscribe(this, &OnHittableHitConsequence::DoOnHitHittable);
    }
    // Called at each OnHit. The hittable may raise it many times, as HittableByThrowable does, so
    // an override must cope with repeats.
    virtual void DoOnHitHittable() = 0;

public:
    COMPONENT(OnHittableHitConsequence, Component);
};

/// Reacts when the ride-hit reaction on its own object is hit; without one it subscribes nothing.
class OnHittedByRide : public Component {
protected:
    Ref<IHittableByRide> hittableByRide;

    void Start() override {
        hittableByRide = Find<IHittableByRide>();
        if (hittableByRide)
            hittableByRide->OnHit.Subscribe(this, &OnHittedByRide::DoOnHitByRide);
    }
    // Has no counterpart for a recovery, so an override that changes state has to undo it by other
    // means.
    virtual void DoOnHitByRide() = 0;

public:
    COMPONENT(OnHittedByRide, Component);
};

/// Achieves an event while the object is shocked and fails it when the object recovers.
class AchieveCheckableEventOnElectrocuted : public OnElectrocutedAndRestored {
protected:
    std::string checkableEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    // Looked up by name at each call, so the same name must serve the achievement and the failure.
    void DoOnElectrocuted() override { checkableEventsProvider->GetCheckableEvent(checkableEventName)->Achieve(); }
    void DoOnRestoredAfterElectrocuted() override {
        checkableEventsProvider->GetCheckableEvent(checkableEventName)->Fail();
    }

public:
    COMPONENT(AchieveCheckableEventOnElectrocuted, OnElectrocutedAndRestored, FIELD(checkableEventName),
              SERVICE(checkableEventsProvider));
};

// Behaves exactly as its base and only offers the same reactions under another component type.
class AchieveOrFailCheckableEventOnElectrocuted final : public AchieveCheckableEventOnElectrocuted {
public:
    COMPONENT(AchieveOrFailCheckableEventOnElectrocuted, AchieveCheckableEventOnElectrocuted);
};

/// A scripted character dies of a shock and comes back with its recovery.
class CharacterDeathOnElectrocutedAndRestored final : public OnElectrocutedAndRestored {
    // Optional: without it both reactions do nothing.
    Ref<::Tolbarrows::Game::Character::CharacterDeathManager> characterDeathManager;

public:
    COMPONENT(CharacterDeathOnElectrocutedAndRestored, OnElectrocutedAndRestored, FIELD(characterDeathManager));

protected:
    void DoOnElectrocuted() override {
        if (characterDeathManager)
            characterDeathManager->Kill();
    }
    void DoOnRestoredAfterElectrocuted() override {
        if (characterDeathManager)
            characterDeathManager->Recover();
    }
};

// Keeps an interactable disabled during a shock. The recovery enables it whatever its state was
// before, and a shock for good leaves it disabled.
class DisableInteractableOnElectrocuted final : public OnElectrocutedAndRestored {
    // Must be set, because both handlers use it without a check.
    Ref<Interactable> interactableToDisable;

public:
    COMPONENT(DisableInteractableOnElectrocuted, OnElectrocutedAndRestored, FIELD(interactableToDisable));

protected:
    void DoOnElectrocuted() override { interactableToDisable->SetEnabled(false); }
    void DoOnRestoredAfterElectrocuted() override { interactableToDisable->SetEnabled(true); }
};

namespace {

/// Cross-fades once: the parameter, when named, marks that the state has been played.
void ChangeAnimatorState(Animator& animator, const std::string& stateName, const std::string& parameter) {
    // With the parameter "IsDead", the first call finds false, fades and sets it true; the second
    // finds true and returns. With an empty name there is no mark, and each call fades again.
    if (!parameter.empty() && animator.GetBool(parameter))
        return;
    animator.CrossFade(stateName, 0.1f);
    if (!parameter.empty())
        animator.SetBool(parameter, true);
}

} // namespace

class AnimatorStateOnElectrocuted final : public OnElectrocuted {
    Ref<Animator> animator;
    std::string electrocuteStateName;
    // The mark lives in the animator, not in this component. The projectile version below has the
    // same default, so on a shared animator whichever plays first keeps the other from playing.
    std::string checkParameterCondition = "IsDead";

public:
    COMPONENT(AnimatorStateOnElectrocuted, OnElectrocuted, FIELD(animator), FIELD(electrocuteStateName),
              FIELD(checkParameterCondition));

protected:
    void DoOnElectrocuted() override { ChangeAnimatorState(*animator, electrocuteStateName, checkParameterCondition); }
};

// Keeps an event achieved from a hit until its restore. After the untimed hit of
// HittableByProjectilBasic no restore follows, so the event is not failed from here.
class AchieveCheckableEventOnHittedByProjectil final : public OnHittedByProjectilAndRestored {
    std::string checkableEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnHittedByProjectil, OnHittedByProjectilAndRestored, FIELD(checkableEventName),
              SERVICE(checkableEventsProvider));

protected:
    void DoOnHittedByProjectil() override { checkableEventsProvider->GetCheckableEvent(checkableEventName)->Achieve(); }
    void DoOnRestoredByHittedByProjectil() override {
        checkableEventsProvider->GetCheckableEvent(checkableEventName)->Fail();
    }
};

/// A scripted character dies of a hit and comes back with its restore.
class CharacterDeathOnHittedByProjectilAndRestored final : public OnHittedByProjectilAndRestored {
    // May be left empty, which makes the component idle.
    Ref<::Tolbarrows::Game::Character::CharacterDeathManager> characterDeathManager;

public:
    COMPONENT(CharacterDeathOnHittedByProjectilAndRestored, OnHittedByProjectilAndRestored,
              FIELD(characterDeathManager));

protected:
    void DoOnHittedByProjectil() override {
        if (characterDeathManager)
            characterDeathManager->Kill();
    }
    void DoOnRestoredByHittedByProjectil() override {
        if (characterDeathManager)
            characterDeathManager->Recover();
    }
};

// Listens to the hit alone, so a restore neither plays a state nor clears the parameter.
class AnimatorStateOnHittedByProjectil final : public OnHittedByProjectil {
    Ref<Animator> animator;
    std::string hitStateName;
    std::string checkParameterCondition = "IsDead";

public:
    COMPONENT(AnimatorStateOnHittedByProjectil, OnHittedByProjectil, FIELD(animator), FIELD(hitStateName),
              FIELD(checkParameterCondition));

protected:
    void DoOnHittedByProjectil() override { ChangeAnimatorState(*animator, hitStateName, checkParameterCondition); }
};

/// Uses an interactable, conditions included, whenever the hittable on its object is hit.
class InteractInteractableOnHittableHit final : public OnHittableHitConsequence {
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(InteractInteractableOnHittableHit, OnHittableHitConsequence, FIELD(interactable), SERVICE(ctProvider));

protected:
    // The event handler cannot wait, so the interaction is started and left to run by itself under
    // the provider's token. A further hit does not wait for an earlier interaction to end.
    void DoOnHitHittable() override { Detach(interactable->Interact(ctProvider->GetToken())); }
};

} // namespace Tolbarrows::Game::Environment
