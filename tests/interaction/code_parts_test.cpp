/*
 * Checks the pieces that make, keep, show and judge codes, which meet in one registry that maps an
 * identifier to its current code. Generators and the tests themselves write to it; notes, screens,
 * wheels and showers work from the code kept there or handed to them. A test loads a few
 * components from YAML on top of the bindings below, registers or generates a code, triggers a
 * component and reads the objects, events or recordings. The registry belongs to the loaded level,
 * so codes can be registered only after loading.
 */
#include "interaction/codes/code_entry.h"
#include "interaction/codes/password_showers.h"
#include "interaction/codes/passwords.h"
#include "interaction/support/hud_world.h"
#include "puzzles/timer/game_timer.h"
#include "state/events/checkable_events.h"

namespace Testing {

using namespace Tolbarrows::Game::Interaction;

// The levels create this component by name from their YAML. It binds the registry, the events and
// the clock next to the doubles that record sound and noise, so the tests can read back what was
// played.
class CodePartsBindings final : public Installer {
public:
    /// The multi-line message view, when the test has one.
    Ref<View> lines;
    COMPONENT(CodePartsBindings, Installer, FIELD(lines));
    void InstallBindings(Container& container) override {
        // Copied to a local so that the factory holds the view itself and doesn't reach through
        // this installer when it runs later.
        const Ref<View> view = lines;
        container.Bind<::Tolbarrows::Views::ICanvasRoot>().FromFactory([view](Container&) {
            auto root = MakeShared<RootWithViews>();
            // Tests without a message view get a root with no views in it.
            if (view)
                root->views.Add(view);
            return Shared<Object>(root);
        });
        container.Bind<ILocalizationService>().To<TwoLanguages>();
        container.Bind<IPauseController>().To<NoPause>();
        container.Bind<ITimeAdapter>().To<GameTime>();
        container.Bind<IPasswordsProvider>().To<PasswordsProvider>();
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<INoiseManager>().To<RecordingNoise>();
        container.Bind<ISettings>().To<MemorySettings>();
    }
};

namespace {

class CodePartsTest : public EngineTest {
protected:
    void LoadParts(const std::string& level) {
        // The level text is appended to a list that already has its first entry, so it has to
        // consist of further list entries, or be empty.
        Load("- {name: Bindings, components: [CodePartsBindings]}\n" + level);
        passwords = Resolve<IPasswordsProvider>();
    }
    // Set by LoadParts. A test that calls Load directly has to resolve the registry for itself.
    Ref<IPasswordsProvider> passwords;
};

TEST_F(CodePartsTest, TheRegistryComparesExactlyAndKeepsTheLatestCode) {
    LoadParts("");
    EXPECT_FALSE(passwords->GetPassword("Gate"));
    // An identifier without a code matches nothing, not even the empty string.
    EXPECT_FALSE(passwords->CheckPassword("Gate", ""));
    passwords->RegisterPassword("Gate", "123");
    passwords->RegisterPassword("Gate", "567");
    EXPECT_EQ(passwords->GetPassword("Gate"), "567");
    EXPECT_FALSE(passwords->CheckPassword("Gate", "123"));
    EXPECT_TRUE(passwords->CheckPassword("Gate", "567"));
    // Codes are compared as text: 0567 and 567 are equal as numbers but not as codes.
    EXPECT_FALSE(passwords->CheckPassword("Gate", "0567"));
    passwords->RegisterPassword("Word", "ABC");
    EXPECT_FALSE(passwords->CheckPassword("Word", "abc"));
    EXPECT_FALSE(passwords->CheckPassword("gate", "567")) << "identifiers are case-sensitive";
}

TEST_F(CodePartsTest, EachRunOfAGameTimerGivesANewCode) {
    LoadParts(R"(
- {name: Clock, components: [GameTimer]}
- name: Slate
  components:
    - CodePasswordGenerator: {passwordID: Pump, minValue: 0, maxValue: 10, passwordLenghtValue: 4}
    - GenerateCodePasswordOnGameTimerBegin: {gameTimer: /Clock, codePasswordGenerator: /Slate}
)");
    const Ref<GameTimer> clock = Get<GameTimer>("/Clock");
    EXPECT_FALSE(passwords->GetPassword("Pump")) << "nothing before a run";
    std::set<std::string> codes;
    for (int run = 0; run < 4; ++run) {
        // The task is kept and not awaited yet, so that the checks below happen while the run is
        // going on.
        const Task<> running = clock->InitTimer(0.1f, {});
        const std::optional<std::string> code = passwords->GetPassword("Pump");
        ASSERT_TRUE(code) << "at the run's begin";
        EXPECT_EQ(code->size(), 4u);
        // A second start during a run completes at once, and the five seconds it asks for are
        // never waited out.
        EXPECT_TRUE(clock->InitTimer(5, {}).IsCompleted());
        EXPECT_EQ(passwords->GetPassword("Pump"), code) << "a start during the run begins nothing";
        codes.insert(*code);
        // The run has to end before the next turn of the loop, whose start would otherwise begin
        // nothing and leave the old code in place.
        Await(running);
    }
    // Four digits without repeats allow 10 * 9 * 8 * 7 = 5040 codes, so two runs may by chance
    // agree. Asking for three different codes out of four runs leaves room for one such match.
    EXPECT_GE(codes.size(), 3u) << "each run draws anew";
}

// One row of the table below: the settings of a generator and the test that its codes must pass.
struct Generation {
    // The upper bound is exclusive, so 0 and 9 never give a 9. Equal bounds are the exception and
    // give that value. The length counts characters, not draws.
    int min, max, length;
    bool repeats;
    // Judges a single code; what is random across draws is left to the loop.
    std::function<bool(const std::string&)> holds;
    const char* what;
};

TEST_F(CodePartsTest, GeneratedCodesKeepTheirBoundsLengthAndFreshness) {
    // The number of different characters. It equals the length exactly when nothing repeats.
    const auto distinct = [](const std::string& code) { return std::set<char>(code.begin(), code.end()).size(); };
    // In the row from 10 to 100 a code such as 4790 is made of two draws, 47 and 90, so the
    // characters at 0 and 2 begin a draw and can't be 0. The row of ten digits without repeats
    // uses up the whole range, which must still work without an error.
    const std::vector<Generation> cases{
        {0, 10, 4, false, [&](const std::string& c) { return c.size() == 4 && distinct(c) == 4; }, "four different"},
        {1, 10, 8, true, [](const std::string& c) { return c.size() == 8 && c.find('0') == c.npos; }, "never 0"},
        {0, 9, 8, true, [](const std::string& c) { return c.size() == 8 && c.find('9') == c.npos; }, "never 9"},
        {0, 10, 10, false, [&](const std::string& c) { return distinct(c) == 10; }, "a permutation"},
        {10, 100, 4, true, [](const std::string& c) { return c.size() == 4 && c[0] != '0' && c[2] != '0'; },
         "two two-digit draws"},
        {5, 5, 3, true, [](const std::string& c) { return c == "555"; }, "equal bounds"},
        {0, 10, 0, false, [](const std::string& c) { return c.empty(); }, "the empty code"},
        {0, 10, 4, true, [](const std::string& c) { return c.size() == 4; }, "repeats allowed"},
    };
    std::string level;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Generation& generation = cases[index];
        // The index goes into both the object's name and the password's identifier, so the
        // generators share a level without overwriting each other's codes.
        level +=
            Format("- {{name: G{0}, components: [CodePasswordGenerator: {{passwordID: C{0}, minValue: {1}, "
                   "maxValue: {2}, passwordLenghtValue: {3}, canRepeatNumbers: {4}}}]}}\n",
                   index, generation.min, generation.max, generation.length, generation.repeats ? "true" : "false");
    }
    LoadParts(level);
    std::vector<std::string> announced;
    // Gathers over the draws whether a digit ever came twice, which no single draw could prove.
    bool repeated = false;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Ref<CodePasswordGeneratorBasic> generator = Get<CodePasswordGeneratorBasic>(Format("/G{0}", index));
        // The handler writes to the local list by reference, so the generators must not generate
        // once this test has returned.
        generator->OnPasswordGenerated.Subscribe(
            &listener, [&](const std::string& id, const std::string& code) { announced.push_back(id + "=" + code); });
        for (int draw = 0; draw < 30; ++draw) {
            generator->GeneratePassword();
            // The word "missing" passes none of the rows, so a code that was never registered
            // fails the check instead of reading an empty optional.
            const std::string code = passwords->GetPassword(Format("C{0}", index)).value_or("missing");
            EXPECT_TRUE(cases[index].holds(code)) << cases[index].what << ": " << code;
            // The code announced has to be the one registered, under the same identifier.
            EXPECT_EQ(announced.back(), Format("C{0}=", index) + code);
            // Counts just the two rows that allow repeats and start at 0. The row of equal bounds
            // is left out because 555 repeats by necessity and would prove nothing.
            repeated = repeated || (cases[index].repeats && cases[index].min == 0 && distinct(code) < code.size());
        }
    }
    EXPECT_TRUE(repeated) << "digits may repeat where allowed";
    // None of the rows runs out of fresh values, so none may report an error.
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(CodePartsTest, TooFewFreshValuesEndWithAnErrorAndRepeats) {
    // The range gives 0, 1 and 2 while five digits are wanted, so the last two have to repeat.
    LoadParts("- {name: Generator, components: [CodePasswordGenerator: {passwordID: Gate, minValue: 0, maxValue: 3, "
              "passwordLenghtValue: 5}]}\n");
    std::string announced;
    const Ref<CodePasswordGeneratorBasic> generator = Get<CodePasswordGeneratorBasic>("/Generator");
    generator->OnPasswordGenerated.Subscribe(&listener,
                                             [&](const std::string&, const std::string& code) { announced = code; });
    generator->GeneratePassword();
    // One error for the whole code, not one for each repeated digit.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(announced.size(), 5u);
    EXPECT_EQ(passwords->GetPassword("Gate"), announced);
    // The first three digits are 0, 1 and 2 in some order; the repeats come after them.
    EXPECT_EQ(std::set<char>(announced.begin(), announced.begin() + 3).size(), 3u) << "fresh while there were any";
}

TEST_F(CodePartsTest, TheDifficultyAndAnAlphabetShapeTheOtherCodes) {
    LoadParts(R"(
- name: ByDifficulty
  components:
    - DifficultyCodeLength
    - CodePasswordGeneratorDifficultyAdaptable: {passwordID: Vault, minValue: 0, maxValue: 10, passwordLenghtValue: .}
- name: Letters
  components: [CharactersPasswordGenerator: {passwordID: Runes, characters: ["Ω", "ß"], passwordLenghtValue: 3}]
)");
    const Ref<ISettings> settings = Resolve<ISettings>();
    // The length is read when a code is generated, so changing the setting between two calls is
    // enough. Hard has a row in the table, which gives six digits.
    settings->SetDifficultyMode(::Tolbarrows::Data::DifficultyMode::Hard);
    Get<CodePasswordGeneratorDifficultyAdaptable>("/ByDifficulty")->GeneratePassword();
    EXPECT_EQ(passwords->GetPassword("Vault")->size(), 6u);
    settings->SetDifficultyMode(::Tolbarrows::Data::DifficultyMode::Easy);
    Get<CodePasswordGeneratorDifficultyAdaptable>("/ByDifficulty")->GeneratePassword();
    // A length of zero still registers a code, the empty one, and it replaces the six digits from
    // before.
    EXPECT_EQ(passwords->GetPassword("Vault"), "") << "no row for the difficulty";

    Get<CharactersPasswordGenerator>("/Letters")->GeneratePassword();
    const std::string runes = *passwords->GetPassword("Runes");
    // Both letters take two bytes in UTF-8, so the string holds six bytes but three characters.
    EXPECT_EQ(Strings::ToCodePoints(runes).size(), 3u) << "characters, not bytes";
    EXPECT_EQ(Strings::ToCodePoints(runes).find_first_not_of(U"Ωß"), std::u32string::npos);
    EXPECT_EQ(Logged("Código de Runes: " + runes), 1);
}

TEST_F(CodePartsTest, ShowersShowTheDigitsTheyCanAndLeaveTheRestEmpty) {
    std::string objects;
    // Builds P0 to P2, each with children D0 to D9 that start inactive. A digit shown at a
    // position is then one active object.
    for (int position = 0; position < 3; ++position) {
        objects += Format("- name: P{0}\n  children: [", position);
        for (int digit = 0; digit < 10; ++digit)
            objects += Format("{{name: D{0}, active: false}}, ", digit);
        objects += "]\n";
    }
    LoadParts(objects + R"(
- name: Objects
  components:
    - GameObjectsPasswordShower:
        gameObjectsToShow:
          - {GameObjects: [/P0/D0, /P0/D1, /P0/D2, /P0/D3, /P0/D4, /P0/D5, /P0/D6, /P0/D7, /P0/D8, /P0/D9]}
          - {GameObjects: [/P1/D0, /P1/D1, /P1/D2, /P1/D3, /P1/D4, /P1/D5, /P1/D6, /P1/D7, /P1/D8, /P1/D9]}
          - {GameObjects: [/P2/D0, /P2/D1, /P2/D2, /P2/D3, /P2/D4, /P2/D5, /P2/D6, /P2/D7, /P2/D8, /P2/D9]}
- name: Meshes
  components:
    - MeshesPasswordShower:
        meshFilters: [F0, F1]
        meshes: [models/barrel.glb, models/chair.glb, models/crate.glb, models/desk.glb, models/mug.glb, models/rock.glb, models/sink.glb, models/stool.glb]
  children: [{name: F0, components: [MeshRenderer]}, {name: F1, components: [MeshRenderer]}]
)");
    // Lists the active objects as position:digit, over all thirty of them, so a digit left over
    // from an earlier code shows up too.
    const auto active = [&] {
        std::string shown;
        for (int position = 0; position < 3; ++position)
            for (int digit = 0; digit < 10; ++digit)
                if (At(Format("/P{0}/D{1}", position, digit))->ActiveSelf())
                    shown += Format("{0}:{1} ", position, digit);
        return shown;
    };
    const Ref<IPasswordShower> shower = Get<IPasswordShower>("/Objects");
    std::vector<std::pair<int, int>> showing;
    shower->OnShowingDigit.Subscribe(&listener,
                                     [&](int value, int position) { showing.emplace_back(value, position); });
    // Shown first so that the next code has something to turn off. In neither code may an old
    // digit survive next to the new one.
    shower->ShowPassword("111");
    shower->ShowPassword("407");
    EXPECT_EQ(active(), "0:4 1:0 2:7 ") << "the first code is gone";
    shower->Reset();
    // Compares one digit with the code at a position counted from zero: 407 has 0 at position 1,
    // so it is shown.
    EXPECT_TRUE(shower->ShowDigitIfMatch("407", "0", 1));
    EXPECT_FALSE(shower->ShowDigitIfMatch("407", "5", 1));
    EXPECT_FALSE(shower->ShowDigitIfMatch("407", "7", 3)) << "beyond the code";
    EXPECT_EQ(active(), "1:0 ");
    // The two whole codes above were shown while this handler was subscribed, yet the list holds
    // just the matched digit: showing a whole code doesn't raise the event, nor does a failed
    // match.
    EXPECT_EQ(showing, (std::vector<std::pair<int, int>>{{0, 1}}));
    // A character that is no digit leaves its own position empty and doesn't stop the 7 after it.
    // A short code empties the positions beyond its end.
    for (const char* broken : {"4x7", "4", ""}) {
        shower->ShowPassword(broken);
        EXPECT_EQ(active(), std::string(broken) == "4x7" ? "0:4 2:7 "
                            : std::string(broken) == "4" ? "0:4 "
                                                         : "")
            << broken;
    }

    const Ref<IPasswordShower> meshes = Get<IPasswordShower>("/Meshes");
    // A digit is an index into the eight meshes, counted from zero, so 7 is the last one that has
    // a mesh.
    meshes->ShowPassword("71");
    EXPECT_TRUE(Get<MeshRenderer>("/Meshes/F0")->GetMesh());
    // Both renderers lose the mesh they had: the first because 9 has none, the second because the
    // code has no second character.
    meshes->ShowPassword("9");
    EXPECT_FALSE(Get<MeshRenderer>("/Meshes/F0")->GetMesh()) << "no mesh for 9";
    EXPECT_FALSE(Get<MeshRenderer>("/Meshes/F1")->GetMesh());
    // The result tells that the digit matched the code, not that there was a mesh to show for it.
    EXPECT_TRUE(meshes->ShowDigitIfMatch("9", "9", 0));
    EXPECT_FALSE(Get<MeshRenderer>("/Meshes/F0")->GetMesh());
    meshes->ShowPassword("123");
    EXPECT_TRUE(Get<MeshRenderer>("/Meshes/F1")->GetMesh()) << "more characters than renderers show what fits";
}

TEST_F(CodePartsTest, CodesReachTheirShowersAtStartOnEveryGenerationAndWithVariedShapes) {
    LoadParts(R"(
- {name: Generator, components: [CodePasswordGenerator: {passwordID: Gate, minValue: 0, maxValue: 8, passwordLenghtValue: 2}]}
- name: Sign
  components:
    - MeshesPasswordShower:
        meshFilters: [F0, F1]
        meshes: [models/barrel.glb, models/chair.glb, models/crate.glb, models/desk.glb, models/mug.glb, models/rock.glb, models/sink.glb, models/stool.glb]
    - ShowPasswordOnGenerate: {codePasswordGenerator: /Generator}
  children: [{name: F0, components: [MeshRenderer]}, {name: F1, components: [MeshRenderer]}]
- name: Runes
  active: false
  components:
    - ShowCharacterPasswordByMeshesOnStart:
        passwordID: Runes
        meshFilters: [F0, F1]
        charactersToMeshes: [{Character: A, Meshes: [{Mesh: models/barrel.glb, OriginSet: 1}, {Mesh: models/crate.glb, OriginSet: 2}]}]
  children: [{name: F0, components: [MeshRenderer]}, {name: F1, components: [MeshRenderer]}]
)");
    // Lets the components start, so that the sign is listening before a code is generated.
    RunFrames(2);
    Get<CodePasswordGeneratorBasic>("/Generator")->GeneratePassword();
    const std::string code = *passwords->GetPassword("Gate");
    // Gives the mesh's address, used just to tell whether two renderers share a mesh, or null when
    // there is none.
    const auto shape = [&](const std::string& path) {
        const Ref<Mesh> mesh = Get<MeshRenderer>(path)->GetMesh();
        return mesh ? mesh.Get() : nullptr;
    };
    ASSERT_TRUE(shape("/Sign/F0") && shape("/Sign/F1")) << "shown on generation: " << code;
    // The code is random, so the check works both ways: 33 must give one mesh twice, 35 two
    // different ones.
    EXPECT_EQ(shape("/Sign/F0") == shape("/Sign/F1"), code[0] == code[1]);

    // Registered before the object is activated, because this shower reads its code when it
    // starts.
    passwords->RegisterPassword("Runes", "AA");
    At("/Runes")->SetActive(true);
    RunFrames(2);
    ASSERT_TRUE(shape("/Runes/F0") && shape("/Runes/F1"));
    // Both characters are A, so the difference comes from the position: the letter has a mesh in
    // set 1 and another in set 2.
    EXPECT_NE(shape("/Runes/F0"), shape("/Runes/F1")) << "the second position takes the other set";
    passwords->RegisterPassword("Runes", "AAA");
    // Three characters for two renderers are refused as a whole, whereas the digit shower above
    // shows what fits.
    Get<ShowCharacterPasswordByMeshesOnStart>("/Runes")->ShowPassword("AAA");
    EXPECT_NE(shape("/Runes/F0"), shape("/Runes/F1")) << "a code of the wrong length changes nothing";
}

TEST_F(CodePartsTest, ATextNoteGivesOneCharacterALine) {
    // Calls Load directly, because this level needs its own bindings entry that names the message
    // view.
    Load(R"(
- {name: Bindings, components: [CodePartsBindings: {lines: /HUD/Lines}]}
- name: HUD
  components: [RectTransform, Canvas]
  children:
    - name: Lines
      components: [RectTransform, {CanvasGroup: {alpha: 0}}, {MultipleLinesGameMessageView: {textMeshes: [L0, L1], textTitle: Title}}]
      children: [{name: Title, components: [Text]}, {name: L0, components: [Text]}, {name: L1, components: [Text]}]
- {name: Note, components: [Interactable, {ShowTextPasswordOnInteract: {passwordID: Safe, texts: ["first: {0}", "second: {0}"]}}]}
)");
    Resolve<IPasswordsProvider>()->RegisterPassword("Safe", "58");
    EXPECT_TRUE(Await(Get<Interactable>("/Note")->Interact({})));
    // Each text takes the character at its own index: 58 puts 5 into the first and 8 into the
    // second. The prefix isn't in the level's texts; it is added when a line is localized.
    EXPECT_EQ(Get<Text>("/HUD/Lines/L0")->GetText(), "English:first: 5");
    EXPECT_EQ(Get<Text>("/HUD/Lines/L1")->GetText(), "English:second: 8");
    // The view starts with an alpha of 0, so it is the note that made it visible.
    EXPECT_TRUE(Get<View>("/HUD/Lines")->Visible());
}

TEST_F(CodePartsTest, ACodeScreenTakesUpToItsLengthAndItsListenersJudgeTheConfirmedCode) {
    LoadParts(R"(
- name: Screen
  components:
    - CodeScreen: {codeLength: 4, codeLabels: [L0, L1, L2, L3]}
    - AchieveCheckableEventOnEnterScreenCode: {codeScreen: ., eventToAchieveOnValidateCode: SafeOpen, passwordID: Safe}
    - PlaySoundOnEnterWrongScreenCode: {codeScreen: ., passwordID: Safe, audioName: Buzz, noiseIntensity: Medium}
  children: [{name: L0, components: [Text]}, {name: L1, components: [Text]}, {name: L2, components: [Text]}, {name: L3, components: [Text]}]
)");
    passwords->RegisterPassword("Safe", "1234");
    const Ref<CodeScreen> screen = Get<CodeScreen>("/Screen");
    int achieved = 0;
    // Subscribed before any code is entered, so that every achievement is counted.
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("SafeOpen")->OnAchieve.Subscribe(&listener, [&] {
        ++achieved;
    });
    const auto buzzes = [&] { return Resolve<IAudioProvider>().As<RecordingAudio>()->played.size(); };
    screen->PressEnterCode();
    EXPECT_EQ(buzzes(), 0u) << "an empty screen is neither right nor wrong";
    // Five digits for a screen of four: the 6 is dropped and the last label keeps the 5. The code
    // confirmed below is therefore 1235, which is wrong.
    for (const char* digit : {"1", "2", "3", "5", "6"})
        screen->AddCaracter(digit);
    EXPECT_EQ(Get<Text>("/Screen/L3")->GetText(), "5");
    screen->PressEnterCode();
    EXPECT_EQ(buzzes(), 1u);
    EXPECT_EQ(Resolve<INoiseManager>().As<RecordingNoise>()->noises,
              std::vector<NoiseIntensity>{NoiseIntensity::Medium});
    screen->PressClear();
    EXPECT_EQ(Get<Text>("/Screen/L0")->GetText(), "");
    // Again one digit too many: the screen keeps 1234, which is the right code, and ignores the 5.
    for (const char* digit : {"1", "2", "3", "4", "5"})
        screen->AddCaracter(digit);
    screen->PressEnterCode();
    // Confirms the same right code again, to show that the event isn't achieved a second time.
    screen->PressEnterCode();
    EXPECT_EQ(achieved, 1) << "once per component";
    // Still the one buzz from the wrong code.
    EXPECT_EQ(buzzes(), 1u);
}

TEST_F(CodePartsTest, WheelsStepThroughTheirFacesAndTheCheckTellsOfARightCode) {
    LoadParts(R"(
- name: Wheels
  children:
    - {name: W0, components: [PasswordCharacterDigitStorer, Interactable, {SetCodeCharacterValueOnInteract: {characterValueStorer: ., characterValues: ["6", "7", "8"]}}]}
    - {name: W1, components: [{PasswordCharacterDigitStorer: {currentDigitValue: "0"}}]}
    - {name: W2, components: [{PasswordCharacterDigitStorer: {currentDigitValue: "2"}}]}
- name: Check
  components: [Interactable, {CheckPasswordFromDigitStorersOnInteract: {passwordID: Lock, digitStorers: [/Wheels/W0, /Wheels/W1, /Wheels/W2]}}]
- name: Pick
  components:
    - Interactable
    - ActiveGameObjectByPasswordOnInteract:
        passwordID: Choice
        gameObjects: [{objects: [/A]}, {objects: [/B]}, {objects: [/C, /D]}]
- {name: A, active: false}
- {name: B, active: false}
- {name: C, active: false}
- {name: D, active: false}
)");
    const Ref<PasswordCharacterDigitStorer> first = Get<PasswordCharacterDigitStorer>("/Wheels/W0");
    std::string faces;
    // The faces are 6, 7 and 8. The first use already moves on to the second face, and the third
    // wraps round to the first.
    for (int use = 0; use < 3; ++use) {
        Await(Get<Interactable>("/Wheels/W0")->Interact({}));
        faces += first->CurrentDigitValue();
    }
    EXPECT_EQ(faces, "786");
    // A fourth use leaves the first wheel on 7. With the fixed 0 and 2 of the others the wheels
    // read 702, the code registered next.
    Await(Get<Interactable>("/Wheels/W0")->Interact({}));
    passwords->RegisterPassword("Lock", "702");
    int entered = 0;
    Get<IPasswordEnterer>("/Check")->OnPasswordEntered.Subscribe(&listener, [&] { ++entered; });
    Await(Get<Interactable>("/Check")->Interact({}));
    Await(Get<Interactable>("/Check")->Interact({}));
    // The check tells of a right code at every use, unlike the screen's event, which comes once.
    EXPECT_EQ(entered, 2) << "once per use while the wheels stay";

    // The code is an index counted from zero, so 2 picks the third group and activates both of its
    // objects.
    passwords->RegisterPassword("Choice", "2");
    Await(Get<Interactable>("/Pick")->Interact({}));
    EXPECT_TRUE(At("/C")->ActiveSelf());
    EXPECT_TRUE(At("/D")->ActiveSelf());
    EXPECT_FALSE(At("/A")->ActiveSelf());
    passwords->RegisterPassword("Choice", "x");
    Await(Get<Interactable>("/Pick")->Interact({}));
    // A is the object to look at, because text read as the number 0 would pick the first group.
    EXPECT_FALSE(At("/A")->ActiveSelf()) << "a code that is no number picks nothing";
}

} // namespace

/// A length table by difficulty: six digits on Hard, no row for Easy.
class DifficultyCodeLength final : public ByDifficultyDataProvider<int> {
public:
    COMPONENT(DifficultyCodeLength, ByDifficultyDataProvider<int>);
    // Filled on waking, so that the table is ready before a test generates a code. A difficulty
    // without a row yields a length of zero.
    void Awake() override { values = {{::Tolbarrows::Data::DifficultyMode::Hard, 6}}; }
};

} // namespace Testing
