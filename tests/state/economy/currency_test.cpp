/*
 * Checks how a currency amount, its stored value and the purchases that spend it keep in step. The
 * wallet scene puts a Coins currency under an Economy, with listeners that copy changes into a
 * save held in memory. Most tests load the scene, may place values in the save, and then call
 * LoadLocalData, which is when the currency takes up its stored or starting amount. The later
 * tests bind the Economy so that buttons and price texts can look the currency up by name.
 */
#include "state/economy/economy.h"
#include "state/support/scene_bindings.h"
#include "state/support/state_test.h"

namespace Testing {
namespace {

/// A currency that notes what it was told.
class Coins final : public Currency {
public:
    COMPONENT(Coins, Currency);
    // Filled by the two hooks below, which Currency calls with the amount. The spent list also
    // grows while the currency is infinite, when no spend event is raised.
    std::vector<int> added, spent;

protected:
    void Added(int amount) override { added.push_back(amount); }
    void Spent(int amount) override { spent.push_back(amount); }
};

/// Something with a price that can be switched between buyable and not.
class Shelf final : public Purchasable {
public:
    // The price and canPurchase fields can be set from a scene's YAML. The bought counter is not
    // listed as a field and starts at zero.
    COMPONENT(Shelf, Purchasable, FIELD(price), FIELD(canPurchase));
    int price = 0;
    bool canPurchase = true;
    int bought = 0;

    int CurrentPrice() const override { return price; }
    bool CanPurchase() const override { return canPurchase; }
    void SetCanPurchase(bool value) override { canPurchase = value; }

protected:
    void DoPurchase() override { ++bought; }
};

struct CurrencyTest : EngineTest {
    Ref<MemorySave> save;
    Ref<Coins> coins;

    // The scene must contain /Wallet/Coins. Nothing is read from the save yet, so a test can still
    // set stored values between this call and LoadLocalData.
    void LoadScene(const std::string& yaml) {
        Load(installers + yaml);
        save = Resolve<ILocalDataLoader>().As<MemorySave>();
        coins = Get<Coins>("/Wallet/Coins");
    }
};

// The parameter names are the keys under which the values appear in the save. With a start of 4
// and a maximum of 10, adding more than 6 to a new wallet goes past the limit.
constexpr const char* wallet = R"(
- name: Wallet
  components: [Economy]
  children:
    - name: Coins
      components:
        - {Coins: {currencyName: Coins, maxCurrency: 10, startCurrencyAmount: 4}}
        - {CurrencySaveListener: {currencyParameter: {parameterName: coins}}}
        - InfiniteCurrencySaveListener:
            isInfiniteParameter: {parameterName: coinsInfinite}
            infiniteTimeParameter: {parameterName: coinsStart}
            infiniteTimeToWaitParameter: {parameterName: coinsWait}
)";

TEST_F(CurrencyTest, ANewSaveStartsAtTheStartAmountAndEveryChangeIsWritten) {
    LoadScene(wallet);
    save->LoadLocalData();
    EXPECT_EQ(coins->ProgressAmount(), 4);
    EXPECT_EQ(save->Stored<int>("coins"), 4) << "initialising writes the save once";
    // Taken after the load, because initialising has already written once. The Add that follows
    // must account for exactly one more write.
    const int saves = save->saves;
    coins->Add(3);
    EXPECT_EQ(coins->ProgressAmount(), 7);
    EXPECT_EQ(save->Stored<int>("coins"), 7);
    EXPECT_EQ(save->saves, saves + 1);
    EXPECT_EQ(coins->added.back(), 3);
}

TEST_F(CurrencyTest, TheStoredSumIsUnclampedWhileTheAmountIsLimited) {
    LoadScene(wallet);
    save->stored["coins"].leaf = 10;
    save->LoadLocalData();
    // The change is applied to the stored number, which is not limited: 10 + 5 = 15, while the
    // amount stays at 10. Spending 3 then stores 12, and the amount still reads 10 because 12 is
    // above the maximum.
    coins->Add(5);
    EXPECT_EQ(coins->ProgressAmount(), 10);
    EXPECT_EQ(save->Stored<int>("coins"), 15);
    coins->Spend(3);
    EXPECT_EQ(save->Stored<int>("coins"), 12);
    EXPECT_EQ(coins->ProgressAmount(), 10);
}

TEST_F(CurrencyTest, WithoutAListenerAddingDoesNotClampAndNoMaximumMeansNoLimit) {
    LoadScene(R"(
- name: Wallet
  components: [Economy]
  children:
    - {name: Coins, components: [{Coins: {currencyName: Coins, maxCurrency: 10}}]}
    - {name: Gems, components: [{Coins: {currencyName: Gems, maxCurrency: 0}}]}
)");
    // With no save listener in this scene, Add goes straight to the amount and may pass the
    // maximum of 10. Setting the amount directly still stops at zero from below.
    coins->LoadFromDisk(10);
    coins->Add(5);
    EXPECT_EQ(coins->ProgressAmount(), 15);
    coins->SetProgressAmount(-4);
    EXPECT_EQ(coins->ProgressAmount(), 0);
    const Ref<Coins> gems = Get<Coins>("/Wallet/Gems");
    // A maxCurrency of 0 stands for no limit, not for a limit of zero.
    gems->SetProgressAmount(1000000);
    EXPECT_EQ(gems->ProgressAmount(), 1000000);
    EXPECT_FALSE(gems->HasMaxAmount());
}

TEST_F(CurrencyTest, AnInitialiseBeforeTheFirstLoadWaitsForIt) {
    LoadScene(wallet);
    save->stored["coins"].leaf = 8;
    EXPECT_EQ(save->saves, 0);
    // Asked for too early, the initialisation is put off until the load. Writing at this point
    // would replace the stored 8 with the start amount of 4.
    coins->Initialize();
    EXPECT_EQ(save->saves, 0) << "nothing is written before the load";
    save->LoadLocalData();
    EXPECT_EQ(coins->ProgressAmount(), 8) << "the stored amount is kept, not the start amount";
    EXPECT_EQ(save->Stored<int>("coins"), 8);
    coins->Initialize();
    EXPECT_EQ(coins->ProgressAmount(), 8) << "after the load it reads the stored amount again";
}

TEST_F(CurrencyTest, SpendingWhileInfiniteChangesNothingButStillRunsTheReaction) {
    LoadScene(wallet);
    save->LoadLocalData();
    int spendEvents = 0;
    coins->OnSpend.Subscribe(&listener, [&] { ++spendEvents; });
    coins->OnSaveSpend.Subscribe(&listener, [&] { ++spendEvents; });
    coins->SetInfiniteCurrency(100, 50);
    // Read after the infinite period has been set, so writes made by that call do not blur the
    // check that Spend writes nothing.
    const int saves = save->saves;
    coins->Spend(2);
    EXPECT_EQ(coins->ProgressAmount(), 4);
    EXPECT_EQ(save->saves, saves);
    EXPECT_EQ(spendEvents, 0);
    EXPECT_EQ(coins->spent, std::vector<int>{2});
    EXPECT_TRUE(save->Live<bool>("coinsInfinite"));
    EXPECT_EQ(save->Live<std::int64_t>("coinsWait"), 50);

    std::vector<std::int64_t> changes;
    int persisted = 0;
    // Both events feed one list, and the subscriptions begin after the period was set, so the list
    // shows only what switching it off raises.
    coins->OnSetInfiniteTimeStart.Subscribe(&listener, [&](std::int64_t value) { changes.push_back(value); });
    coins->OnSetInfiniteTime.Subscribe(&listener, [&](std::int64_t value) { changes.push_back(value); });
    coins->OnSave.Subscribe(&listener, [&] { ++persisted; });
    // Ending the infinite state also clears the start and the duration. Each raises its event with
    // 0, and OnSave is raised three times for this one call.
    coins->SetInfiniteState(false);
    EXPECT_EQ(changes, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(persisted, 3);
    EXPECT_EQ(save->Live<std::int64_t>("coinsStart"), 0);
}

TEST_F(CurrencyTest, AnInfinitePeriodIsReadBackFromTheSave) {
    LoadScene(wallet);
    save->stored["coinsInfinite"].leaf = true;
    save->stored["coinsStart"].leaf = std::int64_t{1234};
    save->LoadLocalData();
    EXPECT_TRUE(coins->IsInfinite());
    EXPECT_EQ(coins->InfiniteTimeStart(), 1234);
}

TEST_F(CurrencyTest, WithoutAutoSaveOnlyTheDisplayEventsAreQuiet) {
    LoadScene(wallet);
    int shown = 0, stored = 0, saved = 0;
    coins->OnAdd.Subscribe(&listener, [&] { ++shown; });
    coins->OnSaveAdd.Subscribe(&listener, [&] { ++stored; });
    coins->OnSave.Subscribe(&listener, [&] { ++saved; });
    // The setting is made on the Economy and reaches the currencies it found. OnAdd then stays
    // silent, while OnSaveAdd and OnSave are still raised, so the change is still saved.
    Get<Economy>("/Wallet")->SetAllAutoSave(false);
    coins->Add(1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(saved, 1);
}

TEST_F(CurrencyTest, TheEconomyFindsCurrenciesByNameAndRejectsTwins) {
    LoadScene(wallet);
    const Ref<Economy> economy = Get<Economy>("/Wallet");
    save->LoadLocalData();
    EXPECT_TRUE(economy->HasEnoughCurrency("Coins", 4));
    EXPECT_FALSE(economy->HasEnoughCurrency("Coins", 5));
    EXPECT_THROW(economy->HasEnoughCurrency("Gold", 1), std::out_of_range);
    economy->TestAdd();
    economy->TestSpend();
    // The two calls together raise the stored sum from 4 to 14. That is above the maximum of 10,
    // which limits the amount but not the stored sum.
    EXPECT_EQ(save->Stored<int>("coins"), 14);

    Load(R"(
- name: Twins
  components: [Economy]
  children:
    - {name: A, components: [{Coins: {currencyName: Same}}]}
    - {name: B, components: [{Coins: {currencyName: Same}}]}
)");
    // The second currency with a name already taken is logged as one error and left out of the
    // list. The scene still loads, and the first remains usable.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(Get<Economy>("/Twins")->Currencies().size(), 1u);
}

TEST_F(CurrencyTest, TheSpendButtonSpendsOnlyWhatCanBeBought) {
    LoadScene(std::string(wallet) + R"(
- {name: Bindings, components: [{SceneBindings: {economy: /Wallet}}]}
- name: Shop
  components: [{Shelf: {price: 3}}, Button, {SpendCurrencyOnResourceOnClickButton: {currencyID: Coins}}]
)");
    save->LoadLocalData();
    const Ref<Shelf> shelf = Get<Shelf>("/Shop");
    const Ref<Button> button = Get<Button>("/Shop");
    // The wallet holds 4 and the price is 3, so canPurchase is the one thing standing in the way.
    shelf->SetCanPurchase(false);
    button->Press();
    EXPECT_EQ(coins->ProgressAmount(), 4) << "nothing is spent for a purchase that cannot happen";
    EXPECT_EQ(shelf->bought, 0);

    shelf->SetCanPurchase(true);
    int completed = 0;
    shelf->OnPurchaseCompleted.Subscribe(&listener, [&] { ++completed; });
    // This press takes 3 of the 4 coins. The next one finds 1 coin against a price of 3 and
    // changes nothing.
    button->Press();
    EXPECT_EQ(coins->ProgressAmount(), 1);
    EXPECT_EQ(shelf->bought, 1);
    EXPECT_EQ(completed, 1);
    button->Press();
    EXPECT_EQ(shelf->bought, 1) << "not enough left";

    shelf->price = 0;
    button->Press();
    EXPECT_EQ(shelf->bought, 2) << "a free purchase still goes through";
    // The explicit Ref<Currency> selects the overload that takes a currency, which throws instead
    // of buying.
    EXPECT_THROW(shelf->Purchase(Ref<Currency>(coins)), NotImplemented);
}

TEST_F(CurrencyTest, TheBuyButtonAndThePriceFollowTheCurrencyAndThePrice) {
    LoadScene(std::string(wallet) + R"(
- {name: Bindings, components: [{SceneBindings: {economy: /Wallet}}]}
- name: Offer
  components:
    - {Shelf: {price: 4}}
    - {ButtonShowInteractableIfCanPurchaseCurrency: {button: Buy#Button, images: [Buy#Image], currencyID: Coins}}
    - {ShowTextCurrencyNeededOnResource: {textMesh: Price#Text}}
  children:
    - {name: Buy, components: [Image, Button]}
    - {name: Price, components: [Text]}
- {name: Lonely, components: [{ShowTextCurrencyNeededOnResource: {textMesh: ~}}]}
)");
    save->LoadLocalData();
    const Ref<ButtonShowInteractableIfCanPurchaseCurrency> offer =
        Get<ButtonShowInteractableIfCanPurchaseCurrency>("/Offer");
    const Ref<Shelf> shelf = Get<Shelf>("/Offer");
    // Check compares the amount with the price, and an equal amount is enough. It sets the button,
    // and the images follow: white when it can be pressed, half grey with full alpha when it
    // cannot.
    offer->Check();
    EXPECT_TRUE(Get<Button>("/Offer/Buy")->Interactable()) << "the amount equals the price";
    EXPECT_EQ(Get<Image>("/Offer/Buy")->GetColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(Get<Text>("/Offer/Price")->GetText(), "4");

    // Leaves 3 coins against a price of 4, one too few.
    coins->Spend(1);
    offer->Check();
    EXPECT_FALSE(Get<Button>("/Offer/Buy")->Interactable());
    EXPECT_EQ(Get<Image>("/Offer/Buy")->GetColor(), Color(0.5f, 0.5f, 0.5f, 1));

    // Writing this plain field notifies nobody. The purchase after it is what brings the new price
    // to the button and the text.
    shelf->price = 0;
    shelf->Purchase();
    EXPECT_FALSE(At("/Offer/Buy")->ActiveSelf()) << "a purchase checks again, and no price hides the button";
    EXPECT_FALSE(Get<Button>("/Offer/Buy")->Interactable());
    EXPECT_EQ(Get<Text>("/Offer/Price")->GetText(), "0");
}

} // namespace
} // namespace Testing
