#pragma once

#include "hints/api/hint_entries.h"

namespace Tolbarrows::Game::Data {

/// The hint book's designer data, loaded as "Assets/Hints/HintsDataAsset". `Initialize` builds the page lists and works
/// out which items and puzzles have requirements.
class HintsDataAsset final : public Asset, public virtual IHintsData {
    List<Ref<HintItemData>> items;
    List<Ref<HintPuzleData>> puzles;

public:
    DATA_ASSET(HintsDataAsset, Asset, FIELD(items), FIELD(puzles));

    List<Ref<IHintData>> Items() const override { return itemPages; }
    List<Ref<IHintData>> Puzles() const override { return puzlePages; }
    void Initialize() override;

private:
    List<Ref<IHintData>> itemPages;
    List<Ref<IHintData>> puzlePages;
};

} // namespace Tolbarrows::Game::Data
