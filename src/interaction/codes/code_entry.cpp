/*
 * Keypads, code screens in the level, wheels and password-driven switches, all of which take the
 * registered code by `passwordID` from the passwords provider. A keypad use opens the view and
 * awaits a record's result, which a matching code completes with true and a cancel with false;
 * handlers then come off, so one use has one outcome. A code screen collects characters from
 * button reactions and raises `OnEnteredCode`, and separate listeners judge the code. Wheels keep
 * their faces in digit storers, which a checking reaction joins into one code. The last reactions
 * use the code, or an item source, to choose what to switch on.
 */
#include "interaction/codes/code_entry.h"
#include "interaction/codes/password_showers.h"
#include "ui/api/view.h"

#include <charconv>

namespace Tolbarrows::Game::Interaction {

using UI::Utilities::ViewExtensions::GetFirstViewOfType;

Task<> InteractableEnterCode::ItemResponseToInteraction(CancellationToken token) {
    // A second use while the view is up would leave the first wait and its handlers behind.
    if (entry)
        co_return;
    const auto record = MakeShared<Entry>();
    record->token = token;
    record->view = GetFirstViewOfType<IEnterCodeView>(gameInputControllerManager->GameInputViews());
    // `entry` is still unset here, so a failed lookup leaves the keypad free for another use.
    if (!record->view) {
        Log::Error(Owner().Path() + " finds no code-entry view among the game input views");
        co_return;
    }
    entry = record;
    // Handlers are attached before `Show` is awaited, so a cancel or a code that comes while the
    // view is opening still counts: the result is stored until the wait below reads it.
    AttachHandlers(record);
    co_await record->view->Show(token);
    if (co_await record->result)
        TryDisable();
}

// Each lambda holds its own share of the record, so a handler works on the use that attached it,
// whatever `entry` holds by then.
void InteractableEnterCode::AttachHandlers(const Shared<Entry>& record) {
    record->view->CancelEnterCode.Subscribe(this, [this, record] { Detach(Cancel(record, true)); });
    player->OnKilledByEnemy.Subscribe(this, [this, record] { Detach(Cancel(record, true)); });
    player->OnDeadByAccident.Subscribe(this, [this, record] { Detach(Cancel(record, false)); });
    if (gameRestarter)
        gameRestarter->OnEndGame.Subscribe(this, [this, record] { Detach(Cancel(record, false)); });
    record->view->CodeEntered.Subscribe(this,
                                        [this, record](const std::string& code) { Detach(EnterCode(record, code)); });
}

// The handlers go as soon as the wait ends, by whichever of them ends it: the use that awaits the wait may itself have
// been stopped by then, as when the player dies.
bool InteractableEnterCode::EndWait(const Shared<Entry>& record, bool matched) {
    // The first caller wins. If a cancel has already set false, a right code arriving later gets
    // false here and must not run the reactions.
    if (!record->result.TrySetResult(matched))
        return false;
    DetachHandlers(record);
    // Clears only its own record, so a newer use is never forgotten by the end of an older one.
    if (entry == record)
        entry = nullptr;
    return true;
}

// `UnsubscribeAll` drops whatever this keypad has on those events, not just one record's handlers.
// That fits because the `entry` check lets only one use wait at a time.
void InteractableEnterCode::DetachHandlers(const Shared<Entry>& record) {
    record->view->CancelEnterCode.UnsubscribeAll(this);
    record->view->CodeEntered.UnsubscribeAll(this);
    player->OnKilledByEnemy.UnsubscribeAll(this);
    player->OnDeadByAccident.UnsubscribeAll(this);
    if (gameRestarter)
        gameRestarter->OnEndGame.UnsubscribeAll(this);
}

// The record is passed by value so that the coroutine keeps its own share: `EndWait` removes the
// lambdas that captured it while this is still running.
Task<> InteractableEnterCode::Cancel(Shared<Entry> record, bool byPlayer) {
    EndWait(record, false);
    // The deaths and the end of the game often come with the interaction's token cancelled; the view must close all
    // the same.
    co_await record->view->Hide(byPlayer ? record->token : CancellationToken());
}

// Called for every report of the view. With code 472, a report of 471 returns at the first check
// and leaves the wait open; the step to 472 goes on.
Task<> InteractableEnterCode::EnterCode(Shared<Entry> record, std::string code) {
    if (!passwordsProvider->CheckPassword(passwordID, code))
        co_return;
    // The wait ends before `Hide` is awaited, so another report during the closing cannot start
    // the reactions a second time.
    if (!EndWait(record, true))
        co_return;
    co_await record->view->Hide(record->token);
    co_await Interactable::ItemResponseToInteraction(record->token);
}

// The base is called last, after the open wait has been ended and its handlers removed.
void InteractableEnterCode::OnDestroy() {
    if (const Shared<Entry> record = entry)
        Detach(Cancel(record, false));
    Interactable::OnDestroy();
}

void CodeScreen::Start() {
    UpdateScreen();
}

// Writes every label, not just the filled ones, so old characters disappear. Two characters on
// four labels fill the first two and blank the others.
void CodeScreen::UpdateScreen() {
    const List<std::string> characters = CodeCharacters(enteredCode);
    for (int index = 0; index < codeLabels.Count(); ++index)
        if (codeLabels[index])
            codeLabels[index]->SetText(index < characters.Count() ? characters[index] : std::string());
}

void CodeScreen::AddCaracter(std::string number) {
    // Counts code points, not bytes, so a character stored in several bytes takes one place. A
    // full screen ignores further input.
    if (static_cast<int>(Strings::ToCodePoints(enteredCode).size()) == codeLength)
        return;
    enteredCode += number;
    UpdateScreen();
}

void CodeScreen::PressClear() {
    enteredCode.clear();
    UpdateScreen();
}

// Sends whatever has been collected, even an empty or short code; the listeners decide what to
// ignore.
void CodeScreen::PressEnterCode() {
    OnEnteredCode(enteredCode);
}

void PlaySoundOnEnterWrongScreenCode::Start() {
    if (codeScreen)
        codeScreen->OnEnteredCode.Subscribe(this, [this](const std::string& code) { OnEnterCode(code); });
}

void PlaySoundOnEnterWrongScreenCode::OnEnterCode(std::string code) {
    // Confirming an empty screen is not a wrong attempt: it makes neither sound nor noise.
    if (code.empty() || passwordsProvider->CheckPassword(passwordID, code))
        return;
    audioProvider->Play3DSoundAtTransform(audioName, &Owner());
    noiseManager->AddNoise(Owner().Position(), noiseIntensity);
}

void AchieveCheckableEventOnEnterScreenCode::Start() {
    if (!codeScreen)
        return;
    codeScreen->OnEnteredCode.Subscribe(this, [this](const std::string& code) {
        if (code.empty() || !passwordsProvider->CheckPassword(passwordID, code))
            return;
        checkableEventsProvider->GetCheckableEvent(eventToAchieveOnValidateCode)->Achieve();
        // Wrong codes leave the subscription in place. It is removed last, because nothing
        // captured by the running lambda is needed afterwards.
        codeScreen->OnEnteredCode.UnsubscribeAll(this);
    });
}

// A character beyond the screen's length is refused by the screen itself, so no check is needed
// here.
Task<> AddCaracterToCodeScreenOnInteract::DoOnInteract(CancellationToken) {
    codeScreen->AddCaracter(caracter);
    return {};
}

Task<> ClearCodeScreenOnInteract::DoOnInteract(CancellationToken) {
    codeScreen->PressClear();
    return {};
}

Task<> EnterCodeScreenOnInteract::DoOnInteract(CancellationToken) {
    codeScreen->PressEnterCode();
    return {};
}

void PasswordCharacterDigitStorer::SetCurrentDigitValue(std::string value) {
    OnDigitEntered();
    currentDigitValue = std::move(value);
}

Task<> SetCodeCharacterValueOnInteract::DoOnInteract(CancellationToken) {
    ++currentValuePos;
    const int count = characterValues.Count();
    // The position grows without wrapping; only the index wraps. With ten faces, 10 gives 0. C++
    // keeps the sign of a remainder, so -2 becomes -2 + 10 = 8. The list needs at least one face,
    // as its count is the divisor.
    characterValueStorer->SetCurrentDigitValue(characterValues[((currentValuePos % count) + count) % count]);
    return {};
}

Task<> CheckPasswordFromDigitStorersOnInteract::DoOnInteract(CancellationToken) {
    std::string code;
    // The list order is the code order. An empty storer adds nothing: "3", "" and "7" are checked
    // as 37.
    for (const Ref<PasswordCharacterDigitStorer>& storer : digitStorers)
        code += storer->CurrentDigitValue();
    if (passwordsProvider->CheckPassword(passwordID, code))
        OnPasswordEntered();
    return {};
}

namespace {

/// The registered code as a decimal index, or none when it is missing or not a number.
std::optional<int> CodeIndex(IPasswordsProvider& passwords, const std::string& passwordID) {
    const std::optional<std::string> code = passwords.GetPassword(passwordID);
    if (!code || code->empty())
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(code->data(), code->data() + code->size(), value);
    // The whole text must be a number that fits an int: "07" gives 7, "12a" stops early and gives
    // none. "-1" passes as -1, so callers check the range themselves.
    if (error != std::errc() || end != code->data() + code->size())
        return std::nullopt;
    return value;
}

} // namespace

// With three options, code 2 switches on the third and code 3 none. Options switched on earlier
// stay on.
Task<> ActiveGameObjectByPasswordOnInteract::DoOnInteract(CancellationToken) {
    const std::optional<int> index = CodeIndex(*passwordsProvider, passwordID);
    if (index && *index >= 0 && *index < gameObjects.Count())
        for (const Ref<SceneObject>& object : gameObjects[*index].objects)
            if (object)
                object->SetActive(true);
    return {};
}

// Enables the interactable component itself rather than activating its scene object.
Task<> ActiveInteractableByPasswordOnInteract::DoOnInteract(CancellationToken) {
    const std::optional<int> index = CodeIndex(*passwordsProvider, passwordID);
    if (index && *index >= 0 && *index < interactables.Count() && interactables[*index])
        interactables[*index]->SetEnabled(true);
    return {};
}

// The choice of item lies with the source; an empty answer changes nothing.
Task<> AppearItemOnLocationByPasswordInteract::DoOnInteract(CancellationToken) {
    if (const Ref<SceneObject> item = appearItemSource->GetItem())
        item->SetActive(true);
    return {};
}

} // namespace Tolbarrows::Game::Interaction
