#pragma once

#include "platform/core/object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Asset;
class Component;
class SceneObject;
struct ContentNode;
struct ContentScope;

/// What a `Ref<T>` field asks of the thing that it is given.
struct ReferenceKind {
    const std::type_info& type;
    bool (*accepts)(Object&);
    /// The value names a data asset, or writes one in place.
    bool isAsset;
    /// An interface, which components and data assets alike may implement: a path to an object or a map names a
    /// component, and a data asset's name (`data/items#Key`) or its fields in place with their `type:` name an asset.
    bool orAsset;
    /// For assets that are files of their own format, such as textures; otherwise null.
    Shared<Asset> (*loadFile)(const std::string& name);
};

/// One value of a content file, with its place in the file. A wrong value never throws: the fault is reported as
/// `file:line: what is wrong`, a default is answered, and reading goes on, so that one run finds every fault.
class ContentValue {
public:
    struct Entry;

    /// `self` is the object that relative references start from. A `$parameter` is replaced by what it stands for.
    ContentValue(const ContentNode& node, const ContentScope* scope, SceneObject* self);

    bool IsNull() const;
    bool IsScalar() const;
    bool IsList() const;
    bool IsMap() const;

    /// True for a template's parameter whose value is `~`: the field keeps what it has.
    bool LeavesFieldAsIs() const { return fromEmptyParameter; }

    const std::string& Text() const;
    std::vector<ContentValue> Items() const;
    std::vector<Entry> Entries() const;
    /// Finds the object, component, template or asset that this value names.
    Object* Reference(const ReferenceKind& kind) const;

    void Fail(std::string_view problem) const;

private:
    friend class SceneBuilder;

    Object* AssetReference(const ReferenceKind& kind) const;
    SceneObject* ObjectAt(std::string_view path) const;

    const ContentNode* node;
    const ContentScope* scope;
    SceneObject* self;
    bool fromEmptyParameter = false;
};

struct ContentValue::Entry {
    ContentValue key;
    ContentValue value;
};

} // namespace Engine
