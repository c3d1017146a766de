// The screens of the shipped game as a player reads them: the caught screen between lives, the hint book's pages, and
// the play and pause menus in both languages. With CREWMOOR_SCREENSHOTS set to a folder, each is kept there as a PNG.

#include "session_world.h"

#include "hints/api/hints.h"
#include "platform/canvas/graphic.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/render.h"
#include "platform/services/house_adverts.h"
#include "ui/api/transition.h"

#include <algorithm>
#include <cctype>

namespace Testing {
namespace {

using Tolbarrows::Views::ILifeProgressView;

void Keep(const std::string& name) {
    if (const char* folder = std::getenv("CREWMOOR_SCREENSHOTS"))
        Render::SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
}

Vector2 MiddleOf(const SceneObject& object) {
    const auto corners = object.Require<RectTransform>()->WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

Rect RectOf(const SceneObject& object) {
    const auto corners = object.Require<RectTransform>()->WorldCorners();
    const Vector2 low = glm::min(corners[0], corners[2]), high = glm::max(corners[0], corners[2]);
    return {low, high - low};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
}

/// Whether the words name a room as its board does, or the yard.
bool NamesARoom(std::string words) {
    std::ranges::transform(words, words.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* room : {"engine hall", "boiler room", "store", "workshop", "office", "corridor", "linen room",
                             "quarters", "gallery", "control room", "loft", "yard", "galleries", "recreation room"})
        if (words.find(room) != std::string::npos)
            return true;
    return false;
}

/// The shown text that holds these words.
Ref<Text> ShownText(std::string_view words) {
    for (const Ref<Text>& text : Scenes::FindAll<Text>())
        if (text->Owner().ActiveInHierarchy() && text->GetText().find(words) != std::string::npos)
            return text;
    return nullptr;
}

class ScreensTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
    }
    static SceneObject& Lights() { return *ObjectOf(Scenes::FindAll<ILifeProgressView>().First()); }
    static bool RowShown() {
        return !Scenes::FindAll<ILifeProgressView>().Empty() && Lights().Require<CanvasGroup>()->Alpha() > 0.9f;
    }
    /// Whether any of the row is drawn, fading in or out.
    static bool RowDrawn() {
        return !Scenes::FindAll<ILifeProgressView>().Empty() && Lights().ActiveInHierarchy() &&
               Lights().Require<CanvasGroup>()->Alpha() > 0;
    }
    /// The lanterns burning: those that no cover hides; none while the row is off screen, or fading unless asked.
    static int Lit(bool whileFading = false) {
        if (!(whileFading ? RowDrawn() : RowShown()))
            return 0;
        int lit = 0;
        for (const auto& [socket, cover] : {std::pair{"SocketA", "A"}, {"SocketB", "B"}, {"SocketC", ""}}) {
            const Ref<SceneObject> over = *cover ? Lights().FindChild(cover) : nullptr;
            if (Lights().FindChild(socket)->ActiveInHierarchy() &&
                !(over && over->Require<CanvasGroup>()->Alpha() > 0.1f))
                ++lit;
        }
        return lit;
    }
};

TEST_F(ScreensTest, TheCaughtScreenNamesTheLivesLeftOnOneLineOverACentredRowOfAsManyLanterns) {
    StartGame("Medium");
    for (const int livesLeft : {2, 1}) {
        SCOPED_TRACE(livesLeft);
        Player()->ForceDeath();
        const std::string line = "Lives left: " + std::to_string(livesLeft);
        // Frame by frame, from the first frame that any of the row is drawn, the lanterns burning are the lives
        // left, while what happened is said and once the line names the number; the alarm lights over the lanterns
        // put out go dark and come back meanwhile.
        bool saidAtOnce = false;
        int framesDrawn = 0, framesNamed = 0, framesDisagreeing = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (RowDrawn()) {
                    ++framesDrawn;
                    framesDisagreeing += Lit(true) != livesLeft;
                    saidAtOnce = saidAtOnce || (!ShownText(line) && ShownText("The Warden caught you."));
                }
                framesNamed += static_cast<bool>(ShownText(line));
                return framesNamed > 30;
            },
            12));
        EXPECT_GT(framesDrawn, framesNamed) << "the row is up before the line names the number";
        EXPECT_TRUE(saidAtOnce) << "what happened is said as the row comes up";
        EXPECT_EQ(framesDisagreeing, 0) << "of " << framesDrawn << " frames with the row on screen";
        Run(1);
        EXPECT_EQ(Lit(), livesLeft);
        EXPECT_EQ(ShownText(line)->LineCount(), 1) << "the number stays on the line of its words";
        const float middle = Canvases::ScreenSize().x / 2;
        float sum = 0;
        for (const char* socket : {"SocketA", "SocketB", "SocketC"}) {
            const SceneObject& shown = *Lights().FindChild(socket);
            EXPECT_TRUE(shown.ActiveInHierarchy() && shown.Require<Image>()->GetColor().a > 0.5f) << socket;
            sum += MiddleOf(shown).x;
        }
        EXPECT_NEAR(sum / 3, middle, 1) << "the row stands in the middle, whatever is lit";
        EXPECT_TRUE(Shown("A lantern for each life left"));
        Keep("caught-" + std::to_string(livesLeft) + "-lives-left");
        AwaitNextLife();
        // As the curtain lifts, the game's lines say where the life begins, and the lives left again.
        EXPECT_TRUE(RunUntil([&] { return Shown("A new life") && Shown("You wake") && Shown(line); }, 10))
            << "the new life is not explained";
        Run(1);
        Keep("new-life-" + std::to_string(livesLeft) + "-lives-left");
    }
    // The third catch ends the game: no lights, the game-over screen.
    Player()->ForceDeath();
    Run(6);
    EXPECT_EQ(Lit(), 0);
    Keep("caught-0-lives-left");
}

// The advert of a lost life comes between the caught screen and the new life: the lines that tell where the life
// begins are shown once it has gone, never under it.
TEST_F(ScreensTest, TheNewLifesLinesComeAfterTheLostLifesAdvert) {
    StartGame("Medium");
    // Past the pacing of the game's first advert.
    Run(32);
    Player()->ForceDeath();
    bool advertShown = false, linesAfter = false;
    int framesCovered = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            const Ref<HouseAdvert> advert = HouseAdverts::Current();
            const bool lifeAdvert = advert && advert->Placement() == "LOSE_LIFE";
            advertShown = advertShown || lifeAdvert;
            const bool lines = Shown("You wake");
            framesCovered += lines && advert;
            linesAfter = linesAfter || (lines && advertShown && !advert);
            return linesAfter;
        },
        40))
        << (advertShown ? "the lines never came after the advert" : "no advert came after the catch");
    EXPECT_EQ(framesCovered, 0) << "frames with an advert over the new life's lines";
}

// Caught by the Warden walking up, and later caught out: the caught screen, its lantern out and its line naming the
// lives left, and then the game-over screen, each stay up for their time before the advert of the lost life or of the
// exit begins, and no advert is ever drawn over them.
TEST_F(ScreensTest, TheCaughtAndGameOverScreensAreReadBeforeTheirAdverts) {
    StartGame("Medium");
    // Past the pacing of the game's first advert; in the linen room, with him coming up behind.
    Run(32);
    Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({-10, 4.0f, 1.6f}, {0, 180, 0});
    RunFrames(3);
    const Vector3 player = Player()->PlayerTransform()->Position();
    const Ref<NavMeshAgent> warden = At("/Warden")->Require<NavMeshAgent>();
    warden->Warp({player.x, 3.4f, player.z + 2});
    warden->SetDestination({player.x, 3.4f, player.z});
    // The time for which each screen has been read, whole, when its advert first draws.
    const auto readBefore = [&](const std::function<bool()>& screen, const char* placement) {
        double since = -1, read = -1;
        int framesCovered = 0;
        EXPECT_TRUE(RunUntil(
            [&] {
                const Ref<HouseAdvert> advert = HouseAdverts::Current();
                const bool up = screen();
                framesCovered += up && advert;
                if (!up)
                    since = -1;
                else if (since < 0)
                    since = Time::Now();
                if (advert && advert->Placement() == placement)
                    return true;
                if (up)
                    read = std::max(read, Time::Now() - since);
                return false;
            },
            60))
            << "no " << placement << " advert came";
        EXPECT_EQ(framesCovered, 0) << "frames with an advert over the screen before " << placement;
        return read;
    };
    const double caughtRead =
        readBefore([] { return RowShown() && Lit() == 2 && Shown("Lives left: 2"); }, "LOSE_LIFE");
    EXPECT_EQ(deaths, 1) << "he caught the player";
    EXPECT_GE(caughtRead, 4.5) << "seconds the lives left were named over the lanterns";
    AwaitNextLife();
    Player()->ForceDeath();
    AwaitNextLife();
    Player()->ForceDeath();
    EXPECT_GE(readBefore([] { return Shown("Game over"); }, "BACK_TO_MENU"), 4.5) << "seconds of the game-over screen";
}

TEST_F(ScreensTest, TheHintBookNamesWhereToLookForEveryEntryAndItsListsEndAboveTheBackButton) {
    TapWhenShown("Hints");
    Run(0.5f);
    const Ref<Tolbarrows::Game::Hints::IHintsUIView> book =
        Scenes::FindAll<Tolbarrows::Game::Hints::IHintsUIView>().First();
    SceneObject& panel = *ObjectOf(book)->FindChild("Panel");
    const Rect back = RectOf(*panel.FindChild("Close"));
    for (const char* tab : {"Puzzles", "Items"}) {
        SCOPED_TRACE(tab);
        TapWhenShown(tab);
        Run(0.5f);
        SceneObject& list = *panel.FindChild(std::string(tab) == "Puzzles" ? "PuzzleList" : "ItemList");
        EXPECT_FALSE(Overlap(RectOf(list), back)) << "no entry lies under the back button";
        SceneObject& content = *list.FindChild("Content");
        const char* page = std::string(tab) == "Puzzles" ? "PuzlePage" : "ItemPage";
        for (int index = 0; index < content.ChildCount(); ++index) {
            const Ref<SceneObject> entry = content.Child(index);
            const std::string name = entry->FindChild("Name")->Require<Text>()->GetText();
            SCOPED_TRACE(name);
            list.Require<ScrollRect>()->SetNormalizedPosition(
                {0, 1 - static_cast<float>(index) / std::max(1, content.ChildCount() - 1)});
            Run(0.2f);
            entry->Require<Button>()->Press();
            Run(0.5f);
            // The page shown is this tab's, and no text of the other page lies under it.
            EXPECT_TRUE(panel.FindChild(page)->ActiveInHierarchy());
            EXPECT_FALSE(
                panel.FindChild(std::string(tab) == "Puzzles" ? "ItemPage" : "PuzlePage")->ActiveInHierarchy());
            // Where to look: every place in words beside its icon.
            const Ref<SceneObject> places = panel.FindChild(page)->FindChild("Locations");
            ASSERT_TRUE(places->ActiveInHierarchy()) << "every entry says where to look";
            int named = 0;
            for (const char* holder : {"H0", "H1", "H2"})
                if (const Ref<SceneObject> chip = places->FindChild(holder); chip->ActiveInHierarchy()) {
                    const std::string words = chip->FindChild("Label")->Require<Text>()->GetText();
                    EXPECT_FALSE(words.empty() || words.starts_with("zone_") || words.starts_with("place_")) << words;
                    EXPECT_TRUE(NamesARoom(words)) << words << " names no room of the station";
                    ++named;
                }
            EXPECT_GT(named, 0);
            Keep(std::string("hints-") + tab + "-" + std::to_string(index));
        }
    }
}

TEST_F(ScreensTest, ThePlayAndPauseMenusLineUpTheirRowsAndNameTheDifficultyInBothLanguages) {
    // The shown button of an option of a row, such as the Low of the quality row.
    const auto optionOf = [](const char* row, const char* option) -> Ref<SceneObject> {
        for (const Ref<Button>& found : Scenes::FindAll<Button>())
            if (found->Owner().Name() == option && found->Owner().Parent()->Name() == row &&
                found->Owner().ActiveInHierarchy())
                return &found->Owner();
        return nullptr;
    };
    const auto sizeOf = [&](const char* row, const char* option) {
        const Ref<SceneObject> found = optionOf(row, option);
        return found ? found->FindChild("Label")->Require<Text>()->ShownSize() : 0.0f;
    };
    const struct {
        const char* language;
        const char* button;
        const char* difficulty;
    } languages[] = {{"en", "English", "- Easy -"}, {"es", "Spanish", "- Fácil -"}};
    for (const auto& [language, button, difficulty] : languages) {
        SCOPED_TRACE(language);
        TapWhenShown("Settings");
        TapWhenShown("Languages");
        TapWhenShown(button);
        TapWhenShown("Back");
        TapWhenShown("Back");
        TapWhenShown("Play");
        TapWhenShown("Easy");
        Run(0.5f);
        const float ghost = sizeOf("Difficulty", "Ghost");
        EXPECT_GT(ghost, 0);
        for (const char* option : {"Easy", "Medium", "Hard"})
            EXPECT_EQ(sizeOf("Difficulty", option), ghost) << option << ": the row's labels are written alike";
        EXPECT_NEAR(RectOf(*optionOf("Quality", "Low")).Min().x, RectOf(*optionOf("Difficulty", "Ghost")).Min().x, 1)
            << "the rows start alike";
        Keep(std::string("play-menu-") + language);
        TapWhenShown("Start");
        TapWhenShown("Route0");
        ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive() && ControlsShown(); }, 90));
        Run(5);
        UserInput::PushKey(Key::Escape, true);
        RunFrames();
        UserInput::PushKey(Key::Escape, false);
        EXPECT_TRUE(RunUntil([&] { return Shown(difficulty); }, 3)) << "the pause menu names the difficulty";
        Run(0.5f);
        Keep(std::string("pause-menu-") + language);
        TapWhenShown("Leave");
        TapWhenShown("Accept");
        AwaitMenu();
    }
}

} // namespace
} // namespace Testing
