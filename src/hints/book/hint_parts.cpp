/*
 * Fills the parts of a hint page, keeps each one locked until a rewarded video has been watched,
 * and passes presses on to the page's listeners. Initialize stores the entry and asks the saver
 * which state applies, then runs the virtual lock or unlock hook. A press on the unlock button
 * goes through CanUnlock and WatchToUnlock to OnUnlocked, which records the unlock and opens the
 * part. Derived parts extend those hooks to fade their holders or to drive the radar. The savers
 * at the end map each kind of part to one flag in the saved record.
 */
#include "hints/book/hint_parts.h"

#include "app/api/item_assets.h"
#include "platform/canvas/canvas.h"
#include "ui/api/popups.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Hints {

namespace {

// Invariant: only ASCII letters change, whatever the machine's locale.
std::string UpperInvariant(std::string text) {
    // Bytes outside a to z pass through untouched, so digits, underscores and UTF-8 sequences
    // survive: "key_1" becomes "KEY_1".
    for (char& character : text)
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    return text;
}

// An empty list counts as achieved, so an entry without required events is not held back.
bool AllAchieved(ICheckableEventsProvider& events, const List<std::string>& names) {
    for (const std::string& name : names)
        if (!events.GetCheckableEvent(name)->Achieved())
            return false;
    return true;
}

// Only holders whose content is active are touched, so a list has to be filled before the lock
// state is applied. A holder activated later keeps whatever alpha it had.
void SetHoldersAlpha(const List<HintHolder>& holders, float alpha) {
    for (const HintHolder& holder : holders)
        if (holder.content && holder.content->ActiveSelf())
            if (const Ref<CanvasGroup> group = holder.content->Find<CanvasGroup>())
                group->SetAlpha(alpha);
}

// Fills the first holders with the elements' icons and a press each, and hides the rest.
template <class Element, class Press>
void FillHolders(List<HintHolder>& holders, const List<Ref<Element>>& elements, Press press) {
    // The loop runs over holders, not elements. With 5 holders and 3 elements, holders 0 to 2 are
    // shown and 3 and 4 hidden; with 7 elements the last two are not shown.
    for (int index = 0; index < holders.Count(); ++index) {
        HintHolder& holder = holders[index];
        const bool used = index < elements.Count();
        if (holder.content)
            holder.content->SetActive(used);
        if (!used)
            continue;
        const Ref<Element> element = elements[index];
        if (holder.spriteHolder)
            holder.spriteHolder->SetSprite(element->Icon());
        if (holder.label)
            holder.label->SetTerm(element->Name());
        if (holder.button) {
            // Holders are reused from fill to fill. Without the clear, one press would also report
            // the elements of earlier fills.
            holder.button->onClick.Clear();
            // Both values are captured by copy because the press comes long after this function's
            // locals are gone.
            holder.button->onClick.Subscribe(holder.button.Get(), [press, element] { press(element); });
        }
    }
}

} // namespace

// Looks the saver up on first need and caches it, so it also works before Awake has run. An empty
// result is not remembered as final: the next call searches again.
Ref<IHintModuleSave> UnlockableHintContentView::SaveModule() const {
    if (!saveModule)
        saveModule = Owner().Find<IHintModuleSave>();
    return saveModule;
}

void UnlockableHintContentView::Awake() {
    saveModule = Owner().Find<IHintModuleSave>();
}

void UnlockableHintContentView::OnDestroy() {
    if (unlockButton)
        unlockButton->onClick.UnsubscribeAll(this);
}

void UnlockableHintContentView::Initialize(Ref<IHintData> entry) {
    data = entry;
    // Both hooks are virtual, so a derived part's fading or radar reset happens within this call.
    if (const Ref<IHintModuleSave> saver = SaveModule(); saver && saver->Unlocked(entry))
        SetContentUnlocked();
    else
        OnLockContent();
}

void UnlockableHintContentView::OnLockContent() {
    if (!unlockButton)
        return;
    unlockButton->Owner().SetActive(true);
    // Removing the handler first keeps it subscribed once however often the page is filled.
    // Otherwise two fills in the locked state would make one press start two videos.
    unlockButton->onClick.Unsubscribe(this, &UnlockableHintContentView::OnClickUnlock);
    unlockButton->onClick.Subscribe(this, &UnlockableHintContentView::OnClickUnlock);
    unlockButton->SetInteractable(adsRVDisplayer->CanDisplayAd(adPlacementName));
}

void UnlockableHintContentView::SetContentUnlocked() {
    if (!unlockButton)
        return;
    unlockButton->Owner().SetActive(false);
    unlockButton->onClick.Unsubscribe(this, &UnlockableHintContentView::OnClickUnlock);
}

// The condition is tested at the press, not at the fill, so events achieved while the page is open
// count at once.
void UnlockableHintContentView::OnClickUnlock() {
    if (CanUnlock())
        OnSuccessClickToUnlock();
    else
        OnFailClickToUnlock();
}

void UnlockableHintContentView::OnSuccessClickToUnlock() {
    // The task is started without waiting, so the click handler returns while the video is still
    // playing.
    Detach(WatchToUnlock(this));
}

Task<> UnlockableHintContentView::WatchToUnlock(Ref<UnlockableHintContentView> self) {
    // A puzzle entry is tried before an item entry. If the entry is neither, the name stays empty
    // and the request goes out with empty info.
    std::string name;
    if (const Ref<IHintPuzleData> puzzle = self->data.As<IHintPuzleData>())
        name = puzzle->PuzleData()->Name();
    else if (const Ref<IHintItemData> item = self->data.As<IHintItemData>())
        name = item->ItemData()->Name();
    Monetization::Ads::AdCachePlacementInfo request;
    request.placementName = self->adPlacementName;
    request.info = UpperInvariant(name);
    // The component may be destroyed while the video runs, which is why self is tested again after
    // this line.
    const bool rewarded = co_await self->adsRVDisplayer->DisplayAd(request);
    // A failed, refused or unfinished video leaves the part locked, and its button can be pressed again.
    if (rewarded && self)
        self->OnUnlocked();
}

void UnlockableHintContentView::OnUnlocked() {
    audioProvider->PlaySound(unlockContentAudioName);
    // The flag has to be set before SaveLocalData is called below, or that save would miss the
    // unlock.
    if (const Ref<IHintModuleSave> saver = SaveModule())
        saver->OnSave(data);
    OnClickUnlockEvent();
    localDataSaver->SaveLocalData();
    SetContentUnlocked();
}

// For required events A and B and forbidding event C, the result is true only with A and B
// achieved and C not. Two empty lists give true.
bool UnlockableHintContentView::CanCheat() {
    for (const std::string& name : data->EventsAchievedToUnlockCheat())
        if (!checkableEventsProvider->GetCheckableEvent(name)->Achieved())
            return false;
    for (const std::string& name : data->EventsNotAchievedToUnlockCheat())
        if (checkableEventsProvider->GetCheckableEvent(name)->Achieved())
            return false;
    return true;
}

// Looks for the popup among the canvas root's game views; if there is none, nothing is shown and
// the press has no visible effect.
void UnlockableHintContentView::ShowBlockedMessage(Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot,
                                                   Ref<ICancellationTokenProvider> ctProvider, std::string messageKey) {
    if (const Ref<::Tolbarrows::Views::IPopupAcceptMessageView> popup =
            UI::Utilities::ViewExtensions::GetFirstViewOfType<::Tolbarrows::Views::IPopupAcceptMessageView>(
                canvasRoot->GameViews()))
        Detach(popup->ShowAndWaitToAccept(List<std::string>{messageKey}, ctProvider->GetToken()));
}

void HintTextView::SetText(std::string text) {
    if (textMesh)
        textMesh->SetText(std::move(text));
}

void HintImagesView::SetIcons(List<Ref<Sprite>> sprites) {
    for (int index = 0; index < images.Count(); ++index) {
        const bool used = index < sprites.Count();
        if (images[index].content)
            images[index].content->SetActive(used);
        if (used && images[index].spriteHolder)
            images[index].spriteHolder->SetSprite(sprites[index]);
    }
}

// Stops at the shorter of the two lists. Holders beyond the last term keep their earlier label,
// and visibility is left to SetIcons.
void HintImagesView::SetNames(List<std::string> terms) {
    for (int index = 0; index < images.Count() && index < terms.Count(); ++index)
        if (images[index].label)
            images[index].label->SetTerm(terms[index]);
}

void HintImagesView::OnLockContent() {
    UnlockableHintContentView::OnLockContent();
    // Runs even when there is no unlock button, since the base's early return ends only the base
    // method. The contents stay active and are merely transparent.
    SetHoldersAlpha(images, 0);
}

void HintImagesView::SetContentUnlocked() {
    UnlockableHintContentView::SetContentUnlocked();
    SetHoldersAlpha(images, 1);
}

void HintPuzlesView::SetPuzles(List<Ref<IPuzleData>> puzzles) {
    // The handler can outlive the view, so it holds a reference and tests it at each press.
    FillHolders(puzleHolders, puzzles, [self = Ref<HintPuzlesView>(this)](const Ref<IPuzleData>& puzzle) {
        if (!self)
            return;
        self->audioProvider->PlaySound(self->clickedPuzleSoundName);
        self->OnClickPuzleEvent(puzzle);
    });
}

void HintPuzlesView::OnLockContent() {
    UnlockableHintContentView::OnLockContent();
    SetHoldersAlpha(puzleHolders, 0);
}

void HintPuzlesView::SetContentUnlocked() {
    UnlockableHintContentView::SetContentUnlocked();
    SetHoldersAlpha(puzleHolders, 1);
}

// Replaces everything on the holders, puzzles included. To show both kinds, call SetData once;
// SetItems followed by SetPuzles leaves only the puzzles.
void HintItemsAndPuzlesView::SetItems(List<Ref<IItemData>> items) {
    SetData(std::move(items), {});
}

void HintItemsAndPuzlesView::SetPuzles(List<Ref<IPuzleData>> puzzles) {
    SetData({}, std::move(puzzles));
}

// Only finds a holder and does not reserve it: the caller must set busy before asking again, or it
// gets the same one. Returns null when all are taken.
HintHolder* HintItemsAndPuzlesView::FreeHolder() {
    for (HintHolder& holder : itemHolders)
        if (!holder.busy)
            return &holder;
    return nullptr;
}

// Items take holders first and puzzles what is left. With 6 holders, 4 items and 3 puzzles, the
// items use 0 to 3, two puzzles use 4 and 5, and the third is dropped.
void HintItemsAndPuzlesView::SetData(List<Ref<IItemData>> items, List<Ref<IPuzleData>> puzzles) {
    // The busy marks last from the previous fill; without this reset a second fill would find
    // those holders taken.
    for (HintHolder& holder : itemHolders)
        holder.busy = false;
    const Ref<HintItemsAndPuzlesView> self = this;
    // Takes the common IAssetData interface, so one routine serves both kinds and only the press
    // differs.
    const auto place = [this](const Ref<IAssetData>& element, std::function<void()> press) {
        HintHolder* holder = FreeHolder();
        if (!holder)
            return;
        holder->busy = true;
        if (holder->content)
            holder->content->SetActive(true);
        if (holder->spriteHolder)
            holder->spriteHolder->SetSprite(element->Icon());
        if (holder->label)
            holder->label->SetTerm(element->Name());
        if (holder->button) {
            holder->button->onClick.Clear();
            holder->button->onClick.Subscribe(holder->button.Get(), std::move(press));
        }
    };
    for (const Ref<IItemData>& item : items)
        place(item, [self, item] {
            if (!self)
                return;
            self->audioProvider->PlaySound(self->clickedItemSoundName);
            self->OnClickItemEvent(item);
        });
    for (const Ref<IPuzleData>& puzzle : puzzles)
        place(puzzle, [self, puzzle] {
            if (!self)
                return;
            self->audioProvider->PlaySound(self->clickedItemSoundName);
            self->OnClickPuzleEvent(puzzle);
        });
    // Must come after both loops, as only then is it known which holders stayed free.
    for (const HintHolder& holder : itemHolders)
        if (!holder.busy && holder.content)
            holder.content->SetActive(false);
}

void HintItemsView::SetItems(List<Ref<IItemData>> items) {
    FillHolders(itemHolders, items, [self = Ref<HintItemsView>(this)](const Ref<IItemData>& item) {
        if (!self)
            return;
        self->audioProvider->PlaySound(self->clickedItemSoundName);
        self->OnClickItemEvent(item);
    });
}

void HintCheatView::Awake() {
    UnlockableHintContentView::Awake();
    if (cheatButton)
        cheatButton->onClick.Subscribe(this, &HintCheatView::OnCheatClicked);
}

void HintCheatView::OnDestroy() {
    UnlockableHintContentView::OnDestroy();
    // Clears every listener of this button, whereas the base removes only its own from the unlock
    // button.
    if (cheatButton)
        cheatButton->onClick.Clear();
}

void HintCheatView::OnFailClickToUnlock() {
    ShowBlockedMessage(canvasRoot, ctProvider, textElementTempBlocked);
}

void HintCheatView::OnCheatClicked() {
    // The gates are tested on each press, even after the unlock, so a part already opened can
    // still answer with the blocked message.
    if (CanUnlock())
        OnCheatRequested();
    else
        ShowBlockedMessage(canvasRoot, ctProvider, textElementTempBlocked);
}

void HintRadarView::Awake() {
    UnlockableHintContentView::Awake();
    if (radarCheckbox)
        radarCheckbox->OnClickCheckboxEvent.Subscribe(this, &HintRadarView::ToggleRadar);
}

void HintRadarView::OnDestroy() {
    UnlockableHintContentView::OnDestroy();
    if (radarCheckbox)
        radarCheckbox->OnClickCheckboxEvent.UnsubscribeAll(this);
}

void HintRadarView::Initialize(Ref<IHintData> entry) {
    UnlockableHintContentView::Initialize(entry);
    // Has to follow the base call, which decides whether the unlock button is active. The checkbox
    // takes its place: hidden while that button is visible, shown otherwise, also when there is no
    // button.
    if (radarCheckbox)
        radarCheckbox->Owner().SetActive(!(unlockButton && unlockButton->Owner().ActiveInHierarchy()));
}

// Reads the entry without a null test, so data must be set first; ToggleRadar checks this before
// calling.
bool HintRadarView::CanUnlock() {
    return CanCheat() && AllAchieved(*checkableEventsProvider, data->EventsToUnlockRadar());
}

void HintRadarView::OnFailClickToUnlock() {
    ShowBlockedMessage(canvasRoot, ctProvider, textElementTempBlocked);
}

// Also runs when an already unlocked page is filled, so each such fill starts with the radar
// switched off.
void HintRadarView::SetContentUnlocked() {
    UnlockableHintContentView::SetContentUnlocked();
    UpdateEnableView(false);
    OnRadarRequested(false);
}

void HintRadarView::OnUnlocked() {
    Detach(SwitchOnAfterUnlock(this));
}

Task<> HintRadarView::SwitchOnAfterUnlock(Ref<HintRadarView> self) {
    // The qualified call runs the base version; a virtual call would come back to this class's
    // OnUnlocked and start the task again. Through SetContentUnlocked it leaves the checkbox off.
    self->UnlockableHintContentView::OnUnlocked();
    if (self->radarCheckbox)
        self->radarCheckbox->Owner().SetActive(true);
    co_await Wait::RealSeconds(0.3);
    // Since the checkbox is off by now, the toggle tries to switch the radar on. It checks the
    // gates again, so it may show a message instead.
    if (self)
        self->ToggleRadar();
}

// Changes only the checkbox. Callers raise OnRadarRequested themselves to make the radar follow.
void HintRadarView::UpdateEnableView(bool check) {
    Log::Info(check ? "Enable check" : "Disable check");
    if (!radarCheckbox)
        return;
    if (check)
        radarCheckbox->SetEnable();
    else
        radarCheckbox->SetDisable();
}

void HintRadarView::StopAndDisable() {
    UpdateEnableView(false);
    OnRadarRequested(false);
}

// Passes when the entry has no character, or the character names no event; otherwise that event
// must be achieved.
bool HintRadarView::PlayingCharacter() {
    const Ref<IPlayableCharacterDataAsset> character = data ? data->Character() : nullptr;
    return !character || character->PlayingWithCharacterEvent().empty() ||
           checkableEventsProvider->GetCheckableEvent(character->PlayingWithCharacterEvent())->Achieved();
}

void HintRadarView::ToggleRadar() {
    if (!radarCheckbox || !data)
        return;
    const bool on = radarCheckbox->GetBool();
    const bool playing = PlayingCharacter();
    const bool allowed = playing && CanUnlock();
    // Switching off is possible even when the gates are closed; switching on needs allowed. On
    // gives off, off and allowed gives on, and off and not allowed falls through to the message.
    if (on || allowed) {
        UpdateEnableView(!on && allowed);
        // Reads the checkbox again after the update, so the request carries the new state, not the
        // one stored in on.
        OnRadarRequested(radarCheckbox->GetBool());
        return;
    }
    // The character message comes first: the gates' message appears only if the character
    // condition holds.
    ShowBlockedMessage(canvasRoot, ctProvider, playing ? textElementTempBlocked : "ingame_msg_character_block");
}

// The twelve savers: each owns one flag of an item's or a puzzle's entry in the record.
template <bool HintSaveItemInfo::* Flag>
class SaveHintItemModule : public SaveHintModuleBase {
protected:
    Ref<IHintsMediator> hintsMediator;

public:
    // Sets the flag in the record in memory only; OnUnlocked calls the local save afterwards.
    void OnSave(Ref<IHintData> entry) override { Info(entry).*Flag = true; }
    bool Unlocked(Ref<IHintData> entry) override { return Info(entry).*Flag; }

private:
    // Returns a reference so that OnSave changes the stored info itself. The entry must be an item
    // entry, as the cast is used without a test.
    HintSaveItemInfo& Info(const Ref<IHintData>& entry) {
        return hintsMediator->SaveLoad()->GetItem(entry.As<IHintItemData>()->ItemData()).As<HintSaveItemData>()->info;
    }
};

// The puzzle counterpart: the same scheme over HintSavePuzleInfo, for puzzle entries only.
template <bool HintSavePuzleInfo::* Flag>
class SaveHintPuzleModule : public SaveHintModuleBase {
protected:
    Ref<IHintsMediator> hintsMediator;

public:
    void OnSave(Ref<IHintData> entry) override { Info(entry).*Flag = true; }
    bool Unlocked(Ref<IHintData> entry) override { return Info(entry).*Flag; }

private:
    HintSavePuzleInfo& Info(const Ref<IHintData>& entry) {
        return hintsMediator->SaveLoad()
            ->GetPuzle(entry.As<IHintPuzleData>()->PuzleData())
            .As<HintSavePuzleData>()
            ->info;
    }
};

// The flag is passed as a pointer to member in the template argument, so each saver is fixed to
// its field at compile time and differs from the others only by that.
#define HINT_SAVER(Name, Base, Info, flag)                                                                             \
    class Name final : public Base<&Info::flag> {                                                                      \
    public:                                                                                                            \
        COMPONENT(Name, SaveHintModuleBase, SERVICE(hintsMediator));                                                   \
    }

HINT_SAVER(SaveHintItemModuleDescription, SaveHintItemModule, HintSaveItemInfo, dscUnlocked);
HINT_SAVER(SaveHintItemModuleLocations, SaveHintItemModule, HintSaveItemInfo, locUnlocked);
HINT_SAVER(SaveHintItemModulePuzles, SaveHintItemModule, HintSaveItemInfo, pzlsUnlocked);
HINT_SAVER(SaveHintItemModuleCheater, SaveHintItemModule, HintSaveItemInfo, cheaterUnlocked);
// The two radars have separate flags, so unlocking one leaves the other locked.
HINT_SAVER(SaveHintItemModuleRadar1, SaveHintItemModule, HintSaveItemInfo, radar1Unlocked);
HINT_SAVER(SaveHintItemModuleRadar2, SaveHintItemModule, HintSaveItemInfo, radar2Unlocked);
HINT_SAVER(SaveHintPuzleModuleDescription, SaveHintPuzleModule, HintSavePuzleInfo, dscUnlocked);
HINT_SAVER(SaveHintPuzleModuleLocations, SaveHintPuzleModule, HintSavePuzleInfo, locUnlocked);
HINT_SAVER(SaveHintPuzleModuleItems, SaveHintPuzleModule, HintSavePuzleInfo, itemsUnlocked);
HINT_SAVER(SaveHintPuzleModuleCheater, SaveHintPuzleModule, HintSavePuzleInfo, cheaterUnlocked);
HINT_SAVER(SaveHintPuzleModuleRadar1, SaveHintPuzleModule, HintSavePuzleInfo, radar1Unlocked);
HINT_SAVER(SaveHintPuzleModuleRadar2, SaveHintPuzleModule, HintSavePuzleInfo, radar2Unlocked);

#undef HINT_SAVER

} // namespace Tolbarrows::Game::Hints
