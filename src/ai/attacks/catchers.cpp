/*
 * Two catchers test a target every frame and raise `OnCatchTarget` with their kill position; one
 * works on the player, the other on whatever the enemy's sight currently holds. Every frame in
 * which all tests pass raises the event again, so a listener has to call `StopAbility` while it
 * handles a catch. Two helpers react around a catch: one picks the kill animation when the event
 * fires, the other arms an electrocuting trigger on the animator's catch attempt.
 */
#include "ai/attacks/catchers.h"

#include "ai/api/markers.h"
#include "ai/attacks/sight_check.h"
#include "ai/attacks/targets.h"
#include "platform/physics/character_controller.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
// The catchers hand out this child of theirs with every catch.
constexpr std::string_view killPositionName = "KillPosition";

Ref<Transform> EyesOf(const Component& catcher) {
    // Without a marker the result is empty, and the catcher's eyes stay unset.
    const auto marker = catcher.FindInChildren<EnemyEyesReference>(true);
    return marker ? Ref<Transform>(&marker->Owner()) : Ref<Transform>{};
}

bool IsGhost(const Ref<ISettings>& settings) {
    return settings && settings->DifficultyMode() == DifficultyMode::Ghost;
}
} // namespace

void EnemyPlayerCatcher::Awake() {
    if (!enemyEyes)
        enemyEyes = EyesOf(*this);
    killPositionForAnimation = Owner().FindChild(killPositionName);
    agent = Find<NavMeshAgent>();
}

void EnemyPlayerCatcher::BeginAbility() {
    // On Ghost the flag keeps its value, so a catcher halted by `StopAbility` stays halted.
    if (!IsGhost(settings))
        canCatch = true;
}

void EnemyPlayerCatcher::DisableAbility() {
    // `BeginAbility` does not put the old mask back, and `canCatch` is left as it was.
    layersToCheck = LayerMask::Of(Layer::Named("Default"));
}

void EnemyPlayerCatcher::Update() {
    if (!player || !player->Alive())
        return;
    const Ref<ITarget> target = player->TargetBehaviour();
    if (!target || !target->CanBeCatched(enemyFeet, enemyEyes, &Owner(), layersToCheck))
        return;
    // With the default level of 1, only a target masked at 0 or lower can be caught.
    if (target->MaskedToEnemiesWithLevel() >= maskPlayerToLevel || !canCatch)
        return;
    // Either pair within reach is enough. With a `catchDistance` of 1, feet 1.4 apart and eyes 0.8
    // apart still pass.
    if (glm::distance(enemyFeet->Position(), target->FeetPosition()->Position()) >= catchDistance &&
        glm::distance(enemyEyes->Position(), target->CheckPosition()->Position()) >= catchDistance)
        return;
    const Ref<SceneObject> body = &player->PlayerMovement()->CharacterController()->Owner();
    Vector3 origin = Owner().Position();
    // For a player who is low and has no room to stand, the ray starts at the body's height
    // instead of the enemy's.
    if (!player->IsStanding() && !player->CanStandup())
        origin.y = body->Position().y;
    const Ref<ITarget> seen = body->FindInParent<ITarget>();
    if (seen && !seen->IsVisible())
        return;
    // A target found on the body or above it takes precedence over the player's own for the sight
    // ray.
    const Ref<ITarget> judged = seen ? seen : target;
    const float range = glm::distance(Owner().Position(), body->Position());
    if (SightCheck::InLine(judged->Collider(), judged->CheckPosition()->Position(), origin, range, layersToCheck))
        OnCatchTarget(killPositionForAnimation);
}

void EnemyMultiTargetCatcher::Awake() {
    if (!enemyEyes)
        enemyEyes = EyesOf(*this);
    killPositionForAnimation = Owner().FindChild(killPositionName);
    seeTarget = Find<IEnemySeeTarget>();
    electrocutable = Find<IElectrocutable>();
    agent = Find<NavMeshAgent>();
}

void EnemyMultiTargetCatcher::BeginAbility() {
    if (!IsGhost(settings))
        canCatch = true;
}

void EnemyMultiTargetCatcher::DisableAbility() {
    layersToCheck = LayerMask::Of(Layer::Named("Default"));
}

void EnemyMultiTargetCatcher::Update() {
    if (!canCatch || !seeTarget)
        return;
    // No distance is measured here: reach is left to the target's `CanBeCatched`.
    const Ref<ITarget> target = seeTarget->CurrentTarget();
    if (!target || !target->CanBeCatched(enemyFeet, enemyEyes, &Owner(), layersToCheck))
        return;
    if (target->MaskedToEnemiesWithLevel() >= maskPlayerToLevel)
        return;
    if (electrocutable && electrocutable->Electrocuted())
        return;
    OnCatchTarget(killPositionForAnimation);
}

void CheckTargetCatchAnimationValueOnCatch::Start() {
    enemyPlayerCatcher = Find<IEnemyPlayerCatcher>();
    if (enemyPlayerCatcher)
        enemyPlayerCatcher->OnCatchTarget.Subscribe(this, &CheckTargetCatchAnimationValueOnCatch::OnCatch);
}

void CheckTargetCatchAnimationValueOnCatch::OnCatch() {
    // Looked up at each catch, since the value depends on the target held at that moment.
    enemySeeTargetAbility = Find<IEnemySeeTarget>();
    if (enemySeeTargetAbility)
        if (const Ref<ITarget> target = enemySeeTargetAbility->CurrentTarget(); target && target->CheckPosition())
            if (const auto provider = target->CheckPosition()->Find<TargetKillWhithAnimationParameterProvider>()) {
                animator->SetFloat(animatorAnimationValueParameter,
                                   static_cast<float>(provider->KillWithAnimationParameterValue()));
                return;
            }
    // Reached when there is no sight, target, check position or provider. A maximum of 3 gives 0,
    // 1 or 2.
    animator->SetFloat(animatorAnimationValueParameter, static_cast<float>(Random::Range(0, maxParameterValue)));
}

void ElectrocuteNearOnTryCatch::Start() {
    // The handlers read `col` when they run, so it may be assigned further down, before either
    // event fires.
    if (animator)
        animator->OnTryCatchPlayer.Subscribe(this, [this] { col->EnableComponent(true); });
    if (enemyDisabler)
        enemyDisabler->OnDisableAI.Subscribe(this, [this] { col->EnableComponent(false); });
    col = Find<Collider>();
    col->EnableComponent(false);
    col->SetTrigger(true);
}

void ElectrocuteNearOnTryCatch::OnTriggerEnter(Collider& other) {
    if (const auto electrocutable = other.Owner().Find<IElectrocutable>())
        Detach(electrocutable->Electrocute());
}

} // namespace Tolbarrows::Game::IA::Enemy
