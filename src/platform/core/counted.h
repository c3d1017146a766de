/*
 * Shares one heap object through a count kept in the object itself, so a raw pointer can be
 * wrapped again without starting a second count. The holder that brings the count to zero deletes
 * the object.
 */
#pragma once

#include <cstdint>
#include <utility>

namespace Engine::Detail {

/// Base of the engine's small shared records. Cheaper than `std::shared_ptr`, and for the main thread only.
struct Counted {
    std::uint32_t holders = 0;
};

template <class T>
class CountedPointer {
public:
    CountedPointer() = default;
    CountedPointer(T* target) noexcept : pointer(target) {
        if (pointer)
            ++pointer->holders;
    }
    CountedPointer(const CountedPointer& other) noexcept : CountedPointer(other.pointer) {}
    CountedPointer(CountedPointer&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
    // By value: the new target is counted before `other` releases the old one, so self-assignment
    // frees nothing.
    CountedPointer& operator=(CountedPointer other) noexcept {
        std::swap(pointer, other.pointer);
        return *this;
    }
    // Deletes through `T`, so a derived target needs a virtual destructor in `T`.
    ~CountedPointer() {
        if (pointer && --pointer->holders == 0)
            delete pointer;
    }

    T* Get() const noexcept { return pointer; }
    T* operator->() const noexcept { return pointer; }
    explicit operator bool() const noexcept { return pointer != nullptr; }

private:
    T* pointer = nullptr;
};

} // namespace Engine::Detail
