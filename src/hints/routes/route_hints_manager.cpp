// The route hints manager: the current mission and hint of the route, moved on by completions and back by failures,
// and announced to the widget and the route radars. It lives as long as the program, so it keeps its own list of
// missions and lets go of everything a game gave it when that game ends.

#include "hints/routes/route_missions.h"
#include "ui/api/window.h"

namespace Tolbarrows::Game::Hints {

/// Follows the route's missions from each level start. Its window members exist for the views' list and fail: it is
/// never to be listed among the views.
class RouteHintsManager final : public Component,
                                public virtual IRouteHintsManager,
                                public virtual IRadarListener,
                                public virtual ::Tolbarrows::Views::IWindow {
    List<Ref<IRouteMission>> currentMissions;
    int currentMissionIndex = 0;
    int currentHintIndex = 0;
    bool recheckEnabled = false;
    Ref<RouteHintInitializer> initializer;
    Ref<RouteMission> routeMissionToDebug;
    Ref<RouteHint> routeHintToDebug;
    bool radarEnabled = true;
    bool radarHasBeenEnabled = false;
    Ref<IGameRestarter> gameRestarter;
    Ref<IRouteManager> routeManager;

public:
    COMPONENT(RouteHintsManager, Component, FIELD(recheckEnabled), FIELD(initializer), FIELD(routeMissionToDebug),
              FIELD(routeHintToDebug), SERVICE(gameRestarter), SERVICE(routeManager),
              OPERATION(CheckCurrentHintAndUpdate), OPERATION(ShowDebugHint));

    static constexpr float forwardWaitSeconds = 1;
    static constexpr float recheckAfterFailSeconds = 1;

    int CurrentHintIndex() const override { return currentHintIndex; }
    void SetCurrentHintIndex(int index) override { currentHintIndex = index; }
    int CurrentMissionIndex() const override { return currentMissionIndex; }
    void SetCurrentMissionIndex(int index) override { currentMissionIndex = index; }
    bool IsRadarEnabled() const override { return radarEnabled && radarHasBeenEnabled; }

    Ref<IRouteMission> CurrentMission() const override {
        // A mission that a level brought is gone once the level is.
        return currentMissions.HasIndex(currentMissionIndex) && currentMissions[currentMissionIndex]
                   ? currentMissions[currentMissionIndex]
                   : Ref<IRouteMission>();
    }
    Ref<IRouteHint> CurrentHint() const override {
        const Ref<IRouteMission> mission = CurrentMission();
        if (!mission)
            return {};
        const List<Ref<IRouteHint>> hints = mission->Hints();
        return hints.HasIndex(currentHintIndex) ? hints[currentHintIndex] : Ref<IRouteHint>();
    }

    List<Ref<IRouteMission>> CurrentMissions() const override { return currentMissions; }
    /// Initialises only the missions that are not yet initialised, so that missions swapped back keep their progress.
    void SetCurrentMissions(List<Ref<IRouteMission>> missions) override {
        currentMissions = std::move(missions);
        InitMissions();
    }

    void CompleteMission(Ref<IRouteMission> mission) override { OnMissionCompleted(mission); }

    void GoToNextHint() override { StepHint(+1); }
    void GoToPrevHint() override { StepHint(-1); }
    void GoToHint(int index) {
        currentHintIndex = index;
        AnnounceCurrent();
    }

    /// Shows another hint; the route stays where it is.
    void ShowHint(int missionIndex, int hintIndex) override {
        const auto [mission, hint] = Choose(missionIndex, hintIndex);
        if (!hint)
            return;
        OnHint();
        OnUpdateHint(mission, hint);
    }

    void DoHint(Ref<IRouteMission> mission, Ref<IRouteHint> hint) override {
        if (!mission || !hint)
            return;
        if (hint == CurrentHint())
            OnHint();
        if (const int position = PositionOf(mission, hint); position >= 0)
            Detach(CheckAndCompleteHint(mission, position));
    }

    void FailHint(Ref<IRouteMission> mission, Ref<IRouteHint> hint) override {
        if (!mission || !hint)
            return;
        if (const int position = PositionOf(mission, hint); position >= 0)
            CheckAndFailHint(mission, position);
    }

    void UnlockCurrentHint() override {
        const Ref<IRouteHint> hint = CurrentHint();
        if (!hint)
            return;
        radarHasBeenEnabled = true;
        hint->UnlockHint();
        OnUpdateHint(CurrentMission(), hint);
    }

    void UnlockHint(int missionIndex, int hintIndex) override {
        const auto [mission, hint] = Choose(missionIndex, hintIndex);
        if (!hint)
            return;
        radarHasBeenEnabled = true;
        hint->UnlockHint();
        OnUpdateHint(mission, hint);
    }

    void ChangeCurrentHint(int missionIndex, int hintIndex) override {
        currentMissionIndex = missionIndex;
        currentHintIndex = hintIndex;
        const Ref<IRouteHint> hint = CurrentHint();
        if (!hint)
            return;
        if (!hint->Completed()) {
            OnHint();
            OnUpdateHint(CurrentMission(), hint);
        } else
            DoHint(CurrentMission(), hint);
    }

    void StopRadar() override { OnStopRadar(); }
    /// Switching it on grants the radar for the rest of the game.
    void SetRadarState(bool state) override {
        if (state)
            radarHasBeenEnabled = true;
        radarEnabled = state;
    }
    void DoRadar(std::string name, bool enable) override {
        if (!radarEnabled || !radarHasBeenEnabled)
            return;
        OnRadar(name, enable);
        OnAdvancedRadar(name, enable);
    }

    /// The first current mission of that name and its first hint of that name; none when either is missing.
    Ref<IRouteHint> GetHintElement(const std::string& missionName, const std::string& hintName) const {
        for (const Ref<IRouteMission>& mission : currentMissions)
            if (mission && mission->Name() == missionName) {
                for (const Ref<IRouteHint>& hint : mission->Hints())
                    if (hint && hint->Name() == hintName)
                        return hint;
                return {};
            }
        return {};
    }

    void ShowDebugHint() {
        if (routeMissionToDebug && routeHintToDebug)
            ShowHint(routeMissionToDebug->Index(), routeHintToDebug->Index());
    }

    /// After a failure: moves on if the current hint has been completed meanwhile.
    void CheckCurrentHintAndUpdate() {
        const Ref<IRouteHint> hint = CurrentHint();
        if (hint && hint->Completed())
            Detach(CheckAndCompleteHint(CurrentMission(), CurrentMission()->Hints().IndexOf(hint)));
    }

    void SetHighLight(bool) override { throw NotImplemented(); }
    Task<> Show(CancellationToken) override { throw NotImplemented(); }
    Task<> Show(float, CancellationToken) override { throw NotImplemented(); }
    Task<> Show(Ref<IWindow>, CancellationToken) override { throw NotImplemented(); }
    Task<> Hide(CancellationToken) override { throw NotImplemented(); }
    Task<> Hide(float, CancellationToken) override { throw NotImplemented(); }

protected:
    void Start() override {
        gameRestarter->OnStartLevel.Subscribe(this, &RouteHintsManager::Initialize);
        gameRestarter->OnEndGame.Subscribe(this, &RouteHintsManager::Clear);
    }

private:
    struct Pair {
        Ref<IRouteMission> mission;
        Ref<IRouteHint> hint;
    };

    void Initialize() {
        if (routeManager->CurrentRoute() == IRouteManager::freeRoute) {
            // Idle and silent; nothing of an earlier route's game is left to read.
            currentMissions.Clear();
            return;
        }
        EndWaits();
        std::optional<List<Ref<IRouteMission>>> missions;
        if (initializer)
            missions = initializer->Init();
        if (!missions) {
            currentMissions.Clear();
            return;
        }
        currentMissions = std::move(*missions);
        InitMissions();
        ChangeCurrentHint(0, 0);
        OnMissionStarted(CurrentMission());
        radarEnabled = true;
        radarHasBeenEnabled = false;
    }

    /// Every mission that this game initialised stops counting, also those swapped out, and the waits end; a mission
    /// that its level took with it is passed over.
    void Clear() {
        for (const Ref<IRouteMission>& mission : initialisedThisGame)
            if (mission)
                mission->Erase();
        initialisedThisGame.Clear();
        EndWaits();
    }

    void EndWaits() {
        ++generation;
        CancelInvoke("CheckCurrentHintAndUpdate");
    }

    void InitMissions() {
        for (int i = 0; i < currentMissions.Count(); ++i) {
            const Ref<IRouteMission>& mission = currentMissions[i];
            if (!mission)
                continue;
            mission->Init(i);
            if (!initialisedThisGame.Contains(mission))
                initialisedThisGame.Add(mission);
        }
    }

    bool IsLast(int hintIndex) const {
        const Ref<IRouteMission> mission = CurrentMission();
        return !mission || hintIndex + 1 >= mission->Hints().Count();
    }
    bool HasNextMission() const { return currentMissionIndex + 1 < currentMissions.Count(); }
    bool PassedOver(const Ref<IRouteHint>& hint, int hintIndex) const {
        return hint && hint->OnlyShowOnFail() && hint->Completed() && !IsLast(hintIndex);
    }

    int PositionOf(const Ref<IRouteMission>& mission, const Ref<IRouteHint>& hint) const {
        if (!currentMissions.Contains(mission))
            return -1;
        return mission->Hints().IndexOf(hint);
    }

    Pair Choose(int missionIndex, int hintIndex) const {
        if (currentMissions.Empty())
            return {};
        const Ref<IRouteMission> mission = currentMissions[std::clamp(missionIndex, 0, currentMissions.Count() - 1)];
        if (!mission)
            return {};
        const List<Ref<IRouteHint>> hints = mission->Hints();
        if (hints.Empty())
            return {};
        return {mission, hints[std::clamp(hintIndex, 0, hints.Count() - 1)]};
    }

    void StepHint(int step) {
        const Ref<IRouteMission> mission = CurrentMission();
        if (!CurrentHint())
            return;
        currentHintIndex = std::clamp(currentHintIndex + step, 0, mission->Hints().Count() - 1);
        AnnounceCurrent();
    }

    void AnnounceCurrent() {
        if (const Ref<IRouteHint> hint = CurrentHint()) {
            OnHint();
            OnUpdateHint(CurrentMission(), hint);
        }
    }

    /// Only the current hint moves the route on.
    Task<> CheckAndCompleteHint(Ref<IRouteMission> mission, int hintIndex) {
        if (!mission || mission->Index() != currentMissionIndex || hintIndex != currentHintIndex)
            co_return;
        const Ref<IRouteHint> hint = CurrentHint();
        if (!hint)
            co_return;
        if (IsLast(hintIndex) || !hint->Completed()) {
            if (HasNextMission() && CurrentMission()->Completed())
                co_await ChangeMission();
            co_return;
        }
        ++currentHintIndex;
        while (PassedOver(CurrentHint(), currentHintIndex))
            ++currentHintIndex;
        const Ref<IRouteHint> next = CurrentHint();
        if (!next)
            co_return;
        if (!IsLast(currentHintIndex) || !next->Completed()) {
            OnUpdateHint(CurrentMission(), next);
            co_await ForwardWhileCompleted();
        } else if (HasNextMission() && CurrentMission()->Completed())
            co_await ChangeMission();
    }

    Task<> ChangeMission() {
        OnMissionCompleted(CurrentMission());
        ++currentMissionIndex;
        OnMissionStarted(CurrentMission());
        currentHintIndex = 0;
        while (PassedOver(CurrentHint(), currentHintIndex))
            ++currentHintIndex;
        // A mission without hints has nothing to announce.
        const Ref<IRouteHint> hint = CurrentHint();
        if (!hint)
            co_return;
        OnUpdateHint(CurrentMission(), hint);
        co_await ForwardWhileCompleted();
    }

    /// A hint already completed when the route reaches it is shown for a second, in real time, and then passed. The
    /// wait ends with the game.
    Task<> ForwardWhileCompleted() {
        const int started = generation;
        for (Ref<IRouteHint> hint = CurrentHint(); hint && hint->Completed(); hint = CurrentHint()) {
            co_await Wait::RealSeconds(forwardWaitSeconds);
            if (generation != started)
                co_return;
            const Ref<IRouteHint> now = CurrentHint();
            if (!now)
                co_return;
            co_await CheckAndCompleteHint(CurrentMission(), now->Index());
            if (generation != started)
                co_return;
        }
    }

    void CheckAndFailHint(const Ref<IRouteMission>& mission, int hintIndex) {
        if (mission->Index() == currentMissionIndex) {
            const Ref<IRouteHint> current = CurrentHint();
            const bool back = hintIndex == currentHintIndex - 1 || (current && current->Failed());
            if (back && currentHintIndex - 1 >= 0) {
                currentHintIndex -= 1;
                while (CurrentHint() && CurrentHint()->Failed() && currentHintIndex > 0)
                    --currentHintIndex;
                if (const Ref<IRouteHint> hint = CurrentHint())
                    OnUpdateHint(CurrentMission(), hint);
            }
        }
        if (recheckEnabled) {
            CancelInvoke("CheckCurrentHintAndUpdate");
            Invoke("CheckCurrentHintAndUpdate", recheckAfterFailSeconds);
        }
    }

    /// Every mission this game initialised, for the end of the game.
    List<Ref<IRouteMission>> initialisedThisGame;
    /// Raised at every level start and game end; a wait of an earlier one ends when it sees another.
    int generation = 0;
};

/// Passes the completed and failed hints of the missions below it to the route hints manager. A level's own missions
/// need one of their own in the level, which goes with it.
class RouteHintsListener final : public Component {
    Ref<IRouteHintsManager> routeHintsManager;
    List<Ref<IRouteMission>> missionsToListen;

public:
    COMPONENT(RouteHintsListener, Component, SERVICE(routeHintsManager));

protected:
    void Start() override {
        missionsToListen = FindAllInChildren<IRouteMission>(true);
        for (const Ref<IRouteMission>& mission : missionsToListen) {
            mission->OnCompleteHint.Subscribe(this, &RouteHintsListener::Completed);
            mission->OnFailHint.Subscribe(this, &RouteHintsListener::Failed);
            mission->OnComplete.Subscribe(this, [] {});
        }
    }

private:
    void Completed(Ref<IRouteMission> mission, Ref<IRouteHint> hint) { routeHintsManager->DoHint(mission, hint); }
    void Failed(Ref<IRouteMission> mission, Ref<IRouteHint> hint) { routeHintsManager->FailHint(mission, hint); }
};

} // namespace Tolbarrows::Game::Hints
