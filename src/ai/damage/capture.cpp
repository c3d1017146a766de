/*
 * Takes enemies into a capture device and tells both sides. RadiusCapturer finds the capturables
 * by an overlap test and passes each to Capture, which marks the device as done and raises the
 * enemy's event, then the device's. The effect bases look for their source on their own object in
 * Start; without one they never react.
 */
#include "ai/damage/capture.h"

#include "platform/physics/physics.h"

namespace Tolbarrows::Game::IA::Enemy {

void Capturable::Capture() {
    if (captured)
        return;
    captured = true;
    OnCapture();
}

bool Capturer::CaptureDone() const {
    return captureDone;
}

// Clears the device's flag only; enemies already taken stay captured.
void Capturer::DOReset() {
    captureDone = false;
}

void Capturer::SetCaptureDone(bool done) {
    captureDone = done;
}

void Capturer::Capture(Ref<Capturable> capturable) {
    captureDone = true;
    // Comes before the device's event, so the enemy already counts as captured when the device's
    // effects run.
    capturable->Capture();
    OnCaptureCapturable(capturable);
}

void RadiusCapturer::TryCapture() {
    for (const Ref<Collider>& collider : Physics::OverlapSphere(Owner().Position(), radiusMeters, LayerMask::All()))
        if (const auto capturable = collider->Owner().Find<Capturable>(); capturable && !capturable->Captured())
            Capture(capturable);
}

void OnCaptureCapturableEffect::Start() {
    capturer = Find<Capturer>();
    if (capturer)
        capturer->OnCaptureCapturable.Subscribe(this, &OnCaptureCapturableEffect::DoOnCaptureCapturable);
}

void OnCapturedEffect::Start() {
    capturable = Find<Capturable>();
    if (capturable)
        capturable->OnCapture.Subscribe(this, &OnCapturedEffect::DoOnCapture);
}

void MoveCapturableEnemyToPositionOnCapture::DoOnCaptureCapturable(Ref<Capturable> capturable) {
    if (const auto walker = capturable->Owner().Find<IEnemyWalker>())
        walker->MoveToTransformInstant(transformWhereMove);
}

Task<> TrySecondCaptureOnCapture::TryAgain() {
    co_await timeAdapter->Delay(TimeSpan(secondsToTryCapture), ctProvider->GetToken());
    if (capturer)
        capturer->TryCapture();
}

} // namespace Tolbarrows::Game::IA::Enemy
