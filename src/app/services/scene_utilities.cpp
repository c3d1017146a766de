#include "app/services/scene_utilities.h"

#include "app/api/cancellation.h"
#include "app/api/game_ends_consequence.h"
#include "app/api/scene_helpers.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences.h"
#include "ui/api/view.h"

namespace Tolbarrows::Utils {

void OnCopied::Start() {
    copyMaker = Find<ICopyMaker>();
    if (copyMaker)
        copyMaker->OnCopied.Subscribe(this, &OnCopied::DoOnCopied);
}

/// Copies an object through the factory and may throw the copy: a force other than zero gives it physics, and a
/// lifetime other than -1 has it destroyed.
class CopyMaker final : public Component, public virtual ICopyMaker {
    Ref<SceneObject> objectToCopy;
    Vector3 addForce{0};
    float destroyCopyOnSeconds = -1;
    bool freezeRotation = false;
    Ref<ITolbarrowsFactory> tolbarrowsFactory;

public:
    COMPONENT(CopyMaker, Component, FIELD(objectToCopy), FIELD(addForce), FIELD(destroyCopyOnSeconds),
              FIELD(freezeRotation), SERVICE(tolbarrowsFactory), OPERATION(DoMakeCopy));

    Ref<SceneObject> MakeCopy() override {
        const Ref<SceneObject> copy = tolbarrowsFactory->InstantiatePrefab(objectToCopy);
        // The engine's vector equality, which treats a tiny force as none.
        if (glm::dot(addForce, addForce) >= 1e-10f) {
            copy->SetPositionAndRotation(objectToCopy->Position(), objectToCopy->Rotation());
            Ref<Rigidbody> body = copy->Find<Rigidbody>();
            if (!body)
                body = copy->Add<Rigidbody>();
            if (const Ref<Collider> collider = copy->Find<Collider>())
                collider->EnableComponent(true);
            body->SetKinematic(false);
            body->AddForce(addForce);
            body->SetDetection(CollisionDetection::Continuous);
            body->SetFreezeRotation(freezeRotation);
        }
        if (destroyCopyOnSeconds != -1)
            copy->Destroy(destroyCopyOnSeconds);
        OnCopied();
        return copy;
    }

    /// For designer events, which call operations without an answer.
    void DoMakeCopy() { (void)MakeCopy(); }
};

/// Stops drawing the meshes of its list, as a rule those of the copied object, once a copy stands in for it.
class HideMeshesOnCopied final : public OnCopied {
    List<Ref<MeshRenderer>> meshFilters;

public:
    COMPONENT(HideMeshesOnCopied, OnCopied, FIELD(meshFilters));

protected:
    void DoOnCopied() override {
        for (const Ref<MeshRenderer>& meshFilter : meshFilters)
            meshFilter->SetMesh(nullptr);
    }
};

/// Hides a view at the end of every game, without waiting for it. Left empty, the view is the one on its own object.
class HideViewOnGameEnds final : public OnGameEndsConsequence {
    Ref<View> view;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(HideViewOnGameEnds, OnGameEndsConsequence, FIELD(view), SERVICE(ctProvider));

protected:
    void Start() override {
        if (!view)
            view = Find<View>();
        OnGameEndsConsequence::Start();
    }

    void DoOnGameEnds() override { Detach(view->Hide(ctProvider->GetToken())); }
};

void LayerUtils::ChangeLayers(Ref<SceneObject> object, std::string layerName) {
    ChangeLayers(std::move(object), Layer::Named(layerName));
}

void LayerUtils::ChangeLayers(Ref<SceneObject> object, Layer layer) {
    object->SetLayer(layer);
    for (const Ref<SceneObject>& child : object->Children())
        if (child->GetLayer().Name() != "HUD")
            ChangeLayers(child, layer);
}

/// Fits its interface rectangle to the screen's safe area once, when it wakes; a later turn of the device is not
/// followed.
class ForceSafeArea final : public Component {
    Rect _safeArea;
    Ref<RectTransform> _rectTransform;

public:
    COMPONENT(ForceSafeArea, Component);

protected:
    void Awake() override {
        _rectTransform = Find<RectTransform>();
        _safeArea = Canvases::GetSafeArea();
        const Vector2 screen = Canvases::ScreenSize();
        _rectTransform->SetAnchorMin(_safeArea.Min() / screen);
        _rectTransform->SetAnchorMax(_safeArea.Max() / screen);
        _rectTransform->SetOffsetMin({0, 0});
        _rectTransform->SetOffsetMax({0, 0});
    }
};

/// A designer's button that wipes every player preference. Nothing in the game calls it.
class TolbarrowsEditorHelper final : public Component {
    bool deletePlayerPrefs = false;

public:
    COMPONENT(TolbarrowsEditorHelper, Component, FIELD(deletePlayerPrefs), OPERATION(DeletePrefs));

    void DeletePrefs() { Preferences::DeleteAll(); }
};

/// Marks the object under which the remote configuration's components sit.
class RemoteConfigParent final : public Component {
public:
    COMPONENT(RemoteConfigParent, Component);
};

} // namespace Tolbarrows::Utils
