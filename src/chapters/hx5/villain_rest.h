#pragma once

#include "ai/api/animator_ability.h"
#include "ai/api/enemy_behaviour.h"
#include "ai/hooks/custom_animations.h"
#include "app/api/audio.h"

namespace HX5::Game::IA::Enemy::Abilities {

/// The villain's props, moved by his clips: the curtain of his bed (the slider), the cloud of his breath in the cold
/// and the thing in his hand.
class GorvObjectsAnimationManager final : public Component {
    Ref<SceneObject> slider;
    Ref<::Engine::Transform> sliderInsideTransform;
    Ref<::Engine::Transform> sliderOutsideTransform;
    float sliderMoveTime = 1;
    std::string sliderAudioName;
    Ref<SceneObject> freezeParticles;
    List<Ref<SceneObject>> objectsOnHand;
    List<Ref<SceneObject>> spetialObjectsOnHand;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(GorvObjectsAnimationManager, Component, FIELD(slider), FIELD(sliderInsideTransform),
              FIELD(sliderOutsideTransform), FIELD(sliderMoveTime), FIELD(sliderAudioName), FIELD(freezeParticles),
              FIELD(objectsOnHand), FIELD(spetialObjectsOnHand), SERVICE(audioProvider), OPERATION(SliderIn),
              OPERATION(SliderOut), OPERATION(EnableFreezeParticles), OPERATION(DisableFreezeParticles),
              OPERATION(ActiveObjectOnHand), OPERATION(InactiveObjectOnHand));

    void SliderIn() { MoveSlider(sliderInsideTransform); }
    void SliderOut() { MoveSlider(sliderOutsideTransform); }
    void EnableFreezeParticles();
    void DisableFreezeParticles();
    /// One chance in fifty of a special object. A drawn list that is empty gives way to the other; with both empty
    /// nothing shows.
    void ActiveObjectOnHand();
    void InactiveObjectOnHand();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void MoveSlider(const Ref<::Engine::Transform>& to);

    Ref<IKillable> killable;
};

} // namespace HX5::Game::IA::Enemy::Abilities

namespace HX5::Game::IA::Enemy::Abilities::Minions {

/// The villain's animator: sleeping switches off his body and his walking, but leaves his clips to the animation of
/// his rest spots; getting up only lets him walk again.
class GorvAnimator final : public Tolbarrows::Game::IA::Enemy::Abilities::EnemyAnimatorAbility {
public:
    COMPONENT(GorvAnimator, EnemyAnimatorAbility);

    void Sleep() override;
    /// Completes at once. The capsule and the agent stay as `Sleep` left them.
    Task<> GetUp(CancellationToken token) override;
};

} // namespace HX5::Game::IA::Enemy::Abilities::Minions

namespace HX5::Game::IA::Enemy::Behaviour {

using Tolbarrows::Game::IA::Enemy::EnemyDoAnimationOnTriggerEnter;

/// The villain's rest: he walks to a rest spot drawn at random and lies down there with his eyes closed; after
/// `waitToSecondarySeconds` he gets up, walks to a secondary spot drawn at random, plays its clips there and goes to a
/// new rest spot. A noise or a sight while he lies wakes him first; during the get-up both are ignored.
class EnemyRestGorvBehaviour final : public Tolbarrows::Game::IA::Enemy::Behaviour::EnemyBehaviour,
                                     public virtual Tolbarrows::Game::IA::Enemy::Behaviour::IEnemyRestBehaviour {
    List<Ref<EnemyDoAnimationOnTriggerEnter>> beginRestAnimationPositions;
    List<Ref<EnemyDoAnimationOnTriggerEnter>> secondaryAnimationPositions;
    float waitToSecondarySeconds = 25;
    Ref<AnimationClip> changeToWalkClip;
    Ref<Abilities::GorvObjectsAnimationManager> gorvObjectsAnimationManager;
    Ref<::Engine::Transform> nextDestination;

public:
    COMPONENT(EnemyRestGorvBehaviour, EnemyBehaviour, FIELD(beginRestAnimationPositions),
              FIELD(secondaryAnimationPositions), FIELD(waitToSecondarySeconds), FIELD(changeToWalkClip),
              FIELD(gorvObjectsAnimationManager), FIELD(nextDestination), OPERATION(PrimaryRestState));

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    Task<State> DoOnHearNoise(Vector3 noisePosition, Tolbarrows::Game::IA::Location noiseLocation,
                              CancellationToken token) override;
    Task<State> DoOnSeePlayer(CancellationToken token) override;
    Task<State> DoOnTargetReached(CancellationToken token) override;
    void SetBehaviourFinished() override;

    /// Called by the rest spot's clip once he lies: eyes closed, and the count to the secondary rest begins.
    void PrimaryRestState();
    void BeginRestLoop();
    Task<> DoSecondaryRest();
    Task<> PlayChangeToWalk();

    bool InPrimaryRest() const { return primaryRestState; }
    bool WakingUp() const { return wakingUp; }
    Ref<EnemyDoAnimationOnTriggerEnter> CurrentRestSpot() const { return currentBeginWithAnimation; }
    Ref<EnemyDoAnimationOnTriggerEnter> CurrentSecondarySpot() const { return currentSecondaryAnimation; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StopListeningToSecondarySpot();
    static void Deactivate(const List<Ref<EnemyDoAnimationOnTriggerEnter>>& spots);

    bool wakingUp = false;
    bool primaryRestState = false;
    float countDownPrimaryRest = 0;
    Ref<EnemyDoAnimationOnTriggerEnter> currentBeginWithAnimation;
    Ref<EnemyDoAnimationOnTriggerEnter> currentSecondaryAnimation;
    /// Counts the begins, so that a secondary rest whose get-up outlived its behaviour does not go on.
    int visit = 0;
};

} // namespace HX5::Game::IA::Enemy::Behaviour
