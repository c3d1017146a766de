/*
 * Keeps one status that decides everything: while it is Visible, key presses reach the input field
 * and the text is read live from it, and otherwise the text is a stored copy. Open sets that
 * state, pauses the game if it is running and shows the view. Submitting, cancelling, losing
 * focus, the two closing buttons, Close and destruction all lead to Finish, which acts only on the
 * first of them. Callers poll Status and Text for the outcome.
 */
#include "platform/canvas/controls.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "ui/api/device_keyboard.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

/// The game's keyboard: a text line over the engine's text entry and a grid of keys for touch, both inside one field
/// so that pressing a key keeps the line focused. Enter ends it done, Escape cancelled, a press outside with lost
/// focus. The game is paused while it is open, so that typing does not walk the player.
class DeviceKeyboardView final : public View, public virtual IDeviceKeyboard {
    Ref<InputField> inputField;
    /// Copied once for every character of `keyRows`, under `keyGrid`; its first `Text` child shows the character.
    Ref<SceneObject> keyTemplate;
    Ref<RectTransform> keyGrid;
    // Each byte of a row becomes one key, so a row must hold single-byte characters only.
    List<std::string> keyRows{"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    Vector2 keySize{96, 88};
    float keySpacing = 8;
    Ref<Button> spaceKey;
    Ref<Button> backspaceKey;
    Ref<Button> doneKey;
    Ref<Button> cancelKey;

    // A keyboard that was never opened reports Done with an empty text, and closing it does
    // nothing.
    KeyboardStatus status = KeyboardStatus::Done;
    std::string text;
    bool closing = false;
    // True only if Open did the pausing, so a game that was already paused stays paused after the
    // keyboard closes.
    bool pausedByKeyboard = false;
    bool destroying = false;

    void Awake() override {
        View::Awake();
        BuildKeys();
    }

    void Start() override {
        View::Start();
        if (inputField) {
            inputField->OnEndEdit.Subscribe(this, &DeviceKeyboardView::HandleEndEdit);
        }
        if (spaceKey)
            spaceKey->onClick.Subscribe(this, [this] { TypeKey(" "); });
        if (backspaceKey)
            backspaceKey->onClick.Subscribe(this, [this] {
                if (inputField)
                    inputField->Press(Canvases::EditKey::Backspace);
            });
        if (doneKey)
            doneKey->onClick.Subscribe(this, [this] { Finish(KeyboardStatus::Done); });
        if (cancelKey)
            cancelKey->onClick.Subscribe(this, [this] { Finish(KeyboardStatus::Canceled); });
    }

    // The field takes the focus only once the view's fade has made it interactable.
    void Update() override {
        // Runs each frame until the field accepts the focus. A real loss of focus goes through
        // HandleEndEdit, which ends the Visible status, so this does not pull the focus back
        // afterwards.
        if (status == KeyboardStatus::Visible && inputField && !inputField->IsFocused())
            inputField->ActivateField();
    }

    void OnDestroy() override {
        // Set before Close so that Finish skips the hide animation on a dying view but still lifts
        // the pause.
        destroying = true;
        Close();
    }

    void BuildKeys() {
        if (!keyTemplate || !keyGrid)
            return;
        keyTemplate->SetActive(false);
        const float rowHeight = keySize.y + keySpacing;
        // Centres the rows vertically around the grid's origin. With four rows of height 88 + 8 =
        // 96, top is 96 * 3 / 2 = 144 and the rows lie at 144, 48, -48 and -144.
        const float top = rowHeight * static_cast<float>(keyRows.Count() - 1) / 2;
        for (int row = 0; row < keyRows.Count(); ++row) {
            const std::string& characters = keyRows[row];
            // The last key has no gap after it, hence the subtraction. Ten keys give 104 * 10 - 8
            // = 1032, so their centres run from -516 + 48 = -468 to 468; a shorter row is centred
            // in the same way.
            const float width = (keySize.x + keySpacing) * static_cast<float>(characters.size()) - keySpacing;
            for (std::size_t column = 0; column < characters.size(); ++column) {
                const std::string character(1, characters[column]);
                const Ref<SceneObject> key = Instantiate(keyTemplate, &keyGrid->Owner());
                key->SetName(character);
                key->SetActive(true);
                if (const Ref<RectTransform> rect = key->Find<RectTransform>()) {
                    rect->SetSizeDelta(keySize);
                    rect->SetAnchoredPosition(
                        {-width / 2 + keySize.x / 2 + static_cast<float>(column) * (keySize.x + keySpacing),
                         top - static_cast<float>(row) * rowHeight});
                }
                if (const Ref<::Engine::Text> label = key->FindInChildren<::Engine::Text>())
                    label->SetText(character);
                if (const Ref<Button> button = key->Find<Button>())
                    button->onClick.Subscribe(this, [this, character] { TypeKey(character); });
            }
        }
    }

    void TypeKey(const std::string& typed) {
        if (status != KeyboardStatus::Visible || !inputField)
            return;
        // The field is activated before typing, in case the press on the key took its focus.
        inputField->ActivateField();
        inputField->Type(typed);
    }

    void HandleEndEdit(std::string) {
        // Finish deactivates the field, which can end the edit once more; that echo must not
        // replace the result already chosen.
        if (status != KeyboardStatus::Visible || closing)
            return;
        switch (inputField->LastEditEnd()) {
        case EditEnd::Submitted:
            Finish(KeyboardStatus::Done);
            break;
        case EditEnd::Cancelled:
            Finish(KeyboardStatus::Canceled);
            break;
        case EditEnd::FocusLost:
        case EditEnd::Deactivated:
            Finish(KeyboardStatus::LostFocus);
            break;
        }
    }

    void Finish(KeyboardStatus how) {
        if (status != KeyboardStatus::Visible)
            return;
        // The status changes first, so any handler that runs during the steps below finds the
        // keyboard already finished. The text is copied before the field is deactivated and stays
        // available through Text.
        status = how;
        text = inputField ? inputField->GetText() : std::string();
        closing = true;
        if (inputField)
            inputField->DeactivateField();
        closing = false;
        if (!destroying)
            Detach(Hide(CancellationToken{}));
        if (pausedByKeyboard && pauseController)
            pauseController->UnpauseGame(true);
        pausedByKeyboard = false;
    }

public:
    COMPONENT(DeviceKeyboardView, View, FIELD(inputField), FIELD(keyTemplate), FIELD(keyGrid), FIELD(keyRows),
              FIELD(keySize), FIELD(keySpacing), FIELD(spaceKey), FIELD(backspaceKey), FIELD(doneKey),
              FIELD(cancelKey));

    void Open(KeyboardOptions options) override {
        // Reopening an open keyboard first ends the earlier entry as Canceled and lifts its pause,
        // so the check below sees the game's own state.
        Close();
        text = options.text;
        status = KeyboardStatus::Visible;
        if (pauseController && !pauseController->IsPaused()) {
            pausedByKeyboard = true;
            Detach(pauseController->PauseGame(false, {}));
        }
        // At once: the field of a view that is still fading in cannot take the focus.
        Detach(Show(0, CancellationToken{}));
        if (inputField) {
            inputField->SetTextWithoutNotify(options.text);
            inputField->ActivateField();
        }
    }

    KeyboardStatus Status() const override { return status; }
    std::string Text() const override {
        return status == KeyboardStatus::Visible && inputField ? inputField->GetText() : text;
    }
    void Close() override { Finish(KeyboardStatus::Canceled); }
};

} // namespace Tolbarrows::Views
