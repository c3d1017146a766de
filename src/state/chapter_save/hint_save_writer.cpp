/*
 * Serialises hint save data into one binary string: a header, a library record, the root object
 * and then the objects it leads to. An object refers to another by id before that other is
 * written: Later reserves the id and queues a closure, and Write runs the queue until it is empty.
 * Closures queue further ones, so objects come out level by level. Ids, class metadata and queue
 * build up during one Write, so a Writer serves a single save.
 */
#include "state/chapter_save/hint_save_layout.h"

#include <bit>
#include <deque>

namespace Tolbarrows::Data {
namespace {

using namespace HintSaveLayout;

class Writer {
public:
    std::string Write(const HintSaveData& data) {
        Byte(header);
        Int(1);
        Int(-1);
        Int(1);
        Int(0);
        Byte(library);
        Int(libraryId);
        String(libraryName);
        // NewId returns 1 here, the root id that the first Int of the header has already
        // announced, so nothing may take an id earlier.
        const std::int32_t root = NewId();
        ClassRecord(root, "HintSaveData", [&] {
            Reference(data.Items
                          ? Later([&, items = *data.Items](std::int32_t id) { WriteList(id, itemListName, items); })
                          : 0);
            Reference(data.Puzles
                          ? Later([&, puzles = *data.Puzles](std::int32_t id) { WriteList(id, puzleListName, puzles); })
                          : 0);
        });
        while (!pending.empty()) {
            // The entry moves into locals before pop_front destroys its slot, and write may append
            // to the queue while it runs.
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
        ClassRecord(id, name, [&] {
            Reference(Later([this, entries](std::int32_t arrayId) { WriteArray(arrayId, entries); }));
            Int(entries.Count());
            Int(entries.Count());
        });
    }

    template <class Entry>
    void WriteArray(std::int32_t id, const List<Shared<Entry>>& entries) {
        Byte(binaryArray);
        Int(id);
        Byte(0);
        Int(1);
        Int(entries.Count());
        Byte(classType);
        String(HintSaveEntry<Entry>::className);
        Int(libraryId);
        // The handle is captured by copy because entries belongs to a closure that is gone when
        // WriteEntry runs.
        for (const Shared<Entry>& entry : entries)
            Reference(Later([this, entry](std::int32_t entryId) { WriteEntry(entryId, *entry); }));
    }

    template <class Entry>
    void WriteEntry(std::int32_t id, const Entry& entry) {
        using Fields = HintSaveEntry<Entry>;
        // With two items and one puzzle, the root is 1, the lists 2 and 3, the arrays 4 and 5 and
        // the entries 6 to 8; entry 6 then gives its name 9 and its info 10.
        ClassRecord(id, Fields::className, [&] {
            ObjectString(Fields::Name(entry));
            const typename Fields::Info info = entry.info;
            Reference(Later([this, info](std::int32_t infoId) {
                ClassRecord(infoId, Fields::infoClassName, [&] {
                    for (bool Fields::Info::* flag : Fields::flags)
                        Byte(info.*flag ? 1 : 0);
                });
            }));
        });
    }

    /// The first object of a class carries its layout; later ones point to it.
    void ClassRecord(std::int32_t id, const std::string& name, const std::function<void()>& values) {
        const ClassLayout& layout = LayoutOf(name);
        if (const auto known = metadata.find(name); known != metadata.end()) {
            Byte(classWithId);
            Int(id);
            Int(known->second);
        } else {
            // The id is recorded at writing time, not when the object is queued, so a later record
            // refers back to a layout already in the bytes.
            metadata.emplace(name, id);
            Byte(layout.system ? systemClassWithMembersAndTypes : classWithMembersAndTypes);
            Int(id);
            String(name);
            Int(static_cast<std::int32_t>(layout.members.size()));
            for (const std::string& member : layout.members)
                String(member);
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
        // The closure must write one value per member, in the order of the layout, or a reader
        // would lose its place.
        values();
    }

    std::int32_t Later(std::function<void(std::int32_t)> write) {
        const std::int32_t id = NewId();
        pending.emplace_back(id, std::move(write));
        return id;
    }
    // Zero can stand for null because NewId counts from 1.
    void Reference(std::int32_t id) {
        if (id == 0) {
            Byte(objectNull);
            return;
        }
        Byte(memberReference);
        Int(id);
    }
    void ObjectString(const std::string& text) {
        Byte(objectString);
        Int(NewId());
        String(text);
    }
    std::int32_t NewId() { return ++lastId; }
    void Byte(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    // Low byte first: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF.
    void Int(std::int32_t value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<std::uint8_t>(bits >> shift));
    }
    // The length in bytes goes first, seven bits at a time from the low end, with the high bit set
    // while more follow: 300 becomes AC 02. The do loop gives an empty string its single zero
    // byte.
    void String(const std::string& text) {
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

} // namespace

std::string SaveCodec<HintSaveData>::ToBinary(const HintSaveData& data) {
    return Writer().Write(data);
}

} // namespace Tolbarrows::Data
