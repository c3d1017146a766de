#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "puzzles/api/starting_puzzles.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Puzzles {

/// The keypad's screen: a row of digit wheels, each turned by its button from 0 to 9 and round to 0 again, and a
/// cancel button. Every turn reports the whole row.
class EnterCodeView final : public View, public virtual IEnterCodeView {
    List<Ref<Text>> digitLabels;
    List<Ref<Button>> wheelButtons;
    Ref<Button> cancelButton;
    std::vector<int> digits;

    void Start() override {
        View::Start();
        digits.assign(static_cast<std::size_t>(digitLabels.Count()), 0);
        for (int wheel = 0; wheel < wheelButtons.Count(); ++wheel)
            if (wheelButtons[wheel])
                wheelButtons[wheel]->onClick.Subscribe(this, [this, wheel] { TurnWheel(wheel); });
        if (cancelButton)
            cancelButton->onClick.Subscribe(this, [this] { CancelEnterCode(); });
        ShowDigits();
    }

    void ShowDigits() {
        for (int wheel = 0; wheel < digitLabels.Count(); ++wheel)
            if (digitLabels[wheel])
                digitLabels[wheel]->SetText(std::to_string(digits[static_cast<std::size_t>(wheel)]));
    }

public:
    COMPONENT(EnterCodeView, View, FIELD(digitLabels), FIELD(wheelButtons), FIELD(cancelButton), OPERATION(TurnWheel),
              OPERATION(PressCancel));

    /// As the wheel's button does.
    void TurnWheel(int wheel) {
        if (wheel < 0 || wheel >= static_cast<int>(digits.size()))
            return;
        int& digit = digits[static_cast<std::size_t>(wheel)];
        digit = (digit + 1) % 10;
        ShowDigits();
        std::string code;
        for (const int value : digits)
            code += std::to_string(value);
        CodeEntered(code);
    }

    void PressCancel() { CancelEnterCode(); }
};

} // namespace Tolbarrows::Game::Puzzles
