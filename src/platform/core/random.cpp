#include "platform/core/random.h"

#include <algorithm>

namespace Engine {

// SplitMix64: one word of state, every seed good, and a full period of 2^64.
std::uint64_t RandomStream::Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

int RandomStream::Range(int min, int max) {
    if (min == max)
        return min;
    if (min > max)
        std::swap(min, max);
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // The high half of a 64 by 64 bit product: uniform to within 2^-32 for any span of an int.
    const auto offset = static_cast<std::uint64_t>((static_cast<unsigned __int128>(Next()) * span) >> 64);
    return static_cast<int>(min + static_cast<std::int64_t>(offset));
}

float RandomStream::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

float RandomStream::Value() {
    // 24 bits fill a float's mantissa exactly, and dividing by 2^24 - 1 reaches 1 itself.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1 << 24) - 1);
}

Vector3 RandomStream::InsideUnitSphere() {
    while (true) {
        const Vector3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(point, point) <= 1)
            return point;
    }
}

namespace Random {
namespace {

RandomStream& Stream() {
    static RandomStream stream;
    return stream;
}

} // namespace

void Seed(std::uint64_t seed) {
    Stream() = RandomStream(seed);
}

int Range(int min, int max) {
    return Stream().Range(min, max);
}

float Range(float min, float max) {
    return Stream().Range(min, max);
}

float Value() {
    return Stream().Value();
}

Vector3 InsideUnitSphere() {
    return Stream().InsideUnitSphere();
}

} // namespace Random

} // namespace Engine
