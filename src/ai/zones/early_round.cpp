#include "ai/zones/zone_detection.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "player/api/player.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::IA {

/// Keeps an enemy's round away from where a life begins, for its first moments: at every spawn of the player its zone
/// limits become `zonesMeanwhile`, and `secondsLimited` of game time later they are what the designer gave them again.
/// Only where its rounds and searches may lead changes: a chase follows the player anywhere. A newcomer who stands
/// still at the start thus has time to look and listen before the Warden can come by. A difficulty listed in
/// `secondsByDifficulty` keeps the limits for its own time instead.
class ZoneLimitsAsLifeBegins final : public Component {
public:
    struct SecondsOnDifficulty {
        ::Tolbarrows::Data::DifficultyMode difficultyMode = ::Tolbarrows::Data::DifficultyMode::Easy;
        float seconds = 45;

        RECORD(FIELD(difficultyMode), FIELD(seconds));
    };

private:
    Ref<AIZoneLimits> zoneLimits;
    List<Ref<ZoneTrigger>> zonesMeanwhile;
    float secondsLimited = 45;
    List<SecondsOnDifficulty> secondsByDifficulty;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<::Tolbarrows::Data::ISettings> settings;

public:
    COMPONENT(ZoneLimitsAsLifeBegins, Component, FIELD(zoneLimits), FIELD(zonesMeanwhile), FIELD(secondsLimited),
              FIELD(secondsByDifficulty), SERVICE(player), SERVICE(timeAdapter), SERVICE(ctProvider),
              SERVICE(settings));

    /// How long the limits hold on the difficulty being played.
    float SecondsLimited() const {
        if (settings)
            for (const SecondsOnDifficulty& entry : secondsByDifficulty)
                if (entry.difficultyMode == settings->DifficultyMode())
                    return entry.seconds;
        return secondsLimited;
    }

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
        co_await timeAdapter->Delay(static_cast<int>(SecondsLimited() * 1000), ctProvider->GetToken());
        if (life == lives && zoneLimits)
            zoneLimits->SetWalkableZones(designed);
    }

    List<Ref<ZoneTrigger>> designed;
    int lives = 0;
};

} // namespace Tolbarrows::Game::IA
