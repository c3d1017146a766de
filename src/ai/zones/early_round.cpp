#include "ai/zones/zone_detection.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::IA {

/// Keeps an enemy's round away from where a life begins, for its first moments: at every spawn of the player its zone
/// limits become `zonesMeanwhile`, and `secondsLimited` of game time later they are what the designer gave them again.
/// Only where its rounds and searches may lead changes: a chase follows the player anywhere. A newcomer who stands
/// still at the start thus has time to look and listen before the Warden can come by.
class ZoneLimitsAsLifeBegins final : public Component {
    Ref<AIZoneLimits> zoneLimits;
    List<Ref<ZoneTrigger>> zonesMeanwhile;
    float secondsLimited = 45;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ZoneLimitsAsLifeBegins, Component, FIELD(zoneLimits), FIELD(zonesMeanwhile), FIELD(secondsLimited),
              SERVICE(player), SERVICE(timeAdapter), SERVICE(ctProvider));

protected:
    void Awake() override { designed = zoneLimits->WalkableZones(); }
    void Start() override { player->OnLive.Subscribe(this, &ZoneLimitsAsLifeBegins::HandleLive); }

private:
    void HandleLive() {
        zoneLimits->SetWalkableZones(zonesMeanwhile);
        Detach(LiftLater(++lives));
    }

    // Another life begun meanwhile keeps the limits for its own full time.
    Task<> LiftLater(int life) {
        co_await timeAdapter->Delay(static_cast<int>(secondsLimited * 1000), ctProvider->GetToken());
        if (life == lives && zoneLimits)
            zoneLimits->SetWalkableZones(designed);
    }

    List<Ref<ZoneTrigger>> designed;
    int lives = 0;
};

} // namespace Tolbarrows::Game::IA
