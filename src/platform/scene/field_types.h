/*
 * Gives the types that a field can have a common set of static functions, chosen at compile time:
 * a name, a reader, a printer and, where a type can hold references, a remapper for copies. Plain
 * values are only declared here, while the templates are complete. A wrapper passes each inner
 * value on to the `FieldType` of its own type, so lists, maps, optionals and records nest freely.
 */
#pragma once

#include "platform/core/curve.h"
#include "platform/core/enum.h"
#include "platform/core/maths.h"
#include "platform/scene/layers.h"
#include "platform/scene/members.h"

#include <map>
#include <optional>

// The types that a `FIELD` can have.
namespace Engine {

// For types that hold no references, hence no `Remap`. The argument must not contain a comma
// outside parentheses, which the preprocessor would take for the start of a second argument.
#define ENGINE_FIELD_TYPE(Type)                                                                                        \
    template <>                                                                                                        \
    struct FieldType<Type> {                                                                                           \
        static std::string Name();                                                                                     \
        static void Read(Type& field, const ContentValue& value);                                                      \
        static std::string Print(const Type& field);                                                                   \
    }

ENGINE_FIELD_TYPE(bool);
ENGINE_FIELD_TYPE(int);
ENGINE_FIELD_TYPE(std::int64_t);
ENGINE_FIELD_TYPE(float);
ENGINE_FIELD_TYPE(double);
ENGINE_FIELD_TYPE(std::string);
ENGINE_FIELD_TYPE(Vector2);
ENGINE_FIELD_TYPE(Vector3);
ENGINE_FIELD_TYPE(Vector4);
ENGINE_FIELD_TYPE(Quaternion);
ENGINE_FIELD_TYPE(Color);
ENGINE_FIELD_TYPE(Curve);
ENGINE_FIELD_TYPE(Layer);
ENGINE_FIELD_TYPE(LayerMask);

#undef ENGINE_FIELD_TYPE

namespace Detail {
int ReadEnum(const EnumInfo& info, const ContentValue& value);
std::string Quoted(std::string_view text);
} // namespace Detail

template <DescribedEnum T>
struct FieldType<T> {
    // `T{}` serves only to select the right `DescribeEnum`. The name carries the allowed values
    // with it, in the form `Name(values)`.
    static std::string Name() { return DescribeEnum(T{}).Name() + ("(" + DescribeEnum(T{}).AllNames() + ")"); }
    static void Read(T& field, const ContentValue& value) {
        field = static_cast<T>(Detail::ReadEnum(DescribeEnum(T{}), value));
    }
    static std::string Print(const T& field) { return Detail::Quoted(ToString(field)); }
};

template <class T>
struct FieldType<Ref<T>> {
    static std::string Name() { return "Ref<" + TypeName(typeid(T)) + ">"; }
    // Works out from `T` alone what a value may name. `T` must be a complete type here, since its
    // base classes are examined.
    static ReferenceKind Kind() {
        Shared<Asset> (*loadFile)(const std::string&) = nullptr;
        // Only a type with a static `LoadFile` that takes a name gets a loader; for others the
        // branch is dropped at compile time and the pointer stays null.
        if constexpr (requires { T::LoadFile(std::string()); })
            loadFile = &T::LoadFile;
        const auto accepts = [](Object& object) { return dynamic_cast<T*>(&object) != nullptr; };
        constexpr bool isAsset = std::is_base_of_v<Asset, T>;
        // A type that derives from none of the three counts as an interface. `Ref<Object>` is such
        // a case, as `Object` is not derived from any of them.
        constexpr bool orAsset = !isAsset && !std::is_base_of_v<Component, T> && !std::is_base_of_v<SceneObject, T>;
        return {typeid(T), accepts, isAsset, orAsset, loadFile};
    }
    static void Read(Ref<T>& field, const ContentValue& value) { field = dynamic_cast<T*>(value.Reference(Kind())); }
    static std::string Print(const Ref<T>&) { return "null"; }
    static void Remap(Ref<T>& field, const CopyMap& copies) {
        // A target that was copied too is replaced by its copy. One that is not in the map lies
        // outside what was copied, and the reference stays as it is.
        if (const auto copy = copies.find(field.Life().Target()); copy != copies.end())
            field = dynamic_cast<T*>(copy->second);
    }
};

template <class T>
struct FieldType<List<T>> {
    static std::string Name() { return "List<" + FieldType<T>::Name() + ">"; }
    static void Read(List<T>& field, const ContentValue& value) {
        // A list in content replaces the old one, whereas a map is added to.
        field.Clear();
        for (const ContentValue& item : value.Items())
            FieldType<T>::Read(field.Add(T()), item);
    }
    static std::string Print(const List<T>& field) {
        std::string text;
        for (const T& item : field)
            text += (text.empty() ? "" : ", ") + FieldType<T>::Print(item);
        return "[" + text + "]";
    }
    static void Remap(List<T>& field, const CopyMap& copies) {
        for (T& item : field)
            RemapField(item, copies);
    }
};

/// An override adds to the entries of its template.
template <class T>
struct FieldType<std::map<std::string, T>> {
    static std::string Name() { return "Map<" + FieldType<T>::Name() + ">"; }
    static void Read(std::map<std::string, T>& field, const ContentValue& value) {
        for (const auto& entry : value.Entries())
            FieldType<T>::Read(field[entry.key.Text()], entry.value);
    }
    static std::string Print(const std::map<std::string, T>& field) {
        std::string text;
        for (const auto& [key, item] : field)
            text += (text.empty() ? "" : ", ") + Detail::Quoted(key) + ": " + FieldType<T>::Print(item);
        return "{" + text + "}";
    }
    static void Remap(std::map<std::string, T>& field, const CopyMap& copies) {
        for (auto& entry : field)
            RemapField(entry.second, copies);
    }
};

template <class T>
struct FieldType<std::optional<T>> {
    static std::string Name() { return FieldType<T>::Name() + "?"; }
    static void Read(std::optional<T>& field, const ContentValue& value) {
        // Null is dealt with before the inner type sees it; an optional text is thus unset by
        // null, not made empty.
        if (value.IsNull())
            field.reset();
        else
            FieldType<T>::Read(field ? *field : field.emplace(), value);
    }
    static std::string Print(const std::optional<T>& field) { return field ? FieldType<T>::Print(*field) : "null"; }
    static void Remap(std::optional<T>& field, const CopyMap& copies) {
        if (field)
            RemapField(*field, copies);
    }
};

// Chosen for structs that describe their own fields through `DescribeRecord`, such as
// `DesignerCall`.
template <class T>
    requires requires(T record, Members members) { record.DescribeRecord(members); }
struct FieldType<T> {
    static std::string Name() { return TypeName(typeid(T)); }
    static void Read(T& field, const ContentValue& value) { MembersOf(field).Read(value, Name()); }
    static std::string Print(const T& field) {
        // `DescribeRecord` is called on a record that can be changed, because the same description
        // serves reading; a const record is therefore copied before it is printed.
        T copy = field;
        return MembersOf(copy).Print();
    }
    static void Remap(T& field, const CopyMap& copies) { MembersOf(field).Remap(copies); }

private:
    // The result refers to the fields of `record` itself, which is how `Read` and `Remap` change
    // them, so it must not outlive the record.
    static Members MembersOf(T& record) {
        Members members;
        record.DescribeRecord(members);
        return members;
    }
};

} // namespace Engine
