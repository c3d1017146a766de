// Small helpers for the animators of scripted characters and props.

#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "player/api/player.h"

#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/camera.h"

namespace Tolbarrows::Game::Character {

/// Starts its animator's state at a random moment each time it is enabled, so that copies of one prop, such as lamps
/// on their chains, do not move in step.
class RandomizeAnimationTimeOnStart final : public Component {
    std::string animationName;

    static constexpr float fadeShare = 0.1f;

protected:
    void OnEnable() override {
        if (const Ref<Animator> animator = Find<Animator>())
            animator->CrossFade(animationName, fadeShare, 0, Random::Range(0.0f, 1.0f));
    }

public:
    COMPONENT(RandomizeAnimationTimeOnStart, Component, FIELD(animationName));
};

/// Feeds an animator's float parameter with the speed that the walkers set on an agent, sampled every interval of game
/// time: 0 while the object moved less than 1 cm since the last sample that moved. The sampling ends with the
/// application's token or with the component.
class UpdateAnimatorParameterValueWithNavmeshagentSpeed : public Component {
    Ref<NavMeshAgent> navMeshAgent;

protected:
    Ref<Animator> animator;

private:
    std::string parameterName;
    float secondsIntervalToCheckIfItsMoving = 0.2f;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    Vector3 previousPosition{0};

    static constexpr float stillDistance = 0.01f;

    void SampleOnce() {
        const Vector3 position = Owner().Position();
        float value = 0;
        if (glm::distance(position, previousPosition) >= stillDistance) {
            previousPosition = position;
            if (!navMeshAgent)
                return;
            value = navMeshAgent->Speed();
        }
        if (animator)
            animator->SetFloat(parameterName, value);
    }

    Task<> Sample(CancellationToken token) {
        const Ref<UpdateAnimatorParameterValueWithNavmeshagentSpeed> self = this;
        while (self) {
            // A wait of nothing would not yield, and the loop would hold the frame for ever.
            if (secondsIntervalToCheckIfItsMoving > 0)
                co_await timeAdapter->Delay(TimeSpan(secondsIntervalToCheckIfItsMoving), token);
            else
                co_await timeAdapter->Yield();
            if (!self)
                co_return;
            SampleOnce();
            if (token.IsCancelled())
                co_return;
        }
    }

protected:
    void Start() override {
        previousPosition = Owner().Position();
        Detach(Sample(ctProvider->GetToken()));
    }

public:
    COMPONENT(UpdateAnimatorParameterValueWithNavmeshagentSpeed, Component, FIELD(navMeshAgent), FIELD(animator),
              FIELD(parameterName), FIELD(secondsIntervalToCheckIfItsMoving), SERVICE(timeAdapter),
              SERVICE(ctProvider));
};

/// The same for the animator under the player's camera, the first active one there when none is set.
class UpdatePlayerAnimatorParameterValueWithNavmeshagentSpeed final
    : public UpdateAnimatorParameterValueWithNavmeshagentSpeed {
    Ref<IPlayer> player;

protected:
    void Start() override {
        if (!animator) {
            const Ref<IPlayerCamera> camera = player->PlayerCamera();
            const Ref<::Engine::Camera> view = camera ? camera->Camera() : nullptr;
            if (view)
                animator = view->Owner().FindInChildren<Animator>();
        }
        UpdateAnimatorParameterValueWithNavmeshagentSpeed::Start();
    }

public:
    COMPONENT(UpdatePlayerAnimatorParameterValueWithNavmeshagentSpeed,
              UpdateAnimatorParameterValueWithNavmeshagentSpeed, SERVICE(player));
};

} // namespace Tolbarrows::Game::Character
