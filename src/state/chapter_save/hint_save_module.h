#pragma once

#include "hints/api/hint_save.h"
#include "state/chapter_save/chapter_save.h"

#include <array>

namespace Tolbarrows::Data {

/// How the two kinds of hint book entries are written: their class, their name member and their six flags in order.
template <class Entry>
struct HintSaveEntry;

template <>
struct HintSaveEntry<HintSaveItemData> {
    using Info = HintSaveItemInfo;
    static constexpr const char* className = "HintSaveItemData";
    static constexpr const char* infoClassName = "HintSaveItemInfo";
    static constexpr const char* nameMember = "itemName";
    static constexpr std::array<const char*, 6> flagNames{"dscUnlocked",     "locUnlocked",    "pzlsUnlocked",
                                                          "cheaterUnlocked", "radar1Unlocked", "radar2Unlocked"};
    static constexpr std::array<bool Info::*, 6> flags{&Info::dscUnlocked,    &Info::locUnlocked,
                                                       &Info::pzlsUnlocked,   &Info::cheaterUnlocked,
                                                       &Info::radar1Unlocked, &Info::radar2Unlocked};
    static std::string& Name(HintSaveItemData& entry) { return entry.itemName; }
    static const std::string& Name(const HintSaveItemData& entry) { return entry.itemName; }
};

template <>
struct HintSaveEntry<HintSavePuzleData> {
    using Info = HintSavePuzleInfo;
    static constexpr const char* className = "HintSavePuzleData";
    static constexpr const char* infoClassName = "HintSavePuzleInfo";
    static constexpr const char* nameMember = "puzleName";
    static constexpr std::array<const char*, 6> flagNames{"dscUnlocked",     "locUnlocked",    "itemsUnlocked",
                                                          "cheaterUnlocked", "radar1Unlocked", "radar2Unlocked"};
    static constexpr std::array<bool Info::*, 6> flags{&Info::dscUnlocked,    &Info::locUnlocked,
                                                       &Info::itemsUnlocked,  &Info::cheaterUnlocked,
                                                       &Info::radar1Unlocked, &Info::radar2Unlocked};
    static std::string& Name(HintSavePuzleData& entry) { return entry.puzleName; }
    static const std::string& Name(const HintSavePuzleData& entry) { return entry.puzleName; }
};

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
