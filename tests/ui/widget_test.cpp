/*
 * Loads small scenes written as text through LoadUi, taps or activates their widgets, and checks
 * the marker, lamps or tick on screen as well as the value that ends up in settings or
 * preferences. Plain option groups and saved checkboxes go through Engine::Preferences, while the
 * settings widgets read and write the Settings() double. Services reach a scene through installers
 * listed in LoadUi's second argument. A value is put in place before the load, refresh or
 * activation that makes the widget read it.
 */
#include "ui_test.h"

#include "interaction/api/selection.h"
#include "platform/storage/preferences.h"
#include "state/api/checkable_events.h"
#include "state/settings/save_load_service.h"
#include "ui/widgets/settings_widget.h"

namespace Testing {
namespace {

// Binds the real SaveLoadService despite its name, so tests that list it exercise actual reads and
// writes of Engine::Preferences.
class SaveDoubles final : public Installer {
public:
    COMPONENT(SaveDoubles, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ISaveLoadService>().ToNewComponent<::Tolbarrows::Data::SaveLoadService>();
    }
};

// Three options under a group, each a button; the marker of a slider group sits on the chosen one.
std::string OptionGroup(const std::string& widget) {
    // The widget text is pasted between braces, so callers pass "Type: {fields}" without outer
    // ones. The options lie at y 0 and x -300, 0 and 300, and the marker starts at y 200: its
    // height tells whether it has moved at all, its x which option it sits on.
    return "    - name: Group\n"
           "      components: [RectTransform, {" +
           widget +
           "}]\n"
           "      children:\n"
           "        - {name: Marker, components: [{RectTransform: {anchoredPosition: [0, 200]}}]}\n"
           "        - {name: O0, components: [{RectTransform: {anchoredPosition: [-300, 0]}}, Image, Button, "
           "{SelectOptionsButtonSource: {button: ., optionValue: 0}}]}\n"
           "        - {name: O1, components: [{RectTransform: {anchoredPosition: [0, 0]}}, Image, Button, "
           "{SelectOptionsButtonSource: {button: ., optionValue: 1}}]}\n"
           "        - {name: O2, components: [{RectTransform: {anchoredPosition: [300, 0]}}, Image, Button, "
           "{SelectOptionsButtonSource: {button: ., optionValue: 2}}]}\n";
}

TEST_F(UiTest, ASliderOptionGroupWithAValueOfNoOptionSelectsNoneAndLeavesItsMarker) {
    // Stored before LoadUi so that the group meets -1 on its first read; the options only carry 0,
    // 1 and 2.
    Engine::Preferences::SetInt("Quality", -1);
    LoadUi(OptionGroup("OptionSelectionWidgetSlider: {propertyName: Quality, options: [O0, O1, O2], slider: Marker}"),
           "- {name: Save, components: [SaveDoubles]}\n");
    // The scene puts 200 between marker and options, and a marker moved onto their row would leave
    // 0, so 100 separates the two outcomes.
    EXPECT_GT(At("/UI/Group/Marker")->Position().y, At("/UI/Group/O0")->Position().y + 100)
        << "the marker stays where the designer put it for a saved -1";
    // An unmatched value is an accepted state and must not be reported as an error either.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});

    Tap(CentreOf("/UI/Group/O2"));
    // Gives the slide time to finish before the position is compared.
    Run(0.3f);
    EXPECT_NEAR(At("/UI/Group/Marker")->Position().x, At("/UI/Group/O2")->Position().x, 0.5f);
}

TEST_F(UiTest, ASettingsSliderGroupWithAValueOfNoOptionSelectsNoneAndMovesToAChosenOne) {
    LoadUi(OptionGroup("OptionSelectionSettingsWidgetSlider: {propertyName: GraphicsQuality, options: [O0, O1, O2], "
                       "slider: Marker}"));
    // The load has already put the marker on O0. Writing the map directly does not go through the
    // widget, so only the refresh below can make it notice -1.
    Settings().ints["GraphicsQuality"] = -1;
    // Read again, as a screen that shows does: the marker stays on the option of the value before.
    Get<SettingsWidget>("/UI/Group")->RefreshValue();
    EXPECT_NEAR(At("/UI/Group/Marker")->Position().x, At("/UI/Group/O0")->Position().x, 0.5f);
    EXPECT_EQ(Settings().ints["GraphicsQuality"], -1) << "written back unchanged";

    // With a time scale of 0, a slide driven by scaled time would make no progress during Run and
    // the marker would stay at O0.
    Pause().ForcePauseAndTimeScale(true, 0);
    Tap(CentreOf("/UI/Group/O1"));
    Run(0.3f);
    EXPECT_EQ(Settings().ints["GraphicsQuality"], 1);
    EXPECT_NEAR(At("/UI/Group/Marker")->Position().x, At("/UI/Group/O1")->Position().x, 0.5f)
        << "the marker moves on unscaled time in a pause";
    Pause().ForcePauseAndTimeScale(false, 1);
}

TEST_F(UiTest, ASettingsCheckboxTellsOfItsChangeBeforeItWritesTheSetting) {
    LoadUi("    - {name: Box, components: [{RectTransform: {sizeDelta: [80, 80]}}, Image, Toggle, "
           "{CheckBoxSettingsWidget: "
           "{propertyName: Vibration}}]}\n");
    Settings().bools["Vibration"] = false;
    const Ref<CheckBoxSettingsWidget> box = Get<CheckBoxSettingsWidget>("/UI/Box");
    std::vector<std::pair<bool, bool>> seen; // the widget's value, the setting's
    // Both values are captured inside the callback, because after the tap they agree and the order
    // could no longer be seen.
    box->OnUpdateValue.Subscribe(&listener,
                                 [&] { seen.emplace_back(box->GetBool(), Settings().GetBoolProperty("Vibration")); });
    Tap(CentreOf("/UI/Box"));
    // One pair means one notification; {true, false} means the widget had switched while the
    // setting still held its old value.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_TRUE(Settings().GetBoolProperty("Vibration"));
}

// The lamps lit are 4 minus the lives left, capped at three: 2 left lights 2, while 0 and -2 both
// light 3. The colour comes from the config at lit - 1, and all lit lamps share it.
TEST_F(UiTest, TheLivesLampsLightOneMoreForEachLifeLostUpToTheirThree) {
    std::string lamps;
    for (int lamp = 0; lamp < 3; ++lamp)
        lamps += "        - {name: Shine" + std::to_string(lamp) + ", components: [RectTransform, Image]}\n" +
                 "        - {name: Alarm" + std::to_string(lamp) + ", components: [RectTransform, Image]}\n";
    // The group starts inactive so that the lives are set before the widget is first shown.
    LoadUi("    - name: Lives\n"
           "      active: false\n"
           "      components: [RectTransform, {LifeWidget: {alarms: [{shineImg: Shine0, alarmImg: Alarm0}, {shineImg: "
           "Shine1, alarmImg: Alarm1}, {shineImg: Shine2, alarmImg: Alarm2}], configs: [{shineColor: \"#00ff00\"}, "
           "{shineColor: \"#ffff00\"}, {shineColor: \"#ff0000\"}]}}]\n"
           "      children:\n" +
           lamps);
    SettingsDouble& settings = Settings();
    settings.playing = true;
    const struct {
        int left;
        int lit;
        Color look;
    } cases[] = {
        {3, 1, {0, 1, 0, 1}}, {2, 2, {1, 1, 0, 1}}, {1, 3, {1, 0, 0, 1}}, {0, 3, {1, 0, 0, 1}}, {-2, 3, {1, 0, 0, 1}}};
    for (const auto& [left, lit, look] : cases) {
        SCOPED_TRACE(left);
        settings.currentGameLifes = left;
        // Each case switches the group on afresh, since activation is what makes the widget take
        // up the new count.
        At("/UI/Lives")->SetActive(true);
        for (int lamp = 0; lamp < 3; ++lamp) {
            EXPECT_EQ(At("/UI/Lives/Alarm" + std::to_string(lamp))->ActiveSelf(), lamp < lit);
            if (lamp < lit)
                EXPECT_EQ(Get<Image>("/UI/Lives/Shine" + std::to_string(lamp))->GetColor(), look);
        }
        At("/UI/Lives")->SetActive(false);
    }
}

/// A rewarded-video button that a test clicks and rewards.
class RewardedButtonDouble final : public Component, public virtual IShowRewardedVideoButton {
public:
    COMPONENT(RewardedButtonDouble, Component);
    void OnShowButton() override { OnShowView(); }
    void OnHideButton() override { OnHideView(); }
    bool MetAllConditions() override { return true; }
    List<Ref<ShowViewCondition>> Conditions() const override { return {}; }
};

// Counts achievements instead of keeping a flag, so a second Achieve would show up as 2.
class EventDouble final : public Service, public virtual ICheckableSimpleEvent {
public:
    int achieved = 0;
    std::string Name() const override { return "CrateOpened"; }
    bool Achieved() const override { return achieved > 0; }
    void Fail() override {}
    void Achieve() override { ++achieved; }
};

class EventsDouble final : public Service, public virtual ICheckableEventsProvider {
public:
    Shared<EventDouble> event = MakeShared<EventDouble>();
    // Every name yields the same event, so one counter gathers all achievements.
    Ref<ICheckableSimpleEvent> GetCheckableEvent(std::string) override { return event; }
    void Reset() override {}
};

class EventsDoubles final : public Installer {
public:
    COMPONENT(EventsDoubles, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ICheckableEventsProvider>().To<EventsDouble>();
    }
};

TEST_F(UiTest, ARewardAfterSeveralClicksOfTheVideoButtonAchievesItsEventOnce) {
    LoadUi("", "- {name: Events, components: [EventsDoubles]}\n"
               "- name: Crate\n"
               "  components: [RewardedButtonDouble, {ActionButtonRewardedVideoResponse: {button: ., "
               "achieveEventOnRewardedVideoShown: CrateOpened}}]\n");
    const Ref<RewardedButtonDouble> button = Get<RewardedButtonDouble>("/Crate");
    // The provider is a virtual base, from which static_cast cannot go down; dynamic_cast can, and
    // throws if another type is bound.
    EventsDouble& events = dynamic_cast<EventsDouble&>(*Resolve<ICheckableEventsProvider>());
    button->OnClickView();
    EXPECT_EQ(button->OnRewardedVideoShown.ListenerCount(), 0) << "a hidden button reaches no response";
    button->OnShowButton();
    button->OnClickView();
    button->OnClickView(); // the first video was skipped
    // Repeated clicks must not stack subscriptions: two listeners would achieve the event twice
    // for one reward.
    EXPECT_EQ(button->OnRewardedVideoShown.ListenerCount(), 1);
    button->OnRewardedVideoShown();
    EXPECT_EQ(events.event->achieved, 1);
    // The response unsubscribes once rewarded, so a later reward needs a new click.
    EXPECT_EQ(button->OnRewardedVideoShown.ListenerCount(), 0);
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(UiTest, ATickedSavedCheckboxIsStoredAsOneAndReadBackAfterARestart) {
    const std::string box = "    - {name: Box, components: [{RectTransform: {sizeDelta: [80, 80]}}, Image, Toggle, "
                            "{CheckBoxWidget: {propertyName: RadarSeen}}, WidgetSaveBoolProperty]}\n";
    LoadUi(box, "- {name: Save, components: [SaveDoubles]}\n");
    int updates = 0;
    Get<IWidget>("/UI/Box")->OnUpdateValue.Subscribe(&listener, [&] { ++updates; });
    EXPECT_FALSE(Get<Toggle>("/UI/Box")->IsOn()) << "never saved: off";
    Tap(CentreOf("/UI/Box"));
    EXPECT_EQ(updates, 1);
    // The boolean is kept as an integer under the widget's propertyName.
    EXPECT_EQ(Engine::Preferences::GetInt("RadarSeen"), 1);

    // The scene is built anew from the same text, and an unsaved box starts off, so a tick can
    // only come from the stored 1.
    Restart();
    LoadUi(box, "- {name: Save, components: [SaveDoubles]}\n");
    EXPECT_TRUE(Get<Toggle>("/UI/Box")->IsOn());
}

TEST_F(UiTest, ACustomCheckboxOnlyTellsOfItsClickUntilItsOwnerDecides) {
    LoadUi("    - name: Radar\n"
           "      components: [{RectTransform: {sizeDelta: [80, 80]}}, Image, Button, {CustomCheckboxWidget: "
           "{propertyName: Vibration, button: ., enabledImage: Tick}}]\n"
           "      children: [{name: Tick, components: [RectTransform]}]\n");
    const Ref<CustomCheckboxWidget> box = Get<CustomCheckboxWidget>("/UI/Radar");
    int clicks = 0;
    box->OnClickCheckboxEvent.Subscribe(&listener, [&] { ++clicks; });
    Tap(CentreOf("/UI/Radar"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(box->GetBool());
    EXPECT_FALSE(At("/UI/Radar/Tick")->ActiveSelf());
    EXPECT_TRUE(Settings().writes.empty()) << "the owner writes the setting";
    // Stands in for the owner: only this call, not the tap, turns the tick image on.
    box->SetEnable();
    EXPECT_TRUE(At("/UI/Radar/Tick")->ActiveSelf());
}

} // namespace
} // namespace Testing
