/*
 * Declares the conditions that guard an interaction, the effects played as their feedback, and
 * listeners for the moment a condition is met. A condition, its effects and its listeners are
 * separate components on one object that find each other through interfaces, so a new effect needs
 * no change to the conditions. Configured values are listed in COMPONENT as FIELD and shared
 * services as SERVICE; members left out of it, such as met and done, are run-time state that
 * starts from its initializer.
 */
#pragma once

#include "ai/api/behaviours.h"
#include "ai/api/targets.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/item_data.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "environment/api/noise.h"
#include "interaction/api/conditions.h"
#include "interaction/api/door_component.h"
#include "interaction/api/interactable_component.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game::Interaction {

/// The base of every condition. Its feedback plays the effect components of its own object, found once at creation.
class ConditionToInteractBasic : public Component, public virtual IConditionToInteract {
protected:
    // Filled in Awake alone, so a derived class that overrides Awake must call the base, and an
    // effect added to the object later is not played.
    List<Ref<IConditionToInteractEffect>> effects;
    void Awake() override;

public:
    COMPONENT(ConditionToInteractBasic, Component);
    Task<> ShowConditionFeedback(CancellationToken token) override;
    List<Ref<IConditionToInteractEffect>> Effects() const override { return effects; }
};

/// Met while a checkable event is achieved (or, with `checkIfNotMet`, while it is not). With `meetOnce` the first
/// sighting of the event latches for good.
class ConditionToInteract : public ConditionToInteractBasic {
protected:
    std::string mandatoryPreviousEventName;
    // Reverses the answer of IsMet but not the raising of OnConditionMet.
    bool checkIfNotMet = false;
    bool meetOnce = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    // Becomes true when the fact first holds and is not cleared; it matters only together with
    // meetOnce.
    bool met = false;

    /// The latch shared by the event-like conditions around their own fact.
    bool Latch(const std::function<bool()>& fact);

public:
    COMPONENT(ConditionToInteract, ConditionToInteractBasic, FIELD(mandatoryPreviousEventName), FIELD(checkIfNotMet),
              FIELD(meetOnce), SERVICE(checkableEventsProvider));
    bool IsMet() override;
};

// Met while the door is not open, asked afresh at each call until meetOnce latches it; with
// checkIfNotMet it is met while the door is open.
class ConditionToInteractDoorIsClosed : public ConditionToInteractBasic {
    Ref<InteractableOpenClose> door;
    bool checkIfNotMet = false;
    bool meetOnce = false;
    bool met = false;

public:
    COMPONENT(ConditionToInteractDoorIsClosed, ConditionToInteractBasic, FIELD(door), FIELD(checkIfNotMet),
              FIELD(meetOnce));
    bool IsMet() override;
};

// Met while all the named events are achieved. There is one latch for the whole list, not one for
// each event, so with meetOnce they must all be achieved at the same call.
class ConditionToInteractMultiple : public ConditionToInteractBasic {
    List<std::string> mandatoryPreviousEventNames;
    bool checkIfNotMet = false;
    bool meetOnce = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    bool met = false;

    bool EventsAchieved() const;

public:
    COMPONENT(ConditionToInteractMultiple, ConditionToInteractBasic, FIELD(mandatoryPreviousEventNames),
              FIELD(checkIfNotMet), FIELD(meetOnce), SERVICE(checkableEventsProvider));
    bool IsMet() override;
};

// Met while the player carries any item. There is no latch, so OnConditionMet is raised at every
// call of IsMet that finds one.
class ConditionToInteractGrabbableOnHands : public ConditionToInteractBasic {
    Ref<IPlayer> player;

public:
    COMPONENT(ConditionToInteractGrabbableOnHands, ConditionToInteractBasic, SERVICE(player));
    bool IsMet() override;
};

// Met while the setting's value differs from checkIfNotMet, so by default while it is true.
class ConditionToInteractSettingsBoolProperty : public ConditionToInteractBasic {
    std::string propertyName;
    bool checkIfNotMet = false;
    Ref<ISettings> settings;

public:
    COMPONENT(ConditionToInteractSettingsBoolProperty, ConditionToInteractBasic, FIELD(propertyName),
              FIELD(checkIfNotMet), SERVICE(settings));
    bool IsMet() override;
};

/// Met while the enemy is not chasing the player, or is dead. It never raises `OnConditionMet`.
class ConditionToInteractEnemyIsNotFollowing : public ConditionToInteract {
    // Must carry both IEnemyFollowPlayerBehaviour and IKillable. The event name and options
    // inherited from ConditionToInteract take no part in this IsMet.
    Ref<SceneObject> enemy;

public:
    COMPONENT(ConditionToInteractEnemyIsNotFollowing, ConditionToInteract, FIELD(enemy));
    bool IsMet() override;
};

/// Its feedback is another object's use, not its effects.
class ConditionToInteractInteractionFeedback : public ConditionToInteract {
    Ref<Interactable> interactable;

public:
    COMPONENT(ConditionToInteractInteractionFeedback, ConditionToInteract, FIELD(interactable));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

// Shows a text in place of the object's effects: the override does not call the base, so effects
// on the same object are not played.
class ConditionToInteractTextFeedback : public ConditionToInteract {
    // A localization key, looked up when the text is shown.
    std::string responseText;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(ConditionToInteractTextFeedback, ConditionToInteract, FIELD(responseText), SERVICE(canvasRoot),
              SERVICE(localizationService));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

/// Tells apart an empty hand from a wrong item. Without a `conditionItem`, whatever is held is a wrong item.
class ItemConditionToInteractTextFeedback : public ConditionToInteract {
    // Compared by name with the held item, so two data objects of the same name count as one item.
    Ref<IItemData> conditionItem;
    std::string responseTextWithoutItem;
    std::string responseTextWithWrongItem;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<IPlayer> player;

public:
    COMPONENT(ItemConditionToInteractTextFeedback, ConditionToInteract, FIELD(conditionItem),
              FIELD(responseTextWithoutItem), FIELD(responseTextWithWrongItem), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(player));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

/// The base of the feedback effects.
class ConditionToInteractEffect : public Component, public virtual IConditionToInteractEffect {
public:
    COMPONENT(ConditionToInteractEffect, Component);
};

class ConditionToInteractAchieveEventEffect : public ConditionToInteractEffect {
    std::string achieveEventName;
    bool doOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(ConditionToInteractAchieveEventEffect, ConditionToInteractEffect, FIELD(achieveEventName), FIELD(doOnce),
              SERVICE(checkableEventsProvider));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

class ConditionToInteractActiveObjectEffect : public ConditionToInteractEffect {
    Ref<SceneObject> objectToActive;

public:
    COMPONENT(ConditionToInteractActiveObjectEffect, ConditionToInteractEffect, FIELD(objectToActive));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

/// A designer's entry: the text shown when all its events are achieved.
struct CheckableEventsConditionToText {
    List<std::string> achievedCheckableEvents;
    std::string message;
    RECORD(FIELD(achievedCheckableEvents), FIELD(message));
};

// Shows the message of the first entry whose events are all achieved, so specific entries belong
// before general ones: an entry for A and B placed after one for A alone is never reached.
class ConditionToInteractByCheckableEventTextEffect : public ConditionToInteractEffect {
    bool doOnce = false;
    List<CheckableEventsConditionToText> conditionsToText;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    // Set only with doOnce and not reset, so the effect then has one go per component instance.
    bool done = false;

public:
    COMPONENT(ConditionToInteractByCheckableEventTextEffect, ConditionToInteractEffect, FIELD(doOnce),
              FIELD(conditionsToText), SERVICE(checkableEventsProvider), SERVICE(canvasRoot),
              SERVICE(localizationService));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

class ConditionToInteractDieEffect : public ConditionToInteractEffect {
    Ref<IPlayer> player;

public:
    COMPONENT(ConditionToInteractDieEffect, ConditionToInteractEffect, SERVICE(player));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

class ConditionToInteractEnableInteractableEffect : public ConditionToInteractEffect {
    Ref<Interactable> interactable;

public:
    COMPONENT(ConditionToInteractEnableInteractableEffect, ConditionToInteractEffect, FIELD(interactable));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

// Fail is called only on an event that is achieved, so a repeat does nothing until the event is
// achieved again.
class ConditionToInteractFailEventEffect : public ConditionToInteractEffect {
    std::string failEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(ConditionToInteractFailEventEffect, ConditionToInteractEffect, FIELD(failEventName),
              SERVICE(checkableEventsProvider));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

// Uses another interactable alongside the remaining effects, unlike
// ConditionToInteractInteractionFeedback, which replaces them. The feedback is not over until that
// use ends.
class ConditionToInteractInteractionEffect : public ConditionToInteractEffect {
    Ref<Interactable> interactable;

public:
    COMPONENT(ConditionToInteractInteractionEffect, ConditionToInteractEffect, FIELD(interactable));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

/// Lights a lamp for 200 ms of game time.
class ConditionToInteractLightEffect : public ConditionToInteractEffect {
    Ref<MeshRenderer> lightObject;
    Ref<Material> lightMaterial;
    // Put on after the wait whatever the object wore before, so it should match the object's usual
    // material.
    Ref<Material> normalMaterial;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(ConditionToInteractLightEffect, ConditionToInteractEffect, FIELD(lightObject), FIELD(lightMaterial),
              FIELD(normalMaterial), SERVICE(timeAdapter));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

/// Moves and turns an object to its final pose; the initial pose is kept for the scene editor only.
class ConditionToInteractMoveEffect : public ConditionToInteractEffect {
    Ref<::Engine::Transform> objectToMoveTransform;
    Vector3 initialPosition{};
    Vector3 initialRotation{};
    Vector3 finalPosition{};
    Vector3 finalRotation{};
    // Optional: when empty, the body on the effect's own object is used, not the one on
    // objectToMoveTransform.
    Ref<Rigidbody> rb;
    float animDuration = 2;
    // Chooses the space for both the move and the rotation, so finalPosition and finalRotation
    // must be given in the same one.
    bool localMovement = true;
    Ease rotateCurve = Ease::InOutSine;
    Ease movementCurve = Ease::InOutSine;

public:
    COMPONENT(ConditionToInteractMoveEffect, ConditionToInteractEffect, FIELD(objectToMoveTransform),
              FIELD(initialPosition), FIELD(initialRotation), FIELD(finalPosition), FIELD(finalRotation), FIELD(rb),
              FIELD(animDuration), FIELD(localMovement), FIELD(rotateCurve), FIELD(movementCurve));
    Task<> ShowConditionFeedback(CancellationToken token) override;

    bool LocalMovement() const { return localMovement; }
    Ref<::Engine::Transform> ObjectToMoveTransform() const { return objectToMoveTransform; }
    void SetInitialPosition(Vector3 position) { initialPosition = position; }
    void SetInitialRotation(Vector3 eulerAngles) { initialRotation = eulerAngles; }
    void SetFinalPosition(Vector3 position) { finalPosition = position; }
    void SetFinalRotation(Vector3 eulerAngles) { finalRotation = eulerAngles; }
};

// Starts the particles and ends at once, so the feedback does not wait for them to finish.
class ConditionToInteractParticleSystemEffect : public ConditionToInteractEffect {
    Ref<ParticleSystem> ps;

public:
    COMPONENT(ConditionToInteractParticleSystemEffect, ConditionToInteractEffect, FIELD(ps));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

// Unlike the move effect, this one passes the token to the wait on its tween, so the wait can
// respond to cancellation.
class ConditionToInteractShakeEffect : public ConditionToInteractEffect {
    Ref<::Engine::Transform> transformToShake;
    Vector3 shakeStrengh{};

public:
    COMPONENT(ConditionToInteractShakeEffect, ConditionToInteractEffect, FIELD(transformToShake), FIELD(shakeStrengh));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

class ConditionToInteractSoundEffect : public ConditionToInteractEffect {
    std::string audioName;
    // The default stays at Silence even when a sound is configured, and the noise is still
    // reported to the manager.
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(ConditionToInteractSoundEffect, ConditionToInteractEffect, FIELD(audioName), FIELD(noiseIntensity),
              SERVICE(audioProvider), SERVICE(noiseManager));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

class ConditionToInteractTextEffect : public ConditionToInteractEffect {
    std::string responseText;
    bool doOnce = false;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    bool done = false;

public:
    COMPONENT(ConditionToInteractTextEffect, ConditionToInteractEffect, FIELD(responseText), FIELD(doOnce),
              SERVICE(canvasRoot), SERVICE(localizationService));
    Task<> ShowConditionFeedback(CancellationToken token) override;
};

/// A listener to the condition on its own object.
class OnConditionMet : public Component {
protected:
    // Empty until Start finds it. The condition must sit on the same object, as Start subscribes
    // without a test.
    Ref<IConditionToInteract> conditionToInteract;
    void Start() override;
    void OnDestroy() override;

public:
    COMPONENT(OnConditionMet, Component);
    // Runs inside the condition's IsMet, and without a latch at every call that finds the fact
    // true, so an override should be short and ready for repeats.
    virtual void DoOnConditionMet() = 0;
};

class ShowMessageOnConditionMet : public OnConditionMet {
    std::string message;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowMessageOnConditionMet, OnConditionMet, FIELD(message), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(ctProvider));
    void DoOnConditionMet() override;
};

} // namespace Tolbarrows::Game::Interaction
