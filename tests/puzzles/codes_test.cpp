/*
 * Loads small levels whose codes are pressed on cocks, shown on number wheels or shown as a
 * picture, and checks what the player would see. LoadCodes puts a shared part before each test's
 * own level text: bindings for the code registry, the pause controller and a UI root with one
 * message line. The press tests then watch colours, messages and flags over simulated time. The
 * wheel and picture tests load their object inactive, register a code and activate it afterwards,
 * so that the code is in the registry before the object first runs.
 */
#include "app/session/pause.h"
#include "environment/support/level_world.h"
#include "interaction/api/interactable_component.h"
#include "interaction/codes/passwords.h"
#include "platform/canvas/text.h"
#include "platform/render/renderer.h"
#include "platform/render/shapes.h"
#include "puzzles/api/passwords.h"
#include "ui/api/canvas_root.h"
#include "ui/api/view.h"

#include <set>

namespace Testing {

using Tolbarrows::Views::View;

/// A UI root with the given views.
class CodesTestRoot final : public Service, public NullCanvasRoot {
public:
    List<Ref<View>> views;
    List<Ref<View>> GameViews() const override { return views; }
};

/// The code registry and a HUD message line for the codes' components.
class CodesTestBindings final : public Installer {
    List<Ref<View>> gameViews;

public:
    COMPONENT(CodesTestBindings, Installer, FIELD(gameViews));
    void InstallBindings(Container& container) override {
        // The factory may run after this method has returned, so it holds its own copy of the list
        // rather than reaching back into the installer.
        const List<Ref<View>> views = gameViews;
        container.Bind<ICanvasRoot>().FromFactory([views](Container&) {
            auto root = MakeShared<CodesTestRoot>();
            root->views = views;
            return Shared<Object>(root);
        });
        container.Bind<IPasswordsProvider>().To<PasswordsProvider>();
        container.Bind<IPauseController>().To<PauseController>();
    }
};

namespace {

using Tolbarrows::Game::Interaction::Interactable;

/// Ten meshes that stand for the digits 0 to 9 of a number wheel.
constexpr const char* digitMeshes = "[models/barrel.glb#barrel, models/bottle.glb#bottle, models/bucket.glb#bucket, "
                                    "models/chair.glb#chair, models/crate.glb#crate, models/crowbar.glb#crowbar, "
                                    "models/desk.glb#desk, models/fuse.glb#fuse, models/keypad.glb#keypad, "
                                    "models/diary.glb#diary]";

class CodesTest : public LevelTest {
protected:
    /// A later load starts the engine again, as a new game would the level.
    void LoadCodes(const std::string& yaml) {
        // A test that loads once skips the restart. In a loop of games each later load starts from
        // a fresh engine, so no object or registered code of the last game should linger.
        if (loaded)
            Restart();
        loaded = true;
        // The caller's text is appended as further top-level objects, so its entries must start at
        // column zero on a new line. The message line lasts one second, which the wrong-password
        // test has to wait out.
        LoadLevel(R"(
- name: Bindings
  components: [CodesTestBindings: {gameViews: [/HUD/Message]}]
- name: HUD
  components: [RectTransform, Canvas]
  children:
    - {template: ui/message_line, with: {name: Message, time: 1}}
)" + yaml);
    }
    std::string Line() { return Get<Text>("/HUD/Message/Label")->GetText(); }

    bool loaded = false;
};

// Three cocks and their handles; a press number per cock.
constexpr const char* cocks = R"(
- name: Cocks
  components:
    - PasswordOfInteractables: {interactableObjects: [A, B, C], password: [2, 3, 1]}
    - RightPasswordFeedbackMaterials: {renderers: [A, B, C], rightMaterial: {color: "#ffd700"}, eventToAchieveName: CocksRight}
    - WrongPasswordFeedbackMaterials: {renderers: [A, B, C], initialMaterial: {color: "#444444"}, neutralMaterial: {color: "#ff0000"}, wrongText: "The pipes groan"}
  children:
    - {name: A, components: [{Interactable: {disableOnInteract: true}}, MeshRenderer]}
    - {name: B, components: [{Interactable: {disableOnInteract: true}}, MeshRenderer]}
    - {name: C, components: [{Interactable: {disableOnInteract: true}}, MeshRenderer]}
)";

// Presses cocks by letter and reads back their state. A password number is the turn of the cock at
// the same place in the list, not a cock's number: [2, 3, 1] for A, B, C means C first, A second
// and B third.
struct PasswordTest : CodesTest {
    Ref<Interactable> Cock(const char* name) { return Get<Interactable>(std::string("/Cocks/") + name); }
    Color Colour(const char* name) { return Get<MeshRenderer>(std::string("/Cocks/") + name)->SharedMaterial()->color; }
    // Waits for the whole interaction, so one press is over before the next begins, and fails the
    // test if the interaction answers false.
    void Press(const char* name) { EXPECT_TRUE(Await(Cock(name)->Interact({}))) << name; }
    bool AllEnabled() { return Cock("A")->Enabled() && Cock("B")->Enabled() && Cock("C")->Enabled(); }
};

TEST_F(PasswordTest, PressingEachCockAtItsNumberSolvesTheRowASecondAfterTheLastPress) {
    LoadCodes(cocks);
    Press("C");
    Press("A");
    EXPECT_FALSE(Cock("A")->Enabled());
    EXPECT_TRUE(Cock("B")->Enabled());
    Press("B");
    // 0.9 s falls short of the one-second delay and 1.1 s is past it, so the two checks bracket
    // the moment without hanging on an exact frame.
    Run(0.9f);
    EXPECT_FALSE(Achieved("CocksRight"));
    Run(0.2f);
    EXPECT_TRUE(Achieved("CocksRight"));
    for (const char* name : {"A", "B", "C"}) {
        // The right colour #ffd700 is 255, 215, 0 in bytes, hence channels of 1, 215 / 255 and 0.
        EXPECT_EQ(Colour(name), Color(1, 215 / 255.0f, 0, 1)) << name;
        EXPECT_FALSE(Cock(name)->Enabled()) << "a solved row stays solved";
    }
    // Three more seconds give a late re-enabling time to show itself.
    Run(3);
    EXPECT_FALSE(AllEnabled());
}

TEST_F(PasswordTest, AWrongFirstPressIsToldOnlyAfterTheLastThenTheRowMayBeTriedAgain) {
    LoadCodes(cocks);
    // The password wants A second, B third and C first, so in this attempt each press comes at the
    // wrong turn.
    Press("A");
    Press("B");
    EXPECT_TRUE(Cock("C")->Enabled()) << "nothing is told before the last press";
    Press("C");
    // The flashes over two seconds: first at 1 s, neutral at 1.2 s, first at 1.4 s, neutral at 1.6 s, first at 2 s.
    const Color first(0x44 / 255.0f, 0x44 / 255.0f, 0x44 / 255.0f, 1), neutral(1, 0, 0, 1);
    // The samples lie 0.1 s after a change of colour, so a small shift in frame timing cannot move
    // one into the neighbouring flash.
    std::vector<std::pair<float, Color>> expected{{1.1f, first}, {1.3f, neutral}, {1.5f, first}, {1.7f, neutral}};
    float now = 0;
    for (const auto& [at, colour] : expected) {
        // Run takes a duration while the table holds times since the last press, so just the
        // difference is run: 1.1 s, then 0.2 s each.
        Run(at - now);
        now = at;
        EXPECT_EQ(Colour("B"), colour) << "at " << at << " s";
        EXPECT_FALSE(AllEnabled());
    }
    Run(2.1f - now);
    EXPECT_EQ(Colour("C"), first);
    // Two more frames give the text time to reach the label before it is read.
    RunFrames(2);
    EXPECT_EQ(Line(), "The pipes groan") << "shown as written";
    EXPECT_FALSE(Achieved("CocksRight"));
    // The test does not fix how long the message holds the row, so it waits for the condition,
    // with five seconds as the limit.
    ASSERT_TRUE(RunUntil([&] { return AllEnabled(); }, 5)) << "the row is enabled again after the message";

    // Were the three wrong presses still counted, C would be the fourth press and not the first,
    // and the row would stay unsolved.
    Press("C");
    Press("A");
    Press("B");
    Run(1.1f);
    EXPECT_TRUE(Achieved("CocksRight")) << "a new attempt counts from its own first press";
}

TEST_F(PasswordTest, APasswordOfAnotherLengthIsIgnored) {
    LoadCodes(cocks);
    const Ref<Tolbarrows::Game::Puzzles::IPassword> row = At("/Cocks")->Require<Tolbarrows::Game::Puzzles::IPassword>();
    // The row has three cocks, so neither two nor four numbers fit. Both lists begin with 1, which
    // would make A the first press if either were taken, and the presses below would then fail.
    row->SetPassword({1, 2});
    row->SetPassword({1, 2, 3, 4});
    Press("C");
    Press("A");
    Press("B");
    Run(1.1f);
    EXPECT_TRUE(Achieved("CocksRight")) << "2, 3, 1 still holds";
}

// Reads the drawn order off the board as a player would, then presses the cocks by it. That ties
// the keys on show to the password in force, whichever order was drawn.
TEST_F(PasswordTest, TheRandomizersKeysTellTheDrawnOrder) {
    std::set<std::vector<int>> orders;
    for (int game = 0; game < 12; ++game) {
        std::string level = cocks;
        // The text goes in just before the first children line, which makes the randomizer one
        // more component of Cocks, beside the password.
        level.insert(
            level.find("  children:"),
            R"(    - PuzzleRandomizer: {keysTransforms: [/Board/Slot0, /Board/Slot1, /Board/Slot2], keys: [/Board/Tag1, /Board/Tag2, /Board/Tag3]}
)");
        LoadCodes(level + R"(
- name: Board
  children:
    - {name: Slot0, position: [0, 0, 0]}
    - {name: Slot1, position: [1, 0, 0]}
    - {name: Slot2, position: [2, 0, 0]}
    - {name: Tag1, position: [9, 9, 9], rotation: [0, 40, 0]}
    - {name: Tag2, position: [9, 9, 9]}
    - {name: Tag3, position: [9, 9, 9]}
)");
        // Slot i shows the press number of cock i.
        std::vector<int> order;
        for (int slot = 0; slot < 3; ++slot) {
            const Ref<SceneObject> holder = At("/Board/Slot" + std::to_string(slot));
            ASSERT_EQ(holder->ChildCount(), 1);
            const Ref<SceneObject> tag = holder->Child(0);
            // The tags start at (9, 9, 9), and Tag1 is turned by 40 degrees, so these two checks
            // fail if a key is put under its slot without being lined up with it.
            EXPECT_THAT(tag->Position(), IsNear(holder->Position(), 1e-5));
            EXPECT_THAT(tag->Forward(), IsNear(Vector3(0, 0, 1), 1e-5));
            // The tag's last character is its press number: '3' less '0' gives 3 for Tag3.
            order.push_back(tag->Name().back() - '0');
        }
        orders.insert(order);
        // The order holds press numbers by cock, so the cock for a press is found by searching.
        // With 2, 3, 1, press 1 is found at index 2, which gives C. The temporary string lives
        // until Press returns, so its pointer stays valid for the call.
        for (int press = 1; press <= 3; ++press)
            Press(
                std::string(1, static_cast<char>('A' + (std::find(order.begin(), order.end(), press) - order.begin())))
                    .c_str());
        Run(1.1f);
        EXPECT_TRUE(Achieved("CocksRight")) << "the order the keys tell opens the row";
    }
    // Three keys have six orders, so twelve even, independent draws would all agree about once in
    // 6^11, or 363 million, runs.
    EXPECT_GT(orders.size(), 1u) << "each game draws its own order";
}

// Six number wheels and a code of two digits: three wheels go blank, the digits go to the first two left in order, and
// the last one left keeps its mesh.
constexpr const char* meter = R"(
- name: Meter
  active: false
  components: [MuseumNumbersConfigurator: {passwordID: Meter, numberMeshes: $digits, meshFilters: [W0, W1, W2, W3, W4, W5]}]
  children:
    - {name: W0, components: [MeshRenderer: {mesh: models/flywheel.glb#flywheel}]}
    - {name: W1, components: [MeshRenderer: {mesh: models/flywheel.glb#flywheel}]}
    - {name: W2, components: [MeshRenderer: {mesh: models/flywheel.glb#flywheel}]}
    - {name: W3, components: [MeshRenderer: {mesh: models/flywheel.glb#flywheel}]}
    - {name: W4, components: [MeshRenderer: {mesh: models/flywheel.glb#flywheel}]}
    - {name: W5, components: [MeshRenderer: {mesh: models/flywheel.glb#flywheel}]}
)";

struct MeterTest : CodesTest {
    // The names must stay in the same order as in digitMeshes, because the position in either list
    // is the digit: Digit(4) is the crate. The tests compare references, so they need one name to
    // load as the same mesh each time.
    Ref<Mesh> Digit(int digit) {
        const std::vector<std::string> names{"barrel",  "bottle", "bucket", "chair",  "crate",
                                             "crowbar", "desk",   "fuse",   "keypad", "diary"};
        return Content::Load<Mesh>("models/" + names[digit] + ".glb#" + names[digit]);
    }
    /// Shows the code on the meter and answers the meshes of the wheels left showing, in order.
    std::vector<Ref<Mesh>> Show(const std::string& code, const std::string& digits = digitMeshes,
                                std::uint64_t seed = 1) {
        std::string level = meter;
        // 7 is the length of "$digits", so the list replaces exactly the placeholder.
        level.replace(level.find("$digits"), 7, digits);
        LoadCodes(level);
        // An empty code is not registered at all, which is how a case asks for a meter without a
        // code.
        if (!code.empty())
            Resolve<IPasswordsProvider>()->RegisterPassword("Meter", code);
        // Seeded after the load and just before the meter wakes, so that draws made while loading
        // cannot shift which wheels go blank.
        Random::Seed(seed);
        At("/Meter")->SetActive(true);
        RunFrames();
        std::vector<Ref<Mesh>> shown;
        for (int wheel = 0; wheel < 6; ++wheel)
            if (const Ref<SceneObject> object = At("/Meter/W" + std::to_string(wheel)); object->ActiveSelf())
                shown.push_back(object->Require<MeshRenderer>()->GetMesh());
        return shown;
    }
};

TEST_F(MeterTest, ThreeWheelsGoBlankAndTheCodeTakesTheFirstOfTheRest) {
    std::set<std::string> blanks;
    for (int game = 0; game < 10; ++game) {
        // Seeds 1 to 10 let the games differ from one another while the whole test repeats the
        // same way on each run.
        const std::vector<Ref<Mesh>> shown = Show("47", digitMeshes, static_cast<std::uint64_t>(game + 1));
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0], Digit(4));
        EXPECT_EQ(shown[1], Digit(7));
        EXPECT_EQ(shown[2], Content::Load<Mesh>("models/flywheel.glb#flywheel"))
            << "past the code a wheel keeps its mesh";
        std::string hidden;
        // One character for each wheel, so blanks at W1, W2 and W4 read "-xx-x-" and the set
        // counts distinct patterns.
        for (int wheel = 0; wheel < 6; ++wheel)
            hidden += At("/Meter/W" + std::to_string(wheel))->ActiveSelf() ? '-' : 'x';
        blanks.insert(hidden);
    }
    // Three blanks among six wheels can fall in 20 ways, so ten games leave ample room for more
    // than three patterns.
    EXPECT_GT(blanks.size(), 3u) << "the blanks fall elsewhere in other games";
}

TEST_F(MeterTest, ACodeItCannotShowWholeIsShownWhereItCanWithAWarning) {
    struct Case {
        std::string code;
        std::string digits;
        std::vector<int> shown; // -1: the wheel's own mesh
        std::string warning;
    };
    // A character without a mesh still uses up its wheel: in 4a9 the 9 goes to the third wheel,
    // not the second. Of 12345 the first three digits are shown and the rest dropped. With meshes
    // for 0 to 2 alone, the 7 of 172 lies past the list and is treated like a letter.
    const std::vector<Case> cases{
        {"", digitMeshes, {-1, -1, -1}, "no code is registered"},
        {"4a9", digitMeshes, {4, -1, 9}, "no number mesh shows \"a\""},
        {"12345", digitMeshes, {1, 2, 3}, "is longer than the 3 number places left"},
        {"172",
         "[models/barrel.glb#barrel, models/bottle.glb#bottle, models/bucket.glb#bucket]",
         {1, -1, 2},
         "no number mesh shows \"7\""},
    };
    for (const Case& each : cases) {
        const std::vector<Ref<Mesh>> shown = Show(each.code, each.digits);
        const Ref<Mesh> blank = Content::Load<Mesh>("models/flywheel.glb#flywheel");
        ASSERT_EQ(shown.size(), each.shown.size()) << each.code;
        for (std::size_t wheel = 0; wheel < shown.size(); ++wheel)
            EXPECT_EQ(shown[wheel], each.shown[wheel] < 0 ? blank : Digit(each.shown[wheel]))
                << each.code << " " << wheel;
        EXPECT_EQ(Logged(each.warning), 1) << each.code;
    }

    // Two wheels only: both go blank, and nothing reads past the list.
    LoadCodes(R"(
- name: Meter
  active: false
  components: [MuseumNumbersConfigurator: {passwordID: Meter, numberMeshes: )" +
              std::string(digitMeshes) + R"(, meshFilters: [W0, W1]}]
  children:
    - {name: W0, components: [MeshRenderer]}
    - {name: W1, components: [MeshRenderer]}
)");
    // One valid digit, so the shortage of wheels is the sole cause of what follows.
    Resolve<IPasswordsProvider>()->RegisterPassword("Meter", "5");
    At("/Meter")->SetActive(true);
    RunFrames();
    EXPECT_FALSE(At("/Meter/W0")->ActiveSelf() || At("/Meter/W1")->ActiveSelf());
    EXPECT_EQ(Logged("fewer than 3 number places to leave blank"), 1);
    // The shortage must stay a warning and not count among the errors.
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(CodesTest, APictureIsChosenByTheCodeAndAnUnknownOneKeepsItsOwn) {
    // The code is an index from zero into the pictures: 2 picks the third, 3 is one past the end
    // and x is no number, so the last two leave the brick the renderer started with.
    const std::string level = R"(
- name: Sign
  active: false
  components:
    - SpriteRenderer: {sprite: textures/brick.jpg}
    - UpdateSpriteFromPassword: {sprites: [textures/brass.jpg, textures/board_office.jpg, textures/board_store.jpg], passwordID: Sign, spriteRenderer: .}
)";
    for (const auto& [code, picture] : std::vector<std::pair<std::string, std::string>>{
             {"2", "textures/board_store.jpg"}, {"3", "textures/brick.jpg"}, {"x", "textures/brick.jpg"}}) {
        LoadCodes(level);
        Resolve<IPasswordsProvider>()->RegisterPassword("Sign", code);
        At("/Sign")->SetActive(true);
        RunFrames();
        EXPECT_EQ(Get<SpriteRenderer>("/Sign")->sprite, Content::Load<Texture>(picture)) << code;
    }
    // Counted after the three games: the codes 3 and x each add one warning, and the restarts
    // between them do not clear the count.
    EXPECT_EQ(Logged("names none of the 3 pictures"), 2);
}

} // namespace
} // namespace Testing
