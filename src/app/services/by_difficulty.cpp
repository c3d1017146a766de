#include "app/services/by_difficulty.h"

namespace Tolbarrows::Utils {

/// The designer's rows of a concrete provider, which replace the inherited ones when it starts; asked before that, it
/// answers from the inherited rows.
template <class T>
class ByDifficultyRows : public ByDifficultyDataProvider<T> {
protected:
    List<DifficultyValue<T>> valuesByDifficulty;

    void Start() override { this->values = valuesByDifficulty; }

public:
    DESCRIBE(ByDifficultyDataProvider<T>, FIELD(valuesByDifficulty));
};

/// A whole number by difficulty.
class ByDifficultyIntProvider final : public ByDifficultyRows<int> {
public:
    COMPONENT(ByDifficultyIntProvider, ByDifficultyRows<int>);
};

/// A number by difficulty.
class ByDifficultyFloatProvider final : public ByDifficultyRows<float> {
public:
    COMPONENT(ByDifficultyFloatProvider, ByDifficultyRows<float>);
};

} // namespace Tolbarrows::Utils
