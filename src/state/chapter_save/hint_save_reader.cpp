/*
 * Parses the binary form of the hint book in two phases and throws std::invalid_argument when the
 * input departs from the expected layout. First it walks the records from the header to the end
 * marker and stores objects, arrays and strings by id, without following references. Then it
 * starts at the root id from the header and builds the entries from what was stored. The split
 * matters because a reference may come before the object it names. A Reader serves one read, as
 * its position and maps are not reset.
 */
#include "state/chapter_save/hint_save_layout.h"

#include <bit>
#include <variant>

namespace Tolbarrows::Data {
namespace {

using namespace HintSaveLayout;

struct Value;
using Members = std::vector<Value>;
struct ObjectValue {
    std::string className;
    Members members;
};
struct ArrayValue {
    std::vector<Value> elements;
};
struct Reference {
    std::int32_t id;
};
// The monostate stands for null, so a default-built Value is a null; the array branch of
// ReadObject relies on this when it resizes for a run of nulls. A string sits here only when its
// record stood in place of a reference.
struct Value {
    std::variant<std::monostate, bool, std::int32_t, std::string, Reference> value;
};
using Stored = std::variant<ObjectValue, ArrayValue, std::string>;

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes(bytes) {}

    HintSaveData Read() {
        if (Byte() != header)
            Fail("it does not start with a header");
        const std::int32_t root = Int();
        Int();
        // Each Int moves the position on, so the left-to-right order of || is what reads the major
        // number before the minor one.
        if (Int() != 1 || Int() != 0)
            Fail("its version is not 1.0");
        for (;;) {
            const std::uint8_t record = Byte();
            if (record == messageEnd)
                break;
            if (record == library) {
                Int();
                StringValue();
                continue;
            }
            ReadObject(record);
        }
        if (position != bytes.size())
            Fail("bytes follow its end");
        HintSaveData data;
        // From here on members are picked by index. That holds because ReadObject admits a class
        // only if its members match the layout in number, order, name and type, so 0 is Items and
        // 1 is Puzles.
        const ObjectValue& rootObject = ObjectAt(root, "HintSaveData");
        if (const auto items = ListAt(rootObject.members[0], itemListName))
            data.Items = Entries<HintSaveItemData>(*items);
        if (const auto puzles = ListAt(rootObject.members[1], puzleListName))
            data.Puzles = Entries<HintSavePuzleData>(*puzles);
        return data;
    }

private:
    [[noreturn]] static void Fail(const std::string& reason) {
        throw std::invalid_argument("The hint save cannot be read: " + reason);
    }

    void Need(std::size_t count) const {
        // Compares with what is left instead of adding count to position, a sum that could wrap.
        // The subtraction cannot wrap, because position never passes the end.
        if (count > bytes.size() - position)
            Fail("it ends too soon");
    }
    std::uint8_t Byte() {
        Need(1);
        return static_cast<std::uint8_t>(bytes[position++]);
    }
    // Reads four bytes, lowest first: 01 02 00 00 gives 1 + 2 * 256 = 513. The bits are gathered
    // unsigned and reinterpreted at the end, so FF FF FF FF becomes -1.
    std::int32_t Int() {
        Need(4);
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8)
            bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[position++])) << shift;
        return std::bit_cast<std::int32_t>(bits);
    }
    std::int32_t Count() {
        const std::int32_t count = Int();
        if (count < 0 || static_cast<std::size_t>(count) > bytes.size() - position)
            Fail("a count is larger than what follows");
        return count;
    }
    // The length comes before the text in groups of seven bits, lowest first, and a set high bit
    // means that another byte follows. For AC 02 the parts are 44 and 2 << 7 = 256, so 300 bytes
    // of text follow. A sixth length byte is refused.
    std::string StringValue() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28)
                Fail("a string length is malformed");
            const std::uint8_t part = Byte();
            length |= static_cast<std::uint32_t>(part & 0x7f) << shift;
            if (!(part & 0x80))
                break;
        }
        Need(length);
        std::string text(bytes.substr(position, length));
        position += length;
        return text;
    }

    // Ids must be unique across objects, arrays and strings, since all three share one map and a
    // reference carries nothing but the id.
    void Store(std::int32_t id, Stored value) {
        if (id <= 0 || !objects.emplace(id, std::move(value)).second)
            Fail("an object id is repeated or not positive");
    }

    void ReadObject(std::uint8_t record) {
        if (record == classWithId) {
            const std::int32_t id = Int();
            // The first number is the new object's own id; this second one is the id of an earlier
            // object whose record described the class in full.
            const auto known = layouts.find(Int());
            if (known == layouts.end())
                Fail("an object refers to a class it has not described");
            ReadClassValues(id, *known->second);
        } else if (record == classWithMembersAndTypes || record == systemClassWithMembersAndTypes) {
            const std::int32_t id = Int();
            const ClassLayout& layout = LayoutOf(StringValue());
            if (layout.system != (record == systemClassWithMembersAndTypes))
                Fail("a class is described as the wrong kind");
            const std::int32_t memberCount = Count();
            if (static_cast<std::size_t>(memberCount) != layout.members.size())
                Fail("a class has other members than ours");
            for (const std::string& member : layout.members)
                if (StringValue() != member)
                    Fail("a class has other members than ours");
            // All the type bytes come first, and the details of each member follow in a second
            // pass. For a list class that is 4, 0, 0, then the array's class name with a library
            // id, then 8 and 8 for the two integers.
            for (const MemberType& type : layout.types)
                if (Byte() != type.type)
                    Fail("a member has another type than ours");
            for (const MemberType& type : layout.types) {
                if (type.type == primitive && Byte() != type.primitiveType)
                    Fail("a member has another type than ours");
                if ((type.type == systemClass || type.type == classType) && StringValue() != type.className)
                    Fail("a member has another class than ours");
                // A member of one of our classes carries a library id after its class name; a
                // system class member does not. Leaving it unread would shift everything after it.
                if (type.type == classType)
                    Int();
            }
            if (!layout.system)
                Int();
            // Registered before the values are read, so that an object nested in them can already
            // refer to this description. The pointer stays valid because Layouts returns a static
            // vector.
            layouts[id] = &layout;
            ReadClassValues(id, layout);
        } else if (record == binaryArray) {
            const std::int32_t id = Int();
            if (Byte() != 0 || Int() != 1)
                Fail("an array is not single-dimensional");
            const std::int32_t length = Int();
            // The length cannot be checked against the bytes left, as a short null record can
            // stand for many elements. A fixed limit of 1,048,576 elements applies instead.
            if (length < 0 || length > 1 << 20)
                Fail("an array is too long");
            if (Byte() != classType)
                Fail("an array holds something other than our classes");
            // Called only for its check: it throws unless the name is one of the known classes.
            // The class of each used element is checked later, in Entries.
            LayoutOf(StringValue());
            Int();
            ArrayValue array;
            while (static_cast<std::int32_t>(array.elements.size()) < length) {
                const std::uint8_t element = Byte();
                if (element == objectNullMultiple256 || element == objectNullMultiple) {
                    // One record fills several slots: in an array of length 4 with one entry, a
                    // reference is followed by a run of 3 nulls. The run may not exceed the slots
                    // still open, here 4 - 1 = 3.
                    const std::int32_t nulls = element == objectNullMultiple256 ? Byte() : Int();
                    if (nulls < 0 || nulls > length - static_cast<std::int32_t>(array.elements.size()))
                        Fail("an array has more nulls than room");
                    array.elements.resize(array.elements.size() + static_cast<std::size_t>(nulls));
                } else {
                    array.elements.push_back(Reference(element));
                }
            }
            Store(id, std::move(array));
        } else if (record == objectString) {
            const std::int32_t id = Int();
            Store(id, StringValue());
        } else {
            Fail("it holds a record of another kind");
        }
    }

    void ReadClassValues(std::int32_t id, const ClassLayout& layout) {
        ObjectValue object{layout.name, {}};
        for (const MemberType& type : layout.types) {
            // Primitives stand bare, one byte for a flag and four for an integer, while other
            // members begin with a record byte that tells what follows.
            if (type.type == primitive)
                object.members.push_back(type.primitiveType == boolean ? Value{Boolean()} : Value{Int()});
            else
                object.members.push_back(Reference(Byte()));
        }
        Store(id, std::move(object));
    }

    bool Boolean() {
        const std::uint8_t flag = Byte();
        if (flag > 1)
            Fail("a flag is neither 0 nor 1");
        return flag == 1;
    }

    /// A member or element that is a reference, a string in place or null.
    Value Reference(std::uint8_t record) {
        if (record == objectNull)
            return {};
        // The struct is named in full because inside this class the plain name means this method.
        if (record == memberReference)
            return {Tolbarrows::Data::Reference{Int()}};
        if (record == objectString) {
            const std::int32_t id = Int();
            std::string text = StringValue();
            // Stored as well as returned, so that a later reference to the same string finds it.
            Store(id, text);
            return {std::move(text)};
        }
        // An object may also stand in place of its reference; ours nest only a few deep.
        if (++depth > 16)
            Fail("its objects nest too deep");
        // The id is taken without moving on, because ReadObject reads it again. This works since
        // each record kind it accepts starts with its id.
        const std::int32_t id = PeekId();
        ReadObject(record);
        // Undone after each object, so depth measures nesting and not the number of objects.
        --depth;
        return {Tolbarrows::Data::Reference{id}};
    }
    std::int32_t PeekId() {
        const std::size_t start = position;
        const std::int32_t id = Int();
        position = start;
        return id;
    }

    // Follows a reference to its stored object. Null, a primitive or a string in place is refused,
    // so callers that allow null or a string in place must test for it first, as ListAt and TextOf
    // do.
    const Stored& At(const Value& value) const {
        const auto* reference = std::get_if<Tolbarrows::Data::Reference>(&value.value);
        if (!reference)
            Fail("a member is not a reference");
        const auto found = objects.find(reference->id);
        if (found == objects.end())
            Fail("a reference leads nowhere");
        return found->second;
    }
    const ObjectValue& ObjectAt(std::int32_t id, std::string_view className) const {
        return ObjectOf(At(Value{Tolbarrows::Data::Reference{id}}), className);
    }
    static const ObjectValue& ObjectOf(const Stored& stored, std::string_view className) {
        const auto* object = std::get_if<ObjectValue>(&stored);
        if (!object || object->className != className)
            Fail("an object is not of the class expected");
        return *object;
    }
    /// The used elements of a list, or nothing for a null list.
    std::optional<std::vector<Value>> ListAt(const Value& member, std::string_view listName) const {
        if (std::holds_alternative<std::monostate>(member.value))
            return std::nullopt;
        const ObjectValue& list = ObjectOf(At(member), listName);
        const auto* array = std::get_if<ArrayValue>(&At(list.members[0]));
        if (!array)
            Fail("a list does not hold an array");
        const std::int32_t size = std::get<std::int32_t>(list.members[1].value);
        if (size < 0 || static_cast<std::size_t>(size) > array->elements.size())
            Fail("a list is longer than its array");
        // The array may have more slots than the list uses: with 4 slots and a size of 1, only the
        // first element is returned and the spare ones are never looked at.
        return std::vector<Value>(array->elements.begin(), array->elements.begin() + size);
    }
    // A name may arrive in three forms: a string in place, a null, which becomes an empty name, or
    // a reference to a stored string.
    std::string TextOf(const Value& value) const {
        if (const auto* text = std::get_if<std::string>(&value.value))
            return *text;
        if (std::holds_alternative<std::monostate>(value.value))
            return {};
        const auto* text = std::get_if<std::string>(&At(value));
        if (!text)
            Fail("a name is not a string");
        return *text;
    }
    template <class Entry>
    List<Shared<Entry>> Entries(const std::vector<Value>& elements) const {
        using Fields = HintSaveEntry<Entry>;
        List<Shared<Entry>> entries;
        for (const Value& element : elements) {
            // A null element within the used size, or an entry with null info, fails in At. Two
            // references to the same object give two separate entries.
            const ObjectValue& object = ObjectOf(At(element), Fields::className);
            const ObjectValue& info = ObjectOf(At(object.members[1]), Fields::infoClassName);
            const Shared<Entry> entry = MakeShared<Entry>();
            Fields::Name(*entry) = TextOf(object.members[0]);
            for (std::size_t flag = 0; flag < Fields::flags.size(); ++flag)
                entry->info.*Fields::flags[flag] = std::get<bool>(info.members[flag].value);
            entries.Add(entry);
        }
        return entries;
    }

    // Only a view: the caller's bytes must outlive the reader.
    std::string_view bytes;
    std::size_t position = 0;
    int depth = 0;
    // Filled while the records are read and only looked up afterwards.
    std::map<std::int32_t, Stored> objects;
    // Keyed by the id of the object whose record described the class.
    std::map<std::int32_t, const ClassLayout*> layouts;
};

} // namespace

HintSaveData SaveCodec<HintSaveData>::FromBinary(std::string_view bytes) {
    return Reader(bytes).Read();
}

} // namespace Tolbarrows::Data
