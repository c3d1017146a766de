/*
 * Judges the numbers reported by checkers as digits of a code, and holds the reactions to the
 * outcome. For each judged digit the enterer raises the right or wrong event, then the event for
 * any digit, and after the last right digit the one for the whole code. `currentNDigit` carries
 * the progress between reports until `DOReset` clears it. Digit reactions find the enterer in
 * `Start` and subscribe there; classes derived from `OnPasswordEntered` answer the whole code.
 */
#include "interaction/codes/digit_challenge.h"

namespace Tolbarrows::Game::Interaction {

// Without a shower the checkers are still subscribed, but `HandleCheck` drops their reports.
void ShowPasswordInputByCheckers::Start() {
    passwordShower = Find<IPasswordShower>();
    for (const Ref<Environment::IChecker>& checker : checkers)
        checker->OnCheck.Subscribe(this, &ShowPasswordInputByCheckers::HandleCheck);
}

Task<> ShowPasswordInputByCheckers::HandleCheck(int checkerID) {
    if (!passwordShower)
        co_return;
    const std::string code = passwordsProvider->GetPassword(passwordID).value_or("");
    // Only the first character of the id counts, so checker 12 is judged as 1.
    const std::string digit = std::to_string(checkerID).substr(0, 1);
    // Covers two cases: a missing code has size 0, and a finished one leaves the position at its
    // size, so reports are ignored until the reset.
    if (currentNDigit >= static_cast<int>(code.size()))
        co_return;
    if (passwordShower->ShowDigitIfMatch(code, digit, currentNDigit)) {
        // These names are the events inherited from `IPasswordEnterer`, not the classes below.
        // Handlers still see the position of the digit just judged, as it moves afterwards.
        OnDigitEnteredRight();
        OnDigitEntered();
        // With code 472, digits 4 and 7 move the position to 1 and 2 and return without a reset;
        // digit 2 makes it 3 and completes the code.
        if (++currentNDigit != static_cast<int>(code.size()))
            co_return;
        OnPasswordEntered();
    } else {
        // The position stays put until the reset. After 4 and a wrong 5, a 7 within the wait still
        // counts as the second digit.
        OnDigitEnteredWrong();
        OnDigitEntered();
    }
    co_await timeAdapter->Delay(TimeSpan(secondsBeforeReset));
    DOReset();
}

void ShowPasswordInputByCheckers::DOReset() {
    currentNDigit = 0;
    if (passwordShower)
        passwordShower->Reset();
}

// The enterer is looked up once; without one the reaction stays idle. A subclass with its own
// `Start` must call this one.
void OnDigitEntered::Start() {
    passwordEnterer = Find<IPasswordEnterer>();
    if (passwordEnterer)
        passwordEnterer->OnDigitEntered.Subscribe(this, [this] { DoOnDigitEntered(); });
}

void OnDigitEnteredRight::Start() {
    passwordEnterer = Find<IPasswordEnterer>();
    if (passwordEnterer)
        passwordEnterer->OnDigitEnteredRight.Subscribe(this, [this] { DoOnDigitEnteredRight(); });
}

void OnDigitEnteredWrong::Start() {
    passwordEnterer = Find<IPasswordEnterer>();
    if (passwordEnterer)
        passwordEnterer->OnDigitEnteredWrong.Subscribe(this, [this] { DoOnDigitEnteredWrong(); });
}

void DisableInteractableForSecondsOnDigitEntered::DoOnDigitEntered() {
    Detach(DisableForSeconds());
}

Task<> DisableInteractableForSecondsOnDigitEntered::DisableForSeconds() {
    // The local handle makes sure that the interactable switched off is the one switched on after
    // the wait.
    const Ref<Interactable> interactable = interactableToDisable;
    interactable->SetEnabled(false);
    co_await timeAdapter->Delay(TimeSpan(secondsToDisable), ctProvider->GetToken());
    interactable->SetEnabled(true);
}

void PauseMovementControllerOnDigitEntered::DoOnDigitEntered() {
    movementController->PauseMovementForSeconds(secondsToPause);
}

void AddSpeedOnDigitEnteredRight::DoOnDigitEnteredRight() {
    movementController->AddSpeed(addSpeedValues->GetData());
}

void PlaySoundOnDigitEnteredRight::DoOnDigitEnteredRight() {
    audioProvider->Play3DSoundAtTransform(audioName, &Owner());
}

void CopyNObjectsByDifficultOnDigitEnterWrong::DoOnDigitEnteredWrong() {
    // With n at 5 and three makers, the last two passes do nothing.
    for (int i = 0; i < nCopies->GetData(); ++i)
        if (i < copyMakers.Count())
            copyMakers[i]->MakeCopy();
}

void PlaySoundOnDigitEnteredWrong::DoOnDigitEnteredWrong() {
    audioProvider->Play3DSoundAtTransform(audioName, &Owner());
}

void SetSpeedOnDigitEnteredWrong::DoOnDigitEnteredWrong() {
    movementController->SetSpeed(speedValue);
}

void SetSpeedToLevelOnDigitEnteredWrong::DoOnDigitEnteredWrong() {
    movementSpeedManager->SetToCurrentLevel();
}

/// Fails a flag at every wrong digit, as a lock that bars itself again.
class FailCheckableEventOnDigitEnteredWrong final : public OnDigitEnteredWrong {
    std::string eventToFail;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

protected:
    void DoOnDigitEnteredWrong() override { checkableEventsProvider->GetCheckableEvent(eventToFail)->Fail(); }

public:
    COMPONENT(FailCheckableEventOnDigitEnteredWrong, OnDigitEnteredWrong, FIELD(eventToFail),
              SERVICE(checkableEventsProvider));
};

void AchieveCheckableEventOnPasswordEntered::DoOnPasswordEntered() {
    if (achieveOnce && achieved)
        return;
    // Set before `Achieve`, so that a code event raised from within that call already meets the
    // guard. Without `achieveOnce` the flag is not consulted.
    achieved = true;
    checkableEventsProvider->GetCheckableEvent(eventToAchieve)->Achieve();
}

void AddScoreOnPasswordEntered::DoOnPasswordEntered() {
    gameScore->AddScore(scoreToAdd);
}

void AddSpeedOnPasswordEntered::DoOnPasswordEntered() {
    movementController->AddSpeed(addSpeedValue);
}

void CopyObjectOnPasswordEntered::DoOnPasswordEntered() {
    Detach(CopyAfterDelay());
}

Task<> CopyObjectOnPasswordEntered::CopyAfterDelay() {
    // This overload takes whole milliseconds: 1.5 seconds become 1500, and any fraction of a
    // millisecond is cut off.
    co_await timeAdapter->Delay(static_cast<int>(delaySeconds * 1000), ctProvider->GetToken());
    copyMaker->MakeCopy();
}

void HideMeshesOnPasswordEntered::DoOnPasswordEntered() {
    // Takes the mesh away but leaves the renderer and its object in place. The old mesh is not
    // kept here.
    for (const Ref<MeshRenderer>& filter : meshFilters)
        filter->SetMesh(nullptr);
}

void InteractOnPasswordEntered::DoOnPasswordEntered() {
    Detach(interactable->Interact(ctProvider->GetToken()));
}

// The level follows the score at the time of the call, so new points count only if they were added
// before this handler runs.
void LevelUpSpeedOnPasswordEntered::DoOnPasswordEntered() {
    movementSpeedManager->SetToCurrentLevel();
}

void PlaySoundOnPasswordEntered::DoOnPasswordEntered() {
    audioProvider->Play3DSoundAtTransform(audioName, &Owner());
}

// Sets the designer's fixed value, whatever the score's level.
void SetSpeedOnPasswordEntered::DoOnPasswordEntered() {
    movementController->SetSpeed(speedValue);
}

} // namespace Tolbarrows::Game::Interaction
