/*
 * Stores which parts of the hint book are unlocked as one JSON text, and drives the book's
 * start-up and saving. The mediator waits for the settings, then hands the designer data to the
 * save service, loads the record and hooks itself to the book's view. Pages change flags on
 * entries that the record shares, so a later save of the whole record picks those changes up. Init
 * has to run before Load, because a rebuilt record takes its entry names from the data given to
 * Init.
 */
#include "app/api/hints_data_asset.h"
#include "app/api/session.h"
#include "hints/book/hint_views.h"
#include "platform/storage/json.h"
#include "state/api/save_load.h"
#include "state/api/settings.h"
#include "state/chapter_save/hint_save_module.h"
#include "ui/api/canvas_root.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Hints {

namespace {

// Finds the first entry with this name or appends a new one, creating the list itself if it is
// absent. The returned entry is the one held in the list, so flags set on it land in the record
// without being put back.
template <class Entry>
Shared<Entry> EntryNamed(std::optional<List<Shared<Entry>>>& entries, const std::string& name) {
    using Fields = ::Tolbarrows::Data::HintSaveEntry<Entry>;
    if (!entries)
        entries.emplace();
    for (const Shared<Entry>& entry : *entries)
        if (Fields::Name(*entry) == name)
            return entry;
    const Shared<Entry> created = MakeShared<Entry>();
    Fields::Name(*created) = name;
    entries->Add(created);
    return created;
}

template <class Entry>
void ClearGrants(const std::optional<List<Shared<Entry>>>& entries) {
    // An absent list is read as empty and stays absent. The loop may run over a copied list, but
    // the entries are shared, so the flags change in the record itself.
    for (const Shared<Entry>& entry : entries.value_or(List<Shared<Entry>>())) {
        entry->info.cheaterUnlocked = false;
        entry->info.radar1Unlocked = false;
        entry->info.radar2Unlocked = false;
    }
}

// A text that is not JSON, or whose members have the wrong kinds, gives no record, so the caller rebuilds it.
std::optional<HintSaveData> ParseHintSaveText(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    try {
        const Json json = Json::Parse(text);
        if (!json.IsObject())
            return std::nullopt;
        HintSaveData data = ::Tolbarrows::Data::SaveCodec<HintSaveData>::FromJson(json);
        // These checks look at the raw JSON, so an empty array passes while null or a number does
        // not. With {"Items": [], "Puzles": null} no usable Puzles list comes back, and Load then
        // rebuilds the whole record.
        if (!json["Items"].IsArray())
            data.Items.reset();
        if (!json["Puzles"].IsArray())
            data.Puzles.reset();
        return data;
    } catch (const JsonError& error) {
        Log::Warning(std::string("The hint book's save cannot be read: ") + error.what());
        return std::nullopt;
    }
}

} // namespace

/// Keeps the hint book's record in the settings text "HintsData". The power-up and radar flags last one game: every
/// game start clears them.
class HintDataSaveLoadService final : public Component, public virtual IHintDataSaveLoad {
    static constexpr const char* hintsDataKey = "HintsData";

    HintSaveData currentData;
    // Set by Init and read by FreshRecord; while it is null, a fresh record gets no entries from
    // designer data.
    Ref<IHintsData> source;
    Ref<IGameRestarter> gameRestarter;
    Ref<ISaveLoadService> saveLoadService;
    Ref<ISettings> settings;

public:
    COMPONENT(HintDataSaveLoadService, Component, OPTIONAL_SERVICE(gameRestarter), SERVICE(saveLoadService),
              SERVICE(settings));

    void Save() override {
        settings->UpdateSettings(::Tolbarrows::Data::SaveCodec<HintSaveData>::ToJson(currentData).Dump(), hintsDataKey);
    }

    void Load() override {
        std::string text;
        const Ref<ILoadService> legacy = saveLoadService->LoadService();
        // A text under the local save's key wins over the one in the settings. It is copied to the
        // settings before the key is deleted, so the next Load finds it there and takes the other
        // branch.
        if (legacy->HasKey(hintsDataKey)) {
            text = legacy->LoadStringProperty(hintsDataKey);
            settings->UpdateSettings(text, hintsDataKey);
            legacy->DeleteKey(hintsDataKey);
        } else {
            text = settings->GetStringProperty(hintsDataKey);
        }
        std::optional<HintSaveData> parsed = ParseHintSaveText(text);
        // Both lists must be present, or the record is replaced as a whole and written over the
        // stored text.
        if (parsed && parsed->Items && parsed->Puzles) {
            currentData = std::move(*parsed);
            return;
        }
        currentData = FreshRecord();
        Save();
    }

    void Init(Ref<IHintsData> asset) override {
        // Kept even when the method returns early, since Load may still need it to rebuild an
        // unreadable record. A text in either store stops the fresh record from being written over
        // it.
        source = asset;
        if (!asset || !settings->GetStringProperty(hintsDataKey).empty() ||
            saveLoadService->LoadService()->HasKey(hintsDataKey))
            return;
        currentData = FreshRecord();
        Save();
    }

    // Never null for a new name: a miss adds an entry with that name to the record in memory, and
    // it reaches the settings with the next Save.
    Ref<IHintSaveBaseData> GetPuzle(Ref<IPuzleData> puzzle) override {
        return EntryNamed(currentData.Puzles, puzzle->Name());
    }

    Ref<IHintSaveBaseData> GetItem(Ref<IItemData> item) override { return EntryNamed(currentData.Items, item->Name()); }

    HintSaveData& CurrentData() override { return currentData; }

    bool IsCompleted(Ref<ISelectableHintView> view) override {
        if (!view)
            return false;
        if (const Ref<IHintItemView> entry = view.As<IHintItemView>()) {
            const Ref<IItemData> item = entry->ItemData()->ItemData();
            // The reference stays valid after the temporary handle is gone because the record's
            // list holds the entry.
            const HintSaveItemInfo& info = GetItem(item).As<HintSaveItemData>()->info;
            if (!info.dscUnlocked || !info.locUnlocked)
                return false;
            // With dscUnlocked and locUnlocked set but pzlsUnlocked not, an item without
            // requirements is complete and one with requirements is not.
            return info.pzlsUnlocked || !item->HasRequirements();
        }
        if (const Ref<IHintPuzleView> entry = view.As<IHintPuzleView>()) {
            const Ref<IPuzleData> puzzle = entry->PuzleData()->PuzleData();
            const HintSavePuzleInfo& info = GetPuzle(puzzle).As<HintSavePuzleData>()->info;
            if (!info.dscUnlocked || !info.locUnlocked)
                return false;
            return info.itemsUnlocked || !puzzle->HasRequirements();
        }
        return false;
    }

    void UnlockItemDescription(Ref<IItemData> item) override {
        GetItem(item).As<HintSaveItemData>()->info.dscUnlocked = true;
        Save();
    }

    void UnlockPuzleDescription(Ref<IPuzleData> puzzle) override {
        GetPuzle(puzzle).As<HintSavePuzleData>()->info.dscUnlocked = true;
        Save();
    }

protected:
    void Start() override {
        // The service is optional, so it can be null here; OnDestroy makes the same test before
        // unsubscribing.
        if (!gameRestarter) {
            Log::Error("Game restarter is NULL");
            return;
        }
        gameRestarter->OnStartGame.Subscribe(this, &HintDataSaveLoadService::OnStartGame);
    }

    void OnDestroy() override {
        if (gameRestarter)
            gameRestarter->OnStartGame.UnsubscribeAll(this);
    }

private:
    // Builds the record in a local value and leaves currentData alone. EntryNamed is called for
    // its side effect, so two source entries with the same name share one saved entry.
    HintSaveData FreshRecord() const {
        HintSaveData data = ::Tolbarrows::Data::NewHintSaveData();
        if (!source)
            return data;
        for (const Ref<IHintData>& entry : source->Items())
            EntryNamed(data.Items, entry.As<IHintItemData>()->ItemData()->Name());
        for (const Ref<IHintData>& entry : source->Puzles())
            EntryNamed(data.Puzles, entry.As<IHintPuzleData>()->PuzleData()->Name());
        return data;
    }

    void OnStartGame() {
        ClearGrants(currentData.Items);
        ClearGrants(currentData.Puzles);
        Save();
    }
};

/// Starts the hint book: it reads the record once the settings hold what the local save restored, then sets up the
/// book's screen and saves after every unlock made in it.
class HintsMediator final : public Component, public virtual IHintsMediator {
    Ref<HintDataSaveLoadService> saveLoadService;
    Ref<::Tolbarrows::Game::Data::HintsDataAsset> source;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ISettings> settings;
    Ref<IHintsUIView> hintsView;

public:
    COMPONENT(HintsMediator, Component, FIELD(saveLoadService), FIELD(source), SERVICE(canvasRoot), SERVICE(settings));

    Ref<IHintDataSaveLoad> SaveLoad() const override { return saveLoadService; }
    Ref<IHintsData> Source() const override { return source; }

protected:
    void Start() override {
        if (source)
            Detach(Begin(this));
    }

    void OnDestroy() override {
        if (!hintsView)
            return;
        hintsView->OnShow.UnsubscribeAll(this);
        hintsView->OnHide.UnsubscribeAll(this);
        OnHideHints();
    }

private:
    // Static with a counted handle, because the component can be destroyed during a wait; self is
    // tested again after each one before its members are used.
    static Task<> Begin(Ref<HintsMediator> self) {
        // A record read before the save is restored would be a fresh one, and its first write would lose the unlocks.
        while (self && !self->settings->SettingsInitialized())
            co_await Wait::NextFrame();
        if (!self)
            co_return;
        self->source->Initialize();
        self->saveLoadService->Init(self->source);
        self->saveLoadService->Load();
        co_await Wait::RealSeconds(0.1);
        if (self)
            self->FindView();
    }

    // If no matching view exists, hintsView stays null and OnDestroy has nothing to unhook.
    void FindView() {
        hintsView = UI::Utilities::ViewExtensions::GetFirstViewOfType<IHintsUIView>(canvasRoot->GameViews());
        if (!hintsView)
            return;
        hintsView->Init();
        hintsView->OnShow.Subscribe(this, &HintsMediator::OnOpenHints);
        hintsView->OnHide.Subscribe(this, &HintsMediator::OnHideHints);
    }

    // Runs at each showing of the book, so the unique subscription keeps a page from triggering
    // several saves per unlock.
    void OnOpenHints() {
        for (const Ref<IHintModule>& module : hintsView->Modules())
            if (const Ref<IHintModule> page = module)
                page->OnGetDirtyEvent.SubscribeUnique(this, &HintsMediator::OnModuleDirty);
    }

    // Also called directly by OnDestroy, for a book that is still open at that moment.
    void OnHideHints() {
        for (const Ref<IHintModule>& module : hintsView->Modules())
            if (module)
                module->OnGetDirtyEvent.Unsubscribe(this, &HintsMediator::OnModuleDirty);
    }

    // The page has already set its flag on the shared entry, so writing the record is all that
    // remains.
    void OnModuleDirty() { saveLoadService->Save(); }
};

/// Loads hint data by path from the content folder.
class HintsSource final : public virtual IHintsSource {
    Ref<IHintsData> data;

public:
    Ref<IHintsData> Data() const override { return data; }
    void Initialize() override { Initialize("Assets/Hints/HintsDataAsset"); }
    void Initialize(std::string path) override {
        // Replaces earlier data even when loading fails, so Data() then returns null.
        data = Content::TryLoad<::Tolbarrows::Game::Data::HintsDataAsset>(path);
        if (!data) {
            Log::Error("No se ha encontrado el asset de Hints");
            return;
        }
        data->Initialize();
    }
};

} // namespace Tolbarrows::Game::Hints
