/*
 * Loads settings registries from short scene texts, writes to their properties and reads back
 * values, events, save requests and quality levels. The fixture puts each registry into a scene
 * under a fresh name and resets a shared save counter after loading, so the counts cover what a
 * test does itself. Handlers subscribe on the fixture's listener before the write they watch, and
 * the assertions then compare what was heard with what the registry reports. The device quality
 * test needs no registry and calls the rating function directly.
 */
#include "state/settings/settings.h"
#include "state/support/state_test.h"

#include "platform/render/render.h"

namespace Testing {
namespace {

// Holds the registry loaded last and the number of saves it has asked for since then. Tests call
// LoadSettings first, as the reference is empty until then.
struct SettingsTest : EngineTest {
    Ref<SettingsRegistry> settings;
    int saves = 0;

    // The fields are spliced into a one-line mapping, so they must be written in flow style; an
    // empty text gives a component with its default fields. A test may call this again to go on
    // with another registry and a count of zero.
    void LoadSettings(const std::string& fields, const std::string& type = "Settings") {
        // Static, so the number goes on rising across tests and repeated loads, and the path
        // looked up below can only mean the object just loaded.
        static int loads = 0;
        const std::string name = "Settings" + std::to_string(++loads);
        Load("- {name: " + name + ", components: [{" + type + ": {" + fields + "}}]}");
        settings = Get<SettingsRegistry>("/" + name);
        saves = 0;
        // The counter is bound only if the registry also offers the saver interface; otherwise
        // saves stays 0 whatever is written.
        if (const Ref<IPersistentDataSaver> saver = settings.As<IPersistentDataSaver>())
            saver->OnSave.Subscribe(&listener, [this] { ++saves; });
    }
};

TEST_F(SettingsTest, TheFirstRowOfALabelWinsInTheOrderBoolIntFloatText) {
    LoadSettings(R"(
booleanLabelProperties: [{label: Shared, defaultValue: true}],
floatLabelProperties: [{label: Music, defaultValue: 0.8}, {label: Music, defaultValue: 0.2},
                       {label: Shared, defaultValue: 0.5}],
stringLabelProperties: [{label: PlayerName, defaultValue: Ana}])");
    EXPECT_EQ(settings->BooleanProperties().Count(), 1);
    // Of three float rows one is left: the second Music repeats a label, and Shared was already
    // taken by the boolean list.
    EXPECT_EQ(settings->FloatProperties().Count(), 1);
    EXPECT_EQ(settings->FloatProperties()[0]->DefaultContent, 0.8f);
    EXPECT_EQ(settings->GetFloatProperty("Shared"), 0) << "registered as a bool";
    EXPECT_EQ(settings->GetFloatProperty("Music"), 0) << "no value before the stored ones are applied";
    EXPECT_EQ(settings->GetStringProperty("PlayerName"), "");
    // Shared, Music and PlayerName: rows dropped as duplicates do not count.
    EXPECT_EQ(settings->Properties().size(), 3u);
    EXPECT_TRUE(settings->PropertyExists("Shared"));
    EXPECT_FALSE(settings->PropertyExists("Absent"));
    EXPECT_EQ(settings->GetIntProperty("Absent"), 0);
    EXPECT_EQ(settings->GetIntProperty("Music"), 0) << "a float label read as an int";
}

TEST_F(SettingsTest, AWriteRaisesThePropertyEventsOnlyAtTheFirstWriteOrOnAChange) {
    LoadSettings("floatLabelProperties: [{label: Music, defaultValue: 0.8}], "
                 "booleanLabelProperties: [{label: Subtitles}]");
    const Ref<TypedSettingsProperty<float>> music = settings->FloatProperties()[0];
    std::vector<std::pair<float, std::string>> contents;
    int updates = 0;
    music->OnSetContent.Subscribe(&listener,
                                  [&](float value, const std::string& label) { contents.emplace_back(value, label); });
    music->OnUpdateValue.Subscribe(&listener, [&] { ++updates; });

    // Three writes of 0, 0 and 0.5 give two property events, for the first write and for the
    // change to 0.5, but three save requests.
    settings->UpdateSettings(0.0f, "Music");
    settings->UpdateSettings(0.0f, "Music");
    settings->UpdateSettings(0.5f, "Music");
    EXPECT_EQ(contents, (std::vector<std::pair<float, std::string>>{{0.0f, "Music"}, {0.5f, "Music"}}))
        << "the first write raises even with the zero value, a repeat does not";
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(saves, 3) << "every write asks for a save";

    // An int sent to a boolean label does not convert: 5 leaves the flag false, yet the save count
    // still goes from 3 to 4.
    settings->UpdateSettings(5, "Subtitles");
    EXPECT_FALSE(settings->GetBoolProperty("Subtitles")) << "another type leaves the value";
    EXPECT_EQ(saves, 4);
    EXPECT_THROW(settings->UpdateSettings(1.0f, "Unknown"), std::out_of_range);
    EXPECT_EQ(saves, 4) << "nothing is raised for an unregistered label";
}

TEST_F(SettingsTest, NotANumberCountsAsUnchanged) {
    LoadSettings("floatLabelProperties: [{label: Sensivity}]");
    int updates = 0;
    settings->FloatProperties()[0]->OnUpdateValue.Subscribe(&listener, [&] { ++updates; });
    // NaN compares unequal even to itself, so a plain inequality test would report a change at
    // both writes. The one expected update comes from the first write.
    settings->UpdateSettings(std::nanf(""), "Sensivity");
    settings->UpdateSettings(std::nanf(""), "Sensivity");
    EXPECT_EQ(updates, 1);
}

TEST_F(SettingsTest, TheDifficultyIsStoredOnlyWhereItIsASetting) {
    LoadSettings("intLabelProperties: [{label: Difficulty}]");
    settings->SetDifficultyMode(DifficultyMode::Hard);
    // Hard is stored as the number 3, so the property's value depends on the numbering of the
    // enum.
    EXPECT_EQ(settings->GetIntProperty("Difficulty"), 3);
    EXPECT_EQ(settings->DifficultyMode(), DifficultyMode::Hard);
    EXPECT_EQ(saves, 1);

    // Without a Difficulty row the registry still remembers the mode, but asks for no save. The
    // reload set the counter back to 0, so the save of the first half does not show here.
    LoadSettings("");
    settings->SetDifficultyMode(DifficultyMode::Medium);
    EXPECT_EQ(settings->DifficultyMode(), DifficultyMode::Medium);
    EXPECT_EQ(saves, 0);
}

TEST_F(SettingsTest, TheGameValuesStartOverWithEveryRegistry) {
    LoadSettings("");
    EXPECT_EQ(settings->GameLifes(), 3);
    EXPECT_EQ(settings->CurrentGameLifes(), 0);
    bool announced = false;
    // The event comes before the flag changes, so a handler has to use the value it is given; the
    // getter still returns the old one.
    settings->OnUpdateCameraControl.Subscribe(&listener, [&](bool value) {
        announced = value;
        EXPECT_FALSE(settings->CameraControl()) << "raised before the flag is set";
    });
    settings->UpdateCameraControl(true);
    // Shows that the handler ran; without this the expectation inside it could be skipped
    // unnoticed.
    EXPECT_TRUE(announced);
    EXPECT_TRUE(settings->CameraControl());
}

TEST_F(SettingsTest, ARebuildReplacesEveryProperty) {
    LoadSettings("booleanLabelProperties: [{label: Vibration}]");
    int heard = 0;
    // This subscription belongs to the property object that exists before the rebuild. Initialize
    // puts a new object in its place, so the later write reaches the new one and the old handler
    // hears nothing. Code that listens to a property must subscribe again after a rebuild.
    settings->BooleanProperties()[0]->OnUpdateValue.Subscribe(&listener, [&] { ++heard; });
    int initialized = 0;
    // Subscribed after loading, so the expected count of 1 is the explicit Initialize call alone.
    settings.As<IPersistentDataSaver>()->OnInitialize.Subscribe(&listener, [&] { ++initialized; });
    settings->Initialize();
    settings->UpdateSettings(true, "Vibration");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(settings->GetBoolProperty("Vibration"));
}

TEST_F(SettingsTest, TheQualityFollowsTheDevice) {
    struct Case {
        DeviceProfile device;
        int level;
    };
    // Several cases lie next to each other on purpose: 800x480 with 900 and 256 gives level 0,
    // while 801x480 with 1000 and 0 gives 1. A width of 1281 with zeros in the last two fields
    // stays at 1, so that width alone does not reach level 2.
    for (const Case& test :
         {Case{{1280, 720, 3000, 512}, 1}, Case{{800, 480, 900, 256}, 0}, Case{{2400, 1080, 4096, 1024}, 2},
          Case{{1920, 1080, 4096, 2048}, 2}, Case{{1281, 480, 0, 0}, 1}, Case{{801, 480, 1000, 0}, 1}})
        EXPECT_EQ(AutoQuality(test.device), test.level) << test.device.screenWidth << "x" << test.device.screenHeight;
}

TEST_F(SettingsTest, UpdateQualityAppliesALevelChoosesAutomaticallyOrIgnoresOthers) {
    LoadSettings("intLabelProperties: [{label: GraphicsQuality}]");
    // Level 3 must be tried first: the expected -1 and 0 are the values from before any level was
    // applied, which shows that the call was ignored.
    settings->UpdateSettings(3, "GraphicsQuality");
    settings->UpdateQuality();
    EXPECT_EQ(settings->AppliedQualityLevel(), -1);
    EXPECT_EQ(settings->TargetFrameRate(), 0);

    settings->UpdateSettings(2, "GraphicsQuality");
    settings->UpdateQuality();
    EXPECT_EQ(settings->AppliedQualityLevel(), 2);
    EXPECT_EQ(settings->TargetFrameRate(), 60);
    EXPECT_EQ(Render::Quality(), QualityLevel::High);
    settings->UpdateSettings(1, "GraphicsQuality");
    settings->UpdateQuality();
    EXPECT_EQ(Render::Quality(), QualityLevel::Medium) << "the renderer draws at the level chosen";

    // -1 asks for an automatic choice. The level found for the current device is written back into
    // the property, so it no longer reads -1 afterwards.
    settings->UpdateSettings(-1, "GraphicsQuality");
    settings->UpdateQuality();
    EXPECT_EQ(settings->GetIntProperty("GraphicsQuality"), AutoQuality(DeviceProfile::Current()));
    EXPECT_EQ(Logged("update settings quality first time"), 1);
}

TEST_F(SettingsTest, TheBasicRegistryNeverChanges) {
    LoadSettings("booleanLabelProperties: [{label: Subtitles}], intLabelProperties: [{label: Difficulty}]",
                 "BasicSettings");
    settings->UpdateSettings(true, "Subtitles");
    EXPECT_FALSE(settings->GetBoolProperty("Subtitles"));
    // The other registry throws std::out_of_range for an unknown label; this one ignores the
    // write.
    EXPECT_NO_THROW(settings->UpdateSettings(true, "Unregistered"));
    settings->SetDifficultyMode(DifficultyMode::Easy);
    EXPECT_EQ(settings->DifficultyMode(), DifficultyMode::Easy);
    // The mode reads back as Easy, but the registered Difficulty property is not written and stays
    // 0.
    EXPECT_EQ(settings->GetIntProperty("Difficulty"), 0);
    settings->UpdateQuality();
    EXPECT_EQ(settings->AppliedQualityLevel(), 0);
}

} // namespace
} // namespace Testing
