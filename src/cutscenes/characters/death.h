#pragma once

#include "ai/api/target_behaviour.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "cutscenes/api/bones.h"
#include "cutscenes/characters/behaviour.h"
#include "cutscenes/characters/walkers.h"
#include "interaction/api/interactable_component.h"

#include "platform/animation/animator.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"

namespace Tolbarrows::Game::Character {

/// The dead-or-alive switch of a scripted character. A kill while dead is remembered once, not counted: it absorbs
/// the next recovery, so any number of kills while dead cost one recovery.
class CharacterDeathManager final : public Component {
    bool dead = false;
    bool rekill = false;

public:
    COMPONENT(CharacterDeathManager, Component, OPERATION(Kill), OPERATION(Recover));

    Event<> OnDead;
    Event<> OnRecover;

    bool IsAlive() const { return !dead; }
    void Kill();
    void Recover();
};

/// The base of reactions to the death of the character on their own object; without a death manager there they never
/// react.
class CharacterOnDead : public Component {
protected:
    Ref<CharacterDeathManager> characterDeathManager;

    void Start() override;

public:
    COMPONENT(CharacterOnDead, Component);

    virtual void DoOnDead() = 0;
};

class CharacterOnRecoverFromDeath : public Component {
protected:
    Ref<CharacterDeathManager> characterDeathManager;

    void Start() override;

public:
    COMPONENT(CharacterOnRecoverFromDeath, Component);

    virtual void DoOnRecover() = 0;
};

/// Keeps the walker stopped and forbidden from the death until the character is alive again; it gives walking back to
/// nobody, which the recovery reactions or the walker's own begin do.
class CharacterCannotWalkOnDead final : public CharacterOnDead {
    Ref<Abilities::CharacterWalkerNavigation> characterWalkerNavigation;
    bool check = false;

protected:
    void Update() override;

public:
    COMPONENT(CharacterCannotWalkOnDead, CharacterOnDead, FIELD(characterWalkerNavigation));

    void DoOnDead() override { check = true; }
};

class SetInteractableEnableOnCharacterDead final : public CharacterOnDead {
    Ref<::Tolbarrows::Game::Interaction::Interactable> interactableToSet;
    bool setEnable = true;

public:
    COMPONENT(SetInteractableEnableOnCharacterDead, CharacterOnDead, FIELD(interactableToSet), FIELD(setEnable));

    void DoOnDead() override;
};

class SetObjectActiveOnCharacterDead final : public CharacterOnDead {
    Ref<SceneObject> objectToSet;
    bool setActive = false;

public:
    COMPONENT(SetObjectActiveOnCharacterDead, CharacterOnDead, FIELD(objectToSet), FIELD(setActive));

    void DoOnDead() override;
};

class StopAllSoundsOnCharacterDeath final : public CharacterOnDead {
    Ref<::Engine::Transform> customTransform;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(StopAllSoundsOnCharacterDeath, CharacterOnDead, FIELD(customTransform), SERVICE(audioProvider));

    void DoOnDead() override;
};

class StopCurrentCharacterBehaviourOnDead final : public CharacterOnDead {
    Ref<::Engine::Transform> behavioursParentTransform;

public:
    COMPONENT(StopCurrentCharacterBehaviourOnDead, CharacterOnDead, FIELD(behavioursParentTransform));

    void DoOnDead() override;
};

class AnimatorStateOnCharacterRecoverFromDeath final : public CharacterOnRecoverFromDeath {
    Ref<Animator> animator;
    std::string recoverStateName;

public:
    COMPONENT(AnimatorStateOnCharacterRecoverFromDeath, CharacterOnRecoverFromDeath, FIELD(animator),
              FIELD(recoverStateName));

    void DoOnRecover() override;
};

/// Begins a behaviour some seconds of game time after the recovery, if the character is still alive by then.
class BeginBehaviourOnCharacterRecoverFromDeath final : public CharacterOnRecoverFromDeath {
    Ref<Behaviour::CharacterBehaviour> characterBehaviour;
    float secondsToRecover = 0;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

    Task<> BeginLater();

public:
    COMPONENT(BeginBehaviourOnCharacterRecoverFromDeath, CharacterOnRecoverFromDeath, FIELD(characterBehaviour),
              FIELD(secondsToRecover), SERVICE(timeAdapter), SERVICE(ctProvider));

    void DoOnRecover() override { Detach(BeginLater()); }
};

class CharacterCanWalkOnRecoverFromDeath final : public CharacterOnRecoverFromDeath {
    Ref<Abilities::CharacterWalkerNavigation> characterWalkerNavigation;

public:
    COMPONENT(CharacterCanWalkOnRecoverFromDeath, CharacterOnRecoverFromDeath, FIELD(characterWalkerNavigation));

    void DoOnRecover() override;
};

class FinishCatchTargetBehaviourOnCharacterRecoverFromDeath final : public CharacterOnRecoverFromDeath {
    Ref<::Tolbarrows::Game::IA::Enemy::TargetBehaviour> targetBehaviour;

public:
    COMPONENT(FinishCatchTargetBehaviourOnCharacterRecoverFromDeath, CharacterOnRecoverFromDeath,
              FIELD(targetBehaviour));

    void DoOnRecover() override;
};

class SetAnimatorBoolParameterOnCharacterRecoverFromDeath final : public CharacterOnRecoverFromDeath {
    Ref<Animator> animator;
    std::string animatorParameter = "IsDead";
    bool parameterValue = false;

public:
    COMPONENT(SetAnimatorBoolParameterOnCharacterRecoverFromDeath, CharacterOnRecoverFromDeath, FIELD(animator),
              FIELD(animatorParameter), FIELD(parameterValue));

    void DoOnRecover() override;
};

class SetInteractableEnableOnCharacterRecoverFromDeath final : public CharacterOnRecoverFromDeath {
    Ref<::Tolbarrows::Game::Interaction::Interactable> interactableToSet;
    bool setEnable = true;

public:
    COMPONENT(SetInteractableEnableOnCharacterRecoverFromDeath, CharacterOnRecoverFromDeath, FIELD(interactableToSet),
              FIELD(setEnable));

    void DoOnRecover() override;
};

class SetObjectActiveOnCharacterRecoverFromDead final : public CharacterOnRecoverFromDeath {
    Ref<SceneObject> objectToSet;
    bool setActive = true;

public:
    COMPONENT(SetObjectActiveOnCharacterRecoverFromDead, CharacterOnRecoverFromDeath, FIELD(objectToSet),
              FIELD(setActive));

    void DoOnRecover() override;
};

ENUM(BoneType, Head, Body);

/// One physics bone of a ragdoll. It is kinematic after `Initialize` and `RestoreBone`; its owner lets it fall.
class RagdollBone : public Component, public virtual IBone {
    BoneType boneType = BoneType::Head;
    Ref<Rigidbody> rb;

public:
    Vector3 originalPosition{0, 0, 0};
    Vector3 originalEuler{0, 0, 0};

    COMPONENT(RagdollBone, Component, FIELD(boneType));

    Ref<::Engine::Transform> BoneTransform() const override { return Owner(); }
    void Initialize() override;
    void RestoreBone() override;
    void PushForce(Vector3 force, ForceMode forceMode) override;
    bool Kinematic() const override;
    void SetKinematic(bool kinematic) override;
    BoneType GetBoneType() const { return boneType; }
    void SetBoneType(BoneType value) { boneType = value; }
};

/// Tells the floor under a walking body by its tag and plays the matching step. Animation events call `OnStep` and
/// `OnCrawlStep`; a floor the ray does not find keeps the last one.
class GroundDetector final : public Component, public virtual IControllerHitListener {
    std::string lastColliderName;
    std::string lastSurface;
    std::string carpetStep = "GorvCarpetStep";
    std::string cementStep = "GorvCementStep";
    std::string tileStep = "GorvTileStep";
    std::string metalStep = "GorvMetalStep";
    std::string trashStep = "TrashStep";
    std::string crouchMetalStep = "GorvMetalCrawl";
    std::string crouchNormalStep = "GorvNormalCrawl";
    Ref<IAudioProvider> audioProvider;

    void UpdateSurface();

public:
    COMPONENT(GroundDetector, Component, FIELD(carpetStep), FIELD(cementStep), FIELD(tileStep), FIELD(metalStep),
              FIELD(trashStep), FIELD(crouchMetalStep), FIELD(crouchNormalStep), SERVICE(audioProvider),
              OPERATION(OnStep), OPERATION(OnCrawlStep));

    void OnStep();
    void OnCrawlStep();
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;
    const std::string& LastSurface() const { return lastSurface; }
};

} // namespace Tolbarrows::Game::Character
