#pragma once

#include "app/api/audio.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody.h"
#include "player/api/play_animation.h"

namespace Tolbarrows::Game::Player {

/// Plays a designer clip on a dummy body with the camera on it, then puts the player where the dummy's camera ended.
class DummyAnimation final : public PlayAnimation {
    Ref<::Engine::Animator> animator;
    Ref<AnimationClip> customAnimation;

public:
    COMPONENT(DummyAnimation, PlayAnimation, FIELD(animator), FIELD(customAnimation));

    Task<> Play(CancellationToken token) override;
    Task<> EndAnimation(CancellationToken token) override;
};

/// One effect of a dummy clip's events, such as a body thrown or an object slid.
class IDummyAnimationAction : public virtual Object {
public:
    virtual Task<> DOStartAction() = 0;
    virtual Task<> DOEndAction() = 0;
    virtual void PlayStartSound(Ref<::Engine::Transform> transform) = 0;
    virtual void PlayEndSound(Ref<::Engine::Transform> transform) = 0;
};

/// Receives the clip's two events and starts every action of its object on them, without waiting.
class DummyAnimationEvents final : public Component {
public:
    COMPONENT(DummyAnimationEvents, Component, OPERATION(StartActionEvent), OPERATION(EndActionEvent));

    Event<> OnStartAction;
    Event<> OnEndAction;

    void StartActionEvent();
    void EndActionEvent();
};

/// The delays and sounds of an action. Its own operations only wait; the kinds do the work.
class DummyAnimationAction : public Component, public virtual IDummyAnimationAction {
protected:
    float startActionDelay = 0;
    float endActionDelay = 0;
    bool endAction = false;
    bool startAction = false;
    std::string startActionSoundName;
    std::string endActionSoundName;
    Ref<IAudioProvider> audioProvider;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(DummyAnimationAction, Component, FIELD(startActionDelay), FIELD(endActionDelay), FIELD(endAction),
              FIELD(startAction), FIELD(startActionSoundName), FIELD(endActionSoundName), SERVICE(audioProvider),
              SERVICE(timeAdapter));

    Task<> DOStartAction() override;
    Task<> DOEndAction() override;
    void PlayStartSound(Ref<::Engine::Transform> transform) override;
    void PlayEndSound(Ref<::Engine::Transform> transform) override;
};

/// Throws a body at the start event and puts it back, kinematic, at the end one: always to its pose at the level's
/// start.
class DummyAnimationApplyForceAction final : public DummyAnimationAction {
    Ref<Rigidbody> bodyToApplyForce;
    Vector3 applyForce{};

public:
    COMPONENT(DummyAnimationApplyForceAction, DummyAnimationAction, FIELD(bodyToApplyForce), FIELD(applyForce));

    Task<> DOStartAction() override;
    Task<> DOEndAction() override;

protected:
    void Awake() override;

private:
    Vector3 startPos{};
    Vector3 startEuler{};
};

/// Slides an object at the start event; the end event stops it and, when set, puts it back.
class DummyAnimationMoveAction final : public DummyAnimationAction {
    Ref<::Engine::Transform> bodyToApplyMovement;
    Vector3 applyMovement{};
    float movementDuration = 0;

public:
    COMPONENT(DummyAnimationMoveAction, DummyAnimationAction, FIELD(bodyToApplyMovement), FIELD(applyMovement),
              FIELD(movementDuration));

    Task<> DOStartAction() override;
    Task<> DOEndAction() override;

protected:
    void Awake() override;

private:
    Vector3 startPos{};
};

} // namespace Tolbarrows::Game::Player
