#pragma once

#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/factory.h"
#include "app/api/time_adapter.h"
#include "app/services/by_difficulty.h"
#include "environment/api/counters.h"
#include "environment/api/movement.h"
#include "interaction/api/codes.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/reaction_contracts.h"
#include "interaction/codes/passwords.h"
#include "platform/render/renderer.h"
#include "puzzles/api/score.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// A code entered digit by digit through numbered checkers: each report is judged against the next digit of the code
/// as it is registered at that moment. A wrong digit, and a whole code, start over after `secondsBeforeReset` of game
/// time; these waits are not merged, so an earlier one may clear digits entered after a later start-over.
class ShowPasswordInputByCheckers : public Component, public virtual IOnReset, public virtual IPasswordEnterer {
    std::string passwordID;
    float secondsBeforeReset = 0;
    List<Ref<Environment::IChecker>> checkers;
    Ref<IPasswordShower> passwordShower;
    int currentNDigit = 0;
    Ref<IPasswordsProvider> passwordsProvider;
    Ref<ITimeAdapter> timeAdapter;

    void Start() override;
    Task<> HandleCheck(int checkerID);

public:
    COMPONENT(ShowPasswordInputByCheckers, Component, FIELD(passwordID), FIELD(secondsBeforeReset), FIELD(checkers),
              SERVICE(passwordsProvider), SERVICE(timeAdapter), OPERATION(DOReset));

    void DOReset() override;
    /// The position of the next digit.
    int CurrentNDigit() const { return currentNDigit; }
};

/// The base of reactions to any judged digit, told by the enterer on their own object.
class OnDigitEntered : public Component {
    Ref<IPasswordEnterer> passwordEnterer;

protected:
    void Start() override;
    virtual void DoOnDigitEntered() = 0;

public:
    COMPONENT(OnDigitEntered, Component);
};

class OnDigitEnteredRight : public Component {
    Ref<IPasswordEnterer> passwordEnterer;

protected:
    void Start() override;
    virtual void DoOnDigitEnteredRight() = 0;

public:
    COMPONENT(OnDigitEnteredRight, Component);
};

class OnDigitEnteredWrong : public Component {
    Ref<IPasswordEnterer> passwordEnterer;

protected:
    void Start() override;
    virtual void DoOnDigitEnteredWrong() = 0;

public:
    COMPONENT(OnDigitEnteredWrong, Component);
};

/// Keeps an interactable off for a while after each digit; leaving the level ends the wait early.
class DisableInteractableForSecondsOnDigitEntered : public OnDigitEntered {
    Ref<Interactable> interactableToDisable;
    float secondsToDisable = 0;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ITimeAdapter> timeAdapter;

    Task<> DisableForSeconds();

protected:
    void DoOnDigitEntered() override;

public:
    COMPONENT(DisableInteractableForSecondsOnDigitEntered, OnDigitEntered, FIELD(interactableToDisable),
              FIELD(secondsToDisable), SERVICE(ctProvider), SERVICE(timeAdapter));
};

class PauseMovementControllerOnDigitEntered : public OnDigitEntered {
    Ref<Environment::MovementController> movementController;
    float secondsToPause = 0;

protected:
    void DoOnDigitEntered() override;

public:
    COMPONENT(PauseMovementControllerOnDigitEntered, OnDigitEntered, FIELD(movementController), FIELD(secondsToPause));
};

class AddSpeedOnDigitEnteredRight : public OnDigitEnteredRight {
    Ref<Environment::MovementController> movementController;
    Ref<::Tolbarrows::Utils::ByDifficultyDataProvider<float>> addSpeedValues;

protected:
    void DoOnDigitEnteredRight() override;

public:
    COMPONENT(AddSpeedOnDigitEnteredRight, OnDigitEnteredRight, FIELD(movementController), FIELD(addSpeedValues));
};

class PlaySoundOnDigitEnteredRight : public OnDigitEnteredRight {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

protected:
    void DoOnDigitEnteredRight() override;

public:
    COMPONENT(PlaySoundOnDigitEnteredRight, OnDigitEnteredRight, FIELD(audioName), SERVICE(audioProvider));
};

/// The first n makers make one copy each, n read by difficulty at every step and capped by the list.
class CopyNObjectsByDifficultOnDigitEnterWrong : public OnDigitEnteredWrong {
    List<Ref<::Tolbarrows::Utils::ICopyMaker>> copyMakers;
    Ref<::Tolbarrows::Utils::ByDifficultyDataProvider<int>> nCopies;

protected:
    void DoOnDigitEnteredWrong() override;

public:
    COMPONENT(CopyNObjectsByDifficultOnDigitEnterWrong, OnDigitEnteredWrong, FIELD(copyMakers), FIELD(nCopies));
};

class PlaySoundOnDigitEnteredWrong : public OnDigitEnteredWrong {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

protected:
    void DoOnDigitEnteredWrong() override;

public:
    COMPONENT(PlaySoundOnDigitEnteredWrong, OnDigitEnteredWrong, FIELD(audioName), SERVICE(audioProvider));
};

class SetSpeedOnDigitEnteredWrong : public OnDigitEnteredWrong {
    Ref<Environment::MovementController> movementController;
    float speedValue = 0;

protected:
    void DoOnDigitEnteredWrong() override;

public:
    COMPONENT(SetSpeedOnDigitEnteredWrong, OnDigitEnteredWrong, FIELD(movementController), FIELD(speedValue));
};

/// The speed back to the level that the score gives.
class SetSpeedToLevelOnDigitEnteredWrong : public OnDigitEnteredWrong {
    Ref<Environment::MovementSpeedManager> movementSpeedManager;

protected:
    void DoOnDigitEnteredWrong() override;

public:
    COMPONENT(SetSpeedToLevelOnDigitEnteredWrong, OnDigitEnteredWrong, FIELD(movementSpeedManager));
};

/// Once-only by its own flag with `achieveOnce`; else at every whole code.
class AchieveCheckableEventOnPasswordEntered : public OnPasswordEntered {
    std::string eventToAchieve;
    bool achieveOnce = false;
    bool achieved = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

protected:
    void DoOnPasswordEntered() override;

public:
    COMPONENT(AchieveCheckableEventOnPasswordEntered, OnPasswordEntered, FIELD(eventToAchieve), FIELD(achieveOnce),
              SERVICE(checkableEventsProvider));
};

class AddScoreOnPasswordEntered : public OnPasswordEntered {
    Ref<Puzzles::IGameScore> gameScore;
    int scoreToAdd = 0;

protected:
    void DoOnPasswordEntered() override;

public:
    COMPONENT(AddScoreOnPasswordEntered, OnPasswordEntered, FIELD(gameScore), FIELD(scoreToAdd));
};

class AddSpeedOnPasswordEntered : public OnPasswordEntered {
    Ref<Environment::MovementController> movementController;
    float addSpeedValue = 0;

protected:
    void DoOnPasswordEntered() override;

public:
    COMPONENT(AddSpeedOnPasswordEntered, OnPasswordEntered, FIELD(movementController), FIELD(addSpeedValue));
};

/// One copy after a wait in game time; leaving the level cancels it.
class CopyObjectOnPasswordEntered : public OnPasswordEntered {
    Ref<::Tolbarrows::Utils::ICopyMaker> copyMaker;
    float delaySeconds = 0;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

    Task<> CopyAfterDelay();

protected:
    void DoOnPasswordEntered() override;

public:
    COMPONENT(CopyObjectOnPasswordEntered, OnPasswordEntered, FIELD(copyMaker), FIELD(delaySeconds),
              SERVICE(timeAdapter), SERVICE(ctProvider));
};

class HideMeshesOnPasswordEntered : public OnPasswordEntered {
    List<Ref<MeshRenderer>> meshFilters;

protected:
    void DoOnPasswordEntered() override;

public:
    COMPONENT(HideMeshesOnPasswordEntered, OnPasswordEntered, FIELD(meshFilters));
};

/// Uses an interactable, conditions included, without waiting for it.
class InteractOnPasswordEntered : public OnPasswordEntered {
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

protected:
    void DoOnPasswordEntered() override;

public:
    COMPONENT(InteractOnPasswordEntered, OnPasswordEntered, FIELD(interactable), SERVICE(ctProvider));
};

/// The speed follows the score after it changed.
class LevelUpSpeedOnPasswordEntered : public OnPasswordEntered {
    Ref<Environment::MovementSpeedManager> movementSpeedManager;

protected:
    void DoOnPasswordEntered() override;

public:
    COMPONENT(LevelUpSpeedOnPasswordEntered, OnPasswordEntered, FIELD(movementSpeedManager));
};

class PlaySoundOnPasswordEntered : public OnPasswordEntered {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

protected:
    void DoOnPasswordEntered() override;

public:
    COMPONENT(PlaySoundOnPasswordEntered, OnPasswordEntered, FIELD(audioName), SERVICE(audioProvider));
};

class SetSpeedOnPasswordEntered : public OnPasswordEntered {
    Ref<Environment::MovementController> movementController;
    float speedValue = 0;

protected:
    void DoOnPasswordEntered() override;

public:
    COMPONENT(SetSpeedOnPasswordEntered, OnPasswordEntered, FIELD(movementController), FIELD(speedValue));
};

} // namespace Tolbarrows::Game::Interaction
