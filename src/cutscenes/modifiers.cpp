#include "cutscenes/modifiers.h"
#include "ai/api/targets.h"
#include "puzzles/api/player_swapper.h"

namespace Tolbarrows::Game::Cutscenes {

namespace {
constexpr float alternativeFadeOutSeconds = 4;
constexpr double cutSettleSeconds = 0.1;
} // namespace

Task<bool> AlternativeCutsceneEnemiesAliveCondition::PlayAlternativeCutsceneIfConditionAchieved(
    bool keepActiveOnEnd, bool showGameOnEnd, CancellationToken token) {
    bool anyDead = false;
    for (const Ref<SceneObject>& enemy : enemiesToBeAlive)
        if (const Ref<IKillable> killable = enemy ? enemy->Find<IKillable>() : nullptr;
            killable && !killable->IsAlive())
            anyDead = true;
    if (!anyDead)
        co_return false;
    const std::string name = alternativeCutscene ? alternativeCutscene->CutSceneName() : std::string();
    co_await cutsceneManager->PlayCutscene(name, alternativeFadeOutSeconds, keepActiveOnEnd, showGameOnEnd, token);
    co_return true;
}

void CutsceneModifier::Awake() {
    cutscene = Find<ICutscene>();
    if (!cutscene)
        return;
    Log::Info("Subscribe cutscene events!");
    cutscene->OnCutsceneBegin.Subscribe(this, [this] {
        Log::Info("On start cutscene!");
        CutsceneStarted();
    });
    cutscene->OnEndCutscene.Subscribe(this, [this] { CutsceneEnded(); });
}

bool CutsceneModifier::MustModifyCutscene() {
    return checkableEventsProvider->GetCheckableEvent(checkEventNameToModify)->Achieved() == modifyIfAchieved;
}

void CutsceneCutModify::CutsceneStarted() {
    if (MustModifyCutscene())
        Detach(Cut());
}

Task<> CutsceneCutModify::Cut() {
    const Ref<ICutscene> target = cutscene;
    while (target->IsPlaying() && target->CurrentTime() < startCutTime)
        co_await Wait::NextFrame();
    if (!target->IsPlaying() || target->Skipped())
        co_return;
    const Ref<ICutsceneSubtitles> subtitles = target->Subtitles();
    if (subtitles)
        subtitles->SetPaused(true);
    target->SetTime(endCutTime);
    co_await Wait::RealSeconds(cutSettleSeconds);
    if (subtitles)
        subtitles->SetPaused(false);
}

Task<> CutsceneFromPlayerSwaperProvider::GetCutsceneForCurrentPlayer(float fadeOutTime, bool keepActiveOnEnd,
                                                                     bool showGameOnEnd, CancellationToken token) {
    const Ref<IPlayerSwapper> swapper = Scenes::Find<IPlayerSwapper>();
    if (!swapper)
        co_return;
    const List<CutscenesForPlayer> entries = cutscenesForPlayers;
    for (const CutscenesForPlayer& entry : entries) {
        if (entry.PlayerID != swapper->CurrentPlayerID() || entry.Cutscenes.Empty())
            continue;
        const std::string name = entry.Cutscenes[Random::Range(0, entry.Cutscenes.Count())];
        co_await cutsceneManager->PlayCutscene(name, fadeOutTime, keepActiveOnEnd, showGameOnEnd, token);
    }
}

Ref<ICutscene> CutsceneInScenePlayer::GetCutsceneByName(const std::string& name) const {
    for (const Ref<Cutscene>& cutscene : cutscenes)
        if (cutscene && cutscene->CutSceneName() == name)
            return cutscene;
    return nullptr;
}

} // namespace Tolbarrows::Game::Cutscenes
