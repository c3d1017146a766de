#pragma once

#include "hints/api/hint_data.h"

#include <optional>

namespace Tolbarrows::Game::Hints {

class ISelectableHintView;

/// Marks a saved entry of the hint book. Entries are compared by identity.
class IHintSaveBaseData : public virtual Object {};

/// The unlocked parts of an item's page. All start false.
struct HintSaveItemInfo {
    bool dscUnlocked = false;
    bool locUnlocked = false;
    bool pzlsUnlocked = false;
    bool cheaterUnlocked = false;
    bool radar1Unlocked = false;
    bool radar2Unlocked = false;
};

/// The unlocked parts of a puzzle's page.
struct HintSavePuzleInfo {
    bool dscUnlocked = false;
    bool locUnlocked = false;
    bool itemsUnlocked = false;
    bool cheaterUnlocked = false;
    bool radar1Unlocked = false;
    bool radar2Unlocked = false;
};

class HintSaveItemData final : public virtual IHintSaveBaseData {
public:
    /// The item asset's name.
    std::string itemName;
    HintSaveItemInfo info;
};

class HintSavePuzleData final : public virtual IHintSaveBaseData {
public:
    std::string puzleName;
    HintSavePuzleInfo info;
};

/// The saved hint book. A new record holds neither list until it is read from storage.
struct HintSaveData {
    std::optional<List<Shared<HintSaveItemData>>> Items;
    std::optional<List<Shared<HintSavePuzleData>>> Puzles;
};

/// The hint book's save. An entry is created when it is missing but saved only by the next `Save`; callers change
/// its flags in place.
class IHintDataSaveLoad : public virtual Object {
public:
    /// Into the settings property "HintsData".
    virtual void Save() = 0;
    virtual void Load() = 0;
    virtual void Init(Ref<IHintsData> asset) = 0;
    /// A `HintSavePuzleData`, matched by the asset's name.
    virtual Ref<IHintSaveBaseData> GetPuzle(Ref<IPuzleData> puzzle) = 0;
    /// A `HintSaveItemData`, matched by the asset's name.
    virtual Ref<IHintSaveBaseData> GetItem(Ref<IItemData> item) = 0;
    virtual HintSaveData& CurrentData() = 0;
    virtual bool IsCompleted(Ref<ISelectableHintView> selectableHintView) = 0;
    /// Saves at once.
    virtual void UnlockItemDescription(Ref<IItemData> item) = 0;
    virtual void UnlockPuzleDescription(Ref<IPuzleData> puzzle) = 0;
};

/// The hint book's entry point for other parts.
class IHintsMediator : public virtual Object {
public:
    virtual Ref<IHintDataSaveLoad> SaveLoad() const = 0;
    virtual Ref<IHintsData> Source() const = 0;
};

} // namespace Tolbarrows::Game::Hints
