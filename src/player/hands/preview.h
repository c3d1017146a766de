#pragma once

#include "app/api/cancellation.h"
#include "app/api/factory.h"
#include "app/api/session.h"
#include "interaction/api/selection.h"
#include "platform/canvas/graphic.h"
#include "platform/physics/collider.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game::Player {

/// The icons of usable objects near the player. Triggers register themselves; the player's detector sphere brings
/// them into the current set, and each frame decides which markers show, where and how opaque.
class ItemsInteractorPreview : public Component, public virtual IItemsInteractorPreview {
    Ref<SceneObject> hudTemplate;
    LayerMask checkCollisionLayer;
    Ref<Sprite> defaultIcon;
    Curve opacityByDistance;
    float defaultPreviewDistance = 3;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<IPlayer> player;
    Ref<ISettings> settings;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<Container> container;

public:
    COMPONENT(ItemsInteractorPreview, Component, FIELD(hudTemplate), FIELD(checkCollisionLayer), FIELD(defaultIcon),
              FIELD(opacityByDistance), FIELD(defaultPreviewDistance), SERVICE(canvasRoot), SERVICE(player),
              SERVICE(settings), SERVICE(gameRestarter), SERVICE(ctProvider), SERVICE(container));

    List<Ref<IInteractableHUD>> AllInteractableHuds() const override { return allInteractableHuds; }
    List<Ref<IInteractableHUD>> CurrentInteractableHuds() const override { return currentInteractableHuds; }
    void AddNewInteractable(Ref<IInteractableHUD> interactableHUD, Ref<Sprite> icon) override;
    void RemoveInteractable(Ref<IInteractableHUD> interactableHUD) override;
    float PreviewDistance() const override;
    void SetPreviewDistance(float distance) override;
    void Begin() override;
    void Stop() override;

    Ref<SphereCollider> DetectionCollider() const { return detectionCollider; }
    /// Whether the trigger's marker may show now, before the screen and the line of sight are asked.
    bool Eligible(const IInteractableHUD& trigger) const;
    /// The marker's opacity at that distance from the camera.
    float OpacityAt(const IInteractableHUD& trigger, float distance) const;

protected:
    void Start() override;

private:
    void Update() override;
    /// Where a screen point lies on the canvas's rectangle, in the canvas's space; empty without a canvas.
    std::optional<Vector3> CanvasPoint(Vector2 screen) const;
    bool InSight(const IInteractableHUD& trigger) const;
    Ref<IHUD> CreateHud(Ref<Sprite> icon);
    void HandleEnterZone(Ref<IInteractableHUD> hud);
    void HandleExitZone(Ref<IInteractableHUD> hud);
    void HandleEndGame();

    bool canPreview = false;
    Ref<IPlayerCamera> playerCamera;
    Ref<SphereCollider> detectionCollider;
    List<Ref<IInteractableHUD>> allInteractableHuds;
    List<Ref<IInteractableHUD>> currentInteractableHuds;
};

/// The invisible preview trigger at a marker's point in the world, on "HUD" so that only the detector sphere meets it.
class InteractableHUD : public Component, public virtual IInteractableHUD, public ITriggerListener {
public:
    COMPONENT(InteractableHUD, Component);

    bool Enabled() const override { return previewEnabled; }
    void SetEnabled(bool value) override { previewEnabled = value; }
    bool NeedsInteractable() const override { return needsInteractable; }
    void SetNeedsInteractable(bool value) override { needsInteractable = value; }
    Ref<Sprite> Icon() const override { return icon; }
    Ref<::Engine::Transform> Transform() const override { return interactableTransform; }
    Ref<::Engine::Collider> Collider() const override { return col; }
    Ref<IHUD> Hud() const override { return hud; }
    Ref<ISelectable> Selectable() const override { return selectable; }
    void SetHUD(Ref<IHUD> value) override { hud = value; }
    void ForceEnterInteractionZone() override { OnEnterInteractZone(this); }
    void ForceExitInteractionZone() override { OnExitInteractZone(this); }

    void Initialize(Ref<IItemsInteractorPreview> itemsPreview, Ref<Sprite> iconSprite, Ref<ISelectable> selected,
                    bool localOffset, Vector3 offset, bool displayHUDSinceStart, bool needsInteraction);
    void SetSprite(Ref<Sprite> sprite, Ref<IItemsInteractorPreview> itemsPreview);

    void OnTriggerEnter(::Engine::Collider&) override { OnEnterInteractZone(this); }
    void OnTriggerExit(::Engine::Collider&) override { OnExitInteractZone(this); }

protected:
    void OnDestroy() override;

private:
    Ref<::Engine::Transform> interactableTransform;
    Ref<IHUD> hud;
    Ref<Sprite> icon;
    Ref<ISelectable> selectable;
    Ref<::Engine::Collider> col;
    bool previewEnabled = false;
    bool needsInteractable = false;
    Ref<IItemsInteractorPreview> interactionPreview;
};

/// A marker that appears by plain distance from the player instead of through the detector sphere.
class AddHudCustomDrawDistance : public Component {
    float customDrawDistance = 10;

public:
    COMPONENT(AddHudCustomDrawDistance, Component, FIELD(customDrawDistance));

    float CustomDrawDistance() const { return customDrawDistance; }
};

/// Enters and leaves its trigger's zone by distance every frame; the preview ignores repeats.
class InteractableHudCustomDrawDistance : public Component {
public:
    COMPONENT(InteractableHudCustomDrawDistance, Component);

    void Initialize(float distance, Ref<::Engine::Transform> player);
    float CustomDrawDistance() const { return customDrawDistance; }

private:
    void Update() override;

    float customDrawDistance = 0;
    Ref<IInteractableHUD> myInteractableHUD;
    Ref<::Engine::Transform> playerTransform;
};

/// Gives its object one preview marker, made on its first run; enabling it again makes no other.
class AddInteractableHUD : public Component {
    Ref<::Engine::Transform> addInteractableHUDParent;
    bool localOffset = true;
    Vector3 offset{};
    bool displayHUDSinceStart = true;
    Ref<Sprite> icon;
    Vector3 colliderSize{0.1f};
    bool needsInteractable = true;
    Ref<IItemsInteractorPreview> itemsInteractorPreview;
    Ref<ITolbarrowsFactory> tolbarrowsFactory;
    Ref<IPlayer> player;

public:
    COMPONENT(AddInteractableHUD, Component, FIELD(addInteractableHUDParent), FIELD(localOffset), FIELD(offset),
              FIELD(displayHUDSinceStart), FIELD(icon), FIELD(colliderSize), FIELD(needsInteractable),
              SERVICE(itemsInteractorPreview), OPTIONAL_SERVICE(tolbarrowsFactory), SERVICE(player));

    void SetSprite(Ref<Sprite> sprite);
    Ref<InteractableHUD> Trigger() const { return interactableHUD; }

protected:
    void OnEnable() override;

private:
    bool initialized = false;
    Ref<InteractableHUD> interactableHUD;
};

/// A parent and an offset of one of several markers.
struct ParentOffset {
    Ref<::Engine::Transform> ParentTransform;
    Vector3 Offset{};

    RECORD(FIELD(ParentTransform), FIELD(Offset));
};

/// Gives its object several preview markers, one per parent, made when it is created.
class AddMultipleInteractableHUD : public Component {
    List<ParentOffset> multipleHudParents;
    bool localOffset = true;
    bool needsInteractable = true;
    Ref<Sprite> sprite;
    Ref<IItemsInteractorPreview> itemsInteractorPreview;

public:
    COMPONENT(AddMultipleInteractableHUD, Component, FIELD(multipleHudParents), FIELD(localOffset),
              FIELD(needsInteractable), FIELD(sprite), SERVICE(itemsInteractorPreview));

    void SetSprite(Ref<Sprite> value);
    const List<Ref<InteractableHUD>>& Triggers() const { return interactablesHUD; }

protected:
    void Awake() override;

private:
    List<Ref<InteractableHUD>> interactablesHUD;
};

} // namespace Tolbarrows::Game::Player
