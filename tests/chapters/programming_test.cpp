/*
 * Tests a console on which key presses build a program of directions that a walking tub then
 * follows. A key adds a direction, the slots display it, and Store either refuses a short program
 * or hands the full one to the tub's patrol as headings. Four interactables answer for full,
 * short, reset and stored, and counting their uses shows which answer was given. ConsoleYaml
 * builds the scene, and its slot count sets how long a program must be. The tests press keys
 * through Press and read the outcome with Slots and Feedback.
 */
#include "../cutscenes/character_world.h"

#include "chapters/hx7/programming.h"

namespace Testing {
namespace {

using namespace ::HX7::Game::ProgrammingGame;
using ::Tolbarrows::Game::Character::Behaviour::CharacterPatrolByDirections;
using ::Tolbarrows::Game::Interaction::Interactable;

/// Counts the uses of its interactable.
class CountUses final : public ::Tolbarrows::Game::Interaction::OnInteract {
public:
    COMPONENT(CountUses, OnInteract);
    int uses = 0;
    // Nothing is awaited here, so the count is up to date as soon as the body has run and a test
    // can read it without running frames.
    Task<> DoOnInteract(CancellationToken) override {
        ++uses;
        co_return;
    }
};

// Doubled braces are Format's escape; {0} sets both the object's name and its index, which must
// agree because Slots looks slots up by name. The four children start inactive, so an active one
// means that the displayer switched it on.
std::string SlotYaml(int slot) {
    return Format(R"(
    - name: Slot{0}
      components: [{{DirectionProgrammedDisplayer: {{programmingManager: /Console, index: {0}, directions: [{{gameObject: Left, direction: LEFT}}, {{gameObject: Right, direction: RIGHT}}, {{gameObject: Up, direction: UP}}, {{gameObject: Down, direction: DOWN}}]}}}}]
      children: [{{name: Left, active: false}}, {{name: Right, active: false}}, {{name: Up, active: false}}, {{name: Down, active: false}}]
)",
                  slot);
}

// A console of four slots with its keys and its four answers, and a tub in a walled square that the stored program
// walks: the store's chime arms the route.
std::string ConsoleYaml(int slots) {
    // The walls stand at 3.2 and are 0.4 thick, so their inner faces are 3 m from the centre; at 7
    // m long they meet at the corners and leave no gap. In directionParser each direction becomes
    // a turn about y: UP 0, RIGHT 90, DOWN 180, LEFT 270.
    std::string yaml = R"(
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- {name: North, position: [0, 1, 3.2], components: [{BoxCollider: {size: [7, 2, 0.4]}}]}
- {name: South, position: [0, 1, -3.2], components: [{BoxCollider: {size: [7, 2, 0.4]}}]}
- {name: East, position: [3.2, 1, 0], components: [{BoxCollider: {size: [0.4, 2, 7]}}]}
- {name: West, position: [-3.2, 1, 0], components: [{BoxCollider: {size: [0.4, 2, 7]}}]}
- name: Events
  children:
    - {name: Stopped, components: [{CharacterBehaviourEvent: {eventName: Stopped}}]}
    - {name: RouteDone, components: [{CharacterBehaviourEvent: {eventName: RouteDone}}]}
    - {name: Unused, components: [{CharacterBehaviourEvent: {eventName: Unused}}]}
- name: Tub
  components:
    - NavMeshAgent: {speed: 2}
    - {CharacterWalkerInDirectionNavigation: {navMeshAgent: ., onReachDestinationEvent: /Events/Unused, onWalkerStoppedWalking: /Events/Stopped, walkSpeed: 2, rotationTime: 0.2, waitBetweenSteps: 0.2}}
    - {CharacterPatrolByDirections: {onWalkerArriveToDestinationEvent: /Events/Stopped, characterWalkerDirectionNavigation: ., OnEndFollowDirections: /Events/RouteDone}}
- name: Console
  components:
    - ProgrammingDirectionsPuzzleManager
    - StoreDirectionsInCharacterWalkerByDirection:
        characterPatrolByDirections: /Tub
        directionsComputerManager: .
        directionParser: [{direction: LEFT, vector: [0, 270, 0]}, {direction: RIGHT, vector: [0, 90, 0]}, {direction: UP, vector: [0, 0, 0]}, {direction: DOWN, vector: [0, 180, 0]}]
    - {InteractInteractableOnFullDirections: {programmingPC: ., interactable: /Buzzer}}
    - {InteractInteractableOnNotEnoughDirections: {programmingPC: ., interactable: /Refusal}}
    - {InteractInteractableOnPCReset: {programmingPC: ., interactable: /ResetChime}}
    - {InteractInteractableOnStoreDirections: {programmingPC: ., interactable: /StoreChime}}
  children:
)";
    // Slots go in directly after the console's open "children:" key. With a count of zero the key
    // stays empty and the console has no capacity at all.
    for (int slot = 0; slot < slots; ++slot)
        yaml += SlotYaml(slot);
    yaml += R"(
- {name: Buzzer, components: [Interactable, CountUses]}
- {name: Refusal, components: [Interactable, CountUses]}
- {name: ResetChime, components: [Interactable, CountUses]}
- {name: StoreChime, components: [Interactable, CountUses, {InitializeCharacterPatrolByDirectionsOnInteract: {characterPatrolByDirections: /Tub}}]}
- name: Keys
  children:
    - {name: Left, components: [Interactable, {AddDirectionOnInteract: {directionToStore: LEFT, directionsManager: /Console}}]}
    - {name: Right, components: [Interactable, {AddDirectionOnInteract: {directionToStore: RIGHT, directionsManager: /Console}}]}
    - {name: Up, components: [Interactable, {AddDirectionOnInteract: {directionToStore: UP, directionsManager: /Console}}]}
    - {name: Down, components: [Interactable, {AddDirectionOnInteract: {directionToStore: DOWN, directionsManager: /Console}}]}
    - {name: Store, components: [Interactable, {StoreDirectionsOnInteract: {directionsManager: /Console}}]}
    - {name: Reset, components: [Interactable, {ResetDirectionsOnInteract: {directionsManager: /Console}}]}
)";
    return yaml;
}

class ProgrammingTest : public CharacterWorldTest {
protected:
    // Starts the interaction without waiting for it. The tests read slots and counts right after a
    // press with no frame in between, so a key's whole effect has to happen before its first
    // suspension.
    void Press(const std::string& key) { Detach(Get<Interactable>("/Keys/" + key)->Interact({})); }
    int Uses(const std::string& answer) { return Get<CountUses>("/" + answer)->uses; }
    /// What each slot shows, "-" for nothing and "?" for more than one.
    std::string Slots() {
        std::string shown;
        // Fixed at four, to go with ConsoleYaml(4).
        for (int slot = 0; slot < 4; ++slot) {
            std::string lit;
            for (const char* direction : {"Left", "Right", "Up", "Down"})
                if (At(Format("/Console/Slot{0}/{1}", slot, direction))->ActiveSelf())
                    lit += lit.empty() ? direction[0] : '?';
            shown += lit.empty() ? "-" : lit;
        }
        return shown;
    }
    // Puts the four counts in one string, so each comparison also proves that the other answers
    // did not fire.
    std::string Feedback() {
        return Format("full {0}, short {1}, reset {2}, stored {3}", Uses("Buzzer"), Uses("Refusal"), Uses("ResetChime"),
                      Uses("StoreChime"));
    }
};

TEST_F(ProgrammingTest, FourKeysFillTheFourSlotsAFifthBuzzesAShortProgramIsRefusedAndAResetStartsAgain) {
    LoadWorld(ConsoleYaml(4), false);
    const Ref<ProgrammingDirectionsPuzzleManager> console = Get<ProgrammingDirectionsPuzzleManager>("/Console");
    EXPECT_EQ(console->numberOfDirections(), 4) << "the slots are the capacity";
    for (const char* key : {"Up", "Left", "Up"})
        Press(key);
    EXPECT_EQ(Slots(), "ULU-");
    Press("Store");
    EXPECT_EQ(Feedback(), "full 0, short 1, reset 0, stored 0") << "three of four: only the refusal";
    EXPECT_EQ(console->StoredDirections().Count(), 3) << "and the program is kept";
    // Down takes the fourth slot and fills the program; Right is then one too many and only sets
    // off the buzzer.
    Press("Down");
    Press("Right");
    EXPECT_EQ(Slots(), "ULUD") << "the fifth changes no slot";
    EXPECT_EQ(Feedback(), "full 1, short 1, reset 0, stored 0");
    EXPECT_EQ(console->StoredDirections().Count(), 4);

    Press("Reset");
    EXPECT_EQ(Slots(), "----");
    EXPECT_EQ(Feedback(), "full 1, short 1, reset 1, stored 0");
    Press("Right");
    EXPECT_EQ(Slots(), "R---") << "programming starts again at the first slot";
    // The index is that of the next free slot: back to 0 on reset, then 1 after a single key.
    EXPECT_EQ(console->CurrentIndex(), 1);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(ProgrammingTest, AStoredProgramReachesTheWalkerInPressOrderWithItsRepeatsAndRollsTheTubUntilEachWallStopsIt) {
    LoadWorld(ConsoleYaml(4), false);
    const Ref<CharacterPatrolByDirections> patrol = Get<CharacterPatrolByDirections>("/Tub");
    // A reference, so the condition passed to RunUntil sees the count grow while frames run.
    int& ends = Count("/Events/RouteDone");
    for (const char* key : {"Right", "Up", "Up", "Left"})
        Press(key);
    Press("Store");
    EXPECT_EQ(Feedback(), "full 0, short 0, reset 0, stored 1");
    // Up is pressed twice and must appear twice. Merging equal neighbours would leave three
    // headings and change the route.
    EXPECT_EQ(patrol->AvailableDirections(), (List<Vector3>{{0, 90, 0}, {0, 0, 0}, {0, 0, 0}, {0, 270, 0}}))
        << "the headings in the order pressed, the repeat kept";

    patrol->Initialize();
    ASSERT_TRUE(RunUntil([&] { return ends == 1; }, 30));
    // From the centre the tub goes east to about x 2.5, north to about z 2.5, is stopped at once
    // on the repeated north, and goes west to about x -2.5. It halts roughly half a metre short of
    // each wall's inner face, and the tolerance of 0.6 allows for that distance.
    EXPECT_THAT(At("/Tub")->Position(), IsNear(Vector3(-2.5f, 0, 2.5f), 0.6f))
        << "east to the wall, north twice (the second already blocked), then west";

    // Storing again sends the same program again.
    Press("Store");
    EXPECT_EQ(Uses("StoreChime"), 2);
    // Still 4 and not 8: storing replaces the patrol's headings instead of adding to them, and it
    // leaves the console's own program in place to be sent again.
    EXPECT_EQ(patrol->AvailableDirections().Count(), 4);
}

TEST_F(ProgrammingTest, WithoutSlotsEveryKeyIsRefusedAsFullAndEveryStoreSendsAnEmptyProgram) {
    LoadWorld(ConsoleYaml(0), false);
    const Ref<ProgrammingDirectionsPuzzleManager> console = Get<ProgrammingDirectionsPuzzleManager>("/Console");
    EXPECT_EQ(console->numberOfDirections(), 0);
    Press("Left");
    Press("Store");
    // With a capacity of 0 an empty program already counts as full. Left is therefore turned away
    // with the buzzer, and Store finds 0 of 0 directions, which is not short, and sends the empty
    // list.
    EXPECT_EQ(Feedback(), "full 1, short 0, reset 0, stored 1");
    EXPECT_TRUE(Get<CharacterPatrolByDirections>("/Tub")->AvailableDirections().Empty());
}

} // namespace
} // namespace Testing
