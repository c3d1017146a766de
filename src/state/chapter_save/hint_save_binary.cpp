/*
 * Turns the hint book record into a byte stream and back. `Writer` gives an object its id when it
 * is first referenced and queues its bytes, so the stream grows level by level from the root.
 * `Reader` works in two passes: it takes the records into a table by id, checking each class
 * description against `Layouts`, and then follows the references from the root to build the data.
 * Both sides share that one table, so a change to it alters what is written and what is accepted
 * together. Both keep ids and positions of a single stream and serve for one call only.
 */
#include "state/chapter_save/hint_save_module.h"

#include <bit>
#include <deque>
#include <variant>

// The hint book record in the MS-NRBF layout: a header, our library, then each object as a class record (the first of
// each class with its member names and types, later ones by reference to it), strings as string records, lists as
// `List`1` system classes over single-dimensional arrays, and the end marker. Objects follow in the order in which they
// were first referenced.

namespace Tolbarrows::Data {
namespace {

// These values are the first byte of each record, so they are fixed by the format. The two
// multiple-null kinds are only read; the writer puts one `objectNull` for each null.
enum Record : std::uint8_t {
    header = 0,
    classWithId = 1,
    systemClassWithMembersAndTypes = 4,
    classWithMembersAndTypes = 5,
    objectString = 6,
    binaryArray = 7,
    memberReference = 9,
    objectNull = 10,
    messageEnd = 11,
    library = 12,
    objectNullMultiple256 = 13,
    objectNullMultiple = 14,
};

enum BinaryType : std::uint8_t { primitive = 0, string = 1, systemClass = 3, classType = 4 };
enum PrimitiveType : std::uint8_t { boolean = 1, int32 = 8 };

constexpr std::int32_t libraryId = 2;
constexpr const char* libraryName = "Crewmoor";
constexpr const char* itemListName = "System.Collections.Generic.List`1[[HintSaveItemData, Crewmoor]]";
constexpr const char* puzleListName = "System.Collections.Generic.List`1[[HintSavePuzleData, Crewmoor]]";

/// The type of one member: its binary type and, for a primitive, its primitive type, or else its class name.
struct MemberType {
    // `primitiveType` counts only when this is `primitive`, and `className` only for `systemClass`
    // and `classType`; a `string` needs neither, and the `boolean` in its place is a filler.
    BinaryType type;
    PrimitiveType primitiveType = boolean;
    std::string className;
};

// `members` and `types` run in parallel by index. `system` chooses the record kind and whether a
// library id ends the description.
struct ClassLayout {
    std::string name;
    bool system = false;
    std::vector<std::string> members;
    std::vector<MemberType> types;
};

// Built once and not changed afterwards, which matters because `Reader` keeps pointers to its
// elements. The order of members is part of the contract: the reader picks them by position, such
// as 0 for the array of a list and 1 for its size.
const std::vector<ClassLayout>& Layouts() {
    static const std::vector<ClassLayout> layouts = [] {
        std::vector<ClassLayout> all;
        all.push_back({"HintSaveData",
                       false,
                       {"Items", "Puzles"},
                       {{systemClass, boolean, itemListName}, {systemClass, boolean, puzleListName}}});
        for (const auto& [list, element] :
             {std::pair{itemListName, "HintSaveItemData"}, std::pair{puzleListName, "HintSavePuzleData"}})
            all.push_back(
                {list,
                 true,
                 {"_items", "_size", "_version"},
                 {{classType, boolean, std::string(element) + "[]"}, {primitive, int32, {}}, {primitive, int32, {}}}});
        // Adds two classes per entry type: the entry with its name and info, and the info with one
        // boolean per flag. `flagNames` and `flags` must have the same length and order, because
        // values are matched to flags by index.
        const auto entry = [&all]<class Entry>(std::type_identity<Entry>) {
            using Fields = HintSaveEntry<Entry>;
            all.push_back({Fields::className,
                           false,
                           {Fields::nameMember, "info"},
                           {{string, boolean, {}}, {classType, boolean, Fields::infoClassName}}});
            all.push_back({Fields::infoClassName, false,
                           std::vector<std::string>(Fields::flagNames.begin(), Fields::flagNames.end()),
                           std::vector<MemberType>(Fields::flags.size(), MemberType{primitive, boolean, {}})});
        };
        entry(std::type_identity<HintSaveItemData>());
        entry(std::type_identity<HintSavePuzleData>());
        return all;
    }();
    return layouts;
}

const ClassLayout& LayoutOf(std::string_view name) {
    for (const ClassLayout& layout : Layouts())
        if (layout.name == name)
            return layout;
    // Reached when a stream names a class outside the table. The exception leaves the load, and
    // the store then marks the save as unreadable.
    throw std::invalid_argument("The hint save holds a class of another program: " + std::string(name));
}

// Writing.

class Writer {
public:
    std::string Write(const HintSaveData& data) {
        Byte(header);
        // The id of the root object, then a header id the reader skips, then version 1.0 as two
        // integers. The root id is written before it is handed out, so the `NewId` below must be
        // the first one of the stream, which gives 1.
        Int(1);
        Int(-1);
        Int(1);
        Int(0);
        Byte(library);
        Int(libraryId);
        String(libraryName);
        const std::int32_t root = NewId();
        ClassRecord(root, "HintSaveData", [&] {
            // An absent list takes id 0 and becomes a null, while an empty list is written as a
            // list of size 0, so the two stay distinct when read back.
            Reference(data.Items
                          ? Later([&, items = *data.Items](std::int32_t id) { WriteList(id, itemListName, items); })
                          : 0);
            Reference(data.Puzles
                          ? Later([&, puzles = *data.Puzles](std::int32_t id) { WriteList(id, puzleListName, puzles); })
                          : 0);
        });
        // Writing an object can queue more, so the front is taken off before it runs. With one
        // item and one puzle the root is 1, the lists 2 and 3, the arrays 4 and 5, the entries 6
        // and 7, then the item's name 8 and its info 9.
        while (!pending.empty()) {
            auto [id, write] = std::move(pending.front());
            pending.pop_front();
            write(id);
        }
        Byte(messageEnd);
        return std::move(bytes);
    }

private:
    template <class Entry>
    void WriteList(std::int32_t id, const char* name, const List<Shared<Entry>>& entries) {
        // The values follow `_items`, `_size` and `_version`. The array is exactly as long as the
        // list, with no spare room, and the version repeats the count because the reader ignores
        // its value.
        ClassRecord(id, name, [&] {
            Reference(Later([this, entries](std::int32_t arrayId) { WriteArray(arrayId, entries); }));
            Int(entries.Count());
            Int(entries.Count());
        });
    }

    template <class Entry>
    void WriteArray(std::int32_t id, const List<Shared<Entry>>& entries) {
        // After the id come the array kind 0 for a single dimension, the rank 1, the length, and
        // the element type with its class and library. The elements are references, and each entry
        // is dereferenced when its turn comes, so the list must hold no null.
        Byte(binaryArray);
        Int(id);
        Byte(0);
        Int(1);
        Int(entries.Count());
        Byte(classType);
        String(HintSaveEntry<Entry>::className);
        Int(libraryId);
        for (const Shared<Entry>& entry : entries)
            Reference(Later([this, entry](std::int32_t entryId) { WriteEntry(entryId, *entry); }));
    }

    template <class Entry>
    void WriteEntry(std::int32_t id, const Entry& entry) {
        using Fields = HintSaveEntry<Entry>;
        ClassRecord(id, Fields::className, [&] {
            ObjectString(Fields::Name(entry));
            // A copy, because the queued function runs after this call has returned, when the
            // reference to the entry may no longer be valid.
            const typename Fields::Info info = entry.info;
            Reference(Later([this, info](std::int32_t infoId) {
                ClassRecord(infoId, Fields::infoClassName, [&] {
                    // One byte per flag, in the order in which the layout lists the flag names.
                    for (bool Fields::Info::* flag : Fields::flags)
                        Byte(info.*flag ? 1 : 0);
                });
            }));
        });
    }

    /// The first object of a class carries its layout; later ones point to it.
    void ClassRecord(std::int32_t id, const std::string& name, const std::function<void()>& values) {
        const ClassLayout& layout = LayoutOf(name);
        // `metadata` maps a class name to the id of the first object that carried its description.
        // If the first item entry had id 6, a later one writes only the record kind, its own id
        // and 6 before its values.
        if (const auto known = metadata.find(name); known != metadata.end()) {
            Byte(classWithId);
            Int(id);
            Int(known->second);
        } else {
            metadata.emplace(name, id);
            Byte(layout.system ? systemClassWithMembersAndTypes : classWithMembersAndTypes);
            Int(id);
            String(name);
            Int(static_cast<std::int32_t>(layout.members.size()));
            for (const std::string& member : layout.members)
                String(member);
            // The format wants the binary types of the members together and the extra details
            // after them, so the two loops cannot be merged. A `string` member adds nothing in the
            // second.
            for (const MemberType& type : layout.types)
                Byte(type.type);
            for (const MemberType& type : layout.types) {
                if (type.type == primitive)
                    Byte(type.primitiveType);
                else if (type.type == systemClass)
                    String(type.className);
                else if (type.type == classType) {
                    String(type.className);
                    Int(libraryId);
                }
            }
            if (!layout.system)
                Int(libraryId);
        }
        values();
    }

    std::int32_t Later(std::function<void(std::int32_t)> write) {
        // The id is fixed now so that the reference can be written before the object exists in the
        // stream. Ids start at 1, which leaves 0 free to mean null in `Reference`.
        const std::int32_t id = NewId();
        pending.emplace_back(id, std::move(write));
        return id;
    }
    void Reference(std::int32_t id) {
        if (id == 0) {
            Byte(objectNull);
            return;
        }
        Byte(memberReference);
        Int(id);
    }
    void ObjectString(const std::string& text) {
        // Strings stand in place instead of being queued, yet each takes an id from the same
        // sequence, also when two texts are equal.
        Byte(objectString);
        Int(NewId());
        String(text);
    }
    std::int32_t NewId() { return ++lastId; }
    void Byte(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void Int(std::int32_t value) {
        // Low byte first whatever the machine's own order: 300 becomes 2C 01 00 00. The unsigned
        // copy makes -1 come out as four FF bytes.
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<std::uint8_t>(bits >> shift));
    }
    void String(const std::string& text) {
        // The length goes out seven bits at a time, lowest first, with the high bit set while more
        // follow: 200 becomes C8 01. The loop runs at least once, so an empty text still writes
        // its 0 byte.
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            const auto low = static_cast<std::uint8_t>(length & 0x7f);
            length >>= 7;
            Byte(length ? low | 0x80 : low);
        } while (length);
        bytes += text;
    }

    std::string bytes;
    std::int32_t lastId = 0;
    std::map<std::string, std::int32_t> metadata;
    std::deque<std::pair<std::int32_t, std::function<void(std::int32_t)>>> pending;
};

// Reading.

struct Value;
using Members = std::vector<Value>;
struct ObjectValue {
    std::string className;
    Members members;
};
struct ArrayValue {
    std::vector<Value> elements;
};
// An id that is not looked up until the whole stream has been read, since the object may come
// later. `Reader` has a method of the same name, hence the qualified spelling there.
struct Reference {
    std::int32_t id;
};
// The empty alternative stands for null, so growing an array with default values fills it with
// nulls. The string alternative holds a text that stood in place.
struct Value {
    std::variant<std::monostate, bool, std::int32_t, std::string, Reference> value;
};
using Stored = std::variant<ObjectValue, ArrayValue, std::string>;

class Reader {
public:
    // Keeps a view and no copy, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes(bytes) {}

    HintSaveData Read() {
        if (Byte() != header)
            Fail("it does not start with a header");
        const std::int32_t root = Int();
        Int();
        if (Int() != 1 || Int() != 0)
            Fail("its version is not 1.0");
        // Only the end marker leaves this loop; a stream cut short fails in `Need` instead. The id
        // and name of a library are read past and not compared.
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
        // References are resolved only from here on, when `objects` is complete. Indexing the
        // members needs no size check because `ReadClassValues` stores one value for each member
        // of the layout.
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
        // `position` never passes the end, so this subtraction cannot wrap, whereas adding a huge
        // `count` to `position` might.
        if (count > bytes.size() - position)
            Fail("it ends too soon");
    }
    std::uint8_t Byte() {
        Need(1);
        return static_cast<std::uint8_t>(bytes[position++]);
    }
    std::int32_t Int() {
        Need(4);
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8)
            bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[position++])) << shift;
        return std::bit_cast<std::int32_t>(bits);
    }
    std::int32_t Count() {
        const std::int32_t count = Int();
        // Each counted thing takes at least one byte, so a count above the bytes left is refused
        // at once.
        if (count < 0 || static_cast<std::size_t>(count) > bytes.size() - position)
            Fail("a count is larger than what follows");
        return count;
    }
    std::string StringValue() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Five groups of seven bits cover a 32-bit length, so a sixth byte is refused. C8 01
            // gives 72 + (1 << 7) = 200.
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

    void Store(std::int32_t id, Stored value) {
        // `emplace` leaves an existing entry alone and says so, which is how a repeated id is
        // found.
        if (id <= 0 || !objects.emplace(id, std::move(value)).second)
            Fail("an object id is repeated or not positive");
    }

    void ReadObject(std::uint8_t record) {
        if (record == classWithId) {
            const std::int32_t id = Int();
            // The second number is the id of the object that first described the class, not an id
            // of the class itself.
            const auto known = layouts.find(Int());
            if (known == layouts.end())
                Fail("an object refers to a class it has not described");
            ReadClassValues(id, *known->second);
        } else if (record == classWithMembersAndTypes || record == systemClassWithMembersAndTypes) {
            const std::int32_t id = Int();
            const ClassLayout& layout = LayoutOf(StringValue());
            // The two kinds differ in the library id at the end, so a mismatch would shift the
            // reading of what follows.
            if (layout.system != (record == systemClassWithMembersAndTypes))
                Fail("a class is described as the wrong kind");
            const std::int32_t memberCount = Count();
            if (static_cast<std::size_t>(memberCount) != layout.members.size())
                Fail("a class has other members than ours");
            for (const std::string& member : layout.members)
                if (StringValue() != member)
                    Fail("a class has other members than ours");
            for (const MemberType& type : layout.types)
                if (Byte() != type.type)
                    Fail("a member has another type than ours");
            for (const MemberType& type : layout.types) {
                // The order of the conditions also decides what is consumed: the detail is read
                // only for the member types that have one, mirroring the second loop of
                // `ClassRecord`.
                if (type.type == primitive && Byte() != type.primitiveType)
                    Fail("a member has another type than ours");
                if ((type.type == systemClass || type.type == classType) && StringValue() != type.className)
                    Fail("a member has another class than ours");
                if (type.type == classType)
                    Int();
            }
            if (!layout.system)
                Int();
            // Must precede the values, because an object nested in them may already refer back to
            // this description.
            layouts[id] = &layout;
            ReadClassValues(id, layout);
        } else if (record == binaryArray) {
            const std::int32_t id = Int();
            if (Byte() != 0 || Int() != 1)
                Fail("an array is not single-dimensional");
            const std::int32_t length = Int();
            // The limit is 1048576 elements. The bytes left cannot serve as the bound here, since
            // one short record can stand for a long run of nulls.
            if (length < 0 || length > 1 << 20)
                Fail("an array is too long");
            if (Byte() != classType)
                Fail("an array holds something other than our classes");
            // Called for its exception only. A known class passes here whatever the list expects;
            // `Entries` checks the class of each used element.
            LayoutOf(StringValue());
            Int();
            ArrayValue array;
            while (static_cast<std::int32_t>(array.elements.size()) < length) {
                const std::uint8_t element = Byte();
                if (element == objectNullMultiple256 || element == objectNullMultiple) {
                    // The short form holds its count in one byte, the long form in four. With a
                    // length of 5 and 2 elements read, a run of 3 fits and a run of 4 fails. Nulls
                    // past the `_size` of a list do no harm, because `ListAt` drops them.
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
            // Primitive values stand bare in the stream, while other members begin with a record
            // byte that `Reference` interprets.
            if (type.type == primitive)
                object.members.push_back(type.primitiveType == boolean ? Value{Boolean()} : Value{Int()});
            else
                object.members.push_back(Reference(Byte()));
        }
        // Stored after its members, so objects nested in place enter the table before their owner.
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
        if (record == memberReference)
            return {Tolbarrows::Data::Reference{Int()}};
        if (record == objectString) {
            const std::int32_t id = Int();
            std::string text = StringValue();
            // Also kept under its id, so that a later reference to the same string can be
            // resolved.
            Store(id, text);
            return {std::move(text)};
        }
        // An object may also stand in place of its reference; ours nest only a few deep.
        if (++depth > 16)
            Fail("its objects nest too deep");
        // Each record kind that `ReadObject` accepts has its id right after the kind byte.
        // `ReadObject` reads that id itself, so it is only looked at here; for other kinds the
        // number is meaningless, but the next call throws.
        const std::int32_t id = PeekId();
        ReadObject(record);
        // `depth` counts the objects open at the moment and not those seen so far, so many
        // neighbours in place are fine.
        --depth;
        return {Tolbarrows::Data::Reference{id}};
    }
    std::int32_t PeekId() {
        const std::size_t start = position;
        const std::int32_t id = Int();
        position = start;
        return id;
    }

    const Stored& At(const Value& value) const {
        // Null and a text in place both fail here, so callers that allow them must test for them
        // first, as `ListAt` and `TextOf` do.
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
        // Checks the kind of record and the class together; after this a caller may use the member
        // positions of that layout.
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
        // The layout check has already made this member an integer, so `std::get` finds the right
        // alternative.
        const std::int32_t size = std::get<std::int32_t>(list.members[1].value);
        if (size < 0 || static_cast<std::size_t>(size) > array->elements.size())
            Fail("a list is longer than its array");
        // An array may be longer than its list: with 4 elements and a size of 3, the last one is
        // left out.
        return std::vector<Value>(array->elements.begin(), array->elements.begin() + size);
    }
    // A name may stand in place, be null, which reads as empty text, or refer to a string stored
    // elsewhere in the stream.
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
            const ObjectValue& object = ObjectOf(At(element), Fields::className);
            const ObjectValue& info = ObjectOf(At(object.members[1]), Fields::infoClassName);
            // Each element gets an entry of its own, even when two elements refer to the same
            // stored object.
            const Shared<Entry> entry = MakeShared<Entry>();
            Fields::Name(*entry) = TextOf(object.members[0]);
            // Flags are matched by position; the names were compared with the layout when the
            // class was described.
            for (std::size_t flag = 0; flag < Fields::flags.size(); ++flag)
                entry->info.*Fields::flags[flag] = std::get<bool>(info.members[flag].value);
            entries.Add(entry);
        }
        return entries;
    }

    std::string_view bytes;
    std::size_t position = 0;
    int depth = 0;
    std::map<std::int32_t, Stored> objects;
    // Keyed by the id of the object that carried the description, with pointers into the static
    // table of `Layouts`.
    std::map<std::int32_t, const ClassLayout*> layouts;
};

} // namespace

std::string SaveCodec<HintSaveData>::ToBinary(const HintSaveData& data) {
    // A fresh writer for each call, because ids and known classes must start over with each
    // stream.
    return Writer().Write(data);
}

HintSaveData SaveCodec<HintSaveData>::FromBinary(std::string_view bytes) {
    // Gives a complete record or throws; the view is not used after the call.
    return Reader(bytes).Read();
}

} // namespace Tolbarrows::Data
