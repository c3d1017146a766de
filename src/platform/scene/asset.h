#pragma once

#include "platform/scene/field_types.h"

#include <filesystem>

namespace Engine {

/// Data that scenes share: loaded once by name, mutable, compared by identity, and kept until the engine stops.
///
/// A data asset is a class with `DATA_ASSET`, written in YAML. A class with a file format of its own (a texture, a
/// sound) has `static Shared<Asset> LoadFile(const std::string& name)`, which throws if the file is missing or corrupt.
/// The name keeps any `#entry`, for files that hold several assets, such as the clips of a model.
/// Either way a field is a plain `Ref<T>`, and a bad file is reported at the line that names it.
class Asset : public virtual Object {
public:
    /// The name it was loaded by, such as "data/items#Key".
    const std::string& AssetPath() const { return path; }
    /// The last piece of that: "Key".
    std::string AssetName() const;
    std::string DebugName() const override;

private:
    friend class ContentLibrary;
    std::string path;
};

/// One or more faults of content files, a line each, as `file:line: what is wrong`.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The files of the content folder. Names are relative to it, and those of YAML files leave out ".yaml".
namespace Content {

/// Throws `ContentError` for a name that leaves the content folder.
std::filesystem::path PathOf(std::string_view name);
bool Exists(std::string_view name);
/// The bytes of a file. Throws `ContentError`.
std::string ReadFile(std::string_view name);
/// Gives a file from memory, in place of any of that name on disk. `name` has its extension.
void Provide(std::string name, std::string bytes);
bool IsProvided(std::string_view name);
/// The names, with their extension, of the files below a folder, provided ones included, in order of name.
std::vector<std::string> List(std::string_view folder);

/// The dormant original of templates/NAME.yaml, for `Instantiate`. Throws `ContentError`.
Ref<SceneObject> Template(std::string_view name);

Object* LoadAsset(std::string_view name, const ReferenceKind& kind);
/// Loads an asset by name. Throws `ContentError`.
template <class T>
Ref<T> Load(std::string_view name) {
    return dynamic_cast<T*>(LoadAsset(name, FieldType<Ref<T>>::Kind()));
}
/// The same for a data asset that may be absent: answers an empty handle if there is no such file.
template <class T>
Ref<T> TryLoad(std::string_view name) {
    return Exists(std::string(name.substr(0, name.find('#'))) + ".yaml") ? Load<T>(name) : nullptr;
}

/// False for a data asset whose type this program does not have, as a tool or test program may lack the game's.
bool HasKnownType(std::string_view name);

/// Reads every scene, template and data asset without running any, and answers all the faults found.
std::vector<std::string> Check();

/// Sets what the `model:` key of an object does: it adds the model's nodes below the object, or throws.
using ModelExpander = void (*)(SceneObject& root, const std::string& name);
bool SetModelExpander(ModelExpander expander);

} // namespace Content

/// content/project.yaml.
class Project final : public Asset {
public:
    DATA_ASSET(Project, Asset, FIELD(scenes), FIELD(application), FIELD(layers), FIELD(languages), FIELD(settings));

    /// The build list. Scene NAME is the file scenes/NAME.yaml, and the program starts with the first.
    List<std::string> scenes;
    /// The template whose installers make the application context, if there is one.
    std::string application;
    List<std::string> layers{"Default"};
    /// Each is a folder of texts/.
    List<std::string> languages;
    /// Data assets that configure the engine's systems, such as the physics layer matrix.
    List<std::string> settings;

    static Project& Current();

    /// The first listed settings asset of that type, or an empty handle.
    template <class T>
    static Ref<T> Settings() {
        for (const std::string& name : Current().settings)
            if (Content::HasKnownType(name))
                if (Ref<T> found = Content::Load<Asset>(name).As<T>())
                    return found;
        return nullptr;
    }
};

} // namespace Engine
