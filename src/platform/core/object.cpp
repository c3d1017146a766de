/*
 * Names types for messages, gives each object its id and lifeline, and remembers which classes are
 * of a kind. An object's constructor makes the cell that its handles share, and its destructor
 * clears the target there, so a handle that outlives the object can still ask.
 */
#include "platform/core/object.h"

#include <cxxabi.h>

#include <bit>
#include <cstdlib>
#include <memory>
#include <regex>

namespace Engine {

MissingReference::MissingReference(const std::type_info& type)
    : std::runtime_error("Missing reference to " + TypeName(type)) {}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    static const std::regex qualifier(R"([A-Za-z_][A-Za-z_0-9]*::)");
    name = std::regex_replace(name, qualifier, "");
    // Handles pass `typeid(T*)` when they throw, so the star has to go: "Engine::Door*" becomes
    // "Door".
    while (!name.empty() && (name.back() == '*' || name.back() == ' '))
        name.pop_back();
    return name;
}

Object::Object() : life(this), instanceId(++lastInstanceId) {}

Object::~Object() {
    MarkDestroyed();
}

std::string Object::DebugName() const {
    return TypeName(typeid(*this));
}

void Detail::KindAnswers::Add(const std::type_info* type, bool is) {
    // Kept at most half full, so that a search ends soon at an empty slot.
    if ((used + 1) * 2 > slots.size()) {
        std::vector<Slot> old = std::move(slots);
        slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        // `Start` takes the top bits of the hash, 4 of them for 16 slots, so the size must stay a
        // power of two. The ninth class doubles that table, as (8 + 1) * 2 exceeds 16.
        shift = 64 - std::countr_zero(slots.size());
        used = 0;
        for (const Slot& slot : old)
            if (slot.type)
                Add(slot.type, slot.is);
    }
    std::size_t at = Start(type);
    while (slots[at].type && slots[at].type != type)
        at = (at + 1) & (slots.size() - 1);
    if (!slots[at].type)
        ++used;
    slots[at] = {type, is};
}

} // namespace Engine
