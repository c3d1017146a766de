/*
 * Takes a pickup from the level and puts pickups into it. When the player's character touches a
 * pickup, `CollectOnTriggerEnter` flies it there and calls `Collect`, which raises `OnCollect`,
 * runs the reactions found on the same object and last of all may give the object back to its
 * pool. The reactions work from the object's position at that moment, so they have to run before
 * the recycling. In the other direction the factory looks a template up by name, spawns from the
 * pool that template names and sets position, amount and parent from the record.
 */
#include "interaction/items/collectables.h"

#include "app/api/audio.h"
#include "environment/api/noise.h"
#include "interaction/api/reaction_contracts.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction::Collectables {

// A call while the player cannot move is dropped without notice, not kept for later. A caller that
// has already changed the pickup must test `CanMove` itself, as `Fly` does.
void Collectable::Collect() {
    if (!player->CanMove())
        return;
    OnCollect(this);
    for (const Ref<IOnCollect>& reaction : FindAll<IOnCollect>())
        reaction->DoOnCollect();
    if (!recycleOnCollect)
        return;
    if (const Ref<IPoolable> poolable = Find<IPoolable>())
        poolService->Recycle(poolable);
}

// Empty slots in the list are skipped, the first of several equal names wins, and an unknown name
// gives null.
Ref<ICollectable> CollectablesProvider::GetCollectable(std::string name) {
    return collectables.FirstOrDefault(
        [&name](const Ref<Collectable>& collectable) { return collectable && collectable->CollectableName() == name; });
}

Ref<::Engine::SceneObject> CollectablesFactory::GetCollectable(std::string name) {
    const Ref<ICollectable> found = provider->GetCollectable(std::move(name));
    return found ? found->SceneObject() : nullptr;
}

// The result can be shorter than the input, so indexes need not match: if the second of three
// records has no template, the third record's pickup is at index 1.
List<Ref<Collectable>> CollectablesFactory::Populate(List<CollectableSpawnData> spawnData) {
    List<Ref<Collectable>> spawned;
    for (const CollectableSpawnData& record : spawnData) {
        const Ref<::Engine::SceneObject> original = GetCollectable(record.collectableName);
        // The template is only read for its pool name; the object placed in the level comes from
        // the pool.
        const Ref<IPoolable> template_ = original ? original->Find<IPoolable>() : nullptr;
        if (!template_)
            continue;
        const Ref<IPoolable> poolable = poolService->Spawn(template_->PoolName());
        if (!poolable)
            continue;
        const Ref<::Engine::SceneObject> object = poolable->SceneObject();
        object->SetPosition(record.position);
        const Ref<Collectable> collectable = object->Require<Collectable>();
        // Set on each spawn, as a reused object could still carry the amount of its last use.
        collectable->SetAmount(record.amount);
        if (record.parent)
            object->SetParent(record.parent, true);
        spawned.Add(collectable);
    }
    return spawned;
}

} // namespace Tolbarrows::Game::Interaction::Collectables

namespace Tolbarrows::Game::Interaction {

/// Achieves its event at each collection, or only the first time.
class AchieveEventOnCollect final : public Component,
                                    public virtual IOnCollect,
                                    public virtual IAchieveEventConfigurable {
    std::string eventToAchieve;
    bool achieveEventJustOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveEventOnCollect, Component, FIELD(eventToAchieve), FIELD(achieveEventJustOnce),
              SERVICE(checkableEventsProvider));

    void SetEventToAchieveName(std::string eventName) override { eventToAchieve = std::move(eventName); }
    // The event itself is asked whether it was achieved, so two pickups sharing one event achieve
    // it once between them.
    void DoOnCollect() override {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieve);
        if (!achieveEventJustOnce || !event->Achieved())
            event->Achieve();
    }
};

/// Plays its sound where the pickup is and reports a noise there, silent by default.
class PlaySoundOnCollect final : public Component, public virtual IOnCollect {
    std::string audioName;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(PlaySoundOnCollect, Component, FIELD(audioName), FIELD(noiseIntensity), SERVICE(audioProvider),
              SERVICE(noiseManager));

    void DoOnCollect() override {
        audioProvider->Play3DSoundAtTransform(audioName, &Owner());
        noiseManager->AddNoise(Owner().Position(), noiseIntensity);
    }
};

} // namespace Tolbarrows::Game::Interaction

namespace Tolbarrows::Game::Environment {

/// Flies the pickup to the player who walks into it, keeping its height, and collects it. Its collider is off during
/// the flight so that it is taken once; it is switched on again when the pickup is refused and when it is enabled, so
/// that a pooled pickup can be taken again.
class CollectOnTriggerEnter final : public Component, public virtual ITriggerListener {
    Ease takeEaseAnimation = Ease::Unset;
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

    static constexpr float flightSeconds = 0.25f;

    void OnEnable() override {
        Tweens::Kill(&Owner());
        SwitchCollider(true);
    }
    void OnTriggerEnter(Collider& other) override { TryTake(other); }
    // Lets a player who could not move on entering take the pickup once able to, without stepping
    // out and in again.
    void OnTriggerStay(Collider& other) override { TryTake(other); }

    void SwitchCollider(bool on) {
        if (const Ref<Collider> own = Find<Collider>())
            own->EnableComponent(on);
    }
    // The tests come before any change, so a refused contact leaves the pickup as it was.
    void TryTake(Collider& other) {
        if (!dynamic_cast<CharacterController*>(&other))
            return;
        const Ref<IPlayer> player = other.Owner().FindInParent<IPlayer>();
        const Ref<ICollectable> collectable = Find<ICollectable>();
        if (!player || !player->CanMove() || !collectable)
            return;
        // Has to precede the flight: `OnTriggerStay` could otherwise start further flights and
        // sounds during it.
        SwitchCollider(false);
        Detach(Fly(player, collectable, other.Owner().Position()));
    }
    // The target is where the player stood at the touch; later movement is not followed.
    // Parameters are taken by value because the coroutine outlives the call that started it.
    Task<> Fly(Ref<IPlayer> player, Ref<ICollectable> collectable, Vector3 to) {
        audioProvider->Play3DSoundAtTransform(audioName, &Owner());
        // A pickup at (1, 0.8, 1) taken by a player at (3, 0, 2) flies to (3, 0.8, 2).
        const Vector3 level{to.x, Owner().Position().y, to.z};
        co_await Tweens::Move(&Owner(), level, flightSeconds).SetEase(takeEaseAnimation).Finished();
        // A refused pickup must stay where it can be walked into again.
        if (!player->CanMove()) {
            SwitchCollider(true);
            co_return;
        }
        collectable->Collect();
    }

public:
    COMPONENT(CollectOnTriggerEnter, Component, FIELD(takeEaseAnimation), FIELD(audioName), SERVICE(audioProvider));
};

} // namespace Tolbarrows::Game::Environment
