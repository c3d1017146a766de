/*
 * Drives a route of missions and hints by achieving and failing named checkable events, then
 * compares what the manager announced, and where the route stands, with what is expected. Each
 * test loads its route as YAML text, acts on it and reads probes such as Announced() and
 * Current(). Announced() empties the record as it reads it, so a bare call marks the point from
 * which the next comparison counts. Where a delay matters, Run passes the time, and a time scale
 * of 0 separates waits on real time from waits on game time.
 */
#include "hints/route_hints_world.h"

namespace Testing {
namespace {

/// Two missions: First (A, B, C) and Second (D, E shown only on a failure, F), each hint on its own event.
std::string TwoMissions() {
    // The outer braces list a hint's conditions and the inner ones the event names of one
    // condition, so {{"EvA"}} is one condition on one event. The extra text of E is pasted among
    // its component's fields, which is why it starts with a comma.
    return RouteMissionYaml("First", RouteHintYaml("A", {{"EvA"}}) + RouteHintYaml("B", {{"EvB"}}) +
                                         RouteHintYaml("C", {{"EvC"}})) +
           RouteMissionYaml("Second", RouteHintYaml("D", {{"EvD"}}) +
                                          RouteHintYaml("E", {{"EvE"}}, ", onlyShowOnFail: true") +
                                          RouteHintYaml("F", {{"EvF"}}));
}

using RouteHintsTest = RouteWorld;

TEST_F(RouteHintsTest, CompletionsMoveTheRouteOnAndAMissionChangeAnnouncesInOrder) {
    LoadRoute("First, Second", TwoMissions());
    StartGame();
    // At the start of a game the hint's update comes before the start of its mission. At the
    // mission change further down the started mission comes first, so the order inside these lists
    // matters.
    EXPECT_EQ(Announced(), (std::vector<std::string>{"hint", "update First/A", "started First"}));
    Achieve("EvA");
    EXPECT_EQ(Announced(), (std::vector<std::string>{"hint", "update First/B"}));
    Achieve("EvC");
    EXPECT_EQ(Announced(), std::vector<std::string>{}) << "a hint completed ahead changes nothing yet";
    Achieve("EvB");
    EXPECT_EQ(Announced(), (std::vector<std::string>{"hint", "completed First", "started Second", "update Second/D"}))
        << "the completed last hint is passed over with its mission";
    // Nothing is read between the two events, so the single pair expected below also shows that
    // completing E ahead of its turn announced nothing.
    Achieve("EvE");
    Achieve("EvD");
    EXPECT_EQ(Announced(), (std::vector<std::string>{"hint", "update Second/F"})) << "E shows only on a failure";
    // Completing the last hint of the last mission still raises a plain hint event, but no update
    // and no completed mission follow it, even after three seconds.
    Achieve("EvF");
    Run(3);
    EXPECT_EQ(Current(), "Second/F") << "the last mission is never left";
    EXPECT_EQ(Announced(), std::vector<std::string>{"hint"});
}

TEST_F(RouteHintsTest, AHintCompletedBeforeItIsReachedShowsForASecondOfRealTime) {
    LoadRoute("First, Second", TwoMissions());
    StartGame();
    Achieve("EvB");
    // Drops the announcements of the start, so that the next list holds only what EvA causes.
    Announced();
    Achieve("EvA");
    EXPECT_EQ(Announced(), (std::vector<std::string>{"hint", "update First/B"}));
    // At scale 0 only a wait on real time can end. The two runs add up to 1.2 seconds, so the
    // one-second wait on B is still open after 0.5 and over after 1.2.
    Time::SetScale(0);
    Run(0.5f);
    EXPECT_EQ(Current(), "First/B");
    Run(0.7f);
    EXPECT_EQ(Current(), "First/C") << "the wait runs on while paused";
    EXPECT_EQ(Announced(), std::vector<std::string>{"update First/C"});
    Time::SetScale(1);

    // A and B are completed and C is not, so a move back to A has to carry the route forward to C
    // again. Only the absence of an update for A is checked, and the other announcements on the
    // way are left open.
    manager->ChangeCurrentHint(0, 0);
    Run(1.2f);
    const std::vector<std::string> moved = Announced();
    EXPECT_EQ(std::count(moved.begin(), moved.end(), "update First/A"), 0) << "a completed hint is not announced";
    EXPECT_EQ(Current(), "First/C");
}

TEST_F(RouteHintsTest, AFailureStepsBackAndTheRecheckFollowsGameTime) {
    LoadRoute("First, Second", TwoMissions());
    StartGame();
    Achieve("EvA");
    Announced();
    Fail("EvA");
    EXPECT_EQ(Announced(), std::vector<std::string>{"update First/A"}) << "the hint before the current one failed";

    // B is completed behind the route's back; a later failure elsewhere re-checks a game second later.
    Achieve("EvB");
    // The failure put the route back on A, so completing B did not move it. This call now places
    // it on B, a hint that is already completed, which is the state the re-check has to repair.
    manager->SetCurrentHintIndex(1);
    Announced();
    // C is not the hint before the current one, so its failure does not step the route back. It
    // only starts the delayed re-check, which finds B completed and goes on to C.
    Fail("EvC");
    Time::SetScale(0);
    Run(2);
    EXPECT_EQ(Current(), "First/B") << "the re-check counts game time";
    Time::SetScale(1);
    Run(1.1f);
    EXPECT_EQ(Current(), "First/C");
}

TEST_F(RouteHintsTest, WithoutTheRecheckAFailureElsewhereChangesNothing) {
    // The last argument turns recheckEnabled off in the manager's template. The steps then leave
    // the route on the completed B as in the test above, and two seconds are longer than the
    // re-check's delay of one.
    LoadRoute("First, Second", TwoMissions(), "", false);
    StartGame();
    Achieve("EvB");
    manager->SetCurrentHintIndex(1);
    Fail("EvC");
    Run(2);
    EXPECT_EQ(Current(), "First/B");
}

TEST_F(RouteHintsTest, ConditionsCountNotificationsAndHintsCompleteOnAnyOfThem) {
    // The four hints cover the shapes a condition list can take: two conditions of one name each,
    // one condition of three names, one condition without names ({{}}) and no condition at all
    // ({}). The last two look alike but end differently: Free counts as completed and Never does
    // not.
    LoadRoute("Only, Empty", RouteMissionYaml("Only", RouteHintYaml("Either", {{"EvX"}, {"EvY"}}) +
                                                          RouteHintYaml("Three", {{"EvR", "EvS", "EvT"}}) +
                                                          RouteHintYaml("Free", {{}}) + RouteHintYaml("Never", {})) +
                                 RouteMissionYaml("Empty", ""));
    StartGame();
    const Ref<RouteHint> either = Hint("Only/Either");
    int fails = 0;
    either->OnFail.Subscribe(&listener, [&] { ++fails; });
    Achieve("EvX");
    Achieve("EvY");
    EXPECT_TRUE(either->Completed());
    Fail("EvX");
    EXPECT_EQ(fails, 0) << "the other condition still holds";
    Fail("EvY");
    EXPECT_EQ(fails, 1);
    Fail("EvY");
    // C1 is the second condition, the one on EvY, since RouteHintYaml numbers them from 0. One
    // achievement took its count to 1, the first failure to 0, and the second failure leaves it
    // there.
    EXPECT_EQ(ObjectOf(either)->FindChild("C1")->Require<RouteHintCondition>()->Count(), 0) << "never below 0";
    EXPECT_EQ(fails, 2) << "a fail at 0 still reports";

    // The condition names three events, but three notifications of EvR alone are enough to fill
    // it. EvS and EvT are not raised in this test.
    for (int i = 0; i < 3; ++i)
        Achieve("EvR");
    EXPECT_TRUE(Hint("Only/Three")->Completed()) << "one event achieved three times";
    EXPECT_TRUE(Hint("Only/Free")->Completed()) << "a condition without names";
    EXPECT_FALSE(Hint("Only/Never")->Completed()) << "a hint without conditions";

    // Copied into a vector so that a mission can be picked by its place.
    const std::vector<Ref<IRouteMission>> missions(manager->CurrentMissions().begin(),
                                                   manager->CurrentMissions().end());
    EXPECT_TRUE(missions[1]->Completed()) << "a mission without hints";
    // The manager has already initialised this mission with its place in the list, counted from 0,
    // so the 7 must be ignored.
    missions[1]->Init(7);
    EXPECT_EQ(missions[1]->Index(), 1) << "a second Init changes nothing";
}

TEST_F(RouteHintsTest, ReactionsTieHintsTogetherAndTwoFailuresNamingEachOtherEnd) {
    // Paths in a reaction start from the hint that holds it, so ../B is its sibling under the same
    // mission. A and B each name the other in FailOnFailHint, which forms a loop that has to end
    // by itself.
    LoadRoute("M", RouteMissionYaml(
                       "M", RouteHintYaml("A", {{"EvA"}}, "",
                                          {"UnlockHintOnInitHint", "UnlockOnUnlockHint: {hints: [../A, ../B, ../C]}",
                                           "FailOnFailHint: {hints: [../B]}"}) +
                                RouteHintYaml("B", {{"EvB"}}, "",
                                              {"UnlockOnUnlockHint: {hints: [../A, ../B, ../C]}",
                                               "FailOnFailHint: {hints: [../A]}",
                                               "ClearFailOnAchieveHint: {hints: [../A]}"}) +
                                RouteHintYaml("C", {{"EvC"}})));
    StartGame();
    const Ref<RouteHint> a = Hint("M/A");
    const Ref<RouteHint> b = Hint("M/B");
    const Ref<RouteHint> c = Hint("M/C");
    EXPECT_TRUE(a->Unlocked()) << "unlocked for free at the level start";
    EXPECT_FALSE(c->Unlocked()) << "the later hints' own start locks them again";

    std::vector<std::string> reported;
    // Both hints report into one list, so the order across the two hints is checked as well as the
    // number of reports.
    for (const Ref<RouteHint>& hint : {a, b})
        hint->OnFail.Subscribe(&listener, [&reported](Ref<IRouteHint> failed) { reported.push_back(failed->Name()); });
    Achieve("EvA");
    Fail("EvA");
    EXPECT_TRUE(a->Failed());
    EXPECT_TRUE(b->Failed()) << "A's failure is passed to B";
    EXPECT_EQ(reported, (std::vector<std::string>{"A", "B", "A"})) << "and back to A once, no further";

    Achieve("EvB");
    EXPECT_FALSE(b->Failed());
    EXPECT_FALSE(a->Failed()) << "B's achievement clears A";
}

TEST_F(RouteHintsTest, OnlyOneOfThreeLinkedHintsUnlockedByAdvertOpensTheOthersButNotTheHolder) {
    LoadRoute("M", RouteMissionYaml(
                       "M", RouteHintYaml("A", {{"EvA"}}, "", {"UnlockOnUnlockHint: {hints: [../A, ../B, ../C]}"}) +
                                RouteHintYaml("B", {{"EvB"}}) + RouteHintYaml("C", {{"EvC"}})));
    StartGame();
    int unlocks = 0;
    // Subscribed after the start, so the count covers only unlocks made from here on. Unlocking B
    // opens C through the reaction held by A, and B's second unlock must not add to it.
    Hint("M/C")->OnUnlock.Subscribe(&listener, [&] { ++unlocks; });
    manager->UnlockHint(0, 1);
    EXPECT_TRUE(Hint("M/C")->Unlocked());
    EXPECT_FALSE(Hint("M/A")->Unlocked()) << "the holder stays locked";
    Hint("M/B")->UnlockHint();
    EXPECT_EQ(unlocks, 1) << "an unlocked hint raises nothing again";
}

TEST_F(RouteHintsTest, AMissionWithoutHintsAndAnEmptyListAnnounceNoHintAndLogNothing) {
    LoadRoute("Empty, First", RouteMissionYaml("Empty", "") + RouteMissionYaml("First", RouteHintYaml("A", {{"EvA"}})));
    StartGame();
    EXPECT_EQ(Announced(), std::vector<std::string>{"started Empty"});
    EXPECT_EQ(Current(), "none");
    // From here on there is no current hint, and after SetCurrentMissions({}) there is no mission
    // either, so the indices 0, 0 point at nothing. Each call has to return without an
    // announcement, and the run of 1.5 seconds would also reveal one that came late.
    manager->GoToNextHint();
    manager->UnlockCurrentHint();
    manager->SetCurrentMissions({});
    manager->ChangeCurrentHint(0, 0);
    manager->ShowHint(0, 0);
    manager->UnlockHint(0, 0);
    Run(1.5f);
    EXPECT_EQ(Announced(), std::vector<std::string>{});
    EXPECT_EQ(Current(), "none");
}

TEST_F(RouteHintsTest, BrowsingClampsAndLeavesTheRouteAndTheRadarWaitsForAGrant) {
    LoadRoute("First, Second", TwoMissions());
    StartGame();
    Announced();
    // Both indices lie past the end. With two missions of three hints each they are clamped to
    // mission 1 and hint 2, which is Second/F, while the current hint stays First/A.
    manager->ShowHint(5, 99);
    EXPECT_EQ(Announced(), (std::vector<std::string>{"hint", "update Second/F"}));
    EXPECT_EQ(Current(), "First/A");

    const Ref<Game::Hints::IRadarListener> radar = manager.As<Game::Hints::IRadarListener>();
    std::vector<std::string> requests;
    // Both kinds of request go into one list with a prefix each, so a granted DoRadar shows as two
    // entries, the basic one first.
    radar->OnRadar.Subscribe(&listener, [&](std::string name, bool) { requests.push_back("basic " + name); });
    radar->OnAdvancedRadar.Subscribe(&listener, [&](std::string name, bool) { requests.push_back("line " + name); });
    manager->DoRadar("element_A", true);
    EXPECT_TRUE(requests.empty()) << "not granted yet";
    manager->UnlockHint(0, 1);
    EXPECT_TRUE(Hint("First/B")->Unlocked());
    EXPECT_FALSE(Hint("First/A")->Unlocked()) << "the browsed hint, not the current one";
    manager->DoRadar("element_B", true);
    EXPECT_EQ(requests, (std::vector<std::string>{"basic element_B", "line element_B"}));
    // Takes the grant back, so the next request adds nothing and the list keeps its two entries.
    manager->SetRadarState(false);
    manager->DoRadar("element_B", true);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_THROW(manager.As<::Tolbarrows::Views::IWindow>()->SetHighLight(true), NotImplemented);
}

TEST_F(RouteHintsTest, TheGameEndStopsTheWaitsAndTheNextGameStartsAfresh) {
    LoadRoute("First, Second", TwoMissions());
    StartGame();
    // B and C are completed ahead, so EvA moves the route to B and starts its one-second wait. Had
    // the wait outlived the game, the run of three seconds would have carried the route past B and
    // C into Second.
    Achieve("EvB");
    Achieve("EvC");
    Achieve("EvA");
    Announced();
    EndGame();
    Run(3);
    EXPECT_EQ(Announced(), std::vector<std::string>{}) << "the wait on B ended with the game";

    StartGame();
    EXPECT_EQ(Current(), "First/A");
    Achieve("EvA");
    EXPECT_EQ(Current(), "First/B") << "B counts again from nothing";
}

TEST_F(RouteHintsTest, TheFreeRouteKeepsTheManagerSilent) {
    LoadRoute("First, Second", TwoMissions());
    // Chosen after loading and before the start, so the manager is already in place and the game
    // begins on the free route.
    Resolve<IRouteManager>()->SetCurrentRoute(IRouteManager::freeRoute);
    StartGame();
    Achieve("EvA");
    Run(2);
    EXPECT_EQ(Announced(), std::vector<std::string>{});
    EXPECT_EQ(Current(), "none");
}

TEST_F(RouteHintsTest, AHintsNewTextLastsUntilTheGameEnds) {
    // Switch is a plain object beside the hint, written at the same indent of six spaces so that
    // it joins the mission's children. Its component gives A other data when the event Seen is
    // achieved.
    LoadRoute("M",
              RouteMissionYaml("M", RouteHintYaml("A", {{"EvA"}}) + "      - name: Switch\n" +
                                        "        components:\n"
                                        "          - SetHintDataOnAnchieveCheckableEvent:\n"
                                        "              checkableEventToCheck: Seen\n"
                                        "              routeHintToChange: ../A\n"
                                        "              routeHintData: {hintName: A, hintLocalizationTerm: later}\n"));
    StartGame();
    const Ref<RouteHint> a = Hint("M/A");
    EXPECT_EQ(a->HintData()->HintLocalizationTerm(), "text_A");
    Achieve("Seen");
    EXPECT_EQ(a->HintData()->HintLocalizationTerm(), "later");
    EndGame();
    // The first text is back as soon as the game ends, before the next one starts.
    EXPECT_EQ(a->HintData()->HintLocalizationTerm(), "text_A") << "the next game starts with the first text";
    StartGame();
    EXPECT_EQ(a->HintData()->HintLocalizationTerm(), "text_A");
}

/// A level's own list of one mission, the lesson, with its listener, and the swap components over it.
std::string Swaps(const std::string& components) {
    // Lesson and Swaps both begin at the first column, which makes them siblings at the top of the
    // scene, so the components reach the lesson as ../Lesson. The components passed in have to be
    // indented by four spaces.
    return R"(
- name: Lesson
  components: [{HintSource: {missionsInRoute: [Taser]}}, RouteHintsListener]
  children:
)" + RouteMissionYaml("Taser", RouteHintYaml("Shock", {{"Shocked"}}, "", {}, "      ")) +
           "- name: Swaps\n  components:\n" + components;
}

TEST_F(RouteHintsTest, ASwapHoldsOnceAtATimeAndTheNextGameSwapsAgainFromItsFirstHint) {
    LoadRoute("First, Second", TwoMissions(),
              Swaps("    - SwapRouteHintsOnCheckableEvent: {checkableEventToStart: Grab, checkableEventToEnd: Drop, "
                    "missionsSourceToSwap: ../Lesson}\n"
                    "    - SetCanSwapMissionOnAchieveCheckableEvent: {checkableEventToCheck: Cut, stateToSet: false, "
                    "swapRouteHints: .}\n"));
    StartGame();
    Achieve("EvA");
    Achieve("Grab");
    EXPECT_EQ(Current(), "Taser/Shock");
    // The second Grab comes while the lesson is already shown and must not save the lesson as the
    // list to return to. One Drop is then enough to bring back First/B.
    Achieve("Grab");
    Achieve("Drop");
    EXPECT_EQ(Current(), "First/B") << "back where the route was, with its progress";
    Achieve("Drop");
    EXPECT_EQ(Current(), "First/B") << "an end without a swap does nothing";

    Achieve("Grab");
    EndGame();
    StartGame();
    EXPECT_EQ(Current(), "First/A") << "a game that ended during a swap leaves the next one at its start";
    Achieve("Grab");
    EXPECT_EQ(Current(), "Taser/Shock") << "and free to swap";
    Achieve("Drop");
    // Cut sets the permission to swap to false while no swap is running, so only the Grab that
    // follows is affected.
    Achieve("Cut");
    Achieve("Grab");
    EXPECT_EQ(Current(), "First/A") << "no swap once forbidden";
}

TEST_F(RouteHintsTest, ThePlainSwapRestoresOnlyAfterASwapAndKeepsTheRoutesOwnPlace) {
    LoadRoute("First, Second", TwoMissions(),
              Swaps("    - SwapHintOnAchieveCheckableEvent: {checkableEventToStart: Grab, checkableEventToEnd: Drop, "
                    "missionsSourceToSwap: ../Lesson}\n"));
    StartGame();
    Achieve("EvA");
    Achieve("Drop");
    EXPECT_EQ(Current(), "First/B") << "an end before any swap leaves the route as it was";
    Achieve("Grab");
    // If this start saved the current list again, it would save the lesson, and Drop would lead
    // back to Taser/Shock.
    Achieve("Grab");
    Achieve("Drop");
    EXPECT_EQ(Current(), "First/B") << "a second start did not take the lesson for the route";
    Resolve<IRouteManager>()->SetCurrentRoute(IRouteManager::freeRoute);
    Achieve("Grab");
    EXPECT_EQ(Current(), "First/B") << "the free route swaps nothing";
}

TEST_F(RouteHintsTest, InitializersAndTheDelayedInitialisation) {
    // Delayed holds its own source, initializer and provider, which refer to each other as "." on
    // the same object. The text ends inside its children list, so the mission appended after it
    // becomes the sibling that Timer finds as ../Late. No game is started in this test.
    LoadRoute("First, Second", TwoMissions(), R"(
- name: Delayed
  components:
    - {RouteHintSource: {missionsInRoute: [Late]}}
    - {RouteHintInitializerBySerialize: {routeHintsSource: .}}
    - {RouteHintProvider: {routeHints: [.]}}
  children:
  - {name: Timer, components: [{RouteMissionInitializeOnEnable: {mission: ../Late, index: 4, delay: 1}}]}
)" + RouteMissionYaml("Late", RouteHintYaml("G", {{"EvG"}})));
    const Ref<RouteMission> late = Get<RouteMission>("/Delayed/Late");
    // Timer was enabled by loading, and 1.2 seconds outlast its delay of 1, so Late gets the index
    // 4 written in the scene.
    Run(1.2f);
    EXPECT_EQ(late->Index(), 4);
    late->Erase();
    // Switching the object off and on enables it again and begins a second wait. The token is
    // cancelled before that wait is over, so the erased mission must stay uninitialised.
    At("/Delayed/Timer")->SetActive(false);
    At("/Delayed/Timer")->SetActive(true);
    Resolve<ICancellationTokenProvider>()->CancelToken();
    Run(1.2f);
    EXPECT_FALSE(late->Initialized()) << "a cancelled wait initialises nothing";

    // The mission has to be initialised first, or the check that Init erased it would hold without
    // any erasing.
    late->Init(2);
    const auto missions = Get<Game::Hints::RouteHintInitializer>("/Delayed")->Init();
    ASSERT_TRUE(missions.has_value());
    EXPECT_EQ(missions->Count(), 1);
    EXPECT_FALSE(late->Initialized()) << "erased so that the manager initialises it again";
    // The source of this provider names no route, so asking for Main gives no value at all, not an
    // empty list.
    EXPECT_FALSE(Get<Game::Hints::RouteHintProvider>("/Delayed")
                     ->GetMissions(Content::Load<RouteConfiguration>("data/test_routes#Main"))
                     .has_value())
        << "no source of that route";
}

} // namespace
} // namespace Testing
