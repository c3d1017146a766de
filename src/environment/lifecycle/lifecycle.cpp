// One-job components that switch, destroy, push or shuffle level objects at fixed moments of the level's life.

#include "environment/lifecycle/active_random.h"

#include "ai/api/targets.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "app/services/generic_utilities.h"
#include "environment/api/counters.h"
#include "platform/animation/sequence.h"
#include "platform/audio/mixer.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "state/api/checkable_events.h"
#include "state/api/save_load.h"

namespace Tolbarrows::Game::Environment {

namespace {

// Empty entries in the list are skipped, so a scene may leave slots unset.
void SetAllActive(const List<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

} // namespace

// Compares a saved number with a wanted one, once at Start, and sets the object both ways: with
// valueToActive at 2, a saved 2 shows it, and a saved 1 or 3 hides it even if the scene had it
// shown.
class ActiveObjectOnStartIfLoadServicePropertyIntValue final : public Component {
    std::string propertyName;
    int valueToActive = 0;
    Ref<SceneObject> objectToActive;
    Ref<ISaveLoadService> saveLoadService;

public:
    COMPONENT(ActiveObjectOnStartIfLoadServicePropertyIntValue, Component, FIELD(propertyName), FIELD(valueToActive),
              FIELD(objectToActive), SERVICE(saveLoadService));

private:
    void Start() override {
        if (objectToActive)
            objectToActive->SetActive(saveLoadService->LoadService()->LoadIntProperty(propertyName) == valueToActive);
    }
};

// Sets a group of objects from a persistent event. The event is read once at Start, so an
// achievement that comes later does not change them.
class ActiveObjectOnStartIfPersistentCheckableEvent final : public Component {
    List<Ref<SceneObject>> objectsToActive;
    std::string eventToCheckName;
    bool activeIfAchieved = true;
    Ref<IPersistentCheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(ActiveObjectOnStartIfPersistentCheckableEvent, Component, FIELD(objectsToActive), FIELD(eventToCheckName),
              FIELD(activeIfAchieved), SERVICE(checkableEventsProvider));

private:
    void Start() override {
        const bool achieved = checkableEventsProvider->GetCheckableEvent(eventToCheckName)->Achieved();
        // The objects end up active exactly when `achieved` equals activeIfAchieved. With
        // activeIfAchieved false, an achieved event hides them and an unachieved one shows them.
        SetAllActive(objectsToActive, achieved ? activeIfAchieved : !activeIfAchieved);
    }
};

/// Shows an object at every level start.
class ActiveOnStartLevel final : public Component {
    Ref<SceneObject> objectToActive;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(ActiveOnStartLevel, Component, FIELD(objectToActive), SERVICE(gameRestarter));

private:
    void Awake() override {
        gameRestarter->OnStartLevel.Subscribe(this, &ActiveOnStartLevel::HandleStartLevel);
        gameRestarter->OnEndLevel.Subscribe(this, &ActiveOnStartLevel::HandleEndLevel);
    }
    void HandleStartLevel() {
        if (objectToActive)
            objectToActive->SetActive(true);
    }
    // Drops only the level-end subscription. The one for level starts stays, which is why the
    // object is shown again at later starts.
    void HandleEndLevel() { gameRestarter->OnEndLevel.Unsubscribe(this, &ActiveOnStartLevel::HandleEndLevel); }
};

/// The same at every level start, and not before the first.
class ActiveRandomObjectOnStartLevel final : public ActiveRandomObjectFromList {
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(ActiveRandomObjectOnStartLevel, ActiveRandomObjectFromList, SERVICE(gameRestarter));

private:
    // Replaces the base Start without calling it, so no draw is made here. Each level start then
    // makes a new draw, which may pick the same object again.
    void Start() override {
        gameRestarter->OnStartLevel.Subscribe(this, &ActiveRandomObjectOnStartLevel::ActiveRandomObject);
    }
};

// Hides its object once, in Start, so code that shows it afterwards is not overruled.
class InactiveOnStart final : public Component {
public:
    COMPONENT(InactiveOnStart, Component);

private:
    void Start() override { Owner().SetActive(false); }
};

/// Hides its object at the level start, until the first level end.
class InactiveOnStartLevel final : public Component {
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(InactiveOnStartLevel, Component, SERVICE(gameRestarter));

private:
    void Awake() override {
        gameRestarter->OnStartLevel.Subscribe(this, &InactiveOnStartLevel::HandleStartLevel);
        gameRestarter->OnEndLevel.Subscribe(this, &InactiveOnStartLevel::HandleEndLevel);
    }
    void HandleStartLevel() { Owner().SetActive(false); }
    // Drops both subscriptions, so later level starts leave the object as it is.
    void HandleEndLevel() {
        gameRestarter->OnStartLevel.Unsubscribe(this, &InactiveOnStartLevel::HandleStartLevel);
        gameRestarter->OnEndLevel.Unsubscribe(this, &InactiveOnStartLevel::HandleEndLevel);
    }
};

// Hides its object at level ends. The subscription is kept, so an object shown again in between is
// hidden at the next end too.
class InactiveOnEndLevel final : public Component {
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(InactiveOnEndLevel, Component, SERVICE(gameRestarter));

private:
    void Awake() override { gameRestarter->OnEndLevel.Subscribe(this, &InactiveOnEndLevel::HandleEndLevel); }
    void HandleEndLevel() { Owner().SetActive(false); }
};

/// Marks what the final mission shows.
class EnableOnFinalMission final : public Component {
public:
    COMPONENT(EnableOnFinalMission, Component);
};

/// Pushes a body when enabled, by default on the first enabling only.
class AddForceOnEnable : public Component {
protected:
    Ref<Rigidbody> rb;
    Vector3 force{0};
    bool doOnce = true;
    // Set at the first push, but it blocks further ones only while doOnce is true.
    bool done = false;

    void OnEnable() override {
        if (doOnce && done)
            return;
        done = true;
        Push();
    }
    void Push() {
        // Physics does not move a kinematic body by forces, so the body is made dynamic first. It
        // stays dynamic afterwards.
        if (rb->IsKinematic())
            rb->SetKinematic(false);
        rb->AddForce(force, ForceMode::Force);
    }

public:
    COMPONENT(AddForceOnEnable, Component, FIELD(rb), FIELD(force), FIELD(doOnce));
};

// Delays the push by waitTime seconds of game time after the enabling.
class AddForceSecondsAfterEnable final : public AddForceOnEnable {
    float waitTime = 0.2f;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(AddForceSecondsAfterEnable, AddForceOnEnable, FIELD(waitTime), SERVICE(timeAdapter), SERVICE(ctProvider));

private:
    void OnEnable() override {
        if (doOnce && done)
            return;
        // Marked before the wait and not after it, so with doOnce a second enabling during the
        // wait does not start another push.
        done = true;
        Detach(PushLater());
    }
    Task<> PushLater() {
        // A cancelled token ends the wait early, and the push is still made.
        co_await timeAdapter->Delay(TimeSpan(waitTime), ctProvider->GetToken());
        Push();
    }
};

class CancelCancellableSequenceOnAchieveCheckableEvent final : public Component {
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(CancelCancellableSequenceOnAchieveCheckableEvent, Component, FIELD(eventToCheckName),
              SERVICE(checkableEventsProvider));

private:
    void Start() override {
        checkableEventsProvider->GetCheckableEvent(eventToCheckName)
            ->OnAchieve.Subscribe(this, &CancelCancellableSequenceOnAchieveCheckableEvent::Cancel);
    }
    void Cancel() {
        // Looked up when the event comes and not at Start, so a sequence added in the meantime is
        // found, and having none is allowed.
        if (const Ref<ICancellableSequence> sequence = Find<ICancellableSequence>())
            sequence->CancelSequence();
    }
};

// Does the same for the death of one enemy, which must be assigned because Start subscribes to it
// without a check.
class CancelCancellableSequenceOnEnemyBeKilled final : public Component {
    Ref<IKillable> killableEnemy;

public:
    COMPONENT(CancelCancellableSequenceOnEnemyBeKilled, Component, FIELD(killableEnemy));

private:
    void Start() override {
        killableEnemy->OnBeKilled.Subscribe(this, &CancelCancellableSequenceOnEnemyBeKilled::Cancel);
    }
    void Cancel() {
        if (const Ref<ICancellableSequence> sequence = Find<ICancellableSequence>())
            sequence->CancelSequence();
    }
};

// Puts one transform where another is when the event is achieved. The pose is copied at that
// moment, so later moves of the source are not followed, and scale and parent stay as they were.
class ChangeTransformOnAchieveCheckableEvent final : public Component {
    std::string eventToCheckName;
    Ref<Transform> transformToApply;
    Ref<Transform> transformToChange;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(ChangeTransformOnAchieveCheckableEvent, Component, FIELD(eventToCheckName), FIELD(transformToApply),
              FIELD(transformToChange), SERVICE(checkableEventsProvider));

private:
    void Start() override {
        checkableEventsProvider->GetCheckableEvent(eventToCheckName)
            ->OnAchieve.Subscribe(this, &ChangeTransformOnAchieveCheckableEvent::Apply);
    }
    void Apply() {
        transformToChange->SetPosition(transformToApply->Position());
        transformToChange->SetRotation(transformToApply->Rotation());
    }
};

/// Destroys its object at its first contact, leaving an impact effect at the contact unless the tag rule skips it.
class CollisionDestroyer : public Component, public virtual ICollisionListener {
protected:
    // The lifetime of the impact effect, not of this object, which is destroyed at the contact
    // without a delay.
    float destroyOnSeconds = 5;
    Ref<SceneObject> impactEffect;
    // Guards against further contacts that are reported before the object is gone, which would
    // otherwise each leave an effect.
    bool collided = false;

    // True leaves out the effect alone; the object is stopped and destroyed in either case.
    virtual bool SkipsEffectFor(const std::string& tag) const = 0;

public:
    COMPONENT(CollisionDestroyer, Component, FIELD(destroyOnSeconds), FIELD(impactEffect));

    void OnCollisionEnter(const Collision& collision) override {
        if (collided)
            return;
        collided = true;
        // The body and the collider are both optional. Switching them off keeps the object from
        // being moved or touching anything more while it is being removed.
        if (const Ref<Rigidbody> body = Find<Rigidbody>())
            body->SetKinematic(true);
        if (const Ref<Collider> own = Find<Collider>())
            own->EnableComponent(false);
        if (impactEffect && !SkipsEffectFor(collision.collider->Owner().Tag()))
            PlaceEffect(collision);
        Owner().Destroy();
    }

private:
    void PlaceEffect(const Collision& collision) {
        const Ref<SceneObject> effect = Instantiate(impactEffect);
        // A fallback for a collision that brings no contact points; otherwise the first contact
        // replaces it below.
        effect->SetPosition(Owner().Position());
        // Only a moving object carries the effect along.
        if (collision.collider->AttachedRigidbody())
            effect->SetParent(&collision.collider->Owner(), true);
        if (!collision.contacts.Empty()) {
            const ContactPoint& contact = collision.contacts[0];
            // Lifted 0.1 off the contact along its normal. For a point (0, 1, 0) with the normal
            // (0, 1, 0) the effect sits at (0, 1.1, 0) and, by the next line, looks straight down.
            effect->SetPosition(contact.point + contact.normal * 0.1f);
            effect->LookAt(effect->Position() - contact.normal);
        }
        // The effect has its own countdown, so it remains after the object that made it is gone.
        effect->Destroy(destroyOnSeconds);
    }
};

// Leaves no effect on objects that carry one given tag, though such a contact destroys the object
// too.
class DestroyOnCollision final : public CollisionDestroyer {
    std::string otherTag = "Gorv";

public:
    COMPONENT(DestroyOnCollision, CollisionDestroyer, FIELD(otherTag));

protected:
    bool SkipsEffectFor(const std::string& tag) const override { return tag == otherTag; }
};

// The same with a list of tags; an empty list leaves an effect whatever the tag.
class DestroyOnCollisionIgnoreTags final : public CollisionDestroyer {
    List<std::string> ignoreTags;

public:
    COMPONENT(DestroyOnCollisionIgnoreTags, CollisionDestroyer, FIELD(ignoreTags));

protected:
    bool SkipsEffectFor(const std::string& tag) const override { return ignoreTags.Contains(tag); }
};

/// Stops at every contact and, unless the other object's tag is ignored, disappears after a while.
class DestroyOnCollisionAfterTime final : public Component, public virtual ICollisionListener {
    List<std::string> ignoreTags;
    // Seconds between the contact and the removal; at the default of 0 there is no delay.
    float duration = 0;

public:
    COMPONENT(DestroyOnCollisionAfterTime, Component, FIELD(ignoreTags), FIELD(duration));

    void OnCollisionEnter(const Collision& collision) override {
        if (const Ref<Rigidbody> body = Find<Rigidbody>())
            body->SetKinematic(true);
        // Comes after the body has been stopped, so an ignored tag still halts the object. Its
        // collider stays on and no removal is scheduled, which leaves a later contact able to
        // start one.
        if (ignoreTags.Contains(collision.collider->Owner().Tag()))
            return;
        // With the collider off, no further contacts should come and schedule the removal again.
        if (const Ref<Collider> own = Find<Collider>())
            own->EnableComponent(false);
        Owner().Destroy(duration);
    }
};

// Bound to the end of the game and not to the end of a level, in contrast to the next class.
class DestroyOnEndGame final : public Component {
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(DestroyOnEndGame, Component, SERVICE(gameRestarter));

private:
    void Awake() override { gameRestarter->OnEndGame.Subscribe(this, &DestroyOnEndGame::HandleEnd); }
    void HandleEnd() { Owner().Destroy(); }
};

// Removes its object at the first level end that comes after its Awake.
class DestroyOnEndLevel final : public Component {
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(DestroyOnEndLevel, Component, SERVICE(gameRestarter));

private:
    void Awake() override { gameRestarter->OnEndLevel.Subscribe(this, &DestroyOnEndLevel::HandleEnd); }
    void HandleEnd() { Owner().Destroy(); }
};

/// For designer calls: nothing in code destroys through it.
class DestroyOnFinalMission final : public Component {
public:
    COMPONENT(DestroyOnFinalMission, Component, OPERATION(SelfDestroyOnFinalMission));
    void SelfDestroyOnFinalMission() { Owner().Destroy(); }
};

/// Gone before anything of its object starts.
class DestroyOnStart final : public Component {
public:
    COMPONENT(DestroyOnStart, Component);

private:
    void Awake() override {
        // Hidden first, so the object is already inactive even if its destruction is completed
        // later.
        Owner().SetActive(false);
        Owner().Destroy();
    }
};

class DestroyOnTime final : public Component {
    float timeToDestroy = 10;

public:
    COMPONENT(DestroyOnTime, Component, FIELD(timeToDestroy), OPERATION(DestroySceneObjectOnTime));
    // Counts from the call and uses the caller's time; timeToDestroy plays no part here.
    void DestroySceneObjectOnTime(float time) { Owner().Destroy(time); }

private:
    void Start() override { Owner().Destroy(timeToDestroy); }
};

// Counts from the enabling and not from Start, which suits objects that wait hidden in the scene
// until they are needed.
class DestroyOnTimeAfterActive final : public Component {
    float timeToDestroy = 0.5f;

public:
    COMPONENT(DestroyOnTimeAfterActive, Component, FIELD(timeToDestroy));

private:
    void OnEnable() override { Owner().Destroy(timeToDestroy); }
};

/// Shuffles the poses of its objects among them.
class ObjectsTransformsRandomizer final : public Component {
    // Each entry must be set, since the poses are read and written without a check.
    List<Ref<SceneObject>> objects;

    // Position and rotation are those in the world, while the scale is the object's local one.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

public:
    COMPONENT(ObjectsTransformsRandomizer, Component, FIELD(objects));

private:
    void Start() override {
        List<Pose> poses;
        // All poses are copied before the first object is moved. Reading and writing in one pass
        // would pick up poses already handed out.
        for (const Ref<SceneObject>& object : objects)
            poses.Add({object->Position(), object->Rotation(), object->LocalScale()});
        ListExtensions::Shuffle(poses);
        // Object i takes shuffled pose i, so each pose is used exactly once. If poses A, B, C
        // become C, A, B, the first object moves to C, the second to A and the third to B; an
        // object may also draw its own pose.
        for (int i = 0; i < objects.Count(); ++i) {
            objects[i]->SetPositionAndRotation(poses[i].position, poses[i].rotation);
            objects[i]->SetLocalScale(poses[i].scale);
        }
    }
};

} // namespace Tolbarrows::Game::Environment

namespace Tolbarrows::Game::Interaction {

/// Plays a sequenced clip at each achievement and, after its length in game time, achieves the next event. Nothing
/// happens after the wait once the component is gone, so a wait that outlives the level cannot reach the next game.
class PlayPlayableOnAchieveCheckableEvent final : public Component {
    Ref<SequenceDirector> cutsceneAnimation;
    std::string eventToCheckName;
    // May be empty, in which case the clip ends without achieving anything.
    std::string eventToAchieveOnFinishPlayable;
    bool disableCutSceneOnFinish = false;
    // Both snapshots are optional and independent: without the gameplay one, the mix stays in the
    // cutscene snapshot after the clip.
    Ref<AudioMixerSnapshot> cutsceneSnapshot;
    Ref<AudioMixerSnapshot> gameplaySnapshot;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(PlayPlayableOnAchieveCheckableEvent, Component, FIELD(cutsceneAnimation), FIELD(eventToCheckName),
              FIELD(eventToAchieveOnFinishPlayable), FIELD(disableCutSceneOnFinish), FIELD(cutsceneSnapshot),
              FIELD(gameplaySnapshot), SERVICE(checkableEventsProvider), SERVICE(timeAdapter));

private:
    void Start() override {
        checkableEventsProvider->GetCheckableEvent(eventToCheckName)
            ->OnAchieve.Subscribe(this, &PlayPlayableOnAchieveCheckableEvent::PlayPlayable);
    }
    Task<> PlayPlayable() {
        if (!cutsceneAnimation->Owner().ActiveSelf())
            cutsceneAnimation->Owner().SetActive(true);
        if (cutsceneSnapshot)
            cutsceneSnapshot->TransitionTo(0.5f);
        cutsceneAnimation->Rebind();
        cutsceneAnimation->Play();
        // No token is passed, so this wait is not tied to the application's cancellation. A clip
        // of 4 s achieves the next event 4 s of game time after it was started.
        co_await timeAdapter->Delay(TimeSpan(cutsceneAnimation->Duration()));
        // The component may have been destroyed during the wait; its services and the director
        // must not be used then.
        if (IsDestroyed())
            co_return;
        // Comes before the clip's object is hidden and the sound goes back, so listeners of this
        // event still find the cutscene in place.
        if (!eventToAchieveOnFinishPlayable.empty())
            checkableEventsProvider->GetCheckableEvent(eventToAchieveOnFinishPlayable)->Achieve();
        if (disableCutSceneOnFinish)
            cutsceneAnimation->Owner().SetActive(false);
        if (gameplaySnapshot)
            gameplaySnapshot->TransitionTo(0.5f);
    }
};

// Sets a navigation agent to a fixed state when an event is achieved. A later failure of the event
// does not undo it.
class EnableOrDisableNavmeshAgentOnAchieveCheckableEvent final : public Component {
    Ref<NavMeshAgent> navmeshAgent;
    std::string checkableEventToCheck;
    // The default of false switches the agent off; true switches it on.
    bool stateToSet = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(EnableOrDisableNavmeshAgentOnAchieveCheckableEvent, Component, FIELD(navmeshAgent),
              FIELD(checkableEventToCheck), FIELD(stateToSet), SERVICE(checkableEventsProvider));

private:
    void Awake() override {
        // An assigned agent takes precedence, and the object itself is searched only when none is
        // given. One of the two must yield an agent, because Apply uses it without a check.
        if (!navmeshAgent)
            navmeshAgent = Find<NavMeshAgent>();
    }
    void Start() override {
        checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
            ->OnAchieve.Subscribe(this, &EnableOrDisableNavmeshAgentOnAchieveCheckableEvent::Apply);
    }
    void Apply() { navmeshAgent->EnableComponent(stateToSet); }
};

} // namespace Tolbarrows::Game::Interaction
