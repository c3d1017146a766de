#pragma once

#include "app/api/item_data.h"

namespace Tolbarrows::Game::Hints {

/// One page of the hint book: an item's or a puzzle's entry and the flags that gate its power-up and radars.
class IHintData : public virtual Object {
public:
    /// All must be achieved before the power-up and the radars may be unlocked or used.
    virtual List<std::string> EventsAchievedToUnlockCheat() const = 0;
    /// None may be achieved for the same.
    virtual List<std::string> EventsNotAchievedToUnlockCheat() const = 0;
    /// All must also be achieved for the two radars.
    virtual List<std::string> EventsToUnlockRadar() const = 0;
    /// The playable character the entry belongs to; may be empty.
    virtual Ref<IPlayableCharacterDataAsset> Character() const = 0;
};

class IHintItemData : public virtual IHintData {
public:
    virtual Ref<IItemData> ItemData() const = 0;
};

class IHintPuzleData : public virtual IHintData {
public:
    virtual Ref<IPuzleData> PuzleData() const = 0;
};

/// The pages of the hint book. Its lists are absent until `Initialize` builds them.
class IHintsData : public virtual Object {
public:
    virtual List<Ref<IHintData>> Items() const = 0;
    virtual List<Ref<IHintData>> Puzles() const = 0;
    virtual void Initialize() = 0;
};

} // namespace Tolbarrows::Game::Hints
