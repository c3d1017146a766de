#pragma once

#include "state/api/settings.h"

namespace Tolbarrows::Utils {

/// One designer row: a value for one difficulty.
template <class T>
struct DifficultyValue {
    ::Tolbarrows::Data::DifficultyMode DifficultyMode = ::Tolbarrows::Data::DifficultyMode::Ghost;
    T Value{};

    RECORD(FIELD(DifficultyMode), FIELD(Value));
};

/// A value chosen by the difficulty being played, read when asked. The first row of the difficulty wins; without one
/// the answer is 0.
template <class T>
class ByDifficultyDataProvider : public Component {
protected:
    List<DifficultyValue<T>> values;
    Ref<ISettings> settings;

public:
    DESCRIBE(Component, FIELD(values), SERVICE(settings));

    virtual T GetData() {
        const ::Tolbarrows::Data::DifficultyMode mode = settings->DifficultyMode();
        for (const DifficultyValue<T>& row : values)
            if (row.DifficultyMode == mode)
                return row.Value;
        return T{};
    }
};

} // namespace Tolbarrows::Utils
