#pragma once

#include "ai/api/ragdoll.h"
#include "ai/api/targets.h"
#include "platform/physics/rigidbody.h"

namespace Tolbarrows::Game::IA::Enemy {

/// An enemy's ragdoll, tied to its life: it falls on `OnActiveRagdoll` and stands again on `OnRestoreRagdoll`.
class EnemyRagdoll : public Abilities::RagDollAbility {
    Ref<IKillable> killableEnemy;

public:
    COMPONENT(EnemyRagdoll, RagDollAbility);

    void Initialize() override;
};

/// One bone's recorded animation pose, and its pose when a blend began.
struct AnimationInitialBoneTransformData {
    Ref<Transform> bone;
    Vector3 position{};
    Quaternion rotation = Maths::identity;
    Vector3 ragdollPosition{};
    Quaternion ragdollRotation = Maths::identity;

    RECORD(FIELD(bone), FIELD(position), FIELD(rotation), FIELD(ragdollPosition), FIELD(ragdollRotation));

    static AnimationInitialBoneTransformData From(const Ref<Transform>& transform);
};

/// Blends fallen bones back to a recorded pose. Nothing steps the blend by itself: `LerpToAnimation` moves the bones.
class ResurrectFromRagdollToAnimation final : public Component {
    List<AnimationInitialBoneTransformData> wakeupAnimationData;
    List<Ref<IBone>> bones;
    float blendSpeed = 10;
    bool lerping = false;

public:
    COMPONENT(ResurrectFromRagdollToAnimation, Component, FIELD(wakeupAnimationData), OPERATION(RecordAnimationData),
              OPERATION(StartLerping), OPERATION(LerpToAnimation), OPERATION(FinishLerping));

    void RecordAnimationData();
    void StartLerping();
    void LerpToAnimation();
    void FinishLerping() { lerping = false; }
    bool Lerping() const { return lerping; }
};

} // namespace Tolbarrows::Game::IA::Enemy
