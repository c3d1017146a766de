/*
 * Checks the components that place, show, repeat or animate objects when a named event is
 * achieved, an object is used or a level starts. A spawner works with an item source on the same
 * object: the source supplies the item, the spawner decides its place, parent, active state and
 * kinematic setting. A use returns a task, and the moment it completes shows how long the
 * reactions last, so tests hold that task while they step time. CountedItemSource stands in for
 * the scene source where the number of spawns matters rather than the place.
 */
#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "interaction/core/interactable_variants.h"
#include "platform/animation/clip_player.h"
#include "platform/physics/rigidbody.h"
#include "support/level_world.h"

namespace Testing {

using namespace Tolbarrows::Game::Interaction;

/// Hands out one object and counts how often it was asked.
class CountedItemSource final : public Component, public virtual IAppearItemSource {
    // Set from the level text and handed out again on each request, so repeated spawns move one
    // object instead of adding new ones.
    Ref<SceneObject> item;

public:
    // Rises by one for each request, which lets the repeat test count spawning passes without
    // looking at the item.
    int given = 0;

    COMPONENT(CountedItemSource, Component, FIELD(item));
    Ref<SceneObject> GetItem() override {
        ++given;
        return item;
    }
};

namespace {

class ItemSpawningTest : public LevelTest {
protected:
    // Returns the task without waiting, so a test can look at the scene while the use is still
    // running or pass the task to Await.
    Task<bool> Use(const std::string& path) { return Get<IInteractable>(path)->Interact({}); }
    Vector3 PositionOf(const std::string& path) { return At(path)->Position(); }
    bool Shown(const std::string& path) { return At(path)->ActiveSelf(); }
    /// The one interaction reaction of an object.
    Ref<Component> Reaction(const std::string& path) { return At(path)->Find<IOnInteract>().As<Component>(); }
};

TEST_F(ItemSpawningTest, EventSpawnersPlaceAtTheirPointOrJustAboveAndShowAsTheirRulesSay) {
    LoadLevel(R"(
- {name: Crate, active: false}
- {name: Lantern, active: false}
- {name: Shelf, position: [2, 1, 0], rotation: [0, 90, 0]}
- name: Hatch
  position: [0, 1, 5]
  components:
    - AppearItemSceneSource: {appearItem: /Crate}
    - SpawnItemOnAchieveEvent: {eventToCheckName: Drop, disableObject: true, spawnPoint: /Shelf}
- name: Niche
  position: [1, 2, 3]
  components:
    - AppearItemSceneSource: {appearItem: /Lantern}
    - AppearItemOnAchieveCheckableEvent:
        {eventToCheckName: Light, disableObject: true, spawnPoint: /Shelf, spawnInProceduralPoint: true}
- name: Bare
  components: [SpawnItemOnAchieveEvent: {eventToCheckName: Drop}, AppearItemOnAchieveCheckableEvent: {eventToCheckName: Light}]
)");
    // Hatch and Bare both react to Drop. Bare has no item source, and the error check at the end
    // of the test covers it.
    Event("Drop")->Achieve();
    EXPECT_THAT(PositionOf("/Crate"), IsNear(Vector3(2, 1, 0), 1e-5f));
    // The 90 degrees are Shelf's, so the spawn point gives its rotation as well as its position.
    EXPECT_NEAR(At("/Crate")->EulerAngles().y, 90, 1e-3f);
    EXPECT_FALSE(Shown("/Crate")) << "left as inactive as the source gave it";
    EXPECT_TRUE(Shown("/Hatch")) << "the spawner itself is never hidden";

    // Niche names Shelf as its point too, but spawnInProceduralPoint takes precedence: the lantern
    // lands 0.5 above Niche itself, from (1, 2, 3) to (1, 2.5, 3). Unlike the spawner for Drop,
    // this one activates its item and hides its own object.
    Event("Light")->Achieve();
    EXPECT_THAT(PositionOf("/Lantern"), IsNear(Vector3(1, 2.5f, 3), 1e-5f)) << "above itself, not at the point";
    EXPECT_TRUE(Shown("/Lantern"));
    EXPECT_FALSE(Shown("/Niche"));
    EXPECT_TRUE(TakeErrors().empty()) << "a spawner without a source does nothing";
}

TEST_F(ItemSpawningTest, AUseSpawnsAfterItsDelayUnderItsParentWithTheKinematicItAsks) {
    LoadLevel(R"(
- name: Lump
  active: false
  components: [SphereCollider: {radius: 0.05}, Rigidbody: {useGravity: false}, Collisionable]
- {name: Tray, position: [0, 3, 0]}
- {name: Chute, position: [4, 0, 1]}
- name: Hopper
  position: [0, 2, 0]
  components:
    - Interactable
    - AppearItemSceneSource: {appearItem: /Lump}
    - SpawnItemOnInteract:
        {spawnPoint: /Chute, spawnInsideTransform: /Tray, spawnDelay: 0.5, disableObject: true, setKinematicOfItemTo: false}
)");
    const Task<bool> use = Use("/Hopper");
    // The delay is 0.5 seconds. At 0.4 nothing may have happened yet; the further 0.2 allowed to
    // Await covers the rest.
    Run(0.4f);
    EXPECT_FALSE(use.IsCompleted()) << "the use lasts until the spawn";
    EXPECT_FALSE(Shown("/Lump"));
    EXPECT_TRUE(Await(use, 0.2f));
    // The new path finds the item only if the spawn has put it under Tray.
    const Ref<SceneObject> lump = At("/Tray/Lump");
    EXPECT_TRUE(lump->ActiveSelf());
    // Tray stands at (0, 3, 0), yet the lump is exactly at Chute, so the spawn point is a world
    // position and is not shifted by the parent.
    EXPECT_THAT(lump->Position(), IsNear(Vector3(4, 0, 1), 1e-5f));
    EXPECT_FALSE(lump->Require<Rigidbody>()->IsKinematic());
    EXPECT_FALSE(Shown("/Hopper"));
}

TEST_F(ItemSpawningTest, ARepeatSpawnerGoesOnUntilStoppedLetsTheWaitingPassEndAndNeverHangsOnNoDelay) {
    LoadLevel(R"(
- {name: Lump, active: false}
- name: Hopper
  components: [Interactable, CountedItemSource: {item: /Lump}, SpawnItemRepeatOnInteract: {spawnDelay: 2}]
- name: Tap
  components: [Interactable, CountedItemSource: {item: /Lump}, SpawnItemRepeatOnInteract]
- name: Gone
  components: [Interactable, CountedItemSource: {item: /Lump}, SpawnItemRepeatOnInteract: {spawnDelay: 1}]
)");
    const Ref<CountedItemSource> hopper = Get<CountedItemSource>("/Hopper");
    const Task<bool> use = Use("/Hopper");
    // Each pass waits 2 seconds and then spawns, so there is one spawn by 2.05 and a second by
    // 4.05. The extra 0.05 keeps the checks clear of the frame in which a spawn lands.
    Run(2.05f);
    EXPECT_EQ(hopper->given, 1);
    Run(2);
    EXPECT_EQ(hopper->given, 2);
    Run(0.9f);
    // Stopped at 4.95, during the third wait. That pass still ends at about 6 and brings the count
    // to 3, and only then is the use complete. The 2.1 seconds after that would be long enough for
    // a fourth pass.
    CallOperation(*Reaction("/Hopper"), "StopSpawning");
    EXPECT_FALSE(use.IsCompleted());
    Run(1.1f);
    EXPECT_EQ(hopper->given, 3) << "the pass that was waiting still spawns";
    EXPECT_TRUE(use.IsCompleted());
    Run(2.1f);
    EXPECT_EQ(hopper->given, 3);

    const Ref<CountedItemSource> tap = Get<CountedItemSource>("/Tap");
    const Task<bool> pour = Use("/Tap");
    // Without a delay the first pass runs inside the Use call, before any frame. Ten frames then
    // add ten passes, 1 + 10 = 11. The loop has to give way once a frame, or the call would never
    // return.
    EXPECT_EQ(tap->given, 1) << "the first pass spawns at once";
    RunFrames(10);
    EXPECT_EQ(tap->given, 11) << "then one a frame";
    CallOperation(*Reaction("/Tap"), "StopSpawning");
    RunFrames(2);
    EXPECT_TRUE(pour.IsCompleted());

    const Ref<CountedItemSource> gone = Get<CountedItemSource>("/Gone");
    const Task<bool> last = Use("/Gone");
    Run(0.5f);
    // The component goes at 0.5 of its 1-second wait. When the wait runs out, the pass must not
    // touch the source, yet the use must still complete so that nobody awaiting it hangs.
    Reaction("/Gone")->DestroyComponent();
    Run(1);
    EXPECT_EQ(gone->given, 0) << "a pass that resumes after the spawner is gone does nothing";
    EXPECT_TRUE(last.IsCompleted());
}

TEST_F(ItemSpawningTest, ARandomSpawnPointIsOneOfTheActiveOnesUnderTheParentBesideIt) {
    LoadLevel(R"(
- {name: Coal, active: false}
- {name: BinA}
- {name: BinB}
- {name: A, position: [1, 0, 0], rotation: [0, 30, 0]}
- {name: B, position: [2, 0, 0], active: false}
- {name: C, position: [3, 0, 0]}
- name: Hopper
  position: [0, 1, 0]
  components:
    - Interactable
    - AppearItemSceneSource: {appearItem: /Coal}
    - SpawnItemOnRandomPositionOnInteract: {spawnPoints: [/A, /B, /C], spawnInsideTransforms: [/BinA, /BinB]}
- {name: Shut, position: [0, 5, 0], components: [Interactable, AppearItemSceneSource: {appearItem: /Coal}, SpawnItemOnRandomPositionOnInteract: {spawnPoints: [/B]}]}
)");
    // Kept as a reference because the spawns move the item under other parents, which changes its
    // path.
    const Ref<SceneObject> coal = At("/Coal");
    std::set<float> xs;
    // Forty uses make a missed point practically impossible: if A and C are equally likely, the
    // chance that one never turns up is 2 * 0.5^40, about 2 in a million million.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(Await(Use("/Hopper")));
        xs.insert(std::round(coal->Position().x));
        // Below 1.5 the pick was A at x = 1, not C at x = 3. A is entry 0, so its parent is entry
        // 0 of the other list, BinA. C is entry 2 and has no partner in that list of two, so no
        // parent is checked for it.
        if (coal->Position().x < 1.5f) {
            EXPECT_EQ(coal->Parent(), At("/BinA"));
            EXPECT_NEAR(coal->EulerAngles().y, 30, 1e-3f);
        }
    }
    EXPECT_EQ(xs, (std::set<float>{1, 3})) << "never the inactive point";

    // Detached first, so that a parent left over from Hopper cannot pass for one set by Shut.
    // Shut's only point is inactive, so the item goes 0.5 above it, from y = 5 to 5.5.
    coal->SetParent(nullptr);
    ASSERT_TRUE(Await(Use("/Shut")));
    EXPECT_THAT(coal->Position(), IsNear(Vector3(0, 5.5f, 0), 1e-5f));
    EXPECT_FALSE(coal->Parent()) << "no pick yet, so no parent";

    // B is inactive from the start, so with C off as well only A can be drawn. This fixes the last
    // pick as entry 0 before A is switched off too.
    At("/C")->SetActive(false);
    ASSERT_TRUE(Await(Use("/Hopper")));
    EXPECT_EQ(coal->Parent(), At("/BinA"));
    At("/A")->SetActive(false);
    coal->SetParent(nullptr);
    // The place falls back to Hopper's own y of 1 plus 0.5, but the parent does not: the entry
    // from the previous use still selects BinA.
    ASSERT_TRUE(Await(Use("/Hopper")));
    EXPECT_THAT(coal->Position(), IsNear(Vector3(0, 1.5f, 0), 1e-5f)) << "none active: just above the spawner";
    EXPECT_EQ(coal->Parent(), At("/BinA")) << "under the parent of the last pick";
}

TEST_F(ItemSpawningTest, AtTheLevelsStartTheItemTakesADrawnMarkersPlaceAndTheMarkerHides) {
    LoadLevel(R"(
- name: Bucket
  active: false
  components: [BoxCollider: {size: 0.3}, Rigidbody: {useGravity: false}, Collisionable]
- {name: Linen, position: [1, 0, 0], rotation: [0, 45, 0]}
- {name: Yard, position: [5, 0, 0], rotation: [0, 45, 0]}
- {name: Lone, position: [9, 0, 0]}
- name: Placer
  components:
    - AppearItemSceneSource: {appearItem: /Bucket}
    - SpawnItemOnRandomPositionOnStart: {spawnDelay: 0.5, availablePositions: [/Linen, /Yard]}
- name: Idle
  components: [AppearItemSceneSource, SpawnItemOnRandomPositionOnStart: {availablePositions: [/Lone]}]
)");
    EXPECT_FALSE(Shown("/Bucket")) << "not before the delay";
    // Idle has no delay, so its marker is already hidden when LoadLevel returns.
    EXPECT_FALSE(Shown("/Lone")) << "a source with no item still hides the marker";
    Run(0.6f);
    const Ref<SceneObject> bucket = At("/Bucket");
    ASSERT_TRUE(bucket->ActiveSelf());
    // The bucket is free to move from here on; with gravity off it stays where it was put, so the
    // close position checks below hold.
    EXPECT_FALSE(bucket->Require<Rigidbody>()->IsKinematic()) << "its collisionable made it kinematic, the spawn not";
    // Both markers are turned by 45 degrees, so this holds whichever one was drawn.
    EXPECT_NEAR(bucket->EulerAngles().y, 45, 1e-3f);
    // The draw is random, so the test works out the chosen marker from the bucket's position and
    // expects that one, and only that one, to be hidden.
    const bool atLinen = glm::distance(bucket->Position(), Vector3(1, 0, 0)) < 1e-4f;
    EXPECT_TRUE(atLinen || glm::distance(bucket->Position(), Vector3(5, 0, 0)) < 1e-4f);
    EXPECT_NE(Shown("/Linen"), atLinen) << "the drawn marker is hidden, the other stays";
    EXPECT_EQ(Shown("/Yard"), atLinen);
}

TEST_F(ItemSpawningTest, TheAutomaticSpawnWaitsForTheResponseManagersPick) {
    LoadLevel(R"(
- {name: Coin, active: false}
- {name: Early, active: false}
- {name: Jar1, position: [1, 0, 0], components: [Interactable]}
- {name: Jar2, position: [2, 0, 0], rotation: [0, 60, 0], components: [Interactable]}
- {name: Jar3, position: [3, 0, 0], components: [Interactable]}
- {name: Jars, components: [InteractResponseManager: {interactables: [/Jar1, /Jar2, /Jar3]}]}
- name: Hider
  components:
    - AppearItemSceneSource: {appearItem: /Coin}
    - SpawnItemOnInteractableProvidedAutomatically: {spawnDelay: 0.1, disableObject: true, responseManager: /Jars}
- name: Hasty
  components:
    - AppearItemSceneSource: {appearItem: /Early}
    - SpawnItemOnInteractableProvidedAutomatically: {responseManager: /Jars}
)");
    // Long enough for Hider, whose delay of 0.1 seconds lets Jars make its pick first. Hasty has
    // no delay and gets no second try later.
    Run(0.2f);
    // The test does not assume which jar was picked but asks the manager, and then compares the
    // coin with that jar.
    const SceneObject& picked = Get<InteractResponseManager>("/Jars")->SelectedInteractable()->Owner();
    EXPECT_TRUE(Shown("/Coin"));
    EXPECT_THAT(PositionOf("/Coin"), IsNear(picked.Position(), 1e-5f));
    EXPECT_NEAR(At("/Coin")->EulerAngles().y, picked.EulerAngles().y, 1e-3f);
    EXPECT_FALSE(Shown("/Hider"));
    EXPECT_FALSE(Shown("/Early")) << "with no delay it runs before the pick and spawns nothing";
}

TEST_F(ItemSpawningTest, TransformEffectsEndAtTheirValuesAndTheUseLastsAsLongAsTheirTweens) {
    // A straight line from 0 to 1 over one second, so the height of the lid equals the seconds
    // played; the last check relies on this.
    Content::Provide("anim/lid_lift.yaml",
                     "type: AnimationClip\ncurves: [{path: '', property: position.y, curve: [[0, 0], [1, 1]]}]\n");
    LoadLevel(R"(
- {name: Heap, scale: 1, components: [Interactable, AddScaleValueOnInteract: {transformToAddScale: /Heap, valueToAdd: [0.5, 0, 0], animationSecondsValue: 0.2}]}
- {name: Gauge, scale: 1}
- {name: Tank, scale: 2}
- {name: Chute, scale: 1}
- {name: Grating, position: [0, 0, 0]}
- {name: Lid, components: [ClipPlayer: {clips: [anim/lid_lift], playAutomatically: false}]}
- name: Lever
  components:
    - Interactable
    - SetScaleOnInteract: {transformToSetScale: /Tank, valueToSet: 2, animationSecondsValue: 0.5}
    - SetScaleWithCurveOnInteract: {transformToSetScale: /Gauge, valueToSet: [1, 3, 1], curve: [[0, 0], [1, 1]], animationSecondsValue: 0.3}
    - MoveWithCurveOnInteract: {transformToSetMove: /Grating, finalPosition: [1, 0, 0], curve: [[0, 0], [0.5, 1], [1, 1]], animationSecondsValue: 0.4}
    - ScalePunchOnInteract: {transformToPunch: /Chute, punch: [0.3, 0.3, 0.3], duration: 0.3}
- {name: Funnel, components: [Interactable, AnimateObjectOnInteract: {anim: /Lid, playClip: anim/lid_lift}]}
)");
    const Task<bool> heap = Use("/Heap");
    EXPECT_TRUE(Await(heap, 0.4f));
    EXPECT_THAT(At("/Heap")->LocalScale(), IsNear(Vector3(1.5f, 1, 1), 1e-4f));
    // The value is added to the scale as it stands at each use: x goes from 1 to 1.5 and then to
    // 2.
    EXPECT_TRUE(Await(Use("/Heap"), 0.4f));
    EXPECT_THAT(At("/Heap")->LocalScale(), IsNear(Vector3(2, 1, 1), 1e-4f)) << "each use adds again";

    // Four reactions run together, lasting 0.5, 0.3, 0.4 and 0.3 seconds, and the use ends with
    // the longest. That is Tank's, whose scale is 2 both before and after, so a tween that changes
    // nothing visible is what holds the use open.
    const Task<bool> lever = Use("/Lever");
    // A punch ends at the scale it started from, so its largest deviation is recorded frame by
    // frame; the end value alone could not tell it from no movement at all.
    float swing = 0;
    for (int frame = 0; frame < 15; ++frame) {
        RunFrames(1);
        swing = std::max(swing, glm::distance(At("/Chute")->LocalScale(), Vector3(1)));
    }
    EXPECT_GT(swing, 0.05f) << "the punch swings out";
    Run(0.1f);
    // The curve reaches 1 at half of the 0.4 seconds, so Grating is in place after 0.2 and stays
    // there while the tween runs on.
    EXPECT_THAT(At("/Grating")->LocalPosition(), IsNear(Vector3(1, 0, 0), 1e-4f)) << "the curve arrives halfway";
    EXPECT_FALSE(lever.IsCompleted()) << "a tween on the target's own value still takes its time";
    EXPECT_TRUE(Await(lever, 0.35f));
    EXPECT_THAT(At("/Tank")->LocalScale(), IsNear(Vector3(2), 1e-4f));
    EXPECT_THAT(At("/Gauge")->LocalScale(), IsNear(Vector3(1, 3, 1), 1e-4f));
    EXPECT_THAT(At("/Chute")->LocalScale(), IsNear(Vector3(1), 1e-4f)) << "and springs back";

    const Task<bool> funnel = Use("/Funnel");
    EXPECT_TRUE(funnel.IsCompleted()) << "the clip is not waited for";
    EXPECT_TRUE(Get<ClipPlayer>("/Lid")->IsPlaying("lid_lift"));
    Run(0.5f);
    // Half a second into the clip the height is 0.5; the tolerance of 0.05 allows for the frame in
    // which playing starts.
    EXPECT_NEAR(At("/Lid")->Position().y, 0.5f, 0.05f);
}

} // namespace
} // namespace Testing
