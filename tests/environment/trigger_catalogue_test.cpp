/*
 * Moves a tagged crate, a tram and a player through trigger volumes and checks which door,
 * cutscene, event or object answers. One volume at the origin carries six reacting components, so
 * a single visit sets off those that match the visitor. Visit takes an object in and back out with
 * frames in between, giving both an entry and an exit. The doubles count door moves, list
 * cutscenes and remember where the player was left; the closest-door reaction needs no volume and
 * starts from an achieved event.
 */
#include "interaction/api/doors.h"
#include "interaction/api/reaction_contracts.h"
#include "support/level_world.h"

namespace Testing {

/// A door that only tells whether it is open, and how often it was moved.
class LevelTestDoor final : public Component, public NullOpenClose {
    // Set from the scene: Gate starts closed, the other doors open.
    bool open = false;

public:
    int moves = 0;

    COMPONENT(LevelTestDoor, Component, FIELD(open));
    bool IsOpen() const override { return open; }
    Task<> SetOpen(bool, bool) override { return Move(true); }
    Task<> SetClosed(bool, bool) override { return Move(false); }

private:
    // Counts each request, even one for the state the door already has, so a count that stays at 1
    // shows that the caller looked at IsOpen first.
    Task<> Move(bool value) {
        open = value;
        ++moves;
        return {};
    }
};

/// A carrier that may have the player on board.
class LevelTestTransport final : public Component, public virtual IPlayerTransporter {
    bool transporting = false;

public:
    // Empty until FreePlayer is called, then the place it was given.
    Ref<Transform> leftAt;

    COMPONENT(LevelTestTransport, Component, FIELD(transporting));
    bool TransportingPlayer() const override { return transporting; }
    void SetTransportingPlayer(bool value) override { transporting = value; }
    Task<> BeginTransport(Ref<::Engine::Transform>, CancellationToken) override { return {}; }
    // Also ends the transport, so a test must set the flag again before the next visit.
    void FreePlayer(Ref<::Engine::Transform> where) override {
        transporting = false;
        leftAt = where;
    }
};

/// The cutscenes asked for, by name.
class LevelTestCutscenes final : public Service, public NullCutsceneManager {
public:
    std::vector<std::string> played;
    Task<> PlayCutscene(std::string name, float, bool, bool, CancellationToken) override {
        played.push_back(name);
        return {};
    }
    using NullCutsceneManager::PlayCutscene;
};

class CatalogueTestInstaller final : public Installer {
public:
    COMPONENT(CatalogueTestInstaller, Installer);
    void InstallBindings(Container& container) override { container.Bind<ICutsceneManager>().To<LevelTestCutscenes>(); }
};

namespace {

class TriggerCatalogueTest : public LevelTest {
protected:
    void SetUp() override {
        // Visitors wait at least 10 units from the volume, which reaches 1.5 each way. Post is at
        // x = 1, so NearDoor is 1 away and FarDoor 8; FarDoor comes first in the list, so taking
        // the first door would fail the test.
        LoadLevel(R"(
- {name: CatalogueInstaller, components: [CatalogueTestInstaller]}
- name: Player
  position: [0, 0, -10]
  components: [CharacterController, LevelTestPlayer]
- {name: Crate, position: [0, 0, -20], tag: Gorv, components: [BoxCollider, Rigidbody: {isKinematic: true}]}
- {name: Tram, position: [0, 0, -30], components: [BoxCollider, Rigidbody: {isKinematic: true}, LevelTestTransport]}
- {name: Gate, components: [LevelTestDoor]}
- {name: Hatch, components: [LevelTestDoor: {open: true}]}
- {name: FarDoor, position: [9, 0, 0], components: [LevelTestDoor: {open: true}]}
- {name: NearDoor, position: [2, 0, 0], components: [LevelTestDoor: {open: true}]}
- {name: Post, position: [1, 0, 0]}
- {name: Platform, position: [5, 0, 5]}
- name: Volume
  components:
    - BoxCollider: {isTrigger: true, size: [3, 3, 3]}
    - OpenDoorOnTagTriggerExit: {tagToCheck: Gorv, doorObject: /Gate}
    - CloseDoorOnTagTriggerEnter: {tagToCheck: Gorv, doorObject: /Hatch}
    - PlayCutsceneOnTriggerEnterByTag: {tagName: Gorv, cutsceneName: Reveal}
    - PlayCutsceneOnPlayerTriggerEnter: {cutsceneName: Chase}
    - AchieveCheckableEventOnTransportTriggerEnter: {eventToAchieve: Arrived, previousEvent: Boarded}
    - FreePlayerFromTransportOnTriggerEnter: {transformWhereLeavePlayer: /Platform}
- name: Tutorial
  position: [0, 0, 40]
  components:
    - BoxCollider: {isTrigger: true, size: [3, 3, 3]}
    - PlayGameOnTagTriggerEnter: {tagToCheck: Gorv}
- {name: Lockdown, components: [CloseClosestDoorOnAchieveCheckableEvent: {transformToCheckClosestTo: /Post, doors: [/FarDoor, /NearDoor], eventToCheckName: Lockdown}]}
)");
    }
    // Remembers the old position and returns to it, so visits can be repeated. Each move needs its
    // own frames, or the physics would see no entry between the two.
    void Visit(const std::string& path, Vector3 at = Vector3(0)) {
        const Vector3 away = At(path)->Position();
        At(path)->SetPosition(at);
        RunFrames(2);
        At(path)->SetPosition(away);
        RunFrames(2);
    }
    std::vector<std::string>& Played() { return Resolve<ICutsceneManager>().As<LevelTestCutscenes>()->played; }
};

TEST_F(TriggerCatalogueTest, DoorsCutscenesAndTheTutorialAnswerTheirTags) {
    // Moved by hand rather than with Visit, to look at the doors between entry and exit.
    At("/Crate")->SetPosition({0, 0, 0});
    RunFrames(2);
    EXPECT_FALSE(Get<IOpenClose>("/Hatch")->IsOpen()) << "closed as the crate entered";
    EXPECT_FALSE(Get<IOpenClose>("/Gate")->IsOpen()) << "opened only as it leaves";
    At("/Crate")->SetPosition({0, 0, -20});
    RunFrames(2);
    EXPECT_TRUE(Get<IOpenClose>("/Gate")->IsOpen());
    Visit("/Crate");
    // The crate has now left twice and entered twice: the second exit found Gate open and the
    // second entry found Hatch closed.
    EXPECT_EQ(Get<LevelTestDoor>("/Gate")->moves, 1) << "an open door is not touched";
    EXPECT_EQ(Get<LevelTestDoor>("/Hatch")->moves, 1);
    Visit("/Player");
    Visit("/Player");
    EXPECT_EQ(Played(), (std::vector<std::string>{"Reveal", "Chase", "Chase"})) << "by tag once, by the player always";

    // The Tutorial volume stands apart at z = 40, so the visits above did not reach it.
    Visit("/Crate", {0, 0, 40});
    EXPECT_FALSE(At("/Tutorial")->ActiveSelf()) << "without a game on it, it still goes";
}

TEST_F(TriggerCatalogueTest, ATransportCountsOnlyWhileItCarriesThePlayerAndAfterItsCondition) {
    const Ref<LevelTestTransport> tram = Get<LevelTestTransport>("/Tram");
    Visit("/Tram");
    EXPECT_EQ(tram->leftAt, At("/Platform")) << "any transporter is stopped here, carrying or not";
    tram->SetTransportingPlayer(true);
    Visit("/Tram");
    EXPECT_FALSE(Achieved("Arrived")) << "Boarded is not achieved yet";
    Event("Boarded")->Achieve();
    // The last visit freed the player and cleared the flag; without this line the tram would enter
    // empty and prove nothing about Boarded.
    tram->SetTransportingPlayer(true);
    Visit("/Tram");
    EXPECT_TRUE(Achieved("Arrived"));
}

TEST_F(TriggerCatalogueTest, TheClosestOpenDoorCloses) {
    // No frames run before the checks, so the door has to close within the Achieve call.
    Event("Lockdown")->Achieve();
    EXPECT_FALSE(Get<IOpenClose>("/NearDoor")->IsOpen());
    EXPECT_TRUE(Get<IOpenClose>("/FarDoor")->IsOpen());
}

} // namespace
} // namespace Testing
