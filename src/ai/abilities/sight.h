#pragma once

#include "ai/api/enemy_stats.h"
#include "ai/api/targets.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "environment/api/noise.h"
#include "player/api/player.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

/// Watches the player in every frame while looking. Both events are raised at every check, not only on a change, and
/// a disabled component keeps its last answer.
class SeeTargetAbility : public Component,
                         public virtual IEnemySeeTarget,
                         public virtual ITargetMasker,
                         public virtual IStatsUpdatable {
protected:
    LayerMask layersToCheck;
    Ref<Transform> originTransform;
    float maxDistance = 15;
    float minDistance = 1.5f;
    float maxAngleToSee = 90;
    int maskPlayerToLevel = 1;
    bool canSeePlayerWhileStuned = true;
    Ref<IGameRestarter> gameRestarter;
    Ref<ITarget> target;
    Ref<IPlayer> player;
    bool looking = false;
    bool seeTarget = false;

public:
    COMPONENT(SeeTargetAbility, Component, FIELD(layersToCheck), FIELD(originTransform), FIELD(maxDistance),
              FIELD(minDistance), FIELD(maxAngleToSee), FIELD(maskPlayerToLevel), FIELD(canSeePlayerWhileStuned),
              SERVICE(gameRestarter), SERVICE(player));

    bool SeeTarget() const override { return seeTarget; }
    Ref<ITarget> CurrentTarget() const override { return target; }
    Ref<Transform> OriginPoint() const override { return originTransform; }
    float MaxDistanceToSee() const override { return maxDistance; }
    void SetMaxDistanceToSee(float metres) override { maxDistance = metres; }
    float AngleToSee() const override { return maxAngleToSee; }
    void SetAngleToSee(float degrees) override { maxAngleToSee = degrees; }
    int MaskTargetToLevel() const override { return maskPlayerToLevel; }
    void SetMaskTargetToLevel(int level) override { maskPlayerToLevel = level; }
    void BeginAbility() override { looking = true; }
    void StopAbility() override { looking = false; }
    void ModifySeeAngle(float modifier) override;
    void UpdateStats(const EnemyStatsData& stats) override { maxAngleToSee = stats.seeAngle; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { looking = false; }

    virtual void CheckSight();
    virtual bool CheckTargetVisibility();

private:
    void OnStartLevel();
};

/// Sight that checks only while the player can move.
class SeeTargetCanMoveAbility final : public SeeTargetAbility {
public:
    COMPONENT(SeeTargetCanMoveAbility, SeeTargetAbility);

protected:
    void CheckSight() override;
};

/// Sight that judges a hidden player by the cone and the ray all the same.
class NPCAlwaysSeeTargetAbility final : public SeeTargetAbility {
public:
    COMPONENT(NPCAlwaysSeeTargetAbility, SeeTargetAbility);

protected:
    bool CheckTargetVisibility() override;
};

/// Watches several targets and the player every 200 ms and keeps the nearest in sight. `OnTargetSeen` comes only with
/// a new current target; one that hides or dies is dropped without an event.
class SeeMultiTargetAbility final : public Component, public virtual IEnemySeeTarget, public virtual IStatsUpdatable {
    Ref<Transform> originTransform;
    List<Ref<Transform>> auxOriginTransforms;
    LayerMask layersToCheck;
    float maxDistance = 15;
    float minDistance = 1.5f;
    float maxAngleToSee = 90;
    int maskPlayerToLevel = 1;
    bool canSeePlayerWhileStuned = true;
    List<Ref<SceneObject>> targetsToSee;
    Ref<SceneObject> currentTargetInspector;
    Ref<IPlayer> player;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ITimeAdapter> timeAdapter;
    bool looking = false;
    List<Ref<ITarget>> targets;
    Ref<ITarget> currentTarget;
    bool destroyed = false;

public:
    COMPONENT(SeeMultiTargetAbility, Component, FIELD(originTransform), FIELD(auxOriginTransforms),
              FIELD(layersToCheck), FIELD(maxDistance), FIELD(minDistance), FIELD(maxAngleToSee),
              FIELD(maskPlayerToLevel), FIELD(canSeePlayerWhileStuned), FIELD(targetsToSee), SERVICE(player),
              SERVICE(gameRestarter), SERVICE(ctProvider), SERVICE(timeAdapter));

    bool SeeTarget() const override { return static_cast<bool>(currentTarget); }
    Ref<ITarget> CurrentTarget() const override { return currentTarget; }
    Ref<Transform> OriginPoint() const override { return originTransform; }
    float MaxDistanceToSee() const override { return maxDistance; }
    void SetMaxDistanceToSee(float metres) override { maxDistance = metres; }
    float AngleToSee() const override { return maxAngleToSee; }
    void SetAngleToSee(float degrees) override { maxAngleToSee = degrees; }
    void BeginAbility() override { looking = true; }
    void StopAbility() override { looking = false; }
    void ModifySeeAngle(float modifier) override { maxAngleToSee += maxAngleToSee * modifier / 100; }
    void UpdateStats(const EnemyStatsData& stats) override { maxAngleToSee = stats.seeAngle; }
    const List<Ref<ITarget>>& Targets() const { return targets; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Task<> Poll(CancellationToken token);
    void Round();
    bool PlayerStunRuleApplies(const Ref<ITarget>& candidate) const;
    void OnStartLevel();
};

/// The base of reactions to a sight ability's `OnTargetSeen`, which comes in every frame of sight.
class OnSeeTargetConsequence : public Component {
protected:
    Ref<SeeTargetAbility> seeTargetAbility;

public:
    COMPONENT(OnSeeTargetConsequence, Component, FIELD(seeTargetAbility));

    virtual void DoOnTargetSeen() = 0;

protected:
    void Start() override;
};

/// Makes a noise at the enemy in every frame in which it sees the player.
class DoNoiseOnTargetSeen final : public OnSeeTargetConsequence {
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    bool avoidInGhostMode = true;
    Ref<ISettings> settings;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(DoNoiseOnTargetSeen, OnSeeTargetConsequence, FIELD(noiseIntensity), FIELD(avoidInGhostMode),
              SERVICE(settings), SERVICE(noiseManager));

    void DoOnTargetSeen() override;
};

/// Lets the player's chase music listen to this enemy's sight.
class PlayChaseMusicAbility final : public Component {
public:
    COMPONENT(PlayChaseMusicAbility, Component);
};

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
