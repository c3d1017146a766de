#pragma once

#include "app/api/audio.h"
#include "app/api/factory.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "interaction/api/interactable.h"
#include "interaction/api/reaction_contracts.h"
#include "platform/animation/constraints.h"
#include "platform/animation/sequence.h"
#include "platform/audio/mixer.h"
#include "platform/navigation/nav_mesh_components.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "player/api/player.h"
#include "puzzles/api/starting_puzzles.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// Switches an object on when it is not active in the hierarchy, else off. Under an inactive parent it only ever
/// switches the object's own flag on.
class ActiveObjectOnInteract : public OnInteract {
    Ref<SceneObject> objectToActive;
    bool disactiveIfActived = true;

public:
    COMPONENT(ActiveObjectOnInteract, OnInteract, FIELD(objectToActive), FIELD(disactiveIfActived));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Toggles each object by its own flag.
class ActiveObjectsOnInteract : public OnInteract {
    List<Ref<SceneObject>> objectsToActive;
    bool disactiveIfActived = true;

public:
    COMPONENT(ActiveObjectsOnInteract, OnInteract, FIELD(objectsToActive), FIELD(disactiveIfActived));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Toggles as `ActiveObjectOnInteract` after a wait in game time; a cancellation cuts the wait short, not the toggle.
class ActiveObjectWithDelayOnInteract : public OnInteract {
    Ref<SceneObject> objectToActive;
    bool disactiveIfActived = true;
    float delay = 0;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(ActiveObjectWithDelayOnInteract, OnInteract, FIELD(objectToActive), FIELD(disactiveIfActived),
              FIELD(delay), SERVICE(timeAdapter));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Switches an object on when a draw of 0 to 99 is at most `percentOfProb`, so 50 is 51 in 100. Never switches off.
class ActiveObjectWithProbabilityOnInteract : public OnInteract {
    Ref<SceneObject> objectToActive;
    int percentOfProb = 50;

public:
    COMPONENT(ActiveObjectWithProbabilityOnInteract, OnInteract, FIELD(objectToActive), FIELD(percentOfProb));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Switches the list off and one of it, drawn anew each time, on.
class ActiveRandomObjectFromListOnInteract : public OnInteract {
    List<Ref<SceneObject>> objects;

public:
    COMPONENT(ActiveRandomObjectFromListOnInteract, OnInteract, FIELD(objects));

    Task<> DoOnInteract(CancellationToken token) override;
};

class UnactiveObjectOnInteract : public OnInteract {
    Ref<SceneObject> objectToUnactive;

public:
    COMPONENT(UnactiveObjectOnInteract, OnInteract, FIELD(objectToUnactive));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Swaps a pair once, from its first state only; `Restore` puts it back.
class SwitchBetweenObjectsOnInteract : public OnInteract, public virtual ::Tolbarrows::Game::Puzzles::IRestorer {
    Ref<SceneObject> objectActiveOnBegin;
    Ref<SceneObject> objectUnactiveOnBegin;
    std::string soundOnInteract;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(SwitchBetweenObjectsOnInteract, OnInteract, FIELD(objectActiveOnBegin), FIELD(objectUnactiveOnBegin),
              FIELD(soundOnInteract), SERVICE(audioProvider));

    Task<> DoOnInteract(CancellationToken token) override;
    void Restore() override;
};

/// Copies a template and then places it, so that listeners of `OnInstantiate` see the template's pose. The copy joins
/// this component's scene.
class InstantiateOnInteract : public OnInteract, public virtual ::Tolbarrows::Game::Spawn::ITolbarrowsInstantiator {
    Ref<SceneObject> gameObjectToInstantiate;
    Ref<Transform> transformWhereInstantiate;
    Ref<::Tolbarrows::Utils::ITolbarrowsFactory> tolbarrowsFactory;

public:
    COMPONENT(InstantiateOnInteract, OnInteract, FIELD(gameObjectToInstantiate), FIELD(transformWhereInstantiate),
              SERVICE(tolbarrowsFactory));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Takes its first child, or the given one, out to the scene's root where it stands. A plain component, so reaction
/// lists typed on the base cannot hold it.
class DetachChildOnInteract : public Component, public virtual IOnInteract {
    Ref<Transform> child;

public:
    COMPONENT(DetachChildOnInteract, Component, FIELD(child));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Puts an object exactly on a parent's origin, turned as the parent, keeping its world scale.
class SetParentOnInteract : public OnInteract {
    Ref<Transform> objectToSetParent;
    Ref<Transform> parent;

public:
    COMPONENT(SetParentOnInteract, OnInteract, FIELD(objectToSetParent), FIELD(parent));

    Task<> DoOnInteract(CancellationToken token) override;
};

class SetNotStaticOnInteract : public OnInteract {
public:
    COMPONENT(SetNotStaticOnInteract, OnInteract);

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Swaps the look of the item in the player's hand.
class ReplaceMeshOnInteract : public OnInteract {
    Ref<IPlayer> player;

public:
    COMPONENT(ReplaceMeshOnInteract, OnInteract, SERVICE(player));

    Task<> DoOnInteract(CancellationToken token) override;
};

class ReplaceMeshOnObjectOnInteract : public OnInteract {
    Ref<SceneObject> target;

public:
    COMPONENT(ReplaceMeshOnObjectOnInteract, OnInteract, FIELD(target));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Not a reaction: swaps the target's look at every achievement of the event.
class ReplaceMeshOnAchieveCheckableEvent : public Component {
    Ref<SceneObject> target;
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override;
    void OnCompleteEvent();

public:
    COMPONENT(ReplaceMeshOnAchieveCheckableEvent, Component, FIELD(target), FIELD(eventToCheckName),
              SERVICE(checkableEventsProvider));
};

/// Not a reaction: gives a renderer a new mesh at every achievement of the event; `target` only has to be set.
class ReplaceMeshInObjectOnAchieveCheckableEvent : public Component {
    Ref<SceneObject> target;
    std::string eventToCheckName;
    Ref<MeshRenderer> filter;
    Ref<Mesh> newMesh;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override;
    void OnCompleteEvent();

public:
    COMPONENT(ReplaceMeshInObjectOnAchieveCheckableEvent, Component, FIELD(target), FIELD(eventToCheckName),
              FIELD(filter), FIELD(newMesh), SERVICE(checkableEventsProvider));
};

/// Tints the renderer's own copy of its material, so objects that share the material keep their colour.
class AddColorToMaterialOnInteract : public OnInteract {
    Ref<MeshRenderer> addColorRenderer;

public:
    Color addColor = Colors::white;

    COMPONENT(AddColorToMaterialOnInteract, OnInteract, FIELD(addColorRenderer), FIELD(addColor));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Once in its life: shows the pieces and knocks each loose one with an impulse in world axes.
class BreakObjectOnInteract : public OnInteract {
    Ref<SceneObject> piecesParent;
    List<Ref<SceneObject>> pieces;
    Vector3 forceToApply{0};
    bool done = false;

public:
    COMPONENT(BreakObjectOnInteract, OnInteract, FIELD(piecesParent), FIELD(pieces), FIELD(forceToApply));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Sets an obstacle's carving; its own object's obstacle when none is given.
class CarveObjectOnInteract : public OnInteract {
    Ref<NavMeshObstacle> obstacle;
    bool doCarve = false;

public:
    COMPONENT(CarveObjectOnInteract, OnInteract, FIELD(obstacle), FIELD(doCarve));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Sets a parent constraint's switch; with `doOnce` only the first use after the start counts, so a change made by
/// something else afterwards stands.
class ActiveOrDeactiveParentConstrainsOnInteract : public OnInteract {
    Ref<ParentConstraint> parentConstraint;
    bool state = false;
    bool doOnce = false;
    bool done = false;

    void Start() override;

public:
    COMPONENT(ActiveOrDeactiveParentConstrainsOnInteract, OnInteract, FIELD(parentConstraint), FIELD(state),
              FIELD(doOnce));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Adds a healed look to a renderer once and plays the particles each time. The material list is kept from the first
/// run, so changes that others make to the renderer's materials are undone by the next run.
class HealVFXOnInteract : public OnInteract {
    Ref<Material> healedMaterial;
    Ref<ParticleSystem> healedParticles;
    Ref<Renderer> renderer;
    List<Ref<Material>> rendererMaterials;
    bool materialsTaken = false;

public:
    COMPONENT(HealVFXOnInteract, OnInteract, FIELD(healedMaterial), FIELD(healedParticles), FIELD(renderer));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Plays the first particle system of its object or its active children, unless it plays already.
class PlayParticleSystemOnInteract : public OnInteract {
public:
    COMPONENT(PlayParticleSystemOnInteract, OnInteract);

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Restarts the tween animation of its object from its start values. Does not wait for it.
class PlayTweensOnInteract : public OnInteract {
public:
    COMPONENT(PlayTweensOnInteract, OnInteract);

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Plays a sequence to its whole length in game time, which no cancellation shortens, then achieves an event and
/// gives the mixer back. It pauses nothing and cannot be skipped.
class PlayPlayableOnInteract : public OnInteract {
    Ref<SequenceDirector> cutsceneAnimation;
    std::string eventToAchieveOnFinishPlayable;
    bool disableCutSceneOnFinish = false;
    Ref<AudioMixerSnapshot> cutsceneSnapshot;
    Ref<AudioMixerSnapshot> gameplaySnapshot;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(PlayPlayableOnInteract, OnInteract, FIELD(cutsceneAnimation), FIELD(eventToAchieveOnFinishPlayable),
              FIELD(disableCutSceneOnFinish), FIELD(cutsceneSnapshot), FIELD(gameplaySnapshot), SERVICE(timeAdapter),
              SERVICE(checkableEventsProvider));

    Task<> DoOnInteract(CancellationToken token) override;
};

} // namespace Tolbarrows::Game::Interaction

namespace Tolbarrows::Game::Environment {

/// Copies the listed live objects, throws the copies along its forward axis and hides the originals. Each run forgets
/// the copies of the run before, and, with `destroyCopiesOnEndLevel`, subscribes once more to the level's end.
class CopyAndThrowActiveObjectOnInteract : public ::Tolbarrows::Game::Interaction::OnInteract {
    List<Ref<SceneObject>> objetcsToThrow;
    float force = 100;
    bool destroyCopiesOnEndLevel = true;
    Ref<::Tolbarrows::Utils::ITolbarrowsFactory> tolbarrowsFactory;
    Ref<IGameRestarter> gameRestarter;
    List<Ref<SceneObject>> copies;

public:
    COMPONENT(CopyAndThrowActiveObjectOnInteract, ::Tolbarrows::Game::Interaction::OnInteract, FIELD(objetcsToThrow),
              FIELD(force), FIELD(destroyCopiesOnEndLevel), SERVICE(tolbarrowsFactory), SERVICE(gameRestarter));

    Task<> DoOnInteract(CancellationToken token) override;
    void DestroyCopies();
    const List<Ref<SceneObject>>& Copies() const { return copies; }
};

} // namespace Tolbarrows::Game::Environment
