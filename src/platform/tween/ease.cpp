/*
 * Turns a fraction of a motion's time into eased progress with closed-form curves. `Evaluate`
 * settles both ends first, so the helpers it then picks by `Ease` see only times strictly between
 * 0 and 1. The power eases share three helpers and differ in exponent alone, while the bounce
 * eases all derive from `OutBounce`. Nothing here keeps state, so a result depends on the
 * arguments alone.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
// How far the back eases reach past their ends, and the same for one half of the in-and-out form.
constexpr float backReach = 1.70158f;
constexpr float backReachInOut = backReach * 1.525f;
// The elastic eases' period, as a fraction of the whole, and the same for the in-and-out form.
constexpr float elasticPeriod = 0.3f;
constexpr float elasticPeriodInOut = 0.45f;

float Power(float t, int exponent) {
    float result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= t;
    return result;
}

float In(float t, int exponent) {
    return Power(t, exponent);
}

float Out(float t, int exponent) {
    return 1 - Power(1 - t, exponent);
}

// Runs `In` and then `Out`, each at double speed and half height, so the halves meet at 0.5. With
// exponent 2, 0.25 gives 0.125 and 0.75 gives 0.875.
float InOut(float t, int exponent) {
    return t < 0.5f ? Power(2 * t, exponent) / 2 : 1 - Power(2 - 2 * t, exponent) / 2;
}

// Four parabolas, each shifted to its own lowest point. `strength` is `span` squared, so the first
// reaches 1 at 1 / 2.75, and the added offsets make the others touch 1 at their edges too: the
// second spans 0.5 / 2.75 either side, which gives 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float strength = 7.5625f;
    constexpr float span = 2.75f;
    if (t < 1 / span)
        return strength * t * t;
    if (t < 2 / span) {
        t -= 1.5f / span;
        return strength * t * t + 0.75f;
    }
    if (t < 2.5f / span) {
        t -= 2.25f / span;
        return strength * t * t + 0.9375f;
    }
    t -= 2.625f / span;
    return strength * t * t + 0.984375f;
}

// The quarter-period shift puts the sine at -1 when `t` is 1, so the growing swing lands on 1.
float InElastic(float t) {
    return -std::exp2(10 * t - 10) * std::sin((t - 1 - elasticPeriod / 4) * 2 * pi / elasticPeriod);
}

float OutElastic(float t) {
    return std::exp2(-10 * t) * std::sin((t - elasticPeriod / 4) * 2 * pi / elasticPeriod) + 1;
}

// At 0.5 `wave` is -1, and both branches give 0.5.
float InOutElastic(float t) {
    const float wave = std::sin((2 * t - 1 - elasticPeriodInOut / 4) * 2 * pi / elasticPeriodInOut);
    return t < 0.5f ? -std::exp2(20 * t - 10) * wave / 2 : std::exp2(-20 * t + 10) * wave / 2 + 1;
}

float InOutBack(float t) {
    if (t < 0.5f)
        return Power(2 * t, 2) * ((backReachInOut + 1) * 2 * t - backReachInOut) / 2;
    return (Power(2 * t - 2, 2) * ((backReachInOut + 1) * (2 * t - 2) + backReachInOut) + 2) / 2;
}

} // namespace

// Times outside 0 to 1 are clamped, and the negated first test also sends NaN to 0.
float Evaluate(Ease ease, float t) {
    // Exact ends, which the exponential and elastic formulas only come near.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;

    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
        return std::sin(t * pi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(t * pi)) / 2;
    case Ease::InQuad:
        return In(t, 2);
    case Ease::Unset:
    case Ease::OutQuad:
        return Out(t, 2);
    case Ease::InOutQuad:
        return InOut(t, 2);
    case Ease::InCubic:
        return In(t, 3);
    case Ease::OutCubic:
        return Out(t, 3);
    case Ease::InOutCubic:
        return InOut(t, 3);
    case Ease::InQuart:
        return In(t, 4);
    case Ease::OutQuart:
        return Out(t, 4);
    case Ease::InOutQuart:
        return InOut(t, 4);
    case Ease::InQuint:
        return In(t, 5);
    case Ease::OutQuint:
        return Out(t, 5);
    case Ease::InOutQuint:
        return InOut(t, 5);
    case Ease::InExpo:
        return std::exp2(10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::InCirc:
        // The range checks above keep the root's argument from going negative, which would give
        // NaN.
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - Power(t - 1, 2));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - Power(2 * t, 2))) / 2 : (std::sqrt(1 - Power(2 - 2 * t, 2)) + 1) / 2;
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return InOutElastic(t);
    case Ease::InBack:
        // Below zero until `t` passes about 0.63; 0.5 gives about -0.088.
        return t * t * ((backReach + 1) * t - backReach);
    case Ease::OutBack:
        return 1 + Power(t - 1, 2) * ((backReach + 1) * (t - 1) + backReach);
    case Ease::InOutBack:
        return InOutBack(t);
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // At 0.25 this reads `OutBounce(0.5)`, 0.765625, and gives about 0.117.
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // A value that matches no case moves linearly.
    return t;
}

} // namespace Engine
