#pragma once

#include "platform/core/event.h"
#include "platform/scene/field_types.h"
#include "platform/scene/scene_object.h"

namespace Engine {

/// Calls an operation on the object itself and on each of its components that has one of that name, and answers whether
/// any had.
bool SendOperation(SceneObject& target, std::string_view name, const std::string& argument = {});
bool SendOperation(SceneObject& target, std::string_view name, const OperationArgument& argument);

/// A call that a designer writes as `{target: /Cellar/Gate, call: SetActive, argument: false}`. The target is an
/// object, or one of its components: `/Cellar/Gate#Light`.
struct DesignerCall {
    Ref<Object> target;
    std::string call;
    std::string argument;

    RECORD(FIELD(target), FIELD(call), FIELD(argument));

    /// Does nothing if the target is destroyed.
    void operator()() const;
    /// Written without an argument, the call passes on what the event raised.
    void Invoke(const OperationArgument& raised) const;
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

namespace Detail {
inline OperationArgument RaisedArgument(const std::string& text) {
    return OperationArgument::Text(text);
}
template <class T>
OperationArgument RaisedArgument(const Ref<T>& object) {
    return OperationArgument::Of(object);
}
} // namespace Detail

/// A designer event that raises one value, a text or an object: each call written without an argument receives it,
/// a call with one gets its own, and the subscribers in code get the value.
template <class T>
class DesignerEventOf : public Event<T> {
public:
    DesignerEventOf() = default;
    /// A copy has the designer's calls, not the subscribers in code.
    DesignerEventOf(const DesignerEventOf& other) : calls(other.calls) {}
    DesignerEventOf& operator=(const DesignerEventOf& other) {
        calls = other.calls;
        return *this;
    }

    void operator()(const T& value) const {
        const OperationArgument raised = Detail::RaisedArgument(value);
        for (const DesignerCall& designerCall : List<DesignerCall>(calls))
            designerCall.Invoke(raised);
        Event<T>::operator()(value);
    }

    List<DesignerCall> calls;
};

template <class T>
struct FieldType<DesignerEventOf<T>> {
    static std::string Name() { return "DesignerEventOf<" + FieldType<T>::Name() + ">"; }
    static void Read(DesignerEventOf<T>& field, const ContentValue& value) {
        FieldType<List<DesignerCall>>::Read(field.calls, value);
    }
    static std::string Print(const DesignerEventOf<T>& field) {
        return FieldType<List<DesignerCall>>::Print(field.calls);
    }
    static void Remap(DesignerEventOf<T>& field, const CopyMap& copies) {
        FieldType<List<DesignerCall>>::Remap(field.calls, copies);
    }
};

} // namespace Engine
