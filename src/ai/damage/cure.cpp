/*
 * Swaps a cured enemy for a new object and lets an interaction stun one. Cure lets a single call
 * through and detaches Replace, which halts the enemy, animates it, and only then creates the
 * replacement. The trigger component is one way into Cure.
 */
#include "ai/damage/cure.h"

#include "ai/api/brain.h"
#include "ai/api/targets.h"
#include "app/api/cancellation.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
constexpr float swellScale = 1.2f;
constexpr float shrinkScale = 0.5f;
constexpr float swellSeconds = 0.1f;
constexpr float shrinkSeconds = 0.1f;
constexpr Vector3 punch{0.3f, 0.3f, 0.3f};
constexpr float punchSeconds = 0.2f;
constexpr int punchVibrato = 10;
constexpr float punchElasticity = 1;
} // namespace

void EnemyCurableReplace::Cure() {
    if (!canCure)
        return;
    // Cleared before the detached work starts, so a second call during the animation does nothing.
    canCure = false;
    Detach(Replace());
}

Task<> EnemyCurableReplace::Replace() {
    // Life, walker and brain are each optional here, and all are halted before the first wait so
    // that the enemy does not act while it is animated.
    if (const auto killable = Find<IKillable>())
        killable->SetIsAlive(false);
    if (const auto walker = Find<IEnemyWalker>())
        walker->StopAbility();
    if (const auto ai = Find<IAI>())
        ai->StopAI();
    if (!cureAudioName.empty())
        audioProvider->Play3DSoundAtPosition(cureAudioName, Owner().Position());
    co_await AwaitAsync(Tweens::Sequence()
                            .Append(Tweens::Scale(&Owner(), Vector3(swellScale), swellSeconds))
                            .Append(Tweens::Scale(&Owner(), Vector3(shrinkScale), shrinkSeconds)));
    const Ref<SceneObject> replacement = factory->InstantiatePrefab(prefabToReplace);
    // Reads the place from the old object, which is switched off only afterwards.
    replacement->Find<IEnemyWalker>()->MoveToTransformInstant(&Owner());
    Owner().SetActive(false);
    co_await AwaitAsync(Tweens::PunchScale(replacement, punch, punchSeconds, punchVibrato, punchElasticity));
}

void CureEnemyOnTriggerEnter::OnTriggerEnter(Collider& other) {
    if (const auto curable = other.Owner().Find<IEnemyCurable>())
        curable->Cure();
}

Task<> EnemyHittableByProjectilDisableTempOnInteract::DoOnInteract(CancellationToken) {
    // Detached, so the interaction ends without waiting for the stun to pass.
    Detach(enemyHitWall->Hit(timeToStun));
    co_return;
}

} // namespace Tolbarrows::Game::IA::Enemy
