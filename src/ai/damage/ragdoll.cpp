/*
 * Switches bones between physics and animation and blends a fallen body back to a recorded pose.
 * `EnemyRagdoll` drives the switch from the events of the `IKillable` it finds. The blend needs a
 * recorded pose first, then `StartLerping`, then repeated calls of `LerpToAnimation` while the
 * tween advances `blendSpeed`.
 */
#include "ai/damage/ragdoll.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace Abilities {

void RagDollAbility::Initialize() {
    bones = FindAllInChildren<IBone>();
    for (const Ref<IBone>& bone : bones)
        bone->Initialize();
}

void RagDollAbility::EnableRagdoll() {
    // Bones that are no longer kinematic are moved by physics.
    for (const Ref<IBone>& bone : bones)
        bone->SetKinematic(false);
}

void RagDollAbility::EnableRagdoll(DieReason) {}

void RagDollAbility::RestoreRagdoll() {
    for (const Ref<IBone>& bone : bones)
        bone->RestoreBone();
}

} // namespace Abilities

void EnemyRagdoll::Initialize() {
    RagDollAbility::Initialize();
    killableEnemy = Find<IKillable>();
    killableEnemy->OnActiveRagdoll.Subscribe(this, [this] { EnableRagdoll(); });
    killableEnemy->OnRestoreRagdoll.Subscribe(this, [this] { RestoreRagdoll(); });
}

AnimationInitialBoneTransformData AnimationInitialBoneTransformData::From(const Ref<Transform>& transform) {
    AnimationInitialBoneTransformData data;
    data.bone = transform;
    data.position = transform->LocalPosition();
    data.rotation = transform->LocalRotation();
    return data;
}

void ResurrectFromRagdollToAnimation::RecordAnimationData() {
    bones = FindAllInChildren<IBone>();
    // Recording again replaces the earlier pose instead of adding each bone twice.
    wakeupAnimationData.Clear();
    for (const Ref<IBone>& bone : bones)
        wakeupAnimationData.Add(AnimationInitialBoneTransformData::From(bone->BoneTransform()));
}

void ResurrectFromRagdollToAnimation::StartLerping() {
    // Serves as the blend's progress here, from 0 to 1, whatever it held before.
    blendSpeed = 0;
    Tweens::To<float>(
        this, [this] { return blendSpeed; }, [this](float value) { blendSpeed = value; }, 1.0f, 1)
        .OnComplete(this, [this] { FinishLerping(); });
    for (AnimationInitialBoneTransformData& data : wakeupAnimationData) {
        // A kinematic body leaves its bone to the blend; physics would otherwise keep moving it.
        if (const auto body = data.bone->Find<Rigidbody>())
            body->SetKinematic(true);
        data.ragdollPosition = data.bone->LocalPosition();
        data.ragdollRotation = data.bone->LocalRotation();
    }
    lerping = true;
}

void ResurrectFromRagdollToAnimation::LerpToAnimation() {
    // At 0.25 each bone stands a quarter of the way from its fallen local pose to the recorded
    // one.
    const float t = std::clamp(blendSpeed, 0.0f, 1.0f);
    for (const AnimationInitialBoneTransformData& data : wakeupAnimationData) {
        data.bone->SetLocalPosition(Maths::Lerp(data.ragdollPosition, data.position, t));
        data.bone->SetLocalRotation(Maths::Slerp(data.ragdollRotation, data.rotation, t));
    }
}

} // namespace Tolbarrows::Game::IA::Enemy
