#pragma once

#include "app/api/audio.h"
#include "app/api/session.h"
#include "environment/api/noise.h"
#include "interaction/api/codes.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "platform/canvas/text.h"
#include "player/api/controls.h"
#include "player/api/player.h"
#include "puzzles/api/starting_puzzles.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// A keypad: its reactions run only once the code-entry view reports the registered code. A wrong code keeps the view
/// up; its cancel button, the player's death of any kind, the end of the game and the keypad's own destruction close
/// it and leave the keypad usable.
class InteractableEnterCode : public Interactable {
    std::string passwordID;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<IPlayer> player;
    Ref<IPasswordsProvider> passwordsProvider;
    Ref<IGameRestarter> gameRestarter;

    /// The wait of one response.
    struct Entry : Object {
        CompletionSource<bool> result;
        Ref<IEnterCodeView> view;
        CancellationToken token;
    };
    Shared<Entry> entry;

    void AttachHandlers(const Shared<Entry>& record);
    void DetachHandlers(const Shared<Entry>& record);
    /// Completes the wait once; answers whether this call did.
    bool EndWait(const Shared<Entry>& record, bool matched);
    Task<> Cancel(Shared<Entry> record, bool byPlayer);
    Task<> EnterCode(Shared<Entry> record, std::string code);

protected:
    Task<> ItemResponseToInteraction(CancellationToken token) override;
    void OnDestroy() override;

public:
    COMPONENT(InteractableEnterCode, Interactable, FIELD(passwordID), SERVICE(gameInputControllerManager),
              SERVICE(player), SERVICE(passwordsProvider), SERVICE(gameRestarter));
};

class ICodeScreen : public virtual Object {
public:
    Event<std::string> OnEnteredCode;

    virtual void AddCaracter(std::string number) = 0;
    virtual void PressClear() = 0;
    virtual void PressEnterCode() = 0;
    virtual void UpdateScreen() = 0;
};

/// A screen in the level that collects up to `codeLength` characters; confirming does not clear it.
class CodeScreen : public Component, public virtual ICodeScreen {
    List<Ref<Text>> codeLabels;
    int codeLength = 0;
    std::string enteredCode;

    void Start() override;

public:
    COMPONENT(CodeScreen, Component, FIELD(codeLabels), FIELD(codeLength), FIELD(enteredCode));

    void AddCaracter(std::string number) override;
    void PressClear() override;
    void PressEnterCode() override;
    void UpdateScreen() override;
};

/// Sounds and makes a noise when a wrong, non-empty code is confirmed on its screen.
class PlaySoundOnEnterWrongScreenCode : public Component {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<INoiseManager> noiseManager;
    Ref<CodeScreen> codeScreen;
    std::string passwordID;
    Ref<IPasswordsProvider> passwordsProvider;

    void Start() override;

protected:
    virtual void OnEnterCode(std::string code);

public:
    COMPONENT(PlaySoundOnEnterWrongScreenCode, Component, FIELD(audioName), SERVICE(audioProvider),
              FIELD(noiseIntensity), SERVICE(noiseManager), FIELD(codeScreen), FIELD(passwordID),
              SERVICE(passwordsProvider));
};

/// Achieves its event the first time the right code is confirmed on its screen.
class AchieveCheckableEventOnEnterScreenCode : public Component {
    Ref<CodeScreen> codeScreen;
    std::string eventToAchieveOnValidateCode;
    std::string passwordID;
    Ref<IPasswordsProvider> passwordsProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override;

public:
    COMPONENT(AchieveCheckableEventOnEnterScreenCode, Component, FIELD(codeScreen), FIELD(eventToAchieveOnValidateCode),
              FIELD(passwordID), SERVICE(passwordsProvider), SERVICE(checkableEventsProvider));
};

class AddCaracterToCodeScreenOnInteract : public OnInteract {
    std::string caracter;
    Ref<CodeScreen> codeScreen;

public:
    COMPONENT(AddCaracterToCodeScreenOnInteract, OnInteract, FIELD(caracter), FIELD(codeScreen));
    Task<> DoOnInteract(CancellationToken token) override;
};

class ClearCodeScreenOnInteract : public OnInteract {
    Ref<CodeScreen> codeScreen;

public:
    COMPONENT(ClearCodeScreenOnInteract, OnInteract, FIELD(codeScreen));
    Task<> DoOnInteract(CancellationToken token) override;
};

class EnterCodeScreenOnInteract : public OnInteract {
    Ref<CodeScreen> codeScreen;

public:
    COMPONENT(EnterCodeScreenOnInteract, OnInteract, FIELD(codeScreen));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// One position of a code set in the level, such as a wheel's face.
class PasswordCharacterDigitStorer : public Component, public virtual IPasswordDigitStorer {
    std::string currentDigitValue;

public:
    COMPONENT(PasswordCharacterDigitStorer, Component, FIELD(currentDigitValue));

    std::string CurrentDigitValue() const override { return currentDigitValue; }
    void SetCurrentDigitValue(std::string value) override;
};

/// A wheel: each use steps to the next face, so the first use shows the face after the designer's start.
class SetCodeCharacterValueOnInteract : public OnInteract {
    Ref<PasswordCharacterDigitStorer> characterValueStorer;
    List<std::string> characterValues;
    int currentValuePos = 0;

public:
    COMPONENT(SetCodeCharacterValueOnInteract, OnInteract, FIELD(characterValueStorer), FIELD(characterValues),
              FIELD(currentValuePos));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Compares the wheels with the code at each use and tells of a right one; it judges no single digits.
class CheckPasswordFromDigitStorersOnInteract : public OnInteract, public virtual IPasswordEnterer {
    std::string passwordID;
    List<Ref<PasswordCharacterDigitStorer>> digitStorers;
    Ref<IPasswordsProvider> passwordsProvider;

public:
    COMPONENT(CheckPasswordFromDigitStorersOnInteract, OnInteract, FIELD(passwordID), FIELD(digitStorers),
              SERVICE(passwordsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

struct GameObjectsOption {
    List<Ref<SceneObject>> objects;

    RECORD(FIELD(objects));
};

/// The code, read as a number, picks the option to switch on. A code that picks nothing does nothing.
class ActiveGameObjectByPasswordOnInteract : public OnInteract {
    List<GameObjectsOption> gameObjects;
    std::string passwordID;
    Ref<IPasswordsProvider> passwordsProvider;

public:
    COMPONENT(ActiveGameObjectByPasswordOnInteract, OnInteract, FIELD(gameObjects), FIELD(passwordID),
              SERVICE(passwordsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

class ActiveInteractableByPasswordOnInteract : public OnInteract {
    List<Ref<Interactable>> interactables;
    std::string passwordID;
    Ref<IPasswordsProvider> passwordsProvider;

public:
    COMPONENT(ActiveInteractableByPasswordOnInteract, OnInteract, FIELD(interactables), FIELD(passwordID),
              SERVICE(passwordsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

class AppearItemOnLocationByPasswordInteract : public OnInteract {
    Ref<IAppearItemSource> appearItemSource;

public:
    COMPONENT(AppearItemOnLocationByPasswordInteract, OnInteract, FIELD(appearItemSource));
    Task<> DoOnInteract(CancellationToken token) override;
};

} // namespace Tolbarrows::Game::Interaction
