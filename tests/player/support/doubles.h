/*
 * Supplies in-memory doubles for the services around the player, so that its code runs without
 * real menus, ads, saved settings or a pause screen. Three kinds occur: doubles that do nothing
 * and return fixed answers, doubles that record calls in public fields for a test to read, and
 * doubles that raise the interface's events so that listeners react. Asynchronous methods finish
 * without waiting, so awaiting them costs no game time. Tests steer a double by writing its public
 * fields, usually after resolving the interface and casting it to the concrete class.
 */
#pragma once

#include "ads/api/ads.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/factory.h"
#include "app/api/localization.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "environment/api/noise.h"
#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "interaction/api/selection.h"
#include "interaction/api/weapons.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform.h"
#include "player/api/controls.h"
#include "puzzles/api/items_facade.h"
#include "state/api/settings.h"
#include "state/support/app_doubles.h"
#include "support/engine_test.h"
#include "ui/api/canvas_root.h"

// Stand-ins for the services and level objects that other parts of the game provide; the sound, language and time
// ones are those of the state's tests.
namespace Testing {

using namespace Tolbarrows;

class TokenProvider final : public Service, public virtual ICancellationTokenProvider {
public:
    void CancelToken() override { source.Cancel(); }
    // A cancelled source is replaced only when the next token is asked for. Tokens handed out
    // before CancelToken stay cancelled, while later callers get a fresh one; without the swap,
    // every task started after the first cancellation would be cancelled from the outset.
    CancellationToken GetToken() override {
        if (source.IsCancelled())
            source = CancellationSource();
        return source.Token();
    }

private:
    CancellationSource source;
};

/// Settings in memory: "SensivityValue" 10 and nothing else unless a test sets it.
class MemorySettings final : public Service, public virtual ISettings {
public:
    std::map<std::string, bool> bools;
    // The game looks this setting up by exactly this spelling, so the key must not be corrected
    // here alone.
    std::map<std::string, float> floats{{"SensivityValue", 10}};
    ::Tolbarrows::Data::DifficultyMode difficulty = ::Tolbarrows::Data::DifficultyMode::Medium;

    // Returns a reference, so the map has to be a member; it stays empty, and values written
    // through UpdateSettings do not appear in it.
    const std::map<std::string, Shared<SettingsProperty>>& Properties() const override { return properties; }
    List<Ref<TypedSettingsProperty<bool>>> BooleanProperties() const override { return {}; }
    List<Ref<TypedSettingsProperty<int>>> IntProperties() const override { return {}; }
    List<Ref<TypedSettingsProperty<float>>> FloatProperties() const override { return {}; }
    List<Ref<TypedSettingsProperty<std::string>>> StringProperties() const override { return {}; }
    bool SettingsInitialized() const override { return true; }
    void SetSettingsInitialized(bool) override {}
    ::Tolbarrows::Data::DifficultyMode DifficultyMode() const override { return difficulty; }
    void SetDifficultyMode(::Tolbarrows::Data::DifficultyMode mode) override { difficulty = mode; }
    // Lives and traps are fixed numbers whose setters ignore their argument: after SetGameLifes(5)
    // this still returns 3.
    int GameLifes() const override { return 3; }
    void SetGameLifes(int) override {}
    int StartTraps() const override { return 0; }
    void SetStartTraps(int) override {}
    int CurrentGameLifes() const override { return 3; }
    void SetCurrentGameLifes(int) override {}
    void Initialize() override {}
    void UpdateCameraControl(bool) override {}
    bool CameraControl() const override { return false; }
    void SetCameraControl(bool) override {}
    bool IsPlaying() const override { return true; }
    void SetIsPlaying(bool) override {}
    void UpdateTransparency() override {}
    // The radar flags live in fields of their own, apart from the labelled values: UpdateSettings
    // does not change them, whatever the label.
    bool radarEnable = false;
    bool advancedRadarEnable = false;
    bool RadarEnable() const override { return radarEnable; }
    void SetRadarEnable(bool enable) override { radarEnable = enable; }
    bool AdvancedRadarEnable() const override { return advancedRadarEnable; }
    void SetAdvancedRadarEnable(bool enable) override { advancedRadarEnable = enable; }
    void UpdateJoystickSize(float) override {}
    void UpdateQuality() override {}
    // Adds the label or overwrites its value. The bool and float forms store, while the int and
    // string forms drop what they are given.
    void UpdateSettings(bool value, std::string label) override { bools[label] = value; }
    void UpdateSettings(int, std::string) override {}
    void UpdateSettings(float value, std::string label) override { floats[label] = value; }
    void UpdateSettings(std::string, std::string) override {}
    // Looks in both maps, so a label written only as an int or a string is reported as absent.
    bool PropertyExists(std::string label) const override { return bools.contains(label) || floats.contains(label); }
    // The contains test comes first because at() throws for a missing key; an unknown label
    // therefore reads as false.
    bool GetBoolProperty(std::string label) const override { return bools.contains(label) && bools.at(label); }
    int GetIntProperty(std::string) const override { return 0; }
    float GetFloatProperty(std::string label) const override {
        // An unknown label reads as 0 instead of throwing. With the defaults, "SensivityValue"
        // gives 10 and any other label 0.
        return floats.contains(label) ? floats.at(label) : 0.0f;
    }
    std::string GetStringProperty(std::string) const override { return {}; }

private:
    std::map<std::string, Shared<SettingsProperty>> properties;
};

/// A button of a control set that counts how often it was forced and remembers its icon and whether it may be used.
class PostureButton final : public Service, public virtual ::Tolbarrows::Game::Input::IGameInputView {
public:
    int forced = 0;
    Ref<Sprite> icon;
    bool interactable = true;
    // Empty until a test assigns it, and Transform() is empty for as long.
    Ref<SceneObject> root;

    void SetHighLight(bool) override {}
    Task<> Show(CancellationToken) override { co_return; }
    Task<> Show(float, CancellationToken) override { co_return; }
    Task<> Show(Ref<IWindow>, CancellationToken) override { co_return; }
    Task<> Hide(CancellationToken) override { co_return; }
    Task<> Hide(float, CancellationToken) override { co_return; }
    Ref<::Engine::Transform> Transform() const override { return root; }
    bool Visible() const override { return true; }
    bool InteractOnPress() const override { return false; }
    void SetInteractOnPress(bool) override {}
    ::Tolbarrows::Game::Input::BidimensionalInput Input() const override { return {}; }
    void SetInput(::Tolbarrows::Game::Input::BidimensionalInput) override {}
    void ChangeIcon(Ref<Sprite> value) override { icon = value; }
    void ChangeText(std::string) override {}
    // Raises the same event that listeners of the button wait for, so forcing it has real effects
    // in the code under test. The count goes up first, so a handler already sees the new number.
    void ForceAction() override {
        ++forced;
        OnActionBegin();
    }
    void CanInteract(bool value) override { interactable = value; }
};

/// A control set of which only the two posture buttons and the pause button exist.
class PostureControls final : public Service, public virtual ::Tolbarrows::Game::Input::IGameInputController {
public:
    // The buttons are made once and owned here; the getters hand out references to the same
    // objects, so counts and icons survive from one call to the next.
    Shared<PostureButton> standUp = MakeShared<PostureButton>();
    Shared<PostureButton> bendDown = MakeShared<PostureButton>();
    Shared<PostureButton> pause = MakeShared<PostureButton>();
    // TrapInputView hands out this button too, so four views of this set are present.
    Shared<PostureButton> trap = MakeShared<PostureButton>();

    // Views that the set lacks are empty references, so code that uses this set has to test a view
    // before calling it.
    Ref<::Tolbarrows::Views::IWindow> ControllerView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameMovementInputView> MovementInput() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameLookInputView> LookInput() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> InteractInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> DropItemInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ShootWeaponInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> RewardedVideoAdView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ActionButtonInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> HintInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> StandUpInputView() const override { return standUp; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> BendDownInputView() const override { return bendDown; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> HidingPlaceInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ExitHidingPlaceInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> PauseGameInputView() const override { return pause; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> OpenHintsInputButton() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> TrapInputView() const override { return trap; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> CheaterInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IItemInfoView> ItemInfoView() const override { return {}; }
    List<Ref<::Tolbarrows::Views::View>> InputViews() const override { return {}; }
};

/// A control-set manager whose showing, hiding and changing do nothing and which shares no views. The worlds give it
/// their own controls.
class QuietControlSets : public Service, public virtual ::Tolbarrows::Game::Input::IGameInputControllerManager {
public:
    // Gives no GameInputController, which a derived class has to provide. Each method here can be
    // overridden singly by a world that wants to observe it.
    List<Ref<::Tolbarrows::Views::View>> GameInputViews() const override { return {}; }
    List<Ref<::Tolbarrows::Game::Input::InputAction>> InputActions() const override { return {}; }
    Task<> ShowMoveCameraInput(CancellationToken) override { co_return; }
    Task<> ShowMovePlayerInput(CancellationToken) override { co_return; }
    Task<> ShowControlsView(bool, CancellationToken) override { co_return; }
    Task<> HideControlsView(CancellationToken) override { co_return; }
    Task<> ShowMovementControlsView(bool, CancellationToken) override { co_return; }
    Task<> HideMovementControlsView(CancellationToken) override { co_return; }
    Task<> ShowInteractionControlsView(CancellationToken) override { co_return; }
    Task<> HideInteractionControlsView(CancellationToken) override { co_return; }
    Task<> ShowItemInfoView(std::string, CancellationToken) override { co_return; }
    Task<> HideItemInfoView(CancellationToken) override { co_return; }
    Task<> Show(CancellationToken) override { co_return; }
    Task<> Hide(CancellationToken) override { co_return; }
    Task<> ShowInput(CancellationToken) override { co_return; }
    Task<> HideInput(CancellationToken) override { co_return; }
    void ForceHide() override {}
    Task<> ChangeControls() override { co_return; }
    Task<> ChangeControls(int) override { co_return; }
};

/// The control-set manager with one set; it counts how often the controls were hidden and shown.
class OneControlSet final : public QuietControlSets {
public:
    Shared<PostureControls> controls = MakeShared<PostureControls>();
    int forceHides = 0;
    int shows = 0;

    Ref<::Tolbarrows::Game::Input::IGameInputController> GameInputController() const override { return controls; }
    // Only this general form is counted; ShowControlsView and the other partial forms keep their
    // empty bodies and leave `shows` alone.
    Task<> Show(CancellationToken) override {
        ++shows;
        co_return;
    }
    // Counts forced hiding only. The awaitable Hide is inherited and leaves no trace.
    void ForceHide() override { ++forceHides; }
};

/// The UI root, with a centre point and no views.
class BareCanvasRoot final : public Service, public virtual ::Tolbarrows::Views::ICanvasRoot {
public:
    // Both references are empty after construction; whoever creates the root fills them in, as the
    // factory in PlayerTestBindings does.
    Ref<RectTransform> centre;
    Ref<Engine::Canvas> canvas;

    List<Ref<::Tolbarrows::Views::View>> GameViews() const override { return {}; }
    Ref<RectTransform> CenterPoint() const override { return centre; }
    Ref<Image> HoldingInteractionImage() const override { return {}; }
    Ref<Image> HudsImage() const override { return {}; }
    Ref<Engine::Canvas> Canvas() const override { return canvas; }
    void HideCenterPoint() override {}
    void ShowCenterPoint() override {}
};

// Turns each call into its matching event and does nothing else: no scene is reloaded and no state
// is kept, so what follows depends wholly on the listeners.
class Restarter final : public Service, public virtual IGameRestarter {
public:
    void EndGame() override { OnEndGame(); }
    void StartGame() override { OnStartGame(); }
    void StartLevel() override { OnStartLevel(); }
    void EndLevel() override { OnEndLevel(); }
};

/// A pause that never comes.
class NoPause final : public Service, public virtual IPauseController {
public:
    bool IsPaused() const override { return false; }
    // Reports success although IsPaused stays false, so a caller that waits for the pause goes on
    // while the game keeps running.
    Task<bool> PauseGame(bool, CancellationToken) override { co_return true; }
    void UnpauseGame(bool) override {}
    void ForcePauseAndTimeScale(bool, float) override {}
};

class RecordingNoise final : public Service, public virtual ::Tolbarrows::Game::Environment::Noise::INoiseManager {
public:
    // Holds the intensities in the order they were made, from both forms of AddNoise; where a
    // noise was made is not kept. Silent mode is ignored, so noises are recorded even after
    // SetSilentMode(true).
    std::vector<::Tolbarrows::Game::Environment::Noise::NoiseIntensity> noises;

    bool SilentMode() const override { return false; }
    void SetSilentMode(bool) override {}
    void AddNoise(Vector3, ::Tolbarrows::Game::Environment::Noise::NoiseIntensity intensity, float) override {
        noises.push_back(intensity);
    }
    void AddNoise(Vector3, ::Tolbarrows::Game::Environment::Noise::NoiseIntensity intensity) override {
        noises.push_back(intensity);
    }
    void SetToSilence() override {}
};

/// The live items of the level, found by their object's name.
class SceneItems final : public Service, public virtual IItemsFacade {
public:
    void OnStartGame() override {}
    Ref<IItemData> GetItem(std::string) override { return {}; }
    Ref<IItemSpawnEditor> SpawnData() const override { return {}; }
    // Returns the first object of that name, or an empty reference if there is none. With
    // `activated` true the object is switched on before it is returned; with false its state is
    // left as it was, so a hidden item stays hidden.
    Ref<SceneObject> GetGameplayItem(std::string itemName, bool activated, bool) override {
        for (const Ref<SceneObject>& root : SceneObjectsNamed(itemName)) {
            if (activated)
                root->SetActive(true);
            return root;
        }
        return {};
    }

    // Must be assigned before GetGameplayItem is called, since calling an empty std::function
    // throws. Keeping the search outside lets the class do without any knowledge of scenes.
    std::function<List<Ref<SceneObject>>(const std::string&)> SceneObjectsNamed;
};

/// Rewarded videos that are available unless told otherwise, and rewarded as `rewards` says.
class RewardedAds final : public Service,
                          public virtual Monetization::Ads::IAdsRVDisplayer,
                          public virtual Monetization::Ads::IAdsRVCallbacks {
public:
    // Answers CanDisplayAd alone; DisplayAd does not look at it, so a caller that skips the
    // question still gets its video.
    bool available = true;
    bool rewards = true;
    int shown = 0;

    std::string LastDisplayedPlacement() const override { return {}; }
    // Counts the showing whether or not it is rewarded, so a test can tell a refused reward
    // (`shown` 1, result false) from a video that was never asked for (`shown` 0).
    Task<bool> DisplayAd(std::string) override {
        ++shown;
        co_return rewards;
    }
    // Gives the same result as the form above but leaves `shown` unchanged.
    Task<bool> DisplayAd(Monetization::Ads::AdCachePlacementInfo) override { co_return rewards; }
    void BeforeDisplayAd(std::string) override {}
    bool CanDisplayAd(std::string) override { return available; }
    void SetCachePlacementInfo(Monetization::Ads::AdCachePlacementInfo) override {}
};

/// Copies through the container, as the game's factory does.
class ContainerFactory final : public Service, public virtual ITolbarrowsFactory {
public:
    // The container is declared as a service to be injected, so the factory can copy only once
    // that has happened.
    DESCRIBE(Service, SERVICE(container));
    Ref<Container> container;

    Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original) override { return container->Instantiate(original); }
    Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original, Ref<Transform> parent) override {
        return container->Instantiate(original, parent);
    }
};

} // namespace Testing
