/*
 * Runs the hint book, from a press on a list entry to the page shown for it and the requests made
 * on that page. An entry announces its selection, the book records it and swaps or refills the
 * page, and the page passes power-up and radar requests back up for the book to raise as its own
 * events. The book's `Init` has to come first, because it builds the entries and connects the
 * links between pages. Whether a radar is on lives in the settings, which the pages read when they
 * are filled and the book writes when the player switches one.
 */
#include "app/api/item_assets.h"
#include "app/api/localization.h"
#include "hints/book/hint_parts.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform.h"
#include "state/api/settings.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"
#include "ui/widgets/hints_ui_loader.h"
#include "ui/widgets/widget.h"

#include <algorithm>

namespace Tolbarrows::Game::Hints {

/// The base of a list entry: it only announces its selection.
class SelectableView : public Component, public virtual ISelectableView {
public:
    COMPONENT(SelectableView, Component);

    Ref<RectTransform> GetRectTransform() const override { return Owner().Find<RectTransform>(); }
    void Select() override { OnSelect(); }
    void UnSelect() override { OnUnselect(); }
};

/// A list entry of the hint book: its name, icon, selection look and completed mark.
class HintSelectableView : public SelectableView, public virtual ISelectableHintView {
protected:
    Ref<Text> nameText;
    Ref<Button> button;
    Ref<SceneObject> selectedGraphics;
    Ref<SceneObject> completedIcon;
    Ref<Image> icon;
    Ref<IHintData> data;

public:
    COMPONENT(HintSelectableView, SelectableView, FIELD(nameText), FIELD(button), FIELD(selectedGraphics),
              FIELD(completedIcon), FIELD(icon));

    Ref<IHintData> Data() const override { return data; }
    void SetData(Ref<IHintData> entry) override { data = entry; }
    // Changes the entry's own look first and then tells the book, whose handler unselects the
    // previous entry and fills the page. Unless something listens to `OnSelectHintView`, just the
    // look changes, so the book must be listening before it selects an entry from code.
    void Select() override {
        OnSelect();
        if (selectedGraphics)
            selectedGraphics->SetActive(true);
        OnSelectHintView(Ref<ISelectableHintView>(this));
    }
    // Raises no `OnSelectHintView`, so the book can call this from its selection handler without
    // setting that handler off again.
    void UnSelect() override {
        OnUnselect();
        if (selectedGraphics)
            selectedGraphics->SetActive(false);
    }
    void SetCompleted() override {
        if (completedIcon)
            completedIcon->SetActive(true);
    }

protected:
    void Awake() override {
        // A press takes the same path as a selection from code. `Select` is virtual, so a puzzle
        // entry's override runs here too.
        if (button)
            button->onClick.Subscribe(this, [this] { Select(); });
    }
    void OnDestroy() override {
        if (button)
            button->onClick.Clear();
    }

    // The asset's name serves as a localisation key and goes to the `LocalizedText` on the name
    // text's object. With no such component there, the text stays as it is.
    void Show(const IAssetData& asset) {
        if (icon)
            icon->SetSprite(asset.Icon());
        if (nameText)
            if (const Ref<LocalizedText> localized = nameText->Owner().Find<LocalizedText>())
                localized->SetTerm(asset.Name());
    }
};

class HintItemView final : public HintSelectableView, public virtual IHintItemView, public virtual IHintDataView {
    Ref<IHintItemData> itemData;

public:
    COMPONENT(HintItemView, HintSelectableView);

    Ref<IHintItemData> ItemData() const override { return itemData; }
    // The entry must be an item's page with its asset set, as both are used at once for the icon
    // and the name. `SetData` then keeps the same entry in its general form, which is what the
    // book hands to the page.
    void Initialize(Ref<IHintData> entry) override {
        itemData = entry.As<IHintItemData>();
        Show(*itemData->ItemData());
        SetData(entry);
    }
    Ref<ISelectableHintView> Selectable() override { return this; }
};

class HintPuzleView final : public HintSelectableView, public virtual IHintPuzleView, public virtual IHintDataView {
    Ref<IHintPuzleData> puzleData;

public:
    COMPONENT(HintPuzleView, HintSelectableView);

    Ref<IHintPuzleData> PuzleData() const override { return puzleData; }
    // Needs a puzzle's page with its asset set, for the same reason as the item entry.
    void Initialize(Ref<IHintData> entry) override {
        puzleData = entry.As<IHintPuzleData>();
        Show(*puzleData->PuzleData());
        SetData(entry);
    }
    Ref<ISelectableHintView> Selectable() override { return this; }
    void Select() override {
        HintSelectableView::Select();
        Log::Info("Selected Puzle : " + (puzleData ? puzleData->PuzleData()->Name() : std::string()));
    }
    void UnSelect() override {
        HintSelectableView::UnSelect();
        Log::Info("Unselected Puzle : " + (puzleData ? puzleData->PuzleData()->Name() : std::string()));
    }
};

/// What both pages share: the parts that every entry has, and the requests passed on with the element's name.
class HintPageBase : public ::Tolbarrows::Views::View, public virtual IHintModule {
protected:
    Ref<HintTextView> descriptionView;
    Ref<HintImagesView> locationsView;
    Ref<HintCheatView> cheatView;
    Ref<HintRadarView> radarView;
    Ref<HintRadarView> advancedRadarView;
    Ref<ILocalizationService> locService;
    // The item or puzzle on the page, set by `UpdateData` and sent along with each request. While
    // it is empty, power-up and radar requests are dropped.
    std::string currentHintElementName;

public:
    COMPONENT(HintPageBase, View, FIELD(descriptionView), FIELD(locationsView), FIELD(cheatView), FIELD(radarView),
              FIELD(advancedRadarView), SERVICE(locService));

    Ref<::Tolbarrows::Views::IWindow> View() override { return this; }

protected:
    void Awake() override {
        View::Awake();
        // The advanced radar is missing from this list because its unlock has a handler of its own
        // further down. Adding it here would raise `Dirty` twice for one unlock.
        for (const Ref<UnlockableHintContentView>& part :
             {Ref<UnlockableHintContentView>(descriptionView), Ref<UnlockableHintContentView>(locationsView),
              Ref<UnlockableHintContentView>(cheatView), Ref<UnlockableHintContentView>(radarView)})
            if (part)
                part->OnClickUnlockEvent.Subscribe(this, &HintPageBase::Dirty);
        if (cheatView)
            cheatView->OnCheatRequested.Subscribe(this, [this] {
                if (!currentHintElementName.empty())
                    OnCheatRequested(currentHintElementName);
            });
        if (radarView)
            radarView->OnRadarRequested.Subscribe(this, [this](bool on) {
                // Filling the page can make the radar part ask for a change by itself. Passing
                // that on would overwrite the player's setting, so requests made during filling
                // stop here.
                if (!currentHintElementName.empty() && !fillingRadars)
                    OnRadarRequested(currentHintElementName, on);
            });
        if (advancedRadarView) {
            advancedRadarView->OnRadarRequested.Subscribe(this, [this](bool on) {
                if (!currentHintElementName.empty() && !fillingRadars)
                    OnAdvancedRadarRequested(currentHintElementName, on);
            });
            // Unlocking the advanced radar first stops and disables the plain one, and then
            // reports the change like the other parts do.
            advancedRadarView->OnClickUnlockEvent.Subscribe(this, [this] {
                if (radarView)
                    radarView->StopAndDisable();
                Dirty();
            });
        }
    }

    void OnDestroy() override {
        // Here the advanced radar can stand in the list with the rest, since `UnsubscribeAll`
        // drops whichever handler this page put on the event.
        for (const Ref<UnlockableHintContentView>& part :
             {Ref<UnlockableHintContentView>(descriptionView), Ref<UnlockableHintContentView>(locationsView),
              Ref<UnlockableHintContentView>(cheatView), Ref<UnlockableHintContentView>(radarView),
              Ref<UnlockableHintContentView>(advancedRadarView)})
            if (part)
                part->OnClickUnlockEvent.UnsubscribeAll(this);
        if (cheatView)
            cheatView->OnCheatRequested.UnsubscribeAll(this);
        if (radarView)
            radarView->OnRadarRequested.UnsubscribeAll(this);
        if (advancedRadarView)
            advancedRadarView->OnRadarRequested.UnsubscribeAll(this);
    }

    // Tells the book that a part was unlocked, upon which it checks whether the selected entry is
    // now complete.
    void Dirty() { OnGetDirtyEvent(); }

    // True just while `FillCommonParts` fills the two radar parts; both radar request handlers
    // test it.
    bool fillingRadars = false;

    // Power-up, radars, description and locations, as both pages fill them.
    void FillCommonParts(const Ref<IHintData>& entry, const IAssetData& asset,
                         const List<Ref<ISpawnLocationData>>& locations) {
        // One flag of the asset decides over the power-up and both radars: without it their
        // objects are hidden and left unfilled.
        const bool cheats = asset.HasCheats();
        if (cheatView) {
            cheatView->Owner().SetActive(cheats);
            if (cheats)
                cheatView->Initialize(entry);
        }
        // A bought radar's part sets itself off as it is filled; the radar itself is left as the player set it, and
        // the part then shows that, so that opening or refreshing the book never switches a radar off.
        fillingRadars = true;
        // Take a bought radar that is switched on. Filling its part raises a request for off, the
        // guard drops it, the setting stays true, and the part is then drawn as on.
        FillRadar(radarView, entry, cheats, settings->RadarEnable());
        FillRadar(advancedRadarView, entry, cheats, settings->AdvancedRadarEnable());
        fillingRadars = false;
        if (descriptionView) {
            descriptionView->Initialize(entry);
            // The text goes in already translated, unlike a list entry's name, which is handed
            // over as a key.
            descriptionView->SetText(locService->GetLocalizedText(asset.Description()));
        }
        if (locationsView) {
            locationsView->Owner().SetActive(!locations.Empty());
            if (!locations.Empty()) {
                List<Ref<Sprite>> icons;
                List<std::string> names;
                for (const Ref<ISpawnLocationData>& location : locations) {
                    // An empty location still takes a place in both lists, so that icon and name
                    // with the same index belong together. Three places with the second one empty
                    // give three icons and three names, the second being null and an empty string.
                    icons.Add(location ? location->Icon() : nullptr);
                    names.Add(location ? location->LocationName() : std::string());
                }
                locationsView->Initialize(entry);
                locationsView->SetIcons(icons);
                locationsView->SetNames(names);
            }
        }
    }

private:
    static void FillRadar(const Ref<HintRadarView>& radar, const Ref<IHintData>& entry, bool cheats, bool enabled) {
        if (!radar)
            return;
        radar->Owner().SetActive(cheats);
        if (!cheats)
            return;
        // The order matters: filling may set the part to off, so the real state has to be drawn
        // afterwards.
        radar->Initialize(entry);
        radar->UpdateEnableView(enabled);
    }
};

/// The page of an item: its description, places, the puzzles that need it, its power-up and radars.
class HintItemModule final : public HintPageBase, public virtual IHintItemModule {
    Ref<HintPuzlesView> puzlesView;
    Ref<IHintsMediator> mediator;
    Ref<IHintItemData> itemData;

public:
    COMPONENT(HintItemModule, HintPageBase, FIELD(puzlesView), SERVICE(mediator));

    // An item does not list the puzzles that need it, so they are searched for: each puzzle page
    // in the source is asked for its items, which are compared by identity. The source's puzzle
    // list must therefore have been built before an item page is filled.
    void UpdateData(Ref<IHintData> entry) override {
        itemData = entry.As<IHintItemData>();
        const Ref<IItemData> item = itemData->ItemData();
        currentHintElementName = item->Name();
        List<Ref<ISpawnLocationData>> locations;
        for (const ItemSpawnLocationData& place : item->Locations())
            locations.Add(place.Location());
        FillCommonParts(entry, *item, locations);
        if (!puzlesView)
            return;
        List<Ref<IPuzleData>> needing;
        for (const Ref<IHintData>& page : mediator->Source()->Puzles()) {
            const Ref<IPuzleData> puzzle = page.As<IHintPuzleData>()->PuzleData();
            for (const Ref<IItemData>& needed : puzzle->Items())
                if (needed.Get() == item.Get()) {
                    needing.Add(puzzle);
                    // Stops at the first match, so a puzzle that names the item twice is listed
                    // once. If the first puzzle needs a key and a rope, the second a rope, and the
                    // third two of the same key, the key's page lists the first and the third.
                    break;
                }
        }
        // With no puzzle needing the item the part is hidden, and what it held before is not
        // refreshed.
        puzlesView->Owner().SetActive(!needing.Empty());
        if (needing.Empty())
            return;
        puzlesView->Initialize(entry);
        puzlesView->SetPuzles(needing);
    }

protected:
    void Awake() override {
        HintPageBase::Awake();
        if (!puzlesView)
            return;
        puzlesView->OnClickUnlockEvent.Subscribe(this, &HintItemModule::Dirty);
        // A press on a linked puzzle is passed up to the book, which selects that puzzle's entry
        // and thereby moves to the other tab.
        puzlesView->OnClickPuzleEvent.Subscribe(
            this, [this](const Ref<IPuzleData>& puzzle) { OnClickedLinkedPuzleEvent(puzzle); });
    }
    void OnDestroy() override {
        HintPageBase::OnDestroy();
        if (puzlesView) {
            puzlesView->OnClickUnlockEvent.UnsubscribeAll(this);
            puzlesView->OnClickPuzleEvent.UnsubscribeAll(this);
        }
    }
};

/// The page of a puzzle: its description, places, the items and sub-puzzles it needs, its power-up and radars.
class HintPuzleModule final : public HintPageBase, public virtual IHintPuzleModule {
    Ref<HintItemsAndPuzlesView> itemsAndPuzlesView;
    Ref<IHintPuzleData> puzleData;

public:
    COMPONENT(HintPuzleModule, HintPageBase, FIELD(itemsAndPuzlesView));

    // No search is needed here, since a puzzle names its own items and sub-puzzles.
    void UpdateData(Ref<IHintData> entry) override {
        puzleData = entry.As<IHintPuzleData>();
        const Ref<IPuzleData> puzzle = puzleData->PuzleData();
        Log::Info("Selected Puzle is " + puzzle->Name());
        currentHintElementName = puzzle->Name();
        FillCommonParts(entry, *puzzle, puzzle->Locations());
        if (!itemsAndPuzlesView)
            return;
        const List<Ref<IItemData>> items = puzzle->Items();
        const List<Ref<IPuzleData>> puzzles = puzzle->Puzles();
        // One filled list is enough to show the part: no items and two sub-puzzles still give a
        // visible part, with an empty item list passed along.
        const bool any = !items.Empty() || !puzzles.Empty();
        itemsAndPuzlesView->Owner().SetActive(any);
        if (!any)
            return;
        itemsAndPuzlesView->Initialize(entry);
        itemsAndPuzlesView->SetData(items, puzzles);
    }

protected:
    void Awake() override {
        HintPageBase::Awake();
        if (!itemsAndPuzlesView)
            return;
        itemsAndPuzlesView->OnClickUnlockEvent.Subscribe(this, &HintPuzleModule::Dirty);
        // Items and puzzles are passed up through separate events, because the book looks for
        // their entries in different lists and tabs.
        itemsAndPuzlesView->OnClickItemEvent.Subscribe(
            this, [this](const Ref<IItemData>& item) { OnClickLinkedItemEvent(item); });
        itemsAndPuzlesView->OnClickPuzleEvent.Subscribe(
            this, [this](const Ref<IPuzleData>& puzzle) { OnClickLinkedPuzleEvent(puzzle); });
    }
    void OnDestroy() override {
        HintPageBase::OnDestroy();
        if (itemsAndPuzlesView) {
            itemsAndPuzlesView->OnClickUnlockEvent.UnsubscribeAll(this);
            itemsAndPuzlesView->OnClickItemEvent.UnsubscribeAll(this);
            itemsAndPuzlesView->OnClickPuzleEvent.UnsubscribeAll(this);
        }
    }
};

/// The hint book: a puzzles tab (0) and an items tab (1), and the page of the selected entry. During play it pauses
/// the game while it is open. The data must hold at least one puzzle, which is selected first.
class HintsUIView final : public ::Tolbarrows::Views::View, public virtual IHintsUIView, public virtual IRadarListener {
    Ref<Button> closeButton;
    Ref<UI::Widgets::OptionSelectionWidget> optionsWidget;
    Ref<UI::Utilities::HintsUILoader> hintsLoader;
    Ref<HintItemModule> itemModule;
    Ref<HintPuzleModule> puzleModule;
    Ref<Image> characterIcon;
    Ref<IGameRestarter> gameRestarter;
    Ref<IHintsMediator> mediator;
    Ref<ICancellationTokenProvider> ctProvider;
    // In the order of the tabs: the puzzle page at 0, the item page at 1.
    List<Ref<IHintModule>> modules;
    // The page on display, empty until the first `RefreshPage`. The book listens to the power-up
    // and radar requests of this page and not of the other.
    Ref<IHintModule> selectedModule;
    Ref<ISelectableHintView> selectedItem;
    // The entry last chosen in each tab, to which `FollowTab` returns. Both are empty until a
    // choice is made there.
    Ref<ISelectableHintView> lastItemEntry;
    Ref<ISelectableHintView> lastPuzzleEntry;

public:
    COMPONENT(HintsUIView, View, FIELD(closeButton), FIELD(optionsWidget), FIELD(hintsLoader), FIELD(itemModule),
              FIELD(puzleModule), FIELD(characterIcon), SERVICE(gameRestarter), SERVICE(mediator), SERVICE(ctProvider));

    List<Ref<IHintModule>> Modules() const override { return modules; }
    Ref<IHintModule> SelectedModule() const override { return selectedModule; }
    Ref<ISelectableHintView> SelectedItem() const { return selectedItem; }

    // The book may open before the entry is reached, as `SelectLinked` waits after a change of
    // tab. The page then shows that tab's remembered or first entry for a moment and is filled
    // again once the item is selected. If the book is already open, the selection alone takes
    // effect.
    void SelectItemAndShow(Ref<IItemData> item) override {
        SelectItem(item);
        Detach(Show(ctProvider->GetToken()));
    }
    void SelectPuzleAndShow(Ref<IPuzleData> puzzle) override {
        SelectPuzle(puzzle);
        Detach(Show(ctProvider->GetToken()));
    }
    void SelectItem(Ref<IItemData> item) override { Detach(SelectLinked(this, item, nullptr)); }
    void SelectPuzle(Ref<IPuzleData> puzzle) override { Detach(SelectLinked(this, nullptr, puzzle)); }

    void Init() override {
        modules = {Ref<IHintModule>(puzleModule), Ref<IHintModule>(itemModule)};
        puzleModule->OnGetDirtyEvent.Subscribe(this, &HintsUIView::CheckCompleted);
        itemModule->OnGetDirtyEvent.Subscribe(this, &HintsUIView::CheckCompleted);
        itemModule->OnClickedLinkedPuzleEvent.Subscribe(this, &HintsUIView::SelectPuzle);
        puzleModule->OnClickLinkedItemEvent.Subscribe(this, &HintsUIView::SelectItem);
        puzleModule->OnClickLinkedPuzleEvent.Subscribe(this, &HintsUIView::SelectPuzle);
        // Builds the entry lists that the rest of `Init` walks through, so it must precede the
        // loops.
        hintsLoader->Initialize(mediator->Source());
        for (const Ref<IHintItemView>& entry : hintsLoader->ItemViews)
            if (mediator->SaveLoad()->IsCompleted(entry.As<ISelectableHintView>()))
                entry.As<ISelectableHintView>()->SetCompleted();
        for (const Ref<IHintPuzleView>& entry : hintsLoader->PuzlesViews)
            if (mediator->SaveLoad()->IsCompleted(entry.As<ISelectableHintView>()))
                entry.As<ISelectableHintView>()->SetCompleted();
        // Chosen while `selectedItem` is still empty, so that `FollowTab`, if it is reached, has
        // nothing to compare and returns.
        ChooseTab(0);
        if (hintsLoader->PuzlesViews.Empty())
            return;
        // Set before the call to `Select`, so that `OnEntryClicked` takes it for a repeat and
        // returns. The entry gets its selected look, while its page waits for `RefreshPage` when
        // the book is shown.
        selectedItem = hintsLoader->PuzlesViews.First().As<ISelectableHintView>();
        selectedItem->Select();
    }

    // A book already open is left as it is, as every view is: its own key, pressed to shut it, also reaches the
    // player's hint input, and filling the page again would switch off the radar bought on it.
    Task<> Show(CancellationToken token) override {
        if (Visible())
            co_return;
        Log::Info("Show hints view!");
        // Started without waiting for it, so opening the book does not depend on when the pause is
        // done. `Resume` tests the same condition before it lifts the pause.
        if (settings->IsPlaying())
            Detach(pauseController->PauseGame(false, token));
        co_await View::Show(token);
        // Fills the page on each opening, which also brings in radar settings that changed while
        // the book was closed. On the first opening it is what chooses and shows a page at all.
        RefreshPage();
    }
    using View::Show;

protected:
    void Start() override {
        View::Start();
        closeButton->onClick.Subscribe(this, &HintsUIView::Close);
        optionsWidget->OnUpdateValue.Subscribe(this, &HintsUIView::UpdateTabs);
        gameRestarter->OnEndGame.Subscribe(this, [] {});
    }

    void OnDestroy() override {
        if (closeButton)
            closeButton->onClick.UnsubscribeAll(this);
        if (optionsWidget)
            optionsWidget->OnUpdateValue.UnsubscribeAll(this);
        gameRestarter->OnEndGame.UnsubscribeAll(this);
        // Goes over both pages whichever one is selected: completion events are connected to both,
        // requests to the selected one.
        for (const Ref<IHintModule>& module : {Ref<IHintModule>(itemModule), Ref<IHintModule>(puzleModule)})
            if (module) {
                module->OnGetDirtyEvent.UnsubscribeAll(this);
                module->OnCheatRequested.UnsubscribeAll(this);
                module->OnRadarRequested.UnsubscribeAll(this);
                module->OnAdvancedRadarRequested.UnsubscribeAll(this);
            }
        if (itemModule)
            itemModule->OnClickedLinkedPuzleEvent.UnsubscribeAll(this);
        if (puzleModule) {
            puzleModule->OnClickLinkedItemEvent.UnsubscribeAll(this);
            puzleModule->OnClickLinkedPuzleEvent.UnsubscribeAll(this);
        }
        if (hintsLoader) {
            for (const Ref<IHintItemView>& entry : hintsLoader->ItemViews)
                if (const Ref<ISelectableHintView> selectable = entry.As<ISelectableHintView>())
                    selectable->OnSelectHintView.UnsubscribeAll(this);
            for (const Ref<IHintPuzleView>& entry : hintsLoader->PuzlesViews)
                if (const Ref<ISelectableHintView> selectable = entry.As<ISelectableHintView>())
                    selectable->OnSelectHintView.UnsubscribeAll(this);
        }
    }

private:
    // As a press of the tab's option does; the widget hears its options only once it has run.
    void ChooseTab(int position) { optionsWidget->OnOptionSelected(optionsWidget->GetOption(position)->OptionValue()); }

    // Only the entries of the shown tab react to presses.
    void UpdateTabs() {
        // The tab's option value tells the lists apart: 1 stands for items, and another value is
        // treated as puzzles.
        const bool items = optionsWidget->GetInt() == 1;
        for (const Ref<IHintItemView>& entry : hintsLoader->ItemViews)
            Listen(entry.As<ISelectableHintView>(), items);
        for (const Ref<IHintPuzleView>& entry : hintsLoader->PuzlesViews)
            Listen(entry.As<ISelectableHintView>(), !items);
        // Must follow the `Listen` calls. `FollowTab` selects an entry of the new tab, and without
        // a listener on it the entry would light up while `selectedItem` and the page stayed with
        // the old one.
        FollowTab(items);
    }

    // The page always belongs to the tab in view: after a change of tab it shows the entry chosen there last, or the
    // tab's first, never the other tab's.
    void FollowTab(bool items) {
        // Returns when the selected entry already belongs to the tab. With a puzzle selected the
        // cast gives false: tab 0 also gives false and nothing happens, tab 1 gives true and an
        // item is looked for.
        if (!selectedItem || static_cast<bool>(selectedItem.As<IHintItemView>()) == items)
            return;
        Ref<ISelectableHintView> entry = items ? lastItemEntry : lastPuzzleEntry;
        // For a tab in which nothing was chosen yet. The puzzle that `Init` selects is not
        // remembered in `lastPuzzleEntry`, but it is the first of its list, so coming back to the
        // puzzles finds it here.
        if (!entry && items && !hintsLoader->ItemViews.Empty())
            entry = hintsLoader->ItemViews.First().As<ISelectableHintView>();
        if (!entry && !items && !hintsLoader->PuzlesViews.Empty())
            entry = hintsLoader->PuzlesViews.First().As<ISelectableHintView>();
        if (entry)
            entry->Select();
    }

    void Listen(const Ref<ISelectableHintView>& entry, bool on) {
        // Removed first in either case, so that updating the same tab twice leaves one
        // subscription and a press is handled once.
        entry->OnSelectHintView.Unsubscribe(this, &HintsUIView::OnEntryClicked);
        if (on)
            entry->OnSelectHintView.Subscribe(this, &HintsUIView::OnEntryClicked);
    }

    void OnEntryClicked(Ref<ISelectableHintView> clicked) {
        // Repeats end here, which keeps the page from being filled again for the entry it already
        // shows.
        if (clicked.Get() == selectedItem.Get())
            return;
        if (selectedItem)
            selectedItem->UnSelect();
        selectedItem = clicked;
        (clicked.As<IHintItemView>() ? lastItemEntry : lastPuzzleEntry) = clicked;
        RefreshPage();
    }

    void RefreshPage() {
        if (!selectedItem)
            return;
        const Ref<IHintModule> target =
            selectedItem.As<IHintItemView>() ? Ref<IHintModule>(itemModule) : Ref<IHintModule>(puzleModule);
        // Pages are swapped when the kind of entry changes. Going from one puzzle to another skips
        // this block and just refills the page, with its subscriptions left in place.
        if (target.Get() != selectedModule.Get()) {
            if (selectedModule) {
                Detach(selectedModule->View()->Hide(CancellationToken{}));
                // The requests move from the old page to the new one, so that coming back to a
                // page later does not subscribe to it a second time.
                selectedModule->OnCheatRequested.Unsubscribe(this, &HintsUIView::OnCheatRequested);
                selectedModule->OnRadarRequested.Unsubscribe(this, &HintsUIView::OnRadarRequested);
                selectedModule->OnAdvancedRadarRequested.Unsubscribe(this, &HintsUIView::OnAdvancedRadarRequested);
            }
            selectedModule = target;
            selectedModule->OnCheatRequested.Subscribe(this, &HintsUIView::OnCheatRequested);
            selectedModule->OnRadarRequested.Subscribe(this, &HintsUIView::OnRadarRequested);
            selectedModule->OnAdvancedRadarRequested.Subscribe(this, &HintsUIView::OnAdvancedRadarRequested);
            Detach(selectedModule->View()->Show(CancellationToken{}));
        }
        selectedModule->UpdateData(selectedItem->Data());
        if (const Ref<IPlayableCharacterDataAsset> character = selectedItem->Data()->Character())
            if (characterIcon) {
                characterIcon->SetSprite(character->CharacterSprite());
                characterIcon->Owner().SetActive(true);
            }
    }

    void Close() {
        // Announced before the view starts to hide. Unlike the path of a power-up, closing does
        // not wait for the hiding to end before it resumes the game.
        OnCloseHintsViewActionBegin();
        Detach(Hide(ctProvider->GetToken()));
        Resume();
    }

    void Resume() {
        if (settings->IsPlaying())
            pauseController->UnpauseGame(true);
    }

    void OnCheatRequested(std::string name) { Detach(CheatAfterHide(this, std::move(name))); }

    // Static, with the view and the name passed by value, so that both stay usable across the
    // wait. The power-up is announced once the book is hidden, and the game resumes after that. If
    // the view is gone by then, neither happens.
    static Task<> CheatAfterHide(Ref<HintsUIView> self, std::string name) {
        self->OnCloseHintsViewActionBegin();
        co_await self->Hide(self->ctProvider->GetToken());
        if (!self)
            co_return;
        self->OnCheat(name);
        self->Resume();
    }

    void OnRadarRequested(std::string name, bool on) {
        // Stored before the event is raised, so that listeners and the next filling of the page
        // find the new state. The advanced radar has a setting of its own, written in the same
        // order.
        settings->SetRadarEnable(on);
        OnRadar(name, on);
    }

    void OnAdvancedRadarRequested(std::string name, bool on) {
        settings->SetAdvancedRadarEnable(on);
        OnAdvancedRadar(name, on);
    }

    // Looking at the selected entry is enough, as the unlock that leads here was made on its page.
    void CheckCompleted() {
        if (mediator->SaveLoad()->IsCompleted(selectedItem))
            selectedItem->SetCompleted();
    }

    // Takes either an item or a puzzle, the other being null; the item, if given, decides the list
    // and the tab. Entries are matched by the identity of their asset, and an asset without an
    // entry in the book changes nothing.
    static Task<> SelectLinked(Ref<HintsUIView> self, Ref<IItemData> item, Ref<IPuzleData> puzzle) {
        Ref<ISelectableHintView> entry;
        std::string name;
        if (item) {
            for (const Ref<IHintItemView>& view : self->hintsLoader->ItemViews)
                if (view->ItemData()->ItemData().Get() == item.Get()) {
                    entry = view.As<ISelectableHintView>();
                    break;
                }
        } else {
            for (const Ref<IHintPuzleView>& view : self->hintsLoader->PuzlesViews)
                if (view->PuzleData()->PuzleData().Get() == puzzle.Get()) {
                    entry = view.As<ISelectableHintView>();
                    break;
                }
        }
        if (!entry)
            co_return;
        const int tab = item ? 1 : 0;
        if (self->optionsWidget->GetInt() != tab) {
            // The tab has to change first, because entries of a hidden tab have no listener and
            // selecting one would leave the page as it was.
            self->ChooseTab(tab);
            // Measured in real time, as the book may have paused the game. The view or the entry
            // can be destroyed meanwhile, hence the test after it.
            co_await Wait::RealSeconds(0.1);
            if (!self || !entry)
                co_return;
        }
        Log::Info(item ? "Select item " + item->Name() : "Select puzle " + puzzle->Name());
        // If the change of tab has already landed on this entry, the book ignores the repeat, and
        // the list is still scrolled to it.
        entry->Select();
        self->Centre(entry);
    }

    // Scrolls the list so that the entry lies in the middle of the viewport, or as near to it as
    // the ends of the list allow. It has to run after the selection, since `selectedModule` tells
    // which of the two lists to scroll.
    void Centre(const Ref<ISelectableHintView>& entry) {
        // Brings the layout up to date before corners are measured; right after a change of tab
        // they could otherwise be old ones.
        Canvases::ForceUpdateCanvases();
        const Ref<ScrollRect> scroll = selectedModule.Get() == static_cast<IHintModule*>(itemModule.Get())
                                           ? hintsLoader->itemsConfig.scroll
                                           : hintsLoader->puzlesConfig.scroll;
        if (!scroll || !scroll->Content())
            return;
        const Ref<RectTransform> rect = entry->GetRectTransform();
        const Ref<RectTransform> viewport = scroll->Owner().Find<RectTransform>();
        if (!rect || !viewport)
            return;
        const auto content = scroll->Content()->WorldCorners();
        const auto port = viewport->WorldCorners();
        const auto own = rect->WorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
        const Vector2 entryCentre = (own[0] + own[2]) * 0.5f;
        Vector2 position = scroll->NormalizedPosition();
        const float width = content[2].x - content[0].x;
        const float portWidth = port[2].x - port[0].x;
        // Content no wider than the viewport cannot scroll and would make the divisor zero or
        // negative, so the position is kept. With content from 0 to 1000 and a viewport of 400, an
        // entry centred at 500 gives (500 - 200) / 600 = 0.5, and one at 100 gives a negative
        // value, clamped to 0.
        if (width > portWidth)
            position.x =
                std::clamp((entryCentre.x - content[0].x - portWidth * 0.5f) / (width - portWidth), 0.0f, 1.0f);
        // Screen rows may grow downwards: measure upwards from the content's lower edge either way.
        const float up = content[1].y >= content[0].y ? 1.0f : -1.0f;
        // With rows growing downwards, a lower edge at 800 and an upper edge at 0 make `up` -1 and
        // the height 800. An entry centred at 200 is then 600 above the lower edge, and a viewport
        // of 300 gives (600 - 150) / 500 = 0.9, close to the top.
        const float height = up * (content[1].y - content[0].y);
        const float portHeight = up * (port[1].y - port[0].y);
        if (height > portHeight)
            position.y = std::clamp((up * (entryCentre.y - content[0].y) - portHeight * 0.5f) / (height - portHeight),
                                    0.0f, 1.0f);
        scroll->SetNormalizedPosition(position);
    }
};

} // namespace Tolbarrows::Game::Hints
