/*
 * Loads a level of trigger boxes, puts location checks into it and compares the events they raise
 * with where the player, the tin and the Warden stand. A level is the shared room list plus the
 * text of the checks under test, and a use goes straight to the reaction's DoOnInteract. The tests
 * cover the bare in and out answers, the reactions chained to those answers, and a checker that
 * reports its id. The last test leaves rooms aside and follows a turning cock through its four
 * positions.
 */
#include "interaction/api/interactable_component.h"
#include "interaction/reactions/location_checks.h"
#include "interaction/support/hud_world.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

/// Two rooms, the player in the first, a tin and the Warden in the second; a big hall around the first room and a
/// corner post; a box turned a quarter of a right angle.
const std::string rooms = R"(
- name: CheckBindings
  components: [HudTestBindings: {centre: /UI/Centre, canvas: /UI}]
- {name: Office, position: [0, 1, 0], components: [BoxCollider: {size: 4, isTrigger: true}]}
- {name: Yard, position: [10, 1, 0], components: [BoxCollider: {size: 4, isTrigger: true}]}
- {name: Hall, position: [3, 1, 0], components: [BoxCollider: {size: [12, 4, 4], isTrigger: true}]}
- {name: Turned, position: [0, 1, -10], rotation: [0, 45, 0], components: [BoxCollider: {size: 2, isTrigger: true}]}
- {name: Tin, position: [10, 1, 0]}
- {name: Warden, position: [10, 1, 0]}
- {name: Post, position: [4, 1, 0]}
- {name: Corner, position: [1.2, 1, -8.8]}
)";

class LocationChecksTest : public PlayerTest {
protected:
    // The checks are appended to the room list as further entries of the same YAML sequence, so
    // they must start at the left margin. The life is started after the load, because several
    // checks ask where the player stands.
    void LoadChecks(const std::string& checks) {
        LoadLevel(rooms + checks);
        StartLife();
    }

    /// The answers of one use, in order, as "in" and "out".
    std::string Answers(const std::string& path) {
        // Both events are recorded in one string, so a use that raised both, or one of them twice,
        // would fail the comparison. The task has to be complete on return, since the answer is
        // read at once. The handlers hold a reference to the local string and must be removed
        // before it goes out of scope; left in place, they would also run on the next use of the
        // same object.
        const auto check = Get<CheckInsideTriggerOnInteract>(path);
        std::string answers;
        check->OnInsideTrigger.Subscribe(&listener, [&] { answers += "in "; });
        check->OnOutsideTrigger.Subscribe(&listener, [&] { answers += "out "; });
        EXPECT_TRUE(check->DoOnInteract({}).IsCompleted());
        check->OnInsideTrigger.UnsubscribeAll(&listener);
        check->OnOutsideTrigger.UnsubscribeAll(&listener);
        return answers;
    }
};

// The room cases rest on these spans along x: Office covers -2 to 2, Hall -3 to 9 and Yard 8 to
// 12. The player is in Office and Hall, Post at 4 is in Hall alone, and the Warden at 10 is in
// Yard alone. With Office listed first Post is therefore outside the player's room, and with Hall
// listed first it is inside.
TEST_F(LocationChecksTest, EachCheckAnswersWhereThingsStandOnce) {
    struct Case {
        std::string component;
        std::string answers;
    };
    const std::string tin = "itemsToCheck: [{type: ItemDataAsset, itemName: Tin}]";
    // In the last case Corner lies 1.2 from the centre of the turned box on both x and z. Along
    // the box's own axis that is about 1.7, beyond its half size of 1, but the upright box around
    // the turned shape reaches about 1.41, so the answer is "in".
    for (const Case& test : {
             Case{"CheckIfItemAreInsideTriggerOnInteract: {triggersToCheck: [/Yard], " + tin + "}", "in "},
             Case{"CheckIfItemAreInsideTriggerOnInteract: {triggersToCheck: [/Office], " + tin + "}", "out "},
             // The player in one room and the tin in another: any room will do, but not the same room.
             Case{"CheckIfPlayerAndItemsAreInsideTriggerOnInteract: {triggersToCheck: [/Office, /Yard], " + tin + "}",
                  "in "},
             Case{"MultipleCheckIfPlayerAndItemAreInSameLocationOnInteract: {triggersToCheck: [/Office, /Yard], " +
                      tin + "}",
                  "out "},
             Case{"CheckIfPlayerAndTransformsAreInsideTriggerOnInteract: {triggersToCheck: [/Yard], "
                  "transformsToCheck: [/Warden]}",
                  "out "},
             Case{"CheckIfTransformsInsideTriggerOnInteract: {triggersToCheck: [/Office, /Yard], transformsToCheck: "
                  "[/Post, /Warden]}",
                  "in "},
             Case{"CheckIfTransformsInsideTriggerOnInteract: {triggersToCheck: [/Yard]}", "out "},
             // The player in no room: outside, whatever the list holds.
             Case{"MultipleCheckIfPlayerAndTransformsAreInSameLocationOnInteract: {triggersToCheck: [/Yard], "
                  "transformsToCheck: [/Warden]}",
                  "out "},
             Case{"MultipleCheckIfPlayerAndTransformsAreInSameLocationOnInteract: {triggersToCheck: [/Office]}",
                  "out "},
             // Of two rooms around the player only the first listed is the player's.
             Case{"MultipleCheckIfPlayerAndTransformsAreInSameLocationOnInteract: {triggersToCheck: [/Office, /Hall], "
                  "transformsToCheck: [/Post]}",
                  "out "},
             Case{"MultipleCheckIfPlayerAndTransformsAreInSameLocationOnInteract: {triggersToCheck: [/Hall, /Office], "
                  "transformsToCheck: [/Post]}",
                  "in "},
             // A room's box counts, not its shape: the corner of the turned box is inside.
             Case{"CheckIfTransformsInsideTriggerOnInteract: {triggersToCheck: [/Turned], transformsToCheck: "
                  "[/Corner]}",
                  "in "},
         }) {
        SCOPED_TRACE(test.component);
        LoadChecks("- {name: Check, components: [" + test.component + "]}\n");
        EXPECT_EQ(Answers("/Check"), test.answers);
        // Each case loads the same rooms and another /Check under the same names, so the world is
        // restarted before the next load.
        Restart();
    }
}

// The two chained reactions listen to the check on their own object, named by the dot, and each
// passes the use on to another interactable. One answer must therefore achieve exactly one of the
// two events.
TEST_F(LocationChecksTest, TheAnswersUseOtherInteractablesAndCheckers) {
    LoadChecks(R"(
- name: Spyglass
  components:
    - CheckIfTransformsInsideTriggerOnInteract: {triggersToCheck: [/Yard], transformsToCheck: [/Warden]}
    - InteractInteractableOnTransformsInsideTrigger: {checkTransforms: ., interactable: /Seen}
    - InteractInteractableOnTransformsOutsideTrigger: {checkTransforms: ., interactable: /Unseen}
- name: Seen
  components: [Interactable, AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Seen, achieveEventJustOnce: false}]
- name: Unseen
  components: [Interactable, AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Unseen}]
)");
    const auto events = Resolve<ICheckableEventsProvider>();
    const std::string answers = Answers("/Spyglass");
    // The answer is there as soon as the use returns; the interactables it sets off get a frame
    // before their events are read.
    RunFrames(1);
    EXPECT_EQ(answers, "in ");
    EXPECT_TRUE(events->GetCheckableEvent("Seen")->Achieved());
    EXPECT_FALSE(events->GetCheckableEvent("Unseen")->Achieved());
    // Yard reaches from -2 to 2 along z, so at z 20 the Warden is outside and the same check now
    // gives the other answer.
    At("/Warden")->SetPosition({0, 1, 20});
    EXPECT_EQ(Answers("/Spyglass"), "out ");
    RunFrames(1);
    EXPECT_TRUE(events->GetCheckableEvent("Unseen")->Achieved());
}

TEST_F(LocationChecksTest, AStepInsideReportsItsChecker) {
    LoadChecks(R"(
- name: Lever
  components:
    - CheckTransformInsideTriggerOnInteract: {triggerToCheck: /Yard, transformToCheck: /Warden, checker: /Lever}
    - Checker: {checkerID: 4}
)");
    // Two uses are made, one with the Warden in Yard and one after he has left. A list that holds
    // a single 4 shows that the first use reported the checker's id and the second reported
    // nothing.
    std::vector<int> checked;
    Get<Tolbarrows::Game::Environment::IChecker>("/Lever")->OnCheck.Subscribe(&listener,
                                                                              [&](int id) { checked.push_back(id); });
    Await(Get<CheckTransformInsideTriggerOnInteract>("/Lever")->DoOnInteract({}));
    At("/Warden")->SetPosition({0, 1, 20});
    Await(Get<CheckTransformInsideTriggerOnInteract>("/Lever")->DoOnInteract({}));
    EXPECT_EQ(checked, (std::vector<int>{4}));
}

TEST_F(LocationChecksTest, TheCockCountsFourPositionsAndOnlyPositionZeroIsRight) {
    LoadChecks(R"(
- name: Cock
  components: [CheckRotationStateOnInteract: {eventToAchieveOnCorrect: CockToWhistle}]
)");
    const auto cock = Get<CheckRotationStateOnInteract>("/Cock");
    EXPECT_GE(cock->CurrentID(), 0);
    EXPECT_LE(cock->CurrentID(), 2) << "it starts below the last position";
    const auto whistle = Resolve<ICheckableEventsProvider>()->GetCheckableEvent("CockToWhistle");
    int achieved = 0;
    int failed = 0;
    whistle->OnAchieve.Subscribe(&listener, [&] { ++achieved; });
    whistle->OnFail.Subscribe(&listener, [&] { ++failed; });

    // The starting position varies, so it is set to 2 to make the sequence predictable. Six turns
    // then pass through 3, 0, 1, 2, 3 and 0, which covers the wrap from 3 to 0 and reaches the
    // right position twice.
    cock->SetCurrentID(2);
    std::vector<int> positions;
    std::vector<bool> right;
    for (int turn = 0; turn < 6; ++turn) {
        Await(cock->DoOnInteract({}));
        positions.push_back(cock->CurrentID());
        right.push_back(whistle->Achieved());
    }
    EXPECT_EQ(positions, (std::vector<int>{3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(right, (std::vector<bool>{false, true, false, false, false, true}));
    // Position 0 is reached on the second and the sixth turn, which gives two achievements. It is
    // left just once, on the third turn, because the run ends on it; hence the single failure.
    EXPECT_EQ(achieved, 2);
    EXPECT_EQ(failed, 1) << "only leaving the right position fails the event";
    EXPECT_EQ(Logged("achieve rotation event"), 2);
    EXPECT_EQ(Logged("fail rotation event"), 1);

    // From 0 the first turn goes to 1 and fails nothing that was not achieved.
    whistle->Fail();
    // The count is cleared after the direct Fail, so that what follows measures the turn alone.
    // The cock is then put at 0 without a turn, which leaves the event unachieved although the
    // position is right.
    failed = 0;
    cock->SetCurrentID(0);
    Await(cock->DoOnInteract({}));
    EXPECT_EQ(cock->CurrentID(), 1);
    EXPECT_EQ(failed, 0);
}

} // namespace
} // namespace Testing
