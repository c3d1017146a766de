#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "puzzles/api/starting_puzzles.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Puzzles {

/// One digit wheel of the code-entry screen, turned up and down by its two buttons and round from 9 to 0. It starts on
/// a random digit below 9.
class KeyCodeInput final : public Component {
    Ref<Button> upValueButton;
    Ref<Text> valueText;
    Ref<Button> downValueButton;
    int value = 0;

    void Start() override {
        value = Random::Range(0, 9);
        ShowValue();
        if (upValueButton)
            upValueButton->onClick.Subscribe(this, &KeyCodeInput::UpValue);
        if (downValueButton)
            downValueButton->onClick.Subscribe(this, &KeyCodeInput::downValue);
    }

    void ShowValue() {
        if (valueText)
            valueText->SetText(std::to_string(value));
    }

public:
    COMPONENT(KeyCodeInput, Component, FIELD(upValueButton), FIELD(valueText), FIELD(downValueButton),
              OPERATION(UpValue), OPERATION(downValue));

    Event<> OnInput;

    int Value() const { return value; }

    void UpValue() {
        value = (value + 1) % 10;
        ShowValue();
        OnInput();
    }

    void downValue() {
        value = value == 0 ? 9 : value - 1;
        ShowValue();
        OnInput();
    }
};

/// The keypad's screen: a row of digit wheels and a cancel button. Every step of a wheel reports the whole row; there
/// is no confirm button.
class EnterCodeView final : public View, public virtual IEnterCodeView {
    List<Ref<KeyCodeInput>> keyCodeInputs;
    Ref<Button> cancelButton;

    void Start() override {
        View::Start();
        if (cancelButton)
            cancelButton->onClick.Subscribe(this, &EnterCodeView::CancelCode);
        for (const Ref<KeyCodeInput>& wheel : keyCodeInputs)
            wheel->OnInput.Subscribe(this, &EnterCodeView::EnterCode);
    }

public:
    COMPONENT(EnterCodeView, View, FIELD(keyCodeInputs), FIELD(cancelButton), OPERATION(CancelCode));

    void EnterCode() {
        std::string code;
        for (const Ref<KeyCodeInput>& wheel : keyCodeInputs)
            code += std::to_string(wheel->Value());
        CodeEntered(code);
    }

    void CancelCode() { CancelEnterCode(); }
};

} // namespace Tolbarrows::Game::Puzzles
