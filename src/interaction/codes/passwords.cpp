/*
 * Keeps codes by identifier and generates new ones. A generator builds its text, registers it with
 * the provider and then raises OnPasswordGenerated, so a listener that reads the provider in
 * response finds the new code. The two derived number generators copy their own settings into the
 * base fields before the base does the drawing, and the last classes start a generation from an
 * entered code or a timer.
 */
#include "interaction/codes/passwords.h"

namespace Tolbarrows::Game::Interaction {

bool PasswordsProvider::CheckPassword(std::string passwordID, std::string passwordValue) {
    const auto found = passwords.find(passwordID);
    // An unknown identifier fails for every value, the empty one included.
    return found != passwords.end() && found->second == passwordValue;
}

void PasswordsProvider::RegisterPassword(std::string passwordID, std::string passwordValue) {
    passwords.insert_or_assign(std::move(passwordID), std::move(passwordValue));
}

std::optional<std::string> PasswordsProvider::GetPassword(std::string passwordID) {
    const auto found = passwords.find(passwordID);
    if (found == passwords.end())
        return std::nullopt;
    return found->second;
}

bool CodePasswordGeneratorBasic::AnyFreshValue(const std::string& code) const {
    // Wide bounds always leave a fresh value for codes of any sensible length; only narrow ones can run dry.
    constexpr long long widestChecked = 100000;
    // Widening to long long first keeps the subtraction from overflowing, as with bounds of
    // -2000000000 and 2000000000.
    if (static_cast<long long>(max) - min > widestChecked)
        return true;
    // A value counts as used when its digits occur anywhere, even across two draws: after 12 and
    // 34 the code "1234" also rules out 23.
    for (int value = min; value < max; ++value)
        if (code.find(std::to_string(value)) == std::string::npos)
            return true;
    return false;
}

void CodePasswordGeneratorBasic::GeneratePassword() {
    std::string code;
    bool repeatsLetThrough = false;
    for (int iteration = 0; iteration < passwordLenght; ++iteration) {
        std::string drawn = std::to_string(Random::Range(min, max));
        if (!canRepeatNumbers && !repeatsLetThrough) {
            while (code.find(drawn) != std::string::npos) {
                if (!AnyFreshValue(code)) {
                    Log::Error(Format("The code {0} has no fresh value left in [{1}, {2}); digits repeat",
                                      passwordIDName, min, max));
                    // Holds for the rest of this code, so the search is not repeated and the error
                    // is logged once.
                    repeatsLetThrough = true;
                    break;
                }
                drawn = std::to_string(Random::Range(min, max));
            }
        }
        code += drawn;
    }
    // Each draw adds at least one character, so the text may be too long but not too short: length
    // 3 in [10, 100) may join 12, 34 and 56, and "123456" is cut to "123".
    code.resize(std::min<std::size_t>(code.size(), static_cast<std::size_t>(std::max(passwordLenght, 0))));
    passwordsProvider->RegisterPassword(passwordIDName, code);
    OnPasswordGenerated(passwordIDName, code);
}

void CodePasswordGenerator::GeneratePassword() {
    passwordIDName = passwordID;
    min = minValue;
    max = maxValue;
    passwordLenght = passwordLenghtValue;
    CodePasswordGeneratorBasic::GeneratePassword();
}

void CodePasswordGeneratorDifficultyAdaptable::GeneratePassword() {
    passwordIDName = passwordID;
    min = minValue;
    max = maxValue;
    // Without a provider the length is 0, and the empty code is still registered and announced.
    passwordLenght = passwordLenghtValue ? passwordLenghtValue->GetData() : 0;
    CodePasswordGeneratorBasic::GeneratePassword();
}

void CharactersPasswordGenerator::GeneratePassword() {
    std::string code;
    for (int iteration = 0; iteration < passwordLenghtValue; ++iteration)
        code += Random::Pick(characters);
    Log::Info("Código de " + passwordID + ": " + code);
    passwordsProvider->RegisterPassword(passwordID, code);
    OnPasswordGenerated(passwordID, code);
}

void OnPasswordEntered::Start() {
    enterer = Find<IPasswordEnterer>();
    if (enterer)
        enterer->OnPasswordEntered.Subscribe(this, [this] { DoOnPasswordEntered(); });
}

void GenerateCodePasswordOnPasswordEntered::DoOnPasswordEntered() {
    codePasswordGenerator->GeneratePassword();
}

void GenerateCodePasswordOnGameTimerBegin::Start() {
    if (gameTimer)
        gameTimer->OnTimerBegin.Subscribe(this, [this](float) { codePasswordGenerator->GeneratePassword(); });
}

} // namespace Tolbarrows::Game::Interaction
