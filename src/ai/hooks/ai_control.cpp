/*
 * Connects scene events, animation clip events and checkable events to the enemy's brain, walker,
 * animator and props. The components are independent of each other; they subscribe in `Start` or
 * are called by name from clips. Delayed work is detached, so it checks the state again before it
 * touches the brain.
 */
#include "ai/hooks/ai_control.h"

#include "ai/api/behaviours.h"

namespace Tolbarrows::Game::IA::Enemy {

void StartAIOnStart::Start() {
    // A brain assigned in the fields wins; the search is only a fallback.
    if (!basicAI)
        basicAI = Find<BasicAI>();
    if (basicAI)
        Detach(basicAI->StartAI(ct->GetToken()));
}

void RestartAIOnAchieveCheckableEvent::Start() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnAchieve.Subscribe(this, &RestartAIOnAchieveCheckableEvent::Restart);
    basicAI = Find<BasicAI>();
}

void RestartAIOnAchieveCheckableEvent::Restart() {
    if (!basicAI)
        return;
    // Starting does not end the behaviour that runs; stopping first does, as at the end of a life.
    if (basicAI->IsRunning())
        basicAI->StopAI();
    basicAI->RestartAI();
}

void ForceEndBehaviourFromAnimationEvent::ForceEndBehaviour() {
    // While the block is set, the clip's event is dropped, not kept for later.
    if (!blockChangeBehaviour)
        ai->ChangeBehaviour(changeToState);
}

Task<> ForceEndBehaviourOnCheckableEvent::ChangeAfterDelay() {
    // Without a delay the change happens within the raising of the event itself.
    if (delay > 0)
        co_await timeAdapter->Delay(TimeSpan(delay), ctProvider->GetToken());
    // The wait may outlive this component or the brain's run, so both are checked after it, and
    // destruction before any member is read.
    if (!IsDestroyed() && ai && ai->IsRunning())
        ai->ChangeBehaviour(changeToState);
}

void ForceEndBehaviourOnAchieveCheckableEvent::Start() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)->OnAchieve.Subscribe(this, [this] {
        Detach(ChangeAfterDelay());
    });
}

void ForceEndBehaviourOnFailCheckableEvent::Start() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)->OnFail.Subscribe(this, [this] {
        Detach(ChangeAfterDelay());
    });
}

void EnemyIdleOnTriggerEnter::OnTriggerEnter(Collider& other) {
    const SceneObject& entering = other.Owner();
    // Leaves before the walker is touched, so a chase is not halted by the trigger.
    if (const auto follow = entering.FindInParent<Behaviour::IEnemyFollowPlayerBehaviour>();
        follow && follow->FollowingPlayer())
        return;
    if (const auto animator = entering.FindInParent<IEnemyAnimator>())
        if (const Ref<IEnemyWalker> walker = animator->EnemyWalker())
            walker->StopAbility();
}

void UpdateKillerAtEnemiesStarterOnEnable::OnEnable() {
    if (enemiesStarter && enemyPlayerKiller)
        enemiesStarter->SubscribeEnemyKiller(enemyPlayerKiller.Get());
}

void AchieveCheckableEventFromAnimationEvent::AchieveEvent(std::string eventName) {
    // The parts are joined without a separator: "door" and "Open" give "doorOpen".
    checkableEventsProvider->GetCheckableEvent(eventNameCode + eventName)->Achieve();
}

void FailCheckableEventFromAnimationEvent::FailEvent(std::string eventName) {
    checkableEventsProvider->GetCheckableEvent(eventNameCode + eventName)->Fail();
}

void ActiveRandomObjectWithEasterEggFromAnimationEvent::ActiveObjectOnHand() {
    // The draw is a whole number from 0 to 99. At 10, the draws 0 to 9 pick the rarer list, ten in
    // a hundred; at 0 none do.
    const bool easterEgg = probToEasterEgg > static_cast<float>(Random::Range(0, 100));
    const List<Ref<SceneObject>>* picked = easterEgg ? &easterEggObjects : &objectsToSelect;
    if (picked->Count() == 0)
        picked = easterEgg ? &objectsToSelect : &easterEggObjects;
    if (picked->Count() == 0)
        return;
    (*picked)[Random::Range(0, picked->Count())]->SetActive(true);
}

void ActiveRandomObjectWithEasterEggFromAnimationEvent::InactiveObjectOnHand() {
    // The object shown is not remembered, so both lists are hidden in full.
    for (const Ref<SceneObject>& object : objectsToSelect)
        object->SetActive(false);
    for (const Ref<SceneObject>& object : easterEggObjects)
        object->SetActive(false);
}

void DisabledValueAnimatorManager::Start() {
    enemyDisabler = Find<EnemyDisabler>();
    // Comes before the check for a disabler, so the parameter starts out false even on an enemy
    // without one.
    SetDisableFalse();
    player->OnCatched.Subscribe(this, &DisabledValueAnimatorManager::SetDisableFalse);
    if (!enemyDisabler)
        return;
    enemyDisabler->OnDisableAI.Subscribe(this, &DisabledValueAnimatorManager::SetDisableTrue);
    enemyDisabler->OnEnableAI.Subscribe(this, &DisabledValueAnimatorManager::SetDisableFalse);
}

void DisabledValueAnimatorManager::SetDisabled(bool value) {
    // Looked up at each change; without an animator above, the change is skipped.
    if (const auto enemyAnimator = FindInParent<IEnemyAnimator>())
        if (const Ref<::Engine::Animator> animator = enemyAnimator->Animator())
            animator->SetBool(disabledParameter, value);
}

} // namespace Tolbarrows::Game::IA::Enemy
