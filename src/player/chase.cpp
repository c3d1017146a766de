#include "player/api/chase.h"
#include "ai/abilities/sight.h"
#include "ai/api/damage.h"
#include "app/api/audio.h"
#include "app/api/time_adapter.h"
#include "platform/render/camera.h"
#include "player/api/player.h"
#include "state/api/state_reactions.h"

namespace Tolbarrows::Game::Player {

namespace {
constexpr int countdownStepMilliseconds = 1000;
constexpr double degenerateLength = 1e-15;

/// The unsigned angle between two directions, in degrees; 0 when either is degenerate.
float AngleBetween(Vector3 from, Vector3 to) {
    const double lengths = std::sqrt(static_cast<double>(glm::dot(from, from)) * glm::dot(to, to));
    if (lengths < degenerateLength)
        return 0;
    const double cosine = std::clamp(static_cast<double>(glm::dot(from, to)) / lengths, -1.0, 1.0);
    return static_cast<float>(glm::degrees(std::acos(cosine)));
}
} // namespace

/// Tells when the player is chased: an enemy with the chase-music ability sees the player while it stands within the
/// view, and the chase ends 10 s of game time after the last such sighting, or at once when such an enemy is shocked
/// or hit. Only one countdown ever runs, also when a chase starts again right after a stop.
class ChaseAudioBehaviour final : public Component, public virtual IPlayerChaseDetector {
    std::string audioHitOnChaseName = "TenseHit";
    float minAngle = -80;
    float maxAngle = 80;
    float neededTimeToEndChase = 10;
    Ref<IAudioProvider> audioProvider;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IPlayer> player;

public:
    COMPONENT(ChaseAudioBehaviour, Component, FIELD(audioHitOnChaseName), FIELD(minAngle), FIELD(maxAngle),
              FIELD(neededTimeToEndChase), SERVICE(audioProvider), SERVICE(timeAdapter), SERVICE(player));

    void Initialize(List<Ref<SceneObject>> enemiesAIs, CancellationToken) override {
        enemies = std::move(enemiesAIs);
        enemiesSeeTarget.Clear();
        for (const Ref<SceneObject>& enemy : enemies) {
            if (!enemy || !enemy->Find<IA::Enemy::Abilities::PlayChaseMusicAbility>())
                continue;
            Watch(*enemy);
        }
    }

    void StopChase() override {
        checking = false;
        inChase = false;
        OnEndChase();
        Log::Info("Stop chase");
    }

    bool InChase() const { return inChase; }
    float CurrentChaseTimeLeft() const { return currentChaseTimeLeft; }

private:
    void Watch(SceneObject& enemy) {
        using namespace IA::Enemy;
        if (const auto sight = enemy.Find<IEnemySeeTarget>()) {
            enemiesSeeTarget.Add(sight);
            sight->OnTargetSeen.SubscribeUnique(this, &ChaseAudioBehaviour::HandleTargetSeen);
        }
        const auto electrocutable = enemy.Find<IElectrocutable>();
        if (electrocutable && enemy.Find<ITrappable>()) {
            electrocutable->OnTemporarilyElectrocuted.SubscribeUnique(this, &ChaseAudioBehaviour::EndChaseFor);
            electrocutable->OnElectrocuted.SubscribeUnique(this, &ChaseAudioBehaviour::StopChase);
        }
        if (const auto hittable = enemy.Find<IHittableByItem>())
            hittable->OnGetHitByItem.SubscribeUnique(this, &ChaseAudioBehaviour::StopChase);
        for (const Ref<IHittableByProjectil>& hittable : enemy.FindAllInChildren<IHittableByProjectil>())
            hittable->OnTemporarilyHit.SubscribeUnique(this, &ChaseAudioBehaviour::EndChaseFor);
        if (const auto ride = enemy.Find<IHittableByRide>())
            ride->OnTemporarilyHit.SubscribeUnique(this, &ChaseAudioBehaviour::EndChaseFor);
    }

    void EndChaseFor(float) { StopChase(); }

    void HandleTargetSeen() {
        const auto playerTarget = player->TargetBehaviour();
        const auto camera = player->PlayerCamera();
        if (!playerTarget || !camera || !camera->Camera())
            return;
        const SceneObject& view = camera->Camera()->Owner();
        bool counted = false;
        for (const Ref<IA::Enemy::IEnemySeeTarget>& sight : enemiesSeeTarget) {
            if (!sight || sight->CurrentTarget() != playerTarget || !sight->SeeTarget())
                continue;
            const float angle = AngleBetween(view.Forward(), sight->OriginPoint()->Position() - view.Position());
            counted = counted || (angle >= minAngle && angle <= maxAngle);
        }
        if (!counted)
            return;
        currentChaseTimeLeft = neededTimeToEndChase;
        if (!inChase)
            Detach(Chase());
    }

    Task<> Chase() {
        checking = true;
        inChase = true;
        const int countdown = ++countdowns;
        audioProvider->PlaySound(audioHitOnChaseName);
        OnStartChase();
        Log::Info("Start chase");
        while (checking && countdown == countdowns) {
            if (currentChaseTimeLeft <= 0) {
                StopChase();
                co_return;
            }
            co_await timeAdapter->Delay(countdownStepMilliseconds);
            // A stop, and maybe a new chase, came meanwhile: that chase has its own countdown.
            if (!checking || countdown != countdowns)
                co_return;
            currentChaseTimeLeft -= 1;
        }
    }

    List<Ref<SceneObject>> enemies;
    List<Ref<IA::Enemy::IEnemySeeTarget>> enemiesSeeTarget;
    float currentChaseTimeLeft = 0;
    bool checking = false;
    bool inChase = false;
    int countdowns = 0;
};

/// Ends the chase, and its music, when a named checkable event is achieved.
class StopChaseMusicOnAchieveCheckableEvent final : public ::Tolbarrows::Data::OnAchieveCheckableEvent {
    Ref<IPlayerChaseDetector> playerChaseDetector;

public:
    COMPONENT(StopChaseMusicOnAchieveCheckableEvent, OnAchieveCheckableEvent, SERVICE(playerChaseDetector));

protected:
    void OnAchieveBehaviour() override { playerChaseDetector->StopChase(); }
};

} // namespace Tolbarrows::Game::Player
