/*
 * Holds the two kinds of page that a designer fills in, one for an item and one for a puzzle, and
 * hands their fields out unchanged through the hint interfaces. Code that works with a plain
 * `IHintData` tells the two apart by casting to the item or the puzzle interface.
 */
#pragma once

#include "app/api/item_assets.h"
#include "hints/api/hint_data.h"

namespace Tolbarrows::Game::Hints {

/// The designer's entry of an item, written in place in the hint data.
class HintItemData final : public Asset, public virtual IHintItemData {
public:
    // Must be set for an entry that the book lists: both the list entry and the page read the
    // asset through it directly.
    Ref<ItemDataAsset> itemData;
    // Served as `EventsAchievedToUnlockCheat`, so an event listed here holds back the radars as
    // well as the power-up.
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
    // Needed as `itemData` is, and by item pages too: they go through the puzzles' assets to find
    // those that need the item.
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

} // namespace Tolbarrows::Game::Hints
