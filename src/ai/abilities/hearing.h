/*
 * Declares two noise listeners that share one path: BeginAbility connects them to the noise
 * manager, OnNoiseManagerNoise judges what arrives, and OnHearNoise or OnHearAlarm reports it. The
 * height-limited one puts its own test before the inherited judgement. StopAbility also runs on
 * destruction, so the subscription does not outlive the component.
 */
#pragma once

#include "ai/api/abilities.h"
#include "ai/api/enemy_stats.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "environment/api/noise.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

/// Hears the level's noises by distance band and intensity. After a heard noise it only remembers the newest one for
/// the reaction time and then judges that one. Band borders are deaf.
class EnemyListenNoiseAbility : public Component,
                                public virtual IEnemyListenNoiseAbility,
                                public virtual IStatsUpdatable {
protected:
    Ref<Transform> earsTransform;
    // An exclusive border: a noise at exactly this distance or nearer fails the distance test.
    float minDistanceToHear = 0.2f;
    // Replaced by the enemy's `hearNoiseDistance` at level start when `setOnStartLevel` is on and
    // the enemy has properties.
    float maxDistanceToHear = 15;
    // Metres taken off the maximum. 0 leaves the full range; a value equal to the maximum leaves
    // only alarms and forced noises audible.
    float distanceToHearModifier = 0;
    bool canListenAlarm = true;
    float timeToReactToNewNoise = 2;
    bool setOnStartLevel = true;
    Ref<INoiseManager> noiseManager;
    Ref<IGameRestarter> gameRestarter;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IEnemyProperties> enemyProperties;
    bool listening = false;
    bool waitingToReactToNewNoise = false;
    // Empty until a noise comes in during the wait; the location and intensity below have a
    // meaning only while this holds a position.
    std::optional<Vector3> lastNoisePosition;
    IA::Location lastLocation{};
    NoiseIntensity lastNoiseIntensity = NoiseIntensity::Silence;

public:
    COMPONENT(EnemyListenNoiseAbility, Component, FIELD(earsTransform), FIELD(minDistanceToHear),
              FIELD(maxDistanceToHear), FIELD(canListenAlarm), FIELD(timeToReactToNewNoise), FIELD(setOnStartLevel),
              SERVICE(noiseManager), SERVICE(gameRestarter), SERVICE(timeAdapter), SERVICE(ctProvider));

    float MinDistanceToHear() const override { return minDistanceToHear; }
    void SetMinDistanceToHear(float metres) override { minDistanceToHear = metres; }
    float MaxDistanceToHear() const override { return maxDistanceToHear; }
    void SetMaxDistanceToHear(float metres) override { maxDistanceToHear = metres; }
    float CurrentMaxDistanceToHear() const { return maxDistanceToHear - distanceToHearModifier; }
    float DistanceToHearModifier() const { return distanceToHearModifier; }
    void SetDistanceToHearModifier(float metres) { distanceToHearModifier = metres; }
    bool Listening() const { return listening; }

    void BeginAbility() override;
    void StopAbility() override;
    void ModifyNoiseDistance(float modifier) override;
    void UpdateStats(const EnemyStatsData& stats) override { maxDistanceToHear = stats.hearNoiseDistance; }
    // Both the manager's event and the replay after the wait come through here, so an override
    // filters both.
    virtual void OnNoiseManagerNoise(Vector3 noisePosition, IA::Location location, NoiseIntensity noiseIntensity);
    /// Level scripting: heard at once, whatever the distance and the reaction wait.
    void ForceListenNoise(Vector3 noisePosition, IA::Location location);

protected:
    void Start() override;
    void OnDestroy() override { StopAbility(); }

private:
    void OnStartLevel();
    Task<> ReactToNoise(Vector3 noisePosition);
};

/// Hearing that ignores noises from another floor, before it even stores them.
class EnemyListenNoiseWithHeightLimitationAbility final : public EnemyListenNoiseAbility {
    // The largest vertical gap to the ears, up or down: at 2, a noise 2.5 above or below is
    // ignored, alarms included.
    float heightLimit = 2;

public:
    COMPONENT(EnemyListenNoiseWithHeightLimitationAbility, EnemyListenNoiseAbility, FIELD(heightLimit));

    void OnNoiseManagerNoise(Vector3 noisePosition, IA::Location location, NoiseIntensity noiseIntensity) override;
};

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
