/*
 * Turns a use into a change of a checkable event, a sound, a noise or a vibration. The event
 * reactions look their event up by name at the moment they need it, so a name changed by
 * SetEventToAchieveOnEnable counts from the next use. The sound reactions start or stop sounds
 * through the audio provider, and some add a noise at the same place.
 */
#include "interaction/reactions/event_sound_reactions.h"
#include "platform/input/device.h"

namespace Tolbarrows::Game::Interaction {

Task<> AchieveCheckableEventOnInteract::DoOnInteract(CancellationToken) {
    const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieveOnInteractName);
    // With the once-only flag an achieved event is left alone, but one that has failed since can
    // be achieved again. Without the flag Achieve is called on every use.
    if (!achieveEventJustOnce || !event->Achieved())
        event->Achieve();
    return {};
}

Task<> AchieveCheckableEventWithDelayOnInteract::DoOnInteract(CancellationToken) {
    if (achieveEventJustOnce && achieved)
        co_return;
    // Set before the wait, so further uses during the delay do not achieve the event a second
    // time.
    achieved = true;
    co_await timeAdapter->Delay(TimeSpan(delay));
    checkableEventsProvider->GetCheckableEvent(eventToAchieveOnInteractName)->Achieve();
}

Task<> FailCheckableEventOnInteract::DoOnInteract(CancellationToken) {
    const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToFailOnInteractName);
    // With the once-only flag an event that is not achieved is left alone, so failing twice in a
    // row calls Fail once.
    if (!failEventJustOnce || event->Achieved())
        event->Fail();
    return {};
}

Task<> FailCheckableEventListOnInteract::DoOnInteract(CancellationToken) {
    // No state is tested here: each name is failed in list order, and a name listed twice is
    // failed twice.
    for (const std::string& name : eventsToFailOnInteract)
        checkableEventsProvider->GetCheckableEvent(name)->Fail();
    return {};
}

Task<> AchieveStringCheckableEventOnInteract::DoOnInteract(CancellationToken) {
    checkableEventsProvider->GetCheckableEvent(checkableEventName)->Achieve(stringToSend);
    return {};
}

Task<> PlaySoundOnInteract::DoOnInteract(CancellationToken token) {
    co_await timeAdapter->Delay(TimeSpan(delay), token);
    audioProvider->Play3DSoundAtTransform(audioName, &Owner());
    noiseManager->AddNoise(Owner().Position(), noiseIntensity);
}

Task<> PlaySoundInTransformOnInteract::DoOnInteract(CancellationToken) {
    audioProvider->Play3DSoundAtTransform(audioName, place);
    noiseManager->AddNoise(place->Position(), noiseIntensity);
    co_return;
}

Task<> PlaySoundOnInteractIfAnimatorStateIsPlaying::DoOnInteract(CancellationToken) {
    // The name is compared with the current state of layer 0 only.
    if (animator->CurrentStateName(0) != animatorStateName || !killableEnemy)
        co_return;
    // An enemy object with no killable among those found counts as not alive, so nothing plays.
    const Ref<IKillable> killable = killableEnemy->FindInChildren<IKillable>(true);
    if (killable && killable->IsAlive())
        audioProvider->Play3DSoundAtPosition(soundName, Owner().Position());
}

Task<> StopSoundsAtTransformOnInteract::DoOnInteract(CancellationToken) {
    audioProvider->StopAll3DSoundOfTransform(&Owner());
    co_return;
}

Task<> StopSoundsAtCustomTransformOnInteract::DoOnInteract(CancellationToken) {
    audioProvider->StopAll3DSoundOfTransform(customTransform);
    co_return;
}

Task<> ChangeAmbientSoundOnInteract::DoOnInteract(CancellationToken token) {
    // Looked up at each use, and a scene without a controller makes the use do nothing.
    if (const Ref<IAudioZonesController> controller = Scenes::Find<IAudioZonesController>())
        controller->ForceEnterZone(audioZone, token);
    co_return;
}

Task<> NoiseOnInteract::DoOnInteract(CancellationToken) {
    noiseManager->AddNoise(Owner().Position(), noiseIntensity);
    co_return;
}

Task<> VibrateOnInteract::DoOnInteract(CancellationToken) {
    // Read at each use, so a changed setting counts from the next one.
    if (settings->GetBoolProperty("Vibration"))
        Device::Vibrate();
    return {};
}

void SetEventToAchieveOnEnable::OnEnable() {
    if (const Ref<IAchieveEventConfigurable> configurable =
            objAchieveEventConfigurable->Find<IAchieveEventConfigurable>())
        configurable->SetEventToAchieveName(eventName);
}

} // namespace Tolbarrows::Game::Interaction
