// Looks that change without changing what an object does: alternative meshes of which the one nearest to a marker is
// shown, and the normal or the alternative skin of an object as the player's setting chooses.

#include "platform/render/renderer.h"
#include "puzzles/api/starting_puzzles.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::Items {

/// Shows `replaceWithMesh` in place of its usual mesh, and `originalMesh` when restored: with that left empty a
/// restored object shows nothing.
class MeshReplaceable : public Component, public virtual IReplaceable {
protected:
    Ref<Mesh> replaceWithMesh;
    Ref<Mesh> originalMesh;
    /// Its own object's mesh renderer when not set.
    Ref<MeshRenderer> filter;

public:
    COMPONENT(MeshReplaceable, Component, FIELD(replaceWithMesh), FIELD(originalMesh), FIELD(filter));

    void Replace() override {
        if (const Ref<MeshRenderer> renderer = Filter())
            renderer->SetMesh(replaceWithMesh);
    }
    void Restore() override {
        if (const Ref<MeshRenderer> renderer = Filter())
            renderer->SetMesh(originalMesh);
    }

private:
    Ref<MeshRenderer> Filter() const { return filter ? filter : Find<MeshRenderer>(); }
};

/// A group of replaceables of which one at a time shows its replacement.
class ReplaceablesManager final : public Component {
    List<Ref<SceneObject>> replaceablesObjects;

public:
    COMPONENT(ReplaceablesManager, Component, FIELD(replaceablesObjects));

    /// The nearest object to `toTransform` is replaced and every other restored; of equally near ones the first listed.
    void ReplaceClosestReplaceable(Ref<Transform> toTransform) {
        Ref<SceneObject> closest;
        float closestDistance = 0;
        for (const Ref<SceneObject>& object : replaceablesObjects) {
            if (!object)
                continue;
            const float distance = glm::distance(toTransform->Position(), object->Position());
            if (!closest || distance < closestDistance) {
                closest = object;
                closestDistance = distance;
            }
            if (const Ref<IReplaceable> replaceable = object->Find<IReplaceable>())
                replaceable->Restore();
        }
        if (const Ref<IReplaceable> replaceable = closest ? closest->Find<IReplaceable>() : nullptr)
            replaceable->Replace();
    }

    std::string Validate() const override {
        return replaceablesObjects.Count() > 0 ? "" : "replaceablesObjects: at least one object is needed";
    }
};

/// At every enabling, has the first replaceables manager of the loaded scenes replace the object nearest to this one.
/// Without a manager it does nothing.
class ReplaceClosestReplaceableOnEnable final : public Component {
public:
    COMPONENT(ReplaceClosestReplaceableOnEnable, Component);

protected:
    void OnEnable() override {
        if (const Ref<ReplaceablesManager> manager = Scenes::Find<ReplaceablesManager>())
            manager->ReplaceClosestReplaceable(Owner());
    }
};

/// Shows the normal or the premium look of an object as the setting says when it starts; a later change of the
/// setting is not seen.
class SetPremiumSkin final : public Component {
    List<Ref<SceneObject>> normalSkins;
    List<Ref<SceneObject>> premiumSkins;
    Ref<ISettings> settings;

public:
    COMPONENT(SetPremiumSkin, Component, FIELD(normalSkins), FIELD(premiumSkins), SERVICE(settings));

    static constexpr const char* premiumSkinSetting = "PremiumSkinSelected";

protected:
    void Start() override {
        const bool premium = settings->GetBoolProperty(premiumSkinSetting);
        SetAll(normalSkins, !premium);
        SetAll(premiumSkins, premium);
    }

private:
    static void SetAll(const List<Ref<SceneObject>>& objects, bool active) {
        for (const Ref<SceneObject>& object : objects)
            if (object)
                object->SetActive(active);
    }
};

} // namespace Tolbarrows::Game::Items
