/*
 * Checks how component fields of many types are read from YAML and printed as JSON. The fixture's
 * `Read` stores a text as a content file, parses it into a field that starts with a chosen value,
 * and keeps the faults of that read in `faults`, which the tests inspect afterwards. `RoundTrip`
 * feeds the output of `Print` back through `Read`, so it relies on that JSON being readable as
 * YAML. The last two tests go through a whole scene load, where faults arrive together in one
 * `ContentError`.
 */
#include "platform/scene/content_node.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

// `Normal` is 1 and `Loud` jumps to 5, which leaves 2 to 4 without names; the test that reads "3"
// depends on this gap.
ENUM(Loudness, Quiet, Normal, Loud = 5);

// The initialisers and the order of the `FIELD` list are both spelled out in the JSON that
// `AComponentReadsItsFieldsFromAScene` expects, so a change to either must be made there too.
struct FieldTypesSample : Component {
    COMPONENT(FieldTypesSample, Component, FIELD(flag), FIELD(count), FIELD(ratio), FIELD(label), FIELD(offset),
              FIELD(turn), FIELD(tint), FIELD(fade), FIELD(layer), FIELD(mask), FIELD(loudness));

    bool flag = false;
    int count = 1;
    float ratio = 0.5f;
    std::string label = "none";
    Vector3 offset{1, 2, 3};
    Quaternion turn = Maths::FromEuler({0, 90, 0});
    Color tint = Colors::white;
    Curve fade = Curve::Linear(0, 1, 2, 0);
    Layer layer;
    LayerMask mask = LayerMask::Named({"Default", "Doors"});
    Loudness loudness = Loudness::Normal;
};

/// Reads values from YAML text as a content file gives them, with the faults that they cause.
class FieldTypesTest : public EngineTest {
protected:
    // `field` is both the value before the read and the result. A test of a rejected text passes
    // something recognisable and expects it back unchanged; a test of an accepted one can pass a
    // different value to prove that the read wrote to it.
    template <class T>
    T Read(const std::string& yaml, T field = {}) {
        const std::string name = Format("fields/value{0}.yaml", ++files);
        Content::Provide(name, yaml);
        const ContentFaults collected;
        FieldType<T>::Read(field, ContentValue(ParsedFile(name), nullptr, nullptr));
        // Replaces the earlier list instead of adding to it, so `faults` describes the latest read
        // alone.
        faults = collected.All();
        return field;
    }

    /// Reads back what `Print` writes.
    template <class T>
    T RoundTrip(const T& field) {
        T read = Read<T>(FieldType<T>::Print(field));
        EXPECT_EQ(faults, std::vector<std::string>()) << FieldType<T>::Print(field);
        return read;
    }

    std::vector<std::string> faults;
    int files = 0;
};

TEST_F(FieldTypesTest, ReadsValuesAsDesignersWriteThem) {
    EXPECT_TRUE(Read<bool>("true"));
    EXPECT_FALSE(Read<bool>("false", true));
    EXPECT_EQ(Read<int>("-42"), -42);
    // This is 2^53 + 1, which a double cannot hold; going through one would give 9007199254740992.
    EXPECT_EQ(Read<std::int64_t>("9007199254740993"), 9007199254740993);
    EXPECT_EQ(Read<float>("1.5e2"), 150);
    EXPECT_EQ(Read<float>("-.inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Read<double>("0.1"), 0.1);
    EXPECT_EQ(Read<std::string>("'#not a comment'"), "#not a comment");
    // `~` is null in YAML: it empties the text instead of keeping "something".
    EXPECT_EQ(Read<std::string>("~", "something"), "");
    EXPECT_EQ(Read<Vector3>("[1, 2.5, -3]"), Vector3(1, 2.5f, -3));
    EXPECT_EQ(Read<Vector3>("2"), Vector3(2));
    EXPECT_EQ(Read<Vector2>("[4, 5]"), Vector2(4, 5));
    EXPECT_EQ(Read<Vector4>("[1, 2, 3, 4]"), Vector4(1, 2, 3, 4));
    // The three numbers are degrees about x, y and z. 90 about y turns forward to the right; 30
    // about x tips it down, to y = -sin 30 = -0.5 and z = cos 30 = 0.866.
    EXPECT_THAT(Read<Quaternion>("[0, 90, 0]") * Vectors::forward, IsNear(Vectors::right, 1e-5));
    EXPECT_THAT(Read<Quaternion>("[30, 0, 0]") * Vectors::forward, IsNear(Vector3(0, -0.5f, 0.8660254f), 1e-5));
    // Pairs of hex digits are divided by 255: cc is 204, so 204 / 255 = 0.8, and 88 is 136.
    // Without a fourth pair, alpha is 1.
    EXPECT_EQ(Read<Color>("'#ffcc88'"), (Color{1, 0.8f, 136 / 255.0f, 1}));
    EXPECT_EQ(Read<Color>("'#FFCC8880'"), (Color{1, 0.8f, 136 / 255.0f, 128 / 255.0f}));
    EXPECT_EQ(Read<Color>("[1, 0.8, 0.5, 0.25]"), (Color{1, 0.8f, 0.5f, 0.25f}));
    EXPECT_EQ(Read<Color>("[1, 0.8, 0.5]"), (Color{1, 0.8f, 0.5f, 1}));
    EXPECT_EQ(Read<Layer>("Doors"), Layer::Named("Doors"));
    EXPECT_EQ(Read<LayerMask>("[Default, Doors]"), LayerMask::Named({"Default", "Doors"}));
    EXPECT_EQ(Read<LayerMask>("[]", LayerMask::All()), LayerMask());
    EXPECT_EQ(Read<LayerMask>("all"), LayerMask::All());
    EXPECT_EQ(Read<LayerMask>("{except: [HUD, UI]}"), ~LayerMask::Named({"HUD", "UI"}));
    EXPECT_EQ(Read<Loudness>("Loud"), Loudness::Loud);
    EXPECT_EQ(Read<Loudness>("3"), static_cast<Loudness>(3)) << "a value without a name is read as its number";
    EXPECT_EQ(faults, std::vector<std::string>());
}

TEST_F(FieldTypesTest, CurveKeysOfTwoNumbersLieOnStraightLines) {
    const Curve lines = Read<Curve>("[[0, 0], [1, 2], [3, 2]]");
    ASSERT_EQ(lines.keys.size(), 3u);
    // The slope from (0, 0) to (1, 2) is 2, so time 0.25 gives 0.5. Time 9 lies past the last key
    // and gets that key's value, 2.
    EXPECT_FLOAT_EQ(lines.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(lines.Evaluate(2), 2);
    EXPECT_FLOAT_EQ(lines.Evaluate(9), 2);

    // A key with slopes of its own shapes the pieces beside it.
    const Curve smooth = Read<Curve>("[[0, 0, 0, 0], [1, 1, 0, 0], [2, 0]]");
    // Both slopes of this piece are 0, so it follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 =
    // 0.15625, where a straight line would give 0.25.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smooth.keys[2].inSlope, -1);
    EXPECT_TRUE(Read<Curve>("[]", Curve::Linear(0, 0, 1, 1)).keys.empty());
    EXPECT_EQ(faults, std::vector<std::string>());
}

TEST_F(FieldTypesTest, AWrongValueIsReportedAtItsLineAndLeavesTheField) {
    // Looks at the latest read, so it must directly follow the `Read` it judges. A failing
    // `ASSERT_EQ` leaves just this lambda: `faults[0]` is not touched on an empty list, and the
    // test itself goes on.
    const auto expectFault = [&](const std::string& fault) {
        ASSERT_EQ(faults.size(), 1u) << fault;
        EXPECT_THAT(faults[0], testing::MatchesRegex("fields/value[0-9]+\\.yaml:[0-9]+: .*"));
        EXPECT_THAT(faults[0], testing::HasSubstr(fault));
    };
    EXPECT_TRUE(Read<bool>("yes", true));
    expectFault("expected true or false, not 'yes'");
    EXPECT_EQ(Read<int>("4.5", 7), 7);
    expectFault("expected a whole number, not '4.5'");
    // Written as a whole number but beyond the range of a 32-bit int, so it is refused, not
    // wrapped or clamped.
    EXPECT_EQ(Read<int>("99999999999", 7), 7);
    expectFault("expected a whole number");
    EXPECT_EQ(Read<float>("[1]", 2.0f), 2);
    expectFault("expected a number, not a list of 1 item");
    EXPECT_EQ(Read<std::string>("{a: 1}", "kept"), "kept");
    expectFault("expected a text, not a map");
    EXPECT_EQ(Read<Vector3>("[1, 2]", Vector3(9)), Vector3(9));
    expectFault("expected a number or a list of 3 numbers, not a list of 2 items");
    EXPECT_EQ(Read<Vector3>("[1,\n  x,\n  3]", Vector3(9)), Vector3(9));
    expectFault(":2: expected a number, not 'x'");
    EXPECT_EQ(Read<Color>("'#ffcc8'", Colors::red), Colors::red);
    expectFault("expected a colour");
    EXPECT_EQ(Read<Color>("'#ffcc8g'", Colors::red), Colors::red);
    expectFault("not '#ffcc8g'");
    EXPECT_EQ(Read<Color>("[1, 1]", Colors::red), Colors::red);
    expectFault("expected a colour");
    EXPECT_EQ(Read<Curve>("[[1, 0], [0, 1]]", Curve::Linear(0, 0, 1, 1)).keys.size(), 2u);
    expectFault("the keys of a curve must be in order of time");
    EXPECT_EQ(Read<Curve>("[[0, 0, 1]]").keys.size(), 0u);
    expectFault("expected a key [time, value] or [time, value, inSlope, outSlope], not a list of 3 items");
    EXPECT_EQ(Read<Layer>("Cellar", Layer{4}), Layer{4});
    expectFault("expected a layer of the project (Default, Player,");
    EXPECT_EQ(Read<LayerMask>("[Default,\n Cellar]", LayerMask{5}), LayerMask{5});
    expectFault(":2: 'Cellar' is not a layer of the project");
    EXPECT_EQ(Read<LayerMask>("{only: [HUD]}", LayerMask{5}), LayerMask{5});
    expectFault("expected a list of layers, all, or {except: [layers]}, not a map");
    EXPECT_EQ(Read<LayerMask>("Doors", LayerMask{5}), LayerMask{5});
    expectFault("not 'Doors'");
    Read<Loudness>("Deafening");
    expectFault("expected a Loudness (Quiet, Normal, Loud), not 'Deafening'");
}

TEST_F(FieldTypesTest, PrintsJsonThatReadsBackTheSame) {
    EXPECT_EQ(FieldType<bool>::Print(true), "true");
    EXPECT_EQ(FieldType<float>::Print(0.1f), "0.1");
    EXPECT_EQ(FieldType<float>::Print(std::nanf("")), "null");
    EXPECT_EQ(FieldType<std::string>::Print("say \"hi\"\\\n\x01"), R"("say \"hi\"\\\n\u0001")");
    EXPECT_EQ(FieldType<Vector3>::Print({1, 2.5f, -3}), "[1, 2.5, -3]");
    EXPECT_EQ(FieldType<Quaternion>::Print(Maths::FromEuler({10, 200, 350})), "[10, 200, 350]");
    // 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex.
    EXPECT_EQ(FieldType<Color>::Print({1, 0.8f, 0.5f, 0.5f}), R"("#ffcc8080")");
    EXPECT_EQ(FieldType<Curve>::Print(Curve::Linear(0, 0, 1, 2)), "[[0, 0, 2, 2], [1, 2, 2, 2]]");
    EXPECT_EQ(FieldType<Layer>::Print(Layer::Named("Doors")), R"("Doors")");
    EXPECT_EQ(FieldType<LayerMask>::Print(LayerMask::Named({"HUD", "Default"})), R"(["Default", "HUD"])");
    EXPECT_EQ(FieldType<LayerMask>::Print(LayerMask::All()), R"("all")");
    EXPECT_EQ(FieldType<Loudness>::Print(Loudness::Loud), R"("Loud")");
    EXPECT_EQ(FieldType<Loudness>::Name(), "Loudness(Quiet, Normal, Loud)");

    EXPECT_EQ(RoundTrip(std::string("a \"quoted\"\tline\n")), "a \"quoted\"\tline\n");
    EXPECT_EQ(RoundTrip(1.0f / 3), 1.0f / 3);
    EXPECT_EQ(RoundTrip(std::int64_t{-9007199254740993}), -9007199254740993);
    EXPECT_EQ(RoundTrip(Vector4(0.1f, -2, 1e-7f, 3e8f)), Vector4(0.1f, -2, 1e-7f, 3e8f));
    // These channels are 51, 102, 153 and 204 out of 255, so two hex digits lose nothing. A
    // channel of 0.5 would come back as 128 / 255.
    EXPECT_EQ(RoundTrip(Color{0.2f, 0.4f, 0.6f, 0.8f}), (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    const Quaternion turn = Maths::FromEuler({80, 45, 270});
    EXPECT_LT(Maths::Angle(RoundTrip(turn), turn), 0.01f);
    const Curve curve{{{0, 1, 0.5f, -2}, {1.5f, 3, 4, 0}}};
    const Curve read = RoundTrip(curve);
    ASSERT_EQ(read.keys.size(), 2u);
    EXPECT_EQ(read.keys[1].time, 1.5f);
    EXPECT_EQ(read.keys[0].outSlope, -2);
    EXPECT_EQ(RoundTrip(LayerMask::Named({"Player", "UI"})), LayerMask::Named({"Player", "UI"}));
    EXPECT_EQ(RoundTrip(LayerMask::All()), LayerMask::All());
}

TEST_F(FieldTypesTest, AComponentReadsItsFieldsFromAScene) {
    Load(R"(
- name: Written
  components:
    - FieldTypesSample:
        flag: true
        count: 12
        ratio: 0.25
        label: Cellar door
        offset: 0.5
        turn: [0, -90, 0]
        tint: "#00000080"
        fade: [[0, 0], [1, 1]]
        layer: Doors
        mask: {except: [Default]}
        loudness: Loud
- name: Defaults
  components: [FieldTypesSample]
)");
    const Ref<FieldTypesSample> written = Get<FieldTypesSample>("/Written");
    EXPECT_TRUE(written->flag);
    EXPECT_EQ(written->count, 12);
    EXPECT_EQ(written->ratio, 0.25f);
    EXPECT_EQ(written->label, "Cellar door");
    EXPECT_EQ(written->offset, Vector3(0.5f));
    EXPECT_THAT(written->turn * Vectors::forward, IsNear(Vectors::left, 1e-5));
    EXPECT_EQ(written->tint, (Color{0, 0, 0, 128 / 255.0f}));
    EXPECT_FLOAT_EQ(written->fade.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(written->layer, Layer::Named("Doors"));
    EXPECT_FALSE(written->mask.Contains(Layer::Named("Default")));
    EXPECT_TRUE(written->mask.Contains(Layer::Named("UI")));
    EXPECT_EQ(written->loudness, Loudness::Loud);

    // The scene gives this object no field values, so the initialisers are what gets printed. The
    // slope of `fade` is (0 - 1) / 2 = -0.5 at both keys.
    Ref<FieldTypesSample> defaults = Get<FieldTypesSample>("/Defaults");
    EXPECT_EQ(Members(*defaults).Print(),
              R"({"enabled": true, "flag": false, "count": 1, "ratio": 0.5, "label": "none", "offset": [1, 2, 3], )"
              R"("turn": [0, 90, 0], "tint": "#ffffffff", "fade": [[0, 1, -0.5, -0.5], [2, 0, -0.5, -0.5]], )"
              R"("layer": "Default", "mask": ["Default", "Doors"], "loudness": "Normal"})");
}

TEST_F(FieldTypesTest, ALoadReportsEveryWrongValue) {
    try {
        Load(R"(
- name: Wrong
  components:
    - FieldTypesSample:
        count: many
        offset: [1, 2]
        loudness: Deafening
)");
        FAIL() << "the load succeeded";
    } catch (const ContentError& error) {
        const std::string text = error.what();
        EXPECT_THAT(text, testing::HasSubstr(".yaml:5: expected a whole number, not 'many'"));
        EXPECT_THAT(text, testing::HasSubstr(".yaml:6: expected a number or a list of 3 numbers"));
        EXPECT_THAT(text, testing::HasSubstr(".yaml:7: expected a Loudness (Quiet, Normal, Loud)"));
    }
}

} // namespace
} // namespace Testing
