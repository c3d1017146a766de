/*
 * Carries out calls that are written as data. An event works through its list, each call looks up
 * its target and sends the named operation there, and an exception from one call is logged so that
 * the next still runs. Subscribers in code hear of the event after the list.
 */
#include "platform/scene/designer_event.h"

#include "platform/core/log.h"
#include "platform/scene/component.h"

namespace Engine {

bool SendOperation(SceneObject& target, std::string_view name, const std::string& argument) {
    return SendOperation(target, name, OperationArgument::Text(argument));
}

bool SendOperation(SceneObject& target, std::string_view name, const OperationArgument& argument) {
    bool found = CallOperation(target, name, argument);
    // Walks a copy that shares ownership, so an operation may add or remove components meanwhile.
    // The call stands left of `||`, because on the right it would be skipped once `found` is true.
    for (const Shared<Component>& component : std::vector(target.ComponentsUnchecked()))
        found = CallOperation(*component, name, argument) || found;
    return found;
}

void DesignerCall::operator()() const {
    Invoke(OperationArgument::Text(argument));
}

void DesignerCall::Invoke(const OperationArgument& raised) const {
    Object* object = target.Get();
    if (!object)
        return;
    try {
        const OperationArgument given = argument.empty() ? raised : OperationArgument::Text(argument);
        const bool found = dynamic_cast<SceneObject*>(object)
                               ? SendOperation(*dynamic_cast<SceneObject*>(object), call, given)
                               : CallOperation(*object, call, given);
        if (!found)
            Log::Error(object->DebugName() + " has no operation " + call);
    } catch (...) {
        Log::CurrentException(object);
    }
}

void DesignerEvent::operator()() const {
    // Copied first, since a call may lead to a change of this very list.
    for (const DesignerCall& designerCall : List<DesignerCall>(calls))
        designerCall();
    Event<>::operator()();
}

std::string FieldType<DesignerEvent>::Name() {
    return "DesignerEvent";
}

void FieldType<DesignerEvent>::Read(DesignerEvent& field, const ContentValue& value) {
    FieldType<List<DesignerCall>>::Read(field.calls, value);
}

std::string FieldType<DesignerEvent>::Print(const DesignerEvent& field) {
    return FieldType<List<DesignerCall>>::Print(field.calls);
}

void FieldType<DesignerEvent>::Remap(DesignerEvent& field, const CopyMap& copies) {
    FieldType<List<DesignerCall>>::Remap(field.calls, copies);
}

} // namespace Engine
