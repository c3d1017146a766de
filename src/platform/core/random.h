#pragma once

#include "platform/core/list.h"
#include "platform/core/maths.h"

#include <cstdint>

namespace Engine {

/// A seedable stream of random numbers. What only affects looks or sound keeps a stream of its own, so that drawing or
/// not drawing a frame never changes the game.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0) : state(seed) {}

    /// Excludes `max`; equal bounds give `min`.
    int Range(int min, int max);
    /// Includes both bounds.
    float Range(float min, float max);
    /// From 0 to 1, both included.
    float Value();
    Vector3 InsideUnitSphere();

private:
    std::uint64_t Next();

    std::uint64_t state;
};

/// The game's stream, seeded by `--seed`.
namespace Random {

void Seed(std::uint64_t seed);
int Range(int min, int max);
float Range(float min, float max);
float Value();
Vector3 InsideUnitSphere();

/// Throws `std::out_of_range` for an empty list.
template <class T>
T Pick(const List<T>& list) {
    return list[Range(0, list.Count())];
}

} // namespace Random

} // namespace Engine
