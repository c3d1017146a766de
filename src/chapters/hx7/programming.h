#pragma once

#include "app/api/cancellation.h"
#include "chapters/api/chapter_namespaces.h"
#include "cutscenes/characters/patrols.h"
#include "interaction/api/interactable.h"
#include "interaction/api/interactable_component.h"

namespace HX7::Game::ProgrammingGame {

ENUM(Directions, LEFT, RIGHT, UP, DOWN);

/// The object that shows one direction in a slot.
struct DirectionData {
    Ref<SceneObject> gameObject;
    Directions direction = Directions::LEFT;

    RECORD(FIELD(gameObject), FIELD(direction));
};

/// The heading, in degrees, that a direction sends the walker.
struct DirectionToVector3 {
    Directions direction = Directions::LEFT;
    Vector3 vector{};

    RECORD(FIELD(direction), FIELD(vector));
};

/// The console that keeps a program of directions. Its length is the number of slot displays listening to it, so the
/// displays must exist before the first direction is added; with none every direction is refused as too many.
class ProgrammingDirectionsPuzzleManager final : public Component {
    int currentIndex = 0;
    List<Directions> storedDirections;

public:
    COMPONENT(ProgrammingDirectionsPuzzleManager, Component);

    Event<List<Directions>> OnStoreDirections;
    Event<> OnFinishStoredDirections;
    Event<> OnNonEnoughDirections;
    Event<> OnFullDirections;
    Event<> OnReset;
    /// The slot and the direction put in it.
    Event<int, Directions> OnAddDirection;

    int numberOfDirections() const { return OnAddDirection.ListenerCount(); }
    const List<Directions>& StoredDirections() const { return storedDirections; }
    int CurrentIndex() const { return currentIndex; }

    void AddDirection(Directions direction);
    /// A full program is sent, and sent again at every store until a reset; a short one only says so.
    void StoreDirections();
    void ResetComputer();
};

/// One slot of the console: the object of the direction it holds is on, the others off.
class DirectionProgrammedDisplayer final : public Component {
    Ref<ProgrammingDirectionsPuzzleManager> programmingManager;
    int index = 0;
    List<DirectionData> directions;

protected:
    void Awake() override;

public:
    COMPONENT(DirectionProgrammedDisplayer, Component, FIELD(programmingManager), FIELD(index), FIELD(directions));

    void ShowCurrentDirection(int slot, Directions direction);
    void ShowDirection(Directions direction);
    void Deactivate();
};

/// Hands each stored program to a heading patrol as the headings of its directions, in the order they were pressed.
class StoreDirectionsInCharacterWalkerByDirection final : public Component {
    Ref<::Tolbarrows::Game::Character::Behaviour::CharacterPatrolByDirections> characterPatrolByDirections;
    Ref<ProgrammingDirectionsPuzzleManager> directionsComputerManager;
    List<DirectionToVector3> directionParser;
    std::map<Directions, Vector3> directionToVector3;
    List<Vector3> directionsToSend;

protected:
    void Awake() override;

public:
    COMPONENT(StoreDirectionsInCharacterWalkerByDirection, Component, FIELD(characterPatrolByDirections),
              FIELD(directionsComputerManager), FIELD(directionParser));

    void Initialize();
    void StoreDirections(List<Directions> directions);
    std::string Validate() const override;
};

} // namespace HX7::Game::ProgrammingGame
