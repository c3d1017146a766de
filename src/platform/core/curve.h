#pragma once

#include <vector>

namespace Engine {

/// A value over time, through keys joined by cubic pieces, and level beyond the first and last key. A designer writes
/// `[[time, value], ...]` for straight lines, or `[time, value, inSlope, outSlope]` for a key with its own slopes.
struct Curve {
    struct Key {
        float time = 0;
        float value = 0;
        float inSlope = 0;
        float outSlope = 0;
    };

    /// In order of time.
    std::vector<Key> keys;

    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
};

} // namespace Engine
