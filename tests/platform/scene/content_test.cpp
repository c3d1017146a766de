/*
 * Loads scenes, templates and data assets from text written in the tests, and checks the objects,
 * field values and faults that come of it. The types at the top serve as material: Fixture has
 * fields of many kinds, Palette and Lampshade both implement IShade while Recipe does not, and
 * Herald raises events that carry a value. A text is given with Provide before anything asks for
 * it by name. Scenes loaded without a name are numbered within a test, Test1, Test2 and so on, so
 * a fault expected in Test2.yaml depends on one load having come before.
 */
#include "support/engine_test.h"

namespace Testing {
namespace {

/// What a data asset and a component alike can be.
class IShade : public virtual Object {
public:
    virtual float Shade() const = 0;
};

/// A data asset with a reference to another.
class Palette : public Asset, public virtual IShade {
public:
    float Shade() const override { return brightness; }
    // The fields listed here can be set from an asset's text.
    DATA_ASSET(Palette, Asset, FIELD(tint), FIELD(brightness), FIELD(next));
    Color tint;
    float brightness = 1;
    Ref<Palette> next;
};

/// A data asset that is no shade.
class Recipe : public Asset {
public:
    DATA_ASSET(Recipe, Asset);
};

// The component that implements IShade, so a Fixture's shade can be filled by a path to an object
// as well as by an asset.
class Lampshade : public Component, public virtual IShade {
public:
    COMPONENT(Lampshade, Component);
    float Shade() const override { return 0.5f; }
};

// Scene text writes these by name, as in mood: Tense; a name outside the list is a fault.
ENUM(Mood, Calm, Tense, Panic);

/// A component with one field of each common kind.
class Fixture : public Component {
public:
    // The listed fields are the keys that text may use, and another key, such as colour, is
    // reported as a fault. OPERATION lets designer events and SendOperation call Shout by its
    // name.
    COMPONENT(Fixture, Component, FIELD(count), FIELD(mood), FIELD(target), FIELD(light), FIELD(palette), FIELD(names),
              FIELD(prefab), FIELD(onUse), FIELD(mask), FIELD(limit), FIELD(shade), OPERATION(Shout));

    int count = 0;
    Mood mood = Mood::Calm;
    Ref<SceneObject> target;
    Ref<Fixture> light;
    Ref<Palette> palette;
    List<std::string> names;
    Ref<SceneObject> prefab;
    DesignerEvent onUse;
    LayerMask mask;
    // Empty until the text gives a value, which keeps not set apart from zero.
    std::optional<float> limit;
    Ref<IShade> shade;

    // A text returned here becomes a fault at the component's line, and an empty one means that
    // the values are fine.
    std::string Validate() const override { return count < 0 ? "count cannot be negative" : ""; }
    // Adds to names, so a test can see which calls came and in what order.
    void Shout(std::string text) { names.Add(text); }
};

/// Raises a text and an object to the designer's calls.
class Herald : public Component {
public:
    COMPONENT(Herald, Component, FIELD(onText), FIELD(onObject), OPERATION(Wake));

    DesignerEventOf<std::string> onText;
    DesignerEventOf<Ref<SceneObject>> onObject;
    List<std::string> woken;

    // Notes a null object as none, so a call with nothing still leaves a trace.
    void Wake(Ref<SceneObject> object) { woken.Add(object ? object->Name() : "none"); }
};

struct ContentTest : EngineTest {
    void Provide(const std::string& name, const std::string& text) { Content::Provide(name, text); }

    // Returns the message of a failed load, or an empty text when the scene loaded, in which case
    // its objects now exist. Other kinds of exception pass through and fail the test.
    std::string FaultsOf(const std::string& scene) {
        try {
            Load(scene);
        } catch (const ContentError& error) {
            return error.what();
        }
        return {};
    }
};

TEST_F(ContentTest, ReadsFieldsReferencesAndAssets) {
    // The two assets name each other. Night starts as Dusk through like, keeps its type and tint,
    // and replaces brightness and next; the ~ clears the reference that would otherwise lead back
    // to itself.
    Provide("data/test_palettes.yaml", R"(
Dusk: {type: Palette, tint: "#ff8000", next: data/test_palettes#Night}
Night: {like: data/test_palettes#Dusk, brightness: 0.25, next: ~}
)");
    // Lamp refers to objects written after it, so references must be resolved once all objects
    // exist. /Box#Fixture#2 is the second Fixture on Box, the one that +Fixture adds.
    Load(R"(
- name: Lamp
  layer: Items
  position: [1, 2, 3]
  rotation: [0, 90, 0]
  components:
    - Fixture:
        count: 3
        mood: Tense
        target: ../Box/Lid
        light: /Box#Fixture#2
        palette: data/test_palettes#Night
        names: [a, b]
        onUse: [{target: /Box, call: SetActive, argument: false}, {target: ., call: Shout, argument: hi}]
        mask: [Default, Items]
        limit: 2.5
- name: Box
  components: [Fixture, {+Fixture: {count: 9}}]
  children: [{name: Lid}]
)");
    const Ref<Fixture> lamp = Get<Fixture>("/Lamp");
    EXPECT_EQ(lamp->count, 3);
    EXPECT_EQ(lamp->mood, Mood::Tense);
    EXPECT_EQ(lamp->target, At("/Box/Lid"));
    ASSERT_TRUE(lamp->light);
    // The count of 9 is what tells the second Fixture from the first, whose count is 0.
    EXPECT_EQ(lamp->light->count, 9);
    ASSERT_TRUE(lamp->palette);
    EXPECT_FLOAT_EQ(lamp->palette->brightness, 0.25f);
    // 0x80 is 128, hence 128 / 255 for green.
    EXPECT_EQ(lamp->palette->tint, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_FALSE(lamp->palette->next);
    EXPECT_EQ(lamp->palette, Content::Load<Palette>("data/test_palettes#Night")) << "an asset is loaded once";
    EXPECT_EQ(lamp->names, (List<std::string>{"a", "b"}));
    EXPECT_TRUE(lamp->mask.Contains(Layer::Named("Items")));
    EXPECT_FALSE(lamp->mask.Contains(Layer::Named("Player")));
    EXPECT_EQ(lamp->limit, 2.5f);
    EXPECT_EQ(At("/Lamp")->GetLayer(), Layer::Named("Items"));
    EXPECT_THAT(At("/Lamp")->Position(), IsNear(Vector3(1, 2, 3), 1e-5));
    // A quarter turn about the vertical axis takes forward to the right.
    EXPECT_THAT(At("/Lamp")->Forward(), IsNear(Vectors::right, 1e-5));

    // Runs both designer calls: the first turns Box off, the second adds hi to the lamp's own
    // names. It comes last because it changes both.
    lamp->onUse();
    EXPECT_FALSE(At("/Box")->ActiveSelf());
    EXPECT_EQ(lamp->names.Last(), "hi");
}

TEST_F(ContentTest, AnInterfaceFieldTakesAComponentOrADataAssetThatImplementsIt) {
    Provide("data/test_shades.yaml", R"(
Dim: {type: Palette, brightness: 0.25}
Soup: {type: Recipe}
)");
    // The three ways to fill an interface field: the name of an asset, an asset written in place,
    // and a path to an object with a fitting component.
    Load(R"(
- {name: ByAsset, components: [{Fixture: {shade: data/test_shades#Dim}}]}
- {name: InPlace, components: [{Fixture: {shade: {type: Palette, brightness: 3}}}]}
- {name: ByPath, components: [{Fixture: {shade: ../Shade}}]}
- {name: Shade, components: [Lampshade]}
)");
    ASSERT_TRUE(Get<Fixture>("/ByAsset")->shade);
    EXPECT_EQ(Get<Fixture>("/ByAsset")->shade.Get(), Content::Load<Palette>("data/test_shades#Dim").Get());
    ASSERT_TRUE(Get<Fixture>("/InPlace")->shade);
    EXPECT_FLOAT_EQ(Get<Fixture>("/InPlace")->shade->Shade(), 3);
    EXPECT_EQ(Get<Fixture>("/ByPath")->shade.Get(), Get<Lampshade>("/Shade").Get()) << "a path names a component";

    const std::string faults = FaultsOf(R"(- name: A
  components:
    - Fixture: {shade: data/test_shades#Soup}
    - +Fixture: {shade: data/test_shades#Bright}
    - +Fixture: {shade: {brightness: 2}}
    - +Fixture: {shade: Lamp/Shade}
    - +Fixture: {palette: data/test_shades#Soup}
)");
    // One load reports all five faults, so the pieces are sought in a single text. IShade is
    // sought apart from the words before it, so it does not matter what is printed between them.
    for (const char* expected : {"Test2.yaml:3: data/test_shades#Soup is no ", "IShade\n", "Test2.yaml:4: ",
                                 "there is no asset Bright in data/test_shades", "Test2.yaml:5: name the type",
                                 "Test2.yaml:6: there is no object at Lamp/Shade nor a data asset",
                                 "Test2.yaml:7: data/test_shades#Soup is no "})
        EXPECT_THAT(faults, testing::HasSubstr(expected));
}

TEST_F(ContentTest, TemplatesNestWithParametersOverridesAndRemovals) {
    // Count and target are parameters with the defaults 1 and ~, while the Bulb's count of 5 is
    // fixed and can be changed just by an override.
    Provide("templates/test/lamp.yaml", R"(
params: {count: 1, target: ~}
name: Lamp
components:
  - Fixture: {count: $count, target: $target}
children:
  - name: Bulb
    components: [{Fixture: {count: 5, target: /}}]
)");
    // Uses the first template twice: as its own root with a count of 2, and as a child named
    // Second with a count of 3.
    Provide("templates/test/double_lamp.yaml", R"(
template: test/lamp
with: {count: 2}
children: [{name: Second, template: test/lamp, with: {count: 3}}]
)");
    // Porch gives no parameters, so the count of 2 from double_lamp stands. Its Fixture entry sets
    // the mood on the component that the template made, and the overrides reach children by their
    // path from the template's root.
    Load(R"(
- name: Switch
- name: Porch
  template: test/double_lamp
  with: {}
  components: [{Fixture: {mood: Panic}}]
  overrides:
    Bulb: {position: [0, 1, 0], components: [{Fixture: {count: 7}}]}
    Second/Bulb: {remove: [Fixture]}
- name: Hall
  template: test/lamp
  with: {target: /Switch}
)");
    const Ref<Fixture> porch = Get<Fixture>("/Porch");
    EXPECT_EQ(porch->count, 2);
    EXPECT_EQ(porch->mood, Mood::Panic);
    EXPECT_FALSE(porch->target) << "a parameter of ~ leaves the field as it is";
    // The override changes the count from 5 to 7 and leaves the target that the template set.
    EXPECT_EQ(Get<Fixture>("/Porch/Bulb")->count, 7);
    EXPECT_EQ(Get<Fixture>("/Porch/Bulb")->target, At("/Porch")) << "/ in a template is its root";
    EXPECT_THAT(At("/Porch/Bulb")->LocalPosition(), IsNear(Vector3(0, 1, 0), 1e-6));
    EXPECT_EQ(Get<Fixture>("/Porch/Second")->count, 3);
    EXPECT_FALSE(At("/Porch/Second/Bulb")->Find<Fixture>());
    EXPECT_EQ(Get<Fixture>("/Hall")->target, At("/Switch"))
        << "a value given to a template is read where it is written";
    // The Bulb's / was written inside the template, so it is Hall, although /Switch given from the
    // scene was found in the scene.
    EXPECT_EQ(Get<Fixture>("/Hall/Bulb")->target, At("/Hall"));
}

TEST_F(ContentTest, ACopyRemapsItsInnerReferences) {
    Load(R"(
- name: Outside
- name: Original
  components: [{Fixture: {target: Child, light: Child#Fixture, palette: {type: Palette, brightness: 3}}}]
  children:
    - {name: Child, components: [{Fixture: {target: /Outside, count: 4}}]}
)");
    // References to objects inside the copied tree move to their copies, and those to objects
    // outside stay as they were.
    const Ref<SceneObject> copy = Instantiate(At("/Original"));
    const Ref<Fixture> fixture = copy->Require<Fixture>();
    EXPECT_EQ(fixture->target, copy->FindChild("Child"));
    EXPECT_EQ(fixture->light, copy->FindChild("Child")->Find<Fixture>());
    EXPECT_EQ(fixture->palette, Get<Fixture>("/Original")->palette) << "assets are shared";
    EXPECT_FLOAT_EQ(fixture->palette->brightness, 3);
    EXPECT_EQ(copy->FindChild("Child")->Require<Fixture>()->target, At("/Outside"));
    EXPECT_EQ(copy->FindChild("Child")->Require<Fixture>()->count, 4);

    Provide("templates/test/crate.yaml", "components: [{Fixture: {count: 6}}]");
    // The template has no name key, so the object is called after the last part of the template's
    // path.
    const Ref<SceneObject> crate = Instantiate(Content::Template("test/crate"));
    EXPECT_EQ(crate->Name(), "crate");
    EXPECT_EQ(crate->Require<Fixture>()->count, 6);
    EXPECT_TRUE(crate->ActiveInHierarchy());
    EXPECT_FALSE(Content::Template("test/crate")->ActiveInHierarchy()) << "a template's original never wakes";
}

TEST_F(ContentTest, AnAssetWrittenInPlaceLivesAsLongAsTheObjectsBuiltOrCopiedWithIt) {
    // This inner asset belongs to a named asset's file, unlike those that the scene below writes
    // into its objects.
    Provide("data/test_chain.yaml", "First: {type: Palette, next: {type: Palette, brightness: 2}}");
    // Base stays loaded when Level goes, and gives the copy a place to outlive its original.
    Load("- name: Keeper", "Base");
    Load(R"(
- {name: Lamp, components: [{Fixture: {palette: data/test_chain#First}}]}
- {name: Shade, components: [{Fixture: {shade: {type: Palette, brightness: 4}}}]}
- {name: Doomed, components: [{Fixture: {shade: {type: Palette, brightness: 5}}}]}
)",
         "Level");
    // These references do not keep the assets alive. They turn false once nothing else holds the
    // asset, which is how the test watches its lifetime.
    const Ref<Palette> inFile = Content::Load<Palette>("data/test_chain#First")->next;
    const Ref<IShade> shade = Get<Fixture>("/Shade")->shade;
    const Ref<IShade> doomed = Get<Fixture>("/Doomed")->shade;
    // A copy kept in another scene holds the asset on after its original has gone.
    const Ref<SceneObject> copy = Instantiate(At("/Shade"));
    // Without the move the copy would go with Level, and the asset with both.
    copy->MoveToScene(Scenes::Get("Base"));
    At("/Doomed")->Destroy();
    // Frames are run after each Destroy and after the unload, before the references are checked,
    // so that the removal has been carried out.
    RunFrames();
    EXPECT_FALSE(doomed) << "an object's own asset goes with it";
    ASSERT_TRUE(shade);

    Await(Scenes::Unload("Level"));
    RunFrames();
    ASSERT_TRUE(shade) << "the copy shares the asset";
    EXPECT_FLOAT_EQ(copy->Require<Fixture>()->shade->Shade(), 4);
    // The copy was the last holder of the asset, as its original went with Level.
    copy->Destroy();
    RunFrames();
    EXPECT_FALSE(shade) << "nothing of the level holds it any longer";
    ASSERT_TRUE(inFile) << "an asset written in place in a named asset's file is kept with it";
    EXPECT_FLOAT_EQ(inFile->brightness, 2);
}

TEST_F(ContentTest, EveryFaultIsReportedAtItsLineInOneRun) {
    // A template that names itself must end in a fault and not in endless nesting.
    Provide("templates/test/loop.yaml", "template: test/loop");
    const std::string faults = FaultsOf(R"(- name: A
  components:
    - NoSuchComponent
    - Fixture: {count: many, colour: red}
    - Fixture: {mood: Angry, target: /Nowhere, palette: data/missing#X}
- name: B
  template: test/loop
- name: C
  template: ../../outside
  unknownKey: 1
- name: D
  components: [{Fixture: {count: -1}}]
)");
    for (const char* expected :
         {"Test1.yaml:3: there is no component type NoSuchComponent", "Test1.yaml:4: ", "Fixture has no field colour",
          "Test1.yaml:5: ", "Angry", "there is no object at /Nowhere", "data/missing", "test/loop.yaml uses itself",
          "leaves the content folder", "Test1.yaml:10: an object has no key unknownKey",
          "Test1.yaml:12: count cannot be negative"})
        EXPECT_THAT(faults, testing::HasSubstr(expected));
    // Even the objects without faults of their own are not kept, so a failed load leaves no
    // half-built scene.
    EXPECT_FALSE(Scenes::Get("Test1")) << "a faulty scene changes nothing";

    // This is the second load of the test, hence Test2. Broken YAML is reported in the same form
    // as a wrong value.
    EXPECT_THAT(FaultsOf("- name: [unclosed"), testing::HasSubstr("Test2.yaml:1:"));
    EXPECT_THROW(LoadScene("NoSuchScene"), ContentError);
}

TEST_F(ContentTest, AliasesWithinAliasesDuplicateKeysAndBytesThatAreNotUtf8AreFaultsAtTheirLine) {
    // Nine levels of ten aliases each stand for a thousand million nodes in a few hundred bytes.
    std::string bomb = "- name: Bomb\n  components: []\n  extra:\n    a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
    // Level 1 adds a1 as a list of ten *a0, level 2 adds a2 as ten *a1, and so on. The four spaces
    // put each beside a0 under extra, and the last copy closes the list.
    for (int level = 1; level <= 9; ++level) {
        const std::string before = "*a" + std::to_string(level - 1);
        bomb += "    a" + std::to_string(level) + ": &a" + std::to_string(level) + " [";
        for (int copy = 0; copy < 10; ++copy)
            bomb += before + (copy < 9 ? ", " : "]\n");
    }
    const std::vector<std::pair<std::string, std::string>> cases{
        {bomb, ": too many nodes through aliases"},
        {"- name: Lamp\n  components: [Fixture]\n  name: Lantern\n", "yaml:3: the key name is written twice"},
        {"- name: Lamp\n- name: \"caf\xe9\"\n", "yaml:2: the text is not UTF-8"},
        {"- name: Lamp\n- name: \"\xed\xa0\x80\"\n", "yaml:2: the text is not UTF-8"},
    };
    for (const auto& [text, expected] : cases) {
        const std::string faults = FaultsOf(text);
        EXPECT_THAT(faults, testing::HasSubstr(expected)) << text.substr(0, 40);
        // A message that starts with ?: would have no file name where the place belongs.
        EXPECT_FALSE(faults.starts_with("?:")) << faults;
    }
    // The bytes c3 a9 are the proper UTF-8 form of the letter that failed above as a single byte.
    EXPECT_THAT(FaultsOf("- name: Lamp\n  components: [{Fixture: {names: [caf\xc3\xa9]}}]\n"), testing::IsEmpty())
        << "real UTF-8 is welcome";

    // The checker reads texts files too, which are maps of keys to texts.
    Provide("texts/English/listed.yaml", "- hello\n- goodbye\n");
    const std::vector<std::string> checked = Content::Check();
    EXPECT_THAT(checked, testing::Contains(testing::StartsWith("texts/English/listed.yaml:1: a texts file is a map")));
    for (const std::string& fault : checked)
        EXPECT_FALSE(fault.starts_with("?:")) << fault;
}

TEST_F(ContentTest, OperationsAreCalledByName) {
    Load("- {name: Caller, components: [Fixture]}");
    const Ref<SceneObject> caller = At("/Caller");
    // Shout belongs to the Fixture and SetActive to the object itself, and both are found by name.
    // The argument is given as text, so false is turned into a bool for SetActive.
    EXPECT_TRUE(SendOperation(*caller, "Shout", "one"));
    EXPECT_TRUE(SendOperation(*caller, "SetActive", "false"));
    EXPECT_FALSE(caller->ActiveSelf());
    // An unknown name returns false and does not throw.
    EXPECT_FALSE(SendOperation(*caller, "NoSuchOperation"));
    EXPECT_EQ(caller->Require<Fixture>()->names, (List<std::string>{"one"}));
}

TEST_F(ContentTest, ACallWithoutAnArgumentReceivesTheTextOrObjectThatItsEventRaises) {
    // The first onText call has no argument and takes the raised text, while the second keeps its
    // own. Wake takes an object, but Shout takes a text, so the last onObject call does not fit
    // its event.
    Load(R"(
- name: Herald
  components:
    - Fixture
    - Herald:
        onText: [{target: ., call: Shout}, {target: ., call: Shout, argument: own}]
        onObject: [{target: ., call: Wake}, {target: ., call: Wake}, {target: ., call: Shout}]
- {name: Gate}
)");
    const Ref<Herald> herald = Get<Herald>("/Herald");
    List<std::string> heard;
    herald->onText.Subscribe(&listener, [&](const std::string& text) { heard.Add(text); });
    herald->onText("raised");
    EXPECT_EQ(Get<Fixture>("/Herald")->names, (List<std::string>{"raised", "own"}));
    EXPECT_EQ(heard, (List<std::string>{"raised"})) << "the subscribers in code hear the value too";

    herald->onObject(At("/Gate"));
    // A null object is still passed on: Wake runs twice more and notes none each time.
    herald->onObject(nullptr);
    EXPECT_EQ(herald->woken, (List<std::string>{"Gate", "Gate", "none", "none"}));
    const std::vector<std::string> errors = TakeErrors();
    // The misfit Shout is refused once for each of the two raises, and both Wake calls still run.
    ASSERT_EQ(errors.size(), 2u) << "an object handed to an operation that takes text is refused each time";
    EXPECT_THAT(errors[0], testing::HasSubstr("Takes a text, not the object /Gate"));
    // Still the two texts from onText, so the refused calls added nothing.
    EXPECT_EQ(Get<Fixture>("/Herald")->names.Count(), 2);

    EXPECT_THROW(SendOperation(*At("/Herald"), "Wake", "/Gate"), std::invalid_argument)
        << "a designer's text names no object";
}

} // namespace
} // namespace Testing
