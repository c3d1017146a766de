/*
 * Hides the player in a place such as a closet and lets him out again, with components that start
 * him inside, admit a chasing enemy or play a cutscene. Entering the trigger starts HidePlayer,
 * which makes the target invisible, walks the player in, shuts the doors and only then offers the
 * exit door. Using that door runs OpenHidingPlace, which gives back movement, sound, held item and
 * visibility; leaving the trigger restores the interactables. The other components follow through
 * the events OnBeginHide, OnEndHidding and OnExit. `hidden` keeps the trigger from starting a
 * second hiding, and `buttonsAway` records that the item and its button are put away.
 */
#include "interaction/hiding/hiding.h"

#include "ai/api/behaviours.h"
#include "ai/api/brain.h"
#include "ai/api/enemy_interaction.h"
#include "ai/api/targets.h"
#include "app/api/time_adapter.h"
#include "cutscenes/api/cutscenes.h"
#include "interaction/api/doors.h"
#include "interaction/api/items.h"
#include "platform/core/random.h"
#include "platform/physics/character_controller.h"
#include "platform/tween/tween.h"
#include "player/api/hands.h"
#include "player/api/input_views.h"

namespace Tolbarrows::Game::Interaction {

namespace {

Ref<IPlayer> PlayerOf(Collider& collider) {
    // Other colliders of the player, or of anything else, are ignored; only the character
    // controller counts as him.
    if (!dynamic_cast<CharacterController*>(&collider))
        return nullptr;
    return collider.Owner().FindInParent<IPlayer>();
}

/// The interactable of the place's own object, which is not the exit door.
Ref<IInteractable> OwnInteractable(const Component& place) {
    return place.Find<IInteractable>();
}

} // namespace

void HideOnEnterPlace::OnEnable() {
    if (!interactableDoor)
        return;
    interactableDoor->SetEnabled(true);
    // The unique subscription keeps a single handler however often the component is enabled.
    interactableDoor->OnInteract.SubscribeUnique(this, &HideOnEnterPlace::SetInteractableEnabled);
}

void HideOnEnterPlace::SetInteractableEnabled() {
    if (const Ref<IInteractable> own = OwnInteractable(*this))
        own->SetEnabled(true);
}

void HideOnEnterPlace::SetDoorEnabled() {
    if (interactableDoor)
        interactableDoor->SetEnabled(true);
}

// In this mode the target is not made visible again on leaving, so both ways out of the place ask
// here first.
bool HideOnEnterPlace::Ghost() const {
    return settings->DifficultyMode() == DifficultyMode::Ghost;
}

void HideOnEnterPlace::OnTriggerEnter(Collider& other) {
    // `hidden` also covers the walk in, since HidePlayer sets it before its first wait.
    if (hidden || !dynamic_cast<CharacterController*>(&other))
        return;
    const Ref<IPlayer> entering = other.Owner().FindInParent<IPlayer>();
    if (!entering)
        return;
    // Both fields must be set before HidePlayer starts: it uses `target` directly, and
    // HideUIButtons reads `player`.
    player = entering;
    player->OnKilledByEnemy.SubscribeUnique(this, &HideOnEnterPlace::SetDoorEnabled);
    target = player->TargetBehaviour();
    Detach(HidePlayer(player));
    OnBeginHide();
    if (!eventToAchieveOnEnter.empty())
        checkableEventsProvider->GetCheckableEvent(eventToAchieveOnEnter)->Achieve();
}

Task<> HideOnEnterPlace::HidePlayer(Ref<IPlayer> hiding) {
    if (!hiding->Alive())
        co_return;
    if (const Ref<IInteractable> own = OwnInteractable(*this))
        own->SetEnabled(false);
    hidden = true;
    target->SetIsVisible(false);
    // The door stays unusable during the walk in, and comes back at the end with OpenHidingPlace
    // as its reaction.
    if (interactableDoor)
        interactableDoor->SetEnabled(false);
    if (!canEnterStandingUp && hiding->IsStanding())
        Controls()->BendDownInputView()->ForceAction();
    hiding->SetCanMove(false);
    // Moves the path points to the player's own height, so the walk stays level: with the player
    // at height 1.2, a point at (2, 0, 5) becomes (2, 1.2, 5). The points themselves are changed,
    // not copies.
    if (automaticYPosition) {
        const float height = hiding->PlayerTransform()->Position().y;
        for (const Ref<::Engine::Transform>& point : hiddenTransforms) {
            const Vector3 position = point->Position();
            point->SetPosition({position.x, height, position.z});
        }
    }
    HideUIButtons();
    co_await hiding->MoveTo(hiddenTransforms, ctProvider->GetToken());
    // Stays empty when there are no doors to move, and the wait further down is then skipped. With
    // doors, all moves and turns are joined and finish together after 0.3 seconds.
    Tween leaves;
    if (doors.Count() > 0) {
        leaves = Tweens::Sequence();
        for (const DoorAndHiddenTransform& door : doors) {
            leaves.Join(Tweens::LocalMove(door.doorTransform, door.hiddenPosition, 0.3f));
            leaves.Join(Tweens::LocalRotate(door.doorTransform, door.hiddenRotation, 0.3f));
        }
        audioProvider->Play3DSoundAtTransform(hideAudioName, &Owner());
    }
    // Set while the doors are still moving, so the sound changes as they shut and not afterwards.
    if (reverbEffect)
        audioProvider->SetHiddenPostEffects();
    if (leaves)
        co_await leaves.Finished();
    OnEndHidding();
    // Hands the camera's present angles to its movement as the desired ones, yaw first and then
    // pitch, so the view does not swing back to an older direction once looking is allowed.
    const Ref<IPlayerCamera> camera = hiding->PlayerCamera();
    const Vector3 angles = camera->Transform()->EulerAngles();
    camera->CameraMovement()->SetDesiredRotation(angles.y, angles.x);
    // Listed doors have already been moved by the tween, so their openables are set closed with
    // both flags false. Without such a list the exit door is closed with both flags true.
    if (doors.Count() > 0) {
        for (const DoorAndHiddenTransform& door : doors)
            if (const Ref<IOpenClose> openable = door.doorTransform->Find<IOpenClose>())
                Detach(openable->SetClosed(false, false));
    } else if (interactableDoor) {
        if (const Ref<IOpenClose> openable = interactableDoor->Find<IOpenClose>())
            Detach(openable->SetClosed(true, true));
    }
    hiding->SetCanLook(true);
    if (playerCanMoveHidden)
        hiding->SetCanMove(true);
    else if (const Ref<IGameMovementInputView> movement = Controls()->MovementInput())
        Detach(movement->Hide(ctProvider->GetToken()));
    // Last on purpose: OpenHidingPlace undoes the steps above, so it must not be reachable before
    // they are complete.
    if (interactableDoor) {
        interactableDoor->OnInteract.SubscribeUnique(this, &HideOnEnterPlace::OpenHidingPlace);
        interactableDoor->SetEnabled(true);
    }
}

void HideOnEnterPlace::HideUIButtons() {
    const CancellationToken token = ctProvider->GetToken();
    // A player who may move while hidden keeps his posture button. Otherwise the one that fits his
    // present posture is hidden.
    if (!playerCanMoveHidden) {
        const Ref<IGameInputView> posture =
            player->IsStanding() ? Controls()->BendDownInputView() : Controls()->StandUpInputView();
        if (posture)
            Detach(posture->Hide(token));
    }
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    if (grabber->CarryingItem() && grabber->CurrentItem()) {
        if (const Ref<IGameInputView> drop = Controls()->DropItemInputView())
            Detach(drop->Hide(token));
        grabber->CurrentItem()->Hide();
    }
    if (const Ref<IGameInputView> trap = Controls()->TrapInputView())
        Detach(trap->Hide(token));
    buttonsAway = true;
}

void HideOnEnterPlace::GiveBackSoundAndItem() {
    // The counterpart of the item part of HideUIButtons, together with the sound. Clearing
    // `buttonsAway` at the end keeps OnTriggerExit from doing it a second time.
    if (reverbEffect)
        audioProvider->SetNormalPostEffects();
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    if (grabber->CarryingItem() && grabber->CurrentItem()) {
        if (const Ref<IGameInputView> drop = Controls()->DropItemInputView())
            Detach(drop->Show(ctProvider->GetToken()));
        grabber->CurrentItem()->Show();
    }
    buttonsAway = false;
}

void HideOnEnterPlace::ShowPostureButtons(const Ref<IPlayer>& shown) {
    const CancellationToken token = ctProvider->GetToken();
    const Ref<IGameInputView> posture =
        shown->IsStanding() ? Controls()->BendDownInputView() : Controls()->StandUpInputView();
    if (posture)
        Detach(posture->Show(token));
    if (const Ref<IGameInputView> trap = Controls()->TrapInputView())
        Detach(trap->Show(token));
}

void HideOnEnterPlace::OpenHidingPlace() {
    hidden = false;
    if (interactableDoor) {
        // The reaction removes itself and switches the door off, so one hiding is opened once.
        // OnTriggerExit switches the door on again.
        interactableDoor->OnInteract.Unsubscribe(this, &HideOnEnterPlace::OpenHidingPlace);
        interactableDoor->SetEnabled(false);
    }
    // The same condition as in HidePlayer, so only what was taken away there is given back.
    if (!playerCanMoveHidden) {
        player->SetCanMove(true);
        if (const Ref<IGameMovementInputView> movement = Controls()->MovementInput())
            Detach(movement->Show(ctProvider->GetToken()));
    }
    GiveBackSoundAndItem();
    if (!Ghost())
        target->SetIsVisible(true);
    ShowPostureButtons(player);
}

void HideOnEnterPlace::OnTriggerExit(Collider& other) {
    const Ref<IPlayer> leaving = PlayerOf(other);
    if (!leaving)
        return;
    leaving->OnKilledByEnemy.Unsubscribe(this, &HideOnEnterPlace::SetDoorEnabled);
    SetDoorEnabled();
    if (const Ref<IInteractable> own = OwnInteractable(*this))
        own->SetEnabled(true);
    OnExit();
    if (!eventToAchieveOnExit.empty())
        checkableEventsProvider->GetCheckableEvent(eventToAchieveOnExit)->Achieve();
    // The target is looked up from the leaving collider, so this also works when the field was not
    // set by an entry.
    if (const Ref<ITarget> leavingTarget = other.Owner().FindInParent<ITarget>(); leavingTarget && !Ghost())
        leavingTarget->SetIsVisible(true);
    // Walking out while hidden must not leave the muffled sound on or the held item put away.
    if (hidden && buttonsAway && player)
        GiveBackSoundAndItem();
    ShowPostureButtons(leaving);
}

// Sets up only what the exit needs: the player, his target and the door's reaction. There is no
// walk in and nothing is put away, so `buttonsAway` stays as it was.
void HideOnEnterPlace::PlayerStartInside(Ref<IPlayer> inside) {
    player = inside;
    target = player->TargetBehaviour();
    if (interactableDoor)
        interactableDoor->OnInteract.SubscribeUnique(this, &HideOnEnterPlace::OpenHidingPlace);
    if (const Ref<IInteractable> own = OwnInteractable(*this))
        own->SetEnabled(false);
}

/// Switches one interactable on while the player is inside the place.
class EnableInteractableWhilePlayerIsHidden : public Component {
    Ref<HideOnEnterPlace> hideOnEnterPlace;
    Ref<Interactable> interactable;

    void Start() override {
        hideOnEnterPlace->OnBeginHide.Subscribe(this, [this] { interactable->SetEnabled(true); });
        hideOnEnterPlace->OnExit.Subscribe(this, [this] { interactable->SetEnabled(false); });
    }

public:
    COMPONENT(EnableInteractableWhilePlayerIsHidden, Component, FIELD(hideOnEnterPlace), FIELD(interactable));
};

/// For a scene that starts with the player already inside the place.
class HiddenStateSetterOnStart : public Component {
    Ref<HideOnEnterPlace> hidePlace;
    bool state = false;
    Ref<IPlayer> player;

    void Start() override {
        // Must come first: with `hidden` set, OnTriggerEnter ignores a player who already stands
        // in the volume.
        hidePlace->SetHidden(state);
        if (state)
            hidePlace->PlayerStartInside(player);
    }

public:
    COMPONENT(HiddenStateSetterOnStart, Component, FIELD(hidePlace), FIELD(state), SERVICE(player));
};

/// Lets one chasing enemy operate the place's doors when the player hides: always while it chases without searching,
/// one time in ten while it searches.
class HidingPlaceEnemyInteractionAllower : public Component {
    Ref<SceneObject> enemy;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    List<Ref<IInteractableByEnemy>> interactablesByEnemy;
    Ref<HideOnEnterPlace> hideOnEnterPlace;

    void Start() override {
        // The inactive ones are included, and all start switched off until a hiding allows them.
        interactablesByEnemy = FindAllInChildren<IInteractableByEnemy>(true);
        for (const Ref<IInteractableByEnemy>& interactable : interactablesByEnemy)
            interactable->SetEnabled(false);
        hideOnEnterPlace = FindInChildren<HideOnEnterPlace>(true);
        hideOnEnterPlace->OnBeginHide.Subscribe(
            this, &HidingPlaceEnemyInteractionAllower::EnableInteractablesIfEnemyIsFollowingPlayer);
        hideOnEnterPlace->OnExit.Subscribe(this, &HidingPlaceEnemyInteractionAllower::DisableInteractables);
    }
    void EnableInteractablesIfEnemyIsFollowingPlayer() {
        // Subscribed ahead of the early returns, so a death is handled even when this enemy was
        // not chasing. DisableInteractables removes it on exit.
        player->OnKilledByEnemy.SubscribeUnique(this,
                                                &HidingPlaceEnemyInteractionAllower::UnactiveHidingPlaceWhilePlayerDie);
        const Ref<IAI> brain = enemy ? enemy->FindInChildren<IAI>(true) : nullptr;
        if (!brain || !brain->EnemyBehaviour() || !brain->EnemyBehaviour()->IsAgressiveBehaviour())
            return;
        // The number is drawn only while the enemy searches. Out of 0 to 9, the values 0 to 8 end
        // here and 9 alone goes on, which makes the one in ten.
        if (const Ref<IEnemyLookForPlayerBehaviour> search = enemy->FindInChildren<IEnemyLookForPlayerBehaviour>(true);
            search && search->LookingForPlayer() && Random::Range(0, 10) <= 8)
            return;
        for (const Ref<IInteractableByEnemy>& interactable : interactablesByEnemy)
            interactable->SetEnabled(true);
    }
    void DisableInteractables() {
        for (const Ref<IInteractableByEnemy>& interactable : interactablesByEnemy)
            interactable->SetEnabled(false);
        player->OnKilledByEnemy.Unsubscribe(this,
                                            &HidingPlaceEnemyInteractionAllower::UnactiveHidingPlaceWhilePlayerDie);
    }
    Task<> UnactiveHidingPlaceWhilePlayerDie() {
        // Held in a local across the wait and tested again afterwards, because the place may be
        // destroyed in those eight seconds.
        const Ref<HideOnEnterPlace> place = FindInChildren<HideOnEnterPlace>(true);
        if (place)
            place->Owner().SetActive(false);
        co_await timeAdapter->Delay(8000);
        if (place)
            place->Owner().SetActive(true);
    }

public:
    COMPONENT(HidingPlaceEnemyInteractionAllower, Component, FIELD(enemy), SERVICE(player), SERVICE(timeAdapter));
};

/// A cutscene once the player has settled in the place: after the first hiding, or after every one.
class PlayCutsceneOnEndHidding : public Component {
    Ref<HideOnEnterPlace> hideOnEnterPlace;
    std::string cutsceneName;
    bool repeatEachTime = false;
    Ref<ICutsceneManager> cutsceneManager;
    Ref<ICancellationTokenProvider> ctProvider;

    void Start() override { hideOnEnterPlace->OnEndHidding.Subscribe(this, &PlayCutsceneOnEndHidding::Play); }
    // Waits for the cutscene to finish before it removes itself; with `repeatEachTime` it stays
    // subscribed for the next hiding.
    Task<> Play() {
        co_await cutsceneManager->PlayCutscene(cutsceneName, 0, false, true, ctProvider->GetToken());
        if (!repeatEachTime)
            hideOnEnterPlace->OnEndHidding.Unsubscribe(this, &PlayCutsceneOnEndHidding::Play);
    }

public:
    COMPONENT(PlayCutsceneOnEndHidding, Component, FIELD(hideOnEnterPlace), FIELD(cutsceneName), FIELD(repeatEachTime),
              SERVICE(cutsceneManager), SERVICE(ctProvider));
};

} // namespace Tolbarrows::Game::Interaction
