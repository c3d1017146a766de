/*
 * Swaps the controlled character by id and checks what follows from it: the held item is parked
 * and given back, and the portrait changes. The doubles stand in for the player, its grabber and
 * the shared views, and SwapDoubles binds them next to the common puzzle services. LoadSwapper
 * builds the level and then records each id that OnSwapPlayer reports. Item handling runs in
 * tasks, so the item test runs frames before it looks at the hands.
 */
#include "../ui/ui_test.h"
#include "puzzles_test.h"

#include "puzzles/swapping/player_swapper.h"
#include "ui/api/overlays.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

/// An item that only knows its object.
class SwapItem final : public Component, public NullGrabbable {
public:
    COMPONENT(SwapItem, Component);
    // The item's transform is its own object, so parking the item shows up as the object's active
    // state.
    Ref<::Engine::Transform> ItemTransform() const override { return Owner(); }
};

/// The player's hands: one item at most, grabbed and dropped at once.
class Hands final : public Service, public NullPlayer, public NullItemsGrabber {
public:
    Ref<IGrabbable> held;
    // Counted so that a test can tell a real hand-over from a hand that merely still holds the
    // item.
    int drops = 0, grabs = 0;

    // The player is its own grabber. The interface method is const but returns a mutable
    // reference, hence the cast.
    Ref<IItemsGrabber> ItemsGrabber() const override { return const_cast<Hands*>(this); }
    bool CarryingItem() const override { return bool(held); }
    Ref<IGrabbable> CurrentItem() const override { return held; }
    Task<> DropItem() override {
        ++drops;
        held = nullptr;
        co_return;
    }
    Task<> GrabItem(Ref<IGrabbable> item, CancellationToken) override {
        ++grabs;
        held = item;
        co_return;
    }
};

/// The portrait of the controlled character.
class Portrait final : public View, public virtual ICurrentCharacterView {
public:
    // Stays null until the first picture arrives, which the portrait test uses to see that a swap
    // reached the view.
    Ref<Sprite> shown;
    COMPONENT(Portrait, View);
    void SwapImageSprite(Ref<Sprite> picture) override { shown = picture; }
};

class SharedViews final : public Service, public NullGameInputControllerManager {
public:
    // Empty at load; the test adds the portrait before its first swap, as a view missing from the
    // list could not be found through this manager.
    List<Ref<View>> views;
    List<Ref<View>> GameInputViews() const override { return views; }
};

class SwapDoubles final : public Installer {
public:
    COMPONENT(SwapDoubles, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IPlayer>().To<Hands>();
        container.Bind<IPauseController>().To<PauseDouble>();
        container.Bind<ISettings>().To<SettingsDouble>();
        container.Bind<IGameInputControllerManager>().To<SharedViews>();
    }
};

struct PlayerSwapperTest : PuzzleTest {
    Ref<PlayerSwapper> swapper;
    std::vector<int> swaps;

    // The extra text is appended to a YAML list, so its entries must start at the first column
    // like those above it.
    void LoadSwapper(const std::string& extra = "") {
        LoadLevel(R"(
- {name: Doubles, components: [SwapDoubles]}
- {name: Swapper, components: [PlayerSwapper]}
)" + extra);
        swapper = Get<PlayerSwapper>("/Swapper");
        // Subscribed after loading, so swaps holds only the ids reported from here on.
        swapper->OnSwapPlayer.Subscribe(&listener, [this](int id) { swaps.push_back(id); });
    }
    // The cast to a reference throws if IPlayer is bound to anything but Hands, so a wrong binding
    // shows at once.
    Hands& Player() { return dynamic_cast<Hands&>(*Resolve<IPlayer>()); }
};

TEST_F(PlayerSwapperTest, EachCharacterGetsBackTheItemItHeldWhenItWasSwappedOut) {
    LoadSwapper(R"(
- {name: Items, components: [{PlayerSwapperItemsManager: {playerSwapper: /Swapper}}]}
- {name: Crowbar, components: [SwapItem]}
)");
    const Ref<IGrabbable> crowbar = Get<IGrabbable>("/Crowbar");
    Player().held = crowbar;
    // The swapper starts with id 1, so this call is no change and must raise no event.
    swapper->SetCurrentPlayerID(1);
    EXPECT_TRUE(swaps.empty()) << "the id it holds already";

    // Character 0 has never held anything, so the crowbar is put away and the hands end up empty.
    swapper->SetCurrentPlayerID(0);
    RunFrames();
    EXPECT_EQ(swaps, std::vector<int>{0});
    EXPECT_FALSE(Player().held);
    EXPECT_FALSE(At("/Crowbar")->ActiveSelf()) << "parked out of sight";

    swapper->SetCurrentPlayerID(1);
    RunFrames();
    EXPECT_EQ(Player().held, crowbar);
    EXPECT_TRUE(At("/Crowbar")->ActiveSelf());
    // Out and back again with no frame in between: the second return must still bring the crowbar.
    swapper->SetCurrentPlayerID(0);
    swapper->SetCurrentPlayerID(1);
    RunFrames();
    // One grab for each of the two returns to character 1. An item left in the slot after the
    // first return could add a further grab.
    EXPECT_EQ(Player().grabs, 2) << "the slot was cleared by the first return";
}

TEST_F(PlayerSwapperTest, ThePortraitFollowsTheCharacterWhileThereIsAPictureForIt) {
    LoadSwapper(R"(
- name: UI
  components: [Canvas]
  children: [{name: Portrait, components: [RectTransform, CanvasGroup, Portrait]}]
- {name: Icons, components: [{ChangeCharacterIconOnSwapPlayer: {playerSwapper: /Swapper, characterIconsSprites: [ui/hand.png, ui/drop.png]}}]}
)");
    auto& views = dynamic_cast<SharedViews&>(*Resolve<IGameInputControllerManager>());
    const Ref<Portrait> portrait = Get<Portrait>("/UI/Portrait");
    views.views.Add(portrait);
    // The swapper starts at 1, so going to 0 first is a real change and sets a picture.
    swapper->SetCurrentPlayerID(0);
    ASSERT_TRUE(portrait->shown);
    const Ref<Sprite> first = portrait->shown;
    swapper->SetCurrentPlayerID(1);
    EXPECT_NE(portrait->shown, first);
    const Ref<Sprite> second = portrait->shown;
    // Two sprites serve ids 0 and 1. Id 2 lies past the end of the list and must leave the last
    // picture in place.
    swapper->SetCurrentPlayerID(2);
    EXPECT_EQ(portrait->shown, second) << "no picture for a third character";
}

} // namespace
} // namespace Testing
