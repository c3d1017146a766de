#pragma once

#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "interaction/api/interactable_component.h"
#include "platform/physics/physics.h"
#include "player/api/controls.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::Interaction {

/// One door leaf of a hiding place and its pose when shut around the hidden player.
struct DoorAndHiddenTransform {
    Ref<::Engine::Transform> doorTransform;
    Vector3 hiddenPosition{0};
    /// Local Euler angles in degrees.
    Vector3 hiddenRotation{0};

    Ref<::Engine::Transform> DoorTransform() const { return doorTransform; }
    Vector3 HiddenPosition() const { return hiddenPosition; }
    Vector3 HiddenRotation() const { return hiddenRotation; }

    RECORD(FIELD(doorTransform), FIELD(hiddenPosition), FIELD(hiddenRotation));
};

/// A volume in which the player hides from enemies: the character walks the path into the spot, the leaves shut and
/// the movement and item buttons go away. The player leaves through `interactableDoor`, which must be usable from
/// inside, or by walking out where that is allowed. Walking out does not clear `hidden`.
class HideOnEnterPlace : public Component, public virtual ITriggerListener {
    List<Ref<::Engine::Transform>> hiddenTransforms;
    Ref<Interactable> interactableDoor;
    List<DoorAndHiddenTransform> doors;
    /// Empty for none.
    std::string eventToAchieveOnEnter;
    std::string eventToAchieveOnExit;
    std::string hideAudioName;
    bool canEnterStandingUp = true;
    bool playerCanMoveHidden = false;
    bool automaticYPosition = true;
    bool reverbEffect = false;
    Ref<IGameInputControllerManager> gameInput;
    Ref<IAudioProvider> audioProvider;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ISettings> settings;

    Ref<IPlayer> player;
    Ref<ITarget> target;
    bool hidden = false;
    /// Whether the player walked out without opening the place, so the buttons were never given back.
    bool buttonsAway = false;

    void OnEnable() override;
    Task<> HidePlayer(Ref<IPlayer> hiding);
    void HideUIButtons();
    /// Steps 3 and 5 of opening: the normal sound and the drop button and held item.
    void GiveBackSoundAndItem();
    void ShowPostureButtons(const Ref<IPlayer>& shown);
    void SetDoorEnabled();
    void SetInteractableEnabled();
    bool Ghost() const;
    Ref<IGameInputController> Controls() const { return gameInput->GameInputController(); }

public:
    /// The player entered and the hiding started.
    Event<> OnBeginHide;
    /// The player reached the spot and the leaves shut.
    Event<> OnEndHidding;
    /// The player's character left the volume.
    Event<> OnExit;

    COMPONENT(HideOnEnterPlace, Component, FIELD(hiddenTransforms), FIELD(interactableDoor), FIELD(doors),
              FIELD(eventToAchieveOnEnter), FIELD(eventToAchieveOnExit), FIELD(hideAudioName),
              FIELD(canEnterStandingUp), FIELD(playerCanMoveHidden), FIELD(automaticYPosition), FIELD(reverbEffect),
              SERVICE(gameInput), SERVICE(audioProvider), SERVICE(ctProvider), SERVICE(checkableEventsProvider),
              SERVICE(settings));

    bool Hidden() const { return hidden; }
    void SetHidden(bool value) { hidden = value; }
    /// Takes the player as hidden here without moving it.
    void PlayerStartInside(Ref<IPlayer> inside);
    void OpenHidingPlace();
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace Tolbarrows::Game::Interaction
