/*
 * Checks the shared templates for views, buttons, checkboxes, sliders and message lines by tapping
 * them in a loaded scene and reading what reaches the settings double and the labels. A separate
 * test needs no scene: it reads the text tables from disk and compares the keys of the languages.
 */
#include "ui_test.h"

#include "platform/core/build_info.h"
#include "platform/storage/localization.h"
#include "ui/api/messages.h"
#include "ui/api/popups.h"
#include "ui/widgets/settings_widget.h"

#include <fstream>
#include <set>

namespace Testing {
namespace {

TEST_F(UiTest, TheThemesControlsWorkUnderAFingerAndShowTheirTextsInEitherLanguage) {
    LoadUi(R"(    - template: ui/view
      with: {name: Question}
      components: [{PopupAcceptCancelView: {acceptButton: Accept, cancelButton: Cancel}}]
      children:
        - {template: ui/button, with: {label: popup_accept, position: [-220, -200]}, name: Accept}
        - {template: ui/button, with: {label: popup_cancel, position: [220, -200]}, name: Cancel}
        - template: ui/checkbox
          with: {label: settings_vibration, position: [0, 0]}
          components: [{CheckBoxSettingsWidget: {propertyName: Vibration}}]
        - template: ui/slider
          name: Music
          with: {label: settings_music, position: [0, 150]}
          components: [{SettingsSliderWidget: {propertyName: Music}}]
    - {template: ui/message_line, with: {name: Line}}
)");
    EXPECT_EQ(Get<Text>("/UI/Question/Accept/Label")->GetText(), "Accept");
    // Written straight into the table before the popup is shown, so it leaves no entry in the list
    // of writes. The later tap has to move the value from 0.2 to about 0.75.
    Settings().floats["Music"] = 0.2f;
    const Task<bool> answer = Get<IPopupAcceptCancelView>("/UI/Question")->ShowAndWaitForAcceptOrCancel({});
    Run(0.3f);

    Tap(CentreOf("/UI/Question/Checkbox"));
    EXPECT_TRUE(Settings().GetBoolProperty("Vibration"));
    const auto track = Get<RectTransform>("/UI/Question/Music/Track")->WorldCorners();
    // Corners 0 and 2 are opposite, so this is three quarters along the track at half its height:
    // with x from 100 to 300 the tap lands at 250.
    Tap({track[0].x + (track[2].x - track[0].x) * 0.75f, (track[0].y + track[2].y) / 2});
    EXPECT_NEAR(Settings().GetFloatProperty("Music"), 0.75f, 0.02f);

    // The popup stays open during the switch, so the label has to follow the language without
    // being shown again.
    Localization::SetLanguage("Spanish");
    EXPECT_EQ(Get<Text>("/UI/Question/Cancel/Label")->GetText(), "Cancelar");
    Tap(CentreOf("/UI/Question/Cancel"));
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_FALSE(answer.Result());
    // Returns to the language in which the first check of this test reads its label.
    Localization::SetLanguage("English");

    // Nobody awaits the message; the check only needs it fully visible after 0.3 seconds.
    Detach(Get<IGameMessageView>("/UI/Line")->ShowMessage("menu_play", CancellationToken{}, Color{}));
    Run(0.3f);
    EXPECT_EQ(Get<CanvasGroup>("/UI/Line")->Alpha(), 1);
}

TEST(UiTexts, EveryKeyHasATextInEveryLanguage) {
    const std::filesystem::path texts = std::filesystem::path(Engine::BuildInfo::ContentDir()) / "texts";
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& language : std::filesystem::directory_iterator(texts))
        for (const auto& file : std::filesystem::directory_iterator(language)) {
            std::ifstream lines(file.path());
            for (std::string line; std::getline(lines, line);)
                if (const auto colon = line.find(':'); colon != std::string::npos && !line.starts_with('#'))
                    keys[line.substr(0, colon)].insert(language.path().filename().string());
        }
    // The sets hold directory names, so a key repeated within one language counts once. A key
    // found in a single language has size 1 and fails under its own name. The 2 is the number of
    // language directories and has to change when one is added.
    for (const auto& [key, languages] : keys)
        EXPECT_EQ(languages.size(), 2u) << key;
}

} // namespace
} // namespace Testing
