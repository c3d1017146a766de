#pragma once

#include "prelude.h"
#include "support/sandbox.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Testing {

using namespace Tolbarrows;

/// An owner of subscriptions that can end them all.
struct Listener : Object {
    using Object::MarkDestroyed;
};

/// The one fixture: a `Sandbox` that fails the test for every error that was logged, also during shutdown, and that the
/// test did not take with `TakeErrors`. With CREWMOOR_WINDOW set, the game is drawn in a real window, in real time, to
/// be watched or to keep screenshots of.
class EngineTest : public testing::Test, public Sandbox {
protected:
    explicit EngineTest(RuntimeOptions options = {})
        : Sandbox(std::move(options), std::getenv("CREWMOOR_WINDOW") != nullptr) {}
    ~EngineTest() override;

    using Sandbox::Run;

    /// The owner for a test's own subscriptions: `door->OnOpen.Subscribe(&listener, [&] { ++opened; })`.
    Listener listener;
};

/// Matches a `Vector3` within a distance.
MATCHER_P2(IsNear, expected, distance, "is within " + testing::PrintToString(distance) + " of " + ToString(expected)) {
    return glm::distance(Vector3(arg), Vector3(expected)) <= static_cast<float>(distance);
}

} // namespace Testing

namespace glm {
void PrintTo(const vec2& vector, std::ostream* stream);
void PrintTo(const vec3& vector, std::ostream* stream);
} // namespace glm
