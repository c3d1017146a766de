/*
 * Checks that MiniGame clears the player's hands for the length of a minigame and gives the item
 * back afterwards. PlayerInstaller binds a HandsPlayer as IPlayer, whose Hands the fixture shares,
 * so a test can place an item there and inspect it after the sequence has been awaited.
 */
#include "app/api/minigame.h"
#include "app/session_doubles.h"

namespace Testing {
namespace {

/// An item that is its own object.
class FakeItem final : public Component, public NullGrabbable {
public:
    COMPONENT(FakeItem, Component);
    // Ties the item to its scene object for code that knows only IGrabbable; the inherited Hide()
    // and Show() do nothing.
    Ref<Transform> ItemTransform() const override { return Owner(); }
};

struct Hands final : NullItemsGrabber {
    Ref<IGrabbable> held;
    bool CarryingItem() const override { return bool(held); }
    Ref<IGrabbable> CurrentItem() const override { return held; }
    // Covers only the form without a token; DropItem(CancellationToken) keeps its empty inherited
    // body and would leave `held` as it is.
    Task<> DropItem() override {
        held = nullptr;
        return {};
    }
    Task<> GrabItem(Ref<IGrabbable> item, CancellationToken) override {
        held = item;
        return {};
    }
};

class HandsPlayer final : public Component, public NullPlayer {
public:
    COMPONENT(HandsPlayer, Component);
    Shared<Hands> hands = MakeShared<Hands>();
    Ref<IItemsGrabber> ItemsGrabber() const override { return hands; }
};

class PlayerInstaller final : public Installer {
public:
    COMPONENT(PlayerInstaller, Installer);
    void InstallBindings(Container& container) override { container.Bind<IPlayer>().ToNewComponent<HandsPlayer>(); }
};

/// Notes whether the item was in the scene while it played, and answers `won`.
class FakeMiniGame final : public MiniGame {
public:
    COMPONENT(FakeMiniGame, MiniGame, FIELD(won));
    bool won = true;
    Ref<SceneObject> item;
    Task<bool> PlayMinigameSequence(CancellationToken) override {
        // An unset `item` also counts as away, which is why the fixture assigns it before any game
        // is played.
        Note(item && item->ActiveSelf() ? "item out" : "item away");
        co_return won;
    }
};

struct MiniGameTest : EngineTest {
    MiniGameTest() {
        journal.clear();
        Load(R"(
- {name: Services, components: [PlayerInstaller]}
- {name: Board, components: [FakeMiniGame]}
- {name: Key, components: [FakeItem]}
)");
        // IPlayer exposes the hands only as IItemsGrabber, so the concrete type is needed to reach
        // `held`.
        hands = Resolve<IPlayer>().As<HandsPlayer>()->hands;
        game = Get<FakeMiniGame>("/Board");
        game->item = At("/Key");
        game->OnSaveObjectInHand.Subscribe(&listener, [] { Note("put away"); });
    }

    Shared<Hands> hands;
    Ref<FakeMiniGame> game;
};

TEST_F(MiniGameTest, TheHeldItemIsPutAwayForTheMinigameAndHandedBackWonOrLost) {
    for (const bool won : {true, false}) {
        // Each round expects exactly two notes, so those of the won round must go before the lost
        // one.
        journal.clear();
        game->won = won;
        hands->held = Get<FakeItem>("/Key");
        EXPECT_EQ(Await(game->PlayGameSequence({})), won);
        EXPECT_EQ(journal, (std::vector<std::string>{"put away", "item away"}));
        EXPECT_EQ(hands->held, Get<FakeItem>("/Key"));
        EXPECT_TRUE(At("/Key")->ActiveSelf());
    }
}

TEST_F(MiniGameTest, EmptyHandsPutNothingAwayAndGetNothingBack) {
    EXPECT_TRUE(Await(game->PlayGameSequence({})));
    EXPECT_EQ(journal, std::vector<std::string>{"item out"});
    EXPECT_FALSE(hands->held);
}

} // namespace
} // namespace Testing
