/*
 * Reactions to the arcade come in two layers: an abstract base finds the source and keeps the
 * subscription, and a final class below it supplies one overridden method together with the fields
 * and services that method uses. A new reaction to an event already covered needs just another
 * final class, while a new event needs a base here and its line in the macro of the source file.
 * The advert component stands apart from this scheme, since it is given its manager as a field and
 * carries a total from one death to the next.
 */
#pragma once

#include "ads/api/ads.h"
#include "chapters/hx7/arcade.h"
#include "environment/api/counters.h"
#include "state/api/checkable_events.h"

// What hangs the arcade into the rest of the game: an interstitial after some deaths, and consequences that turn its
// events into sounds, progress and uses of the level's interactables.
namespace HX7::Game::Minigame {

/// Offers an interstitial at "MINIGAME" once the runs that died since the last one scored over 200 in all and the
/// counter beside it has reached 2.
class ArcadeAdsBehaviour final : public Component {
    Ref<ArcadeGameManager> arcadeGameManager;
    // Sums the scores of successive deaths and goes back to zero when an advert falls due, not
    // when a run starts.
    int totalScored = 0;
    // Looked up in Awake, not set as a field. Without it no advert falls due, however high the
    // total grows.
    Ref<::Tolbarrows::Game::Environment::ICounter> counter;
    Ref<::Tolbarrows::Monetization::Ads::IAdsIVDisplayer> adsIVDisplayer;
    Ref<ITimeAdapter> timeAdapter;

    void Awake() override;
    void OnDestroy() override;

public:
    COMPONENT(ArcadeAdsBehaviour, Component, FIELD(arcadeGameManager), SERVICE(adsIVDisplayer), SERVICE(timeAdapter));

    // The same name is used to ask whether an advert can be shown and to show it, so the answer
    // applies to the advert that follows.
    static constexpr const char* placement = "MINIGAME";

    int TotalScored() const { return totalScored; }
    void OnDeath();

private:
    // Runs detached from the death handler and asks for the advert after a delay, so whether one
    // can be shown is judged at that later moment.
    Task<> OfferAdvert();
};

/// The consequence bases: each hears one event of a source on its own object from when it starts.
class OnArcadeCharacterJumpConsequence : public Component {
    void Start() override;
    void OnDestroy() override;
    // Filled in Start and kept so that OnDestroy unsubscribes from the very object that was
    // subscribed to.
    Ref<ArcadeCharacterBehaviour> source;

public:
    COMPONENT(OnArcadeCharacterJumpConsequence, Component);
    virtual void DoOnCharacterJump() = 0;
};

class OnArcadeCharacterBoostJumpConsequence : public Component {
    void Start() override;
    void OnDestroy() override;
    Ref<ArcadeCharacterBehaviour> source;

public:
    COMPONENT(OnArcadeCharacterBoostJumpConsequence, Component);
    virtual void DoOnCharacterBoostJump() = 0;
};

class OnArcadeCharacterDeathConsequence : public Component {
    void Start() override;
    void OnDestroy() override;
    Ref<ArcadeCharacterBehaviour> source;

public:
    COMPONENT(OnArcadeCharacterDeathConsequence, Component);
    virtual void DoOnCharacterDeath() = 0;
};

// Listens to the machine's manager, not to the runner, so it belongs on the manager's object.
class OnArcadeGameBeatHighscoreConsequence : public Component {
    void Start() override;
    void OnDestroy() override;
    Ref<ArcadeGameManager> source;

public:
    COMPONENT(OnArcadeGameBeatHighscoreConsequence, Component);
    virtual void DoOnBeatHighscore() = 0;
};

class OnArcadeGameCompletedConsequence : public Component {
    void Start() override;
    void OnDestroy() override;
    Ref<ArcadeGameManager> source;

public:
    COMPONENT(OnArcadeGameCompletedConsequence, Component);
    virtual void DoOnArcadeGameCompleted() = 0;
};

// Listens to a single gravity pad. Each pad raises its own event, so a reaction to several pads
// needs a component on each.
class OnInverseGravityConsequence : public Component {
    void Start() override;
    void OnDestroy() override;
    Ref<GravityInversor> source;

public:
    COMPONENT(OnInverseGravityConsequence, Component);
    virtual void DoOnInverseGravity() = 0;
};

class PlaySoundOnArcadeCharacterJump final : public OnArcadeCharacterJumpConsequence {
    std::string audioName;
    // Where the sound is heard from. It is separate from the runner because the arcade's flat
    // world lies far from the level in which the player stands.
    Ref<Transform> transformWherePlaySound;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnArcadeCharacterJump, OnArcadeCharacterJumpConsequence, FIELD(audioName),
              FIELD(transformWherePlaySound), SERVICE(audioProvider));
    void DoOnCharacterJump() override;
};

class PlaySoundOnArcadeCharacterBoostJump final : public OnArcadeCharacterBoostJumpConsequence {
    std::string audioName;
    Ref<Transform> transformWherePlaySound;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnArcadeCharacterBoostJump, OnArcadeCharacterBoostJumpConsequence, FIELD(audioName),
              FIELD(transformWherePlaySound), SERVICE(audioProvider));
    void DoOnCharacterBoostJump() override;
};

class PlaySoundOnArcadeCharacterDeath final : public OnArcadeCharacterDeathConsequence {
    std::string audioName;
    Ref<Transform> transformWherePlaySound;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnArcadeCharacterDeath, OnArcadeCharacterDeathConsequence, FIELD(audioName),
              FIELD(transformWherePlaySound), SERVICE(audioProvider));
    void DoOnCharacterDeath() override;
};

class PlaySoundOnInverseGravity final : public OnInverseGravityConsequence {
    std::string soundName;
    // Handed to the audio provider with the sound; 1 unless the component sets another value.
    float pitch = 1;
    Ref<Transform> transformToSound;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnInverseGravity, OnInverseGravityConsequence, FIELD(soundName), FIELD(pitch),
              FIELD(transformToSound), SERVICE(audioProvider));
    void DoOnInverseGravity() override;
};

class AchieveCheckableEventOnArcadeGameCompleted final : public OnArcadeGameCompletedConsequence {
    // The name by which the event is looked up at the moment the game is completed, not earlier.
    std::string checkableEventToAchieve;
    Ref<::Tolbarrows::Data::ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnArcadeGameCompleted, OnArcadeGameCompletedConsequence,
              FIELD(checkableEventToAchieve), SERVICE(checkableEventsProvider));
    void DoOnArcadeGameCompleted() override;
};

class InteractInteractableOnArcadeGameBeatHighscore final : public OnArcadeGameBeatHighscoreConsequence {
    // May be left empty, in which case beating the high score triggers nothing here.
    Ref<::Tolbarrows::Game::Interaction::Interactable> interactableBeatHighScore;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;

public:
    COMPONENT(InteractInteractableOnArcadeGameBeatHighscore, OnArcadeGameBeatHighscoreConsequence,
              FIELD(interactableBeatHighScore), SERVICE(cancellationTokenProvider));
    void DoOnBeatHighscore() override;
};

// Uses a level object when a pad flips the gravity, which lets the arcade act on the world outside
// its screen. The use is started and not awaited.
class InteractInteractableOnInverseGravity final : public OnInverseGravityConsequence {
    Ref<::Tolbarrows::Game::Interaction::Interactable> interactable;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;

public:
    COMPONENT(InteractInteractableOnInverseGravity, OnInverseGravityConsequence, FIELD(interactable),
              SERVICE(cancellationTokenProvider));
    void DoOnInverseGravity() override;
};

} // namespace HX7::Game::Minigame
