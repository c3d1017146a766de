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

struct ContentEntry;

/// One value of a YAML file, with where it was written.
/// The parsed files are kept for the run, a node for every key and value of them: the members are ordered to leave no
/// padding between them.
struct ContentNode {
    enum class Kind : std::uint8_t { Null, Scalar, List, Map };

    /// A scalar's text.
    std::string text;
    std::vector<ContentNode> items;
    std::vector<ContentEntry> entries;
    const std::string* file = nullptr;
    int line = 0;
    Kind kind = Kind::Null;
    /// A quoted scalar is never a parameter, a null or a path.
    bool quoted = false;

    /// The value of a map's key, or null.
    const ContentNode* Find(std::string_view key) const;
    std::string Where() const;
};

struct ContentEntry {
    ContentNode first;
    ContentNode second;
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
