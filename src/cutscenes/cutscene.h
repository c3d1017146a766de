#pragma once

#include "app/api/time_adapter.h"
#include "cutscenes/api/cutscenes.h"
#include "cutscenes/subtitles.h"

#include "platform/animation/sequence.h"
#include "platform/render/material.h"

namespace Tolbarrows::Game::Cutscenes {

/// One sequence of the level and its subtitles. `Play` completes `fadeOutDuration` seconds before the end, at a skip,
/// or when the sequence stops, and leaves the rest playing while the caller fades; it neither pauses nor hides the
/// game, which the manager does around it. A skip after `Play` has completed does nothing.
class Cutscene final : public Component, public virtual ICutscene {
    Ref<SequenceDirector> cutsceneAnimation;
    std::string cutSceneName;
    bool canSkip = false;
    bool skipToEnd = true;
    bool isGamePlayCutScene = false;
    bool restartEnemiesAfterCutscene = false;
    Ref<Material> skyboxMaterial;
    Color skyboxColor{0, 0, 0, 0};
    Ref<::Tolbarrows::Subtitles::CutsceneSubtitles> subtitles;
    bool useGameTime = false;
    bool fog = false;
    float cutsceneDurationSinceSkip = 0.5f;
    Ref<::Tolbarrows::Utils::ITimeAdapter> timeAdapter;

    bool skipped = false;
    bool blockSkip = false;
    float skippedTime = 0;
    std::optional<CompletionSource<bool>> tcs;

public:
    bool dspClock = false;

    COMPONENT(Cutscene, Component, FIELD(cutsceneAnimation), FIELD(cutSceneName), FIELD(canSkip), FIELD(skipToEnd),
              FIELD(isGamePlayCutScene), FIELD(restartEnemiesAfterCutscene), FIELD(skyboxMaterial), FIELD(skyboxColor),
              FIELD(subtitles), FIELD(useGameTime), FIELD(fog), FIELD(cutsceneDurationSinceSkip), FIELD(dspClock),
              SERVICE(timeAdapter), OPERATION(Skip));

    Event<> OnCutsceneSkip;

    Ref<ICutsceneSubtitles> Subtitles() const override;
    Ref<::Engine::Transform> Transform() const override { return Owner(); }
    std::string CutSceneName() const override { return cutSceneName; }
    bool IsGamePlayCutScene() const override { return isGamePlayCutScene; }
    bool RestartEnemiesAfterCutscene() const override { return restartEnemiesAfterCutscene; }
    bool CanSkip() const override { return canSkip && !blockSkip; }
    bool Skipped() const override { return skipped; }
    bool UseGameTime() const override { return useGameTime; }
    Ref<Material> SkyboxMaterial() const override { return skyboxMaterial; }
    Color SkyboxColor() const override { return skyboxColor; }
    float Duration() const override;
    float CurrentTime() const override;
    /// Counts down to the end, or after a skip that stays in place, to the tail after the skip; it can go below 0.
    float LeftTime() const override;
    bool IsPlaying() const override;
    bool Fog() const override { return fog; }
    Task<bool> PlayAlternativeCutscene(bool keepActiveOnEnd, bool showGameOnEnd, CancellationToken token) override;
    void Skip() override;
    void SetTime(float time) override;
    void SetBlockSkip(bool state) override { blockSkip = state; }
    Task<> Play(float fadeOutDuration, CancellationToken token) override;
    void SetCutsceneFinished() override { OnEndCutscene(); }

private:
    Task<> WaitUntilFadeOut(float fadeOutDuration);
};

} // namespace Tolbarrows::Game::Cutscenes
