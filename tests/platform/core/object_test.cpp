#include "support/engine_test.h"

#include <memory>
#include <utility>

namespace Testing {
namespace {

struct IMarked : public virtual Object {};

template <int N>
struct Plain final : Object {};

template <int N>
struct Marked final : public virtual IMarked {};

// More classes than the first table of answers holds, so that it grows twice while being asked.
constexpr int classesOfEach = 20;

template <int... N>
std::vector<std::unique_ptr<Object>> MakeAll(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<Object>> objects;
    (objects.push_back(std::make_unique<Plain<N>>()), ...);
    (objects.push_back(std::make_unique<Marked<N>>()), ...);
    return objects;
}

TEST(ObjectTest, EveryClassKeepsItsOwnAnswerAsTheRememberedAnswersGrow) {
    const std::vector<std::unique_ptr<Object>> objects = MakeAll(std::make_integer_sequence<int, classesOfEach>());
    // Asked in turn, a plain class then a marked one, then all again from what was remembered.
    for (int round = 0; round < 2; ++round)
        for (int index = 0; index < classesOfEach; ++index) {
            const Object& plain = *objects[static_cast<std::size_t>(index)];
            const Object& marked = *objects[static_cast<std::size_t>(classesOfEach + index)];
            EXPECT_FALSE(IsKindOf<IMarked>(plain)) << "plain " << index << ", round " << round;
            EXPECT_TRUE(IsKindOf<IMarked>(marked)) << "marked " << index << ", round " << round;
            EXPECT_EQ(IsKindOf<Marked<7>>(marked), index == 7) << "marked " << index << ", round " << round;
        }
}

} // namespace
} // namespace Testing
