/*
 * Turns a LocalSaveData into one NRBF byte stream and back. Both directions take class names,
 * member order and member types from one schema table, so a change there alters what is written
 * and what is accepted together. The writer puts the live tree first and remembers the id of each
 * node, then writes the typed lists, where a leaf already in the tree becomes a reference to that
 * id. The reader walks the same order in a single pass, keeps each finished node by id to resolve
 * those references, and throws FormatError at the first departure from the layout, so a caller
 * never gets half a record.
 */
#include "state/save/nrbf.h"

#include <bit>
#include <cstring>
#include <unordered_map>

namespace Tolbarrows::Data::Local::Nrbf {

namespace {

// Record types, binary types and primitive types of the format.
enum Record : std::uint8_t {
    SerializedStreamHeader = 0x00,
    ClassWithMembersAndTypes = 0x05,
    BinaryObjectString = 0x06,
    MemberReference = 0x09,
    ObjectNull = 0x0A,
    MessageEnd = 0x0B,
    BinaryLibrary = 0x0C,
    ArraySingleObject = 0x10,
};
enum BinaryType : std::uint8_t { Primitive = 0, String = 1, Class = 4, ObjectArray = 5 };
enum PrimitiveType : std::uint8_t { Boolean = 1, Int32 = 8, Int64 = 9, Single = 11 };

// Id 1 belongs to the root and 2 to the library, so the writer numbers everything else from 3 and
// the reader refuses 2 as an object id.
constexpr int libraryId = 2;
// Bounds the recursion of the reader: the root array is depth 1, and a parent at depth 64 fails
// because its own array would be depth 65.
constexpr int maxDepth = 64;

struct MemberInfo {
    std::string_view name;
    BinaryType type;
    /// The primitive type, for a primitive.
    PrimitiveType primitive = Boolean;
    /// The class name, for a class.
    std::string_view className = {};
};

enum class Kind { SaveData, Serialized, Base, Parent, Int, Bool, Long, Text, Float };

// The members stand in stream order. Values follow the metadata without names, so reordering them
// shifts the meaning of the bytes.
struct ClassSchema {
    Kind kind;
    std::string_view name;
    std::vector<MemberInfo> members;
};

constexpr std::string_view serializedName = "Tolbarrows.Data.Local.LocalSaveDataSerialized";

// Puts the three label strings before the extra members, the order in which both `common` lambdas
// write and read them.
std::vector<MemberInfo> NodeMembers(std::vector<MemberInfo> extra) {
    std::vector<MemberInfo> members{{"label", String}, {"prefix", String}, {"m_fullLabel", String}};
    members.insert(members.end(), extra.begin(), extra.end());
    return members;
}

// Built once, on first use. The names are views of string literals, so they stay valid for the
// whole program.
const std::vector<ClassSchema>& Schemas() {
    static const std::vector<ClassSchema> schemas{
        {Kind::SaveData,
         "Tolbarrows.Data.Local.LocalSaveData",
         {{"storedData", ObjectArray},
          {"saveDataModuleName", String},
          {"serializedData", Class, Boolean, serializedName}}},
        {Kind::Serialized,
         serializedName,
         {{"serializedStoredIntData", ObjectArray},
          {"serializedStoredBoolData", ObjectArray},
          {"serializedStoredLongData", ObjectArray},
          {"serializedStoredStringData", ObjectArray},
          {"serializedStoredFloatData", ObjectArray}}},
        {Kind::Base, "Tolbarrows.Data.Local.LocalDataBase", NodeMembers({})},
        {Kind::Parent, "Tolbarrows.Data.Local.LocalDataParent", NodeMembers({{"localDatas", ObjectArray}})},
        {Kind::Int, "Tolbarrows.Data.Local.LocalDataInt", NodeMembers({{"m_storedValue", Primitive, Int32}})},
        {Kind::Bool, "Tolbarrows.Data.Local.LocalDataBool", NodeMembers({{"m_storedValue", Primitive, Boolean}})},
        {Kind::Long, "Tolbarrows.Data.Local.LocalDataLong", NodeMembers({{"m_storedValue", Primitive, Int64}})},
        {Kind::Text, "Tolbarrows.Data.Local.LocalDataString", NodeMembers({{"m_storedValue", String}})},
        {Kind::Float, "Tolbarrows.Data.Local.LocalDataFloat", NodeMembers({{"m_storedValue", Primitive, Single}})},
    };
    return schemas;
}

const ClassSchema& SchemaOf(Kind kind) {
    for (const ClassSchema& schema : Schemas())
        if (schema.kind == kind)
            return schema;
    // A logic_error rather than a FormatError, since it depends on the code's own table and not on
    // the input.
    throw std::logic_error("No such record");
}

// ---- Writing

class Writer {
public:
    // Usable once per Writer: the buffer is moved out at the end, while the ids and the map of
    // written nodes would carry over into a second call.
    std::string Write(const LocalSaveData& data) {
        // The header is 17 bytes: the record byte, then root id 1, header id -1, major version 1
        // and minor version 0. The root below must therefore use id 1.
        Byte(SerializedStreamHeader);
        Int(1);
        Int(-1);
        Int(1);
        Int(0);
        Byte(BinaryLibrary);
        Int(libraryId);
        Text(libraryName);

        ClassHeader(Kind::SaveData, 1);
        // Has to come before the lists, because it fills `written`, from which LeafArray takes its
        // references.
        Nodes(data.storedData);
        StringObject(data.saveDataModuleName);
        const LocalSaveDataSerialized& lists = *data.serializedData;
        // The nested class is written in place as the third member value, after the tree and the
        // module name, as the schema orders them.
        ClassHeader(Kind::Serialized, NewId());
        LeafArray(lists.serializedStoredIntData);
        LeafArray(lists.serializedStoredBoolData);
        LeafArray(lists.serializedStoredLongData);
        LeafArray(lists.serializedStoredStringData);
        LeafArray(lists.serializedStoredFloatData);
        Byte(MessageEnd);
        return std::move(out);
    }

private:
    std::string out;
    int nextId = libraryId + 1;
    // Keyed by address, so it recognises the same object and not an equal one. The addresses hold
    // because the data outlives the call.
    std::unordered_map<const Object*, int> written;

    int NewId() { return nextId++; }
    void Byte(std::uint8_t value) { out += static_cast<char>(value); }
    void Int(std::int32_t value) { Raw(value); }
    template <class T>
    void Raw(T value) {
        const auto bits = std::bit_cast<std::array<char, sizeof(T)>>(value);
        // The stream is little-endian, so a big-endian machine appends the bytes in reverse. The
        // value 300 as an Int is 2C 01 00 00 on either.
        if constexpr (std::endian::native == std::endian::big)
            out.append(bits.rbegin(), bits.rend());
        else
            out.append(bits.begin(), bits.end());
    }
    /// A length-prefixed string: the UTF-8 length in 7-bit groups, low group first.
    void Text(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // Length 300 gives the group 0x2C with 2 left over, written as 0xAC, then 0x02 with the
        // high bit clear. The loop tests at its end, so an empty string still writes its one zero
        // byte.
        do {
            const std::uint8_t group = length & 0x7F;
            length >>= 7;
            Byte(length ? group | 0x80 : group);
        } while (length);
        out += text;
    }
    void StringObject(const std::string& text) {
        Byte(BinaryObjectString);
        Int(NewId());
        Text(text);
    }
    // Repeats the full metadata for every object, even when the class has appeared before, so the
    // reader never has to look back for a class definition.
    void ClassHeader(Kind kind, int id) {
        const ClassSchema& schema = SchemaOf(kind);
        Byte(ClassWithMembersAndTypes);
        Int(id);
        Text(schema.name);
        Int(static_cast<int>(schema.members.size()));
        for (const MemberInfo& member : schema.members)
            Text(member.name);
        for (const MemberInfo& member : schema.members)
            Byte(member.type);
        // Only primitives and classes add detail here. String and object array members write
        // nothing, and the reader skips them in the same way.
        for (const MemberInfo& member : schema.members)
            if (member.type == Primitive)
                Byte(member.primitive);
            else if (member.type == Class) {
                Text(member.className);
                Int(libraryId);
            }
        Int(libraryId);
    }
    // The dictionary key is not written; the reader rebuilds it from the node's own label.
    void Nodes(const LocalDataNodes& nodes) {
        Byte(ArraySingleObject);
        Int(NewId());
        Int(nodes.Count());
        for (const auto& [label, node] : nodes)
            Node(node);
    }
    void Node(const Shared<LocalDataBase>& node) {
        const int id = NewId();
        // The id is taken before the label strings and any children. The root array takes 3, so
        // the first node is 4 and its three labels are 5, 6 and 7.
        written[node.Get()] = id;
        const auto common = [&](Kind kind) {
            ClassHeader(kind, id);
            StringObject(node->label);
            StringObject(node->prefix);
            StringObject(node->m_fullLabel);
        };
        // A node that matches none of the tested types falls through to the plain base record,
        // which holds labels and no value.
        if (const auto parent = node.As<LocalDataParent>()) {
            common(Kind::Parent);
            Nodes(parent->localDatas);
        } else if (const auto leaf = node.As<LocalData<int>>()) {
            common(Kind::Int);
            Raw<std::int32_t>(leaf->m_storedValue);
        } else if (const auto leaf = node.As<LocalData<bool>>()) {
            common(Kind::Bool);
            Byte(leaf->m_storedValue ? 1 : 0);
        } else if (const auto leaf = node.As<LocalData<std::int64_t>>()) {
            common(Kind::Long);
            Raw<std::int64_t>(leaf->m_storedValue);
        } else if (const auto leaf = node.As<LocalData<std::string>>()) {
            common(Kind::Text);
            StringObject(leaf->m_storedValue);
        } else if (const auto leaf = node.As<LocalData<float>>()) {
            common(Kind::Float);
            Raw<float>(leaf->m_storedValue);
        } else
            common(Kind::Base);
    }
    template <class T>
    void LeafArray(const List<Shared<LocalData<T>>>& leaves) {
        // A leaf met in the tree as object 4 becomes 09 04 00 00 00. A leaf that is only in the
        // list gets a whole record, and Node registers it, so meeting it again gives a reference.
        Byte(ArraySingleObject);
        Int(NewId());
        Int(leaves.Count());
        for (const auto& leaf : leaves)
            if (const auto found = written.find(leaf.Get()); found != written.end()) {
                Byte(MemberReference);
                Int(found->second);
            } else
                Node(leaf);
    }
};

// ---- Reading

class Reader {
public:
    explicit Reader(std::string_view bytes) : in(bytes) {}

    // Mirrors Write step by step. The `&&` chains rely on left-to-right evaluation, as each Int or
    // Text call moves the position on.
    LocalSaveData Read() {
        Expect(Byte() == SerializedStreamHeader, "the stream has no header");
        const int rootId = Int();
        Expect(Int() == -1 && Int() == 1 && Int() == 0, "the header is not version 1.0");
        Expect(Byte() == BinaryLibrary, "the library record is missing");
        Expect(Int() == libraryId && Text() == libraryName, "the stream names another library");
        Expect(Byte() == ClassWithMembersAndTypes, "the root is not a class record");
        const int id = ClassHeader(Kind::SaveData);
        Expect(id == rootId, "the root is not the first object");
        LocalSaveData data;
        data.storedData = Nodes(1);
        data.saveDataModuleName = StringValue();
        Expect(Byte() == ClassWithMembersAndTypes, "serializedData is not a class record");
        ClassHeader(Kind::Serialized);
        LocalSaveDataSerialized& lists = *data.serializedData;
        LeafArray(lists.serializedStoredIntData);
        LeafArray(lists.serializedStoredBoolData);
        LeafArray(lists.serializedStoredLongData);
        LeafArray(lists.serializedStoredStringData);
        LeafArray(lists.serializedStoredFloatData);
        Expect(Byte() == MessageEnd, "the stream does not end where the record does");
        // Without this check a valid record with extra bytes behind it would pass.
        Expect(position == in.size(), "bytes follow the end of the stream");
        return data;
    }

private:
    std::string_view in;
    std::size_t position = 0;
    // Finished nodes by object id, filled by Node and searched by LeafArray.
    std::unordered_map<int, Shared<LocalDataBase>> nodes;
    // Used as a set: every id seen so far, for strings and arrays as well as nodes, since they
    // share one numbering.
    std::unordered_map<int, bool> ids;

    static void Expect(bool condition, const char* what) {
        if (!condition)
            throw FormatError(std::string("Not a save record: ") + what);
    }
    // Subtracting cannot wrap, because the position only advances after a check like this one.
    // Adding count to the position instead could overflow.
    void Need(std::size_t count) const { Expect(count <= in.size() - position, "it is cut short"); }
    std::uint8_t Byte() {
        Need(1);
        return static_cast<std::uint8_t>(in[position++]);
    }
    template <class T>
    T Raw() {
        Need(sizeof(T));
        std::array<char, sizeof(T)> bits;
        // Copies the bytes because the position in the stream need not be aligned for the type.
        std::memcpy(bits.data(), in.data() + position, sizeof(T));
        position += sizeof(T);
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(bits.begin(), bits.end());
        return std::bit_cast<T>(bits);
    }
    int Int() { return Raw<std::int32_t>(); }
    std::string Text() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            Expect(shift < 35, "a string length is too long");
            const std::uint8_t group = Byte();
            // The first four groups give 28 bits and the fifth may add three, so the longest
            // length is 0x7FFFFFFF. A fifth group with its continuation bit set exceeds 0x07 and
            // fails here too.
            Expect(shift < 28 || group <= 0x07, "a string length is too long");
            length |= static_cast<std::uint32_t>(group & 0x7F) << shift;
            if (!(group & 0x80))
                break;
        }
        // Checked before the copy, so a huge claimed length fails without allocating anything.
        Need(length);
        std::string text(in.substr(position, length));
        position += length;
        return text;
    }
    void NewId(int id) {
        // Ids need not be consecutive, only positive, unused and different from the library's.
        Expect(id > 0 && id != libraryId, "an object id is out of range");
        Expect(ids.emplace(id, true).second, "an object id is used twice");
    }
    /// Reads class metadata and answers the object id; it must be exactly our record of that kind.
    int ClassHeader(Kind kind) {
        // The tests follow the passes of Writer::ClassHeader in the same order. Each one consumes
        // its bytes, so none can be left out or moved alone.
        const ClassSchema& schema = SchemaOf(kind);
        const int id = Int();
        NewId(id);
        Expect(Text() == schema.name, "a class record of another type");
        Expect(Int() == static_cast<int>(schema.members.size()), "a class record with other members");
        for (const MemberInfo& member : schema.members)
            Expect(Text() == member.name, "a class record with other members");
        for (const MemberInfo& member : schema.members)
            Expect(Byte() == member.type, "a member of another type");
        for (const MemberInfo& member : schema.members)
            if (member.type == Primitive)
                Expect(Byte() == member.primitive, "a member of another type");
            else if (member.type == Class)
                Expect(Text() == member.className && Int() == libraryId, "a member of another class");
        Expect(Int() == libraryId, "a class of another library");
        return id;
    }
    std::string StringValue() {
        const std::uint8_t record = Byte();
        // A null carries no id and no text. It becomes an empty string, which a later write stores
        // as a string object of length zero.
        if (record == ObjectNull)
            return {};
        // A reference to an earlier string is refused, so repeated texts must each be spelled out.
        Expect(record == BinaryObjectString, "a string member is not a string");
        NewId(Int());
        return Text();
    }
    /// The length of an array, which cannot exceed the bytes left since each element takes at least one.
    int ArrayHeader() {
        Expect(Byte() == ArraySingleObject, "a list is not an object array");
        NewId(Int());
        const int length = Int();
        // The sign test comes first, so the cast only sees a length of zero or more. The bound
        // also keeps the loops of the callers within the size of the input.
        Expect(length >= 0 && static_cast<std::size_t>(length) <= in.size() - position, "a list is too long");
        return length;
    }
    LocalDataNodes Nodes(int depth) {
        // Stops a deeply nested stream before it can exhaust the call stack.
        Expect(depth <= maxDepth, "the tree is too deep");
        LocalDataNodes result;
        const int length = ArrayHeader();
        for (int index = 0; index < length; ++index) {
            Expect(Byte() == ClassWithMembersAndTypes, "a node is not a class record");
            const Shared<LocalDataBase> node = Node(depth);
            // The label is the key among siblings, so a second node with it is an error and does
            // not replace the first.
            Expect(result.Add(node->label, node), "two nodes of one parent share a label");
        }
        return result;
    }
    Kind PeekKind() {
        // The class name follows the id; the header is then read again against its schema.
        const std::size_t start = position;
        (void)Int();
        const std::string name = Text();
        position = start;
        // The root and the list holder are left out, so neither can turn up as a node inside the
        // tree.
        for (const ClassSchema& schema : Schemas())
            if (schema.name == name && schema.kind != Kind::SaveData && schema.kind != Kind::Serialized)
                return schema.kind;
        // This throws; the return after it only gives the function a value on every path.
        Expect(false, "a node of another type");
        return Kind::Base;
    }
    Shared<LocalDataBase> Node(int depth) {
        const Kind kind = PeekKind();
        const int id = ClassHeader(kind);
        Shared<LocalDataBase> node;
        // Fills the labels of the new object and also stores it in `node`, then returns it with
        // its own type so that each case can set the value.
        const auto common = [&]<class T>(Shared<T> made) {
            made->label = StringValue();
            made->prefix = StringValue();
            made->m_fullLabel = StringValue();
            node = made;
            return made;
        };
        // Member values come in member order: the three labels, then the value. An assignment reads its right side
        // first, so each is a statement of its own.
        switch (kind) {
        case Kind::Parent: {
            const auto parent = common(MakeShared<LocalDataParent>());
            // The only place where the depth grows, one level for each nested parent.
            parent->localDatas = Nodes(depth + 1);
            break;
        }
        case Kind::Int: {
            const auto leaf = common(MakeShared<LocalData<int>>());
            leaf->m_storedValue = Raw<std::int32_t>();
            break;
        }
        case Kind::Bool: {
            const auto leaf = common(MakeShared<LocalData<bool>>());
            const std::uint8_t value = Byte();
            // Any other byte is refused instead of being taken as true.
            Expect(value <= 1, "a boolean is neither 0 nor 1");
            leaf->m_storedValue = value == 1;
            break;
        }
        case Kind::Long: {
            const auto leaf = common(MakeShared<LocalData<std::int64_t>>());
            leaf->m_storedValue = Raw<std::int64_t>();
            break;
        }
        case Kind::Text: {
            const auto leaf = common(MakeShared<LocalData<std::string>>());
            leaf->m_storedValue = StringValue();
            break;
        }
        case Kind::Float: {
            const auto leaf = common(MakeShared<LocalData<float>>());
            leaf->m_storedValue = Raw<float>();
            break;
        }
        default:
            common(MakeShared<LocalDataBase>());
            break;
        }
        // Registered once complete, so a reference can only find a node whose labels and value
        // have been read.
        nodes[id] = node;
        return node;
    }
    template <class T>
    void LeafArray(List<Shared<LocalData<T>>>& list) {
        const int length = ArrayHeader();
        for (int index = 0; index < length; ++index) {
            Shared<LocalDataBase> node;
            const std::uint8_t record = Byte();
            if (record == MemberReference) {
                const auto found = nodes.find(Int());
                Expect(found != nodes.end(), "a reference to no earlier leaf");
                // The list takes the same object that the tree holds, so a value changed through
                // one is seen through the other.
                node = found->second;
            } else {
                Expect(record == ClassWithMembersAndTypes, "a list entry is not a leaf");
                // Entering at the depth limit lets a leaf through, while a parent fails at once
                // because its children would exceed the limit.
                node = Node(maxDepth);
            }
            // The cast gives null for another type, for instance when the list of ints refers to a
            // bool leaf.
            const auto leaf = node.As<LocalData<T>>();
            Expect(static_cast<bool>(leaf), "a list holds a leaf of another type");
            list.Add(leaf);
        }
    }
};

} // namespace

std::string WriteSaveData(const LocalSaveData& data) {
    return Writer().Write(data);
}

// The bytes are needed only during the call, as the texts are copied out of them.
LocalSaveData ReadSaveData(std::string_view bytes) {
    return Reader(bytes).Read();
}

} // namespace Tolbarrows::Data::Local::Nrbf
