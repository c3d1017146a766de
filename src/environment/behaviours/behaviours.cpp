// Environment behaviours, the components that begin, stop and tune them, the reactions to their begin and effects,
// and the reactions to the level's noises.

#include "ai/abilities/hearing.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "environment/api/environment_behaviour.h"
#include "environment/api/noise.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Environment {

/// Makes one enemy hear a noise at once and then after every `timeBetweenNoises` seconds of game time, at the
/// candidate nearest to him; with `reduceTimeEachNoise` each wait halves, down to 1 s, and a stop keeps the halved
/// wait. Only that enemy hears it, and only while he listens. A stop takes effect when the current wait ends; a begin
/// within that wait replaces the stopped loop. At most one noise a frame, so a wait of 0 cannot hang the game.
/// `transformsToNoise` needs one transform or more: without any, the first noise fails with an error.
class ForceEnemyListenNoiseEverySecondsInClosestTransform final : public Component,
                                                                  public virtual IEnvironmentBehaviour,
                                                                  public virtual IFloatSetter {
    float timeBetweenNoises = 20;
    Ref<EnemyListenNoiseAbility> enemyListenNoiseAbility;
    List<Ref<Transform>> transformsToNoise;
    bool reduceTimeEachNoise = false;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    bool doingNoise = false;
    int loops = 0;

public:
    COMPONENT(ForceEnemyListenNoiseEverySecondsInClosestTransform, Component, FIELD(timeBetweenNoises),
              FIELD(enemyListenNoiseAbility), FIELD(transformsToNoise), FIELD(reduceTimeEachNoise),
              SERVICE(timeAdapter), SERVICE(ctProvider), OPERATION(BeginEnvironmentBehaviour),
              OPERATION(StopEnvironmentBehaviour));

    void BeginEnvironmentBehaviour() override {
        if (doingNoise)
            return;
        OnEnvironmentBehaviourBegin();
        doingNoise = true;
        Detach(NoiseLoop(++loops, ctProvider->GetToken()));
    }
    void StopEnvironmentBehaviour() override {
        OnEnvironmentBehaviourStop();
        doingNoise = false;
    }
    void SetFloatValue(float value) override { timeBetweenNoises = value; }
    float TimeBetweenNoises() const { return timeBetweenNoises; }

private:
    bool Current(int loop, const CancellationToken& token) const {
        return doingNoise && loop == loops && !token.IsCancelled() && !IsDestroyed();
    }

    Task<> NoiseLoop(int loop, CancellationToken token) {
        while (Current(loop, token)) {
            const Vector3 ears = enemyListenNoiseAbility->Owner().Position();
            Ref<Transform> closest = transformsToNoise[0];
            for (const Ref<Transform>& candidate : transformsToNoise)
                if (candidate && glm::distance(candidate->Position(), ears) < glm::distance(closest->Position(), ears))
                    closest = candidate;
            enemyListenNoiseAbility->ForceListenNoise(closest->Position(), IA::Location::Initial);
            OnEnvironmentBehaviourEffect();

            const int frame = Time::FrameCount();
            co_await timeAdapter->Delay(TimeSpan(timeBetweenNoises), token);
            if (Time::FrameCount() == frame)
                co_await Wait::NextFrame();
            // A loop replaced by a later begin ends here, without halving the wait of the new one.
            if (loop != loops)
                co_return;
            if (reduceTimeEachNoise)
                timeBetweenNoises = std::max(timeBetweenNoises * 0.5f, 1.0f);
        }
    }
};

/// Reacts to the begin of the environment behaviour on its own object.
class OnEnvironmentBehaviourBeginConsequence : public Component {
protected:
    Ref<IEnvironmentBehaviour> environmentBehaviour;

    void Start() override {
        environmentBehaviour = Find<IEnvironmentBehaviour>();
        if (environmentBehaviour)
            environmentBehaviour->OnEnvironmentBehaviourBegin.Subscribe(
                this, &OnEnvironmentBehaviourBeginConsequence::DoOnEnvironmentBehaviourBegin);
    }
    virtual void DoOnEnvironmentBehaviourBegin() = 0;

public:
    COMPONENT(OnEnvironmentBehaviourBeginConsequence, Component);
};

/// Reacts to each effect of the environment behaviour on its own object.
class OnEnvironmentBehaviourEffectConsequence : public Component {
protected:
    Ref<IEnvironmentBehaviour> environmentBehaviour;

    void Start() override {
        environmentBehaviour = Find<IEnvironmentBehaviour>();
        if (environmentBehaviour)
            environmentBehaviour->OnEnvironmentBehaviourEffect.Subscribe(
                this, &OnEnvironmentBehaviourEffectConsequence::DoOnEnvironmentBehaviourEffect);
    }
    virtual void DoOnEnvironmentBehaviourEffect() = 0;

public:
    COMPONENT(OnEnvironmentBehaviourEffectConsequence, Component);
};

/// Reacts to every noise that the level's noise manager announces.
class OnNoiseConsequence : public Component {
protected:
    Ref<INoiseManager> noiseManager;

    void Start() override {
        if (noiseManager)
            noiseManager->OnNoise.Subscribe(this, &OnNoiseConsequence::DoOnNoise);
    }
    virtual void DoOnNoise(Vector3 position, IA::Location location, NoiseIntensity intensity) = 0;

public:
    COMPONENT(OnNoiseConsequence, Component, SERVICE(noiseManager));
};

namespace {

void SetAllActive(const List<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

} // namespace

/// The base of the three below: one named event, listened to from start to destruction.
class OnAchieveNamedEvent : public Component {
protected:
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Listen(const std::string& name) {
        checkableEventsProvider->GetCheckableEvent(name)->OnAchieve.Subscribe(this, &OnAchieveNamedEvent::OnAchieve);
    }
    virtual void OnAchieve() = 0;

public:
    DESCRIBE(Component, SERVICE(checkableEventsProvider));
};

class BeginEnvironmentBehaviourOnAchieveCheckableEvent final : public OnAchieveNamedEvent {
    std::string checkableEventToCheckName;

public:
    COMPONENT(BeginEnvironmentBehaviourOnAchieveCheckableEvent, OnAchieveNamedEvent, FIELD(checkableEventToCheckName));

protected:
    void Start() override { Listen(checkableEventToCheckName); }
    void OnAchieve() override {
        if (const Ref<IEnvironmentBehaviour> behaviour = Find<IEnvironmentBehaviour>())
            behaviour->BeginEnvironmentBehaviour();
    }
};

class StopEnvironmentBehaviourOnAchieveCheckableEvent final : public OnAchieveNamedEvent {
    std::string checkableEventToCheckName;

public:
    COMPONENT(StopEnvironmentBehaviourOnAchieveCheckableEvent, OnAchieveNamedEvent, FIELD(checkableEventToCheckName));

protected:
    void Start() override { Listen(checkableEventToCheckName); }
    void OnAchieve() override {
        if (const Ref<IEnvironmentBehaviour> behaviour = Find<IEnvironmentBehaviour>())
            behaviour->StopEnvironmentBehaviour();
    }
};

/// Takes effect at the behaviour's next wait.
class SetFloatOnAchieveCheckableEvent final : public OnAchieveNamedEvent {
    float valueToSet = 0;
    std::string eventToCheckName;

public:
    COMPONENT(SetFloatOnAchieveCheckableEvent, OnAchieveNamedEvent, FIELD(valueToSet), FIELD(eventToCheckName));

protected:
    void Start() override { Listen(eventToCheckName); }
    void OnAchieve() override {
        if (const Ref<IFloatSetter> setter = Find<IFloatSetter>())
            setter->SetFloatValue(valueToSet);
    }
};

class EnableComponentOnEnviromentBehaviourBegin final : public OnEnvironmentBehaviourBeginConsequence {
    Ref<Component> component;

public:
    COMPONENT(EnableComponentOnEnviromentBehaviourBegin, OnEnvironmentBehaviourBeginConsequence, FIELD(component));

protected:
    void DoOnEnvironmentBehaviourBegin() override {
        if (component)
            component->EnableComponent(true);
    }
};

class ActiveOrUnactiveSceneObjectsOnEnvironmentBehaviourEffect final : public OnEnvironmentBehaviourEffectConsequence {
    List<Ref<SceneObject>> objectsToSet;
    bool setActive = true;

public:
    COMPONENT(ActiveOrUnactiveSceneObjectsOnEnvironmentBehaviourEffect, OnEnvironmentBehaviourEffectConsequence,
              FIELD(objectsToSet), FIELD(setActive));

protected:
    void DoOnEnvironmentBehaviourEffect() override { SetAllActive(objectsToSet, setActive); }
};

/// Only noises of one intensity. The noise manager never announces `Silence`, the default.
class ActiveOrUnactiveSceneObjectsOnNoise final : public OnNoiseConsequence {
    List<Ref<SceneObject>> objectsToSet;
    bool setActive = true;
    NoiseIntensity noiseIntensityToCheck = NoiseIntensity::Silence;

public:
    COMPONENT(ActiveOrUnactiveSceneObjectsOnNoise, OnNoiseConsequence, FIELD(objectsToSet), FIELD(setActive),
              FIELD(noiseIntensityToCheck));

protected:
    void DoOnNoise(Vector3, IA::Location, NoiseIntensity intensity) override {
        if (intensity == noiseIntensityToCheck)
            SetAllActive(objectsToSet, setActive);
    }
};

} // namespace Tolbarrows::Game::Environment
