/*
 * Turns parsed content files into trees of dormant objects, and copies trees that already exist.
 * BuildScene and BuildTemplate share one path: Build makes an object, going through Instance when
 * a template is named, and Apply lays the written keys over it, recursing into children and
 * overrides. Component fields are only noted on the way and read by ReadFields once the whole tree
 * stands. Faults are gathered while the work goes on and thrown together at the end. CopyOf also
 * takes two steps, objects first and fields second, and Instantiate then places and wakes the
 * copy.
 */
#include "platform/scene/scene_builder.h"

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/scene/component.h"
#include "platform/scene/life_cycle.h"
#include "platform/scene/scenes.h"

#include <set>
#include <unordered_set>

namespace Engine {
namespace {

// `template`, `with` and `params` are listed because Build and Instance read them from the same
// maps. Apply reports a key that is missing here, so a new one has to be added to both.
constexpr std::string_view objectKeys[] = {"name",     "template",  "with",     "tag",   "layer", "static",
                                           "active",   "position",  "rotation", "scale", "model", "components",
                                           "children", "overrides", "remove",   "params"};

std::string LastSegment(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Goes by the class the object really has, so matches are exact: a derived component is not found
// under the name of its base. Null when the class is not registered.
const RegisteredType* ClassOf(const Object& object) {
    return TypeRegistry::Find(typeid(object));
}

/// A component key: `Light`, `Light#2` or `+Light`.
struct ComponentKey {
    bool add = false;
    std::string type;
    int ordinal = 0;
};

// Splits `Light#2` into type `Light` and ordinal 2; without a `#` the ordinal stays 0. Gives
// nothing for `Light#0`, `Light#x` and `+Light#2`, as ordinals start at 1 and an added component
// has no existing one to pick.
std::optional<ComponentKey> ParseComponentKey(const std::string& text) {
    ComponentKey key;
    std::string_view rest = text;
    if (rest.starts_with('+')) {
        key.add = true;
        rest.remove_prefix(1);
    }
    const std::size_t hash = rest.find('#');
    key.type = std::string(rest.substr(0, hash));
    if (hash != std::string_view::npos) {
        const auto ordinal = Strings::ParseInt(rest.substr(hash + 1));
        if (!ordinal || *ordinal < 1 || key.add)
            return std::nullopt;
        key.ordinal = *ordinal;
    }
    return key;
}

// Makes by hand the node that `{template: NAME}` in a file would give, so that BuildTemplate can
// go through Build like any written object.
ContentNode TemplateReference(std::string_view name) {
    // Faults of a template that code asks for are told at the top of its file; the names are kept for the run, as
    // nodes point at them.
    static std::set<std::string, std::less<>> files;
    ContentNode written;
    // A set leaves its elements in place when it grows, so the pointer stays good; asking for the
    // same template again finds the same string.
    written.file = &*files.insert("templates/" + std::string(name) + ".yaml").first;
    written.line = 1;
    written.kind = ContentNode::Kind::Map;
    ContentNode& key = written.AddEntry();
    ContentNode& value = (&key)[1];
    key.kind = value.kind = ContentNode::Kind::Scalar;
    key.file = value.file = written.file;
    key.line = value.line = 1;
    key.text = "template";
    value.text = std::string(name);
    return written;
}

} // namespace

std::vector<Shared<SceneObject>> SceneBuilder::BuildScene(std::string_view name) {
    ContentFaults faults;
    std::vector<Shared<SceneObject>> roots;
    const ContentNode& file = ParsedFile("scenes/" + std::string(name) + ".yaml");
    SceneBuilder builder;
    ContentScope& scope = builder.scopes.emplace_back();
    scope.roots = &roots;
    if (file.kind == ContentNode::Kind::List) {
        for (const ContentNode& written : file.Items())
            if (Shared<SceneObject> root = builder.Build(written, scope, nullptr))
                roots.push_back(std::move(root));
    } else if (file.kind != ContentNode::Kind::Null)
        ContentFaults::Report(file.Where() + ": a scene is a list of objects");
    builder.ReadFields();
    // A fault costs the caller the whole scene: the roots built so far go to Dismantle before the
    // exception travels on, so no half-built tree is handed out.
    try {
        faults.ThrowIfAny();
    } catch (...) {
        for (const Shared<SceneObject>& root : roots)
            LifeCycle::Dismantle(*root);
        throw;
    }
    return roots;
}

Shared<SceneObject> SceneBuilder::BuildTemplate(std::string_view name) {
    ContentFaults faults;
    SceneBuilder builder;
    ContentScope& scope = builder.scopes.emplace_back();
    const ContentNode written = TemplateReference(name);
    Shared<SceneObject> original = builder.Build(written, scope, nullptr);
    builder.ReadFields();
    try {
        faults.ThrowIfAny();
    } catch (...) {
        if (original)
            LifeCycle::Dismantle(*original);
        throw;
    }
    if (!original)
        throw ContentError("templates/" + std::string(name) + ".yaml: there is no such template");
    return original;
}

// Returns null just for a node that is not a map. When a template cannot be used, Instance has
// already reported why, and a plain object takes its place so that the other keys are still
// checked in the same run.
Shared<SceneObject> SceneBuilder::Build(const ContentNode& written, const ContentScope& scope, SceneObject* parent) {
    if (written.kind != ContentNode::Kind::Map) {
        ContentFaults::Report(written.Where() + ": an object is written as a map, such as {name: Lamp}");
        return nullptr;
    }
    Shared<SceneObject> object;
    if (const ContentNode* templateName = written.Find("template"))
        object = Instance(written, *templateName, scope, parent);
    if (!object) {
        object = Shared<SceneObject>::Adopt(new SceneObject("Object"));
        if (parent)
            object->Attach(parent, nullptr);
    }
    // By now Instance has run Apply for the template's own file, so what is written here comes
    // second and wins.
    Apply(*object, written, scope, false);
    return object;
}

Shared<SceneObject> SceneBuilder::Instance(const ContentNode& written, const ContentNode& templateName,
                                           const ContentScope& scope, SceneObject* parent) {
    const std::string& name = templateName.text;
    // The stack holds the templates being built at this moment, not finished ones, so a template
    // may be used many times side by side. If A has a child made from B and B one made from A, the
    // stack is [A, B] when A comes up again.
    if (std::ranges::find(templateStack, name) != templateStack.end()) {
        ContentFaults::Report(templateName.Where() + ": templates/" + name + ".yaml uses itself");
        return nullptr;
    }
    const ContentNode* file = nullptr;
    try {
        file = &ParsedFile("templates/" + name + ".yaml");
    } catch (const ContentError& error) {
        ContentFaults::Report(templateName.Where() + ": " + error.what());
        return nullptr;
    }
    if (file->kind != ContentNode::Kind::Map) {
        ContentFaults::Report(file->Where() + ": a template is one object, written as a map");
        return nullptr;
    }
    // Assignments and parameters keep the addresses of scopes. A deque leaves them valid when it
    // grows at the end; a vector would move its elements.
    ContentScope& inner = scopes.emplace_back();
    // A default belongs to the scope of the template that declares it, a value from `with` to the
    // scope where it was written. So a `with` value that uses a parameter itself means one of the
    // surrounding scope.
    if (const ContentNode* parameters = file->Find("params"))
        for (const auto& [key, value] : parameters->MapEntries())
            inner.parameters[key.text] = {&value, &inner, nullptr};
    if (const ContentNode* with = written.Find("with")) {
        for (const auto& [key, value] : with->MapEntries()) {
            const auto parameter = inner.parameters.find(key.text);
            if (parameter == inner.parameters.end())
                ContentFaults::Report(key.Where() + ": templates/" + name + ".yaml has no parameter " + key.text);
            else
                parameter->second = {&value, &scope, nullptr};
        }
    }
    templateStack.push_back(name);
    Shared<SceneObject> root = Build(*file, inner, parent);
    templateStack.pop_back();
    if (!root)
        return nullptr;
    // For templates/props/lamp.yaml without a name the root is called `lamp`. A name written where
    // the template is used still wins, as Build applies it afterwards.
    if (!file->Find("name"))
        root->SetName(LastSegment(name));
    // Paths in the template start from its root, and so do those in the values given to it.
    inner.root = root.Get();
    for (auto& [key, argument] : inner.parameters)
        argument.self = root.Get();
    return root;
}

// The order of the steps matters. `remove` runs before `components`, so `remove: Light` with
// `components: [Light]` swaps a template's only light for a fresh one. `overrides` come last, so
// their paths may lead to children built just before.
void SceneBuilder::Apply(SceneObject& object, const ContentNode& written, const ContentScope& scope, bool) {
    for (const auto& [key, value] : written.MapEntries())
        if (std::ranges::find(objectKeys, key.text) == std::end(objectKeys))
            ContentFaults::Report(key.Where() + ": an object has no key " + key.text);
    const auto value = [&](std::string_view key) -> std::optional<ContentValue> {
        if (const ContentNode* node = written.Find(key))
            return ContentValue(*node, &scope, &object);
        return std::nullopt;
    };
    if (const auto name = value("name"); name && !name->LeavesFieldAsIs())
        FieldType<std::string>::Read(object.name, *name);
    if (const auto tag = value("tag"); tag && !tag->LeavesFieldAsIs())
        FieldType<std::string>::Read(object.tag, *tag);
    if (const auto layer = value("layer"); layer && !layer->LeavesFieldAsIs())
        FieldType<Layer>::Read(object.layer, *layer);
    if (const auto isStatic = value("static"); isStatic && !isStatic->LeavesFieldAsIs())
        FieldType<bool>::Read(object.isStatic, *isStatic);
    if (const auto active = value("active"); active && !active->LeavesFieldAsIs())
        FieldType<bool>::Read(object.activeSelf, *active);
    if (const auto position = value("position"); position && !position->LeavesFieldAsIs())
        FieldType<Vector3>::Read(object.localPosition, *position);
    if (const auto rotation = value("rotation"); rotation && !rotation->LeavesFieldAsIs()) {
        Vector3 degrees{};
        FieldType<Vector3>::Read(degrees, *rotation);
        object.localRotation = Maths::FromEuler(degrees);
    }
    if (const auto scale = value("scale"); scale && !scale->LeavesFieldAsIs())
        FieldType<Vector3>::Read(object.localScale, *scale);
    if (const auto model = value("model"); model && !model->IsNull()) {
        if (const Content::ModelExpander expand = ModelExpanderInUse()) {
            try {
                expand(object, model->Text());
            } catch (const std::exception& error) {
                model->Fail(error.what());
            }
        } else
            model->Fail("models cannot be read in this program");
    }
    if (const ContentNode* remove = written.Find("remove"))
        Remove(object, *remove);
    if (const ContentNode* components = written.Find("components"))
        ApplyComponents(object, *components, scope);
    if (const ContentNode* children = written.Find("children")) {
        if (children->kind == ContentNode::Kind::List)
            for (const ContentNode& child : children->Items())
                Build(child, scope, &object);
        else if (children->kind != ContentNode::Kind::Null)
            ContentFaults::Report(children->Where() + ": children are a list of objects");
    }
    if (const ContentNode* overrides = written.Find("overrides"))
        Override(object, *overrides, scope);
}

// Finds or makes the component for a list item and notes its fields for ReadFields. `Light`
// changes the first Light and makes one if there is none, so writing it twice still gives one;
// `+Light` adds another in any case; `Light#2` changes the second and is a fault when there is
// none.
void SceneBuilder::ApplyComponents(SceneObject& object, const ContentNode& list, const ContentScope& scope) {
    if (list.kind != ContentNode::Kind::List) {
        if (list.kind != ContentNode::Kind::Null)
            ContentFaults::Report(list.Where() + ": components are a list, such as [Light, {Door: {open: true}}]");
        return;
    }
    for (const ContentNode& item : list.Items()) {
        const ContentNode* keyNode = &item;
        const ContentNode* fields = nullptr;
        if (item.kind == ContentNode::Kind::Map && item.MapEntries().size() == 1) {
            keyNode = &item.MapEntries().front().first;
            fields = &item.MapEntries().front().second;
        } else if (item.kind != ContentNode::Kind::Scalar) {
            ContentFaults::Report(item.Where() + ": a component is its type, or its type with its fields");
            continue;
        }
        const std::optional<ComponentKey> key = ParseComponentKey(keyNode->text);
        const RegisteredType* type = key ? TypeRegistry::Find(key->type) : nullptr;
        if (!key)
            ContentFaults::Report(keyNode->Where() + ": write a component as Type, Type#2 or +Type, not " +
                                  keyNode->text);
        else if (!type || type->isAsset)
            ContentFaults::Report(keyNode->Where() + ": there is no component type " + key->type);
        if (!type || type->isAsset)
            continue;

        Shared<Component> component;
        if (!key->add) {
            // With components [Light, Door, Light] and the key `Light#2`, `wanted` drops from 2 to
            // 1 at the first Light, stays at Door, and reaches 0 at the second Light.
            int wanted = std::max(key->ordinal, 1);
            for (const Shared<Component>& existing : object.components)
                if (ClassOf(*existing) == type && --wanted == 0) {
                    component = existing;
                    break;
                }
            if (!component && key->ordinal > 1) {
                ContentFaults::Report(keyNode->Where() + ": there is no " + keyNode->text + " to change");
                continue;
            }
        }
        if (!component) {
            if (!type->create) {
                ContentFaults::Report(keyNode->Where() + ": " + key->type + " is abstract; name one of its kinds");
                continue;
            }
            component = type->create().As<Component>();
            if (!component) {
                ContentFaults::Report(keyNode->Where() + ": " + key->type + " is no component");
                continue;
            }
            component->sceneObject = Shared<SceneObject>(&object);
            object.components.push_back(component);
            Detail::ComponentIndex::Add(*component);
            created.emplace_back(component, keyNode);
        }
        if (fields && fields->kind != ContentNode::Kind::Null)
            assignments.push_back({component, fields, &scope, &object});
    }
}

void SceneBuilder::Remove(SceneObject& object, const ContentNode& list) {
    for (const ContentNode& item : list.kind == ContentNode::Kind::List ? list.Items() : std::vector{list}) {
        const RegisteredType* type = TypeRegistry::Find(item.text);
        const auto found = std::ranges::find_if(
            object.components, [&](const Shared<Component>& component) { return ClassOf(*component) == type; });
        if (!type || found == object.components.end()) {
            ContentFaults::Report(item.Where() + ": there is no " + item.text + " to remove");
            continue;
        }
        // Has to come before the erase below, which makes `found` invalid. Left in these lists,
        // the component would still have its fields read and be validated by ReadFields, and its
        // faults could fail the build.
        std::erase_if(created, [&](const auto& entry) { return entry.first == *found; });
        std::erase_if(assignments, [&](const Assignment& entry) { return entry.component == *found; });
        object.components.erase(found);
    }
}

// A path leads down from `object` by child names, as in `Body/Arm`, and `.` is the object itself.
// FindChild gives nothing for an empty path, so that is reported.
void SceneBuilder::Override(SceneObject& object, const ContentNode& map, const ContentScope& scope) {
    if (map.kind != ContentNode::Kind::Map) {
        if (map.kind != ContentNode::Kind::Null)
            ContentFaults::Report(map.Where() + ": overrides are a map of paths to changes");
        return;
    }
    for (const auto& [path, changes] : map.MapEntries()) {
        const Ref<SceneObject> target = path.text == "." ? Ref<SceneObject>(&object) : object.FindChild(path.text);
        if (!target) {
            ContentFaults::Report(path.Where() + ": " + object.Name() + " has nothing at " + path.text);
            continue;
        }
        if (changes.Find("template"))
            ContentFaults::Report(path.Where() + ": an override cannot change the template");
        Apply(*target, changes, scope, true);
    }
}

// Assignments run in the order they were noted: a template's `{Light: {range: 5}}` is read first
// and the user's `{Light: {range: 8}}` after it, so 8 remains.
void SceneBuilder::ReadFields() {
    for (const Assignment& assignment : assignments) {
        const RegisteredType* type = ClassOf(*assignment.component);
        const InlineAssetOwner owner(&assignment.component->Owner().inlineAssets);
        Members(*assignment.component)
            .Read(ContentValue(*assignment.fields, assignment.scope, assignment.self), type ? type->name : "?");
    }
    // Runs after the loop above, so a component is judged with its final fields and may look at
    // others that are filled in too.
    for (const auto& [component, where] : created)
        if (std::string problem = component->Validate(); !problem.empty())
            ContentFaults::Report(where->Where() + ": " + problem);
}

// First builds the objects with fresh components and notes which copy stands for which original,
// then assigns the fields. Remap needs the complete map, since a field may point at an object
// further down the tree; hence the second loop.
Shared<SceneObject> SceneBuilder::CopyOf(const SceneObject& original) {
    CopyMap copies;
    std::vector<std::pair<Component*, Component*>> components;
    const auto copyTree = [&](auto& self, const SceneObject& from, SceneObject* parent) -> Shared<SceneObject> {
        Shared<SceneObject> copy = Shared<SceneObject>::Adopt(new SceneObject(from.name));
        copy->tag = from.tag;
        copy->layer = from.layer;
        copy->isStatic = from.isStatic;
        copy->activeSelf = from.activeSelf;
        copy->localPosition = from.localPosition;
        copy->localRotation = from.localRotation;
        copy->localScale = from.localScale;
        copy->inlineAssets = from.inlineAssets;
        copies[&from] = copy.Get();
        if (parent)
            copy->Attach(parent, nullptr);
        for (const Shared<Component>& component : from.components) {
            const RegisteredType* type = ClassOf(*component);
            if (!type || !type->create) {
                Log::Error(component->DebugName() + " cannot be copied: its class is not registered");
                continue;
            }
            const Shared<Component> made = type->create().As<Component>();
            made->sceneObject = copy;
            copy->components.push_back(made);
            Detail::ComponentIndex::Add(*made);
            copies[component.Get()] = made.Get();
            components.emplace_back(component.Get(), made.Get());
        }
        for (const Shared<SceneObject>& child : from.children)
            self(self, *child, copy.Get());
        return copy;
    };
    Shared<SceneObject> root = copyTree(copyTree, original, nullptr);
    for (const auto& [from, to] : components) {
        const Members source(*from);
        const Members target(*to);
        // Both components have the same class, so equal indices mean the same field. Remap comes
        // after the assignment, which would otherwise put the original's references back.
        for (std::size_t index = 0; index < target.fields.size() && index < source.fields.size(); ++index)
            target.fields[index].type->assign(target.fields[index].address, source.fields[index].address);
        target.Remap(copies);
    }
    return root;
}

Shared<SceneObject> CopyDormant(const SceneObject& original) {
    return SceneBuilder::CopyOf(original);
}

// The copy is placed before it is woken, so its components wake with their parent and scene
// already set. `original` must not be null, as it is dereferenced at once.
Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<SceneObject> parent) {
    const Shared<SceneObject> copy = CopyDormant(*original);
    SceneBuilder::Place(*copy, parent.Get());
    LifeCycle::Wake({copy.Get()});
    return copy;
}

// With a parent the `scene` argument is not used, because a child is in its parent's scene. Attach
// does not take an object out of an older place, so `copy` must not have one yet.
void SceneBuilder::Place(SceneObject& copy, SceneObject* parent, Scene* scene) {
    if (parent)
        copy.Attach(parent, parent->scene);
    else
        copy.Attach(nullptr, scene ? scene : Scenes::ForNewObjects().Get());
}

Shared<SceneObject> SceneBuilder::MakeDormant(std::string name) {
    return Shared<SceneObject>::Adopt(new SceneObject(std::move(name)));
}

} // namespace Engine
