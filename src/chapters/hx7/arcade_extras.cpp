/*
 * Adds up the scores of runs that end in death until an advert is due, and ties arcade events to
 * the reactions declared for them. One macro writes the subscribing and unsubscribing halves of
 * the six consequence bases, so the final classes hold nothing but their reaction. A reaction that
 * starts a longer task detaches it, because the event handlers are plain functions and cannot
 * wait.
 */
#include "chapters/hx7/arcade_extras.h"

namespace HX7::Game::Minigame {

// The advert.

void ArcadeAdsBehaviour::Awake() {
    counter = Find<::Tolbarrows::Game::Environment::ICounter>();
    if (arcadeGameManager)
        arcadeGameManager->OnGameDeathEvent.Subscribe(this, &ArcadeAdsBehaviour::OnDeath);
}

void ArcadeAdsBehaviour::OnDestroy() {
    if (arcadeGameManager)
        arcadeGameManager->OnGameDeathEvent.Unsubscribe(this, &ArcadeAdsBehaviour::OnDeath);
}

// The total must pass 200, not just reach it: deaths at 90 and 110 give 200 and offer nothing, and
// a further death at 5 gives 205 and can. While the counter is missing or below 2 the total is
// kept and goes on growing.
void ArcadeAdsBehaviour::OnDeath() {
    totalScored += arcadeGameManager ? arcadeGameManager->CurrentScore() : 0;
    if (totalScored <= 200 || !counter || counter->CurrentCount() < 2)
        return;
    // Both are cleared before the delayed offer starts, so a death during the delay counts towards
    // the next advert and cannot start a second one from the same total.
    totalScored = 0;
    counter->ResetCounter();
    Detach(StartRoutine(OfferAdvert()));
}

Task<> ArcadeAdsBehaviour::OfferAdvert() {
    co_await timeAdapter->Delay(1000);
    // Offered only when one can be shown, as every caller asks first.
    if (adsIVDisplayer && adsIVDisplayer->CanDisplayAd(placement))
        Detach(adsIVDisplayer->DisplayAd(std::string(placement)));
}

// The bases.

#define ARCADE_CONSEQUENCE(Base, Source, EventName, Reaction)                                                          \
    void Base::Start() {                                                                                               \
        source = Find<Source>();                                                                                       \
        if (source)                                                                                                    \
            source->EventName.Subscribe(this, &Base::Reaction);                                                        \
    }                                                                                                                  \
    void Base::OnDestroy() {                                                                                           \
        if (source)                                                                                                    \
            source->EventName.Unsubscribe(this, &Base::Reaction);                                                      \
    }

// In each line the event must belong to the source type and the last name must be the base's pure
// virtual method. Subscribing that virtual method is enough to reach the final class's override.
// When no source is found the component stays idle.
ARCADE_CONSEQUENCE(OnArcadeCharacterJumpConsequence, ArcadeCharacterBehaviour, OnJump, DoOnCharacterJump)
ARCADE_CONSEQUENCE(OnArcadeCharacterBoostJumpConsequence, ArcadeCharacterBehaviour, OnBoostJump, DoOnCharacterBoostJump)
ARCADE_CONSEQUENCE(OnArcadeCharacterDeathConsequence, ArcadeCharacterBehaviour, OnDeath, DoOnCharacterDeath)
ARCADE_CONSEQUENCE(OnArcadeGameBeatHighscoreConsequence, ArcadeGameManager, OnBeatHighscore, DoOnBeatHighscore)
ARCADE_CONSEQUENCE(OnArcadeGameCompletedConsequence, ArcadeGameManager, OnGameCompleted, DoOnArcadeGameCompleted)
ARCADE_CONSEQUENCE(OnInverseGravityConsequence, GravityInversor, OnInverseGravity, DoOnInverseGravity)

#undef ARCADE_CONSEQUENCE

// The consequences.

void PlaySoundOnArcadeCharacterJump::DoOnCharacterJump() {
    audioProvider->Play3DSoundAtTransform(audioName, transformWherePlaySound);
}

void PlaySoundOnArcadeCharacterBoostJump::DoOnCharacterBoostJump() {
    audioProvider->Play3DSoundAtTransform(audioName, transformWherePlaySound);
}

void PlaySoundOnArcadeCharacterDeath::DoOnCharacterDeath() {
    audioProvider->Play3DSoundAtTransform(audioName, transformWherePlaySound);
}

void PlaySoundOnInverseGravity::DoOnInverseGravity() {
    // The pitch comes from the component, so pads can share one sound and still differ.
    audioProvider->Play3DSoundAtTransform(soundName, transformToSound, 1, pitch, 0);
}

void AchieveCheckableEventOnArcadeGameCompleted::DoOnArcadeGameCompleted() {
    // A name that yields no event is passed over quietly.
    if (const Ref<::Tolbarrows::Data::ICheckableSimpleEvent> event =
            checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve))
        event->Achieve();
}

void InteractInteractableOnArcadeGameBeatHighscore::DoOnBeatHighscore() {
    if (interactableBeatHighScore)
        Detach(interactableBeatHighScore->Interact(cancellationTokenProvider->GetToken()));
}

void InteractInteractableOnInverseGravity::DoOnInverseGravity() {
    if (interactable)
        Detach(interactable->Interact(cancellationTokenProvider->GetToken()));
}

} // namespace HX7::Game::Minigame
