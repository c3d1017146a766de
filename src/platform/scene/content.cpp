/*
 * Turns names of content into parsed YAML, data assets and built templates, and keeps the results
 * so that a later request gets the same object. Bytes come from memory if they were given there,
 * else from the content folder; ParsedFile checks them and makes a tree of nodes, from which
 * LoadAsset creates an object and fills its fields. One ContentLibrary holds it all and lets go of
 * the objects in the Release phase. Faults in fields are collected, while a missing or malformed
 * file throws at once. Check runs the same paths over the whole folder.
 */
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/scene/asset.h"
#include "platform/scene/content_node.h"
#include "platform/scene/life_cycle.h"
#include "platform/scene/scene_builder.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace Engine {

/// The content folder as the engine sees it: files given from memory, parsed files, assets and template originals.
class ContentLibrary final : public System {
public:
    // The path is the whole name that the asset was asked for by, entry included; AssetName and
    // DebugName read it. LoadAsset sets it, InlineAsset does not, as nothing finds those assets by
    // name.
    static void Name(Asset& asset, std::string path) { asset.path = std::move(path); }

    void Step(Phase phase) override {
        if (phase == Phase::Release) {
            // Each original is dismantled while the map still holds it, so the objects are whole
            // when their life cycle ends.
            for (const auto& [name, original] : templates)
                LifeCycle::Dismantle(*original);
            templates.clear();
            assets.clear();
            inlineAssets.clear();
            // The project is held here besides its place in the assets map, so clearing that map
            // alone would not let go of it.
            project = nullptr;
        }
    }

    // Bytes by file name, extension included. A name found here hides a file of the same name on
    // disk.
    std::map<std::string, std::string, std::less<>> provided;
    // The pair is the file's name and its root node. It lives on the heap because the nodes point
    // at that name, and the pointers must still hold once the entry has moved into the map.
    std::map<std::string, std::unique_ptr<std::pair<std::string, ContentNode>>, std::less<>> parsed;
    std::map<std::string, Shared<SceneObject>, std::less<>> templates;
    // The names that Template is working on at this moment. Meeting one again means that a
    // template contains itself.
    std::set<std::string, std::less<>> templatesBeingBuilt;
    // Kept by full name: data/items#Key and data/items#Lamp are two assets, though they come from
    // one parsed file.
    std::map<std::string, Shared<Object>, std::less<>> assets;
    std::vector<Shared<Object>> inlineAssets;
    Shared<Project> project;
};

namespace {

constexpr std::string_view yamlExtension = ".yaml";

ContentLibrary& Library() {
    return Runtime::Get<ContentLibrary>();
}

Content::ModelExpander& ModelExpanderSlot() {
    static Content::ModelExpander expander = nullptr;
    return expander;
}

/// More than this many values in one file can only come of aliases within aliases, which grow a few hundred bytes
/// into gigabytes.
constexpr std::size_t mostNodesOfAFile = 1'000'000;

// Copies a yaml-cpp tree depth first. An alias is copied anew at each place that uses it, so
// `count` runs on through the whole file rather than one branch, and stops the growth in the
// middle of the copy.
void Convert(const YAML::Node& from, ContentNode& to, const std::string* file, std::size_t& count) {
    to.file = file;
    // yaml-cpp counts lines from 0, people from 1.
    to.line = from.Mark().line + 1;
    if (++count > mostNodesOfAFile)
        throw ContentError(Format("{0}:{1}: too many nodes through aliases", *file, to.line));
    switch (from.Type()) {
    case YAML::NodeType::Scalar:
        to.kind = ContentNode::Kind::Scalar;
        to.text = from.Scalar();
        // yaml-cpp marks a quoted scalar with the tag `!`. Without this note a quoted "$price"
        // would later be looked up as a parameter instead of being kept as text.
        to.quoted = from.Tag() == "!";
        break;
    case YAML::NodeType::Sequence:
        to.kind = ContentNode::Kind::List;
        to.children.reserve(from.size());
        for (const YAML::Node& item : from)
            Convert(item, to.children.emplace_back(), file, count);
        break;
    case YAML::NodeType::Map: {
        to.kind = ContentNode::Kind::Map;
        to.children.reserve(from.size() * 2);
        std::set<std::string, std::less<>> keys;
        for (const auto& entry : from) {
            ContentNode& key = to.AddEntry();
            Convert(entry.first, key, file, count);
            // Find answers the first match, so a second value under the same key would go unseen.
            // Only scalar keys are compared, as lists and maps have no text.
            if (key.kind == ContentNode::Kind::Scalar && !keys.insert(key.text).second)
                throw ContentError(Format("{0}:{1}: the key {2} is written twice", *file, key.line, key.text));
            // AddEntry has already put the value right after the key. Converting the key fills the
            // key's own children and leaves this list alone, so the reference still holds.
            Convert(entry.second, (&key)[1], file, count);
        }
        break;
    }
    // An empty file ends up here too, and gives a root of kind Null.
    default:
        to.kind = ContentNode::Kind::Null;
        break;
    }
}

/// The line of the first byte that does not belong to UTF-8 text, or 0 if there is none.
int FirstLineThatIsNotUtf8(std::string_view text) {
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n')
            ++line;
        std::size_t length = 0;
        // The smallest code that needs this many bytes. A smaller one is an overlong form, such as
        // C0 80 for the code 0. A byte from 80 to BF cannot begin a character, and falls through
        // to the last branch below.
        char32_t lowest = 0;
        if (byte < 0x80)
            length = 1;
        else if ((byte & 0xe0) == 0xc0)
            length = 2, lowest = 0x80;
        else if ((byte & 0xf0) == 0xe0)
            length = 3, lowest = 0x800;
        else if ((byte & 0xf8) == 0xf0)
            length = 4, lowest = 0x10000;
        else
            return line;
        if (at + length > text.size())
            return line;
        // The mask keeps the bits of the first byte that belong to the code: 1f for two bytes, 0f
        // for three, 07 for four. So C3 A9 begins with 3 and becomes 3 * 64 + 41 = 233, which is
        // U+00E9.
        char32_t code = length == 1 ? byte : byte & (0x7f >> length);
        for (std::size_t next = 1; next < length; ++next) {
            const auto more = static_cast<unsigned char>(text[at + next]);
            if ((more & 0xc0) != 0x80)
                return line;
            code = (code << 6) | (more & 0x3f);
        }
        // Well-formed bytes can still spell a code that is none: an overlong one, one past the end
        // of Unicode, or a surrogate, which has a meaning in UTF-16 alone.
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return line;
        at += length;
    }
    return 0;
}

// Splits at the first #, so data/items#Key gives data/items and Key. Without a # the entry is
// empty, which callers take as the whole file.
std::pair<std::string, std::string> SplitAssetName(std::string_view name) {
    const std::size_t hash = name.find('#');
    if (hash == std::string_view::npos)
        return {std::string(name), {}};
    return {std::string(name.substr(0, hash)), std::string(name.substr(hash + 1))};
}

// A dot counts only in the last part of the path: models/door.glb has a format of its own,
// data.old/items has none and is looked for as YAML.
bool HasOwnFormat(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.rfind('/');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

const RegisteredType* AssetTypeOf(const ContentNode& written, std::string_view name, int depth = 0);

/// The asset that a `like:` names, whose fields come first.
const ContentNode* LikedSpec(const ContentNode& written) {
    // Null is the answer both when there is no `like:` and when its entry is not in the file;
    // ReadAssetFields tells the two apart. A missing file gives no null, as ParsedFile throws.
    const ContentNode* like = written.Find("like");
    if (!like || like->kind != ContentNode::Kind::Scalar)
        return nullptr;
    const auto [file, entry] = SplitAssetName(like->text);
    const ContentNode& root = ParsedFile(file + std::string(yamlExtension));
    return entry.empty() ? &root : root.Find(entry);
}

// A type written on the asset itself wins, else the chain of `like:` is followed until one has a
// type. A circle without any type ends after 16 steps with null; it is ReadAssetFields that
// reports the circle.
const RegisteredType* AssetTypeOf(const ContentNode& written, std::string_view name, int depth) {
    constexpr int deepestLike = 16;
    if (const ContentNode* type = written.Find("type")) {
        const RegisteredType* found = TypeRegistry::Find(type->text);
        if (!found || !found->isAsset)
            throw ContentError(type->Where() + ": there is no data asset type " + type->text);
        return found;
    }
    if (depth < deepestLike)
        if (const ContentNode* liked = LikedSpec(written))
            return AssetTypeOf(*liked, name, depth + 1);
    return nullptr;
}

// The liked asset's fields are read first and the asset's own over them. If the liked one has
// power: 5 and range: 2 and this one has power: 8, the result is power 8 and range 2. The depth
// limit ends a circle with a fault rather than an endless recursion.
void ReadAssetFields(Object& asset, const ContentNode& written, int depth = 0) {
    constexpr int deepestLike = 16;
    if (const ContentNode* liked = LikedSpec(written)) {
        if (depth >= deepestLike)
            ContentFaults::Report(written.Where() + ": the assets are like each other in a circle");
        else
            ReadAssetFields(asset, *liked, depth + 1);
    } else if (const ContentNode* like = written.Find("like"))
        ContentFaults::Report(like->Where() + ": there is no asset " + like->text);
    // A copy without `type` and `like`, which steer the loading and are not fields. The parsed
    // node stays untouched, since other assets may be like it. The copied nodes keep file and
    // line, so faults still point at the right place.
    ContentNode own = written;
    if (own.kind == ContentNode::Kind::Map) {
        own.children.clear();
        for (const auto& [key, value] : written.MapEntries())
            if (key.text != "type" && key.text != "like") {
                own.children.push_back(key);
                own.children.push_back(value);
            }
    }
    const RegisteredType* type = TypeRegistry::Find(typeid(asset));
    // With neither scope nor object given, a text that begins with $ stays plain text here, and
    // paths to objects lead nowhere.
    Members(asset).Read(ContentValue(own, nullptr, nullptr), type ? type->name : TypeName(typeid(asset)));
}

void Validate(Object& object, const ContentNode& where) {
    if (std::string problem = object.Validate(); !problem.empty())
        ContentFaults::Report(where.Where() + ": " + problem);
}

// Only creates the object, with the type from the file or else the one the reference asks for. The
// fields are left to the caller, who first has to put the asset in the library.
Shared<Object> MakeAsset(std::string_view name, const ContentNode& written, const ReferenceKind& kind) {
    const RegisteredType* type = AssetTypeOf(written, name);
    if (!type)
        type = TypeRegistry::Find(kind.type);
    if (!type || !type->create)
        throw ContentError(written.Where() + ": " + std::string(name) +
                           " needs a type: such as type: " + (type ? type->name : TypeName(kind.type)));
    return type->create();
}

/// Where the data assets written in place go now: the object being read, or null for the library.
std::vector<Shared<Object>>* inlineAssetHolder = nullptr;

} // namespace

// Owners nest like a stack: each remembers the holder before it and puts it back at its end, so
// they must end in the reverse order of their start.
InlineAssetOwner::InlineAssetOwner(std::vector<Shared<Object>>* holder) : outer(inlineAssetHolder) {
    inlineAssetHolder = holder;
}

InlineAssetOwner::~InlineAssetOwner() {
    inlineAssetHolder = outer;
}

// The type is looked for in a pass of its own, because `type:` may stand after fields that need
// the object. Values are read through ContentValue with its scope, so parameters of a template
// work inside an asset written in place.
Object* InlineAsset(const ContentValue& value, const ReferenceKind& kind) {
    const std::vector<ContentValue::Entry> entries = value.Entries();
    const RegisteredType* type = TypeRegistry::Find(kind.type);
    for (const auto& entry : entries)
        if (entry.key.Text() == "type") {
            type = TypeRegistry::Find(entry.value.Text());
            if (!type || !type->isAsset) {
                entry.value.Fail("there is no data asset type " + entry.value.Text());
                return nullptr;
            }
        }
    if (!type || !type->create) {
        value.Fail("name the type of this " + TypeName(kind.type) + " with type:");
        return nullptr;
    }
    // The holder takes the asset before its fields are read. The caller gets a bare pointer, which
    // is good only as long as that holder keeps its share.
    const Shared<Object> asset = type->create();
    (inlineAssetHolder ? *inlineAssetHolder : Library().inlineAssets).push_back(asset);
    Members members(*asset);
    for (const auto& entry : entries) {
        if (entry.key.Text() == "type")
            continue;
        // An unknown name is reported and the reading goes on, so one run shows the faults of the
        // other fields too. A field that is skipped keeps the value it was created with.
        const auto field = std::ranges::find_if(
            members.fields, [&](const Members::Field& candidate) { return entry.key.Text() == candidate.name; });
        if (field == members.fields.end())
            entry.key.Fail(std::string(type->name) + " has no field " + entry.key.Text());
        else if (!entry.value.LeavesFieldAsIs())
            field->type->read(field->address, entry.value);
    }
    if (std::string problem = asset->Validate(); !problem.empty())
        value.Fail(problem);
    if (!kind.accepts(*asset)) {
        value.Fail(std::string(type->name) + " is no " + TypeName(kind.type));
        return nullptr;
    }
    return asset.Get();
}

// A file enters the map only after it was read, checked and converted, so a failed one is tried
// again on the next call. The reference stays good until Provide replaces the file of that name.
const ContentNode& ParsedFile(std::string_view name) {
    ContentLibrary& library = Library();
    if (const auto found = library.parsed.find(name); found != library.parsed.end())
        return found->second->second;
    const std::string text = Content::ReadFile(name);
    // The entry gets its final address before the conversion, because each node is given a pointer
    // to the name in it.
    auto entry = std::make_unique<std::pair<std::string, ContentNode>>(std::string(name), ContentNode());
    if (const int line = FirstLineThatIsNotUtf8(text))
        throw ContentError(Format("{0}:{1}: the text is not UTF-8", name, line));
    try {
        std::size_t count = 0;
        Convert(YAML::Load(text), entry->second, &entry->first, count);
    } catch (const YAML::Exception& error) {
        // Only errors of yaml-cpp are turned into ContentError here, with the line counted from 1.
        // Those that Convert throws already name their line and pass through.
        throw ContentError(Format("{0}:{1}: {2}", name, error.mark.line + 1, error.msg));
    }
    return library.parsed.emplace(std::string(name), std::move(entry)).first->second->second;
}

// The name is normalized before it is judged: data/../items.yaml becomes items.yaml and is
// accepted, data/../../items.yaml becomes ../items.yaml and is refused. Empty and absolute names
// are refused too.
std::filesystem::path Content::PathOf(std::string_view name) {
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    if (name.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        throw ContentError(std::string(name) + ": the name leaves the content folder");
    return Runtime::Options().contentDir / relative;
}

// An error of the file system counts as no file, but a name that leaves the folder still throws,
// from PathOf.
bool Content::Exists(std::string_view name) {
    if (Library().provided.contains(name))
        return true;
    std::error_code ignored;
    return std::filesystem::is_regular_file(PathOf(name), ignored);
}

std::string Content::ReadFile(std::string_view name) {
    ContentLibrary& library = Library();
    if (const auto found = library.provided.find(name); found != library.provided.end())
        return found->second;
    const std::filesystem::path path = PathOf(name);
    // Opened at its end, so that the position is the size, and as binary, so that the size is the
    // number of bytes that a read gives.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        throw ContentError(std::string(name) + ": there is no such file in the content folder");
    // Read in one piece at its size: through a string stream a file was copied as often as the stream grew.
    const std::streamoff size = file.tellg();
    std::string bytes;
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        file.seekg(0);
        file.read(bytes.data(), size);
    }
    // An empty file skips the read, so its count is 0 and matches. A size below 0 means that the
    // position could not be told, and a smaller count that the file ended early.
    if (size < 0 || file.bad() || file.gcount() != std::max<std::streamoff>(size, 0))
        throw ContentError(std::string(name) + ": the file cannot be read");
    return bytes;
}

bool Content::IsProvided(std::string_view name) {
    return Library().provided.contains(name);
}

// The parsed form goes, so that the next ParsedFile sees the new bytes; references into the old
// nodes end with it. Assets and templates already made from the file stay as they are.
void Content::Provide(std::string name, std::string bytes) {
    ContentLibrary& library = Library();
    if (const auto found = library.parsed.find(name); found != library.parsed.end())
        library.parsed.erase(found);
    library.provided[std::move(name)] = std::move(bytes);
}

std::vector<std::string> Content::List(std::string_view folder) {
    std::set<std::string> names;
    // The added slash keeps neighbours out: for the folder data the prefix is data/, which
    // data2/items.yaml does not begin with.
    const std::string prefix =
        folder.empty() || folder.ends_with('/') ? std::string(folder) : std::string(folder) + "/";
    const std::filesystem::path root = Runtime::Options().contentDir;
    std::error_code error;
    const std::filesystem::path start = folder.empty() ? root : PathOf(folder);
    if (std::filesystem::is_directory(start, error))
        for (auto walk = std::filesystem::recursive_directory_iterator(start, error);
             !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error))
            if (walk->is_regular_file(error))
                names.insert(walk->path().lexically_relative(root).generic_string());
    for (const auto& [name, bytes] : Library().provided)
        if (name.starts_with(prefix))
            names.insert(name);
    // The set has put the names in order and merged a file on disk with a given one of the same
    // name. An absent folder yields just the given files.
    return {names.begin(), names.end()};
}

// Builds the original on first use. Building may ask for further templates through this same
// method; if a holds b and b holds a, the second request for a finds its name marked and throws
// instead of recursing without end.
Ref<SceneObject> Content::Template(std::string_view name) {
    ContentLibrary& library = Library();
    if (const auto found = library.templates.find(name); found != library.templates.end())
        return found->second;
    if (library.templatesBeingBuilt.contains(name))
        throw ContentError("templates/" + std::string(name) + ".yaml uses itself");
    library.templatesBeingBuilt.emplace(name);
    try {
        Shared<SceneObject> original = SceneBuilder::BuildTemplate(name);
        library.templatesBeingBuilt.erase(library.templatesBeingBuilt.find(name));
        return library.templates.emplace(std::string(name), std::move(original)).first->second;
    } catch (...) {
        // The mark must go on failure too, or the next request would report a circle where there
        // is none.
        library.templatesBeingBuilt.erase(library.templatesBeingBuilt.find(name));
        throw;
    }
}

// A name with a file extension goes to the loader of the reference's kind, any other to a YAML
// file, whole or one entry of it. The first request decides the object, and later ones get the
// same.
Object* Content::LoadAsset(std::string_view name, const ReferenceKind& kind) {
    ContentLibrary& library = Library();
    Object* asset = nullptr;
    if (const auto found = library.assets.find(name); found != library.assets.end())
        asset = found->second.Get();
    else {
        const auto [file, entry] = SplitAssetName(name);
        if (HasOwnFormat(file)) {
            if (!kind.loadFile)
                throw ContentError(std::string(name) + " is a file of its own format, not a " + TypeName(kind.type));
            // The whole name, so that a file holding several assets, such as a model's clips, can give the one named.
            Shared<Object> loaded = kind.loadFile(std::string(name));
            if (!loaded)
                throw ContentError(std::string(name) + ": the file cannot be read");
            asset = loaded.Get();
            if (Asset* named = dynamic_cast<Asset*>(asset))
                ContentLibrary::Name(*named, std::string(name));
            library.assets.emplace(std::string(name), std::move(loaded));
        } else {
            const ContentNode& root = ParsedFile(file + std::string(yamlExtension));
            const ContentNode* written = entry.empty() ? &root : root.Find(entry);
            if (!written || written->kind != ContentNode::Kind::Map)
                throw ContentError(entry.empty()
                                       ? root.Where() + ": " + file + " is no data asset; name one of its entries"
                                       : root.Where() + ": there is no asset " + entry + " in " + file);
            // A file of several assets is a map as well. Without `type` or `like` its keys would
            // be taken for the fields of one asset.
            if (entry.empty() && !written->Find("type") && !written->Find("like"))
                throw ContentError(root.Where() + ": " + file + " is no data asset; name one of its entries");
            const Shared<Object> made = MakeAsset(name, *written, kind);
            // Stored before its fields are read, so that assets can name each other: if a field of
            // A names B and one of B names A, the reading of B finds A here and does not start it
            // again.
            library.assets.emplace(std::string(name), made);
            if (Asset* named = dynamic_cast<Asset*>(made.Get()))
                ContentLibrary::Name(*named, std::string(name));
            ContentFaults faults;
            // A named asset may be loaded while an object with its own holder is being read. Its
            // inline assets must not go to that object, since the named asset can outlive it.
            const InlineAssetOwner keptForTheRun(nullptr);
            ReadAssetFields(*made, *written);
            Validate(*made, *written);
            // Throws only when no other collection is open around this one. Within the loading of
            // another asset or within Check, the faults pass outward and the asset is still
            // returned.
            faults.ThrowIfAny();
            asset = made.Get();
        }
    }
    // Asked of stored assets too, as an earlier request may have loaded this name for a reference
    // of another kind.
    if (!kind.accepts(*asset))
        throw ContentError(std::string(name) + " is no " + TypeName(kind.type));
    return asset;
}

// False only when a `type:` is written that the registry does not know. An asset without one
// counts as known, and nothing is created.
bool Content::HasKnownType(std::string_view name) {
    try {
        const auto [file, entry] = SplitAssetName(name);
        if (HasOwnFormat(file))
            return true;
        const ContentNode& root = ParsedFile(file + std::string(yamlExtension));
        const ContentNode* written = entry.empty() ? &root : root.Find(entry);
        const ContentNode* type = written ? written->Find("type") : nullptr;
        return !type || TypeRegistry::Find(type->text) != nullptr;
    } catch (const ContentError&) {
        // Loading it will say what is wrong.
        return true;
    }
}

// The collection opened here encloses those of the loads below, so their faults gather in it
// instead of being thrown. Each `attempt` turns an exception into faults, and the next file gets
// its turn.
std::vector<std::string> Content::Check() {
    ContentFaults faults;
    const auto attempt = [](auto&& read) {
        try {
            read();
        } catch (const ContentError& error) {
            // A ContentError can hold several faults, one to a line. Split up, each can be
            // recognized as already reported.
            for (const std::string& line : Strings::Split(error.what(), '\n'))
                ContentFaults::Report(line);
        } catch (const std::exception& error) {
            ContentFaults::Report(error.what());
        }
    };
    attempt([] { Project::Current(); });
    for (const std::string& scene : Project::Current().scenes)
        if (!Exists("scenes/" + scene + std::string(yamlExtension))) {
            // Stands if the scene is not found among the items written in the project file;
            // otherwise the fault names the line that lists it.
            std::string where = "project.yaml:1";
            if (const ContentNode* listed = ParsedFile("project.yaml").Find("scenes"))
                for (const ContentNode& item : listed->Items())
                    if (item.text == scene)
                        where = item.Where();
            ContentFaults::Report(where + ": there is no scene " + scene);
        }
    for (const std::string& file : List("")) {
        if (!file.ends_with(yamlExtension) || file == "project.yaml")
            continue;
        const std::string name = file.substr(0, file.size() - yamlExtension.size());
        if (name.starts_with("scenes/"))
            attempt([&] {
                // Building is the test, so the scene's objects are taken down at once. The
                // templates below stay in the library. The 7 and the 10 are the lengths of the
                // folder prefixes.
                for (const Shared<SceneObject>& root : SceneBuilder::BuildScene(name.substr(7)))
                    LifeCycle::Dismantle(*root);
            });
        else if (name.starts_with("templates/"))
            attempt([&] { Template(name.substr(10)); });
        else if (name.starts_with("texts/"))
            attempt([&] {
                const ContentNode& root = ParsedFile(file);
                if (root.kind != ContentNode::Kind::Map && root.kind != ContentNode::Kind::Null)
                    ContentFaults::Report(root.Where() +
                                          ": a texts file is a map of keys to texts, such as hello: Hello");
            });
        else
            attempt([&] {
                const ContentNode& root = ParsedFile(file);
                // Accepts every object, so what counts here is whether the asset loads and not
                // whether it suits some reference.
                const ReferenceKind anyAsset{typeid(Asset), [](Object&) { return true; }, true, false, nullptr};
                if (root.Find("type") || root.Find("like"))
                    attempt([&] { LoadAsset(name, anyAsset); });
                else
                    for (const auto& [key, value] : root.MapEntries())
                        attempt([&] { LoadAsset(name + "#" + key.text, anyAsset); });
            });
    }
    return faults.All();
}

// Replaces the expander set before. The result is always true, so a call can serve as the
// initializer of a variable.
bool Content::SetModelExpander(ModelExpander expander) {
    ModelExpanderSlot() = expander;
    return true;
}

Content::ModelExpander ModelExpanderInUse() {
    return ModelExpanderSlot();
}

// Cuts after the last / or #: data/items#Key gives Key, models/door.glb gives door.glb, and a path
// with neither is answered whole.
std::string Asset::AssetName() const {
    const std::size_t cut = path.find_last_of("/#");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Asset::DebugName() const {
    return path.empty() ? TypeName(typeid(*this)) : path;
}

// Loaded on the first call and held until Release, so the reference must not be kept beyond that
// phase.
Project& Project::Current() {
    ContentLibrary& library = Library();
    if (!library.project) {
        const Ref<Project> loaded = Content::Load<Project>("project");
        library.project = Shared<Project>(loaded.Get());
    }
    return *library.project;
}

} // namespace Engine
