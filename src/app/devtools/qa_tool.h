/*
 * Builds a panel with one button per section and switches between the list of buttons and the page
 * of the opened section. At its start the tool hands each section a button and the page container,
 * prepares it and subscribes to its events. A click runs the section's OpenSection, whose event
 * carries the name back to the tool, which then swaps the list for the page. The back button
 * closes every section, opened or not, and returns to the list. A section that raises no event,
 * such as free flight, acts at once and leaves the list in view.
 */
#pragma once

// The testers' overlay: a panel of sections, each a tester's command. It is placed by designers and bound by nobody.

#include "app/api/cancellation.h"
#include "app/api/factory.h"
#include "cutscenes/api/cutscenes.h"
#include "platform/animation/animator.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "platform/physics/character_controller.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "player/api/input_views.h"
#include "puzzles/api/items_facade.h"

namespace Tolbarrows::Utils {

// Lets a page reach the panel around it without knowing its class: QACutsceneSection finds it
// among its parents, to hide it during a cutscene.
class IQATool : public virtual Object {
public:
    /// Every section closes on it.
    Event<> OnGoToMainMenu;

    virtual void Hide() = 0;
    virtual void Show() = 0;
};

// Travels with OnOpenSection, so that the name on a section's button is also the title above its
// page.
struct QASectionData {
    std::string sectionName;

    RECORD(FIELD(sectionName));
};

/// A labelled button of the overlay.
class QAButtonElement : public Component {
protected:
    Ref<::Engine::Text> text;

public:
    COMPONENT(QAButtonElement, Component, FIELD(text));

    void ChangeText(std::string value) { text->SetText(std::move(value)); }
};

// The template of the section buttons must carry this component, since QATool::Start requires it
// on each copy.
class QASectionButtonElement final : public QAButtonElement {
public:
    COMPONENT(QASectionButtonElement, QAButtonElement);

    void Initialize(const QASectionData& data) { ChangeText(data.sectionName); }
};

/// One tester's command. Its page is prepared on the first show only.
class QASection : public Component {
protected:
    QASectionData qaSectionData;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(QASection, Component, FIELD(qaSectionData), SERVICE(ctProvider), OPERATION(OpenSection),
              OPERATION(CloseSection));

    // Raised when a section has a page to show. An override of OpenSection has to raise it itself,
    // or the list stays in view.
    Event<QASectionData> OnOpenSection;
    Event<> OnCloseSection;

    // Has to run before PrepareSection and before any click, because it sets the container and the
    // button that the overrides use.
    virtual void Initialize(Ref<QAButtonElement> button, Ref<Transform> sectionContainer) {
        container = sectionContainer;
        button->ChangeText(qaSectionData.sectionName);
        qaButton = button;
        // The parameter hides the member of the same name, hence `this`: the parameter is the
        // labelled element, the member the clickable control below it.
        this->button = button->FindInChildren<Button>(true);
        // OpenSection is virtual, so the click reaches the override of the derived section
        // although the base's method is named here.
        this->button->onClick.Subscribe(this, &QASection::OpenSection);
    }
    // Called by QATool::Start and again by the first Show, so an override that subscribes to
    // something has to guard itself against the second call.
    virtual void PrepareSection() {}
    virtual void OpenSection() { OnOpenSection(qaSectionData); }
    virtual void CloseSection() { OnCloseSection(); }
    Task<> Show(CancellationToken) {
        if (initialized)
            co_return;
        // Set before the work, so a later call returns at once. Only Show sets it; the direct call
        // of PrepareSection at the tool's start does not.
        initialized = true;
        PrepareSection();
        Owner().SetActive(true);
    }
    const QASectionData& Data() const { return qaSectionData; }

protected:
    Ref<Transform> container;
    Ref<Button> button;
    Ref<QAButtonElement> qaButton;
    bool initialized = false;
};

/// The overlay: the section list, the open section's page and the back action that closes every section.
class QATool final : public Component, public virtual IQATool {
    List<Ref<QASection>> qaSections;
    Ref<Button> openCloseButton;
    Ref<Button> backButton;
    Ref<Animator> toolAnimator;
    bool isOpened = false;
    Ref<Image> buttonIcon;
    Ref<Sprite> showToolsIcon;
    Ref<Sprite> hideToolsIcon;
    Ref<SceneObject> qaContainer;
    Ref<SceneObject> buttonSelectSection;
    Ref<SceneObject> sectionSelectContainer;
    Ref<SceneObject> sectionContainer;
    Ref<Transform> sectionSelectContainerTransform;
    Ref<Transform> sectionContainerTransform;
    Ref<Text> sectionText;
    std::string triggerName;
    Ref<ITolbarrowsFactory> factory;

public:
    COMPONENT(QATool, Component, FIELD(qaSections), FIELD(openCloseButton), FIELD(backButton), FIELD(toolAnimator),
              FIELD(buttonIcon), FIELD(showToolsIcon), FIELD(hideToolsIcon), FIELD(qaContainer),
              FIELD(buttonSelectSection), FIELD(sectionSelectContainer), FIELD(sectionContainer),
              FIELD(sectionSelectContainerTransform), FIELD(sectionContainerTransform), FIELD(sectionText),
              FIELD(triggerName), SERVICE(factory), OPERATION(ShowTool), OPERATION(GoToMainMenu), OPERATION(Show),
              OPERATION(Hide));

    bool IsOpened() const { return isOpened; }
    void Show() override { SetContainerState(true); }
    void Hide() override { SetContainerState(false); }
    // Touches the container alone. isOpened and the icon keep their values, so a Show after a Hide
    // does not count as opening or closing the panel.
    void SetContainerState(bool state) { qaContainer->SetActive(state); }
    // The flag is flipped first, so the icon offers the opposite action: an opened panel shows the
    // icon for hiding. As the trigger carries no direction, the flag and the animator have to
    // start out in agreement, with the panel closed.
    void ShowTool() {
        isOpened = !isOpened;
        buttonIcon->SetSprite(isOpened ? hideToolsIcon : showToolsIcon);
        // One trigger slides the panel both ways.
        toolAnimator->SetTrigger(triggerName);
    }
    void GoToMainMenu() {
        // The sections close before the list returns. Each CloseSection must therefore cope with a
        // section that was not open.
        OnGoToMainMenu();
        ShowSelectSection();
    }
    void ShowSelectSection() {
        sectionSelectContainer->SetActive(true);
        sectionContainer->SetActive(false);
    }
    void ShowSection(QASectionData data) {
        sectionSelectContainer->SetActive(false);
        sectionContainer->SetActive(true);
        sectionText->SetText(data.sectionName);
    }

protected:
    void Start() override {
        for (const Ref<QASection>& section : qaSections) {
            // The copy is placed under the list's container, so the buttons appear in the order of
            // qaSections.
            const Ref<SceneObject> buttonObject =
                factory->InstantiatePrefab(buttonSelectSection, sectionSelectContainerTransform);
            const Ref<QASectionButtonElement> button = buttonObject->Require<QASectionButtonElement>();
            buttonObject->SetLocalScale(Vector3(1));
            // Initialize comes first because PrepareSection may rely on the button and the
            // container that it stores.
            section->Initialize(button, sectionContainerTransform);
            section->PrepareSection();
            section->OnOpenSection.Subscribe(this, &QATool::ShowSection);
            // The lambda holds its own copy of the Ref, not the loop's reference, so it does not
            // depend on the list staying unchanged.
            OnGoToMainMenu.Subscribe(section.Get(), [section] { section->CloseSection(); });
        }
        openCloseButton->onClick.Subscribe(this, &QATool::ShowTool);
        backButton->onClick.Subscribe(this, &QATool::GoToMainMenu);
        ShowSelectSection();
    }
};

/// Plays one cutscene from the overlay, unskippable, and hides the overlay meanwhile.
class QACutsceneButtonElement final : public QAButtonElement {
    Ref<Button> button;
    Ref<ICutsceneManager> cutsceneManager;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<IPlayer> player;

public:
    COMPONENT(QACutsceneButtonElement, QAButtonElement, FIELD(button), SERVICE(cutsceneManager), SERVICE(ctProvider),
              SERVICE(gameInputControllerManager), SERVICE(player), OPERATION(Click));

    Event<> OnShowCutscene;
    Event<> OnEndCutscene;

    void Initialize(Ref<ICutscene> value) {
        cutscene = value;
        ChangeText(cutscene->CutSceneName());
        button->onClick.Subscribe(this, &QACutsceneButtonElement::Click);
    }
    // Starts the cutscene and returns without waiting for its end.
    void Click() { Detach(PlayCutscene()); }

private:
    Task<> PlayCutscene() {
        // Held locally so that the steps after the wait work on the cutscene that was started,
        // even if the member has been set again.
        const Ref<ICutscene> played = cutscene;
        const CancellationToken token = ctProvider->GetToken();
        OnShowCutscene();
        played->SetBlockSkip(true);
        const List<Ref<View>> views = gameInputControllerManager->GameInputController()->InputViews();
        // A level's controller may have no skip view, so hiding it is optional; the hiding is not
        // waited for.
        if (const auto skipView = ViewExtensions::GetFirstViewOfType<ICutsceneInputView>(views))
            Detach(skipView->Hide(token));
        // Stopped for the length of the cutscene and begun again below, once the player's camera
        // is active.
        player->ItemsSelector()->Stop();
        co_await cutsceneManager->PlayCutscene(played, 0, true, true, token);
        cutsceneManager->StopCutscene(played->CutSceneName());
        ObjectOf(player->PlayerCamera()->Camera())->SetActive(true);
        player->ItemsSelector()->Begin();
        cutsceneManager->StopCutscene(played);
        played->SetBlockSkip(false);
        // Raised last, so the overlay returns when the camera, the item selector and the skip
        // setting are back in place.
        OnEndCutscene();
    }

    Ref<ICutscene> cutscene;
};

/// A page with one button per cutscene of the level.
class QACutsceneSection final : public QASection {
    Ref<SceneObject> cutsceneButtonElement;
    Ref<ICutsceneManager> cutscenesManager;
    Ref<ITolbarrowsFactory> factory;

public:
    COMPONENT(QACutsceneSection, QASection, FIELD(cutsceneButtonElement), SERVICE(cutscenesManager), SERVICE(factory));

    const List<Ref<QACutsceneButtonElement>>& Buttons() const { return buttons; }

    void OpenSection() override {
        OnOpenSection(qaSectionData);
        const List<Ref<ICutscene>> cutscenes = cutscenesManager->Cutscenes();
        // Buttons of an earlier fill that were not closed stay where they are.
        buttons.Clear();
        for (const Ref<ICutscene>& cutscene : cutscenes) {
            const Ref<SceneObject> buttonObject = factory->InstantiatePrefab(cutsceneButtonElement, container);
            buttonObject->SetLocalScale(Vector3(1));
            const Ref<QACutsceneButtonElement> button = buttonObject->Require<QACutsceneButtonElement>();
            // Subscribed before Initialize makes the button clickable, so the first click already
            // hides the overlay.
            button->OnShowCutscene.Subscribe(this, [this] { qaTool->Hide(); });
            button->OnEndCutscene.Subscribe(this, [this] { qaTool->Show(); });
            buttons.Add(button);
            button->Initialize(cutscene);
        }
    }
    void CloseSection() override {
        OnCloseSection();
        // A button may already be gone by now, so each is checked before its object is destroyed.
        // With no buttons, the loop does nothing.
        for (int index = buttons.Count() - 1; index >= 0; --index)
            if (buttons[index])
                buttons[index]->Owner().Destroy();
        buttons.Clear();
    }

protected:
    // The section has to sit below the overlay in the scene for this search to find it.
    void Awake() override { qaTool = FindInParent<IQATool>(); }

private:
    List<Ref<QACutsceneButtonElement>> buttons;
    Ref<IQATool> qaTool;
};

/// Switches the player's free flight; it opens no page.
class QAFlyModeSection final : public QASection {
    Ref<IPlayer> player;

public:
    COMPONENT(QAFlyModeSection, QASection, SERVICE(player));

    bool FlyMode() const { return toogleMode; }

    void Initialize(Ref<QAButtonElement> button, Ref<Transform> sectionContainer) override {
        // The base comes first: it stores qaButton, which ShowMode writes to.
        QASection::Initialize(button, sectionContainer);
        ShowMode();
    }
    // Does not raise OnOpenSection, so the list stays in view and the button can be clicked again
    // to switch back.
    void OpenSection() override {
        toogleMode = !toogleMode;
        ShowMode();
        player->PlayerMovement()->ToogleFlyMode();
    }

private:
    void ShowMode() { qaButton->ChangeText(qaSectionData.sectionName + ": " + (toogleMode ? "ON" : "OFF")); }

    // Counts this button's own clicks and is not read from the player, so the caption assumes that
    // flight starts off and is switched only here.
    bool toogleMode = false;
};

/// One spawnable item of the level; a click puts a copy in play a metre in front of the player.
class QAItemSpawnerElement final : public Component {
    Ref<Button> spawnButton;
    Ref<Image> icon;
    Ref<Text> itemNameText;
    Ref<IItemsFacade> itemsFacade;
    Ref<IPlayer> player;

public:
    COMPONENT(QAItemSpawnerElement, Component, FIELD(spawnButton), FIELD(icon), FIELD(itemNameText),
              SERVICE(itemsFacade), SERVICE(player), OPERATION(SpawnItem));

    void Initialize(Ref<IItemData> item) {
        data = item;
        icon->SetSprite(item->Icon());
        itemNameText->SetText(item->Name());
        spawnButton->onClick.Subscribe(this, &QAItemSpawnerElement::SpawnItem);
    }
    void SpawnItem() {
        // Gives none when the item cannot be had; the click then does nothing.
        const Ref<SceneObject> item = itemsFacade->GetGameplayItem(data->Name(), true, false);
        if (!item)
            return;
        // A metre in front, at the controller's height.
        const Ref<SceneObject> body = ObjectOf(player->PlayerMovement()->CharacterController());
        // Forward has length one: a body at (2, 0, 3) facing (0, 0, 1) puts the item at (2, 0, 4).
        item->SetPosition(body->Position() + body->Forward());
    }

private:
    Ref<IItemData> data;
};

} // namespace Tolbarrows::Utils
