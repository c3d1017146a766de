#pragma once

#include "ai/abilities/sight.h"
#include "ai/api/capturer.h"
#include "ai/attacks/catchers.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "interaction/api/interactable_component.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Takes every capturable within its radius of the device, whatever lies between; one with several colliders in reach
/// is taken once.
class RadiusCapturer final : public Capturer {
    float radiusMeters = 1;

public:
    COMPONENT(RadiusCapturer, Capturer, FIELD(radiusMeters));

    void TryCapture() override;
};

/// The base of the device's reactions, once for each enemy it takes, in the order taken.
class OnCaptureCapturableEffect : public Component {
protected:
    Ref<Capturer> capturer;

public:
    COMPONENT(OnCaptureCapturableEffect, Component);

    virtual void DoOnCaptureCapturable(Ref<Capturable> capturable) = 0;

protected:
    void Start() override;
};

/// The base of the captured enemy's own reactions.
class OnCapturedEffect : public Component {
protected:
    Ref<Capturable> capturable;

public:
    COMPONENT(OnCapturedEffect, Component);

    virtual void DoOnCapture() = 0;

protected:
    void Start() override;
};

/// Puts the captured enemy into the cage at once; one without a walker stays where it is.
class MoveCapturableEnemyToPositionOnCapture final : public OnCaptureCapturableEffect {
    Ref<::Engine::Transform> transformWhereMove;

public:
    COMPONENT(MoveCapturableEnemyToPositionOnCapture, OnCaptureCapturableEffect, FIELD(transformWhereMove));

    void DoOnCaptureCapturable(Ref<Capturable> capturable) override;
};

class PlaySoundOnCapture final : public OnCaptureCapturableEffect {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnCapture, OnCaptureCapturableEffect, FIELD(audioName), SERVICE(audioProvider));

    void DoOnCaptureCapturable(Ref<Capturable>) override { audioProvider->PlaySound(audioName); }
};

/// Lets go of an object, such as a latch, which stays where it is in the world.
class SetNullParentOnCapture final : public OnCaptureCapturableEffect {
    Ref<SceneObject> objToSetNullParent;

public:
    COMPONENT(SetNullParentOnCapture, OnCaptureCapturableEffect, FIELD(objToSetNullParent));

    void DoOnCaptureCapturable(Ref<Capturable>) override { objToSetNullParent->SetParent(nullptr, true); }
};

class DisableInteractableOnCapture final : public OnCaptureCapturableEffect {
    Ref<Interaction::Interactable> interactable;

public:
    COMPONENT(DisableInteractableOnCapture, OnCaptureCapturableEffect, FIELD(interactable));

    void DoOnCaptureCapturable(Ref<Capturable>) override { interactable->SetEnabled(false); }
};

/// Tries the device once more a while after each capture, for an enemy that was on its way in. A retry that takes
/// nobody new starts no further retries.
class TrySecondCaptureOnCapture final : public OnCaptureCapturableEffect {
    float secondsToTryCapture = 1;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(TrySecondCaptureOnCapture, OnCaptureCapturableEffect, FIELD(secondsToTryCapture), SERVICE(timeAdapter),
              SERVICE(ctProvider));

    void DoOnCaptureCapturable(Ref<Capturable>) override { Detach(TryAgain()); }

private:
    Task<> TryAgain();
};

/// A captured enemy catches no one, even while its brain runs on.
class StopEnemyPlayerCatcherOnCapture final : public OnCapturedEffect {
    Ref<EnemyPlayerCatcher> enemyPlayerCatcher;

public:
    COMPONENT(StopEnemyPlayerCatcherOnCapture, OnCapturedEffect, FIELD(enemyPlayerCatcher));

    void DoOnCapture() override { enemyPlayerCatcher->EnableComponent(false); }
};

class StopEnemySeePlayerOnCapture final : public OnCapturedEffect {
    Ref<Abilities::SeeTargetAbility> seeTargetAbility;

public:
    COMPONENT(StopEnemySeePlayerOnCapture, OnCapturedEffect, FIELD(seeTargetAbility));

    void DoOnCapture() override { seeTargetAbility->EnableComponent(false); }
};

} // namespace Tolbarrows::Game::IA::Enemy
