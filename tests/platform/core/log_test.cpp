/*
 * Checks what the log makes of a line on its way to the file or to a sink. Markup stripping is
 * tested on its own as a plain function. The fixture then sends the log to a scratch file and
 * compares the whole text of that file, including how repeated lines are folded into a count. The
 * log's sink, level and file are shared by the process, so the fixture puts back the sink and the
 * level it found.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Testing {
namespace {

using namespace Engine;

// Known tags are removed wherever they stand, nested or with a value. An unknown name, a lone
// comparison sign or a tag that is not closed stays as text.
TEST(Log, MarkupIsStrippedAndOtherAngleBracketsStay) {
    const struct {
        std::string_view written, shown;
    } cases[] = {
        {"<color=#0000FF><size=12><b>CLOUD</b></size></color> : <color=#0000FF>Signed up</color>", "CLOUD : Signed up"},
        {"<color=white><i>a</i></color>", "a"},
        {"2 < 3 and 4 > 1", "2 < 3 and 4 > 1"},
        {"<Default> layer, <unknown=1> tag", "<Default> layer, <unknown=1> tag"},
        {"an open <b", "an open <b"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Log::WithoutMarkup(test.written), test.shown) << test.written;
}

/// The log's own output, with the file in a scratch folder; a sink set by a harness is put aside meanwhile.
class LogOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Setting a sink hands back the one before it, which is kept for `TearDown`. It has to be
        // cleared here because a sink replaces the file output that these tests read.
        previousSink = Log::SetSink({});
        previousLevel = Log::TerminalLevel();
        // The terminal shows nothing of these tests.
        Log::SetTerminalLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
        path = std::filesystem::temp_directory_path() /
               ("crewmoor-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".log");
        ASSERT_TRUE(Log::SetFile(path));
    }
    void TearDown() override {
        // Takes the log off the scratch file before that file is removed below.
        Log::SetFile({});
        Log::SetTerminalLevel(previousLevel);
        Log::SetSink(std::move(previousSink));
        std::filesystem::remove(path);
    }
    std::string FileText() {
        // Flushes first, since the file is read while the log still has it open. The count of a
        // repeat that ends the output must also be there by then, with no further line to push it
        // out.
        Log::Flush();
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path path;
    Log::Sink previousSink;
    LogLevel previousLevel = LogLevel::Warning;
};

TEST_F(LogOutputTest, TheFileHoldsEveryLevelWithoutMarkupAndARepeatOnceWithItsCount) {
    Log::Debug("Tiempo a esperar = 1.1");
    // 250 equal lines give the line once and then "249 more times", as the first one is not
    // counted.
    for (int time = 0; time < 250; ++time)
        Log::Debug("DisplayAdAttemp: PlacementName = LOSE_LIFE, Reason = TooSoon");
    Log::Info("<color=white>plain</color>");
    // Info lines carry no level prefix in the file, unlike the other three levels.
    Log::Info("<color=white>plain</color>");
    Log::Warning("careful");
    Log::Error("broken");
    Log::Error("broken");
    EXPECT_EQ(FileText(), "Debug: Tiempo a esperar = 1.1\n"
                          "Debug: DisplayAdAttemp: PlacementName = LOSE_LIFE, Reason = TooSoon\n"
                          "    (the line above 249 more times)\n"
                          "plain\n"
                          "    (the line above 1 more time)\n"
                          "Warning: careful\n"
                          "Error: broken\n"
                          "    (the line above 1 more time)\n");
}

TEST_F(LogOutputTest, ASinkGetsTheLinesAsWrittenAndTheTerminalStartsAtWarnings) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    // The text is copied because a string_view need not stay valid after the call. Both equal
    // lines must arrive: a sink sees neither the folding of repeats nor the stripping of markup.
    Log::SetSink([&](LogLevel level, std::string_view text) { seen.emplace_back(level, std::string(text)); });
    Log::Debug("<b>x</b>");
    Log::Debug("<b>x</b>");
    Log::SetSink({});
    EXPECT_EQ(seen, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Debug, "<b>x</b>"},
                                                                   {LogLevel::Debug, "<b>x</b>"}}));
    EXPECT_EQ(FileText(), "") << "a sink takes the place of the log's own output";
    // `previousLevel` is what `SetUp` read, so this holds as long as nothing run earlier in the
    // process has left another level behind.
    EXPECT_EQ(previousLevel, LogLevel::Warning) << "what a player's terminal shows by default";
}

} // namespace
} // namespace Testing
