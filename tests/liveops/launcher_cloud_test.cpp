/*
 * Loads the launcher scene on top of the cloud fixture and checks three paths: remote values
 * reaching scene objects, a local save travelling on to a cloud record, and advert or sign-up
 * events arriving in the expected number. Anything the start itself must see, such as a data file
 * or an advert subscription, is set up before StartLauncher. Services are asked for after it. The
 * record file is the evidence for uploads, so tests read it, delete it and look whether it comes
 * back.
 */
#include "ads/ghost_mode.h"
#include "app/session/game_menu_manager.h"
#include "cloud_fixture.h"
#include "platform/input/device.h"
#include "platform/services/house_adverts.h"
#include "platform/storage/json.h"

namespace Testing {
namespace {

/// The launcher as it ships, with our own backend.
struct LauncherCloudTest : CloudTest {
    // The log line of the finished fetch is the signal that remote values are in, and two more
    // frames let scene objects act on them. A failed ASSERT leaves only this helper, so the
    // calling test still runs on to its own checks.
    void StartLauncher() {
        // Each start is a new process, whose advert mediation is not started yet.
        Tolbarrows::Data::PersistentSettings::adsInitialized = false;
        UseApplication();
        LoadScene("GameLauncherScene");
        ASSERT_TRUE(RunUntil([&] { return Logged("CLOUD - REMOTE CONFIG - OnFetchAndActivateSuccessful") > 0; }, 10));
        RunFrames(2);
    }

    std::string RecordId() { return Service<ICloudStorageManager>()->ID(); }

    /// Saves locally and lets the upload that follows a frame later finish.
    void SaveLocally() {
        Service<ILocalDataSaver>()->SaveLocalData();
        RunFrames(5);
    }
};

TEST_F(LauncherCloudTest, RemoteValuesRetuneTheMenuAndTheGhostBreaks) {
    // The values are fetched during the start, so the file has to be in place first. Both numbers
    // differ from the defaults of 12 and 100 that the next test expects, so a default cannot pass
    // for a remote value.
    WriteDataFile("remote_config.json", R"({"max_aoa_delay": 7, "ghost_ad_interval": 55})");
    StartLauncher();
    EXPECT_EQ(Scenes::FindObject("MainGame")->Find<GameMenuManager>()->MaxAOADelay(), 7);
    EXPECT_EQ(Scenes::FindObject("GhostMode")->Find<Monetization::Ads::GhostMode>()->GhostModeIVAdsRate(), 55);
    // The data file holds two keys only, and looking up an absent parameter reports an error, so
    // the errors are collected here without being compared.
    TakeErrors();
}

TEST_F(LauncherCloudTest, TheShippedValuesEqualTheDesignerDefaults) {
    // No data file is written here, so the numbers below are the ones the launcher has without any
    // override.
    StartLauncher();
    EXPECT_EQ(Scenes::FindObject("MainGame")->Find<GameMenuManager>()->MaxAOADelay(), 12);
    EXPECT_EQ(Scenes::FindObject("GhostMode")->Find<Monetization::Ads::GhostMode>()->GhostModeIVAdsRate(), 100);
    EXPECT_EQ(Logged("GOT RESULT, iv_frequency_limit: 30"), 1);
    EXPECT_EQ(Logged("GOT RESULT, aoa_on_start: False"), 1);
}

TEST_F(LauncherCloudTest, AppOpenOnStartShowsExactlyOneHouseAdvert) {
    WriteDataFile("remote_config.json", R"({"aoa_on_start": true})");
    int shown = 0;
    // Subscribed before the start because the advert may already show while the launcher loads.
    // Other formats add 0 to the count.
    HouseAdverts::OnShow().Subscribe(
        &listener, [&](Ref<HouseAdvert> advert) { shown += advert->Format() == AdvertFormat::AppOpen ? 1 : 0; });
    StartLauncher();
    // Keeps running well past the start, so that a second app-open advert would have time to
    // appear and be counted.
    Run(30);
    // The launcher's own start-up advert asks too; the remote switch's consumer, which logs at information level,
    // gets there first and the one app-open advert is used up.
    EXPECT_EQ(shown, 1);
    int consumerResults = 0;
    // Logged is given a text and no level, so the lines are walked by hand to count the ones with
    // exactly this text at information level.
    for (const auto& line : Lines())
        consumerResults += line.level == LogLevel::Info && line.text == "Result of AOA is True";
    EXPECT_EQ(consumerResults, 1);
    TakeErrors();
}

TEST_F(LauncherCloudTest, ALocalSaveIsCopiedToTheCloudAndErasedWithIt) {
    StartLauncher();
    const std::string id = RecordId();
    // MatchesRegex must match the whole text, so the id is exactly 32 upper-case hexadecimal
    // digits. It also names the record file.
    EXPECT_THAT(id, testing::MatchesRegex("[0-9A-F]{32}"));
    SaveLocally();
    const auto record = Files::Read(Backend::RecordPath(id));
    // Stops the test when there is no record, since the next line dereferences the result.
    ASSERT_TRUE(record);
    const Json copy = Json::Parse(*record);
    EXPECT_TRUE(copy["daily_rewards"].AsBool());
    EXPECT_TRUE(copy["Settings"].IsObject());
    EXPECT_TRUE(copy.Has("cloud_save_version"));
    // A successful upload clears the dirty flag. The failed upload in the next test leaves it set.
    EXPECT_FALSE(Service<ILocalDataSaver>()->IsDirty());

    // A save with nothing new uploads nothing; a second upload of the same hooks replaces the value they add.
    Files::Remove(Backend::RecordPath(id));
    // With the old record deleted, a file at this path can only come from a new upload.
    SaveLocally();
    EXPECT_FALSE(std::filesystem::exists(Backend::RecordPath(id)));
    // Calling the cloud saver directly uploads even though nothing is dirty, unlike the local save
    // above.
    EXPECT_TRUE(Await(Service<ICloudSaver>()->SaveData()));
    EXPECT_TRUE(Await(Service<ICloudSaver>()->SaveData()));
    EXPECT_TRUE(std::filesystem::exists(Backend::RecordPath(id)));

    EXPECT_TRUE(Await(Service<ICloudEraser>()->EraseData(id)));
    EXPECT_FALSE(std::filesystem::exists(Backend::RecordPath(id)));
    EXPECT_FALSE(Service<ICloudSaver>()->SaveDataOnExit());
    EXPECT_EQ(Logged("Storage - Erase Data"), 1);
}

TEST_F(LauncherCloudTest, AFailedUploadKeepsTheChangesForTheNext) {
    StartLauncher();
    int failures = 0;
    Service<ICloudSaver>()->OnCloudSaveFailureEvent.Subscribe(&listener, [&] { ++failures; });
    // The store starts failing only after the launcher is up, so the start runs against a working
    // one.
    Backend::SetBehaviour(BackendBehaviour::StoreFails);
    // A save with nothing new uploads nothing and would never reach the failing store, so the flag
    // is set by hand.
    Service<ILocalDataSaver>()->SetIsDirty(true);
    SaveLocally();
    EXPECT_EQ(failures, 1);
    // The flag that stays set is what makes the next save upload again.
    EXPECT_TRUE(Service<ILocalDataSaver>()->IsDirty());
    EXPECT_FALSE(std::filesystem::exists(Backend::RecordPath(RecordId())));

    // The next save has nothing new for the local file, and still brings the failed changes to the store.
    Backend::SetBehaviour(BackendBehaviour::Normal);
    SaveLocally();
    EXPECT_TRUE(std::filesystem::exists(Backend::RecordPath(RecordId())));
    EXPECT_FALSE(Service<ILocalDataSaver>()->IsDirty());
}

// A record name becomes a file name: AB-12_c is stored as cloud/AB-12_c.json. Names with
// separators or dots could point elsewhere, so storing and erasing both refuse them. Letters of
// either case, digits, dashes and underscores pass.
TEST_F(CloudTest, TheStoreRefusesRecordNamesThatAreNotPlain) {
    Vendor::Backend();
    for (const std::string name : {"../escape", "a/b", "", "dot.name"}) {
        EXPECT_FALSE(Await(Vendor::Backend().StoreRecord(name, "{}"))) << name;
        EXPECT_FALSE(Await(Vendor::Backend().EraseRecord(name))) << name;
    }
    EXPECT_TRUE(Await(Vendor::Backend().StoreRecord("AB-12_c", "{}")));
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "cloud" / "AB-12_c.json"));
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(LauncherCloudTest, SignUpAndVersionChangesKeepTheSaveVersion) {
    StartLauncher();
    const Ref<ICloudSaver> saver = Service<ICloudSaver>();
    const Ref<ICloudStorageManager> manager = Service<ICloudStorageManager>();
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(manager->SaveVersionParameter_Name(), "cloud_save_version");

    // Feeds the callback directly, without a store, to give the manager a version other than 0.
    // Otherwise the 0 after the sign-up would prove nothing.
    Service<ICloudStorageCallbacks>()->OnVersionSavedChange(5);
    EXPECT_EQ(manager->SaveVersion(), 5);

    std::vector<std::string> heard;
    saver->OnSignUpSuccessEvent.Subscribe(&listener, [&] { heard.push_back("signed up"); });
    saver->OnCloudSaveSuccessEvent.Subscribe(&listener, [&] { heard.push_back("saved"); });
    saver->OnCloudBeforeSaveEvent.Subscribe(&listener, [&] { heard.push_back("before save"); });
    EXPECT_TRUE(Await(saver->SignUp()));
    // The sign-up reports itself before the save it makes, and the missing third entry shows that
    // it runs no before-save hooks.
    EXPECT_EQ(heard, (std::vector<std::string>{"signed up", "saved"}));
    EXPECT_EQ(manager->SaveVersion(), 0);
    const Json document = Json::Parse(*Files::Read(Backend::RecordPath(manager->ID())));
    // Both sides go through Parse and Dump, so spacing does not matter. The whole document is
    // compared: a sign-up record holds Config alone, without the keys an ordinary save adds.
    EXPECT_EQ(document.Dump(), Json::Parse(R"({"Config": {"gameVersion": ")" + Device::ApplicationVersion() +
                                           R"(", "registered": true, "versionSave": 0}})")
                                   .Dump());

    heard.clear();
    EXPECT_TRUE(Await(saver->SaveData(CloudDictionary{})));
    EXPECT_EQ(heard, (std::vector<std::string>{"saved"})) << "an explicit dictionary runs no before-save hooks";
}

} // namespace
} // namespace Testing
