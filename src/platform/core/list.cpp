/*
 * Throws for a bad `List` index out of line, so the header needs no formatting library.
 */
#include "platform/core/list.h"

#include <fmt/core.h>

#include <stdexcept>

namespace Engine {

void ThrowIndexOutOfRange(std::ptrdiff_t index, std::size_t count) {
    throw std::out_of_range(fmt::format("Index {} is out of range for a list of {} elements", index, count));
}

} // namespace Engine
