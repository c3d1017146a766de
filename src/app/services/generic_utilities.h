#pragma once

#include "app/api/scene_helpers.h"

#include <functional>
#include <map>

namespace Tolbarrows::Utils {

/// A list with a cursor that wraps at both ends. The cursor is not moved when elements are added or removed, and an
/// empty list has no current element: asking for one throws `std::out_of_range`.
template <class T>
class CircularList : public List<T> {
public:
    int Index = 0;

    CircularList() = default;
    explicit CircularList(const List<T>& other) : List<T>(other) {}
    /// The number is the cursor, not a capacity.
    explicit CircularList(int index) : Index(index) {}

    T Current() const { return (*this)[Index]; }
    T Next() {
        Index = (Index + 1) % this->Count();
        return (*this)[Index];
    }
    T Previous() {
        if (--Index < 0)
            Index = this->Count() - 1;
        return (*this)[Index];
    }
    void Reset() { Index = 0; }
    void MoveToEnd() { Index = this->Count() - 1; }
};

/// A dictionary that designers write as two lists, `keyData` and `valueData`, matched by position. A key written twice
/// keeps its last value, and entries beyond the shorter list are dropped.
template <class TKey, class TValue>
class SerializedDictionary : public std::map<TKey, TValue> {
public:
    List<TKey> keyData;
    List<TValue> valueData;

    RECORD(FIELD(keyData), FIELD(valueData));

    /// Before the lists are written out.
    void OnBeforeSerialize() {
        keyData.Clear();
        valueData.Clear();
        for (const auto& [key, value] : *this) {
            keyData.Add(key);
            valueData.Add(value);
        }
    }
    /// After the lists have been read.
    void OnAfterDeserialize() {
        this->clear();
        for (int index = 0; index < keyData.Count() && index < valueData.Count(); ++index)
            (*this)[keyData[index]] = valueData[index];
    }
};

/// Text keys and any object.
class StringObjectDictionary : public SerializedDictionary<std::string, Ref<Object>> {};

/// A named value of a configuration. Nothing in the game implements or reads one yet.
struct ConfigurationProperty {
    std::string propertyName;
    std::string propertyValue;

    RECORD(FIELD(propertyName), FIELD(propertyValue));

    const std::string& PropertyName() const { return propertyName; }
};

/// Something that offers one configuration property.
class IConfiguration : public virtual Object {
public:
    virtual ConfigurationProperty GetConfigurationProperty() = 0;
};

/// Predicates asked together: `CheckAtLeastOne` calls them in order and stops at the first that answers the value.
template <class T>
class MethodReuniter {
public:
    using Provider = std::function<T()>;

    void AddMethod(Provider provider) { methods.Add(std::move(provider)); }
    List<Provider>& Methods() { return methods; }

    bool CheckAtLeastOne(const T& value) const {
        for (const Provider& method : methods)
            if (method && method() == value)
                return true;
        return false;
    }

private:
    List<Provider> methods;
};

/// The random stream that every shuffle shares, seeded from the clock once.
namespace ListExtensions {

RandomStream& Rng();

template <class T>
void Shuffle(List<T>& list) {
    int n = list.Count();
    while (n > 1) {
        const int k = Rng().Range(0, n);
        --n;
        std::swap(list[k], list[n]);
    }
}

} // namespace ListExtensions

/// A weighted draw: the index whose running sum first reaches a uniform draw from 0 to the total, or -1 when none
/// does. A zero weight at the front still wins a draw of exactly 0.
namespace MathsTools {

int GetIndexByProb(const List<float>& weights);

} // namespace MathsTools

namespace Encrypting {

/// The MD5 digest of the text's ASCII bytes, a character outside ASCII counting as "?", written as 16 upper-case hex
/// pairs joined by "-".
std::string MD5(std::string_view text);

} // namespace Encrypting

} // namespace Tolbarrows::Utils

namespace Engine {

/// Read through its two lists, then rebuilt; written from its entries.
template <class TKey, class TValue>
struct FieldType<Tolbarrows::Utils::SerializedDictionary<TKey, TValue>> {
    using Dictionary = Tolbarrows::Utils::SerializedDictionary<TKey, TValue>;

    static std::string Name() {
        return "Dictionary<" + FieldType<TKey>::Name() + ", " + FieldType<TValue>::Name() + ">";
    }
    static void Read(Dictionary& field, const ContentValue& value) {
        MembersOf(field).Read(value, Name());
        field.OnAfterDeserialize();
    }
    static std::string Print(const Dictionary& field) {
        Dictionary copy = field;
        copy.OnBeforeSerialize();
        return MembersOf(copy).Print();
    }
    static void Remap(Dictionary& field, const CopyMap& copies) {
        MembersOf(field).Remap(copies);
        field.OnAfterDeserialize();
    }

private:
    static Members MembersOf(Dictionary& record) {
        Members members;
        record.DescribeRecord(members);
        return members;
    }
};

template <>
struct FieldType<Tolbarrows::Utils::StringObjectDictionary>
    : FieldType<Tolbarrows::Utils::SerializedDictionary<std::string, Ref<Object>>> {};

} // namespace Engine
