#include "app/services/by_difficulty.h"

namespace Tolbarrows::Utils {

/// A whole number by difficulty. Asked before it has started, it answers from the inherited rows.
class ByDifficultyIntProvider final : public ByDifficultyDataProvider<int> {
    List<DifficultyValue<int>> valuesByDifficulty;

public:
    COMPONENT(ByDifficultyIntProvider, ByDifficultyDataProvider<int>, FIELD(valuesByDifficulty));

protected:
    void Start() override { values = valuesByDifficulty; }
};

/// A number by difficulty. Asked before it has started, it answers from the inherited rows.
class ByDifficultyFloatProvider final : public ByDifficultyDataProvider<float> {
    List<DifficultyValue<float>> valuesByDifficulty;

public:
    COMPONENT(ByDifficultyFloatProvider, ByDifficultyDataProvider<float>, FIELD(valuesByDifficulty));

protected:
    void Start() override { values = valuesByDifficulty; }
};

} // namespace Tolbarrows::Utils
