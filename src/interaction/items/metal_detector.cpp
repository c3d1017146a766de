/*
 * Turns the distance between a held detector and the nearest marked object into a sound and a
 * needle angle. The interaction preview's add and remove events keep a list of candidates, held or
 * not, while the grab event starts a polling loop that reads this list and the drop event clears
 * the flag that keeps the loop going. A pass tests the camera's tilt first, measures only if that
 * passes, and then sets the sound and the needle. Start has to run before a search, since it finds
 * the camera and makes the subscriptions.
 */
#include "app/api/audio.h"
#include "app/api/time_adapter.h"
#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "interaction/api/metal_detection.h"
#include "player/api/hands.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Interaction {

namespace {

constexpr int searchPeriodMilliseconds = 100;
/// Closer than this, the detector sounds.
constexpr float soundDistance = 3.0f;
/// The camera must look further down than this, in degrees.
constexpr float tiltThreshold = 40;
// The needle's local y angle runs from -90, with nothing in reach, to -90 + 180 = 90 at distance
// zero.
constexpr float needleLowest = -90;
constexpr float needleRange = 180;
constexpr const char* detectingSound = "MetalDetectorDetecting";

} // namespace

/// Marks an object for the metal detector.
class MetalDetectable final : public Component, public virtual IMetalDetectable {
    // Null until Start has run, and after it on an object without a selectable; Nearest passes
    // over such an entry.
    Ref<ISelectable> selectable;

    void Start() override { selectable = Find<ISelectable>(); }

public:
    COMPONENT(MetalDetectable, Component);

    Ref<::Engine::Transform> Transform() const override { return Owner(); }
    Ref<ISelectable> Selectable() const override { return selectable; }
};

/// While held, sounds and swings its needle as the nearest marked object that the interaction preview reports comes
/// closer, ten times a second. Angles read back from 0 to 360, so the tilt test also passes looking up.
class MetalDetector final : public Component {
    Ref<::Engine::Transform> detectMetalsPosition;
    // The loop condition of Use, which sets it before reading it, so a saved value of true starts
    // no search by itself.
    bool canUse = false;
    float detectMaxDistance = 0;
    Ref<::Engine::Transform> detectorBar;

    Ref<IItemsInteractorPreview> itemsInteractorPreview;
    Ref<IPlayer> player;
    Ref<IAudioProvider> audio;
    Ref<ITimeAdapter> timeAdapter;

    Ref<IGrabbable> grabbable;
    Ref<::Engine::Transform> playerCamera;
    List<Ref<IMetalDetectable>> currentMetalDetectables;
    // True from the start of the sound until it is stopped, so that a pass which still finds
    // something near does not start it again.
    bool turnedOnDetecting = false;

    void Start() override {
        playerCamera = player->PlayerCamera()->Transform();
        grabbable = Find<IGrabbable>();
        if (grabbable) {
            grabbable->OnGrab.Subscribe(this, &MetalDetector::HandleGrab);
            grabbable->OnDrop.Subscribe(this, &MetalDetector::HandleDrop);
        }
        itemsInteractorPreview->OnAddInteractable.Subscribe(this, &MetalDetector::OnAddInteractable);
        itemsInteractorPreview->OnRemoveInteractable.Subscribe(this, &MetalDetector::OnRemoveInteractable);
    }

    // Goes from the HUD entry to its selectable, then to the transform, and looks for the mark
    // there. A null at any step gives null, which both handlers take as nothing to list.
    static Ref<IMetalDetectable> DetectableOf(const Ref<IInteractableHUD>& hud) {
        const Ref<ISelectable> selectable = hud ? hud->Selectable() : nullptr;
        const Ref<::Engine::Transform> transform = selectable ? selectable->Transform() : nullptr;
        return transform ? transform->Find<IMetalDetectable>() : nullptr;
    }
    void OnAddInteractable(Ref<IInteractableHUD> hud) {
        if (const Ref<IMetalDetectable> detectable = DetectableOf(hud))
            currentMetalDetectables.Add(detectable);
    }
    void OnRemoveInteractable(Ref<IInteractableHUD> hud) {
        if (const Ref<IMetalDetectable> detectable = DetectableOf(hud))
            currentMetalDetectables.Remove(detectable);
    }

    void HandleGrab() { Detach(Use()); }
    void HandleDrop() {
        // The loop sees the flag only after its current delay, so the sound is stopped here and
        // does not wait for it. The needle keeps its last angle.
        canUse = false;
        audio->StopSound(detectingSound);
        turnedOnDetecting = false;
    }

    /// The distance of the nearest marked object in reach, or the reach itself.
    float Nearest() const {
        float nearest = detectMaxDistance;
        for (const Ref<IMetalDetectable>& detectable : currentMetalDetectables) {
            const Ref<ISelectable> selectable = detectable->Selectable();
            if (!selectable)
                continue;
            // A disabled interactable hides its object from the detector; a selectable with no
            // interactable at all still counts.
            if (const Ref<IInteractable> interactable = selectable->Interactable();
                interactable && !interactable->Enabled())
                continue;
            const float distance = glm::distance(detectable->Transform()->Position(), detectMetalsPosition->Position());
            // With a reach of 10 and objects at 12, 7 and 4, the first is rejected, then 7 and
            // finally 4 become the nearest.
            if (distance <= detectMaxDistance && distance < nearest)
                nearest = distance;
        }
        return nearest;
    }
    void SetSounding(bool sounding) {
        if (sounding && !turnedOnDetecting) {
            turnedOnDetecting = true;
            audio->PlaySound(detectingSound);
        } else if (!sounding) {
            turnedOnDetecting = false;
            audio->StopSound(detectingSound);
        }
    }
    void TurnNeedle(float nearest) {
        // Without a reach there is nothing to scale by: the needle rests.
        const float closeness = detectMaxDistance > 0 ? 1 - nearest / detectMaxDistance : 0;
        const Vector3 angles = detectorBar->LocalEulerAngles();
        // Only y changes. With a reach of 10 and the nearest object at 2.5, closeness is 0.75 and
        // the angle 0.75 * 180 - 90 = 45.
        detectorBar->SetLocalEulerAngles(
            {angles.x, std::clamp(closeness, 0.0f, 1.0f) * needleRange + needleLowest, angles.z});
    }
    void Search() {
        // Stays at the reach when the camera is not tilted enough, which makes the closeness 0 and
        // sends the needle back to its lowest angle.
        float nearest = detectMaxDistance;
        if (playerCamera->LocalEulerAngles().x > tiltThreshold) {
            nearest = Nearest();
            SetSounding(nearest < soundDistance);
        } else if (turnedOnDetecting) {
            SetSounding(false);
        }
        TurnNeedle(nearest);
    }

public:
    COMPONENT(MetalDetector, Component, FIELD(detectMetalsPosition), FIELD(canUse), FIELD(detectMaxDistance),
              FIELD(detectorBar), SERVICE(itemsInteractorPreview), SERVICE(player), SERVICE(audio),
              SERVICE(timeAdapter));

    List<Ref<IMetalDetectable>> CurrentMetalDetectables() const { return currentMetalDetectables; }

    /// The search loop; it ends within a period after a drop.
    Task<> Use() {
        const Ref<MetalDetector> self = this;
        canUse = true;
        // The reference is tested ahead of the flag, so the member is not read through an empty
        // one after a delay.
        while (self && canUse) {
            Search();
            co_await timeAdapter->Delay(searchPeriodMilliseconds);
        }
    }
};

} // namespace Tolbarrows::Game::Interaction
