/*
 * Gives a large set of service interfaces bodies that do nothing or return a value-initialised
 * result: false, zero, empty text, an empty list or an empty Ref. A test double derives from one
 * of these structs and overrides just the calls its test depends on. Wider structs build on
 * narrower ones, as NullPlayer does on NullLiveDead, and interfaces are inherited virtually so
 * that such layers can share one base. No struct has data members, so a setter does not change
 * what its getter answers.
 */
#pragma once

// Services of other parts of the game that answer nothing and do nothing, for doubles to start from.

#include "ads/api/ads.h"
#include "ads/api/ghost_mode.h"
#include "ai/api/brain.h"
#include "ai/api/targets.h"
#include "app/api/audio.h"
#include "app/api/audio_zones.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "crosspromo/api/campaigns.h"
#include "cutscenes/api/character_cutscenes.h"
#include "cutscenes/api/cutscenes.h"
#include "environment/api/noise.h"
#include "environment/api/splash.h"
#include "interaction/api/doors.h"
#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "player/api/chase.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "puzzles/api/items_facade.h"
#include "puzzles/api/starting_puzzles.h"
#include "state/api/checkable_events.h"
#include "state/api/progression.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"
#include "ui/api/menus.h"
#include "ui/api/transition.h"

namespace Testing {

using namespace Tolbarrows;

// SetCanBeCatched(true) still leaves CanBeCatched() false. A double that needs the value back must
// hold the flag itself and override both halves of the pair.
struct NullLiveDead : virtual ILiveDead {
    bool CanBeCatched() const override { return {}; }
    void SetCanBeCatched(bool) override {}
    bool CanBeStunned() const override { return {}; }
    void SetCanBeStunned(bool) override {}
};

// The `override` on each body makes the compiler reject it when the interface's signature changes,
// so a null cannot quietly drift away from its interface.
struct NullCameraMovement : virtual ICameraMovement {
    void SetDesiredRotation(float, float) override {}
    void ForceRotation() override {}
    void StartSmoothCamera() override {}
};

// Virtual inheritance lets the bodies of NullCameraMovement also serve an ICameraMovement reached
// through IPlayerCameraMovement, because both paths meet in one base object. With plain
// inheritance a second copy would keep its pure functions and the struct could not be
// instantiated.
struct NullPlayerCameraMovement : NullCameraMovement, virtual IPlayerCameraMovement {
    // The type is written with its full path because the method has the same name; inside the
    // struct the bare name would mean the method.
    Ref<::Tolbarrows::Game::Environment::FollowRagdoll> FollowRagdoll() const override { return {}; }
    Ref<::Tolbarrows::Game::Environment::LookAtTransform> LookAt() const override { return {}; }
    Ref<::Tolbarrows::Game::Environment::FollowTransformSmooth> FollowSmooth() const override { return {}; }
    void LookAtTarget(Ref<::Engine::Transform>) override {}
    // These are ordinary functions, not coroutines: with no co_await or co_return in the body,
    // `return {}` hands back a default-constructed Task. The token is ignored, so cancelling
    // changes nothing here.
    Task<> AttachToTransform(Ref<::Engine::Transform>, Vector3, float, CancellationToken) override { return {}; }
    Task<> AttachToTransformAndCopy(Ref<::Engine::Transform>, Vector3, float, CancellationToken) override { return {}; }
    Task<> SetTransformToFollow(Ref<::Engine::Transform>, Vector3, float, CancellationToken) override { return {}; }
    void UpdateMovement() override {}
    void SetCameraLimits(Ref<CameraParameters>) override {}
};

struct NullCamera : virtual ICamera {
    Ref<::Engine::Transform> Transform() const override { return {}; }
    void Free() override {}
    void StopCameraMovement() override {}
    // Looking is refused from the start, and SetCanLook(true) does not lift that. A double for a
    // test that turns the camera has to override this.
    bool CanLook() const override { return {}; }
    void SetCanLook(bool) override {}
    void MoveCamera(Game::Input::BidimensionalInput) override {}
    // Empty even after SetCameraMovement. A double whose caller goes straight on to the movement
    // can return an object built on NullPlayerCameraMovement.
    Ref<IPlayerCameraMovement> CameraMovement() const override { return {}; }
    void SetCameraMovement(Ref<IPlayerCameraMovement>) override {}
};

// Transform, Free, CanLook and the movement accessors come from NullCamera; what follows is the
// part added for the player's camera.
struct NullPlayerCamera : NullCamera, virtual IPlayerCamera {
    Ref<::Engine::Camera> Camera() const override { return {}; }
    Vector3 GetCameraRotation() const override { return {}; }
    void SetCameraRotation(Vector3) override {}
    void SetCameraRotationWithLerp(Vector3, float) override {}
    void SetMainTargetPosition(Vector3) override {}
    void StartRagDollCamera() override {}
    void ShakeCameraStrong() override {}
    void ShakeCameraSoft() override {}
    // The current and the default far plane are both 0 and independent of each other. After
    // SetCameraFarClipPlane(50) this still answers 0, and RestoreFarClipPlane copies nothing
    // across.
    float CameraFarClipPlane() const override { return {}; }
    void SetCameraFarClipPlane(float) override {}
    float DefaultFarClipPlane() const override { return {}; }
    void SetDefaultFarClipPlane(float) override {}
    void RestoreFarClipPlane() override {}
    void StartCamera() override {}
    void SetRenderItems(bool) override {}
    void SetStunedTransform(bool) override {}
};

struct NullPlayerMovement : virtual IPlayerMovement {
    void Move(Game::Input::BidimensionalInput) override {}
    void StopMovement() override {}
    void ToogleFlyMode() override {}
    bool CanMove() const override { return {}; }
    void SetCanMove(bool) override {}
    float Speed() const override { return {}; }
    void SetSpeed(float) override {}
    // The modifier is 0, not a neutral 1, so code that multiplies a speed by it gets 0 even if a
    // double overrides Speed() alone.
    float SpeedModifier() const override { return {}; }
    void SetSpeedModifier(float) override {}
    Ref<::Engine::CharacterController> CharacterController() const override { return {}; }
    // Here the interface IZoneDetector is returned, while NullPlayer::ZoneDetector returns the
    // concrete ZoneDetector. Covariant return types do not extend to Ref wrappers, so the two
    // cannot be swapped in an override.
    Ref<::Tolbarrows::Game::IA::IZoneDetector> ZoneDetector() const override { return {}; }
    void SetCharacterControllerPositionAndRotation(Vector3, Vector3) override {}
    void SetCharaterHeightAndStepOffset(float, float) override {}
};

// Taken as it stands, this describes a player who is not alive, not standing and unable to move or
// look. The accessors for camera, movement, hands and the other parts answer an empty Ref, so a
// double supplies the parts its test goes through, as HandsPlayer does with ItemsGrabber.
struct NullPlayer : NullLiveDead, virtual IPlayer {
    Ref<IPlayerCamera> PlayerCamera() const override { return {}; }
    Ref<IPlayerMovement> PlayerMovement() const override { return {}; }
    Ref<IPlayerAnimator> PlayerAnimator() const override { return {}; }
    Ref<IItemsGrabber> ItemsGrabber() const override { return {}; }
    Ref<IItemsSelector> ItemsSelector() const override { return {}; }
    Ref<IItemsInteractor> ItemsInteractor() const override { return {}; }
    Ref<IItemsCrafter> ItemsCrafter() const override { return {}; }
    Ref<IWeaponsRecharger> WeaponsRecharger() const override { return {}; }
    // Not linked to NullPlayerMovement::CanMove. Where the code under test reads both, a double
    // has to override both to keep them in agreement.
    bool CanMove() const override { return {}; }
    void SetCanMove(bool) override {}
    bool CanLook() const override { return {}; }
    void SetCanLook(bool) override {}
    bool IsStanding() const override { return {}; }
    bool Alive() const override { return {}; }
    float Speed() const override { return {}; }
    void SetHeightModifier(float) override {}
    Ref<::Tolbarrows::Game::IA::ZoneDetector> ZoneDetector() const override { return {}; }
    Ref<ITarget> TargetBehaviour() const override { return {}; }
    Ref<::Engine::Transform> PlayerTransform() const override { return {}; }
    // No position is taken over from the given transform, and PlayerTransform() stays empty
    // afterwards.
    Task<> Spawn(Ref<::Engine::Transform>, bool, CancellationToken) override { return {}; }
    Task<> StandUp(CancellationToken) override { return {}; }
    Task<> BendDown(CancellationToken) override { return {}; }
    bool CanStandup() override { return {}; }
    // Two overloads share this name. A double that overrides one hides the other for calls made on
    // the double's own type, although calls through IPlayer still find both; a using-declaration
    // brings the hidden one back.
    Task<> MoveTo(List<Ref<::Engine::Transform>>, CancellationToken) override { return {}; }
    Task<> MoveTo(Vector3, float, Curve, CancellationToken) override { return {}; }
    void Teleport(Ref<::Engine::Transform>) override {}
    Task<> LookAt(Vector3, CancellationToken) override { return {}; }
    Task<> JumpScare(Vector3, CancellationToken) override { return {}; }
    void GetHit() override {}
    void Reset() override {}
    void Restart() override {}
    void Catch(Ref<::Engine::Transform>, Vector3) override {}
    void Free() override {}
    void RestoreFall() override {}
    // None of the death calls raises an event, CallDiedEvent included. A double whose listeners
    // must hear of a death has to raise it in whichever of them the code under test calls.
    void ForceDeath() override {}
    void ForceDeathWithoutDieEvent() override {}
    void CallDiedEvent() override {}
    void Stun(bool) override {}
    void OnShoot(std::string) override {}
    void ChangeHeighModifierInstant(float) override {}
};

// Common base of the transition view, life progress view and main menu below. It keeps no record
// of being shown, so a test that cares about visibility has to note the Show and Hide calls
// itself.
struct NullWindow : virtual IWindow {
    void SetHighLight(bool) override {}
    // The three forms of Show do not forward to one another, so a double that overrides one sees
    // nothing of calls made with a duration or with another window.
    Task<> Show(CancellationToken) override { return {}; }
    Task<> Show(float, CancellationToken) override { return {}; }
    Task<> Show(Ref<IWindow>, CancellationToken) override { return {}; }
    Task<> Hide(CancellationToken) override { return {}; }
    Task<> Hide(float, CancellationToken) override { return {}; }
};

struct NullSceneTransitionView : NullWindow, virtual ISceneTransitionView {
    Task<> ShowTitle(std::string, std::string, CancellationToken) override { return {}; }
    Task<> ShowTitleFor(std::string, float, CancellationToken) override { return {}; }
    Task<> ShowLoading(CancellationToken) override { return {}; }
    Task<> ShowLoadingWithSplash(float, CancellationToken) override { return {}; }
    // Empty rather than a NullLifeProgressView, so a double must supply a view if the code under
    // test shows life progress through the transition.
    Ref<ILifeProgressView> LifeProgressView() const override { return {}; }
};

struct NullLifeProgressView : NullWindow, virtual ILifeProgressView {
    Task<> ShowLifeProgress(CancellationToken) override { return {}; }
};

struct NullMainMenu : NullWindow, virtual IMainMenu {
    // The braces build the Task itself, not a bool inside it. A double whose answer matters should
    // state it with co_return, as FakeMiniGame does.
    Task<bool> StartGame(CancellationToken) override { return {}; }
    void CloseGame() override {}
};

struct NullCanvasRoot : virtual ICanvasRoot {
    // An empty list makes a loop over the views run zero times, so hiding or showing all of them
    // needs no special case.
    List<Ref<View>> GameViews() const override { return {}; }
    Ref<RectTransform> CenterPoint() const override { return {}; }
    Ref<Image> HoldingInteractionImage() const override { return {}; }
    Ref<Image> HudsImage() const override { return {}; }
    // Qualified for the same reason as other accessors named after their type: `Canvas` alone
    // would name this method.
    Ref<Engine::Canvas> Canvas() const override { return {}; }
    void HideCenterPoint() override {}
    void ShowCenterPoint() override {}
};

struct NullMusicController : virtual IMusicController {
    // Stays false after StartPlaylist and ChangeMusic, so code that waits for music to begin would
    // not see it happen.
    bool IsPlayingMusic() const override { return {}; }
    void StartPlaylist(std::string) override {}
    void ChangeMusic(std::string) override {}
    void ChangeMusicPlayRandom(std::string) override {}
    void FadeCurrentMusic(float, float) override {}
    void StopMusic() override {}
    void FilterCurrentMusic(float) override {}
    void UnFilterCurrentMusic(float) override {}
};

// Play calls answer an empty Shared, so there is no IAudioResult for a caller to stop or wait on.
// A double for code that uses the result at once must return a real object.
struct NullAudioProvider : virtual IAudioProvider {
    Shared<IAudioResult> PlaySound(std::string, float, float, float) override { return {}; }
    // The short form does not pass on to the longer one with its three floats. A double that
    // records sounds must override both, or it misses the calls made through the other.
    Shared<IAudioResult> PlaySound(std::string) override { return {}; }
    Shared<IAudioResult> Play3DSoundAtTransform(std::string, Ref<Transform>, float, float, float) override {
        return {};
    }
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string, Ref<Transform>, float, float, float) override {
        return {};
    }
    // Separate from the plain following call above: no barrier is checked and no sound is passed
    // on, so recording one of the two does not record the other.
    Shared<IAudioResult> CheckSoundBarrierAndPlay3DSoundFollowingTransform(std::string, Ref<Transform>, float, float,
                                                                           float) override {
        return {};
    }
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string, Ref<Transform>) override { return {}; }
    Shared<IAudioResult> CheckSoundBarrierAndPlay3DSoundFollowingTransform(std::string, Ref<Transform>) override {
        return {};
    }
    // Unlike StopAll3DSoundOfTransform, this returns a result, so its override needs a return
    // value even when it only notes the call.
    Shared<IAudioResult> Stop3DSoundOfTransform(std::string, Ref<Transform>) override { return {}; }
    Shared<IAudioResult> Play3DSoundAtTransform(std::string, Ref<Transform>) override { return {}; }
    Shared<IAudioResult> Play3DSoundAtPosition(std::string, Vector3, float, float, float) override { return {}; }
    Shared<IAudioResult> Play3DSoundAtPosition(std::string, Vector3) override { return {}; }
    Shared<IGetMixer> GetSfxMixer() override { return {}; }
    Shared<IGetMixer> GetMusicMixer() override { return {}; }
    // Pausing, muting and their opposites keep no counter or flag, so they may come unpaired and
    // in any order.
    void PauseSound() override {}
    void PauseMusic() override {}
    void UnPauseSound() override {}
    void UnPauseMusic() override {}
    void PauseEverything() override {}
    void UnpauseEverything() override {}
    void StopAll() override {}
    void StopSound(std::string) override {}
    void StopSoundWithFade(std::string, float) override {}
    void StopAll3DSoundOfTransform(Ref<Transform>) override {}
    void SetNormalPostEffects() override {}
    void SetHiddenPostEffects() override {}
    void SetPausedPostEffects() override {}
    void SetNoPausedPostEffects() override {}
    void MuteMusic() override {}
    void UnMuteMusic() override {}
    void MuteSound() override {}
    void UnMuteSound() override {}
    void SetMusicVolume(float) override {}
    void SetSoundVolume(float) override {}
};

// Any identifier gives an empty Ref, known or not, and GetGameplayItem creates nothing in the
// scene. A double has to hand out its own objects where the code under test goes on to use the
// item.
struct NullItemsFacade : virtual IItemsFacade {
    void OnStartGame() override {}
    Ref<IItemData> GetItem(std::string) override { return {}; }
    Ref<IItemSpawnEditor> SpawnData() const override { return {}; }
    Ref<SceneObject> GetGameplayItem(std::string, bool, bool) override { return {}; }
};

struct NullPlayerChaseDetector : virtual IPlayerChaseDetector {
    // The objects are not kept, so none is watched and StopChase has nothing to undo. It returns
    // void, so despite the token there is nothing to await.
    void Initialize(List<Ref<SceneObject>>, CancellationToken) override {}
    void StopChase() override {}
};

// Searching, patrolling and escaping all get an empty Ref as their destination, and no position
// counts as an escape zone. An enemy under test has nowhere to go until a double returns a
// waypoint.
struct NullZonesDataProvider : virtual IZonesDataProvider {
    void OnStartGame() override {}
    Ref<ZoneWaypointData> GetDestinationToSearch(Ref<IZoneDetector>, Vector3) override { return {}; }
    Ref<ZoneWaypointData> GetDestinationToPatrol(Ref<IZoneDetector>, Vector3) override { return {}; }
    Ref<ZoneTrigger> GetStartZoneForLocation(Ref<IZoneDetector>, IA::Location) override { return {}; }
    Ref<ZoneWaypointData> GetWaypointToEscapeFromCurrentLocation(Ref<IZoneDetector>) override { return {}; }
    bool IsInEscapeZone(Ref<IZoneDetector>, Vector3) override { return {}; }
};

struct NullLocalizationService : virtual ILocalizationService {
    // The answer is empty text, not the key that was asked for, so a test comparing labels needs a
    // double that returns something recognisable.
    std::string GetLocalizedText(std::string) override { return {}; }
    std::string CurrentLanguage() const override { return {}; }
    bool ExistsTranslation(std::string) override { return {}; }
    void SetLanguage(int) override {}
    // Any language name gives 0, which cannot be told apart from a language whose id really is 0.
    int GetLanguageID(std::string) override { return {}; }
};

// Noise is dropped whatever its place or intensity, and SetToSilence does not make SilentMode()
// answer true.
struct NullNoiseManager : virtual INoiseManager {
    bool SilentMode() const override { return {}; }
    void SetSilentMode(bool) override {}
    void AddNoise(Vector3, NoiseIntensity, float) override {}
    void AddNoise(Vector3, NoiseIntensity) override {}
    void SetToSilence() override {}
};

struct NullSettings : virtual ISettings {
    const std::map<std::string, Shared<SettingsProperty>>& Properties() const override {
        // A reference is returned, so `return {}` would refer to a temporary that is already gone.
        // The static map lives until the program ends and is shared by all instances, which is
        // harmless because it is const and empty.
        static const std::map<std::string, Shared<SettingsProperty>> value{};
        return value;
    }
    // The typed lists are not derived from Properties(). A double that fills the map must also
    // fill the list and the Get...Property call its test reads.
    List<Ref<TypedSettingsProperty<bool>>> BooleanProperties() const override { return {}; }
    List<Ref<TypedSettingsProperty<int>>> IntProperties() const override { return {}; }
    List<Ref<TypedSettingsProperty<float>>> FloatProperties() const override { return {}; }
    List<Ref<TypedSettingsProperty<std::string>>> StringProperties() const override { return {}; }
    // Remains false after Initialize(), so code that waits for the settings to be ready needs a
    // double that answers true.
    bool SettingsInitialized() const override { return {}; }
    void SetSettingsInitialized(bool) override {}
    ::Tolbarrows::Data::DifficultyMode DifficultyMode() const override { return {}; }
    // The parameter type carries its full path because a method named DifficultyMode hides the
    // short name in this struct.
    void SetDifficultyMode(::Tolbarrows::Data::DifficultyMode) override {}
    // The allowed lives and the current lives below are both 0, so code that plays while lives are
    // left has none to start with.
    int GameLifes() const override { return {}; }
    void SetGameLifes(int) override {}
    int StartTraps() const override { return {}; }
    void SetStartTraps(int) override {}
    int CurrentGameLifes() const override { return {}; }
    void SetCurrentGameLifes(int) override {}
    void Initialize() override {}
    void UpdateCameraControl(bool) override {}
    bool CameraControl() const override { return {}; }
    void SetCameraControl(bool) override {}
    bool IsPlaying() const override { return {}; }
    void SetIsPlaying(bool) override {}
    void UpdateTransparency() override {}
    bool RadarEnable() const override { return {}; }
    void SetRadarEnable(bool) override {}
    bool AdvancedRadarEnable() const override { return {}; }
    void SetAdvancedRadarEnable(bool) override {}
    void UpdateJoystickSize(float) override {}
    void UpdateQuality() override {}
    // The type of the first argument picks the overload. A bare string literal there picks bool,
    // since pointer to bool is a standard conversion and std::string a user-defined one; and a
    // double such as 0.5 is ambiguous between bool, int and float. Pass std::string or 0.5f
    // explicitly.
    void UpdateSettings(bool, std::string) override {}
    void UpdateSettings(int, std::string) override {}
    void UpdateSettings(float, std::string) override {}
    void UpdateSettings(std::string, std::string) override {}
    // Unknown names do not raise an error: the getters below give false, 0 or empty text even
    // though this says that the property is absent.
    bool PropertyExists(std::string) const override { return {}; }
    bool GetBoolProperty(std::string) const override { return {}; }
    int GetIntProperty(std::string) const override { return {}; }
    float GetFloatProperty(std::string) const override { return {}; }
    std::string GetStringProperty(std::string) const override { return {}; }
};

struct NullAdsDisplayer : virtual IAdsDisplayer {
    std::string LastDisplayedPlacement() const override { return {}; }
    Task<bool> DisplayAd(std::string) override { return {}; }
    Task<bool> DisplayAd(AdCachePlacementInfo) override { return {}; }
    void BeforeDisplayAd(std::string) override {}
    // Refuses all placements, so code that asks first does not get as far as DisplayAd. To test
    // that path a double must override this as well.
    bool CanDisplayAd(std::string) override { return {}; }
};

// The displaying calls come from NullAdsDisplayer. The limit is not stored, so it does not
// influence CanDisplayAd.
struct NullAdsIVDisplayer : NullAdsDisplayer, virtual IAdsIVDisplayer {
    void SetAdsFrecuencyLimit(int) override {}
};

struct NullAdsAOACallbacks : virtual IAdsAOACallbacks {
    void SetCachePlacementInfo(AdCachePlacementInfo) override {}
};

struct NullGameProgressService : virtual IGameProgressService {
    // Still empty after InitializeGame, so a double must return its own progress item for code
    // that reads the current game.
    Ref<IGameProgressItem> CurrentGame() const override { return {}; }
    void InitializeGame(CancellationToken) override {}
    Task<> OnStartLocation(Location, CancellationToken) override { return {}; }
    void OnStartNewDay() override {}
};

// A cutscene can be asked for by name or by reference, and the two forms are not connected.
// IsPlaying() is false even right after PlayCutscene, and LastCutscenePlayedName() stays empty.
struct NullCutsceneManager : virtual ICutsceneManager {
    List<Ref<ICutscene>> Cutscenes() const override { return {}; }
    Task<> PlayCutscene(std::string, float, bool, bool, CancellationToken) override { return {}; }
    bool IsPlaying() const override { return {}; }
    void StopCutscene(std::string) override {}
    void StopCutscene(Ref<ICutscene>) override {}
    void StopCutscenes() override {}
    Task<> PlayCutscene(Ref<ICutscene>, float, bool, bool, CancellationToken) override { return {}; }
    std::string LastCutscenePlayedName() const override { return {}; }
};

struct NullCutscene : virtual ICutscene {
    Ref<ICutsceneSubtitles> Subtitles() const override { return {}; }
    Ref<::Engine::Transform> Transform() const override { return {}; }
    std::string CutSceneName() const override { return {}; }
    bool IsGamePlayCutScene() const override { return {}; }
    bool RestartEnemiesAfterCutscene() const override { return {}; }
    bool CanSkip() const override { return {}; }
    bool Skipped() const override { return {}; }
    bool UseGameTime() const override { return {}; }
    Ref<Material> SkyboxMaterial() const override { return {}; }
    Color SkyboxColor() const override { return {}; }
    // Duration, current time and time left are all 0, which looks like a cutscene that is already
    // over. Progress worked out as CurrentTime() / Duration() would be 0 / 0, which is not a
    // number in floating point.
    float Duration() const override { return {}; }
    float CurrentTime() const override { return {}; }
    float LeftTime() const override { return {}; }
    bool IsPlaying() const override { return {}; }
    bool Fog() const override { return {}; }
    Task<bool> PlayAlternativeCutscene(bool, bool, CancellationToken) override { return {}; }
    void Skip() override {}
    void SetTime(float) override {}
    void SetBlockSkip(bool) override {}
    Task<> Play(float, CancellationToken) override { return {}; }
    // Nothing waits inside Play, so this has nothing to release; a double whose Play suspends must
    // make this call, or Skip, end it.
    void SetCutsceneFinished() override {}
};

struct NullItemsInteractorPreview : virtual IItemsInteractorPreview {
    List<Ref<IInteractableHUD>> AllInteractableHuds() const override { return {}; }
    List<Ref<IInteractableHUD>> CurrentInteractableHuds() const override { return {}; }
    // Adding leaves both lists above empty, and removing something that was not added does
    // nothing.
    void AddNewInteractable(Ref<IInteractableHUD>, Ref<Sprite>) override {}
    void RemoveInteractable(Ref<IInteractableHUD>) override {}
    // With a distance of 0, a check that asks for something nearer than this fails for any object,
    // even after SetPreviewDistance(3).
    float PreviewDistance() const override { return {}; }
    void SetPreviewDistance(float) override {}
    void Begin() override {}
    void Stop() override {}
};

struct NullCampaignManager : virtual ICampaignManager {
    Ref<ITrackingService> TrackingService() const override { return {}; }
    // Not const, unlike the two service accessors around it; an override in a double must leave
    // const off too, or it does not match.
    Ref<IDeepLinkManager> DeepLinkManager() override { return {}; }
    Ref<IInterstitialService> InterstitialService() const override { return {}; }
    std::string TolID() const override { return {}; }
    void SetTolID(std::string) override {}
    std::string TolIDType() const override { return {}; }
    void SetTolIDType(std::string) override {}
    // SetTolID("x") leaves this false and TolID() empty, so code that branches on having an id
    // takes the branch without one.
    bool GotTolID() const override { return {}; }
    void Initialize() override {}
    void ShowInterstitial(std::string) override {}
    bool CampaignAvailable() const override { return {}; }
};

struct NullPlayerInputController : virtual IPlayerInputController {
    Task<> InitPlayerInput(CancellationToken) override { return {}; }
    // Does not put a player at the transform and does not call IPlayer::Spawn; a test that follows
    // the spawn must note it in its own override.
    Task<> SpawnPlayer(Ref<::Engine::Transform>, bool, bool, CancellationToken) override { return {}; }
    Task<> StopPlayerInput(CancellationToken) override { return {}; }
};

// The detectors passed in are neither kept nor listened to, so moving between zones triggers
// nothing.
struct NullAudioZonesController : virtual IAudioZonesController {
    void OnStartGame(Ref<IZoneDetector>) override {}
    void OnStartLevel(Ref<IZoneDetector>) override {}
    void ForceEnterZone(Ref<IAudioZone>, CancellationToken) override {}
};

struct NullFirstPuzzleManager : virtual IFirstPuzzleManager {
    // With no transform given, code that places the player at the puzzle has no target until a
    // double supplies one.
    Ref<::Engine::Transform> PlayerPuzzleTransform() const override { return {}; }
    bool PuzzlePlayerBeginStandingUp() const override { return {}; }
    bool PlayerIsVisible() const override { return {}; }
    // Random, next and tutorial puzzle do the same nothing; no puzzle counts as current, and
    // SetCurrentPuzzleShown marks none.
    void ShowRandomPuzzle() override {}
    void ShowNextPuzzle() override {}
    void ShowTutorialPuzzle() override {}
    void SetCurrentPuzzleShown() override {}
};

struct NullAI : virtual IAI {
    Vector3 Position() const override { return {}; }
    bool SeePlayer() const override { return {}; }
    // Empty by default, so a double for an enemy whose state is read has to own a behaviour, for
    // example one built on NullEnemyBehaviour.
    Ref<Game::IA::Enemy::Behaviour::IEnemyBehaviour> EnemyBehaviour() const override { return {}; }
    // Starting with and without a state position are separate overloads, so a double that counts
    // starts must cover both. StopAI may be called without a start before it.
    Task<> StartAI(CancellationToken) override { return {}; }
    Task<> StartAI(Ref<IEnemyStatePosition>, CancellationToken) override { return {}; }
    void StopAI() override {}
    void GoBlind() override {}
    void SetZone(Ref<ILocationTrigger>) override {}
};

struct NullEnemyBehaviour : virtual IEnemyBehaviour {
    // A value-initialised enum holds the value 0, whichever state that is, so a test should not
    // treat this as a chosen state.
    Game::IA::Enemy::Behaviour::State MyState() const override { return {}; }
    bool IsAgressiveBehaviour() const override { return {}; }
    // The pair is not stored, so registering a transition has no effect on the state these calls
    // answer with.
    void SetOnTransition(Game::IA::Enemy::Behaviour::Transition, Game::IA::Enemy::Behaviour::State) override {}
    Task<> BeginBehaviour(Ref<IEnemyAnimator>, CancellationToken) override { return {}; }
    void SetBehaviourFinished() override {}
    // For this and the other reactions below, the braces build the Task, not a State in it. A
    // double that wants the enemy to change state must co_return that state.
    Task<Game::IA::Enemy::Behaviour::State> DoOnTargetReached(CancellationToken) override { return {}; }
    Task<Game::IA::Enemy::Behaviour::State> DoOnSeePlayer(CancellationToken) override { return {}; }
    Task<Game::IA::Enemy::Behaviour::State> DoOnStopSeeingPlayer(CancellationToken) override { return {}; }
    Task<Game::IA::Enemy::Behaviour::State> DoOnAlarm(Vector3, Game::IA::Location, CancellationToken) override {
        return {};
    }
    Task<Game::IA::Enemy::Behaviour::State> DoOnEndState(CancellationToken) override { return {}; }
    Task<Game::IA::Enemy::Behaviour::State> DoOnHearNoise(Vector3, Game::IA::Location, CancellationToken) override {
        return {};
    }
    Task<Game::IA::Enemy::Behaviour::State> DoOnCure(CancellationToken) override { return {}; }
    Task<> ForceEndBehaviour() override { return {}; }
};

struct NullKillable : virtual IKillable {
    // Not alive from the start, and neither SetIsAlive(true) nor BackFromDead changes that.
    // CanBeKilled() is false as well, so a double for a live target overrides both.
    bool IsAlive() const override { return {}; }
    void SetIsAlive(bool) override {}
    bool CanBeKilled() const override { return {}; }
    void SetCanBeKilled(bool) override {}
    void Init(CancellationToken) override {}
    // Only the form with the float can be awaited; Die(bool) returns void. They are independent,
    // so a double that notes deaths has to override both.
    Task<> Die(bool, float) override { return {}; }
    void Die(bool) override {}
    Task<> BackFromDead(bool) override { return {}; }
};

struct NullEnemyPlayerKiller : virtual IEnemyPlayerKiller {
    // Stays empty after Kill, because no target is looked up or remembered.
    Ref<ITarget> LastTargetKilled() const override { return {}; }
    Task<> Kill(Ref<IEnemyAnimator>, Vector3, CancellationToken) override { return {}; }
};

// The Show and Hide calls are not paired by any state, so hiding something that was not shown is
// allowed. Both lists are empty and the controller is an empty Ref, so loops over views or actions
// do nothing.
struct NullGameInputControllerManager : virtual IGameInputControllerManager {
    List<Ref<View>> GameInputViews() const override { return {}; }
    Ref<IGameInputController> GameInputController() const override { return {}; }
    List<Ref<InputAction>> InputActions() const override { return {}; }
    Task<> ShowMoveCameraInput(CancellationToken) override { return {}; }
    Task<> ShowMovePlayerInput(CancellationToken) override { return {}; }
    Task<> ShowControlsView(bool, CancellationToken) override { return {}; }
    Task<> HideControlsView(CancellationToken) override { return {}; }
    Task<> ShowMovementControlsView(bool, CancellationToken) override { return {}; }
    Task<> HideMovementControlsView(CancellationToken) override { return {}; }
    Task<> ShowInteractionControlsView(CancellationToken) override { return {}; }
    Task<> HideInteractionControlsView(CancellationToken) override { return {}; }
    Task<> ShowItemInfoView(std::string, CancellationToken) override { return {}; }
    Task<> HideItemInfoView(CancellationToken) override { return {}; }
    Task<> Show(CancellationToken) override { return {}; }
    Task<> Hide(CancellationToken) override { return {}; }
    Task<> ShowInput(CancellationToken) override { return {}; }
    Task<> HideInput(CancellationToken) override { return {}; }
    void ForceHide() override {}
    // The form without a number does not choose one and pass it on to the form below.
    Task<> ChangeControls() override { return {}; }
    Task<> ChangeControls(int) override { return {}; }
};

struct NullItemsGrabber : virtual IItemsGrabber {
    bool CarryingItem() const override { return {}; }
    Ref<IGrabbable> CurrentItem() const override { return {}; }
    void SetCurrentItem(Ref<IGrabbable>) override {}
    // Grabbing is refused by default, so code that checks this first does not reach GrabItem; a
    // double may have to override it along with the grab.
    bool CanGrab() const override { return {}; }
    void SetCanGrab(bool) override {}
    // The item is discarded: CarryingItem() stays false and CurrentItem() empty. Hands in the
    // minigame test overrides these together so that they agree.
    Task<> GrabItem(Ref<IGrabbable>, CancellationToken) override { return {}; }
    Task<> FastGrabItem(Ref<IGrabbable>, CancellationToken) override { return {}; }
    Task<> DropItem(CancellationToken) override { return {}; }
    Task<> DropItem() override { return {}; }
    void OnConsumeItem() override {}
};

struct NullGrabbable : virtual IGrabbable {
    Ref<IItemData> ItemData() const override { return {}; }
    std::string ItemIdentifier() const override { return {}; }
    // The link from a grabbable to the scene. SetItemTransform does not change it, so a double
    // returns its own object here, as FakeItem does.
    Ref<::Engine::Transform> ItemTransform() const override { return {}; }
    void SetItemTransform(Ref<::Engine::Transform>) override {}
    Ref<::Engine::Transform> OffsetOnGrab() const override { return {}; }
    void SetOffsetOnGrab(Ref<::Engine::Transform>) override {}
    Ref<AnimationOverrides> ItemAnimator() const override { return {}; }
    bool CanDrop() const override { return {}; }
    bool Grabbing() const override { return {}; }
    Task<> ItemToHand(Ref<::Engine::Transform>, bool, CancellationToken) override { return {}; }
    void ItemToHandFast(Ref<::Engine::Transform>, bool, CancellationToken) override {}
    void Drop(Ref<::Engine::Transform>, Vector3) override {}
    // Does not deactivate any scene object; a test that expects the item to vanish through this
    // call must do so in its override.
    void Hide() override {}
    void Show() override {}
};

struct NullOpenClose : virtual IOpenClose {
    // Reads as closed whatever was asked, even after SetOpen, so a test that opens a door must
    // keep the flag in its double.
    bool IsOpen() const override { return {}; }
    bool CloseAutomaticallyOnRespawn() const override { return {}; }
    void SetRotationOpen(Vector3) override {}
    void SetRotationClosed(Vector3) override {}
    void SetPositionOpen(Vector3) override {}
    void SetPositionClosed(Vector3) override {}
    Task<> SetClosed(bool, bool) override { return {}; }
    Task<> SetOpen(bool, bool) override { return {}; }
};

struct NullInteractable : virtual IInteractable {
    bool Enabled() const override { return {}; }
    void SetEnabled(bool) override {}
    // Conditions count as unmet, but Interact does not consult this: the null calls are not
    // chained, so overriding it alone leaves Interact as it is.
    bool MetConditions() override { return {}; }
    Task<bool> Interact(CancellationToken) override { return {}; }
    Task<bool> InteractWithoutCondition(CancellationToken) override { return {}; }
    void StopInteraction() override {}
};

} // namespace Testing
