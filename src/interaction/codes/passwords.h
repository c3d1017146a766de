#pragma once

#include "app/services/by_difficulty.h"
#include "interaction/api/codes.h"
#include "puzzles/api/game_timer.h"

#include <map>

namespace Tolbarrows::Game::Interaction {

/// The one registry of the level's codes. It outlives the game scene, so a code stays until a generator replaces it.
class PasswordsProvider final : public Service, public virtual IPasswordsProvider {
    std::map<std::string, std::string> passwords;

public:
    bool CheckPassword(std::string passwordID, std::string passwordValue) override;
    void RegisterPassword(std::string passwordID, std::string passwordValue) override;
    std::optional<std::string> GetPassword(std::string passwordID) override;
};

/// Draws numbers in [`min`, `max`) and joins their decimal texts, cut to `passwordLenght` characters. Without
/// repeats a drawn text that already occurs anywhere in the code so far is drawn again; once no fresh value is left the
/// fault is logged and repeats are let through, so the generation always ends.
class CodePasswordGeneratorBasic : public Component, public virtual IPasswordGenerator {
protected:
    Ref<IPasswordsProvider> passwordsProvider;
    std::string passwordIDName;
    int min = 0;
    int max = 0;
    int passwordLenght = 0;
    bool canRepeatNumbers = false;

    bool AnyFreshValue(const std::string& code) const;

public:
    COMPONENT(CodePasswordGeneratorBasic, Component, SERVICE(passwordsProvider), FIELD(passwordIDName), FIELD(min),
              FIELD(max), FIELD(passwordLenght), FIELD(canRepeatNumbers), OPERATION(GeneratePassword));

    void GeneratePassword() override;
};

/// Takes its identifier, bounds and length from its own fields at every generation.
class CodePasswordGenerator : public CodePasswordGeneratorBasic {
    std::string passwordID;
    int minValue = 0;
    int maxValue = 0;
    int passwordLenghtValue = 0;

public:
    COMPONENT(CodePasswordGenerator, CodePasswordGeneratorBasic, FIELD(passwordID), FIELD(minValue), FIELD(maxValue),
              FIELD(passwordLenghtValue));

    void GeneratePassword() override;
};

/// The length comes from a table by difficulty; a difficulty without a row gives the empty code.
class CodePasswordGeneratorDifficultyAdaptable : public CodePasswordGeneratorBasic {
    std::string passwordID;
    int minValue = 0;
    int maxValue = 0;
    Ref<ByDifficultyDataProvider<int>> passwordLenghtValue;

public:
    COMPONENT(CodePasswordGeneratorDifficultyAdaptable, CodePasswordGeneratorBasic, FIELD(passwordID), FIELD(minValue),
              FIELD(maxValue), FIELD(passwordLenghtValue));

    void GeneratePassword() override;
};

/// A code of characters drawn from an alphabet, repeats allowed. Each entry of `characters` is one character.
class CharactersPasswordGenerator : public Component, public virtual IPasswordGenerator {
    std::string passwordID;
    List<std::string> characters;
    int passwordLenghtValue = 0;
    Ref<IPasswordsProvider> passwordsProvider;

public:
    COMPONENT(CharactersPasswordGenerator, Component, FIELD(passwordID), FIELD(characters), FIELD(passwordLenghtValue),
              SERVICE(passwordsProvider), OPERATION(GeneratePassword));

    void GeneratePassword() override;
};

/// The base of reactions to a completely entered code, told by the enterer on their own object.
class OnPasswordEntered : public Component {
    Ref<IPasswordEnterer> enterer;

protected:
    void Start() override;
    virtual void DoOnPasswordEntered() = 0;

public:
    COMPONENT(OnPasswordEntered, Component);
};

/// A new code for the next attempt.
class GenerateCodePasswordOnPasswordEntered : public OnPasswordEntered {
    Ref<CodePasswordGeneratorBasic> codePasswordGenerator;

protected:
    void DoOnPasswordEntered() override;

public:
    COMPONENT(GenerateCodePasswordOnPasswordEntered, OnPasswordEntered, FIELD(codePasswordGenerator));
};

/// A new code at every run of a challenge timer, so that each try has its own.
class GenerateCodePasswordOnGameTimerBegin : public Component {
    Ref<Puzzles::IGameTimer> gameTimer;
    Ref<CodePasswordGeneratorBasic> codePasswordGenerator;

protected:
    void Start() override;

public:
    COMPONENT(GenerateCodePasswordOnGameTimerBegin, Component, FIELD(gameTimer), FIELD(codePasswordGenerator));
};

} // namespace Tolbarrows::Game::Interaction
