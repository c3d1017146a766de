/*
 * Builds two-key curves and evaluates a curve by finding the pair of keys around a time and
 * blending their values and slopes. The search relies on keys sorted by time.
 */
#include "platform/core/curve.h"

#include <algorithm>

namespace Engine {

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    if (startTime == endTime)
        return {{{startTime, startValue}}};
    // The same slope at both ends makes the cubic a straight line.
    const float slope = (endValue - startValue) / (endTime - startTime);
    return {{{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}}};
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    if (startTime == endTime)
        return {{{startTime, startValue}}};
    // Slopes left at 0 make the curve level at both ends: from 0 to 10, a quarter of the time
    // gives 1.5625.
    return {{{startTime, startValue}, {endTime, endValue}}};
}

float Curve::Evaluate(float time) const {
    if (keys.empty())
        return 0;
    // Negated so that a NaN time also ends here, not in the search.
    if (!(time > keys.front().time))
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The returns above leave a key on either side of `time`. Of keys that share a time, the last
    // becomes `start`, which makes a step.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float at, const Key& key) { return at < key.time; });
    const Key& start = *(next - 1);
    const Key& end = *next;
    const float span = end.time - start.time;
    if (!(span > 0))
        return end.value;
    // Cubic Hermite: the values at both ends and the slopes leaving the start and entering the end.
    const float s = (time - start.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * start.value + (s3 - 2 * s2 + s) * span * start.outSlope +
           (-2 * s3 + 3 * s2) * end.value + (s3 - s2) * span * end.inSlope;
}

} // namespace Engine
