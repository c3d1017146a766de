#include "ai/api/brain.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "platform/animation/path_cart.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "puzzles/rides/item_position_restorer.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Puzzles {
namespace {

constexpr float rideSpeed = 5;
constexpr float speedChangeSeconds = 1.5f;

/// Moves the cart's speed to `speed` with the default ease; nothing can cancel it.
Tween ChangeSpeed(const Ref<PathCart>& cart, float speed) {
    PathCart* target = cart.Get();
    return Tweens::To<float>(
        cart, [target] { return target->speed; }, [target](float value) { target->speed = value; }, speed,
        speedChangeSeconds);
}

} // namespace

void ItemPositionRestorer::Awake() {
    itemsTransformsDictionary.clear();
    for (const Ref<SceneObject>& item : itemsToRestore)
        if (item)
            itemsTransformsDictionary.push_back({item, item->Position(), item->Rotation(), item->Parent()});
}

void ItemPositionRestorer::RestoreItems() {
    for (const Placement& placement : itemsTransformsDictionary) {
        if (!placement.item)
            continue;
        if (const Ref<Rigidbody> body = placement.item->Find<Rigidbody>())
            body->SetKinematic(true);
        placement.item->SetParent(placement.parent);
        placement.item->SetPositionAndRotation(placement.position, placement.rotation);
    }
}

/// Puts the items back when an enemy walks into its volume.
class CallToRestorerOnEnemyTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<ItemPositionRestorer> restorer;

public:
    COMPONENT(CallToRestorerOnEnemyTriggerEnter, Component, FIELD(restorer));

    void OnTriggerEnter(Collider& other) override {
        if (other.Owner().Find<IAI>())
            restorer->RestoreItems();
    }
};

/// Starts the cart at each achievement of its two events in turn, the come event first; an event achieved out of turn
/// is ignored.
class InitDollyRideOnAchieveCheckableEvent final : public Component {
    std::string eventToComeName;
    std::string eventToGoAwayName;
    Ref<PathCart> pathCart;
    std::string pathCartSoundName;
    Ref<Transform> pathCartTransform;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(InitDollyRideOnAchieveCheckableEvent, Component, FIELD(eventToComeName), FIELD(eventToGoAwayName),
              FIELD(pathCart), FIELD(pathCartSoundName), FIELD(pathCartTransform), SERVICE(checkableEventsProvider),
              SERVICE(audioProvider));

protected:
    void Start() override { Come()->OnAchieve.Subscribe(this, &InitDollyRideOnAchieveCheckableEvent::OnCome); }
    void OnDisable() override {
        if (pathCartTransform)
            audioProvider->StopAll3DSoundOfTransform(pathCartTransform);
    }

private:
    Ref<ICheckableSimpleEvent> Come() { return checkableEventsProvider->GetCheckableEvent(eventToComeName); }
    Ref<ICheckableSimpleEvent> GoAway() { return checkableEventsProvider->GetCheckableEvent(eventToGoAwayName); }

    void OnCome() {
        Come()->OnAchieve.Unsubscribe(this, &InitDollyRideOnAchieveCheckableEvent::OnCome);
        GoAway()->OnAchieve.Subscribe(this, &InitDollyRideOnAchieveCheckableEvent::OnGoAway);
        Detach(StartRide());
    }

    void OnGoAway() {
        GoAway()->OnAchieve.Unsubscribe(this, &InitDollyRideOnAchieveCheckableEvent::OnGoAway);
        Come()->OnAchieve.Subscribe(this, &InitDollyRideOnAchieveCheckableEvent::OnCome);
        Detach(StartRide());
    }

    Task<> StartRide() {
        audioProvider->Play3DSoundFollowingTransform(pathCartSoundName, pathCartTransform);
        co_await AwaitAsync(ChangeSpeed(pathCart, rideSpeed));
    }
};

/// A stop point of a ride: the cart that enters it slows to a halt, then the stop's event is achieved and the next
/// stop point is armed. Only an active stop point reacts, so the stops hand the cart on in a chain.
class StopDollyRideOnTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string eventToAchieveOnStop;
    Ref<StopDollyRideOnTriggerEnter> nextStopper;
    Ref<Transform> pathCartTransform;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(StopDollyRideOnTriggerEnter, Component, FIELD(eventToAchieveOnStop), FIELD(nextStopper),
              FIELD(pathCartTransform), SERVICE(checkableEventsProvider), SERVICE(audioProvider));

    void OnTriggerEnter(Collider& other) override {
        if (!Owner().ActiveInHierarchy())
            return;
        if (const Ref<PathCart> cart = other.Owner().Find<PathCart>())
            Detach(Stop(cart));
    }

private:
    Task<> Stop(Ref<PathCart> cart) {
        co_await AwaitAsync(ChangeSpeed(cart, 0));
        if (!eventToAchieveOnStop.empty())
            checkableEventsProvider->GetCheckableEvent(eventToAchieveOnStop)->Achieve();
        if (pathCartTransform)
            audioProvider->StopAll3DSoundOfTransform(pathCartTransform);
        Owner().SetActive(false);
        // The last stop of a chain arms nothing.
        if (nextStopper)
            nextStopper->Owner().SetActive(true);
    }
};

} // namespace Tolbarrows::Game::Puzzles
