#pragma once

#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "environment/api/noise.h"
#include "interaction/api/doors.h"
#include "interaction/api/interactable_component.h"
#include "platform/navigation/nav_mesh_components.h"

namespace Tolbarrows::Game::Interaction {

/// The door: an interactable whose response is a tween between its two poses, with a sound, a noise that enemies may
/// hear and a navigation obstacle kept in step. A use while it moves is ignored.
class InteractableOpenClose : public Interactable, public virtual IOpenClose {
protected:
    bool isOpen = false;
    /// The moving part; its own transform when unset.
    Ref<::Engine::Transform> doorTransform;
    Vector3 rotationOpen{};
    Vector3 rotationClosed{};
    Vector3 positionOpen{};
    Vector3 positionClosed{};
    float openingTime = 0.5f;
    float closingTime = 0.5f;
    Ease openDefaultCurve = Ease::InOutSine;
    Ease closeDefaultCurve = Ease::InOutSine;
    std::string openAudioName;
    std::string closeAudioName;
    NoiseIntensity openNoiseIntensity = NoiseIntensity::Medium;
    NoiseIntensity closeNoiseIntensity = NoiseIntensity::Strong;
    bool closeAutomaticallyOnRespawn = true;
    bool applyPositionMotion = true;
    bool applyRotationMotion = true;
    /// For a door that enemies cannot open: closed, its leaf carves the mesh as well, so that their paths go round.
    bool shutToEnemies = false;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;
    Ref<ICancellationTokenProvider> ctProvider;

    void Awake() override;
    Task<> ItemResponseToInteraction(CancellationToken token) override;

public:
    COMPONENT(InteractableOpenClose, Interactable, FIELD(isOpen), FIELD(doorTransform), FIELD(rotationOpen),
              FIELD(rotationClosed), FIELD(positionOpen), FIELD(positionClosed), FIELD(openingTime), FIELD(closingTime),
              FIELD(openDefaultCurve), FIELD(closeDefaultCurve), FIELD(openAudioName), FIELD(closeAudioName),
              FIELD(openNoiseIntensity), FIELD(closeNoiseIntensity), FIELD(closeAutomaticallyOnRespawn),
              FIELD(applyPositionMotion), FIELD(applyRotationMotion), FIELD(shutToEnemies), SERVICE(audioProvider),
              SERVICE(noiseManager), SERVICE(ctProvider));

    bool IsOpen() const override { return isOpen; }
    bool CloseAutomaticallyOnRespawn() const override { return closeAutomaticallyOnRespawn; }
    void SetRotationOpen(Vector3 eulerAngles) override { rotationOpen = eulerAngles; }
    void SetRotationClosed(Vector3 eulerAngles) override { rotationClosed = eulerAngles; }
    void SetPositionOpen(Vector3 position) override { positionOpen = position; }
    void SetPositionClosed(Vector3 position) override { positionClosed = position; }
    Task<> SetClosed(bool updateMotion, bool doAnimation) override;
    Task<> SetOpen(bool updateMotion, bool doAnimation) override;
    /// Whether motions report noise; an enemy's use switches it off until the player's next use.
    void SetDoNoise(bool doNoise) { this->doNoise = doNoise; }
    /// Enemy doors that open both ways answer the side they were used from.
    virtual Vector3 RotationOpen() const { return rotationOpen; }
    Vector3 PositionOpen() const { return positionOpen; }
    Ref<::Engine::Transform> DoorTransform() const { return doorTransform ? doorTransform : Ref(&Owner()); }
    /// One motion to a pose, with its sound and noise.
    Task<> Open(CancellationToken token);
    Task<> Close(CancellationToken token);
    // Conveniences for the scene editor.
    void UseOwnTransform() { doorTransform = &Owner(); }
    void TestInteraction() { Detach(ItemResponseToInteraction({})); }

protected:
    bool doNoise = true;
    bool moving = false;
    Tween seq;
    Ref<NavMeshObstacle> navMeshObstacle;
    /// Counts motions and instant poses, so that a superseded one writes nothing when it ends.
    int pose = 0;

    Task<> Move(bool open, CancellationToken token);
    /// Keeps the obstacle in step with a door that stands `open` or closed.
    void SetObstacle(bool open);
};

} // namespace Tolbarrows::Game::Interaction
