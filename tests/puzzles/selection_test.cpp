/*
 * Loads small levels from YAML text and plays them through their real components, to check two
 * kinds of random choice: a coat that gives one of its finds per search until an advert refills
 * it, and a row of lockers from which one is picked at the start. Both tests repeat over eight
 * seeds, restarting between them, and gather the outcomes in a set to show that the choice varies.
 * The seed is set after loading for the coat, whose draws happen on searching, but before loading
 * for the lockers, whose draw happens at the start.
 */
#include "environment/support/level_world.h"
#include "hints/api/hints.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/selection.h"
#include "puzzles/api/starting_puzzles.h"

#include <set>

namespace Testing {

using Tolbarrows::Game::Interaction::Interactable;

/// The advert button of a serial set, whose video the test says was watched.
class VideoButtonDouble final : public Component,
                                public virtual Tolbarrows::Game::Interaction::IShowRewardedVideoButton {
public:
    COMPONENT(VideoButtonDouble, Component);
    void OnShowButton() override {}
    void OnHideButton() override {}
    // With every condition met and an empty condition list, the test alone decides when the video
    // counts as watched, by calling OnRewardedVideoShown itself.
    bool MetAllConditions() override { return true; }
    List<Ref<Tolbarrows::Views::ShowViewCondition>> Conditions() const override { return {}; }
};

/// Notes whether its interactable was still off when it was put back.
class RestoreProbe final : public Component, public virtual Tolbarrows::Game::Puzzles::IRestorer {
public:
    // One entry per Restore call, so the length shows how often the object was restored and each
    // value the interactable's state at that moment.
    std::vector<bool> enabledAtRestore;
    COMPONENT(RestoreProbe, Component);
    void Restore() override { enabledAtRestore.push_back(Find<Interactable>()->Enabled()); }
};

namespace {

// The coat's pockets: three finds that disable themselves when searched, each achieving its own event.
constexpr const char* coat = R"(
- name: Coat
  components:
    - Interactable
    - InteractableSerialSetManager: {objectToUnactiveWhenAll: /Coat/Pockets, interactables: [/Pockets/Photo, /Pockets/Pipe, /Pockets/Rat], rewardedVideoEvent: /Coat/Advert, achieveEventOnRunOutOfInteractables: PocketsEmpty}
  children:
    - {name: Pockets}
    - {name: Advert, components: [VideoButtonDouble]}
- name: Pockets
  children:
    - {name: Photo, components: [{Interactable: {disableOnInteract: true}}, {AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Photo, achieveEventJustOnce: false}}]}
    - {name: Pipe, components: [{Interactable: {disableOnInteract: true}}, {AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Pipe, achieveEventJustOnce: false}}]}
    - {name: Rat, components: [{Interactable: {disableOnInteract: true}}, {AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Rat, achieveEventJustOnce: false}}, RestoreProbe]}
)";

struct SerialSetTest : LevelTest {
    // Names of the finds in the order their events came, repeats included, so that a find given
    // twice would show.
    std::vector<std::string> found;

    // Subscribes after loading, since each seed loads its level anew. The handler copies `name`, a
    // pointer to a string literal, so it stays valid after the loop; a reference to the loop
    // variable would dangle.
    void LoadCoat() {
        LoadLevel(coat);
        for (const char* name : {"Photo", "Pipe", "Rat"})
            Event(name)->OnAchieve.Subscribe(&listener, [this, name] { found.emplace_back(name); });
    }
    // Interacts with the coat, not with a pocket: the set on the coat passes the search on to one
    // of its pockets. Waiting for the task means `found` is up to date on return.
    void Search() { Await(Get<Interactable>("/Coat")->Interact({})); }
};

TEST_F(SerialSetTest, EachSearchGivesOneRandomThingUntilNoneIsLeftAndTheAdvertRestoresThem) {
    std::set<std::string> firsts;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        if (seed > 1)
            Restart();
        // The fixture outlives the seeds, so without this the names of the previous seed would be
        // counted as finds of this one.
        found.clear();
        LoadCoat();
        // Seeding after the load keeps any random draw made while loading from shifting the draws
        // of the searches.
        Random::Seed(seed);
        Search();
        Search();
        ASSERT_EQ(found.size(), 2u);
        EXPECT_NE(found[0], found[1]) << "a used find is not given again";
        // Two of three finds are used here, so the set must not yet report itself as empty.
        EXPECT_TRUE(At("/Coat/Pockets")->ActiveSelf());
        EXPECT_FALSE(Achieved("PocketsEmpty"));
        Search();
        ASSERT_EQ(found.size(), 3u);
        // Three names in a set of size three means that each pocket was given exactly once,
        // whatever the order.
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), 3u);
        EXPECT_FALSE(At("/Coat/Pockets")->ActiveSelf()) << "the last search empties the pockets";
        EXPECT_TRUE(Achieved("PocketsEmpty"));
        firsts.insert(found[0]);

        Search();
        EXPECT_EQ(found.size(), 3u) << "an empty set gives nothing";
        EXPECT_TRUE(TakeErrors().empty());

        // Stands for a watched video. It has to undo all that running out did: switch the pockets
        // on again, take back PocketsEmpty and enable each find.
        Get<VideoButtonDouble>("/Coat/Advert")->OnRewardedVideoShown();
        EXPECT_TRUE(At("/Coat/Pockets")->ActiveSelf());
        EXPECT_FALSE(Achieved("PocketsEmpty"));
        for (const char* pocket : {"/Pockets/Photo", "/Pockets/Pipe", "/Pockets/Rat"})
            EXPECT_TRUE(Get<Interactable>(pocket)->Enabled()) << pocket;
        // Comparing the whole vector checks two things: Restore ran once, and the interactable was
        // still disabled then.
        EXPECT_EQ(Get<RestoreProbe>("/Pockets/Rat")->enabledAtRestore, std::vector<bool>{false})
            << "a restorer is put back before its interactable is enabled";
        Search();
        EXPECT_EQ(found.size(), 4u) << "the restored set gives again";
    }
    EXPECT_GT(firsts.size(), 1u) << "the first find differs between games";
}

// Four lockers, each turned to need the log read when chosen, with the coat moved into the chosen one.
constexpr const char* lockers = R"(
- name: LogRead
  components: [ConditionToInteract: {mandatoryPreviousEventName: LogRead}]
- {name: Coat, position: [0, -5, 0]}
- name: Lockers
  components:
    - GetRandomInteractableFromList: {interactables: [L1, L2, L3, L4]}
    - CardReaderLockerSelector: {lockersList: .}
  children:
    - name: L1
      position: [1, 0, 0]
      components: [Interactable, {SetNewConditionsToInteractable: {newConditions: [/LogRead], interactable: .}}, {MoveItemToThisTransfom: {transformToMoveItem: ., appearItemSource: .}}, {AppearItemSceneSource: {appearItem: /Coat}}]
    - name: L2
      position: [2, 0, 0]
      components: [Interactable, {SetNewConditionsToInteractable: {newConditions: [/LogRead], interactable: .}}, {MoveItemToThisTransfom: {transformToMoveItem: ., appearItemSource: .}}, {AppearItemSceneSource: {appearItem: /Coat}}]
    - name: L3
      position: [3, 0, 0]
      components: [Interactable, {SetNewConditionsToInteractable: {newConditions: [/LogRead], interactable: .}}, {MoveItemToThisTransfom: {transformToMoveItem: ., appearItemSource: .}}, {AppearItemSceneSource: {appearItem: /Coat}}]
    - name: L4
      position: [4, 0, 0]
      components: [Interactable, {SetNewConditionsToInteractable: {newConditions: [/LogRead], interactable: .}}, {MoveItemToThisTransfom: {transformToMoveItem: ., appearItemSource: .}}, {AppearItemSceneSource: {appearItem: /Coat}}]
)";

struct LockerTest : LevelTest {};

// Finds the chosen locker from outside, by trying each one: the chosen locker has the LogRead
// condition and refuses, while the other three can be used.
TEST_F(LockerTest, OneLockerIsChosenAtTheStartConditionedAndGivenTheCoat) {
    std::set<std::string> chosen;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        if (seed > 1)
            Restart();
        // Must come before the load, because the locker is chosen while the level starts.
        Random::Seed(seed);
        LoadLevel(lockers);
        const Ref<Tolbarrows::Game::Hints::ICheatElementSelector> selector =
            At("/Lockers")->Require<Tolbarrows::Game::Hints::ICheatElementSelector>();
        Ref<SceneObject> locker;
        for (const char* name : {"L1", "L2", "L3", "L4"})
            if (!Await(Get<Interactable>(std::string("/Lockers/") + name)->Interact({}))) {
                // `locker` is still null at the first refusal; a second refusal would find it set
                // and fail here.
                EXPECT_FALSE(locker) << "only one locker waits for the log";
                locker = At(std::string("/Lockers/") + name);
            }
        // Stops the test if no locker refused, since the lines below dereference the result.
        ASSERT_TRUE(locker);
        chosen.insert(locker->Name());
        // The coat is placed at y = -5 and the lockers at x = 1 to 4, so a match can only come
        // from a move into this very locker.
        EXPECT_THAT(At("/Coat")->Position(), IsNear(locker->Position(), 1e-5)) << "the coat hangs in the chosen locker";
        EXPECT_FALSE(selector->CheatElementSelected()) << "the locker carries no cheat element";
        Event("LogRead")->Achieve();
        EXPECT_TRUE(Await(locker->Require<Interactable>()->Interact({}))) << "it opens once the log is read";
    }
    EXPECT_GT(chosen.size(), 1u) << "another game chooses another locker";
}

// Covers two empty cases: a list component that names no interactables, and a selector that is
// given no list at all. Neither may log an error.
TEST_F(LockerTest, ALockerListWithoutLockersChoosesNothing) {
    LoadLevel(R"(
- name: Lockers
  components: [GetRandomInteractableFromList, {CardReaderLockerSelector: {lockersList: .}}]
- name: Nobody
  components: [CardReaderLockerSelector]
)");
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_FALSE(At("/Lockers")->Require<Tolbarrows::Game::Hints::ICheatElementSelector>()->CheatElementSelected());
}

} // namespace
} // namespace Testing
