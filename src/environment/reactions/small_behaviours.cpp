// One-job components: particles, animator values, parenting, placing and gravity from an object's own life cycle;
// sounds when an object appears or something walks in; colours, checks and shakes when a named event is achieved.

#include "ai/api/damage.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "environment/api/counters.h"
#include "environment/reactions/color_provider.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "state/api/state_reactions.h"

namespace Tolbarrows::Game::Environment {

/// Cures the enemy that its object's particles reach. It belongs on the particle system: on an enemy the other side of
/// the hit is the spray, which cures nobody.
class ParticleCollisionReceiver final : public Component, public virtual IParticleCollisionListener {
public:
    COMPONENT(ParticleCollisionReceiver, Component);

    void OnParticleCollision(SceneObject& other) override {
        if (const Ref<IA::Enemy::IEnemyCurable> curable = other.Find<IA::Enemy::IEnemyCurable>())
            curable->Cure();
    }
};

class ParticlesSystemOnEnable final : public Component {
    Ref<ParticleSystem> ps;

public:
    COMPONENT(ParticlesSystemOnEnable, Component, FIELD(ps));

protected:
    void OnEnable() override {
        if (ps)
            ps->Play();
    }
};

/// Once, when it starts; later enablings do not replay it.
class PlayParticlesOnEnableObject final : public Component {
public:
    COMPONENT(PlayParticlesOnEnableObject, Component);

protected:
    void Start() override {
        if (const Ref<ParticleSystem> particles = Find<ParticleSystem>())
            particles->Play();
    }
};

class SetAnimatorParameterOnEnable final : public Component {
    Ref<Animator> animator;
    std::string parameterName;
    bool parameterValue = true;

public:
    COMPONENT(SetAnimatorParameterOnEnable, Component, FIELD(animator), FIELD(parameterName), FIELD(parameterValue));

protected:
    void OnEnable() override {
        if (animator)
            animator->SetBool(parameterName, parameterValue);
    }
};

/// Moves its object to the scene's root where it stands.
class SetNullParentOnEnable final : public Component {
public:
    COMPONENT(SetNullParentOnEnable, Component);

protected:
    void OnEnable() override { Owner().SetParent({}, true); }
};

/// Puts an object at one of the marker transforms drawn at random. It takes the marker's world position and its local
/// angles, so a marker under a turned parent turns the object differently from how the marker looks.
class SetRandomTransform : public Component {
protected:
    Ref<Transform> objectToChangePosition;
    List<Ref<Transform>> positions;

public:
    COMPONENT(SetRandomTransform, Component, FIELD(objectToChangePosition), FIELD(positions), OPERATION(SetTransform));

    void SetTransform() {
        const Ref<Transform> marker = Random::Pick(positions);
        if (!objectToChangePosition || !marker)
            return;
        objectToChangePosition->SetPosition(marker->Position());
        objectToChangePosition->SetEulerAngles(marker->LocalEulerAngles());
    }

    std::string Validate() const override { return positions.Count() > 0 ? "" : "positions: at least one is needed"; }
};

class SetRandomTransformOnStart final : public SetRandomTransform {
public:
    COMPONENT(SetRandomTransformOnStart, SetRandomTransform);

protected:
    void Start() override { SetTransform(); }
};

class SpeedAnimator final : public Component {
    Ref<Animator> animator;
    float speed = 1;

public:
    COMPONENT(SpeedAnimator, Component, FIELD(animator), FIELD(speed));

protected:
    void Start() override {
        if (animator)
            animator->speed = speed;
    }
};

/// Lets a body fall a moment after its object is enabled. It adds no force. Two enablings within the wait both end in
/// the switch; with `doOnce` an enabling after the first switch does nothing.
class UseGravitySecondsAfterEnable final : public Component {
    Ref<Rigidbody> rb;
    float waitTime = 0.2f;
    bool doOnce = true;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(UseGravitySecondsAfterEnable, Component, FIELD(rb), FIELD(waitTime), FIELD(doOnce), SERVICE(timeAdapter),
              SERVICE(ctProvider));

protected:
    void OnEnable() override {
        if (doOnce && done)
            return;
        Detach(UseGravityLater());
    }

private:
    Task<> UseGravityLater() {
        co_await timeAdapter->Delay(TimeSpan(waitTime), ctProvider->GetToken());
        done = true;
        if (!rb)
            co_return;
        if (rb->IsKinematic())
            rb->SetKinematic(false);
        rb->SetUseGravity(true);
    }

    bool done = false;
};

} // namespace Tolbarrows::Game::Environment

namespace Tolbarrows::Game::Environment::Sounds {

/// While enabled, a sound follows its object.
class PlaySoundAndFollowOnEnable final : public Component {
    std::string soundName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundAndFollowOnEnable, Component, FIELD(soundName), SERVICE(audioProvider));

protected:
    void OnEnable() override { audioProvider->Play3DSoundFollowingTransform(soundName, Owner()); }
    void OnDisable() override { audioProvider->StopAll3DSoundOfTransform(Owner()); }
};

/// Plays where its object stands when enabled. Without `justOneTime` it plays at every enabling, and twice at the first
/// activation: once enabled and once started.
class PlaySoundOnEnable final : public Component {
    std::string soundName;
    bool justOneTime = true;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnEnable, Component, FIELD(soundName), FIELD(justOneTime), SERVICE(audioProvider));

protected:
    void OnEnable() override { Play(); }
    void Start() override { Play(); }
    void OnDisable() override { audioProvider->StopAll3DSoundOfTransform(Owner()); }

private:
    void Play() {
        if (played && justOneTime)
            return;
        audioProvider->Play3DSoundAtTransform(soundName, Owner());
        played = true;
    }

    bool played = false;
};

class PlaySoundOnTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string otherTag;
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnTriggerEnter, Component, FIELD(otherTag), FIELD(audioName), SERVICE(audioProvider));

    void OnTriggerEnter(Collider& other) override {
        if (other.Owner().Tag() == otherTag)
            audioProvider->Play3DSoundAtTransform(audioName, Owner());
    }
};

/// Plays on some entries only, as a loose board creaks under one step in a few.
class PlaySoundWithProbabilityOnTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string otherTag;
    std::string audioName;
    float probability = 0;
    Ref<Transform> optionalTransformToPlaySound;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundWithProbabilityOnTriggerEnter, Component, FIELD(otherTag), FIELD(audioName), FIELD(probability),
              FIELD(optionalTransformToPlaySound), SERVICE(audioProvider));

    void OnTriggerEnter(Collider& other) override {
        if (other.Owner().Tag() != otherTag || Random::Value() >= probability)
            return;
        audioProvider->Play3DSoundAtTransform(audioName, optionalTransformToPlaySound ? optionalTransformToPlaySound
                                                                                      : Ref<Transform>(Owner()));
    }
};

} // namespace Tolbarrows::Game::Environment::Sounds

namespace Tolbarrows::Game::Environment::OnAchieveCheckableEventConsequences {

using Environmen::ColorProvider;

/// Gives the renderer's own material the provider's colour at once, so objects sharing the material keep theirs.
class ChangeColorToMaterialOnAchieveCheckableEvent final : public OnAchieveCheckableEvent {
    Ref<MeshRenderer> changeColorRenderer;
    Ref<ColorProvider> colorToSet;

public:
    COMPONENT(ChangeColorToMaterialOnAchieveCheckableEvent, OnAchieveCheckableEvent, FIELD(changeColorRenderer),
              FIELD(colorToSet));

protected:
    void OnAchieveBehaviour() override {
        if (changeColorRenderer && colorToSet)
            Detach(colorToSet->SetMaterialColor(changeColorRenderer->GetMaterial(), 0, false));
    }
};

/// The same over `lerpSeconds`, for a static or a skinned renderer.
template <class RendererKind>
class LerpMaterialColorOnAchieveCheckableEvent : public OnAchieveCheckableEvent {
protected:
    Ref<RendererKind> changeColorRenderer;
    Ref<ColorProvider> colorToSet;
    float lerpSeconds = 0;
    bool mixWithPreviousColor = true;

    void OnAchieveBehaviour() override {
        if (changeColorRenderer && colorToSet)
            Detach(colorToSet->SetMaterialColor(changeColorRenderer->GetMaterial(), lerpSeconds, mixWithPreviousColor));
    }
};

class LerpRendererMaterialColorOnAchieveCheckableEvent final
    : public LerpMaterialColorOnAchieveCheckableEvent<MeshRenderer> {
public:
    COMPONENT(LerpRendererMaterialColorOnAchieveCheckableEvent, OnAchieveCheckableEvent, FIELD(changeColorRenderer),
              FIELD(colorToSet), FIELD(lerpSeconds), FIELD(mixWithPreviousColor));
};

class LerpSkinnedRendererMaterialColorOnAchieveCheckableEvent final
    : public LerpMaterialColorOnAchieveCheckableEvent<SkinnedMeshRenderer> {
public:
    COMPONENT(LerpSkinnedRendererMaterialColorOnAchieveCheckableEvent, OnAchieveCheckableEvent,
              FIELD(changeColorRenderer), FIELD(colorToSet), FIELD(lerpSeconds), FIELD(mixWithPreviousColor));
};

class CheckCheckerOnAchieveCheckableEvent final : public OnAchieveCheckableEvent {
public:
    COMPONENT(CheckCheckerOnAchieveCheckableEvent, OnAchieveCheckableEvent);

protected:
    void OnAchieveBehaviour() override {
        if (const Ref<IChecker> checker = Find<IChecker>())
            checker->Check();
    }
};

/// Shakes the listed objects one after another, sharing `totalShakeSeconds` between them. `randomnes`, in degrees, is
/// how far each jolt may turn off the line of the one before.
class DoChainShakeOnAchieveCheckableEvent final : public OnAchieveCheckableEvent {
    List<Ref<Transform>> transformsToShake;
    float totalShakeSeconds = 0;
    float strength = 0.1f;
    int vibrato = 10;
    float randomnes = 90;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(DoChainShakeOnAchieveCheckableEvent, OnAchieveCheckableEvent, FIELD(transformsToShake),
              FIELD(totalShakeSeconds), FIELD(strength), FIELD(vibrato), FIELD(randomnes), SERVICE(ctProvider));

protected:
    void OnAchieveBehaviour() override { Detach(ShakeAll()); }

private:
    Task<> ShakeAll() {
        if (transformsToShake.Count() == 0)
            co_return;
        const float eachSeconds = totalShakeSeconds / static_cast<float>(transformsToShake.Count());
        const List<Ref<Transform>> chain = transformsToShake;
        for (const Ref<Transform>& target : chain) {
            if (!target)
                continue;
            co_await Utils::AwaitAsync(
                Tweens::ShakePosition(target, Vector3(strength), eachSeconds, vibrato, true, randomnes),
                ctProvider->GetToken());
        }
    }
};

} // namespace Tolbarrows::Game::Environment::OnAchieveCheckableEventConsequences
