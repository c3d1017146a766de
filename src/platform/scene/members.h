#pragma once

#include "platform/core/list.h"
#include "platform/scene/content_value.h"

#include <functional>
#include <stdexcept>
#include <unordered_map>

namespace Engine {

/// While objects are copied: the copy of each original.
using CopyMap = std::unordered_map<const Object*, Object*>;

/// Teaches the engine one type of field. field_types.h has the common ones; specialise it to add another:
///
///     static std::string Name();                            // for the designers' reference
///     static void Read(T& field, const ContentValue& value);
///     static std::string Print(const T& field);             // as JSON
///     static void Remap(T& field, const CopyMap& copies);   // only if it holds references
template <class T>
struct FieldType;

template <class T>
void RemapField(T& field, const CopyMap& copies) {
    if constexpr (requires { FieldType<T>::Remap(field, copies); })
        FieldType<T>::Remap(field, copies);
}

/// What a call by name hands to an operation: the text that a designer wrote, or an object that an event raised.
struct OperationArgument {
    std::string text;
    Ref<Object> object;
    /// Set for an object, also for none: a marker whose path found nothing raises none.
    bool isObject = false;

    static OperationArgument Text(std::string text) { return {std::move(text), nullptr, false}; }
    static OperationArgument Of(Ref<Object> object) { return {{}, std::move(object), true}; }
    /// For the errors: the text, or the object's name.
    std::string Describe() const;
};

/// The members that one object describes, bound to that object.
class Members {
public:
    struct FieldOperations {
        std::string (*name)();
        void (*read)(void* field, const ContentValue& value);
        std::string (*print)(const void* field);
        void (*assign)(void* field, const void* source);
        void (*remap)(void* field, const CopyMap& copies);
    };
    struct Field {
        const char* name;
        void* address;
        const FieldOperations* type;
    };
    struct Service {
        const std::type_info* type;
        void* address;
        void (*assign)(void* field, Object& service);
        enum { Required, Optional, All } need;
    };
    struct Operation {
        const char* name;
        /// Text is converted to what the method takes; an object goes only to a method that takes one.
        std::function<void(const OperationArgument& argument)> call;
    };

    explicit Members(Object& object) { object.Describe(*this); }
    Members() = default;

    template <class T>
    void AddField(const char* name, T& field) {
        static constexpr FieldOperations operations{
            &FieldType<T>::Name,
            [](void* to, const ContentValue& value) { FieldType<T>::Read(*static_cast<T*>(to), value); },
            [](const void* from) { return FieldType<T>::Print(*static_cast<const T*>(from)); },
            [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); },
            [](void* to, const CopyMap& copies) { RemapField(*static_cast<T*>(to), copies); }};
        Add({name, &field, &operations});
    }

    template <class T>
    void AddService(Ref<T>& field, bool optional = false) {
        Add({&typeid(T), &field, [](void* to, Object& found) { *static_cast<Ref<T>*>(to) = dynamic_cast<T*>(&found); },
             optional ? Service::Optional : Service::Required});
    }
    template <class T>
    void AddService(List<Ref<T>>& field) {
        Add({&typeid(T), &field,
             [](void* to, Object& found) { static_cast<List<Ref<T>>*>(to)->Add(dynamic_cast<T*>(&found)); },
             Service::All});
    }

    template <class Self, class Result, class Class>
    void AddOperation(const char* name, Self* self, Result (Class::*method)()) {
        operations.push_back({name, [self, method](const OperationArgument&) { (void)(self->*method)(); }});
    }
    template <class Self, class Result, class Class, class Parameter>
    void AddOperation(const char* name, Self* self, Result (Class::*method)(Parameter)) {
        operations.push_back({name, [self, method](const OperationArgument& argument) {
                                  std::remove_cvref_t<Parameter> value{};
                                  ParseArgument(argument, value);
                                  (void)(self->*method)(value);
                              }});
    }

    /// Sets the fields that a map of a content file names. `typeName` is for its errors.
    void Read(const ContentValue& map, std::string_view typeName) const;
    /// All fields as a JSON object.
    std::string Print() const;
    void Remap(const CopyMap& copies) const;
    const Operation* FindOperation(std::string_view name) const;

    std::vector<Field> fields;
    std::vector<Service> services;
    std::vector<Operation> operations;

private:
    void Add(const Field& field);
    void Add(const Service& service);

    static void ParseArgument(const OperationArgument& argument, std::string& value);
    static void ParseArgument(const OperationArgument& argument, std::string_view& value);
    static void ParseArgument(const OperationArgument& argument, bool& value);
    static void ParseArgument(const OperationArgument& argument, int& value);
    static void ParseArgument(const OperationArgument& argument, float& value);
    /// Only from an object that an event raised: a designer's text names none.
    template <class T>
    static void ParseArgument(const OperationArgument& argument, Ref<T>& value) {
        if (!argument.isObject) {
            if (!argument.text.empty())
                throw std::invalid_argument(
                    "Takes an object, which only an event that raises one gives, not the text " + argument.text);
            return;
        }
        value = argument.object.template As<T>();
        if (argument.object && !value)
            throw std::invalid_argument("Takes a " + TypeName(typeid(T)) + ", not " + argument.Describe());
    }
    static void RefuseObject(const OperationArgument& argument);
};

/// Calls the `OPERATION` of that name and answers whether the object has one.
bool CallOperation(Object& target, std::string_view name, const std::string& argument = {});
bool CallOperation(Object& target, std::string_view name, const OperationArgument& argument);

/// A class that content files can name.
struct RegisteredType {
    const char* name;
    const char* base;
    const std::type_info* type;
    /// Null for an abstract class.
    Shared<Object> (*create)();
    bool (*accepts)(Object&);
    bool isAsset;
    /// Lists the members that this class describes, itself and its bases, of an object of this class or a derived one.
    void (*describe)(Object&, Members&);
};

namespace TypeRegistry {

/// Two classes of one name stop the program at its start.
bool Add(const RegisteredType& type);
const RegisteredType* Find(std::string_view name);
const RegisteredType* Find(const std::type_info& type);
/// In order of name.
std::vector<const RegisteredType*> All();
/// Every type with its base, fields and defaults, as JSON.
std::string DescribeAll();

template <class T>
bool Register(const char* name, const char* base) {
    Shared<Object> (*create)() = nullptr;
    if constexpr (!std::is_abstract_v<T>)
        create = [] { return Shared<Object>::Adopt(new T); };
    return Add({name, base, &typeid(T), create, [](Object& object) { return dynamic_cast<T*>(&object) != nullptr; },
                std::is_base_of_v<Asset, T>,
                [](Object& object, Members& members) { dynamic_cast<T&>(object).T::Describe(members); }});
}

} // namespace TypeRegistry

} // namespace Engine

/// Designer data: loaded, copied, checked and listed in the reference.
#define FIELD(name) members.AddField(#name, this->name)
/// A `Ref<I>` that the container fills, or a `List<Ref<I>>` for all bindings of `I`.
#define SERVICE(name) members.AddService(this->name)
/// A `Ref<I>` that stays empty when nothing is bound.
#define OPTIONAL_SERVICE(name) members.AddService(this->name, true)
/// A method that data may call by name. It takes nothing, or one text, bool, int or float, or a `Ref` to an object,
/// which only an event that raises one can give it.
#define OPERATION(name) members.AddOperation(#name, this, &std::remove_pointer_t<decltype(this)>::name)

/// Lists the members of a class that content files do not name: a plain service, or a class template.
#define DESCRIBE(Base, ...)                                                                                            \
    void Describe(::Engine::Members& members) override {                                                               \
        Base::Describe(members);                                                                                       \
        __VA_ARGS__;                                                                                                   \
    }                                                                                                                  \
    static_assert(true)

/// Registers a component class, abstract or not, and lists the members it adds to its base. It goes in the public part.
#define COMPONENT(Self, Base, ...)                                                                                     \
    [[maybe_unused]] static inline const bool registered = ::Engine::TypeRegistry::Register<Self>(#Self, #Base);       \
    DESCRIBE(Base, __VA_ARGS__)

/// The same for a class derived from `Asset`.
#define DATA_ASSET(Self, Base, ...) COMPONENT(Self, Base, __VA_ARGS__)

/// Lists the fields of a plain copyable struct, so that it can be a field itself.
#define RECORD(...)                                                                                                    \
    void DescribeRecord([[maybe_unused]] ::Engine::Members& members) {                                                 \
        __VA_ARGS__;                                                                                                   \
    }                                                                                                                  \
    static_assert(true)
