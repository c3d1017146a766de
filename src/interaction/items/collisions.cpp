/*
 * Turns physics contacts into game reactions such as breaking, sounds, marks, stuns and achieved
 * events. `Collisionable` is the gate: it drops contacts while its events are off or its body was
 * too slow, and passes the rest to its own event and then to the `IOnCollision` reactions on the
 * same object. Classes that implement `ICollisionListener` themselves hear contacts without that
 * gate. Others start from a trigger volume, a drop or an achieved event, and some of these open
 * the gate by switching the events of a `Collisionable` on. The breaking classes share
 * `BreakPieces`, which frees the pieces before it touches the object that held them.
 */
#include "interaction/items/collisions.h"

#include "app/api/audio.h"
#include "app/api/time_adapter.h"
#include "cutscenes/api/cutscenes.h"
#include "environment/api/noise.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "interaction/api/reaction_contracts.h"
#include "interaction/resets/resets.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "player/api/controls.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "ui/api/overlays.h"

namespace Tolbarrows::Game::Interaction {

namespace {

/// What was struck: the object of its rigid body when it has one.
Ref<SceneObject> HitObject(const Collision& collision) {
    return collision.object ? collision.object : Ref<SceneObject>(collision.collider->Owner());
}

// Reads the collider's own object, while `HitObject` prefers the object of the rigid body. With a
// collider on a child the two differ, so a tag meant for these tests belongs on the child.
std::string HitTag(const Collision& collision) {
    return collision.collider->Owner().Tag();
}

// An empty list matches nothing, so an empty ignore list lets all tags through.
bool Listed(const List<std::string>& tags, const std::string& tag) {
    return tags.Contains(tag);
}

/// The common steps of breaking into pieces: only pieces with a rigid body break off.
void BreakPieces(Component& self, const List<Ref<SceneObject>>& pieces, bool disableInteraction, bool disableOnBreak,
                 const std::function<void(Rigidbody&)>& push = {}) {
    for (const Ref<SceneObject>& piece : pieces) {
        const Ref<Rigidbody> body = piece->Find<Rigidbody>();
        // A piece without a body is left untouched: it keeps its parent and its active state.
        if (!body)
            continue;
        if (const Ref<Collider> collider = piece->Find<Collider>())
            collider->EnableComponent(true);
        piece->SetActive(true);
        // Detached before the object is switched off at the end, so that the piece does not go
        // away with it.
        piece->SetParent(nullptr, true);
        // Must come before the push, because a kinematic body does not respond to forces.
        body->SetKinematic(false);
        if (push)
            push(*body);
    }
    // Concerns the object that broke, not the pieces; with the flag set, that object is expected
    // to carry an `IInteractable`.
    if (disableInteraction)
        self.Owner().Require<IInteractable>()->SetEnabled(false);
    if (disableOnBreak)
        self.Owner().SetActive(false);
}

/// The pieces under an object, when the designer asked for them to be searched: every descendant but the object.
List<Ref<SceneObject>> ChildPieces(const SceneObject& owner) {
    // Pieces are found through their rigid bodies, so a descendant without one is not listed. The
    // search can also return the object's own body, which the comparison leaves out; otherwise the
    // object would be broken off from itself.
    List<Ref<SceneObject>> pieces;
    for (const Ref<Rigidbody>& body : owner.FindAllInChildren<Rigidbody>(true))
        if (&body->Owner() != &owner)
            pieces.Add(&body->Owner());
    return pieces;
}

} // namespace

// `kinematicOnStart` overrides whatever the body was set to before.
void Collisionable::Awake() {
    mRigidbody = Find<Rigidbody>();
    SetKinematic(kinematicOnStart);
}

// Looks the body up again while none is known, so a call made before `Awake` still takes effect.
// Without a body it does nothing.
void Collisionable::SetKinematic(bool isKinematic) {
    if (!mRigidbody)
        mRigidbody = Find<Rigidbody>();
    if (mRigidbody)
        mRigidbody->SetKinematic(isKinematic);
}

void Collisionable::OnCollisionEnter(const Collision& collision) {
    if (!fireEventsEnabled)
        return;
    // Contacts are heard after the step has already slowed the body, so its own speed is taken from before the step:
    // the other side's velocity less the relative one.
    const Vector3 other = collision.rigidbody ? collision.rigidbody->Velocity() : Vector3(0);
    // An item falling at (0, -5, 0) onto a resting floor has a relative velocity of (0, 5, 0),
    // which gives back its own speed of 5. An item at rest that is struck at (2, 0, 0) gets 0, so
    // with any positive minimum being hit is not reported; only the item's own movement counts. A
    // speed equal to the minimum passes.
    if (glm::length(other - collision.relativeVelocity) < minVelocityForEvent)
        return;
    // Subscribers hear of the contact before the reactions on the object, which are looked up anew
    // at each contact, so one added later takes part as well.
    OnCollision(collision);
    for (const Ref<IOnCollision>& reaction : FindAll<IOnCollision>())
        reaction->DoOnCollision(collision);
}

// Achieves its event at contacts that pass the gate, whatever was struck. With
// `achieveEventJustOnce` the event's own state decides, so one already achieved elsewhere is left
// alone.
class AchieveCheckableEventOnCollision : public OnCollision {
    std::string eventToAchieveOnCollisionName;
    bool achieveEventJustOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnCollision, OnCollision, FIELD(eventToAchieveOnCollisionName),
              FIELD(achieveEventJustOnce), SERVICE(checkableEventsProvider));
    void DoOnCollision(const Collision&) override {
        const Ref<ICheckableSimpleEvent> event =
            checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCollisionName);
        if (!achieveEventJustOnce || !event->Achieved())
            event->Achieve();
    }
};

/// Measures the fall from where the item was let go: above `heightNeeded` a success, above 2 m a failure.
class AchieveCheckableEventOnFallFromHeight : public OnCollision {
    std::string eventToAchieveOnCollisionName;
    std::string eventToAchieveOnCollisionFailedName;
    bool achieveEventJustOnce = true;
    float heightNeeded = 4;
    float droppedY = 0;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override {
        if (const Ref<IGrabbable> grabbable = Find<IGrabbable>())
            grabbable->OnDrop.Subscribe(this, &AchieveCheckableEventOnFallFromHeight::HandleDrop);
    }
    // Each drop replaces the height of the last one. Contacts do not clear it, so a bounce is
    // still measured from the height of the drop.
    void HandleDrop() { droppedY = Owner().Position().y; }

public:
    COMPONENT(AchieveCheckableEventOnFallFromHeight, OnCollision, FIELD(eventToAchieveOnCollisionName),
              FIELD(eventToAchieveOnCollisionFailedName), FIELD(achieveEventJustOnce), FIELD(heightNeeded),
              SERVICE(checkableEventsProvider));
    // With the default of 4, an item let go at height 6 that strikes at 1 has fallen 5 and
    // succeeds; let go at 4 it has fallen 3 and fails; let go at 2.5 it has fallen 1.5 and nothing
    // happens. A fall of exactly 4 is a failure. `achieveEventJustOnce` holds back only the
    // success event, and with `heightNeeded` at 2 or less the failure cannot occur.
    void DoOnCollision(const Collision&) override {
        const float fall = droppedY - Owner().Position().y;
        if (fall > heightNeeded) {
            const Ref<ICheckableSimpleEvent> event =
                checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCollisionName);
            if (!achieveEventJustOnce || !event->Achieved())
                event->Achieve();
            return;
        }
        if (fall > 2)
            checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCollisionFailedName)->Achieve();
    }
};

// Gives all listed objects the same state, which is inactive unless configured otherwise. The
// layer tested is that of the struck body's object, and the mask counts only while `checkLayers`
// is set.
class ActiveObjectOnCollision : public OnCollision {
    List<Ref<SceneObject>> objectsToActivate;
    bool activeStateToSet = false;
    LayerMask layersToHit;
    bool checkLayers = false;

public:
    COMPONENT(ActiveObjectOnCollision, OnCollision, FIELD(objectsToActivate), FIELD(activeStateToSet),
              FIELD(layersToHit), FIELD(checkLayers));
    void DoOnCollision(const Collision& collision) override {
        if (checkLayers && !layersToHit.Contains(HitObject(collision)->GetLayer()))
            return;
        for (const Ref<SceneObject>& object : objectsToActivate)
            object->SetActive(activeStateToSet);
    }
};

// The tags name what does not trigger it; striking anything else sets the state of the listed
// objects.
class ActiveObjectOnCollisionByTag : public OnCollision {
    List<std::string> ignoreTags;
    List<Ref<SceneObject>> objectsToActivate;
    bool activeStateToSet = false;

public:
    COMPONENT(ActiveObjectOnCollisionByTag, OnCollision, FIELD(ignoreTags), FIELD(objectsToActivate),
              FIELD(activeStateToSet));
    void DoOnCollision(const Collision& collision) override {
        if (Listed(ignoreTags, HitTag(collision)))
            return;
        for (const Ref<SceneObject>& object : objectsToActivate)
            object->SetActive(activeStateToSet);
    }
};

/// Brings an item from the source on its own object where it struck.
class AppearItemOnCollision : public OnCollision {
    // Takes precedence over `spawnPoint`, which is also passed over when it is empty.
    bool spawnInProceduralPoint = false;
    Ref<::Engine::Transform> spawnPoint;
    bool disableOnCollision = false;
    bool meetOnce = false;
    bool met = false;
    Ref<IAppearItemSource> appearItemSource;

    // The source is sought once, on this object, so it has to be there by the time this runs.
    void Awake() override { appearItemSource = Find<IAppearItemSource>(); }

public:
    COMPONENT(AppearItemOnCollision, OnCollision, FIELD(spawnInProceduralPoint), FIELD(spawnPoint),
              FIELD(disableOnCollision), FIELD(meetOnce));
    void DoOnCollision(const Collision&) override {
        if (meetOnce && met)
            return;
        met = true;
        Log::Info("Break on colision");
        const Ref<SceneObject> item = appearItemSource->GetItem();
        item->SetActive(true);
        // An object at (2, 0, 3) brings its item out at (2, 0.5, 3).
        if (!spawnPoint || spawnInProceduralPoint)
            item->SetPosition(Owner().Position() + Vectors::up * 0.5f);
        else
            item->SetPosition(spawnPoint->Position());
        // The item is made dynamic only after it has been placed, so it starts falling from its
        // new position.
        item->Require<Rigidbody>()->SetKinematic(false);
        if (disableOnCollision)
            Owner().SetActive(false);
    }
};

/// Breaks once into its pieces, pushed apart from the first contact when asked.
class BreakOnCollision : public OnCollision {
    List<Ref<SceneObject>> break_pieces;
    bool searchPiecesInChild = false;
    bool disableInteraction = false;
    bool disableOnBreak = false;
    bool doExplosionForce = false;
    float explosionForce = 200;
    // Not cleared anywhere in this class, so an object that is switched on again does not break a
    // second time.
    bool met = false;

public:
    COMPONENT(BreakOnCollision, OnCollision, FIELD(break_pieces), FIELD(searchPiecesInChild), FIELD(disableInteraction),
              FIELD(disableOnBreak), FIELD(doExplosionForce), FIELD(explosionForce));
    void DoOnCollision(const Collision& collision) override {
        if (met)
            return;
        met = true;
        // Replaces the configured list, so pieces named there count only if the search finds them
        // too.
        if (searchPiecesInChild)
            break_pieces = ChildPieces(Owner());
        // The push spreads from the first contact point, or from the object's own position when
        // the collision lists no contacts.
        const Vector3 centre = collision.contacts.Count() > 0 ? collision.contacts[0].point : Owner().Position();
        // Stays empty when no push is wanted. `BreakPieces` tests it before use, since calling an
        // empty `std::function` throws.
        std::function<void(Rigidbody&)> push;
        if (doExplosionForce)
            push = [this, centre](Rigidbody& body) { body.AddExplosionForce(explosionForce, centre, 1); };
        BreakPieces(*this, break_pieces, disableInteraction, disableOnBreak, push);
    }
};

// Swaps one object for another, either of which may be left empty, and then frees the listed
// pieces. It keeps no record of having broken, so it acts again at each contact that reaches it.
class BreakOnNewPiecesOnCollision : public OnCollision {
    Ref<SceneObject> objectToEnable;
    Ref<SceneObject> objectToDisable;
    List<Ref<SceneObject>> break_pieces;
    bool disableInteraction = false;
    bool disableOnBreak = false;

public:
    COMPONENT(BreakOnNewPiecesOnCollision, OnCollision, FIELD(objectToEnable), FIELD(objectToDisable),
              FIELD(break_pieces), FIELD(disableInteraction), FIELD(disableOnBreak));
    void DoOnCollision(const Collision&) override {
        if (objectToEnable)
            objectToEnable->SetActive(true);
        if (objectToDisable)
            objectToDisable->SetActive(false);
        BreakPieces(*this, break_pieces, disableInteraction, disableOnBreak);
    }
};

// Changes only the listed objects; the one that struck keeps its layer unless it is listed too.
class ChangeLayerOnCollision : public OnCollision {
    std::string layerName;
    List<Ref<SceneObject>> objectsToChangeLayer;

public:
    COMPONENT(ChangeLayerOnCollision, OnCollision, FIELD(layerName), FIELD(objectsToChangeLayer));
    void DoOnCollision(const Collision&) override {
        const Layer layer = Layer::Named(layerName);
        for (const Ref<SceneObject>& object : objectsToChangeLayer)
            object->SetLayer(layer);
    }
};

/// Leaves one mark where it first struck something not excluded.
class DecalOnCollision : public OnCollision {
    Ref<SceneObject> decalPrefab;
    List<Ref<Mesh>> decalMeshes;
    List<std::string> excludedTags;
    bool met = false;

public:
    COMPONENT(DecalOnCollision, OnCollision, FIELD(decalPrefab), FIELD(decalMeshes), FIELD(excludedTags));
    void DoOnCollision(const Collision& collision) override {
        // Tested before `met` is set, so striking something excluded does not use up the single
        // mark.
        if (Listed(excludedTags, HitTag(collision)) || met)
            return;
        met = true;
        const Ref<SceneObject> decal = Instantiate(decalPrefab);
        // The prefab keeps its own mesh when there is no renderer or no list to choose from.
        if (const Ref<MeshRenderer> renderer = decal->Find<MeshRenderer>(); renderer && decalMeshes.Count() > 0)
            renderer->SetMesh(decalMeshes[Random::Range(0, decalMeshes.Count())]);
        const ContactPoint& contact = collision.contacts[0];
        // Lifted slightly off the surface, as two coinciding surfaces flicker when drawn: a hit at
        // (1, 0, 4) on a floor with normal (0, 1, 0) puts the mark at (1, 0.02, 4).
        decal->SetPosition(contact.point + contact.normal * 0.02f);
        // Turns the mark's up axis onto the surface normal, so the prefab has to be made lying
        // flat, facing up.
        decal->SetRotation(Maths::FromToRotation(Vectors::up, contact.normal));
        // Hung on what was struck, so the mark moves along with it.
        decal->SetParent(HitObject(collision), true);
    }
};

// Acts at the first contact only. If something else enables the interactable again, later contacts
// leave it enabled.
class DisableInteractionOnCollision : public OnCollision {
    Ref<Interactable> interactable;
    bool collisionDone = false;

public:
    COMPONENT(DisableInteractionOnCollision, OnCollision, FIELD(interactable));
    void DoOnCollision(const Collision&) override {
        if (collisionDone)
            return;
        collisionDone = true;
        interactable->SetEnabled(false);
    }
};

// Chooses the sound by what was struck. The first entry with the tag wins, so a second entry for
// the same tag is not reached, and a tag without an entry gets the default sound. `playOnce`
// allows one sound in total, not one for each tag.
class PlaySoundByTagOnCollision : public OnCollision {
    List<SoundNameByTag> soundsByTags;
    std::string defaultSoundName;
    bool playOnce = false;
    bool played = false;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundByTagOnCollision, OnCollision, FIELD(soundsByTags), FIELD(defaultSoundName), FIELD(playOnce),
              SERVICE(audioProvider));
    void DoOnCollision(const Collision& collision) override {
        if (playOnce && played)
            return;
        played = true;
        const std::string tag = HitTag(collision);
        std::string sound = defaultSoundName;
        for (const SoundNameByTag& entry : soundsByTags)
            if (entry.tag == tag) {
                sound = entry.soundName;
                break;
            }
        audioProvider->Play3DSoundAtPosition(sound, collision.contacts[0].point);
    }
};

/// A sound where it struck and a noise where it is; `StringValue` renames the sound.
class PlaySoundOnCollision : public OnCollision, public virtual IModificableString {
    std::string audioName;
    bool playOnce = false;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    LayerMask layersToHit;
    bool checkLayers = false;
    bool played = false;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(PlaySoundOnCollision, OnCollision, FIELD(audioName), FIELD(playOnce), FIELD(noiseIntensity),
              FIELD(layersToHit), FIELD(checkLayers), SERVICE(audioProvider), SERVICE(noiseManager));
    // Takes effect at the next contact, as the name is read when the sound is played.
    void SetStringValue(std::string value) override { audioName = std::move(value); }
    void DoOnCollision(const Collision& collision) override {
        // Tested before `played` is set, so a contact on another layer does not use up the single
        // play.
        if (checkLayers && !layersToHit.Contains(HitObject(collision)->GetLayer()))
            return;
        if (playOnce && played)
            return;
        played = true;
        audioProvider->Play3DSoundAtPosition(audioName, collision.contacts[0].point);
        noiseManager->AddNoise(Owner().Position(), noiseIntensity);
    }
};

// Shows the stun effect when the struck object is the player or lies beneath it, using the first
// fitting view among the current input views; without one nothing is shown. It does not stun,
// which is the work of `StunPlayerOnCollision`, and does not ask whether the player is alive.
class ShowStunPlayer2DEffectViewOnCollision : public OnCollision {
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(ShowStunPlayer2DEffectViewOnCollision, OnCollision, SERVICE(gameInputControllerManager));
    void DoOnCollision(const Collision& collision) override {
        if (!HitObject(collision)->FindInParent<IPlayer>())
            return;
        if (const Ref<IStunPlayer2DEffectView> view = ViewExtensions::GetFirstViewOfType<IStunPlayer2DEffectView>(
                gameInputControllerManager->GameInputViews()))
            Detach(view->Show({}));
    }
};

/// By default only the first contact may stun; with `reboundIsWorth` every one may.
class StunPlayerOnCollision : public OnCollision {
    bool reboundIsWorth = false;
    bool rebound = false;

public:
    COMPONENT(StunPlayerOnCollision, OnCollision, FIELD(reboundIsWorth));
    void DoOnCollision(const Collision& collision) override {
        if (rebound && !reboundIsWorth)
            return;
        // Set before it is known what was struck, so any first contact counts: an item that hits a
        // wall and then bounces onto the player does not stun unless `reboundIsWorth` is set.
        rebound = true;
        const Ref<IPlayer> player = HitObject(collision)->FindInParent<IPlayer>();
        if (player && player->Alive())
            player->Stun(true);
    }
};

// Achieves its event once, at the first contact with the required tag. Other tags are logged and
// leave it waiting. It hears contacts directly, so neither the minimum speed nor the switch of
// `Collisionable` applies.
class AchieveCheckableEventByTagOnCollision : public Component, public virtual ICollisionListener {
    std::string requiredTag;
    std::string eventToAchieveOnCollision;
    bool done = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventByTagOnCollision, Component, FIELD(requiredTag), FIELD(eventToAchieveOnCollision),
              SERVICE(checkableEventsProvider));
    void OnCollisionEnter(const Collision& collision) override {
        if (done)
            return;
        const std::string tag = HitTag(collision);
        if (tag != requiredTag) {
            Log::Info("no lanza evento, porque ha detectado otro tag:" + tag);
            return;
        }
        done = true;
        checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCollision)->Achieve();
    }
};

// Tells the right item from wrong ones by identifier. Each contact with a wrong item achieves the
// incorrect event and leaves the way open for another try; the right one ends both. The item is
// sought only on the collider's own object, and things that are not items are ignored.
class AchieveCheckableEventByGrabbableOnCollision : public Component, public virtual ICollisionListener {
    std::string grabbable_name;
    std::string eventToAchieveOnCorrectItem;
    std::string eventToAchieveOnIncorrectItem;
    bool done = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventByGrabbableOnCollision, Component, FIELD(grabbable_name),
              FIELD(eventToAchieveOnCorrectItem), FIELD(eventToAchieveOnIncorrectItem),
              SERVICE(checkableEventsProvider));
    void OnCollisionEnter(const Collision& collision) override {
        const Ref<IGrabbable> grabbable = collision.collider->Owner().Find<IGrabbable>();
        if (done || !grabbable)
            return;
        if (grabbable->ItemIdentifier() != grabbable_name) {
            checkableEventsProvider->GetCheckableEvent(eventToAchieveOnIncorrectItem)->Achieve();
            return;
        }
        done = true;
        checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCorrectItem)->Achieve();
    }
};

// Achieves its event at the first contact with an item of any kind. Contacts with other things do
// not use it up.
class AchieveCheckableEventByAnyGrabbableOnCollision : public Component, public virtual ICollisionListener {
    std::string eventToAchieveOnCollision;
    bool done = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventByAnyGrabbableOnCollision, Component, FIELD(eventToAchieveOnCollision),
              SERVICE(checkableEventsProvider));
    void OnCollisionEnter(const Collision& collision) override {
        if (done || !collision.collider->Owner().Find<IGrabbable>())
            return;
        done = true;
        checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCollision)->Achieve();
    }
};

/// Sticks where it strikes, unless the tag is ignored; it stops in either case.
class AttachToCollisionOnCollision : public Component, public virtual ICollisionListener {
    List<std::string> ignoreTags;

public:
    COMPONENT(AttachToCollisionOnCollision, Component, FIELD(ignoreTags));
    void OnCollisionEnter(const Collision& collision) override {
        Owner().Require<Rigidbody>()->SetKinematic(true);
        if (Listed(ignoreTags, HitTag(collision)))
            return;
        // With its collider off, the object no longer collides with the thing it hangs on. After
        // an ignored tag this is not reached, so the collider stays on.
        if (const Ref<Collider> own = Find<Collider>())
            own->EnableComponent(false);
        // The parent is the collider's own object rather than the body's, so the object follows
        // the very part it struck.
        Owner().SetParent(&collision.collider->Owner(), true);
    }
};

/// Breaks each time its event is achieved; it never lets go of the event.
class BreakOnAchieveCheckableEvent : public Component {
    Ref<SceneObject> objectToEnable;
    Ref<SceneObject> objectToDisable;
    List<Ref<SceneObject>> break_pieces;
    bool searchPiecesInChild = false;
    bool disableInteraction = false;
    bool disableOnBreak = false;
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override {
        checkableEventsProvider->GetCheckableEvent(eventToCheckName)
            ->OnAchieve.Subscribe(this, &BreakOnAchieveCheckableEvent::Break);
    }

public:
    COMPONENT(BreakOnAchieveCheckableEvent, Component, FIELD(objectToEnable), FIELD(objectToDisable),
              FIELD(break_pieces), FIELD(searchPiecesInChild), FIELD(disableInteraction), FIELD(disableOnBreak),
              FIELD(eventToCheckName), SERVICE(checkableEventsProvider), OPERATION(Break));
    // May run more than once. Freed pieces have lost their parent, so with the search on, a repeat
    // finds only what is still beneath the object; with a configured list it goes through the same
    // pieces again.
    void Break() {
        if (objectToEnable)
            objectToEnable->SetActive(true);
        if (objectToDisable)
            objectToDisable->SetActive(false);
        if (searchPiecesInChild)
            break_pieces = ChildPieces(Owner());
        BreakPieces(*this, break_pieces, disableInteraction, disableOnBreak);
    }
};

/// Switches the item's contacts on a while after each drop.
class EnableCollisionDetectionOnDrop : public Component, public virtual IOnDrop {
    float detectCollisionsDelay = 0;
    Ref<ITimeAdapter> timeAdapter;

    // Contacts during the delay go unreported if the events were off at the drop. Nothing here
    // switches them off again. The object must carry a `Collisionable`.
    Task<> EnableLater() {
        co_await timeAdapter->Delay(TimeSpan(detectCollisionsDelay));
        Owner().Require<Collisionable>()->SetFireEventsEnabled(true);
    }

public:
    COMPONENT(EnableCollisionDetectionOnDrop, Component, FIELD(detectCollisionsDelay), SERVICE(timeAdapter));
    // Detached so that the drop itself does not wait for the delay.
    void DoOnDrop() override { Detach(EnableLater()); }
};

// Plays its sound and reports its noise at its own position, as entering a trigger gives no
// contact point. Another tag does not use up the single play.
class PlaySoundByTagOnTriggerEnter : public Component, public virtual ITriggerListener {
    std::string audioName;
    bool playOnce = false;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    std::string tagToDetect;
    bool played = false;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(PlaySoundByTagOnTriggerEnter, Component, FIELD(audioName), FIELD(playOnce), FIELD(noiseIntensity),
              FIELD(tagToDetect), SERVICE(audioProvider), SERVICE(noiseManager));
    void OnTriggerEnter(Collider& other) override {
        if (other.Owner().Tag() != tagToDetect || (playOnce && played))
            return;
        played = true;
        audioProvider->Play3DSoundAtPosition(audioName, Owner().Position());
        noiseManager->AddNoise(Owner().Position(), noiseIntensity);
    }
};

/// Lets its object fall, once, when a listed tag walks into its volume.
class FallObjectTrigger : public Component, public virtual ITriggerListener {
    List<std::string> tags;
    Ref<Rigidbody> rb;
    Ref<Collisionable> collisionableObject;

    // The body is searched for up through the parents, but the `Collisionable` only on the direct
    // parent. Without a body there is nothing to let fall, so the volume is switched off.
    void Start() override {
        rb = FindInParent<Rigidbody>();
        if (!rb)
            if (const Ref<Collider> own = Find<Collider>())
                own->EnableComponent(false);
        if (const Ref<SceneObject> parent = Owner().Parent())
            collisionableObject = parent->Find<Collisionable>();
    }

public:
    COMPONENT(FallObjectTrigger, Component, FIELD(tags));
    void OnTriggerEnter(Collider& other) override {
        if (!rb || !Listed(tags, other.Owner().Tag()))
            return;
        rb->SetKinematic(false);
        // Switching the volume off is what makes the fall happen only once.
        if (const Ref<Collider> own = Find<Collider>())
            own->EnableComponent(false);
        // Switched on with the fall, so that the landing can reach the reactions on the parent.
        if (collisionableObject)
            collisionableObject->SetFireEventsEnabled(true);
    }
};

/// Lets its own object fall when a listed tag enters; a reset hangs it up again where it lies.
class FallObjectSameObjectTrigger : public OnReset, public virtual ITriggerListener {
    List<std::string> tags;
    Ref<Rigidbody> rb;
    Ref<Collisionable> collisionableObject;

    void Start() override {
        rb = Find<Rigidbody>();
        if (!rb)
            if (const Ref<Collider> own = Find<Collider>())
                own->EnableComponent(false);
        collisionableObject = Find<Collisionable>();
    }

public:
    COMPONENT(FallObjectSameObjectTrigger, OnReset, FIELD(tags));
    void OnTriggerEnter(Collider& other) override {
        // Being kinematic stands for still hanging, so no separate flag is needed: once fallen,
        // further entries are ignored until `DOReset` makes the body kinematic again. That is why
        // the collider stays on here, unlike in `FallObjectTrigger`.
        if (!rb || !rb->IsKinematic() || !Listed(tags, other.Owner().Tag()))
            return;
        rb->SetKinematic(false);
        if (collisionableObject)
            collisionableObject->SetFireEventsEnabled(true);
    }
    // Works only with a `Collisionable` on the object; without one the reset changes nothing. The
    // position is not restored. The events go off again so that contacts stay unreported until the
    // next fall.
    void DOReset() override {
        if (!collisionableObject)
            return;
        collisionableObject->SetFireEventsEnabled(false);
        if (rb)
            rb->SetKinematic(true);
        else if (const Ref<Collider> own = Find<Collider>())
            own->EnableComponent(false);
    }
};

} // namespace Tolbarrows::Game::Interaction
