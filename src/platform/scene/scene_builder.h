#pragma once

#include "platform/scene/content_node.h"
#include "platform/scene/scene_object.h"

#include <deque>
#include <set>

// Makes objects from content files and copies them. Nothing outside the scene module needs it.
namespace Engine {

class Component;

/// Builds dormant trees from scene and template files in two passes: first the objects and their components, then
/// the fields, so that a reference may point at anything in the file.
class SceneBuilder {
public:
    /// The roots of scenes/NAME.yaml, dormant and in no scene. Throws `ContentError` with every fault.
    static std::vector<Shared<SceneObject>> BuildScene(std::string_view name);
    /// The original of templates/NAME.yaml with its parameters' defaults. Throws `ContentError` with every fault.
    static Shared<SceneObject> BuildTemplate(std::string_view name);
    /// A dormant copy of an object and all below it, with inner references remapped, in no scene.
    static Shared<SceneObject> CopyOf(const SceneObject& original);
    /// Puts a copy below `parent`, or at the root of `scene`, or of the active scene.
    static void Place(SceneObject& copy, SceneObject* parent, Scene* scene = nullptr);
    /// A new empty object that sleeps until it is woken.
    static Shared<SceneObject> MakeDormant(std::string name);

private:
    struct Assignment {
        Shared<Component> component;
        const ContentNode* fields;
        const ContentScope* scope;
        SceneObject* self;
    };

    Shared<SceneObject> Build(const ContentNode& written, const ContentScope& scope, SceneObject* parent);
    Shared<SceneObject> Instance(const ContentNode& written, const ContentNode& templateName, const ContentScope& scope,
                                 SceneObject* parent);
    void Apply(SceneObject& object, const ContentNode& written, const ContentScope& scope, bool fromTemplate);
    void ApplyComponents(SceneObject& object, const ContentNode& list, const ContentScope& scope);
    void Remove(SceneObject& object, const ContentNode& list);
    void Override(SceneObject& object, const ContentNode& map, const ContentScope& scope);
    void ReadFields();

    std::deque<ContentScope> scopes;
    std::vector<Assignment> assignments;
    std::vector<std::pair<Shared<Component>, const ContentNode*>> created;
    std::vector<std::string> templateStack;
};

} // namespace Engine
