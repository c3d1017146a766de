/*
 * Enters names into an EasterEggsManager and checks how it matches them against its list of
 * channels. Each try ends in a success or a fail event, collected in `outcomes`, and also shows in
 * the label and the stored player name. The steps of the test build on each other, so their order
 * matters.
 */
#include "environment/easter_eggs/easter_eggs.h"
#include "platform/canvas/text.h"
#include "support/level_world.h"

namespace Testing {
namespace {

class EasterEggsTest : public LevelTest {
protected:
    Ref<::Tolbarrows::Data::EasterEggsManager> manager;
    std::vector<std::string> outcomes;

    // The two keys differ only in case, so a lookup that ignores case matches both and the order
    // of the list decides.
    void SetUp() override {
        LoadLevel(R"(
- name: Eggs
  components:
    - EasterEggsManager:
        eventToAchieveOnActivateChannel: Fan
        testName: MoorCast
        easterEggs:
          - {channelKey: MoorCast, channelName: The Moor Cast}
          - {channelKey: moorcast, channelName: Second}
- {name: Canvas, components: [Canvas], children: [{name: Label, components: [RectTransform, Text, UpdateTextOnActivateEasterEgg]}]}
)");
        manager = Get<::Tolbarrows::Data::EasterEggsManager>("/Eggs");
        manager->OnActivateYoutuberSuccess.Subscribe(&listener,
                                                     [this](const std::string& name) { outcomes.push_back(name); });
        manager->OnActivateYoutuberFail.Subscribe(&listener, [this] { outcomes.push_back("fail"); });
    }
    std::string Label() { return Get<::Engine::Text>("/Canvas/Label")->GetText(); }
};

TEST_F(EasterEggsTest, ATypedChannelKeyMatchesInAnyCaseButNotWithBlanks) {
    EXPECT_EQ(Label(), "_ _ _ _ _ _ _ _");
    EXPECT_FALSE(manager->YoutuberEnabled());
    manager->OnIntroduceName("MOORCAST");
    EXPECT_EQ(outcomes, std::vector<std::string>{"MOORCAST"}) << "the text as typed";
    EXPECT_TRUE(manager->YoutuberEnabled());
    EXPECT_EQ(manager->GetChannelByName("moorCAST")->channelName, "The Moor Cast") << "the first in the list wins";
    EXPECT_EQ(Label(), "MOORCAST");
    EXPECT_EQ(Resolve<ISettings>()->GetStringProperty("PlayerName"), "MOORCAST");

    // The leading blank is not trimmed, so this name fails although the rest matches a key.
    manager->OnIntroduceName(" MoorCast");
    manager->OnIntroduceName("");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"MOORCAST", "fail", "fail"}));
    EXPECT_EQ(Label(), "[- ERROR -]");
    // The empty name was the last one entered, and it replaces the earlier MOORCAST.
    EXPECT_EQ(Resolve<ISettings>()->GetStringProperty("PlayerName"), "") << "a cancelled keyboard stores nothing typed";

    // Enters the `testName` from the level, as if typed.
    manager->IntroduceTestName();
    EXPECT_EQ(outcomes.back(), "MoorCast");
    // One for MOORCAST and one for the test name; the two failed tries add none.
    EXPECT_EQ(Logged("Achieved event: Fan"), 2) << "achieved again on a second success";
    manager->PrintEasterEggs();
    EXPECT_EQ(Logged("MoorCast , moorcast , "), 1);
}

} // namespace
} // namespace Testing
