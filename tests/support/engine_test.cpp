#include "support/engine_test.h"

Testing::EngineTest::~EngineTest() {
    // What the test's handlers captured is gone by now.
    listener.MarkDestroyed();
    Shutdown();
    for (const std::string& error : TakeErrors())
        ADD_FAILURE() << "Logged error: " << error;
}

void glm::PrintTo(const vec2& vector, std::ostream* stream) {
    *stream << Engine::ToString(vector);
}

void glm::PrintTo(const vec3& vector, std::ostream* stream) {
    *stream << Engine::ToString(vector);
}
