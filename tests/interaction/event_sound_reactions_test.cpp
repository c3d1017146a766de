/*
 * Drives a single lever through reactions placed beside its Interactable and checks what they do
 * to named events and to the reported noises. The fixture loads a scene text with its own
 * installer; a test appends reaction lines, so they become further components of the lever.
 * Interacting with the lever runs them, and the outcome is read from the resolved event providers,
 * from log lines counted by Logged, and from the entries NoiseLog kept. LoadLever has to come
 * first, because it fills the container and sets both references the tests use.
 */
#include "app/services/cancellation.h"
#include "app/services/time_adapter.h"
#include "interaction/api/interactable_component.h"
#include "interaction/reactions/event_sound_reactions.h"
#include "state/events/checkable_events.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

/// The noises reported, with where they were reported.
class NoiseLog final : public Service, public virtual INoiseManager {
public:
    std::vector<std::pair<NoiseIntensity, Vector3>> noises;
    bool SilentMode() const override { return false; }
    void SetSilentMode(bool) override {}
    void AddNoise(Vector3 position, NoiseIntensity intensity, float) override {
        // Silence leaves no entry, so the size of the list is the number of audible reports.
        if (intensity != NoiseIntensity::Silence)
            noises.emplace_back(intensity, position);
    }
    // Forwards to the three-argument form, so both ways of reporting pass the same Silence filter
    // and add at most one entry.
    void AddNoise(Vector3 position, NoiseIntensity intensity) override { AddNoise(position, intensity, 0); }
    void SetToSilence() override {}
};

} // namespace

/// The services of the reactions, with the text-carrying events that the game's own binding offers too.
class ReactionTestInstaller final : public Installer {
    Ref<SceneObject> audioProvider;

public:
    COMPONENT(ReactionTestInstaller, Installer, FIELD(audioProvider));
    void InstallBindings(Container& container) override {
        container.Bind<IAudioProvider>().FromTemplate(audioProvider);
        container.Bind<INoiseManager>().To<NoiseLog>();
        container.Bind<ITimeAdapter>().To<BasicTimeAdapter>();
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>().Eager();
        // A binding of its own, apart from the plain provider above: the test that collects words
        // resolves exactly this interface.
        container.Bind<ICheckableTypedEventsProvider<std::string>>().To<CheckableTypedEventsProvider<std::string>>();
    }
};

namespace {

class EventSoundReactionsTest : public EngineTest {
protected:
    Ref<ICheckableEventsProvider> events;
    Ref<Interactable> lever;

    // The text is glued straight behind the Interactable entry, so its first line must carry that
    // list's indentation. A later line that starts with a dash in the first column ends the lever
    // and opens another object, as Spot does.
    void LoadLever(const std::string& reactions) {
        Load(R"(
- {name: Audio, active: false, components: [MixerAudioProvider]}
- {name: Installers, components: [ReactionTestInstaller: {audioProvider: /Audio}]}
- name: Lever
  position: [1, 2, 3]
  components:
    - BoxCollider: {size: 0.3}
    - Interactable
)" + reactions);
        events = Resolve<ICheckableEventsProvider>();
        lever = Get<Interactable>("/Lever");
    }
    std::vector<std::pair<NoiseIntensity, Vector3>>& Noises() {
        // The cast is to a reference, so a different noise manager would throw std::bad_cast here
        // instead of giving a null pointer.
        return dynamic_cast<NoiseLog&>(*Resolve<INoiseManager>()).noises;
    }
};

TEST_F(EventSoundReactionsTest, EventsAreAchievedAndFailedOnceUnlessToldOtherwise) {
    // The second entry of a type already listed for the lever carries a leading plus, which is how
    // one object gets the same reaction twice with different fields.
    LoadLever(R"(    - AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Once}
    - +AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Always, achieveEventJustOnce: false}
    - FailCheckableEventOnInteract: {eventToFailOnInteractName: Never}
    - +FailCheckableEventOnInteract: {eventToFailOnInteractName: Anyway, failEventJustOnce: false}
    - FailCheckableEventListOnInteract: {eventsToFailOnInteract: [Listed, Listed]}
    - AchieveStringCheckableEventOnInteract: {checkableEventName: Word, stringToSend: moor}
)");
    std::vector<std::string> words;
    Resolve<ICheckableTypedEventsProvider<std::string>>()->GetCheckableEvent("Word")->OnAchieve.Subscribe(
        &listener, [&](const std::string& word) { words.push_back(word); });
    EXPECT_TRUE(Await(lever->Interact({})));
    EXPECT_TRUE(Await(lever->Interact({})));
    // Two uses tell the settings apart. Once is achieved on the first use and left alone on the
    // second, while Always is logged both times. Never has not been achieved, and with the default
    // once-setting its failure is not logged at all; Anyway fails on both uses. Listed stands
    // twice in the list, so two uses log 2 x 2 = 4 failures.
    EXPECT_EQ(Logged("Achieved event: Once"), 1);
    EXPECT_EQ(Logged("Achieved event: Always"), 2);
    EXPECT_EQ(Logged("Failed event: Never"), 0);
    EXPECT_EQ(Logged("Failed event: Anyway"), 2);
    EXPECT_EQ(Logged("Failed event: Listed"), 4);
    EXPECT_EQ(words, (std::vector<std::string>{"moor", "moor"})) << "the text-carrying provider is bound";
}

TEST_F(EventSoundReactionsTest, ADelayedAchievementWaitsGameTimeAndHappensOnce) {
    LoadLever("    - AchieveCheckableEventWithDelayOnInteract: {eventToAchieveOnInteractName: Late, delay: 1}\n");
    // The task is kept instead of awaited, so that the event can be looked at halfway, 0.5 s into
    // the delay of 1 s.
    const Task<bool> use = lever->Interact({});
    Run(0.5f);
    EXPECT_FALSE(events->GetCheckableEvent("Late")->Achieved());
    EXPECT_TRUE(Await(use));
    EXPECT_TRUE(events->GetCheckableEvent("Late")->Achieved());
    // Failing the event takes back its achieved state; otherwise a second achievement by the next
    // use could not be seen.
    events->GetCheckableEvent("Late")->Fail();
    // The limit of 0.2 s is shorter than the delay of 1 s, so this passes only if the second use
    // does not wait again.
    EXPECT_TRUE(Await(lever->Interact({}), 0.2f)) << "spent: no second wait";
    EXPECT_FALSE(events->GetCheckableEvent("Late")->Achieved());
}

TEST_F(EventSoundReactionsTest, SoundReactionsReportTheirNoiseAtTheObjectAndACancelCutsTheWait) {
    LoadLever(R"(    - PlaySoundOnInteract: {audioName: Creak, noiseIntensity: Strong, delay: 2}
    - NoiseOnInteract: {noiseIntensity: Weak}
    - +NoiseOnInteract
- {name: Spot, position: [5, 0, 0], components: [PlaySoundInTransformOnInteract: {noiseIntensity: Medium, place: /Spot}]}
)");
    CancellationSource cancel;
    const Task<bool> use = lever->Interact(cancel.Token());
    // The sound reaction is listed first and still waits its 2 s, yet the Weak noise behind it is
    // already there: the reactions do not queue up behind one another. The entry without fields
    // adds nothing.
    ASSERT_EQ(Noises().size(), 1u) << "the plain noise at once, Silence reports nothing";
    EXPECT_EQ(Noises()[0].first, NoiseIntensity::Weak);
    Run(1);
    cancel.Cancel();
    EXPECT_TRUE(Await(use, 0.2f)) << "the wait ends early but normally";
    ASSERT_EQ(Noises().size(), 2u);
    // Cancelling after 1 of the 2 s shortens the wait but does not drop what follows it, so the
    // Strong noise is still reported.
    EXPECT_EQ(Noises()[1].first, NoiseIntensity::Strong);
    EXPECT_THAT(Noises()[1].second, IsNear(Vector3(1, 2, 3), 1e-4f));

    // Spot has no Interactable, so its reaction is called directly.
    Await(At("/Spot")->Require<PlaySoundInTransformOnInteract>()->DoOnInteract({}));
    EXPECT_THAT(Noises().back().second, IsNear(Vector3(5, 0, 0), 1e-4f));
}

TEST_F(EventSoundReactionsTest, AnEnablingRenamesTheEventAnotherComponentAchieves) {
    LoadLever(R"(    - AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Old}
- {name: Rename, active: false, components: [SetEventToAchieveOnEnable: {objAchieveEventConfigurable: /Lever, eventName: New}]}
)");
    // The renaming happens on activation, so it has to come before the use; the lever then
    // achieves New, and Old stays untouched.
    At("/Rename")->SetActive(true);
    EXPECT_TRUE(Await(lever->Interact({})));
    EXPECT_TRUE(events->GetCheckableEvent("New")->Achieved());
    EXPECT_FALSE(events->GetCheckableEvent("Old")->Achieved());
}

} // namespace
} // namespace Testing
