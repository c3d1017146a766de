/*
 * Fills the tabs of the diary from lists handed to UpdateContent and keeps the recipe tab locked
 * while its list is empty. Start collects the text elements of each tab, and ShowLines later
 * writes into exactly those, so content given before Start finds no elements to fill. The option
 * ids must match the values of the tab widget, since OnTabChanged looks up the page by that value.
 * The end of a game locks the recipe tab and rearms its mark.
 */
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/session.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"
#include "ui/widgets/widget.h"

#include <algorithm>

namespace Tolbarrows::Views {

/// The hint diary: hint lines on tab 0, recipe lines on tab 1. The recipe tab stays disabled until recipe data
/// arrives, and `noRecipeNote` says why while it is; its mark announces the first recipe of each game. Each tab shows
/// at most as many lines as it has text elements; further lines are dropped.
class DiaryUIView : public View, public virtual IDiaryUIView {
public:
    struct DiaryOption {
        int optionID = 0;
        Ref<SceneObject> content;
        Ref<Transform> textsParent;
        // Filled in Start from everything under textsParent; its size is the limit on visible
        // lines.
        List<Ref<Text>> texts;
        Ref<SceneObject> notification;

        RECORD(FIELD(optionID), FIELD(content), FIELD(textsParent), FIELD(texts), FIELD(notification));
    };

private:
    Ref<Button> closeButton;
    List<DiaryOption> diaryOptions;
    Ref<UI::Widgets::OptionSelectionWidget> optionsWidget;
    Ref<SceneObject> noRecipeNote;
    Ref<ILocalizationService> localizationService;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICancellationTokenProvider> ctProvider;
    // Remembers that the mark was already raised in this game, so later recipe updates do not
    // raise it again after the player has seen it.
    bool recipeUnlocked = false;

public:
    COMPONENT(DiaryUIView, View, FIELD(closeButton), FIELD(diaryOptions), FIELD(optionsWidget), FIELD(noRecipeNote),
              SERVICE(localizationService), SERVICE(gameRestarter), SERVICE(ctProvider));

    void UpdateContent(List<std::string> hints, List<std::string> recipeData) override {
        DiaryOption* hintsOption = OptionOf(0);
        DiaryOption* recipeOption = OptionOf(1);
        if (hintsOption)
            ShowLines(*hintsOption, hints, false);
        // An empty list only locks the tab; the recipe lines already written stay as they are.
        if (recipeData.Count() == 0) {
            SetRecipeTabInteractable(false);
            return;
        }
        SetRecipeTabInteractable(true);
        if (!recipeUnlocked) {
            if (recipeOption && recipeOption->notification)
                recipeOption->notification->SetActive(true);
            recipeUnlocked = true;
        }
        if (recipeOption)
            ShowLines(*recipeOption, recipeData, true);
    }

protected:
    void Start() override {
        View::Start();
        closeButton->onClick.Subscribe(this, &DiaryUIView::Close);
        optionsWidget->OnUpdateValue.Subscribe(this, &DiaryUIView::OnTabChanged);
        gameRestarter->OnEndGame.Subscribe(this, &DiaryUIView::ResetForNextGame);
        for (DiaryOption& option : diaryOptions) {
            option.texts = option.textsParent->FindAllInChildren<Text>();
            for (const Ref<Text>& text : option.texts)
                LineOf(text).SetActive(false);
            if (option.notification)
                option.notification->SetActive(false);
        }
    }

    void OnDestroy() override {
        if (closeButton)
            closeButton->onClick.UnsubscribeAll(this);
        if (optionsWidget)
            optionsWidget->OnUpdateValue.UnsubscribeAll(this);
        gameRestarter->OnEndGame.UnsubscribeAll(this);
    }

private:
    // The line is the parent of its text, so that whatever else sits in the line disappears with
    // it. A text without a parent is its own line.
    static SceneObject& LineOf(const Ref<Text>& text) {
        const Ref<SceneObject> parent = text->Owner().Parent();
        return parent ? *parent : text->Owner();
    }

    // Returns a pointer into diaryOptions, valid while that list is not changed, or null for an
    // unknown id. With duplicate ids the first entry wins.
    DiaryOption* OptionOf(int id) {
        for (DiaryOption& option : diaryOptions)
            if (option.optionID == id)
                return &option;
        return nullptr;
    }

    void ShowLines(DiaryOption& option, const List<std::string>& lines, bool translateFirst) {
        // With 3 lines and 5 elements, elements 0 to 2 are filled and 3 and 4 hidden; with 7
        // lines, the first 5 are shown.
        const int shown = std::min(lines.Count(), option.texts.Count());
        for (int index = 0; index < option.texts.Count(); ++index) {
            const Ref<Text>& text = option.texts[index];
            LineOf(text).SetActive(index < shown);
            // For recipes the first line is a localization key and is translated here; the others
            // are shown as they come.
            if (index < shown)
                text->SetText(translateFirst && index == 0 ? localizationService->GetLocalizedText(lines[index])
                                                           : lines[index]);
        }
    }

    void SetRecipeTabInteractable(bool interactable) {
        if (const Ref<Button> tab = optionsWidget->GetOption(1)->Find<Button>())
            tab->SetInteractable(interactable);
        if (noRecipeNote)
            noRecipeNote->SetActive(!interactable);
    }

    void OnTabChanged() {
        DiaryOption* found = OptionOf(optionsWidget->GetInt());
        // Each page is hidden before the chosen one is shown, so at most one is visible, and an id
        // without a page leaves none.
        for (DiaryOption& option : diaryOptions)
            if (option.content)
                option.content->SetActive(false);
        if (!found)
            return;
        if (found->content)
            found->content->SetActive(true);
        // Opening the tab counts as having seen its news.
        if (found->notification && found->notification->ActiveSelf())
            found->notification->SetActive(false);
    }

    void Close() {
        // Listeners are told before the hiding starts, and nothing here waits for it to end.
        OnCloseHintsViewActionBegin();
        Detach(Hide(ctProvider->GetToken()));
    }

    void ResetForNextGame() {
        SetRecipeTabInteractable(false);
        // Returns to the hints, as the recipe tab may be the open one and has just been locked.
        optionsWidget->OnOptionSelected(0);
        if (DiaryOption* recipe = OptionOf(1); recipe && recipe->notification)
            recipe->notification->SetActive(false);
        recipeUnlocked = false;
    }
};

} // namespace Tolbarrows::Views
