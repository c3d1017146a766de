/*
 * Runs the animation platform through small scenes and checks the poses, events and signals that
 * come out. The fixture provides a glTF model, clips, a controller and an override set as text;
 * tests add scenes that name them, step time by frames and read the objects back. Sixty frames
 * make a second, so the frame counts stand for exact clip times. Recording components take the
 * calls that clips, sequences and markers send, and their lists are compared in order, so a lost,
 * repeated or misplaced call shows up. Content is provided first, because loading a scene resolves
 * the names written in it.
 */
#include "support/engine_test.h"

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/animation/constraints.h"
#include "platform/animation/path_cart.h"
#include "platform/animation/sequence.h"
#include "platform/storage/crypto.h"

#include <cstring>
#include <numbers>

namespace Testing {
namespace {

/// Writes down the names that animation events and designer calls send it.
class EventLog final : public Component {
public:
    // Note is registered as an operation because clips and signal reactions call it by name from
    // YAML, with the written argument as its text.
    COMPONENT(EventLog, Component, OPERATION(Note));
    List<std::string> notes;
    void Note(std::string text) { notes.Add(text); }
    int Count(std::string_view text) const { return static_cast<int>(std::ranges::count(notes, std::string(text))); }
};

/// Writes down every marker fired at its object, with its kind and parameter.
class MarkerLog final : public Component, public virtual ISignalMarkerReceiver {
public:
    COMPONENT(MarkerLog, Component);
    List<std::string> markers;
    // Takes the parameter from the field that belongs to the marker's kind. Int adds 1000 and Bool
    // writes yes or no, so a marker written as 7 is logged as 1007: that proves the typed value
    // arrived and not just the text. Kinds without a branch keep the text, and a SceneObject
    // marker without an object is logged as none.
    void OnNotify(const SignalMarker& marker) override {
        std::string parameter = marker.text;
        if (marker.kind == SignalKind::Int)
            parameter = std::to_string(marker.intValue + 1000);
        else if (marker.kind == SignalKind::Bool)
            parameter = marker.boolValue ? "yes" : "no";
        else if (marker.kind == SignalKind::SceneObject)
            parameter = marker.object ? marker.object->Path() : "none";
        markers.Add(marker.signal->AssetName() + " " + ToString(marker.kind) + " " + parameter);
    }
};

/// Stands in for a mesh renderer with two blend shapes.
class TestBlendShapes final : public Component, public IBlendShapes {
public:
    COMPONENT(TestBlendShapes, Component);
    float weights[2]{};
    // An unknown name gives -1, which SetBlendShapeWeight drops along with every other index
    // outside the two weights, so a wrong index cannot write past the array.
    int BlendShapeIndex(std::string_view name) const override { return name == "Smile" ? 0 : name == "Blink" ? 1 : -1; }
    void SetBlendShapeWeight(int index, float weight) override {
        if (index >= 0 && index < 2)
            weights[index] = weight;
    }
};

/// A glTF model as a modelling tool would write it: an armature of two bones with a skin, a face with blend shapes,
/// and one animation that moves all three. Its keys are in glTF's right-handed space.
std::string HeroGltf() {
    // Appends four float arrays to one buffer, then writes JSON whose buffer views point into it.
    // The views start at bytes 0, 8, 32 and 64, and the buffer is 80 bytes long. When values are
    // added or removed, the byte lengths given to view and the accessor counts have to change with
    // them. The doubled braces are Format's escape for a literal brace.
    std::string data;
    // Returns the offset at which the new values begin, so it is read before anything is appended.
    const auto floats = [&](std::initializer_list<float> values) {
        const std::size_t offset = data.size();
        for (const float value : values) {
            char bytes[4];
            std::memcpy(bytes, &value, 4);
            data.append(bytes, 4);
        }
        return offset;
    };
    // Both the sine and the cosine of 45 degrees, which makes the quaternion (0, half, 0, half) a
    // turn of 90 degrees about Y.
    const float half = std::numbers::sqrt2_v<float> / 2;
    const std::size_t times = floats({0, 1});
    const std::size_t moves = floats({0, 0, 0, 0, 0, 1});
    const std::size_t turns = floats({0, 0, 0, 1, 0, half, 0, half});
    // Two weights per key, key after key: (0, 0) at 0 s and (1, 0.5) at 1 s. That is why this
    // accessor counts 4 scalars while the one for times counts 2.
    const std::size_t shapes = floats({0, 0, 1, 0.5f});
    const auto view = [](std::size_t offset, std::size_t length) {
        return Format(R"({{"buffer": 0, "byteOffset": {0}, "byteLength": {1}}})", offset, length);
    };
    // Channels address nodes by their place in the list: 1 is Hips, 2 is Spine and 3 is Face. The
    // buffer must be finished by now, since its length and its base64 text both go into this JSON.
    return Format(R"({{
  "asset": {{"version": "2.0"}},
  "scene": 0,
  "scenes": [{{"nodes": [0, 3]}}],
  "nodes": [
    {{"name": "Armature", "children": [1]}},
    {{"name": "Hips", "children": [2]}},
    {{"name": "Spine"}},
    {{"name": "Face"}}
  ],
  "skins": [{{"joints": [1, 2], "skeleton": 1}}],
  "buffers": [{{"byteLength": {0}, "uri": "data:application/octet-stream;base64,{1}"}}],
  "bufferViews": [{2}, {3}, {4}, {5}],
  "accessors": [
    {{"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]}},
    {{"bufferView": 1, "componentType": 5126, "count": 2, "type": "VEC3"}},
    {{"bufferView": 2, "componentType": 5126, "count": 2, "type": "VEC4"}},
    {{"bufferView": 3, "componentType": 5126, "count": 4, "type": "SCALAR"}}
  ],
  "animations": [{{
    "name": "Wave",
    "samplers": [{{"input": 0, "output": 1}}, {{"input": 0, "output": 2}}, {{"input": 0, "output": 3}}],
    "channels": [
      {{"sampler": 0, "target": {{"node": 1, "path": "translation"}}}},
      {{"sampler": 1, "target": {{"node": 2, "path": "rotation"}}}},
      {{"sampler": 2, "target": {{"node": 3, "path": "weights"}}}}
    ]
  }}]
}})",
                  data.size(), Crypto::ToBase64(data), view(times, 8), view(moves, 24), view(turns, 32),
                  view(shapes, 16));
}

// GoogleTest builds a new fixture for each test, so this content is provided again before every
// test body, and a test may provide more of its own.
struct AnimationTest : EngineTest {
    AnimationTest() {
        Content::Provide("models/test/hero.gltf", HeroGltf());
        // Each clip leaves a mark that can be told apart on the one Leaf object. Closed holds yaw
        // at 0, so any yaw seen during a fade comes from the other clip; Open turns by 90 degrees
        // and OpenWide by 120; Walk and Run move x by 1 and 3; Lift holds y at 2. Open has events
        // at its start, its end and between them, to cover both edges.
        Content::Provide("anim/test_clips.yaml", R"(
Closed: {type: AnimationClip, loop: true, length: 1, curves: [{path: Leaf, property: rotation.y, curve: [[0, 0], [1, 0]]}], events: [{time: 0.5, operation: Note, argument: closed}]}
Open:
  type: AnimationClip
  curves: [{path: Leaf, property: rotation.y, curve: [[0, 0], [1, 90]]}]
  events: [{time: 0, operation: Note, argument: open-start}, {time: 0.25, operation: Note, argument: open-quarter}, {time: 1, operation: Note, argument: open-end}]
OpenWide: {type: AnimationClip, curves: [{path: Leaf, property: rotation.y, curve: [[0, 0], [1, 120]]}]}
Walk: {type: AnimationClip, loop: true, curves: [{path: Leaf, property: position.x, curve: [[0, 0], [1, 1]]}]}
Run: {type: AnimationClip, loop: true, curves: [{path: Leaf, property: position.x, curve: [[0, 0], [1, 3]]}]}
Lift: {type: AnimationClip, curves: [{path: Leaf, property: position.y, curve: [[0, 2], [1, 2]]}]}
)");
        // The change from Closed to Opening fades for 0.5 s, while the one from Any cuts to Move
        // at once. Move blends Walk at Speed 0 with Run at Speed 1. The Lift layer has half
        // weight, so its constant y of 2 should show as 1.
        Content::Provide("anim/test_controller.yaml", R"(
type: AnimatorController
parameters: [{name: Open, type: Bool}, {name: Kick, type: Trigger}, {name: Speed, type: Float}]
layers:
  - name: Base
    states:
      - {name: Closed, clip: anim/test_clips#Closed}
      - {name: Opening, clip: anim/test_clips#Open}
      - {name: Move, blendParameter: Speed, blend: [{clip: anim/test_clips#Walk, threshold: 0}, {clip: anim/test_clips#Run, threshold: 1}]}
    transitions:
      - {from: Closed, to: Opening, conditions: [{parameter: Open}], duration: 0.5}
      - {from: Any, to: Move, conditions: [{parameter: Kick}], duration: 0}
  - name: Lift
    weight: 0.5
    states: [{name: Up, clip: anim/test_clips#Lift}]
)");
        Content::Provide("anim/test_overrides.yaml", R"(
type: AnimationOverrides
controller: anim/test_controller
clips: [{original: anim/test_clips#Open, replacement: anim/test_clips#OpenWide}]
)");
    }

    // Folds the yaw from 0 to 360 into -180 to 180. A leaf a hair short of zero then reads as
    // -0.01 and not 359.99, so comparisons near zero hold.
    float LeafYaw(std::string_view door = "/Door") const {
        const float yaw = At(std::string(door) + "/Leaf")->LocalEulerAngles().y;
        return yaw > 180 ? yaw - 360 : yaw;
    }
};

TEST_F(AnimationTest, AGltfClipPosesTheBonesAndBlendShapesOfAModelInOurSpace) {
    Load(R"(
- name: Hero
  components: [{ClipPlayer: {clip: models/test/hero.gltf#Wave, playAutomatically: false}}]
  children:
    - name: Armature
      children: [{name: Hips, children: [{name: Spine}]}]
    - name: Face
      components: [TestBlendShapes]
)");
    Get<ClipPlayer>("/Hero")->Play();
    // Half a second into a clip of one second, every channel is half way: Hips at z 0.5, Spine
    // turned by 45 of its 90 degrees, the weights at half of 1 and half of 0.5.
    RunFrames(30);
    EXPECT_THAT(At("/Hero/Armature/Hips")->LocalPosition(), IsNear(Vector3(0, 0, 0.5f), 1e-3))
        << "our models are written with X mirrored, and their Z is ours";
    // Mirroring X reverses the sense of a turn about Y. The turn that takes +Z to +X in glTF takes
    // +Z to -X here, and so takes back, which is -Z, to +X. At 45 degrees back therefore lands on
    // (sin 45, 0, -cos 45).
    EXPECT_THAT(
        At("/Hero/Armature/Hips/Spine")->LocalRotation() * Vectors::back,
        IsNear(Vector3(std::sin(0.25f * std::numbers::pi_v<float>), 0, -std::cos(0.25f * std::numbers::pi_v<float>)),
               1e-3))
        << "half of a turn that takes glTF's +Z to +X";
    const Ref<TestBlendShapes> face = Get<TestBlendShapes>("/Hero/Face");
    EXPECT_NEAR(face->weights[0], 0.5f, 1e-3);
    EXPECT_NEAR(face->weights[1], 0.25f, 1e-3);

    RunFrames(60);
    EXPECT_FALSE(Get<ClipPlayer>("/Hero")->IsPlaying());
    EXPECT_TRUE(Get<ClipPlayer>("/Hero")->PlayNamed("Wave")) << "a model's clip is known by its animation's name";
    // No frame has run since PlayNamed, so this still reads the pose in which the first playback
    // ended, the full turn of 90 degrees.
    EXPECT_THAT(At("/Hero/Armature/Hips/Spine")->LocalRotation() * Vectors::back, IsNear(Vectors::right, 1e-3));
    EXPECT_FLOAT_EQ(Content::Load<AnimationClip>("models/test/hero.gltf#Wave")->Length(), 1);
}

TEST_F(AnimationTest, AClipMayTakeAModelsKeysAndAddEventsOfItsOwn) {
    // This clip states no curves and no length; both come from the model, whose last key is at 1
    // s. The second event sits exactly on that end, where it must still be sent.
    Content::Provide("anim/test_keyed.yaml", R"(
type: AnimationClip
keysFrom: models/test/hero.gltf#Wave
events: [{time: 0.5, operation: Note, argument: half}, {time: 1, operation: Note, argument: end}]
)");
    Load(R"(
- name: Hero
  components: [{ClipPlayer: {clip: anim/test_keyed, playAutomatically: false}}, EventLog]
  children:
    - name: Armature
      children: [{name: Hips, children: [{name: Spine}]}]
    - name: Face
      components: [TestBlendShapes]
)");
    EXPECT_FLOAT_EQ(Content::Load<AnimationClip>("anim/test_keyed")->Length(), 1) << "the model's length";
    Get<ClipPlayer>("/Hero")->Play();
    RunFrames(30);
    EXPECT_THAT(At("/Hero/Armature/Hips")->LocalPosition(), IsNear(Vector3(0, 0, 0.5f), 1e-3)) << "the model's keys";
    // Goes on to 1.5 s, past the end, so that an event sent twice would also show in the list.
    RunFrames(60);
    EXPECT_EQ(Get<EventLog>("/Hero")->notes, (List<std::string>{"half", "end"}));
}

TEST_F(AnimationTest, AModelThatIsMissingDamagedOrWithoutTheClipIsAFaultNamingIt) {
    Content::Provide("models/test/broken.gltf", "{ not json");
    for (const std::string clip :
         {"models/test/absent.gltf", "models/test/broken.gltf", "models/test/hero.gltf#Dance"}) {
        try {
            Load(Format(R"(
- name: Hero
  components: [{{ClipPlayer: {{clip: {0}}}}}]
)",
                        clip));
            ADD_FAILURE() << clip << " was accepted";
        } catch (const ContentError& error) {
            // The part after # names an animation inside the file, so only the path is looked for.
            // Without a # find returns npos, and substr then keeps the whole string.
            EXPECT_THAT(error.what(), testing::HasSubstr(clip.substr(0, clip.find('#'))));
            EXPECT_THAT(error.what(), testing::HasSubstr(":3:"));
        }
    }
}

// The clips of one file share a reading of it within a frame; a file that changed meanwhile is read again.
TEST_F(AnimationTest, ClipsOfAModelFileAreReadFromItsBytesAsTheyAreNow) {
    std::string renamed = HeroGltf();
    // The quotes are part of the search, so it cannot match inside the base64 text, which never
    // holds a quote. The six characters replaced are the name with both its quotes.
    renamed.replace(renamed.find("\"Wave\""), 6, "\"Bow\"");
    Content::Provide("models/test/changing.gltf", HeroGltf());
    EXPECT_FLOAT_EQ(Content::Load<AnimationClip>("models/test/changing.gltf#Wave")->Length(), 1);
    // No frame runs between the two versions. A reading kept for the whole frame without looking
    // at the bytes would still hold Wave, and the load of Bow below would fail.
    Content::Provide("models/test/changing.gltf", renamed);
    EXPECT_FLOAT_EQ(Content::Load<AnimationClip>("models/test/changing.gltf#Bow")->Length(), 1);
    EXPECT_THROW(Content::Load<AnimationClip>("models/test/changing.gltf#Stretch"), ContentError);
}

TEST_F(AnimationTest, AnAnimatorCrossFadesBlendsLayersAndSendsEachEventOnce) {
    Load(R"(
- name: Door
  components: [{Animator: {controller: anim/test_controller}}, EventLog]
  children: [{name: Leaf}]
)");
    const Ref<Animator> animator = Get<Animator>("/Door");
    const Ref<EventLog> log = Get<EventLog>("/Door");
    // Closed loops every second with its event at 0.5, so by 1.2 s it has been sent once and is
    // next due at 1.5.
    Run(1.2f);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    EXPECT_EQ(log->Count("closed"), 1);
    EXPECT_NEAR(At("/Door/Leaf")->LocalPosition().y, 1, 1e-4) << "the second layer lays its pose over at half weight";

    animator->SetBool("Open", true);
    RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Opening") << "the state is the new one once the fade begins";
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 1);
    EXPECT_TRUE(animator->IsInTransition());
    // The frame before this one began the fade with the new clip at time 0, so 15 more put it at
    // 0.25 s. Open is then at 22.5 degrees, and half way through a fade of 0.5 s from yaw 0 that
    // gives 11.25.
    RunFrames(15);
    EXPECT_NEAR(LeafYaw(), 0.5f * 22.5f, 0.5f) << "a quarter into the clip, half way through the fade";
    Run(2);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(LeafYaw(), 90, 1e-3);
    // The fade began at 1.2 s and lasts 0.5 s. Closed reaches its next event at 1.5 s, 0.3 s into
    // the fade and just after open-quarter at 0.25 s. Once the fade is over Closed sends nothing
    // more, though it would have looped again during the two seconds run.
    EXPECT_EQ(log->notes, (List<std::string>{"closed", "open-start", "open-quarter", "closed", "open-end"}))
        << "the state fading out still sends its own";

    animator->SetFloat("Speed", 0.5f);
    animator->SetTrigger("Kick");
    RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Move");
    EXPECT_FALSE(animator->GetBool("Kick")) << "a transition uses up its trigger";
    RunFrames(29);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.02f);
    // At Speed 0.5 the blend weighs Walk and Run equally, so x moves at (1 + 3) / 2 = 2 a second,
    // and both clips are one second long.
    EXPECT_NEAR(At("/Door/Leaf")->LocalPosition().x, 2 * animator->NormalizedTime(), 1e-3)
        << "half of Walk's metre a second and of Run's three";
    // The last two arguments are the damping time and the step. No frames run here: the calls
    // alone carry the value from 0.5 towards 1, over one second's worth of steps, ten times the
    // damping time.
    for (int frame = 0; frame < 60; ++frame)
        animator->SetFloat("Speed", 1, 0.1f, Time::fixedDeltaTime);
    EXPECT_NEAR(animator->GetFloat("Speed"), 1, 0.01f);

    animator->SetOverrides(Content::Load<AnimationOverrides>("anim/test_overrides"));
    // The state's name changes with the call itself, before any frame runs, while the pose needs
    // frames to follow. The run of 1.5 s outlasts both the fade and the clip.
    animator->CrossFadeInFixedTime("Opening", 0.2f);
    EXPECT_EQ(animator->CurrentStateName(), "Opening");
    Run(1.5f);
    EXPECT_NEAR(LeafYaw(), 120, 1e-3) << "the override set plays its own clip in the state";
    animator->Play("Closed");
    // One frame is enough to pose Closed. Open was never set back to false, so the transition to
    // Opening can start again, and a longer run here could let the leaf turn.
    RunFrames(1);
    EXPECT_NEAR(LeafYaw(), 0, 1e-3);
    EXPECT_FALSE(animator->HasState("Dancing"));
}

TEST_F(AnimationTest, ASequenceSendsItsSignalsWhileTheGameIsPaused) {
    // Builds a silent mono WAV in place and calls the lambda at once. 24000 bytes at 96000 bytes a
    // second last 0.25 s, so the Voice clip sounds from 0.25 to 0.5. The RIFF size is the data
    // plus the 36 header bytes that follow the size field.
    Content::Provide("sounds/test/line.wav", [] {
        std::string wav = "RIFF";
        const auto put = [&](std::uint32_t value, int size) {
            for (int byte = 0; byte < size; ++byte)
                wav.push_back(static_cast<char>((value >> (8 * byte)) & 0xff));
        };
        put(36 + 24000, 4);
        wav += "WAVEfmt ";
        for (const auto [value, size] : std::initializer_list<std::pair<std::uint32_t, int>>{
                 {16, 4}, {1, 2}, {1, 2}, {48000, 4}, {96000, 4}, {2, 2}, {16, 2}})
            put(value, size);
        wav += "data";
        put(24000, 4);
        wav.append(24000, '\0');
        return wav;
    }());
    Content::Provide("anim/test_signals.yaml", "Show: {type: SignalAsset}\nHide: {type: SignalAsset}\n");
    Content::Provide("anim/test_other_signals.yaml", "Show: {type: SignalAsset}\n");
    // No duration is written, so it follows from the content: the door's clip and the lamp end at
    // 1 s and the voice at 0.5, which leaves the Hide signal at 1.5 as the latest moment.
    Content::Provide("anim/test_sequence.yaml", R"(
type: Sequence
tracks:
  - {name: Door, type: Animation, clips: [{start: 0, animation: anim/test_clips#Open}]}
  - {name: Lamp, type: Activation, clips: [{start: 0.5, duration: 0.5}]}
  - {name: Voice, type: Audio, clips: [{start: 0.25, audio: sounds/test/line.wav}]}
  - name: Subtitles
    type: Signal
    signals: [{time: 0.1, signal: anim/test_signals#Show, value: line_01}, {time: 1.5, signal: anim/test_signals#Hide}]
)");
    // Both reactions listen for an asset called Show, but from different files. Matching by name
    // alone would run the second one too and note wrong.
    Load(R"(
- name: Hud
  components:
    - EventLog
    - SignalReceiver:
        reactions:
          - {signal: anim/test_signals#Show, reaction: [{target: ., call: Note, argument: shown}]}
          - {signal: anim/test_other_signals#Show, reaction: [{target: ., call: Note, argument: wrong}]}
- name: Cutscene
  components:
    - SequenceDirector: {sequence: anim/test_sequence, clock: UnscaledGameTime, wrap: None, bindings: [{track: Subtitles, target: /Hud}]}
  children:
    - {name: Door, children: [{name: Leaf}]}
    - {name: Lamp, active: false}
)");
    const Ref<SequenceDirector> director = Get<SequenceDirector>("/Cutscene");
    List<std::string> values;
    Get<SignalReceiver>("/Hud")->OnSignal.Subscribe(
        &listener, [&](Ref<SignalAsset> signal, std::string value) { values.Add(signal->AssetName() + ":" + value); });
    int stopped = 0;
    director->OnStopped.Subscribe(&listener, [&] { ++stopped; });
    EXPECT_FLOAT_EQ(director->Duration(), 1.5f);

    Time::SetScale(0);
    director->Play();
    // Five frames reach 0.083 s, short of the signal at 0.1 s; the sixth reaches it.
    RunFrames(5);
    EXPECT_TRUE(values.Empty());
    RunFrames(1);
    EXPECT_EQ(values, (List<std::string>{"Show:line_01"}));
    EXPECT_EQ(Get<EventLog>("/Hud")->notes, (List<std::string>{"shown"})) << "signals are matched by asset";
    RunFrames(10);
    EXPECT_EQ(Audio::Voices().Count(), 1);
    // Frame 31, or 0.517 s: the lamp's clip began at 0.5, and the door has turned by 31/60 of its
    // 90 degrees.
    RunFrames(15);
    EXPECT_TRUE(At("/Cutscene/Lamp")->ActiveSelf());
    EXPECT_NEAR(LeafYaw("/Cutscene/Door"), 90 * 31 / 60.0f, 0.5f);
    RunFrames(30);
    EXPECT_FALSE(At("/Cutscene/Lamp")->ActiveSelf());
    Run(1);
    EXPECT_EQ(values, (List<std::string>{"Show:line_01", "Hide:"}));
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(Audio::Voices().Empty());

    director->SetClock(DirectorClock::GameTime);
    director->Play();
    Run(1);
    EXPECT_FLOAT_EQ(director->Time(), 0) << "game time stands still in a pause";
    // SetTime poses the door without a frame having run. 1.2 s is past the end of the door's clip,
    // which holds its last value of 90.
    director->SetTime(1.2f);
    EXPECT_NEAR(LeafYaw("/Cutscene/Door"), 90, 1e-3);
    Time::SetScale(1);
    // Runs from 1.2 to 1.7 s, past the end. Only Hide at 1.5 is sent, the third value in all; Show
    // at 0.1 was jumped over.
    RunFrames(30);
    EXPECT_EQ(values.Count(), 3) << "a jump sends nothing it skips, and time then runs on";
    EXPECT_FALSE(director->IsPlaying());
}

TEST_F(AnimationTest, MarkersCarryTheirKindsParameterToEachComponentOfTheBoundObjectThatTakesMarkers) {
    Content::Provide("anim/test_signals.yaml", "Cue: {type: SignalAsset}\n");
    // The quoted 7 and true are text in YAML, and the marker's kind decides what they are read as.
    // The object values cover an absolute path to an inactive object, a name relative to the
    // director's object, and a path that leads nowhere.
    Content::Provide("anim/test_markers.yaml", R"(
type: Sequence
tracks:
  - name: Cues
    type: Signal
    signals:
      - {time: 0.1, signal: anim/test_signals#Cue, value: plain}
      - {time: 0.2, signal: anim/test_signals#Cue, kind: String, value: EngineerSeen}
      - {time: 0.3, signal: anim/test_signals#Cue, kind: Int, value: "7"}
      - {time: 0.4, signal: anim/test_signals#Cue, kind: Bool, value: "true"}
      - {time: 0.5, signal: anim/test_signals#Cue, kind: SceneObject, value: /Stage/Figure}
      - {time: 0.6, signal: anim/test_signals#Cue, kind: SceneObject, value: Prop}
      - {time: 0.7, signal: anim/test_signals#Cue, kind: SceneObject, value: /Stage/Nobody}
)");
    Load(R"(
- name: Hud
  components: [MarkerLog, SignalReceiver, +MarkerLog]
- name: Stage
  components: [{SequenceDirector: {sequence: anim/test_markers, bindings: [{track: Cues, target: /Hud}], playOnAwake: true}}]
  children: [{name: Figure, active: false}, {name: Prop}]
)");
    List<std::string> values;
    Get<SignalReceiver>("/Hud")->OnSignal.Subscribe(&listener,
                                                    [&](Ref<SignalAsset>, std::string value) { values.Add(value); });
    Run(1);
    const List<std::string> expected{
        "Cue Plain plain",     "Cue String EngineerSeen",       "Cue Int 1007",
        "Cue Bool yes",        "Cue SceneObject /Stage/Figure", "Cue SceneObject /Stage/Prop",
        "Cue SceneObject none"};
    const List<Ref<MarkerLog>> logs = At("/Hud")->FindAll<MarkerLog>();
    ASSERT_EQ(logs.Count(), 2);
    EXPECT_EQ(logs[0]->markers, expected);
    EXPECT_EQ(logs[1]->markers, expected) << "every component that takes markers gets each one";
    EXPECT_EQ(values,
              (List<std::string>{"plain", "EngineerSeen", "7", "true", "/Stage/Figure", "Prop", "/Stage/Nobody"}))
        << "the plain receiver goes on hearing every marker with its value as written";
    // A path that finds nothing is logged as one error when the marker is sent, and the marker
    // still goes out without an object. The malformed values below, such as maybe for a Bool,
    // already fail when the sequence is loaded.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("names /Stage/Nobody")));

    for (const auto& [kind, value] : {std::pair{"Bool", "maybe"}, {"Int", "seven"}, {"SceneObject", "\"\""}}) {
        const std::string name = std::string("anim/test_bad_") + kind;
        Content::Provide(name + ".yaml", Format("type: Sequence\ntracks: [{{name: Cues, type: Signal, signals: "
                                                "[{{signal: anim/test_signals#Cue, kind: {0}, value: {1}}}]}}]\n",
                                                kind, value));
        EXPECT_THROW(Content::Load<Sequence>(name), ContentError) << kind;
    }
}

TEST_F(AnimationTest, ASequenceHoldsLoopsOrStopsAtItsEnd) {
    Content::Provide("anim/test_signals.yaml", "Tick: {type: SignalAsset}\n");
    Content::Provide("anim/test_short.yaml", R"(
type: Sequence
duration: 1
tracks: [{name: Ticks, type: Signal, signals: [{time: 0.5, signal: anim/test_signals#Tick}]}]
)");
    struct Case {
        const char* wrap;
        bool playing;
        float time;
        int ticks;
    };
    // 96 frames are 1.6 s against a duration of 1 s. Hold stays at 1 with one tick; Loop wraps to
    // 0.6 and ticks at 0.5 and again at 1.5; None stops, goes back to 0 and has ticked once.
    for (const Case& wrapCase : {Case{"Hold", true, 1, 1}, Case{"Loop", true, 0.6f, 2}, Case{"None", false, 0, 1}}) {
        Load(Format(R"(
- name: Player{0}
  components: [{{SequenceDirector: {{sequence: anim/test_short, wrap: {0}, playOnAwake: true}}}}, SignalReceiver]
)",
                    wrapCase.wrap));
        const Ref<SequenceDirector> director = Get<SequenceDirector>(std::string("/Player") + wrapCase.wrap);
        int ticks = 0;
        Get<SignalReceiver>(std::string("/Player") + wrapCase.wrap)->OnSignal.Subscribe(&listener, [&] { ++ticks; });
        // Starts the count from a known time, since playOnAwake has the director playing already.
        director->SetTime(0);
        RunFrames(96);
        EXPECT_EQ(director->IsPlaying(), wrapCase.playing) << wrapCase.wrap;
        EXPECT_NEAR(director->Time(), wrapCase.time, 1e-3) << wrapCase.wrap;
        EXPECT_EQ(ticks, wrapCase.ticks) << wrapCase.wrap;
        // The handler captures this iteration's ticks by reference, so the receiver must be gone
        // before the variable is. The extra frame lets the destruction take effect.
        director->Owner().Destroy();
        RunFrames(1);
    }
}

TEST_F(AnimationTest, ATransformTrackMovesItsObjectThroughShotsAndHoldsTheLastPose) {
    Content::Provide("anim/test_shots.yaml", R"(
type: Sequence
tracks:
  - name: Camera
    type: Transform
    clips:
      - {start: 0.5, duration: 1, from: {position: [0, 2, 0]}, to: {position: [4, 2, 0], rotation: [0, 90, 0]}, ease: Linear}
      - {start: 1.5, duration: 1, from: {position: [10, 1, 10], rotation: [30, 0, 0]}}
)");
    Load(R"(
- name: Cutscene
  components: [{SequenceDirector: {sequence: anim/test_shots, clock: Manual}}]
  children: [{name: Camera, position: [-1, -1, -1]}]
)");
    const Ref<SequenceDirector> director = Get<SequenceDirector>("/Cutscene");
    const Ref<SceneObject> camera = At("/Cutscene/Camera");
    director->Play();
    struct Moment {
        float time;
        Vector3 position;
        float yaw, pitch;
    };
    // Before the first shot the object stays; the first moves along its ease; the cut lands on the second at once,
    // which stands still; after the end its pose holds.
    for (const Moment& moment :
         {Moment{0.2f, {-1, -1, -1}, 0, 0}, Moment{0.5f, {0, 2, 0}, 0, 0}, Moment{1, {2, 2, 0}, 45, 0},
          Moment{1.5f, {10, 1, 10}, 0, 30}, Moment{2.5f, {10, 1, 10}, 0, 30}}) {
        // With the Manual clock time moves only by this call. At 1 s the first shot, which runs
        // from 0.5 to 1.5, is half done: x is 2 of 4 and yaw 45 of 90.
        director->SetTime(moment.time);
        EXPECT_THAT(camera->LocalPosition(), IsNear(moment.position, 1e-4)) << moment.time;
        EXPECT_NEAR(camera->LocalEulerAngles().y, moment.yaw, 0.01f) << moment.time;
        EXPECT_NEAR(camera->LocalEulerAngles().x, moment.pitch, 0.01f) << moment.time;
    }
    EXPECT_FLOAT_EQ(director->Duration(), 2.5f);

    SequenceTrack endless;
    endless.name = "Camera";
    endless.type = SequenceTrackType::Transform;
    // A default clip carries no duration, and a Transform track has no animation or sound to take
    // one from, so Validate has to report it.
    endless.clips.Add(SequenceClip{});
    Sequence sequence;
    sequence.tracks.Add(endless);
    EXPECT_THAT(sequence.Validate(), testing::HasSubstr("without a duration"));
}

TEST_F(AnimationTest, CartsRidePathsAndConstraintsFollowWhatTheyAreGiven) {
    Load(R"(
- name: Track
  position: [0, 0, 10]
  components: [{SmoothPath: {waypoints: [[0, 0, 0], [10, 0, 0]]}}]
- name: Cart
  components: [{PathCart: {path: /Track}}]
- name: Hand
  position: [1, 2, 3]
  rotation: [0, 90, 0]
- name: Cup
  components: [{ParentConstraint: {sources: [{source: /Hand, positionOffset: [0, 0, 1]}]}}]
- name: Head
  components: [{HeadLookAt: {maxAngle: 30, blendTime: 0.25}}]
- name: Far
  position: [10, 0, 10]
)");
    Get<PathCart>("/Cart")->speed = 5;
    // At speed 5 the cart is 5 along the path after a second. The waypoints are relative to Track,
    // which stands at z 10. Two more seconds would make 15, beyond the path's length of 10.
    Run(1);
    EXPECT_THAT(At("/Cart")->Position(), IsNear(Vector3(5, 0, 10), 1e-3));
    EXPECT_THAT(At("/Cart")->Forward(), IsNear(Vectors::right, 1e-3));
    Run(2);
    EXPECT_THAT(At("/Cart")->Position(), IsNear(Vector3(10, 0, 10), 1e-3)) << "it stops at the end of an open path";
    // Hand's yaw of 90 degrees turns the offset (0, 0, 1) into (1, 0, 0), which is added to Hand's
    // position (1, 2, 3).
    EXPECT_THAT(At("/Cup")->Position(), IsNear(Vector3(2, 2, 3), 1e-4));
    EXPECT_THAT(At("/Cup")->Forward(), IsNear(Vectors::right, 1e-4));
    At("/Hand")->SetPosition({0, 0, 0});
    RunFrames(1);
    EXPECT_THAT(At("/Cup")->Position(), IsNear(Vector3(1, 0, 0), 1e-4));

    const Ref<HeadLookAt> head = Get<HeadLookAt>("/Head");
    head->SetTarget(At("/Far"));
    // 6 frames are 0.1 s of a blend time of 0.25 s, so the weight should be near 0.4.
    RunFrames(6);
    EXPECT_GT(head->CurrentWeight(), 0.3f);
    EXPECT_LT(head->CurrentWeight(), 0.5f);
    Run(0.5f);
    // Far lies 45 degrees to the right, beyond the limit of 30. The angle has no sign, so the
    // check of x after it makes sure the head turned to the right side.
    EXPECT_NEAR(Maths::Angle(At("/Head")->Forward(), Vectors::forward), 30, 0.1f) << "no further than its limit";
    EXPECT_GT(At("/Head")->Forward().x, 0);
    head->ClearTarget();
    Run(0.5f);
    EXPECT_THAT(At("/Head")->Forward(), IsNear(Vectors::forward, 1e-4)) << "an unanimated head turns back";
}

} // namespace
} // namespace Testing
