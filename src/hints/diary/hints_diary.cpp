/*
 * Chooses the hint an interactable can give, shows it and records it in the diary. Showing a hint
 * sends its text through a text source to the message line, or puts up a recipe, and the first
 * showing is also reported to the diary's manager. Plain hints reach that manager through an event
 * it subscribes to when the interactable registers, recipes through a direct call. The manager
 * hands its lines to the diary view when the menu opens, and a new game starts them afresh. A
 * separate service opens the hint book and waits until it begins to close.
 */
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "hints/api/hints.h"
#include "interaction/api/codes.h"
#include "platform/canvas/graphic.h"
#include "state/api/checkable_events.h"
#include "ui/api/canvas_root.h"
#include "ui/api/menus.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"
#include "ui/widgets/show_recipe_message.h"

namespace Tolbarrows::Game::Hints {

using UI::Utilities::ViewExtensions::GetFirstViewOfType;

/// Shows a hint's localised text on the HUD's message line, for that line's own time.
class ShowTextSource : public Component, public virtual IShowTextSource {
protected:
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(ShowTextSource, Component, SERVICE(canvasRoot), SERVICE(localizationService));

    // Both `ShowText` and the diary report in `InteractableHint` go through this virtual method,
    // so a source that overrides it changes the line on screen and the line in the diary alike.
    std::string GetFinalText(std::string text) override { return localizationService->GetLocalizedText(text); }
    Task<> ShowText(std::string text, CancellationToken token, Color colour) override {
        const Ref<::Tolbarrows::Views::IGameMessageView> view =
            GetFirstViewOfType<::Tolbarrows::Views::IGameMessageView>(canvasRoot->GameViews());
        // Without a message view the call ends quietly; `InteractableHint` does not learn of it
        // and still marks the hint as shown.
        if (!view)
            co_return;
        co_await view->ShowMessage(GetFinalText(text), token, colour);
    }
};

/// A hint whose text names a generated code: "{0}" becomes the code, or nothing while none is registered.
class ShowTextCodeSource final : public ShowTextSource {
    std::string password;
    Ref<IPasswordsProvider> passwordsProvider;

public:
    COMPONENT(ShowTextCodeSource, ShowTextSource, FIELD(password), SERVICE(passwordsProvider));

    std::string GetFinalText(std::string text) override {
        std::string line = localizationService->GetLocalizedText(text);
        const std::string code = passwordsProvider->GetPassword(password).value_or("");
        // The search resumes behind the inserted code, so text within the code is not replaced
        // again. With "Door {0}" and the code "1234", the match is at 5, three characters give way
        // to four, and the next search starts at 9. An empty code just removes the mark.
        for (std::size_t at = line.find("{0}"); at != std::string::npos; at = line.find("{0}", at + code.size()))
            line.replace(at, 3, code);
        return line;
    }
    Task<> ShowText(std::string text, CancellationToken token, Color colour) override {
        // The base method calls back into this class's `GetFinalText`, which is how the code gets
        // into the message.
        return ShowTextSource::ShowText(std::move(text), token, colour);
    }
};

/// A hint that is a recipe: the recipe's lines stay up for 8 seconds of game time.
class ShowRecipeTextSource final : public ShowTextSource {
    Ref<ITimeAdapter> timeAdapter;
    Ref<::Tolbarrows::Views::ShowRecipeMessage> recipeMessage;

public:
    COMPONENT(ShowRecipeTextSource, ShowTextSource, FIELD(recipeMessage), SERVICE(timeAdapter));

    Ref<::Tolbarrows::Views::ShowRecipeMessage> RecipeMessage() const { return recipeMessage; }

    Task<> ShowText(std::string, CancellationToken token, Color) override {
        // Detached, so the caller is not held while the recipe is up. The text and colour passed
        // in are ignored, as the recipe message brings its own lines.
        Detach(ShowForAWhile(recipeMessage, timeAdapter, token));
        co_return;
    }

private:
    // Static on purpose: a coroutine keeps copies of its by-value parameters, so this long wait
    // does not depend on the text source still existing.
    static Task<> ShowForAWhile(Ref<::Tolbarrows::Views::ShowRecipeMessage> message, Ref<ITimeAdapter> time,
                                CancellationToken token) {
        co_await message->Show(token);
        co_await time->Delay(8000, token);
        // Tested again because the message may have gone during the wait.
        if (message)
            co_await message->Hide(token);
    }
};

/// The hints of an interactable. The current hint is the first one, in the list's order, that may still be shown and
/// whose conditions hold; it is chosen again only by `UpdateHint`.
class InteractableHint final : public Component, public virtual IInteractableHint {
    List<HintInfo> hints;
    bool hintAvailable = false;
    // Index into `hints`, or -1 for none; `hintAvailable` is true exactly when this is not -1.
    // Both change only in `UpdateHint`, so before its first call there is no hint to show.
    int lastHint = -1;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IHintsManager> hintsManager;

public:
    COMPONENT(InteractableHint, Component, FIELD(hints), SERVICE(checkableEventsProvider), SERVICE(hintsManager));

    bool HintAvailable() const override { return hintAvailable; }
    List<HintInfo> Hints() const override { return hints; }
    std::optional<HintInfo> LastHint() const override {
        return lastHint < 0 ? std::nullopt : std::optional<HintInfo>(hints[lastHint]);
    }

    Task<> ShowHint(CancellationToken token) override {
        if (lastHint < 0 || hints[lastHint].hint.empty())
            co_return;
        HintInfo& shown = hints[lastHint];
        // The copy keeps the entry as it was, including the old `hasBeenShown`, for the tests and
        // the report below. The reference is needed as well, to write the mark into the list
        // itself.
        const HintInfo hint = shown;
        if (hint.textSource)
            Detach(hint.textSource->ShowText(hint.hint, token, hintsManager->HintMessageColor()));
        // A repeated hint stops here: its text is on screen again, but the diary gets no second
        // line.
        if (hint.hasBeenShown)
            co_return;
        // The mark must be set before the new choice. With two hints free of conditions and the
        // first not repeatable, showing index 0 makes `UpdateHint` skip it and settle on 1; a
        // repeatable first hint would stay current.
        shown.hasBeenShown = true;
        UpdateHint();
        // The cast gives null for other kinds of source, and those go on to the event at the end.
        if (const Ref<ShowRecipeTextSource> recipe = hint.textSource.As<ShowRecipeTextSource>()) {
            const Ref<::Tolbarrows::Views::ShowRecipeMessage> message = recipe->RecipeMessage();
            hintsManager->OnShowRecipe(message->PasswordID(), message->Title(), message->GetFinalTexts());
            co_return;
        }
        // A hint without a source shows nothing on screen, but its raw text still goes to the
        // diary.
        OnShowHint(hint.hint, hint.textSource ? hint.textSource->GetFinalText(hint.hint) : hint.hint);
    }

    bool UpdateHint() override {
        lastHint = -1;
        hintAvailable = false;
        for (int index = 0; index < hints.Count(); ++index) {
            const HintInfo& hint = hints[index];
            if (hint.hasBeenShown && !hint.canBeRepeated)
                continue;
            if (Applies(hint)) {
                lastHint = index;
                hintAvailable = true;
                break;
            }
        }
        return hintAvailable;
    }

protected:
    void Start() override { hintsManager->AddInteractableHint(this); }

private:
    bool Applies(const HintInfo& hint) {
        // Each condition needs the event's state to equal `isMandatory`: true asks for an achieved
        // event, false for one not achieved yet. One mismatch rules the hint out, and a hint
        // without conditions applies at once.
        for (const HintCondition& condition : hint.conditions)
            if (checkableEventsProvider->GetCheckableEvent(condition.conditionName)->Achieved() !=
                condition.isMandatory)
                return false;
        return true;
    }
};

/// The hint diary of one game: every hint line shown so far and the last recipe seen. A game start empties it.
class HintsManager final : public Component, public virtual IHintsManager {
    Color hintMessageColor{1, 1, 1, 1};
    Ref<Image> videoIcon;
    Ref<Image> hintIcon;
    std::string tips_info;
    List<Ref<IInteractableHint>> hints;
    List<std::string> currentHints;
    std::string currentRecipe;
    List<std::string> currentRecipeData;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<IGameRestarter> gameRestarter;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(HintsManager, Component, FIELD(hintMessageColor), FIELD(videoIcon), FIELD(hintIcon), FIELD(tips_info),
              SERVICE(canvasRoot), SERVICE(gameRestarter), SERVICE(localizationService));

    List<Ref<IInteractableHint>> Hints() const override { return hints; }
    /// The diary's lines, for whoever shows them.
    const List<std::string>& CurrentHints() const { return currentHints; }
    const std::string& CurrentRecipe() const { return currentRecipe; }
    const List<std::string>& CurrentRecipeData() const { return currentRecipeData; }

    void AddInteractableHint(Ref<IInteractableHint> hint) override {
        hints.Add(hint);
        hint->OnShowHint.Subscribe(this, &HintsManager::OnShowHint);
    }

    void OnShowHint(std::string hintKey, std::string hintMessage) override {
        // An empty key adds no line and raises no `OnAddHint`.
        if (hintKey.empty())
            return;
        currentHints.Add(std::move(hintMessage));
        OnAddHint();
    }

    void OnShowRecipe(std::string recipePwd, std::string recipeTitle, List<std::string> recipeItems) override {
        currentRecipe = std::move(recipePwd);
        // The title takes index 0 and the recipe's lines follow, so a title with three lines gives
        // four entries. The list is replaced, not extended, which leaves only the last recipe.
        currentRecipeData = {std::move(recipeTitle)};
        currentRecipeData.AddRange(std::move(recipeItems));
        OnAddHint();
    }

    Task<> OpenHintsMenu(CancellationToken token) override {
        // Detached, so the caller gets its task back without waiting for the diary to appear.
        Detach(ShowMenu(this, token));
        co_return;
    }

    Ref<Image> VideoIcon() const override { return videoIcon; }
    Ref<Image> HintIcon() const override { return hintIcon; }
    Color HintMessageColor() const override { return hintMessageColor; }

protected:
    void Start() override {
        gameRestarter->OnStartGame.Subscribe(this, &HintsManager::OnStartGame);
        gameRestarter->OnEndGame.Subscribe(this, &HintsManager::OnEndGame);
    }

    void OnDestroy() override {
        // Ends the subscriptions to the hints as a game end would, and does so whether or not the
        // restarter still exists.
        OnEndGame();
        if (gameRestarter) {
            gameRestarter->OnStartGame.UnsubscribeAll(this);
            gameRestarter->OnEndGame.UnsubscribeAll(this);
        }
    }

private:
    void OnStartGame() {
        // `OnEndGame` finds the subscribed hints through this list, so it has to run before the
        // list is emptied here.
        hints = {};
        currentHints = {};
        // The opening tip is added directly, so `OnAddHint` is not raised for it.
        if (!tips_info.empty())
            currentHints.Add(localizationService->GetLocalizedText(tips_info));
        currentRecipe = "";
        currentRecipeData = {};
    }

    void OnEndGame() {
        // An interactable may be gone before the game ends, so each entry is tested.
        for (const Ref<IInteractableHint>& hint : hints)
            if (hint)
                hint->OnShowHint.UnsubscribeAll(this);
    }

    static Task<> ShowMenu(Ref<HintsManager> self, CancellationToken token) {
        const Ref<::Tolbarrows::Views::IDiaryUIView> diary =
            GetFirstViewOfType<::Tolbarrows::Views::IDiaryUIView>(self->canvasRoot->GameViews());
        if (!diary)
            co_return;
        // The manager and the diary can both disappear during this wait, so they are tested again
        // before the content is filled in.
        co_await diary->Show(token);
        if (self && diary)
            diary->UpdateContent(self->currentHints, self->currentRecipeData);
    }
};

/// Opens the hint book and completes when the player starts to close it; at once without a book.
class HintsService final : public Component, public virtual IHintsService {
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(HintsService, Component, SERVICE(canvasRoot), SERVICE(gameRestarter));

    Task<> OpenHintsView(CancellationToken token) override {
        Log::Info("OpenHintsView!");
        // Held in a local, so the steps after the waits do not read this component's fields.
        const Ref<::Tolbarrows::Views::ICanvasRoot> root = canvasRoot;
        if (const Ref<IHintsUIView> book = GetFirstViewOfType<IHintsUIView>(root->GameViews()))
            co_await book->Show(token);
        // Looked up again after the show, so the wait concerns the book that is among the views
        // now.
        const Ref<IHintsUIView> book = GetFirstViewOfType<IHintsUIView>(root->GameViews());
        if (!book)
            co_return;
        // The token reaches only the show: the wait lasts until the player closes the book.
        CompletionSource<bool> closed;
        // The handler keeps its own copy of `closed` and is registered under the canvas root, not
        // under this service.
        const Subscription heard =
            book->OnCloseHintsViewActionBegin.Subscribe(root.Get(), [closed] { closed.TrySetResult(true); });
        co_await closed;
        // Removes just this call's handler; otherwise each opening would leave one more on the
        // book.
        if (book)
            book->OnCloseHintsViewActionBegin.Unsubscribe(heard);
    }

protected:
    void Start() override {
        gameRestarter->OnStartGame.Subscribe(this, [] {});
        gameRestarter->OnEndGame.Subscribe(this, [] {});
    }
    void OnDestroy() override {
        if (gameRestarter) {
            gameRestarter->OnStartGame.UnsubscribeAll(this);
            gameRestarter->OnEndGame.UnsubscribeAll(this);
        }
    }
};

} // namespace Tolbarrows::Game::Hints
