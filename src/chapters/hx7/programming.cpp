/*
 * Takes a program of directions one press at a time, shows it slot by slot and turns the finished
 * list into headings for a walking character. The interactions only call the manager, which keeps
 * the list and answers through its events. Displays, the heading converter and the answering
 * interactables subscribe to those events in Awake, so the manager knows none of them. The one tie
 * back is the program's length, read from the listener count of OnAddDirection.
 */
#include "chapters/hx7/programming.h"

namespace HX7::Game::ProgrammingGame {

// With three displays, three presses fill slots 0, 1 and 2; a fourth finds currentIndex at 3,
// raises OnFullDirections and leaves the program as it was. Any further subscriber to
// OnAddDirection, even one that shows nothing, lengthens the program by one.
void ProgrammingDirectionsPuzzleManager::AddDirection(Directions direction) {
    if (currentIndex >= numberOfDirections()) {
        OnFullDirections();
        return;
    }
    storedDirections.Add(direction);
    // Raised before the index moves on, so listeners get the slot just filled and find the
    // direction already in the list.
    OnAddDirection(currentIndex, direction);
    ++currentIndex;
}

void ProgrammingDirectionsPuzzleManager::StoreDirections() {
    if (storedDirections.Count() < numberOfDirections()) {
        OnNonEnoughDirections();
        return;
    }
    // The program goes out before the finish is told, so what reacts to the finish comes after the
    // walker has been given its headings.
    OnStoreDirections(storedDirections);
    OnFinishStoredDirections();
}

// The index and the list's count move together, so both are cleared here, and before OnReset,
// whose listeners then see an empty console.
void ProgrammingDirectionsPuzzleManager::ResetComputer() {
    currentIndex = 0;
    storedDirections = {};
    OnReset();
}

void DirectionProgrammedDisplayer::Awake() {
    programmingManager->OnAddDirection.Subscribe(this, &DirectionProgrammedDisplayer::ShowCurrentDirection);
    programmingManager->OnReset.Subscribe(this, &DirectionProgrammedDisplayer::Deactivate);
}

void DirectionProgrammedDisplayer::ShowCurrentDirection(int slot, Directions direction) {
    if (slot == index)
        ShowDirection(direction);
}

void DirectionProgrammedDisplayer::ShowDirection(Directions direction) {
    for (const DirectionData& entry : directions) {
        // A direction without an entry turns every listed object off.
        const bool shown = entry.direction == direction;
        if (entry.gameObject && entry.gameObject->ActiveSelf() != shown)
            entry.gameObject->SetActive(shown);
    }
}

void DirectionProgrammedDisplayer::Deactivate() {
    for (const DirectionData& entry : directions)
        if (entry.gameObject)
            entry.gameObject->SetActive(false);
}

void StoreDirectionsInCharacterWalkerByDirection::Awake() {
    directionsComputerManager->OnStoreDirections.Subscribe(
        this, &StoreDirectionsInCharacterWalkerByDirection::StoreDirections);
    Initialize();
}

void StoreDirectionsInCharacterWalkerByDirection::Initialize() {
    directionToVector3 = {};
    // emplace keeps the first entry of a repeated direction; Validate() reports such a list.
    for (const DirectionToVector3& entry : directionParser)
        directionToVector3.emplace(entry.direction, entry.vector);
}

// A direction missing from the map is skipped, so the patrol can get fewer headings than there
// were presses. LEFT, LEFT, UP gives the left vector twice, then the up vector.
void StoreDirectionsInCharacterWalkerByDirection::StoreDirections(List<Directions> directions) {
    directionsToSend = {};
    for (const Directions direction : directions)
        if (const auto found = directionToVector3.find(direction); found != directionToVector3.end())
            directionsToSend.Add(found->second);
    characterPatrolByDirections->InitializeDirections(directionsToSend);
}

std::string StoreDirectionsInCharacterWalkerByDirection::Validate() const {
    for (const Directions direction : {Directions::LEFT, Directions::RIGHT, Directions::UP, Directions::DOWN}) {
        int entries = 0;
        for (const DirectionToVector3& entry : directionParser)
            entries += entry.direction == direction ? 1 : 0;
        if (entries != 1)
            return "directionParser needs " + ToString(direction) + " exactly once";
    }
    return {};
}

/// Puts one direction in the console's next slot.
class AddDirectionOnInteract final : public OnInteract {
    Directions directionToStore = Directions::LEFT;
    Ref<ProgrammingDirectionsPuzzleManager> directionsManager;

public:
    COMPONENT(AddDirectionOnInteract, OnInteract, FIELD(directionToStore), FIELD(directionsManager));

    Task<> DoOnInteract(CancellationToken) override {
        directionsManager->AddDirection(directionToStore);
        co_return;
    }
};

/// Empties the console's program.
class ResetDirectionsOnInteract final : public OnInteract {
    Ref<ProgrammingDirectionsPuzzleManager> directionsManager;

public:
    COMPONENT(ResetDirectionsOnInteract, OnInteract, FIELD(directionsManager));

    Task<> DoOnInteract(CancellationToken) override {
        directionsManager->ResetComputer();
        co_return;
    }
};

/// Sends the console's program, or says it is short.
class StoreDirectionsOnInteract final : public OnInteract {
    Ref<ProgrammingDirectionsPuzzleManager> directionsManager;

public:
    COMPONENT(StoreDirectionsOnInteract, OnInteract, FIELD(directionsManager));

    Task<> DoOnInteract(CancellationToken) override {
        directionsManager->StoreDirections();
        co_return;
    }
};

/// Uses an interactable, without waiting for it, on one of the console's answers.
class InteractInteractableOnProgrammingEvent : public Component {
protected:
    Ref<ProgrammingDirectionsPuzzleManager> programmingPC;
    Ref<::Tolbarrows::Game::Interaction::Interactable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

    // Names the event that a derived class reacts to. Awake asks for it once, so programmingPC
    // must be set by then.
    virtual Event<>& Answer() = 0;
    void Awake() override { Answer().Subscribe(this, &InteractInteractableOnProgrammingEvent::DoInteract); }

public:
    COMPONENT(InteractInteractableOnProgrammingEvent, Component, FIELD(programmingPC), FIELD(interactable),
              SERVICE(ctProvider));

private:
    void DoInteract() { Detach(interactable->Interact(ctProvider->GetToken())); }
};

/// The buzzer of a full program.
class InteractInteractableOnFullDirections final : public InteractInteractableOnProgrammingEvent {
public:
    COMPONENT(InteractInteractableOnFullDirections, InteractInteractableOnProgrammingEvent);

protected:
    Event<>& Answer() override { return programmingPC->OnFullDirections; }
};

/// The refusal of a short program.
class InteractInteractableOnNotEnoughDirections final : public InteractInteractableOnProgrammingEvent {
public:
    COMPONENT(InteractInteractableOnNotEnoughDirections, InteractInteractableOnProgrammingEvent);

protected:
    Event<>& Answer() override { return programmingPC->OnNonEnoughDirections; }
};

// Reacts to each reset, also of an empty program, as ResetComputer() raises OnReset without
// looking at what it held.
class InteractInteractableOnPCReset final : public InteractInteractableOnProgrammingEvent {
public:
    COMPONENT(InteractInteractableOnPCReset, InteractInteractableOnProgrammingEvent);

protected:
    Event<>& Answer() override { return programmingPC->OnReset; }
};

/// What follows a program that was sent.
class InteractInteractableOnStoreDirections final : public InteractInteractableOnProgrammingEvent {
public:
    COMPONENT(InteractInteractableOnStoreDirections, InteractInteractableOnProgrammingEvent);

protected:
    Event<>& Answer() override { return programmingPC->OnFinishStoredDirections; }
};

} // namespace HX7::Game::ProgrammingGame
