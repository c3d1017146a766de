/*
 * Plays a code lock from end to end with the real player: read the code from the note, dial it on
 * the HUD wheels, watch the gate. SetUp generates the code before the life starts, and the tests
 * take it from the note instead of assuming its digits. The helpers build on one another: ReadNote
 * and OpenKeypad go through Use, which aims first, and Dial works from what the wheels show. The
 * parameterised fixture cuts the entry short in different ways and then checks a second life.
 */
#include "interaction/api/door_component.h"
#include "interaction/codes/code_entry.h"
#include "interaction/codes/passwords.h"
#include "interaction/support/hud_world.h"
#include "platform/canvas/controls.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;
using Tolbarrows::Views::View;

// The generator, the keypad and the note carry the same passwordID, which ties the digits read in
// one place to those accepted in another. The gate's own interactable is switched off, so the
// tests open it through the keypad's door link.
const std::string codeLevel = R"(
- name: CodeBindings
  components: [HudTestBindings: {gameInputViews: [/HUD/EnterCode], gameViews: [/HUD/Message], centre: /UI/Centre, canvas: /UI}]
- name: HUD
  components: [RectTransform, Canvas]
  children:
    - {template: ui/enter_code_view}
    - {template: ui/message_line, with: {name: Message, time: 1}}
- name: Game
  children:
    - {template: interaction/code_generator, with: {passwordID: Cellar}}
- name: Gate
  template: interaction/door
  position: [0, 0, 3]
  components: [{InteractableOpenClose: {enabledItem: false}}]
- name: Keypad
  template: interaction/keypad
  with: {passwordID: Cellar, door: /Gate}
  position: [0.4, 1.1, 0.7]
  components: [TestSelectable: {itemName: keypad}]
- name: Note
  template: interaction/code_note
  with: {passwordID: Cellar}
  position: [-0.4, 0.9, 0.6]
  components: [TestSelectable: {itemName: note}]
)";

/// The real player at a keypad that opens a door, with the note that tells its code.
class KeypadTest : public PlayerTest {
protected:
    void SetUp() override {
        LoadLevel(codeLevel);
        hands = At("/Player/Camera/Hands");
        Get<CodePasswordGeneratorBasic>("/Game/CodeGenerator")->GeneratePassword();
        StartLife();
    }

    // Yaw runs from +z towards +x, and pitch is negated so that a target above the camera gives a
    // negative angle. An offset of (1, 0, 1) gives yaw 45 and pitch 0; (0, 1, 1) gives yaw 0 and
    // pitch -45.
    void LookAt(const std::string& path) {
        const Vector3 to = At(path)->Position() - camera->Position();
        player->PlayerCamera()->CameraMovement()->SetDesiredRotation(
            glm::degrees(std::atan2(to.x, to.z)), -glm::degrees(std::atan2(to.y, glm::length(Vector2(to.x, to.z)))));
        player->PlayerCamera()->CameraMovement()->ForceRotation();
        RunFrames(2);
    }

    /// Points at the object and uses it as the interaction button does.
    void Use(const std::string& path) {
        LookAt(path);
        const Ref<ISelectable> selected = hands->Require<IItemsSelector>()->ItemSelected();
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(selected) << path << " is not selected";
        const Ref<IItemsInteractor> interactor = hands->Require<IItemsInteractor>();
        interactor->SetCurrentInteractable(selected->Interactable());
        interactor->SetCurrentGrabbable(selected->Grabbable());
        // The use is left running, so a caller has to wait for its effect, as ReadNote and
        // OpenKeypad do.
        Detach(interactor->DoInteract({}));
        RunFrames(2);
    }

    /// What the note shows on the HUD line.
    std::string ReadNote() {
        Use("/Note");
        EXPECT_TRUE(RunUntil([&] { return !NoteText().empty(); }, 2));
        return NoteText();
    }
    std::string NoteText() { return Get<Text>("/HUD/Message/Label")->GetText(); }

    void Turn(int wheel, int times) {
        for (int turn = 0; turn < times; ++turn)
            Get<Button>(Format("/HUD/EnterCode/Panel/Wheel{0}/Up", wheel))->Press();
    }
    /// The digit a wheel shows; wheels start on a random one.
    int Shown(int wheel) {
        return std::stoi(Get<Text>(Format("/HUD/EnterCode/Panel/Wheel{0}/Digit/Label", wheel))->GetText());
    }
    /// Turns every wheel from where it stands to the code's digit, the first wheel first.
    void Dial(const std::string& code) {
        // Adding 10 keeps the difference from being negative before the remainder is taken. A
        // wheel on 7 that must show 2 gets (2 - 7 + 10) % 10 = 5 presses, through 8, 9, 0 and 1; a
        // wheel that is already right gets none.
        for (int wheel = 0; wheel < 4; ++wheel)
            Turn(wheel, (code[static_cast<std::size_t>(wheel)] - '0' - Shown(wheel) + 10) % 10);
    }

    /// Uses the keypad and waits until its screen has faded in and takes input.
    void OpenKeypad() {
        Use("/Keypad");
        ASSERT_TRUE(RunUntil([&] { return EntryShown(); }, 2)) << "the keypad shows its screen";
        Run(0.3f);
    }
    bool EntryShown() { return Get<View>("/HUD/EnterCode")->Visible(); }
    // Sums the listeners of both ways out of the screen. The tests compare it with a count taken
    // before the keypad is opened, so listeners that are there anyway do not matter.
    int EntryHandlers() {
        const Ref<IEnterCodeView> view = Get<IEnterCodeView>("/HUD/EnterCode");
        return view->CodeEntered.ListenerCount() + view->CancelEnterCode.ListenerCount();
    }
    Ref<InteractableOpenClose> Gate() { return Get<InteractableOpenClose>("/Gate"); }

    Ref<SceneObject> hands;
};

TEST_F(KeypadTest, TheCodeOnTheNoteOpensTheDoorAndAWrongOneIsRefused) {
    const std::string code = ReadNote();
    ASSERT_EQ(code.size(), 4u);
    EXPECT_EQ(std::set<char>(code.begin(), code.end()).size(), 4u) << "four different digits";
    EXPECT_TRUE(Get<Interactable>("/Gate")->Enabled() == false) << "the door itself is not usable";

    const int idleHandlers = EntryHandlers();
    OpenKeypad();
    // The last wheel one past its digit first, then the others: a whole wrong code that never passed the right one.
    std::string wrong = code;
    // The remainder wraps a 9 to 0: 4079 becomes 4070.
    wrong[3] = static_cast<char>('0' + (code[3] - '0' + 1) % 10);
    Turn(3, (wrong[3] - '0' - Shown(3) + 10) % 10);
    // Wheel 3 already shows its wrong digit, so Dial presses it zero times. Turned last, it could
    // have stepped over the right digit while the other three were already right.
    Dial(wrong);
    RunFrames(30);
    EXPECT_TRUE(EntryShown()) << "a wrong code keeps the screen up";
    EXPECT_FALSE(Gate()->IsOpen());

    // Only wheel 3 still differs, and it takes nine presses to come round to its digit.
    Dial(code);
    EXPECT_TRUE(RunUntil([&] { return !EntryShown(); }, 2));
    EXPECT_TRUE(RunUntil([&] { return Gate()->IsOpen(); }, 2));
    EXPECT_TRUE(RunUntil([&] { return Get<NavMeshObstacle>("/Gate")->Carving(); }, 3)) << "open, it carves";
    EXPECT_EQ(EntryHandlers(), idleHandlers);
}

TEST_F(KeypadTest, CancellingLeavesTheDoorShutAndTheKeypadUsable) {
    const std::string code = ReadNote();
    OpenKeypad();
    Get<Button>("/HUD/EnterCode/Panel/Cancel")->Press();
    EXPECT_TRUE(RunUntil([&] { return !EntryShown(); }, 2));
    EXPECT_FALSE(Gate()->IsOpen());

    OpenKeypad();
    Dial(code);
    EXPECT_TRUE(RunUntil([&] { return Gate()->IsOpen(); }, 2));
}

/// How a life ends while the code-entry screen is up.
enum class Ending { EnemyKill, Accident, EndOfGame, KeypadDestroyed };

class KeypadEndingTest : public KeypadTest, public testing::WithParamInterface<Ending> {};

TEST_P(KeypadEndingTest, LeavesTheScreenClosedWithoutHandlersAndTheNextLifePlayable) {
    const std::string code = ReadNote();
    const int idleHandlers = EntryHandlers();
    OpenKeypad();
    Turn(0, 1);

    switch (GetParam()) {
    case Ending::EnemyKill:
        Await(player->JumpScare(At("/Gate")->Position(), {}));
        break;
    case Ending::Accident:
        player->ForceDeath();
        break;
    case Ending::EndOfGame:
        Resolve<IGameRestarter>()->EndGame();
        break;
    case Ending::KeypadDestroyed:
        At("/Keypad")->Destroy();
        break;
    }
    EXPECT_TRUE(RunUntil([&] { return !EntryShown(); }, 2)) << "the screen closes";
    EXPECT_EQ(EntryHandlers(), idleHandlers) << "and no keypad still listens to it";
    EXPECT_FALSE(Gate()->IsOpen());

    // The next life.
    player->Reset();
    StartLife();
    // The code is generated only in SetUp, so the second life must read the same digits.
    EXPECT_EQ(ReadNote(), code) << "the note still reads";
    if (GetParam() == Ending::KeypadDestroyed)
        return;
    OpenKeypad();
    Dial(code);
    EXPECT_TRUE(RunUntil([&] { return Gate()->IsOpen(); }, 2));
    EXPECT_TRUE(RunUntil([&] { return !EntryShown(); }, 2));
}

// A new Ending needs a case in the switch above and an entry here; without the entry it is not
// run.
INSTANTIATE_TEST_SUITE_P(Endings, KeypadEndingTest,
                         testing::Values(Ending::EnemyKill, Ending::Accident, Ending::EndOfGame,
                                         Ending::KeypadDestroyed));

} // namespace
} // namespace Testing
