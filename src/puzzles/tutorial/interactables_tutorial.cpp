#include "app/api/localization.h"
#include "interaction/api/interactable.h"
#include "interaction/api/selection.h"
#include "platform/canvas/text.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "puzzles/api/tutorial.h"

namespace Tolbarrows::Game::Tutorial {

/// One object to use in the interactables step, with the name and caption it shows while it is the current one.
struct InteractableTutorialMode {
    Ref<IInteractable> interactable;
    Ref<ISelectable> selectable;
    /// Localisation keys.
    std::string tutorialItemName;
    /// The selectable's own name, kept while the step runs.
    std::string originalItemName;
    std::string tutorialHudText;

    RECORD(FIELD(interactable), FIELD(selectable), FIELD(tutorialItemName), FIELD(originalItemName),
           FIELD(tutorialHudText));
};

/// An object shown with a caption for the whole step.
struct SelectableHud {
    Ref<ISelectable> selectable;
    std::string tutorialHudText;

    RECORD(FIELD(selectable), FIELD(tutorialHudText));
};

/// Makes the player use its objects one after the other, each named and captioned for the tutorial while it is the
/// current one. Plays must not overlap. A death or a quit ends the whole step with false and gives the objects their
/// names back; a selectable without a preview marker breaks the step where it stands.
class InteractablesTutorial final : public ControlsTutorial {
    List<InteractableTutorialMode> interactablesTutorial;
    List<SelectableHud> selectableHuds;
    Ref<IItemsInteractorPreview> itemsInteractorPreview;
    Ref<ILocalizationService> localizationService;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<IGameInputView> interactInputView;

public:
    COMPONENT(InteractablesTutorial, ControlsTutorial, FIELD(interactablesTutorial), FIELD(selectableHuds),
              SERVICE(itemsInteractorPreview), SERVICE(localizationService), SERVICE(gameInputControllerManager));

    Task<bool> PlayGameSequence(CancellationToken) override {
        tcs = {};
        if (!interactInputView)
            TakeInteractButton();
        interactInputView->OnShow.Subscribe(this, &InteractablesTutorial::HighLightInteractInputView);
        for (const SelectableHud& entry : selectableHuds) {
            ObjectOf(entry.selectable)->SetActive(true);
            if (const Ref<IInteractable> interactable = ObjectOf(entry.selectable)->Find<IInteractable>())
                interactable->SetEnabled(true);
            SetCaption(entry.selectable, Localized(entry.tutorialHudText));
        }
        bool result = false;
        for (int index = 0; index < interactablesTutorial.Count(); ++index) {
            result = co_await Teach(index);
            if (!result)
                break;
        }
        for (InteractableTutorialMode& entry : interactablesTutorial)
            if (entry.selectable) {
                entry.selectable->SetItemName(entry.originalItemName);
                entry.selectable->SetLocalizedName(Localized(entry.originalItemName));
            }
        for (const SelectableHud& entry : selectableHuds) {
            SetCaption(entry.selectable, "");
            ObjectOf(entry.selectable)->SetActive(false);
        }
        if (interactInputView)
            interactInputView->OnShow.Unsubscribe(this, &InteractablesTutorial::HighLightInteractInputView);
        co_return result;
    }

    void HighLightInteractInputView() { interactInputView->SetHighLight(true); }

protected:
    /// The button of the control set current now; a manager that has woken after this step has none yet, and the
    /// first play takes it then.
    void Awake() override { TakeInteractButton(); }

private:
    void TakeInteractButton() {
        if (const Ref<IGameInputController> controls = gameInputControllerManager->GameInputController())
            interactInputView = controls->InteractInputView();
    }

    Task<bool> Teach(int index) {
        const CompletionSource<bool> play = tcs = {};
        InteractableTutorialMode& entry = interactablesTutorial[index];
        entry.originalItemName = entry.selectable->ItemName();
        entry.selectable->SetLocalizedName(Localized(entry.tutorialItemName));
        entry.interactable->SetEnabled(true);
        SetCaption(entry.selectable, Localized(entry.tutorialHudText));
        const Ref<IInteractable> interactable = entry.interactable;
        const Ref<ISelectable> selectable = entry.selectable;
        const Subscription handler =
            interactable->OnInteract.Subscribe(this, &InteractablesTutorial::OnInteractInteractable);
        const bool value = co_await play;
        if (interactable) {
            interactable->OnInteract.Unsubscribe(handler);
            interactable->SetEnabled(false);
        }
        SetCaption(selectable, "");
        co_return value;
    }

    void OnInteractInteractable() { tcs.TrySetResult(true); }

    std::string Localized(const std::string& key) { return localizationService->GetLocalizedText(key); }

    void SetCaption(const Ref<ISelectable>& selectable, std::string caption) {
        for (const Ref<IInteractableHUD>& marker : itemsInteractorPreview->AllInteractableHuds())
            if (marker && marker->Selectable() == selectable) {
                marker->Hud()->TextLabel()->SetText(std::move(caption));
                return;
            }
        throw std::runtime_error("No interaction-preview marker shows " + ObjectOf(selectable)->Path());
    }
};

/// Highlights the interact button whenever the player points at one of its objects. It never clears the highlight.
class InteractionSimpleTutorial final : public Component {
    List<Ref<ISelectable>> selectables;
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(InteractionSimpleTutorial, Component, FIELD(selectables), SERVICE(gameInputControllerManager));

protected:
    void OnEnable() override {
        for (const Ref<ISelectable>& selectable : selectables)
            if (selectable)
                selectable->OnSelect.Subscribe(this, &InteractionSimpleTutorial::DoOnSelectSelectable);
    }
    void OnDisable() override {
        for (const Ref<ISelectable>& selectable : selectables)
            if (selectable)
                selectable->OnSelect.Unsubscribe(this, &InteractionSimpleTutorial::DoOnSelectSelectable);
    }

private:
    void DoOnSelectSelectable() {
        if (const Ref<IGameInputView> interact = gameInputControllerManager->GameInputController()->InteractInputView())
            interact->SetHighLight(true);
    }
};

} // namespace Tolbarrows::Game::Tutorial
