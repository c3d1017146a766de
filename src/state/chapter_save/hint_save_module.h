#pragma once

#include "hints/api/hint_save.h"
#include "state/chapter_save/chapter_save.h"

namespace Tolbarrows::Data {

/// The hint book's record as JSON members `Items` and `Puzles`, and as an MS-NRBF stream of our own classes. A record
/// read from either form holds both lists.
template <>
struct SaveCodec<HintSaveData> {
    static Json ToJson(const HintSaveData& data);
    static HintSaveData FromJson(const Json& json);
    static std::string ToBinary(const HintSaveData& data);
    /// Accepts only the classes that `ToBinary` writes, and checks every length against the input.
    static HintSaveData FromBinary(std::string_view bytes);
};

/// A hint book record that holds both lists, empty.
HintSaveData NewHintSaveData();

/// The chapter save's module of the hint book. Adding an entry saves the whole module at once.
class HintSaveLoadDataModule final : public SaveLoadModuleAbstract<HintSaveData> {
public:
    COMPONENT(HintSaveLoadDataModule, SaveLoadModuleAbstract<HintSaveData>);

    /// That very entry, not one of the same name.
    bool ContainsHint(const Shared<HintSaveItemData>& hint) const;
    void AddHint(Shared<HintSaveItemData> hint);
    void AddPuzle(Shared<HintSavePuzleData> puzleData);
    void CreateAuxClassNewInstance() override { auxClass = NewHintSaveData(); }
};

/// A sample that loads the hint module when it wakes, makes a record when there is none, and adds an entry.
class HintsExample final : public Component {
    Ref<HintSaveLoadDataModule> hintSaveLoadDataModule;

public:
    COMPONENT(HintsExample, Component, FIELD(hintSaveLoadDataModule));

protected:
    void Awake() override;
};

} // namespace Tolbarrows::Data
