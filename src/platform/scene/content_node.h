#pragma once

#include "platform/scene/asset.h"
#include "platform/scene/content_value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// How the engine holds what it reads from content files. Nothing outside the scene module needs it.
namespace Engine {

/// One value of a YAML file, with where it was written.
/// The parsed files are kept for the run, a node for every key and value of them: a node holds one list of children
/// whatever its kind, and its members are ordered to leave no padding between them.
struct ContentNode {
    enum class Kind : std::uint8_t { Null, Scalar, List, Map };

    /// A map's key and its value.
    struct Entry {
        const ContentNode& first;
        const ContentNode& second;
    };

    /// A map's entries: its children taken two at a time.
    class Entries {
    public:
        class Iterator {
        public:
            explicit Iterator(const ContentNode* at) : at(at) {}
            Entry operator*() const { return {at[0], at[1]}; }
            Iterator& operator++() {
                at += 2;
                return *this;
            }
            bool operator==(const Iterator&) const = default;

        private:
            const ContentNode* at;
        };

        explicit Entries(const std::vector<ContentNode>& children) : children(children) {}
        Iterator begin() const { return Iterator(children.data()); }
        Iterator end() const { return Iterator(children.data() + children.size()); }
        std::size_t size() const { return children.size() / 2; }
        bool empty() const { return children.empty(); }
        Entry front() const { return *begin(); }

    private:
        const std::vector<ContentNode>& children;
    };

    /// A scalar's text.
    std::string text;
    /// A list's items; a map's keys and values in turn, each key followed by its value.
    std::vector<ContentNode> children;
    const std::string* file = nullptr;
    int line = 0;
    Kind kind = Kind::Null;
    /// A quoted scalar is never a parameter, a null or a path.
    bool quoted = false;

    /// A list's items; none for any other kind.
    const std::vector<ContentNode>& Items() const;
    /// A map's entries; none for any other kind.
    Entries MapEntries() const;
    /// Adds an entry to a map, and answers its key; its value is the node after it.
    ContentNode& AddEntry();
    /// The value of a map's key, or null.
    const ContentNode* Find(std::string_view key) const;
    std::string Where() const;
};

/// A value that a template's parameter stands for, read where it was written.
struct ContentArgument {
    const ContentNode* node = nullptr;
    const ContentScope* scope = nullptr;
    SceneObject* self = nullptr;
};

/// What paths and parameters mean where a value is written: the top of its file and the parameters in force.
struct ContentScope {
    /// A template's root; null in a scene, whose top is `roots`.
    SceneObject* root = nullptr;
    const std::vector<Shared<SceneObject>>* roots = nullptr;
    std::map<std::string, ContentArgument, std::less<>> parameters;
};

/// Collects the faults of one reading, so that one run reports them all.
class ContentFaults {
public:
    ContentFaults();
    ContentFaults(const ContentFaults&) = delete;
    ~ContentFaults();

    /// Adds a fault to the innermost collection; without one, throws it as a `ContentError`.
    static void Report(std::string fault);

    const std::vector<std::string>& All() const { return faults; }
    bool Empty() const { return faults.empty(); }
    /// Throws the faults as one `ContentError`, if there are any.
    void ThrowIfAny() const;

private:
    std::vector<std::string> faults;
    ContentFaults* outer;
};

/// A data asset written in place, as a map of its fields, with `type:` unless the field's type says it. It belongs to
/// the innermost `InlineAssetOwner`; outside one it is kept for the run.
Object* InlineAsset(const ContentValue& value, const ReferenceKind& kind);

/// While it lives, the data assets written in place are kept in `holder`, or for the run when that is null, as for
/// those of a named asset's file, which the library keeps.
class InlineAssetOwner {
public:
    explicit InlineAssetOwner(std::vector<Shared<Object>>* holder);
    InlineAssetOwner(const InlineAssetOwner&) = delete;
    ~InlineAssetOwner();

private:
    std::vector<Shared<Object>>* outer;
};

/// What the `model:` key of an object calls, or null.
Content::ModelExpander ModelExpanderInUse();

/// A parsed file of the content folder. Throws `ContentError` for a missing or malformed file.
const ContentNode& ParsedFile(std::string_view name);

} // namespace Engine
