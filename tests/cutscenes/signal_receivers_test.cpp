/*
 * Plays a short sequence whose signal markers reach two receivers, and reads the result from
 * active flags, a checkable event and the notes of a logging component. A marker passes two
 * filters: its kind picks the receiver and its asset picks the pairs, whose calls then get the
 * marker's value or their own fixed argument. The scene is written as YAML, so the order of the
 * pairs there is part of what is checked. Content has to be provided before the load, because the
 * director plays on awake.
 */
#include "cutscenes/reactions.h"
#include "cutscenes/signal_receivers.h"
#include "state/events/checkable_events.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

namespace Cutscenes = ::Tolbarrows::Game::Cutscenes;

/// Writes down what the signal receivers' events hand it.
class CallLog final : public Component {
public:
    COMPONENT(CallLog, Component, OPERATION(Note));
    List<std::string> notes;
    void Note(std::string text) { notes.Add(text); }
};

class SignalBindings final : public Installer {
public:
    COMPONENT(SignalBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
    }
};

TEST(SignalEmitters, AMarkerIsAnEmitterOnlyOfItsOwnKind) {
    SignalMarker marker{nullptr, SignalKind::String, "EngineerSeen"};
    ASSERT_TRUE(Cutscenes::SignalEmitterWithString::From(marker));
    EXPECT_EQ(Cutscenes::SignalEmitterWithString::From(marker)->parameter, "EngineerSeen");
    EXPECT_FALSE(Cutscenes::SignalEmitterWithSceneObject::From(marker));
    // The text "EngineerSeen" stays in the marker, so the string emitter refuses it for its kind
    // and not for want of a value.
    marker.kind = SignalKind::Int;
    marker.intValue = 3;
    EXPECT_FALSE(Cutscenes::SignalEmitterWithString::From(marker)) << "an int marker is no string marker";
    EXPECT_EQ(Cutscenes::SignalReceiverWithBool::SignalEmitterWithInt::From(marker)->parameter, 3);
}

class SignalReceiversTest : public EngineTest {};

TEST_F(SignalReceiversTest, EachReceiverPassesTheParameterOfItsKindToEveryPairOfTheMarkersOwnAsset) {
    Content::Provide("data/test_cues.yaml", "Show: {type: SignalAsset}\nSeen: {type: SignalAsset}\n");
    // Has a signal named Seen like the first file, so a match by name alone would mix the two up.
    Content::Provide("data/test_other_cues.yaml", "Seen: {type: SignalAsset}\n");
    Content::Provide("data/test_glimpse.yaml", R"(
type: Sequence
tracks:
  - name: Cues
    type: Signal
    signals:
      - {time: 0.1, signal: data/test_cues#Show, kind: SceneObject, value: /TheEngineer/Figure}
      - {time: 0.2, signal: data/test_cues#Seen, kind: String, value: EngineerSeen}
      - {time: 0.3, signal: data/test_cues#Seen, kind: Int, value: "2"}
      - {time: 0.4, signal: data/test_cues#Seen, value: plain}
      - {time: 0.5, signal: data/test_cues#Show, kind: String, value: /TheEngineer/Lamp}
      - {time: 0.6, signal: data/test_other_cues#Seen, kind: String, value: Elsewhere}
)");
    // Figure and Lamp start inactive, so finding one active later means that a call reached it.
    Load(R"(
- {name: Bindings, components: [SignalBindings]}
- name: TheEngineer
  components: [{SequenceDirector: {sequence: data/test_glimpse, playOnAwake: true}}]
  children:
    - {name: Figure, active: false}
    - {name: Lamp, active: false}
    - name: Cues
      components:
        - CutsceneEventsReceiver
        - CallLog
        - SignalReceiverWithSceneObject:
            signalAssetEventPairs:
              - {signalAsset: data/test_cues#Show, events: [{target: .#CutsceneEventsReceiver, call: ActiveObject}]}
              - {signalAsset: data/test_cues#Seen, events: [{target: .#CallLog, call: Note, argument: object}]}
        - SignalReceiverWithString:
            signalAssetEventPairs:
              - {signalAsset: data/test_cues#Seen, events: [{target: .#CutsceneEventsReceiver, call: AchieveCheckableEvent}]}
              - {signalAsset: data/test_cues#Seen, events: [{target: .#CallLog, call: Note}, {target: .#CallLog, call: Note, argument: second}]}
              - {signalAsset: data/test_other_cues#Seen, events: [{target: .#CallLog, call: Note}]}
)");
    const Ref<ICheckableSimpleEvent> seen = Resolve<ICheckableEventsProvider>()->GetCheckableEvent("EngineerSeen");
    List<std::string> order;
    // Subscribed before the first frame runs; the list would show a second achievement as a second
    // entry.
    seen->OnAchieve.Subscribe(&listener, [&] { order.Add("achieved"); });

    // Nine frames have to end between the markers at 0.1 s and 0.2 s, and the three further ones
    // past 0.2 s. Another frame length in the harness would need other counts here.
    RunFrames(9);
    EXPECT_TRUE(At("/TheEngineer/Figure")->ActiveSelf()) << "the scene-object marker shows the figure";
    EXPECT_FALSE(seen->Achieved());
    RunFrames(3);
    EXPECT_TRUE(seen->Achieved()) << "the string marker achieves the event it names";
    EXPECT_EQ(Get<CallLog>("/TheEngineer/Cues")->notes, (List<std::string>{"EngineerSeen", "second"}))
        << "both pairs of the asset, in their order, and a call without an argument gets the parameter";

    // Carries the sequence past its last marker at 0.6 s, so the remaining four markers have had
    // their turn.
    Run(1);
    EXPECT_FALSE(At("/TheEngineer/Lamp")->ActiveSelf()) << "a string marker is nothing to the scene-object receiver";
    EXPECT_EQ(Get<CallLog>("/TheEngineer/Cues")->notes, (List<std::string>{"EngineerSeen", "second", "Elsewhere"}))
        << "int and plain markers reach neither receiver, and an asset of the same name is another signal";
    EXPECT_EQ(order, (List<std::string>{"achieved"}));
    // Elsewhere was noted by the log, but the pair that achieves events listens to the other asset
    // and so never got the name.
    EXPECT_FALSE(Resolve<ICheckableEventsProvider>()->GetCheckableEvent("Elsewhere")->Achieved());
}

} // namespace
} // namespace Testing
