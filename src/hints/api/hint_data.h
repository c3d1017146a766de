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

/// The designer's entry of an item, written in place in the hint data.
class HintItemData final : public Asset, public virtual IHintItemData {
public:
    Ref<ItemDataAsset> itemData;
    List<std::string> eventsToUnlockCheat;
    List<std::string> eventsNotAchievedToUnlockCheat;
    List<std::string> eventsToUnlockRadar;
    Ref<PlayableCharacterAsset> playableCharacter;

    DATA_ASSET(HintItemData, Asset, FIELD(itemData), FIELD(eventsToUnlockCheat), FIELD(eventsNotAchievedToUnlockCheat),
               FIELD(eventsToUnlockRadar), FIELD(playableCharacter));

    Ref<IItemData> ItemData() const override { return itemData; }
    List<std::string> EventsAchievedToUnlockCheat() const override { return eventsToUnlockCheat; }
    List<std::string> EventsNotAchievedToUnlockCheat() const override { return eventsNotAchievedToUnlockCheat; }
    List<std::string> EventsToUnlockRadar() const override { return eventsToUnlockRadar; }
    Ref<IPlayableCharacterDataAsset> Character() const override { return playableCharacter; }
};

/// The designer's entry of a puzzle, written in place in the hint data.
class HintPuzleData final : public Asset, public virtual IHintPuzleData {
public:
    Ref<PuzleDataAsset> puzleData;
    List<std::string> eventsToUnlockCheat;
    List<std::string> eventsNotAchievedToUnlockCheat;
    List<std::string> eventsToUnlockRadar;
    Ref<PlayableCharacterAsset> playableCharacter;

    DATA_ASSET(HintPuzleData, Asset, FIELD(puzleData), FIELD(eventsToUnlockCheat),
               FIELD(eventsNotAchievedToUnlockCheat), FIELD(eventsToUnlockRadar), FIELD(playableCharacter));

    Ref<IPuzleData> PuzleData() const override { return puzleData; }
    List<std::string> EventsAchievedToUnlockCheat() const override { return eventsToUnlockCheat; }
    List<std::string> EventsNotAchievedToUnlockCheat() const override { return eventsNotAchievedToUnlockCheat; }
    List<std::string> EventsToUnlockRadar() const override { return eventsToUnlockRadar; }
    Ref<IPlayableCharacterDataAsset> Character() const override { return playableCharacter; }
};

/// The pages of the hint book. Its lists are absent until `Initialize` builds them.
class IHintsData : public virtual Object {
public:
    virtual List<Ref<IHintData>> Items() const = 0;
    virtual List<Ref<IHintData>> Puzles() const = 0;
    virtual void Initialize() = 0;
};

} // namespace Tolbarrows::Game::Hints
