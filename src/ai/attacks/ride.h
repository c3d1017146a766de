#pragma once

#include "ai/api/ride.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Turns riding a creature into game state: a checkable event mounts the player, the riding controls replace the
/// on-foot ones (the walk, crouch and stand-up controls, the weapon and trap buttons), and after the difficulty's time
/// the creature throws the player, who falls stunned. The rider is held in the saddle until the ride ends: whatever
/// frees the player's walk meanwhile (the end of an earlier knock-down) is undone.
///
/// A throw that falls due while stopping is disabled waits, once, for `EnableStopRide`; the start and the end of a
/// ride forget it. The controls the ride hid come back as they were when it began.
class EnemyRide : public Component, public virtual IEnemyRide, public virtual IAbility {
    /// Holds the throw that waits for stopping to be allowed again.
    Event<> OnForceStopRide;
    /// Seconds on the creature, by difficulty: Ghost, Easy, Medium, Hard. 0 never throws.
    List<int> timeOnRide;
    std::string checkableEventToRide;
    std::string checkableEventToUnride;
    std::string checkableEventToForceUnride;
    std::string checkableEventAtThrowPlayer;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IGameInputControllerManager> gameInputManager;
    Ref<IPlayer> player;
    Ref<ISettings> settings;
    Ref<IGameRidingInputView> ridingInputView;
    bool canRide = false;
    bool canStopRide = true;

public:
    COMPONENT(EnemyRide, Component, FIELD(timeOnRide), FIELD(checkableEventToRide), FIELD(checkableEventToUnride),
              FIELD(checkableEventToForceUnride), FIELD(checkableEventAtThrowPlayer), SERVICE(checkableEventsProvider),
              SERVICE(gameInputManager), SERVICE(player), SERVICE(settings), OPERATION(ThrowPlayer),
              OPERATION(DisableStopRide), OPERATION(EnableStopRide));

    int TimeOnRide() const;
    bool CanRide() const { return canRide; }
    bool CanStopRide() const { return canStopRide; }
    /// From the mount until the ride ends, the first 500 ms included.
    bool Riding() const { return riding; }
    bool ThrowWaiting() const { return throwWaiting; }

    void BeginAbility() override;
    void StopAbility() override;
    void DisableStopRide() override { canStopRide = false; }
    void EnableStopRide() override;
    void ThrowPlayer() override;
    /// The ridden creature hit a wall.
    void StunByHit() { OnStunned(); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    /// An on-foot control put away for the ride, and whether it is to come back at its end.
    struct KeptAway {
        Ref<IWindow> view;
        bool wasVisible = false;
    };

    void BindRidingView();
    void UnbindRidingView();
    void DoStopAbility();
    void ForgetWaitingThrow();
    Task<> Mount(int ride);
    Ref<IGameInputController> Controls() const;
    /// Hides an on-foot control for the ride, remembering whether it is to come back at the end; a show meanwhile,
    /// such as the controls' return after a fall, is put off until then too.
    void KeepAwayWhileRiding(const Ref<IWindow>& control);
    void StopKeepingAway();
    void BringBackKeptAway();

    bool riding = false;
    // Counts the rides, so that a mount wait that outlives its ride lets the next one be.
    int rides = 0;
    bool throwWaiting = false;
    // The controls kept away, whose shows are watched while the ride lasts.
    std::vector<KeptAway> keptAway;
};

} // namespace Tolbarrows::Game::IA::Enemy
