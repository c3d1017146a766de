#pragma once

#include "state/chapter_save/hint_save_module.h"

// The hint book record in the MS-NRBF layout: a header, our library, then each object as a class record (the first of
// each class with its member names and types, later ones by reference to it), strings as string records, lists as
// `List`1` system classes over single-dimensional arrays, and the end marker. Objects follow in the order in which they
// were first referenced. These are the only classes that the reader accepts.

namespace Tolbarrows::Data::HintSaveLayout {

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

inline constexpr std::int32_t libraryId = 2;
inline constexpr const char* libraryName = "Crewmoor";
inline constexpr const char* itemListName = "System.Collections.Generic.List`1[[HintSaveItemData, Crewmoor]]";
inline constexpr const char* puzleListName = "System.Collections.Generic.List`1[[HintSavePuzleData, Crewmoor]]";

/// The type of one member: its binary type and, for a primitive, its primitive type, or else its class name.
struct MemberType {
    BinaryType type;
    PrimitiveType primitiveType = boolean;
    std::string className;
};

struct ClassLayout {
    std::string name;
    bool system = false;
    std::vector<std::string> members;
    std::vector<MemberType> types;
};

inline const std::vector<ClassLayout>& Layouts() {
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

inline const ClassLayout& LayoutOf(std::string_view name) {
    for (const ClassLayout& layout : Layouts())
        if (layout.name == name)
            return layout;
    throw std::invalid_argument("The hint save holds a class of another program: " + std::string(name));
}

} // namespace Tolbarrows::Data::HintSaveLayout
