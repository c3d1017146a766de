/*
 * Reads, prints and remaps objects through the fields they describe, calls their operations by
 * name, and keeps the registry of classes that content can name. A `Members` holds raw addresses
 * into one object, so it must not outlive that object. Each field carries a table of functions for
 * its type, which lets the loops here work without knowing the type. The registry is filled
 * through `TypeRegistry::Add`, and `DescribeAll` joins both halves by creating instances and
 * printing their fields as defaults.
 */
#include "platform/scene/members.h"

#include "platform/core/text.h"
#include "platform/scene/asset.h"
#include "platform/scene/content_node.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <typeindex>

namespace Engine {
namespace {

// `byName` owns the entries and `byType` points into them, which works because a `std::map` does
// not move its elements when others are added.
struct Registry {
    std::map<std::string, RegisteredType, std::less<>> byName;
    std::map<std::type_index, const RegisteredType*> byType;
};

// Created on first use, because classes register from static initialisers, whose order across
// source files is not fixed.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

// Fields count as the same by address, not by name. The replacement goes to the end, which also
// changes its place in `Print`.
void Members::Add(const Field& field) {
    // A class may describe a field that its base described already; the last description wins.
    std::erase_if(fields, [&](const Field& existing) { return existing.address == field.address; });
    fields.push_back(field);
}

void Members::Add(const Service& service) {
    services.push_back(service);
}

// Fields that the map does not mention keep their values, as do those whose value says to leave
// them.
void Members::Read(const ContentValue& map, std::string_view typeName) const {
    for (const ContentValue::Entry& entry : map.Entries()) {
        const std::string& name = entry.key.Text();
        const auto field = std::ranges::find_if(fields, [&](const Field& candidate) { return name == candidate.name; });
        if (field == fields.end()) {
            entry.key.Fail(std::string(typeName) + " has no field " + name);
            continue;
        }
        if (!entry.value.LeavesFieldAsIs())
            field->type->read(field->address, entry.value);
    }
}

std::string Members::Print() const {
    std::string text = "{";
    for (const Field& field : fields) {
        // Anything longer than the opening brace means that a field is already written, so a comma
        // is due.
        if (text.size() > 1)
            text += ", ";
        text += Detail::Quoted(field.name) + ": " + field.type->print(field.address);
    }
    return text + "}";
}

void Members::Remap(const CopyMap& copies) const {
    for (const Field& field : fields)
        field.type->remap(field.address, copies);
}

// The pointer leads into `operations`, so it holds only while this object lives and that vector is
// unchanged.
const Members::Operation* Members::FindOperation(std::string_view name) const {
    const auto found =
        std::ranges::find_if(operations, [&](const Operation& operation) { return name == operation.name; });
    return found == operations.end() ? nullptr : &*found;
}

std::string OperationArgument::Describe() const {
    if (!isObject)
        return "the text " + text;
    return object ? object->DebugName() : "no object";
}

// Tests the flag and not the reference, so an event that raised no object is refused as well.
void Members::RefuseObject(const OperationArgument& argument) {
    if (argument.isObject)
        throw std::invalid_argument("Takes a text, not the object " + argument.Describe());
}

void Members::ParseArgument(const OperationArgument& argument, std::string& value) {
    RefuseObject(argument);
    value = argument.text;
}

// The view refers to the argument's own text, so a method that takes one must not keep it beyond
// the call.
void Members::ParseArgument(const OperationArgument& argument, std::string_view& value) {
    RefuseObject(argument);
    value = argument.text;
}

// Ignores case and surrounding space: " TRUE " and "1" give true, blank text gives false, and
// "yes" throws.
void Members::ParseArgument(const OperationArgument& argument, bool& value) {
    RefuseObject(argument);
    const std::string& text = argument.text;
    const std::string lower = Strings::ToLower(Strings::Trim(text));
    if (lower == "true" || lower == "1")
        value = true;
    else if (lower == "false" || lower == "0" || lower.empty())
        value = false;
    else
        throw std::invalid_argument("Not a bool: " + text);
}

void Members::ParseArgument(const OperationArgument& argument, int& value) {
    RefuseObject(argument);
    const std::string& text = argument.text;
    const auto parsed = Strings::ParseInt(text);
    // Blank text is let through and becomes 0 below; other text that does not parse throws.
    if (!parsed && !Strings::Trim(text).empty())
        throw std::invalid_argument("Not a whole number: " + text);
    value = parsed.value_or(0);
}

void Members::ParseArgument(const OperationArgument& argument, float& value) {
    RefuseObject(argument);
    const std::string& text = argument.text;
    const auto parsed = Strings::ParseFloat(text);
    if (!parsed && !Strings::Trim(text).empty())
        throw std::invalid_argument("Not a number: " + text);
    value = parsed.value_or(0);
}

bool CallOperation(Object& target, std::string_view name, const std::string& argument) {
    return CallOperation(target, name, OperationArgument::Text(argument));
}

// False means only that no operation has that name. Exceptions from converting the argument or
// from the method itself reach the caller.
bool CallOperation(Object& target, std::string_view name, const OperationArgument& argument) {
    const Members members(target);
    const Members::Operation* operation = members.FindOperation(name);
    if (!operation)
        return false;
    operation->call(argument);
    return true;
}

bool TypeRegistry::Add(const RegisteredType& type) {
    Registry& registry = TheRegistry();
    if (const auto found = registry.byName.find(type.name); found != registry.byName.end()) {
        // Registering the same class again is harmless and keeps the first entry; only a different
        // class under a used name aborts.
        if (*found->second.type == *type.type)
            return true;
        std::fprintf(stderr, "Two classes are registered as %s\n", type.name);
        std::abort();
    }
    // Stores the address of the map's copy, because `type` may be a temporary, as it is in
    // `Register`.
    const RegisteredType& added = registry.byName.emplace(type.name, type).first->second;
    registry.byType[std::type_index(*type.type)] = &added;
    return true;
}

const RegisteredType* TypeRegistry::Find(std::string_view name) {
    const Registry& registry = TheRegistry();
    const auto found = registry.byName.find(name);
    return found == registry.byName.end() ? nullptr : &found->second;
}

// Matches the exact type: an unregistered class is not found through a registered base.
const RegisteredType* TypeRegistry::Find(const std::type_info& type) {
    const Registry& registry = TheRegistry();
    const auto found = registry.byType.find(std::type_index(type));
    return found == registry.byType.end() ? nullptr : found->second;
}

std::vector<const RegisteredType*> TypeRegistry::All() {
    std::vector<const RegisteredType*> all;
    for (const auto& [name, type] : TheRegistry().byName)
        all.push_back(&type);
    return all;
}

std::string TypeRegistry::DescribeAll() {
    std::string text = "[";
    const std::vector<const RegisteredType*> all = All();
    for (const RegisteredType* type : all) {
        std::string fields;
        // An abstract class shows its fields as a concrete one of its kind has them by default.
        Shared<Object> instance;
        // A concrete class uses an instance of itself. An abstract one takes the first concrete
        // class, in order of name, whose instance it accepts; if there is none, its field list
        // stays empty.
        for (const RegisteredType* candidate : all)
            if (!instance && candidate->create && (candidate == type || !type->create)) {
                Shared<Object> made = candidate->create();
                if (type->accepts(*made))
                    instance = made;
            }
        if (instance) {
            Members members;
            // Calls the description of `type` itself, so a derived instance standing in for an
            // abstract class adds none of its own fields.
            type->describe(*instance, members);
            for (const Members::Field& field : members.fields) {
                if (!fields.empty())
                    fields += ", ";
                fields += "{\"name\": " + Detail::Quoted(field.name) +
                          ", \"type\": " + Detail::Quoted(field.type->name()) +
                          ", \"default\": " + field.type->print(field.address) + "}";
            }
        }
        if (text.size() > 1)
            text += ",\n ";
        text += "{\"name\": " + Detail::Quoted(type->name) + ", \"base\": " + Detail::Quoted(type->base) +
                ", \"abstract\": " + (type->create ? "false" : "true") + ", \"fields\": [" + fields + "]}";
    }
    return text + "]";
}

} // namespace Engine
