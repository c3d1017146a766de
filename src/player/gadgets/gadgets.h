#pragma once

#include "ads/api/ads.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/factory.h"
#include "app/api/localization.h"
#include "platform/animation/animator.h"
#include "platform/canvas/graphic.h"
#include "player/api/controls.h"
#include "player/api/trap_maker.h"
#include "player/player.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game::Player {

/// Told whether a rewarded video can be shown now.
class IListenAdsAvailable : public virtual Object {
public:
    virtual void OnRewardedVideoAvailable(bool available) = 0;
};

/// What the gadget button shares between the taser and the trap maker: it carries exactly one of a gadget's two
/// handlers, its use or its advert, and follows the control set when the set changes.
class GadgetButton {
public:
    /// The gadget button of the current control set, or an empty handle.
    static Ref<Input::IGameInputView> Current(const Ref<Input::IGameInputControllerManager>& manager);
    /// Shows the use icon and the count while charges are left, else the advert icon without a count, usable when an
    /// advert can be shown. Answers whether charges are left.
    static bool Present(const Ref<Input::IGameInputView>& button, int count, const Ref<Sprite>& useIcon,
                        const Ref<Sprite>& advertIcon, const std::function<bool()>& advertAvailable);
};

/// Electrocutes what is within 1.2 m of its point, three times an attack. Its charges run out into a rewarded advert
/// that gives three more.
class TaserManager : public Component, public virtual IListenAdsAvailable {
    Ref<Sprite> useTaserSprite;
    Ref<Sprite> videoRechargeTaserSprite;
    LayerMask layerMask;
    Ref<::Engine::Transform> attackPosition;
    Ref<::Engine::Animator> taserAnimator;
    std::string attackAudioName;
    std::string rechargeAudioName;
    Ref<SceneObject> attackEffect;
    Ref<::Tolbarrows::Game::Player::Player> player;
    Ref<Input::IGameInputControllerManager> gameInputControllerManager;
    Ref<Monetization::Ads::IAdsRVDisplayer> adsRVDisplayer;
    Ref<Monetization::Ads::IAdsRVCallbacks> adsRVCallbacks;
    Ref<IAudioProvider> audioProvider;
    std::string adPlacementName = "RechargeTaser";

public:
    COMPONENT(TaserManager, Component, FIELD(useTaserSprite), FIELD(videoRechargeTaserSprite), FIELD(layerMask),
              FIELD(attackPosition), FIELD(taserAnimator), FIELD(attackAudioName), FIELD(rechargeAudioName),
              FIELD(attackEffect), FIELD(player), SERVICE(gameInputControllerManager), SERVICE(adsRVDisplayer),
              SERVICE(adsRVCallbacks), SERVICE(audioProvider), FIELD(adPlacementName), OPERATION(OnStartGame));

    /// After the first hit test of an attack, with whether it found anything.
    Event<bool> OnUseTaser;

    void OnStartGame(int startAmount);
    void OnRewardedVideoAvailable(bool available) override;
    void TaserAttack();
    Task<> VideoToRechargeTaser();
    bool TaserCheck();
    int TaserAttacksAmount() const { return taserAttacksAmount; }
    bool CanAttack() const { return canAttack; }

protected:
    void Start() override;

private:
    Task<> TryAttack();
    void EndAttack();
    void UpdateButton();
    void Unbind();
    void HandleControllersChanged();

    int taserAttacksAmount = 0;
    bool canAttack = false;
    bool attacking = false;
    Ref<Input::IGameInputView> boundButton;
};

/// One character's traps: their template, icons and count.
class ITrapSpawner : public virtual Object {
public:
    virtual int TrapAmount() const = 0;
    virtual void SetTrapAmount(int amount) = 0;
    virtual Ref<Sprite> UseTrapSprite() const = 0;
    virtual Ref<Sprite> RechargeTrapsSprite() const = 0;
    virtual void PutTrap(Vector3 position, Quaternion rotation) = 0;
};

/// Makes traps through the factory, so that they receive their services, and counts them down without a floor.
class TrapSpawner : public Component, public virtual ITrapSpawner {
    Ref<SceneObject> trapTemplate;
    Ref<Sprite> useTrapSprite;
    Ref<Sprite> rechargeTrapsSprite;
    int trapAmount = 0;
    Ref<ITolbarrowsFactory> factory;

public:
    COMPONENT(TrapSpawner, Component, FIELD(trapTemplate), FIELD(useTrapSprite), FIELD(rechargeTrapsSprite),
              FIELD(trapAmount), SERVICE(factory));

    int TrapAmount() const override { return trapAmount; }
    void SetTrapAmount(int amount) override { trapAmount = amount; }
    Ref<Sprite> UseTrapSprite() const override { return useTrapSprite; }
    Ref<Sprite> RechargeTrapsSprite() const override { return rechargeTrapsSprite; }
    void PutTrap(Vector3 position, Quaternion rotation) override;
};

/// Puts a trap on the ground under the player, one spawner per playable character. A crouched player who could not
/// stand is told so instead. With no traps left the button offers the advert, and goes dark while none is ready; the
/// player is told why on screen then, and after an advert that earned nothing, for a button that did nothing would
/// leave them guessing.
class PlayerTrapMaker : public Component, public virtual IListenAdsAvailable, public virtual IPlayerTrapMaker {
    Ref<::Engine::Transform> trapTransform;
    List<Ref<TrapSpawner>> trapSpawners;
    LayerMask layerMask;
    std::string cantPutTrapText;
    std::string noTrapsLeftText;
    Ref<Input::IGameInputControllerManager> gameInputControllerManager;
    Ref<Monetization::Ads::IAdsRVDisplayer> adsRVDisplayer;
    Ref<Monetization::Ads::IAdsRVCallbacks> adsRVCallbacks;
    Ref<ILocalizationService> localizationService;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> ctProvider;
    std::string adPlacementName = "RECHARGE_TRAPS";

public:
    COMPONENT(PlayerTrapMaker, Component, FIELD(trapTransform), FIELD(trapSpawners), FIELD(layerMask),
              FIELD(cantPutTrapText), FIELD(noTrapsLeftText), SERVICE(gameInputControllerManager),
              SERVICE(adsRVDisplayer), SERVICE(adsRVCallbacks), SERVICE(localizationService), SERVICE(canvasRoot),
              SERVICE(ctProvider), FIELD(adPlacementName), OPERATION(SwapTrapSpawner));

    /// True while the button offers an advert, false while it places traps.
    Event<bool> OnEnableAdButton;

    void OnStartGame(int startAmount) { OnStartGame(0, startAmount); }
    void OnStartGame(int playerID, int startAmount) override;
    void SwapTrapSpawner(int playerID);
    void OnRewardedVideoAvailable(bool available) override;
    void PutTrap();
    Task<> VideoForTrap();
    Ref<ITrapSpawner> CurrentTrapSpawner() const { return currentTrapSpawner; }

protected:
    void Start() override;

private:
    void UpdateButton();
    void Unbind();
    void HandleControllersChanged();
    void ShowMessage(const std::string& key);

    Ref<Sprite> putTrapSprite;
    Ref<Sprite> videoPutTrapSprite;
    Ref<ITrapSpawner> currentTrapSpawner;
    Ref<Input::IGameInputView> boundButton;
    bool toldEmpty = false;
};

} // namespace Tolbarrows::Game::Player
