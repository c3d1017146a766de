/*
 * Turns the hint book record into JSON and back, and adds entries to the record that the module
 * holds in auxClass. One pair of templates serves both kinds of entry and takes its key names and
 * member pointers from HintSaveEntry, so writing and reading agree on the keys. The sample at the
 * end runs the module in order: load, make a record if there is none, save, then add.
 */
#include "state/chapter_save/hint_save_module.h"

namespace Tolbarrows::Data {
namespace {

template <class Entry>
Json EntriesToJson(const std::optional<List<Shared<Entry>>>& entries) {
    using Fields = HintSaveEntry<Entry>;
    Json array = Json::MakeArray();
    // An absent list is written as an empty array, just like a list with no entries.
    for (const Shared<Entry>& entry : entries.value_or(List<Shared<Entry>>())) {
        Json info = Json::MakeObject();
        for (std::size_t flag = 0; flag < Fields::flags.size(); ++flag)
            info.Set(Fields::flagNames[flag], entry->info.*Fields::flags[flag]);
        array.Add(Json::MakeObject({{Fields::nameMember, Fields::Name(*entry)}, {"info", info}}));
    }
    return array;
}

template <class Entry>
void EntriesFromJson(const Json& array, List<Shared<Entry>>& entries) {
    using Fields = HintSaveEntry<Entry>;
    // A null value adds nothing, so the list keeps the state the caller gave it.
    for (const Json& json : array.IsNull() ? Json::Items() : array.AsArray()) {
        const Shared<Entry> entry = MakeShared<Entry>();
        Fields::Name(*entry) = json[Fields::nameMember].AsString();
        for (std::size_t flag = 0; flag < Fields::flags.size(); ++flag)
            entry->info.*Fields::flags[flag] = json["info"][Fields::flagNames[flag]].AsBool();
        entries.Add(entry);
    }
}

} // namespace

HintSaveData NewHintSaveData() {
    HintSaveData data;
    data.Items.emplace();
    data.Puzles.emplace();
    return data;
}

Json SaveCodec<HintSaveData>::ToJson(const HintSaveData& data) {
    return Json::MakeObject({{"Items", EntriesToJson(data.Items)}, {"Puzles", EntriesToJson(data.Puzles)}});
}

HintSaveData SaveCodec<HintSaveData>::FromJson(const Json& json) {
    // Both lists must exist before the calls below, which dereference them.
    HintSaveData data = NewHintSaveData();
    EntriesFromJson(json["Items"], *data.Items);
    EntriesFromJson(json["Puzles"], *data.Puzles);
    return data;
}

bool HintSaveLoadDataModule::ContainsHint(const Shared<HintSaveItemData>& hint) const {
    return auxClass && auxClass->Items && auxClass->Items->Contains(hint);
}

void HintSaveLoadDataModule::AddHint(Shared<HintSaveItemData> hint) {
    // The record itself must already be there, since auxClass is dereferenced unchecked; only the
    // list inside it is made on demand.
    if (!auxClass->Items)
        auxClass->Items.emplace();
    auxClass->Items->Add(std::move(hint));
    Save();
}

void HintSaveLoadDataModule::AddPuzle(Shared<HintSavePuzleData> puzleData) {
    if (!auxClass->Puzles)
        auxClass->Puzles.emplace();
    auxClass->Puzles->Add(std::move(puzleData));
    Save();
}

void HintsExample::Awake() {
    hintSaveLoadDataModule->Load();
    // Asked only after Load, so that a record which was loaded is kept and not replaced by an
    // empty one.
    if (!hintSaveLoadDataModule->IsAuxClassInit()) {
        hintSaveLoadDataModule->CreateAuxClassNewInstance();
        hintSaveLoadDataModule->SetAuxClass(NewHintSaveData());
    }
    hintSaveLoadDataModule->Save();
    const Shared<HintSaveItemData> hint = MakeShared<HintSaveItemData>();
    hint->itemName = "Tolbarrows";
    if (!hintSaveLoadDataModule->ContainsHint(hint))
        hintSaveLoadDataModule->AddHint(hint);
}

} // namespace Tolbarrows::Data
