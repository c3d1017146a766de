#include "state/chapter_save/hint_save_module.h"

namespace Tolbarrows::Data {
namespace {

Json InfoToJson(const HintSaveItemInfo& info) {
    return Json::MakeObject({{"dscUnlocked", info.dscUnlocked},
                             {"locUnlocked", info.locUnlocked},
                             {"pzlsUnlocked", info.pzlsUnlocked},
                             {"cheaterUnlocked", info.cheaterUnlocked},
                             {"radar1Unlocked", info.radar1Unlocked},
                             {"radar2Unlocked", info.radar2Unlocked}});
}

Json InfoToJson(const HintSavePuzleInfo& info) {
    return Json::MakeObject({{"dscUnlocked", info.dscUnlocked},
                             {"locUnlocked", info.locUnlocked},
                             {"itemsUnlocked", info.itemsUnlocked},
                             {"cheaterUnlocked", info.cheaterUnlocked},
                             {"radar1Unlocked", info.radar1Unlocked},
                             {"radar2Unlocked", info.radar2Unlocked}});
}

HintSaveItemInfo ItemInfoFromJson(const Json& json) {
    return {json["dscUnlocked"].AsBool(),     json["locUnlocked"].AsBool(),    json["pzlsUnlocked"].AsBool(),
            json["cheaterUnlocked"].AsBool(), json["radar1Unlocked"].AsBool(), json["radar2Unlocked"].AsBool()};
}

HintSavePuzleInfo PuzleInfoFromJson(const Json& json) {
    return {json["dscUnlocked"].AsBool(),     json["locUnlocked"].AsBool(),    json["itemsUnlocked"].AsBool(),
            json["cheaterUnlocked"].AsBool(), json["radar1Unlocked"].AsBool(), json["radar2Unlocked"].AsBool()};
}

} // namespace

HintSaveData NewHintSaveData() {
    HintSaveData data;
    data.Items.emplace();
    data.Puzles.emplace();
    return data;
}

Json SaveCodec<HintSaveData>::ToJson(const HintSaveData& data) {
    Json items = Json::MakeArray();
    for (const Shared<HintSaveItemData>& item : data.Items.value_or(List<Shared<HintSaveItemData>>()))
        items.Add(Json::MakeObject({{"itemName", item->itemName}, {"info", InfoToJson(item->info)}}));
    Json puzles = Json::MakeArray();
    for (const Shared<HintSavePuzleData>& puzle : data.Puzles.value_or(List<Shared<HintSavePuzleData>>()))
        puzles.Add(Json::MakeObject({{"puzleName", puzle->puzleName}, {"info", InfoToJson(puzle->info)}}));
    return Json::MakeObject({{"Items", items}, {"Puzles", puzles}});
}

HintSaveData SaveCodec<HintSaveData>::FromJson(const Json& json) {
    HintSaveData data = NewHintSaveData();
    for (const Json& entry : json["Items"].IsNull() ? Json::Items() : json["Items"].AsArray()) {
        const Shared<HintSaveItemData> item = MakeShared<HintSaveItemData>();
        item->itemName = entry["itemName"].AsString();
        item->info = ItemInfoFromJson(entry["info"]);
        data.Items->Add(item);
    }
    for (const Json& entry : json["Puzles"].IsNull() ? Json::Items() : json["Puzles"].AsArray()) {
        const Shared<HintSavePuzleData> puzle = MakeShared<HintSavePuzleData>();
        puzle->puzleName = entry["puzleName"].AsString();
        puzle->info = PuzleInfoFromJson(entry["info"]);
        data.Puzles->Add(puzle);
    }
    return data;
}

bool HintSaveLoadDataModule::ContainsHint(const Shared<HintSaveItemData>& hint) const {
    return auxClass && auxClass->Items && auxClass->Items->Contains(hint);
}

void HintSaveLoadDataModule::AddHint(Shared<HintSaveItemData> hint) {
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
