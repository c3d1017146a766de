/*
 * Builds small boards as level text, loads them and checks Board and its squares through neighbour
 * lists, raised events and reactions. BoardText turns rows of names into one Board object whose
 * children are the squares, so a square is reached as /Board/name and its place in the rows gives
 * its row and column. The fixture turns neighbour references back into names, so expectations read
 * as lists of letters and also fix the order. The last test hangs reaction components on one
 * square and watches flags, a cutscene log, carriers, poses and particles outside the board.
 */
#include "puzzles_test.h"

#include "interaction/api/reaction_contracts.h"
#include "platform/render/particles.h"
#include "puzzles/board/board.h"

#include <set>

namespace Testing {

/// A carrier that says whether it carries the player and where it left them.
class CarrierDouble final : public Component, public virtual Tolbarrows::Game::Interaction::IPlayerTransporter {
public:
    bool transporting = false;
    Ref<Transform> leftAt;
    // Counts the calls, so a test can tell a carrier that was left alone from one that was freed,
    // and freed once.
    int frees = 0;

    COMPONENT(CarrierDouble, Component, FIELD(transporting));

    bool TransportingPlayer() const override { return transporting; }
    void SetTransportingPlayer(bool value) override { transporting = value; }
    // The level text sets who is carried, so there is no transport to carry out and the task
    // finishes at once.
    Task<> BeginTransport(Ref<Transform>, CancellationToken) override { co_return; }
    void FreePlayer(Ref<Transform> where) override {
        leftAt = std::move(where);
        transporting = false;
        ++frees;
    }
};

namespace {

using Tolbarrows::Game::Puzzles::Board;
using Tolbarrows::Game::Puzzles::BoardSquare;
using Tolbarrows::Game::Puzzles::IBoardSquare;

/// A board of named squares, `rows` top to bottom. `flags` ("H: accessibleFromUp: false") fills one square's
/// `BoardSquare`; `extra` ("A: {...}, {...}") adds components to one square.
std::string BoardText(const std::vector<std::vector<std::string>>& rows, const std::string& flags = "",
                      const std::string& extra = "") {
    std::string list, children;
    for (const auto& row : rows) {
        // The first row goes in bare and later ones bring their own comma, so {{A, B}, {C}}
        // becomes {Squares: [A, B]}, {Squares: [C]}.
        list += list.empty() ? "{Squares: [" : ", {Squares: [";
        for (std::size_t at = 0; at < row.size(); ++at) {
            list += (at ? ", " : "") + row[at];
            // The colon belongs to the match, so text meant for a square AB would not be taken for
            // square A.
            const bool flagged = !flags.empty() && flags.starts_with(row[at] + ":");
            // What follows the name and its colon is pasted between the braces. "H:
            // accessibleFromUp: false" fills H's BoardSquare with that one flag, and the other
            // squares get empty braces and keep their defaults.
            children += "    - {name: " + row[at] + ", components: [{BoardSquare: {" +
                        (flagged ? flags.substr(row[at].size() + 1) : std::string()) + "}}" +
                        (extra.starts_with(row[at] + ":") ? ", " + extra.substr(row[at].size() + 1) : "") + "]}\n";
        }
        list += "]}";
    }
    // The text ends after the last child's line, so a caller can append more top-level objects, as
    // the reaction test does.
    return "- name: Board\n  components: [{Board: {boardSquares: [" + list + "]}}]\n  children:\n" + children;
}

class BoardTest : public PuzzleTest {
protected:
    Ref<Board> TheBoard() { return Get<Board>("/Board"); }
    Ref<BoardSquare> Square(const std::string& name) { return Get<BoardSquare>("/Board/" + name); }
    /// The names of the neighbours of a square that the board gives, in its order.
    std::vector<std::string> Neighbours(const std::string& name) {
        std::vector<std::string> names;
        for (const Ref<IBoardSquare>& square : TheBoard()->GetAdjacentAccessibleSquares(Square(name)))
            names.push_back(square.As<BoardSquare>()->Owner().Name());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(BoardTest, ASquaresNeighboursAreTheFourOrthogonalOnesAboveLeftRightAndBelow) {
    LoadLevel(BoardText({{"A", "B", "C"}, {"D", "E", "F"}, {"G", "H", "I"}}));
    // Rows and columns count from zero in the order written: F is the third name of the second
    // row, so row 1, column 2.
    EXPECT_EQ(Square("F")->Row(), 1);
    EXPECT_EQ(Square("F")->Column(), 2);
    EXPECT_EQ(Square("G")->Row(), 2);
    EXPECT_EQ(Square("G")->Column(), 0);

    EXPECT_EQ(Neighbours("E"), (Names{"B", "D", "F", "H"}));
    EXPECT_EQ(Neighbours("A"), (Names{"B", "D"})) << "a corner: never itself, never a diagonal";
    EXPECT_EQ(Neighbours("I"), (Names{"F", "H"}));
    EXPECT_EQ(Neighbours("B"), (Names{"A", "C", "E"}));
}

// A step from E to a neighbour is decided by the neighbour's flag for the side that faces E: going
// down to H enters H from above, so H's accessibleFromUp counts. The second case closes the other
// three sides of H and the last closes every side of E itself; neither takes anything from E's
// list.
TEST_F(BoardTest, TheFlagsOfTheSquareEnteredOnTheSideItIsEnteredByDecide) {
    struct Case {
        std::string flags;
        Names fromE;
    };
    const Case cases[] = {
        {"H: accessibleFromUp: false", {"B", "D", "F"}},
        {"H: accessibleFromDown: false, accessibleFromLeft: false, accessibleFromRight: false", {"B", "D", "F", "H"}},
        {"B: accessibleFromDown: false", {"D", "F", "H"}},
        {"D: accessibleFromRight: false", {"B", "F", "H"}},
        {"F: accessibleFromLeft: false", {"B", "D", "H"}},
        {"E: accessibleFromUp: false, accessibleFromDown: false, accessibleFromRight: false, accessibleFromLeft: false",
         {"B", "D", "F", "H"}},
    };
    bool first = true;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.flags);
        // The first round uses the engine as the fixture set it up. Later rounds restart it, so
        // that the board of one case does not remain beside the next.
        if (!first)
            Restart();
        first = false;
        LoadLevel(BoardText({{"A", "B", "C"}, {"D", "E", "F"}, {"G", "H", "I"}}, test.flags));
        EXPECT_EQ(Neighbours("E"), test.fromE);
    }
}

TEST_F(BoardTest, RowsOfDifferentLengthsHaveNoNeighbourWhereTheNextRowHasNoSuchColumn) {
    // Columns are matched by index from the left: A stands over B, and E and F stand under B and
    // C. D, at column 2, is left with its left neighbour alone.
    LoadLevel(BoardText({{"A"}, {"B", "C", "D"}, {"E", "F"}}));
    EXPECT_EQ(Neighbours("D"), (Names{"C"})) << "nothing above or below the third column";
    EXPECT_EQ(Neighbours("B"), (Names{"A", "C", "E"}));
    EXPECT_EQ(Neighbours("C"), (Names{"B", "D", "F"}));
    EXPECT_EQ(Neighbours("F"), (Names{"C", "E"}));
}

TEST_F(BoardTest, ChecksAreRelayedAndAResetUnchecksEverySquareThenTellsItOnce) {
    LoadLevel(BoardText({{"A", "B"}, {"C", "D"}}));
    // The board and the squares write to one log, so the test fixes the order between them and not
    // just that each event came.
    std::vector<std::string> heard;
    Object listener;
    TheBoard()->OnSquareChecked.Subscribe(&listener, [&] { heard.emplace_back("checked"); });
    TheBoard()->OnReset.Subscribe(&listener, [&] { heard.emplace_back("reset"); });
    for (const char* name : {"A", "B", "C", "D"}) {
        // The name is captured by value because the loop variable ends with its round; the literal
        // it points to lives on.
        Square(name)->OnUncheck.Subscribe(&listener,
                                          [&heard, name] { heard.push_back(std::string("uncheck ") + name); });
        Square(name)->OnEnemyUncheck.Subscribe(&listener, [&heard] { heard.emplace_back("enemy"); });
    }
    Square("B")->Check();
    EXPECT_TRUE(Square("B")->Checked());
    EXPECT_EQ(heard, (Names{"checked"}));
    Square("C")->PreCheck();
    EXPECT_FALSE(Square("C")->Checked()) << "a pre-check changes nothing";

    heard.clear();
    // Just B was checked, yet all four squares raise their uncheck, in board order, and the
    // board's own event comes after them.
    TheBoard()->ResetBoard();
    EXPECT_EQ(heard, (Names{"uncheck A", "uncheck B", "uncheck C", "uncheck D", "reset"}))
        << "unchecked squares are unchecked again, and the enemy's uncheck is not raised";
    EXPECT_FALSE(Square("B")->Checked());

    heard.clear();
    Square("D")->Check();
    // The enemy's uncheck clears the state as the ordinary one does but raises its own event
    // instead, so no "uncheck D" is logged.
    Square("D")->EnemyUncheck();
    EXPECT_FALSE(Square("D")->Checked());
    EXPECT_EQ(heard, (Names{"checked", "enemy"}));
}

TEST_F(BoardTest, TheUncheckReactionsFollowTheirFlagAndAChecksObjectIsOneDrawnAtRandom) {
    LoadLevel(BoardText({{"A", "B"}}, "",
                        "A: {AchieveCheckableEventOnCheckBoardSquare: {eventName: APlayer}}, "
                        "{+AchieveCheckableEventOnCheckBoardSquare: {eventName: AEnemy, justEnemyUncheck: true}}, "
                        "{ActiveObjectOnCheckBoardSquare: {objectsToActive: [/Poses/Flat1, /Poses/Flat2, "
                        "/Poses/Flat3]}}, {PlayParticleSystemOnPreCheckBoardSquare: {ps: /Dust}}, "
                        "{PlayCutsceneOnUncheckSquare: {cutsceneName: Sweep}}, "
                        "{FreePlayerFromTransportOnCheckBoardSquare: {transformWhereLeavePlayer: /Ledge, "
                        "transportsParent: /Carriers}}") +
              R"(
- name: Poses
  children: [{name: Flat1}, {name: Flat2}, {name: Flat3}]
- {name: Dust, components: [{ParticleSystem: {playOnAwake: false}}]}
- {name: Ledge}
- name: Carriers
  children:
    - {name: Idle, components: [CarrierDouble]}
    - {name: Off, active: false, children: [{name: Cage, components: [{CarrierDouble: {transporting: true}}]}]}
)");
    const Ref<BoardSquare> a = Square("A");
    a->EnemyUncheck();
    EXPECT_FALSE(Flag("APlayer")->Achieved()) << "the enemy's uncheck alone is not the player's";
    EXPECT_TRUE(Flag("AEnemy")->Achieved());
    // Put back by hand, so that the next check of this flag judges the ordinary uncheck alone.
    Flag("AEnemy")->Fail();
    a->Uncheck();
    EXPECT_TRUE(Flag("APlayer")->Achieved());
    EXPECT_FALSE(Flag("AEnemy")->Achieved()) << "the uncheck alone is not the enemy's";
    // Both kinds of uncheck have run by now, so a single entry shows that the cutscene answers
    // just one of them.
    EXPECT_EQ(dynamic_cast<CutsceneLog&>(*Resolve<ICutsceneManager>()).played, (Names{"Sweep"}));
    const Ref<CarrierDouble> cage = Get<CarrierDouble>("/Carriers/Off/Cage");
    EXPECT_EQ(cage->frees, 1) << "an inactive carrier that carries the player is found too";
    EXPECT_EQ(cage->leftAt, At("/Ledge"));
    EXPECT_EQ(Get<CarrierDouble>("/Carriers/Idle")->frees, 0);

    std::set<std::string> shown;
    // With an even draw among three poses, the chance that thirty checks miss one is about 3 ×
    // (2/3)^30, roughly one in 64,000.
    for (int check = 0; check < 30; ++check) {
        a->Check();
        int active = 0;
        for (const char* pose : {"Flat1", "Flat2", "Flat3"})
            if (At(std::string("/Poses/") + pose)->ActiveSelf()) {
                ++active;
                shown.insert(pose);
            }
        // A check must also hide the pose of the check before it, or two would soon be showing.
        EXPECT_EQ(active, 1);
    }
    EXPECT_EQ(shown.size(), 3u) << "each check draws again";
    a->Uncheck();
    for (const char* pose : {"Flat1", "Flat2", "Flat3"})
        EXPECT_FALSE(At(std::string("/Poses/") + pose)->ActiveSelf());

    // The dust is still silent after all those checks and unchecks, so the pre-check alone
    // accounts for its playing below.
    EXPECT_FALSE(Get<ParticleSystem>("/Dust")->IsPlaying());
    a->PreCheck();
    EXPECT_TRUE(Get<ParticleSystem>("/Dust")->IsPlaying());
}

} // namespace
} // namespace Testing
