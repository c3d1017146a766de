// A row of interactables to be used in one order, the randomiser that draws a new order and lays out its clue keys,
// and the material and message feedback of a right or a wrong attempt.

#include "app/api/time_adapter.h"
#include "app/services/generic_utilities.h"
#include "interaction/api/interactable.h"
#include "platform/render/renderer.h"
#include "puzzles/api/passwords.h"
#include "state/api/checkable_events.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/window.h"

#include <array>

namespace Tolbarrows::Game::Puzzles {

using Interaction::IInteractable;
using ::Tolbarrows::Views::IGameMessageView;
using UI::Utilities::ViewExtensions::GetFirstViewOfType;

/// Entry k of `password` is the press, counted from 1, at which interactable k must be used: a permutation of 1 to N.
/// Each press disables its interactable; a wrong press is told only after the last press of the attempt, and then
/// the whole row is enabled again. A solved row stays disabled.
class PasswordOfInteractables final : public Component, public virtual IPassword {
    List<Ref<SceneObject>> interactableObjects;
    List<int> password;
    List<Ref<IInteractable>> interactables;
    bool rightPassword = true;
    int count = 0;
    Ref<IRightPasswordFeedback> rightPasswordFeedback;
    Ref<IWrongPasswordFeedback> wrongPasswordFeedback;

public:
    COMPONENT(PasswordOfInteractables, Component, FIELD(interactableObjects), FIELD(password));

    /// A list of another length than the row is ignored.
    void SetPassword(List<int> value) override {
        if (value.Count() == interactableObjects.Count())
            password = std::move(value);
    }
    const List<int>& Password() const { return password; }
    int Count() const { return count; }
    bool RightPassword() const { return rightPassword; }

    std::string Validate() const override {
        return password.Count() == interactableObjects.Count()
                   ? ""
                   : "password: one entry is needed for each of the interactableObjects";
    }

protected:
    void Start() override {
        rightPasswordFeedback = Find<IRightPasswordFeedback>();
        wrongPasswordFeedback = Find<IWrongPasswordFeedback>();
        interactables.Clear();
        for (const Ref<SceneObject>& object : interactableObjects) {
            const Ref<IInteractable> interactable = object ? object->Find<IInteractable>() : nullptr;
            const int index = interactables.Count();
            interactables.Add(interactable);
            if (interactable)
                interactable->OnInteract.Subscribe(this, [this, index] { Detach(Press(index)); });
        }
    }

private:
    Task<> Press(int index) {
        interactables[index]->SetEnabled(false);
        ++count;
        if (index >= password.Count() || password[index] != count)
            rightPassword = false;
        if (count != interactableObjects.Count())
            co_return;
        if (rightPassword) {
            if (rightPasswordFeedback)
                co_await rightPasswordFeedback->ShowRightPasswordFeedback({});
            co_return;
        }
        if (wrongPasswordFeedback)
            co_await wrongPasswordFeedback->ShowWrongPasswordFeedback({});
        count = 0;
        rightPassword = true;
        for (const Ref<IInteractable>& interactable : interactables)
            if (interactable)
                interactable->SetEnabled(true);
    }
};

namespace {

void SetMaterial(const List<Ref<MeshRenderer>>& renderers, const Ref<Material>& material) {
    for (const Ref<MeshRenderer>& renderer : renderers)
        if (renderer)
            renderer->SetSharedMaterial(material);
}

} // namespace

/// A second after the last press the renderers take the right material and the event is achieved.
class RightPasswordFeedbackMaterials final : public Component, public virtual IRightPasswordFeedback {
    static constexpr int delayMilliseconds = 1000;

    List<Ref<MeshRenderer>> renderers;
    Ref<Material> rightMaterial;
    std::string eventToAchieveName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(RightPasswordFeedbackMaterials, Component, FIELD(renderers), FIELD(rightMaterial),
              FIELD(eventToAchieveName), SERVICE(checkableEventsProvider), SERVICE(timeAdapter));

    Task<> ShowRightPasswordFeedback(CancellationToken token) override {
        co_await timeAdapter->Delay(delayMilliseconds, token);
        SetMaterial(renderers, rightMaterial);
        if (!eventToAchieveName.empty())
            checkableEventsProvider->GetCheckableEvent(eventToAchieveName)->Achieve();
    }
};

/// The renderers flash between their first and a neutral material for two seconds, then the HUD line shows
/// `wrongText` as it is written; an empty text shows nothing.
class WrongPasswordFeedbackMaterials final : public Component, public virtual IWrongPasswordFeedback {
    List<Ref<MeshRenderer>> renderers;
    Ref<Material> initialMaterial;
    Ref<Material> neutralMaterial;
    std::string wrongText;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICanvasRoot> canvasRoot;

public:
    COMPONENT(WrongPasswordFeedbackMaterials, Component, FIELD(renderers), FIELD(initialMaterial),
              FIELD(neutralMaterial), FIELD(wrongText), SERVICE(timeAdapter), SERVICE(canvasRoot));

    Task<> ShowWrongPasswordFeedback(CancellationToken token) override {
        // The flashes, as waits in milliseconds before each change of material.
        constexpr std::array<std::pair<int, bool>, 5> flashes{
            {{1000, true}, {200, false}, {200, true}, {200, false}, {400, true}}};
        for (const auto& [wait, initial] : flashes) {
            co_await timeAdapter->Delay(wait, token);
            SetMaterial(renderers, initial ? initialMaterial : neutralMaterial);
        }
        if (wrongText.empty())
            co_return;
        if (const Ref<IGameMessageView> messages = GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews()))
            co_await messages->ShowMessage(wrongText, token, Color(0, 0, 0, 0));
    }
};

/// Draws a new order for the password on its own object when it is created, before the password starts, and parents
/// the clue keys to their slots: key j shows the number j + 1, and slot i gets the key of the press number of
/// interactable i.
class PuzzleRandomizer final : public Component {
    List<Ref<Transform>> keysTransforms;
    List<Ref<Transform>> keys;
    Ref<IPassword> passwordTerminal;

public:
    COMPONENT(PuzzleRandomizer, Component, FIELD(keysTransforms), FIELD(keys), OPERATION(GeneratePassword));

    Ref<IPassword> PasswordTerminal() const { return passwordTerminal; }

    void GeneratePassword() {
        List<int> order;
        for (int number = 1; number <= keys.Count(); ++number)
            order.Add(number);
        Utils::ListExtensions::Shuffle(order);
        if (passwordTerminal)
            passwordTerminal->SetPassword(order);
        for (int slot = 0; slot < order.Count() && slot < keysTransforms.Count(); ++slot) {
            const Ref<Transform> key = keys[order[slot] - 1];
            if (!key || !keysTransforms[slot])
                continue;
            key->SetParent(keysTransforms[slot], false);
            key->SetLocalPosition(Vector3(0));
            key->SetLocalRotation(Quaternion(1, 0, 0, 0));
        }
    }

    std::string Validate() const override {
        return keysTransforms.Count() == keys.Count() ? "" : "keysTransforms: one slot is needed for each of the keys";
    }

protected:
    void Awake() override {
        passwordTerminal = Find<IPassword>();
        GeneratePassword();
    }
};

} // namespace Tolbarrows::Game::Puzzles
