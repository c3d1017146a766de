#pragma once

#include "../app/null_services.h"
#include "../state/support/app_doubles.h"
#include "../ui/ui_test.h"

#include "cutscenes/characters/behaviour.h"
#include "player/api/player.h"
#include "state/events/checkable_events.h"

namespace Testing {

/// The player as a scripted character meets it: its object carries the target component, which tests move by hand.
class WatchedPlayer final : public Component, public NullPlayer {
public:
    COMPONENT(WatchedPlayer, Component, FIELD(camera));
    Ref<SceneObject> camera;
    bool canBeStunned = true;

    bool CanBeStunned() const override { return canBeStunned; }
    Ref<ITarget> TargetBehaviour() const override { return Find<ITarget>(); }
    Ref<IPlayerCamera> PlayerCamera() const override {
        return camera ? camera->Find<IPlayerCamera>() : Ref<IPlayerCamera>{};
    }
};

class WatchedCamera final : public Component, public NullPlayerCamera {
public:
    COMPONENT(WatchedCamera, Component);
    Ref<::Engine::Transform> Transform() const override { return &Owner(); }
};

/// Binds the scene's player, when it has one, beside the checkable events.
class CharacterWorldBindings final : public Installer {
public:
    COMPONENT(CharacterWorldBindings, Installer, FIELD(player));
    Ref<SceneObject> player;

    void InstallBindings(Container& container) override {
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        if (player)
            container.Bind<IPlayer, ILiveDead>().FromInstance(player->Find<WatchedPlayer>());
    }
};

/// A floor of 20 m square at y 0 for the navigation mesh, and the player standing at the origin, its object at the
/// middle of its body.
inline const char* const characterFloorYaml = R"(
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- name: Player
  layer: Player
  position: [0, 0.9, 0]
  components:
    - CharacterController: {radius: 0.4, height: 1.8}
    - {WatchedPlayer: {camera: Head}}
    - {PlayerTargetBehaviour: {feetPos: Feet, targetCollidersCheckPositionFree: {Collider: ., CheckPosition: Head}}}
  children:
    - {name: Head, position: [0, 0.7, 0], components: [WatchedCamera]}
    - {name: Feet, position: [0, -0.9, 0]}
)";

class CharacterWorldTest : public UiTest {
protected:
    /// `roots` are the scene's own objects; with `withPlayer` the floor and the player come first.
    void LoadWorld(const std::string& roots, bool withPlayer = true) {
        LoadUi("",
               std::string(withPlayer ? "- {name: More, components: [{CharacterWorldBindings: {player: /Player}}]}\n"
                                      : "- {name: More, components: [CharacterWorldBindings]}\n") +
                   (withPlayer ? characterFloorYaml : "") + roots);
    }

    /// Counts the raises of a behaviour event from now on.
    int& Count(std::string_view path) {
        int& count = counts.emplace_back(0);
        Get<::Tolbarrows::Game::Character::Behaviour::CharacterBehaviourEvent>(path)->OnAchieve.Subscribe(
            &listener, [&count](std::string) { ++count; });
        return count;
    }

    std::deque<int> counts;
};

} // namespace Testing
