/*
 * These tests drive the house adverts through the vendor's mediation interface, one frame at a
 * time, with the game's time scale at zero. The signals of the mediation and its units append
 * strings to one shared event list, so a test checks which events came, and in what order, by
 * comparing that list. Requests are answered in a later frame, so the tests run frames between a
 * call and its check. The list has to be cleared between phases, or strings from an earlier phase
 * would spoil the comparison.
 */
#include "support/engine_test.h"

#include "platform/services/house_adverts.h"
#include "platform/services/vendor.h"

namespace Testing {
namespace {

class HouseAdvertsTest : public EngineTest {
protected:
    // The mediation is started here for every test, and its "started" event is checked and then
    // cleared. A test's own list therefore begins empty.
    HouseAdvertsTest() {
        Load("[]");
        // Adverts must run while the game stands still.
        Time::SetScale(0);
        IAdvertMediation& mediation = Vendor::AdvertMediation();
        mediation.OnStarted.Subscribe(&listener, [this](bool success, const AdvertError&) {
            events.push_back(success ? "started" : "start failed");
        });
        mediation.Start();
        EXPECT_TRUE(RunUntil([&] { return mediation.IsStarted(); }, 1));
        EXPECT_EQ(events, std::vector<std::string>{"started"});
        events.clear();
        pausedAt = Time::Now();
    }

    Ref<IAdvertUnit> Unit(AdvertFormat format) {
        const Ref<IAdvertUnit> unit = Vendor::AdvertMediation().Unit(format);
        unit->OnLoaded.Subscribe(&listener, [this] { events.push_back("loaded"); });
        unit->OnLoadFailed.Subscribe(&listener, [this](const AdvertError& error) {
            events.push_back(fmt::format("load failed {}", error.code));
        });
        unit->OnOpened.Subscribe(&listener, [this] { events.push_back("opened"); });
        unit->OnOpenFailed.Subscribe(&listener, [this](const AdvertError& error) {
            events.push_back(fmt::format("open failed {}", error.code));
        });
        unit->OnRevenuePaid.Subscribe(
            &listener, [this](const AdvertRevenue& revenue) { events.push_back("revenue at " + revenue.placement); });
        unit->OnRewardEarned.Subscribe(&listener, [this] { events.push_back("reward"); });
        unit->OnClosed.Subscribe(&listener, [this] { events.push_back("closed"); });
        return unit;
    }

    // Checks first that Load() does not answer at once, then that one frame is enough. The
    // "loaded" string is cleared so that the caller's list begins with the events of Show().
    Ref<IAdvertUnit> Loaded(AdvertFormat format) {
        const Ref<IAdvertUnit> unit = Unit(format);
        unit->Load();
        EXPECT_FALSE(unit->IsLoaded()) << "A load is answered in a later frame";
        RunFrames(1);
        EXPECT_TRUE(unit->IsLoaded());
        events.clear();
        return unit;
    }

    /// Frames until the advert closes.
    int RunUntilClosed(int limit = 1000) {
        // Looks for "closed" in the event list, so a leftover from an earlier advert would end it
        // at once with 0. If the advert never closes it returns the limit, and the caller's
        // comparison fails instead of the test hanging.
        int frames = 0;
        while (std::ranges::find(events, "closed") == events.end() && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    std::vector<std::string> events;
    float pausedAt = 0;
};

TEST_F(HouseAdvertsTest, AnAdvertOpensPaysRewardsAndClosesInThatOrderWhileTheGameIsPaused) {
    HouseAdverts::Settings().duration = 2;
    for (const AdvertFormat format : {AdvertFormat::AppOpen, AdvertFormat::Interstitial, AdvertFormat::Rewarded}) {
        const Ref<IAdvertUnit> unit = Loaded(format);
        Ref<HouseAdvert> shown;
        // The handler writes to a local of this loop round, so it must be unsubscribed before the
        // round ends.
        const Subscription view =
            HouseAdverts::OnShow().Subscribe(&listener, [&](Ref<HouseAdvert> advert) { shown = advert; });
        unit->Show("LAUNCH");
        EXPECT_FALSE(unit->IsLoaded()) << ToString(format);
        EXPECT_TRUE(events.empty()) << ToString(format);

        // One frame opens the advert and the next takes 1/60 s off its 2 s, which leaves about
        // 1.983 s.
        RunFrames(2);
        ASSERT_TRUE(shown) << ToString(format);
        EXPECT_EQ(HouseAdverts::Current(), shown);
        EXPECT_EQ(shown->Format(), format);
        EXPECT_EQ(shown->Placement(), "LAUNCH");
        EXPECT_TRUE(shown->Closable());
        EXPECT_NEAR(shown->Remaining(), 2 - 1 / 60.0f, 1e-4);

        const int frames = RunUntilClosed();
        // 2 s at 60 frames a second is 120 frames; the tolerance of 2 covers the frames already
        // run above.
        EXPECT_NEAR(frames, 2 * 60, 2) << ToString(format);
        std::vector<std::string> expected{"opened", "revenue at LAUNCH", "reward", "closed"};
        // Only the rewarded format earns a reward, so the other two expect three events instead of
        // four.
        if (format != AdvertFormat::Rewarded)
            std::erase(expected, "reward");
        EXPECT_EQ(events, expected) << ToString(format);
        EXPECT_FALSE(HouseAdverts::Current());
        EXPECT_FALSE(unit->IsLoaded()) << "Nothing reloads by itself";
        HouseAdverts::OnShow().Unsubscribe(view);
        events.clear();
    }
    // Three adverts of 2 s have run, yet the game clock has not moved: the countdown does not
    // depend on scaled time.
    EXPECT_EQ(Time::Now(), pausedAt);
}

TEST_F(HouseAdvertsTest, ShowingWhatIsNotLoadedFailsToOpen) {
    const Ref<IAdvertUnit> unit = Unit(AdvertFormat::Interstitial);
    unit->Show("LOSE_LIFE");
    // The failure, too, is reported in a later frame and not from within Show().
    EXPECT_TRUE(events.empty());
    RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{fmt::format("open failed {}", houseAdNotLoaded)});

    events.clear();
    unit->Load();
    RunFrames(1);
    unit->Show("LOSE_LIFE");
    // The first Show() uses up the load, so the second one in the same frame fails while the first
    // advert still opens and pays.
    unit->Show("LOSE_LIFE");
    RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "revenue at LOSE_LIFE",
                                                fmt::format("open failed {}", houseAdNotLoaded)}));
}

TEST_F(HouseAdvertsTest, TestsCanMakeItHaveNoFillCloseEarlyOrNeverOpen) {
    HouseAdverts::SetBehaviour(HouseAdBehaviour::NoFill);
    const Ref<IAdvertUnit> unit = Unit(AdvertFormat::Rewarded);
    events.clear();
    unit->Load();
    RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{fmt::format("load failed {}", houseAdNoFill)});
    EXPECT_FALSE(unit->IsLoaded());

    HouseAdverts::SetBehaviour(HouseAdBehaviour::CloseEarly);
    unit->Load();
    RunFrames(1);
    events.clear();
    unit->Show("DoubleRewards");
    const int frames = RunUntilClosed();
    // An early close comes at half the duration: with a duration of 4 s that would be 4 * 60 / 2 =
    // 120 frames.
    EXPECT_NEAR(frames, HouseAdverts::Settings().duration * 60 / 2, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "revenue at DoubleRewards", "closed"}))
        << "An advert closed early earns nothing";

    HouseAdverts::SetBehaviour(HouseAdBehaviour::NeverOpen);
    unit->Load();
    RunFrames(1);
    events.clear();
    unit->Show("DoubleRewards");
    // Ten seconds pass without any signal, not even a failure to open, though the load has been
    // used up.
    RunFrames(60 * 10);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(unit->IsLoaded());
    EXPECT_FALSE(HouseAdverts::Current());
}

TEST_F(HouseAdvertsTest, ThePlayerClosesAnAdvertOnlyIfItIsClosable) {
    const Ref<IAdvertUnit> unit = Loaded(AdvertFormat::Rewarded);
    // Changed after the load but before the show, and it still takes effect.
    HouseAdverts::Settings().closable = false;
    unit->Show("RechargeTaser");
    RunFrames(30);
    HouseAdverts::Current()->Close();
    // Close() was ignored, so the advert runs for the rest of its duration, less the 30 frames
    // already run, and pays its reward.
    EXPECT_NEAR(RunUntilClosed(), HouseAdverts::Settings().duration * 60 - 30, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "revenue at RechargeTaser", "reward", "closed"}));

    HouseAdverts::Settings().closable = true;
    unit->Load();
    RunFrames(1);
    events.clear();
    unit->Show("RechargeTaser");
    RunFrames(30);
    HouseAdverts::Current()->Close();
    // Now Close() ends the advert within two frames, and the reward is lost because it did not run
    // to its end.
    EXPECT_LE(RunUntilClosed(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "revenue at RechargeTaser", "closed"}));
}

TEST_F(HouseAdvertsTest, TheMediationStartsOnceAndOffersTheFormatsOfItsSettings) {
    Vendor::AdvertMediation().Start();
    RunFrames(3);
    EXPECT_TRUE(events.empty()) << "The start is announced once";
    EXPECT_TRUE(Vendor::AdvertMediation().Unit(AdvertFormat::AppOpen));

    // The formats are set before the new mediation is created and started; afterwards, asking for
    // a format outside the list gives a null unit.
    HouseAdverts::Settings().formats = {AdvertFormat::Rewarded};
    Vendor::SetAdvertMediation(HouseAdverts::CreateMediation());
    IAdvertMediation& other = Vendor::AdvertMediation();
    EXPECT_FALSE(other.Unit(AdvertFormat::Rewarded)) << "No unit before the start";
    // Privacy choices may be set before the start and are still there after it.
    other.SetPrivacy({.gdprConsent = true});
    other.Start();
    RunFrames(1);
    EXPECT_TRUE(other.Privacy().gdprConsent);
    EXPECT_TRUE(other.Unit(AdvertFormat::Rewarded));
    EXPECT_FALSE(other.Unit(AdvertFormat::Interstitial));
    EXPECT_FALSE(other.Unit(AdvertFormat::AppOpen));
}

} // namespace
} // namespace Testing
