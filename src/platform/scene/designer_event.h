#pragma once

#include "platform/core/event.h"
#include "platform/scene/field_types.h"
#include "platform/scene/scene_object.h"

namespace Engine {

/// Calls an operation on the object itself and on each of its components that has one of that name, and answers whether
/// any had.
bool SendOperation(SceneObject& target, std::string_view name, const std::string& argument = {});

/// A call that a designer writes as `{target: /Cellar/Gate, call: SetActive, argument: false}`. The target is an
/// object, or one of its components: `/Cellar/Gate#Light`.
struct DesignerCall {
    Ref<Object> target;
    std::string call;
    std::string argument;

    RECORD(FIELD(target), FIELD(call), FIELD(argument));

    /// Does nothing if the target is destroyed.
    void operator()() const;
};

/// An event that is also a field: a raise makes the designer's list of calls, then notifies the subscribers in code.
class DesignerEvent : public Event<> {
public:
    DesignerEvent() = default;
    /// A copy has the designer's calls, not the subscribers in code.
    DesignerEvent(const DesignerEvent& other) : calls(other.calls) {}
    DesignerEvent& operator=(const DesignerEvent& other) {
        calls = other.calls;
        return *this;
    }

    void operator()() const;

    List<DesignerCall> calls;
};

template <>
struct FieldType<DesignerEvent> {
    static std::string Name();
    static void Read(DesignerEvent& field, const ContentValue& value);
    static std::string Print(const DesignerEvent& field);
    static void Remap(DesignerEvent& field, const CopyMap& copies);
};

} // namespace Engine
