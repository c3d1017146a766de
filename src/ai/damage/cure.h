#pragma once

#include "ai/api/damage.h"
#include "app/api/audio.h"
#include "app/api/factory.h"
#include "interaction/api/interactable.h"
#include "platform/physics/physics.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Cures an enemy by putting another template object in its place: the enemy stops, swells and shrinks, and its
/// replacement (which must carry a walker) appears where it stood. Only once. A cured enemy is no longer alive, but no
/// death is raised, so its death reactions never run.
class EnemyCurableReplace final : public Component, public virtual IEnemyCurable {
    Ref<SceneObject> prefabToReplace;
    Ref<ITolbarrowsFactory> factory;
    bool canCure = true;
    Ref<IAudioProvider> audioProvider;
    std::string cureAudioName;

public:
    COMPONENT(EnemyCurableReplace, Component, FIELD(prefabToReplace), SERVICE(factory), SERVICE(audioProvider),
              FIELD(cureAudioName));

    void Cure() override;

private:
    Task<> Replace();
};

/// Cures whatever curable walks into its volume.
class CureEnemyOnTriggerEnter final : public Component, public virtual ITriggerListener {
public:
    COMPONENT(CureEnemyOnTriggerEnter, Component);

    void OnTriggerEnter(Collider& other) override;
};

/// Knocks a chosen enemy out for a while as a projectile would.
class EnemyHittableByProjectilDisableTempOnInteract final : public Interaction::OnInteract {
    Ref<IHittableByProjectil> enemyHitWall;
    float timeToStun = 0;

public:
    COMPONENT(EnemyHittableByProjectilDisableTempOnInteract, OnInteract, FIELD(enemyHitWall), FIELD(timeToStun));

    Task<> DoOnInteract(CancellationToken) override;
};

} // namespace Tolbarrows::Game::IA::Enemy
