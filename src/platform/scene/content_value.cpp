/*
 * Gives meaning to nodes of parsed content: a ContentValue joins a node with the scope and object
 * it is read for, follows parameters, and answers it as text, list, map or reference. Its
 * constructor settles parameters first, so the other methods see the final node. References lead
 * to objects by path, to their components, to templates or to data assets. What does not fit goes
 * through Fail to the innermost ContentFaults of the thread, and callers go on with an empty or
 * null result; with no collection open it is thrown.
 */
#include "platform/scene/content_value.h"

#include "platform/core/text.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/content_node.h"

namespace Engine {
namespace {

// Stands for a value that was never written. Its missing `file` tells it from a null that does
// stand in a file, which has a place to report.
const ContentNode nullNode;
const std::string emptyText;
thread_local ContentFaults* innermostFaults = nullptr;

constexpr std::string_view templatePrefix = "template:";
// A longer chain is not followed further, and the value stays what was reached by then.
constexpr int mostParameterSteps = 64;

/// The registered name of a component's class, or its C++ name.
std::string ClassName(Object& object) {
    const RegisteredType* type = TypeRegistry::Find(typeid(object));
    return type ? type->name : TypeName(typeid(object));
}

/// Whether a path names a data file, as `data/items` of `data/items#Key` does; relative and rooted paths never do.
bool NamesDataFile(std::string_view path) {
    if (path.empty() || path.starts_with('.') || path.starts_with('/'))
        return false;
    // A path may climb out of the content folder, at which Exists throws. For this question that
    // just means no data file.
    try {
        return Content::Exists(std::string(path) + ".yaml");
    } catch (const ContentError&) {
        return false;
    }
}

} // namespace

const std::vector<ContentNode>& ContentNode::Items() const {
    // Static, because a reference to it is returned and must outlive the call.
    static const std::vector<ContentNode> none;
    return kind == Kind::List ? children : none;
}

ContentNode::Entries ContentNode::MapEntries() const {
    static const std::vector<ContentNode> none;
    return Entries(kind == Kind::Map ? children : none);
}

// Both nodes are added before the reference is taken, since growing the list may move its nodes.
// For the same reason the reference is good only until the next entry is added.
ContentNode& ContentNode::AddEntry() {
    children.emplace_back();
    children.emplace_back();
    return children[children.size() - 2];
}

const ContentNode* ContentNode::Find(std::string_view key) const {
    for (const auto& [name, value] : MapEntries())
        if (name.text == key)
            return &value;
    return nullptr;
}

std::string ContentNode::Where() const {
    return (file ? *file : std::string("?")) + ":" + std::to_string(line);
}

ContentFaults::ContentFaults() : outer(innermostFaults) {
    innermostFaults = this;
}

ContentFaults::~ContentFaults() {
    // The enclosing collection takes over again and inherits the faults, so these have to be
    // destroyed in the reverse order of their making.
    innermostFaults = outer;
    if (outer)
        outer->faults.insert(outer->faults.end(), faults.begin(), faults.end());
}

void ContentFaults::Report(std::string fault) {
    if (!innermostFaults)
        throw ContentError(fault);
    // The same spot can be read more than once, such as an asset that several others are like, and
    // is then reported once.
    if (std::ranges::find(innermostFaults->faults, fault) == innermostFaults->faults.end())
        innermostFaults->faults.push_back(std::move(fault));
}

void ContentFaults::ThrowIfAny() const {
    // With a collection around this one nothing is thrown: the destructor hands the faults on, and
    // the outermost decides.
    if (!faults.empty() && !outer) {
        List<std::string> lines;
        for (const std::string& fault : faults)
            lines.Add(fault);
        throw ContentError(Strings::Join(lines, "\n"));
    }
}

// Follows a parameter to what was passed for it. If a template gets size: $width and uses $size,
// the first step leads to $width and the second, in the scope where that was written, to its
// value. Quoted texts, and those without a scope, are left as they are.
ContentValue::ContentValue(const ContentNode& given, const ContentScope* givenScope, SceneObject* givenSelf)
    : node(&given), scope(givenScope), self(givenSelf) {
    for (int step = 0; step < mostParameterSteps; ++step) {
        if (node->kind != ContentNode::Kind::Scalar || node->quoted || !node->text.starts_with('$') || !scope)
            return;
        const auto argument = scope->parameters.find(std::string_view(node->text).substr(1));
        if (argument == scope->parameters.end()) {
            Fail("there is no parameter " + node->text);
            node = &nullNode;
            return;
        }
        const ContentNode* written = node;
        node = argument->second.node ? argument->second.node : &nullNode;
        // Scope and object change along with the node: names and paths in an argument count from
        // where the argument was written, not from where it is used.
        scope = argument->second.scope;
        self = argument->second.self;
        if (node->kind == ContentNode::Kind::Null) {
            fromEmptyParameter = true;
            // An argument without a node has no place to show, so the value goes back to the node
            // that names the parameter, for the sake of messages. That node is a scalar, which is
            // why IsNull and IsScalar also ask `fromEmptyParameter`.
            if (!node->file)
                node = written;
            return;
        }
    }
}

bool ContentValue::IsNull() const {
    return node->kind == ContentNode::Kind::Null || fromEmptyParameter;
}

bool ContentValue::IsScalar() const {
    return node->kind == ContentNode::Kind::Scalar && !fromEmptyParameter;
}

bool ContentValue::IsList() const {
    return node->kind == ContentNode::Kind::List;
}

bool ContentValue::IsMap() const {
    return node->kind == ContentNode::Kind::Map;
}

// Null reads as empty text without a fault; a list or a map is a fault and then reads as empty as
// well.
const std::string& ContentValue::Text() const {
    if (IsScalar())
        return node->text;
    if (!IsNull())
        Fail("a single value is wanted here");
    return emptyText;
}

std::vector<ContentValue> ContentValue::Items() const {
    std::vector<ContentValue> items;
    if (IsList())
        for (const ContentNode& item : node->Items())
            items.emplace_back(item, scope, self);
    else if (!IsNull())
        Fail("a list is wanted here");
    return items;
}

std::vector<ContentValue::Entry> ContentValue::Entries() const {
    std::vector<Entry> entries;
    // Keys get no scope, so a key that begins with $ is taken literally, while its value may be a
    // parameter.
    if (IsMap())
        for (const auto& [key, value] : node->MapEntries())
            entries.push_back({ContentValue(key, nullptr, self), ContentValue(value, scope, self)});
    else if (!IsNull())
        Fail("a map of names to values is wanted here");
    return entries;
}

// Returns if a collection is open and throws if not, so a caller must have a result ready for
// after it.
void ContentValue::Fail(std::string_view problem) const {
    ContentFaults::Report(node->Where() + ": " + std::string(problem));
}

Object* ContentValue::Reference(const ReferenceKind& kind) const {
    if (IsNull())
        return nullptr;
    // Where an object or an asset will do, a map can only be an asset written in place; a text is
    // first tried as a path to an object.
    if (kind.isAsset || (kind.orAsset && IsMap()))
        return AssetReference(kind);
    if (!IsScalar()) {
        Fail("a path to an object is wanted here, such as ../Door or /Cellar/Gate#Light");
        return nullptr;
    }
    const std::string& text = node->text;
    SceneObject* object = nullptr;
    std::string_view componentPart;
    if (text.starts_with(templatePrefix)) {
        try {
            object = Content::Template(std::string_view(text).substr(templatePrefix.size())).Get();
        } catch (const ContentError& error) {
            Fail(error.what());
            return nullptr;
        }
    } else {
        const std::size_t hash = text.find('#');
        const std::string_view path = std::string_view(text).substr(0, hash);
        if (hash != std::string::npos)
            componentPart = std::string_view(text).substr(hash + 1);
        // An empty path, as in #Light, means the object that the value is read for.
        object = ObjectAt(path.empty() ? "." : path);
        // An object at the path comes first, and a data file of that name is considered only when
        // there is none.
        if (!object && kind.orAsset && NamesDataFile(path))
            return AssetReference(kind);
        if (!object) {
            Fail("there is no object at " + std::string(path) + (kind.orAsset ? " nor a data asset" : ""));
            return nullptr;
        }
    }
    const std::string wanted = TypeName(kind.type);
    // Without a named class, the object itself is tried and then its components in order, so the
    // first that fits wins.
    if (componentPart.empty()) {
        if (kind.accepts(*object))
            return object;
        for (const Shared<Component>& component : object->ComponentsUnchecked())
            if (kind.accepts(*component))
                return component.Get();
        Fail(object->Path() + " has no " + wanted);
        return nullptr;
    }
    // In Gate#Light#2 the class is Light and the number 2; without a second # the number is 1.
    const std::size_t secondHash = componentPart.find('#');
    const std::string_view typeName = componentPart.substr(0, secondHash);
    int ordinal = 1;
    if (secondHash != std::string_view::npos) {
        const auto parsed = Strings::ParseInt(componentPart.substr(secondHash + 1));
        if (!parsed || *parsed < 1) {
            Fail("after the second # comes a number from 1: " + text);
            return nullptr;
        }
        ordinal = *parsed;
    }
    // The count goes down only at components of that very class. With 2, the first Light brings it
    // to 1 and the second to 0, which is the one meant.
    for (const Shared<Component>& component : object->ComponentsUnchecked())
        if (ClassName(*component) == typeName && --ordinal == 0) {
            if (kind.accepts(*component))
                return component.Get();
            Fail(std::string(typeName) + " is no " + wanted);
            return nullptr;
        }
    Fail(object->Path() + " has no " + std::string(componentPart));
    return nullptr;
}

// Walks the path part by part and answers null as soon as a part leads nowhere. In a scene,
// /Cellar/Gate picks the root Cellar and then its child Gate; in a template / is the root itself,
// so /Gate is a child of it. A path that ends at the top of a scene names no object.
SceneObject* ContentValue::ObjectAt(std::string_view path) const {
    SceneObject* current = self;
    // Above the roots of a scene file is its top, where a name picks a root.
    bool atTop = false;
    if (path.starts_with('/')) {
        path.remove_prefix(1);
        current = scope ? scope->root : nullptr;
        atTop = scope && !scope->root && scope->roots;
    }
    while ((current || atTop) && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (atTop) {
            current = nullptr;
            atTop = false;
            if (part != "..")
                for (const Shared<SceneObject>& root : *scope->roots)
                    if (root->Name() == part) {
                        current = root.Get();
                        break;
                    }
        } else if (part == "..") {
            // From a root of a scene .. leads to the top, so ../Door finds a root beside it. A
            // template's root has no such top, and .. from there finds nothing.
            atTop = !current->Parent() && current != (scope ? scope->root : nullptr) && scope && scope->roots;
            current = current->Parent().Get();
        } else
            current = current->FindChild(part).Get();
    }
    return current;
}

Object* ContentValue::AssetReference(const ReferenceKind& kind) const {
    const std::string wanted = TypeName(kind.type);
    Object* asset = nullptr;
    try {
        if (IsMap())
            asset = InlineAsset(*this, kind);
        else if (IsScalar())
            asset = Content::LoadAsset(node->text, kind);
        else {
            Fail("the name of a " + wanted + " is wanted here");
            return nullptr;
        }
    } catch (const ContentError& error) {
        Fail(error.what());
        return nullptr;
    }
    return asset;
}

} // namespace Engine
