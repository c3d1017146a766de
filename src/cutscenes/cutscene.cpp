#include "cutscenes/cutscene.h"
#include "app/api/time_adapter.h"
#include "cutscenes/subtitles.h"

#include "platform/animation/sequence.h"

namespace Tolbarrows::Game::Cutscenes {

Ref<ICutsceneSubtitles> Cutscene::Subtitles() const {
    return subtitles;
}

float Cutscene::Duration() const {
    return cutsceneAnimation ? cutsceneAnimation->Duration() : 0;
}

float Cutscene::CurrentTime() const {
    return cutsceneAnimation ? cutsceneAnimation->Time() : 0;
}

float Cutscene::LeftTime() const {
    if (!skipped || skipToEnd)
        return Duration() - CurrentTime();
    return skippedTime + cutsceneDurationSinceSkip - CurrentTime();
}

bool Cutscene::IsPlaying() const {
    return cutsceneAnimation && cutsceneAnimation->IsPlaying();
}

Task<bool> Cutscene::PlayAlternativeCutscene(bool keepActiveOnEnd, bool showGameOnEnd, CancellationToken token) {
    const Ref<IAlternativeCutscene> alternative = Find<IAlternativeCutscene>();
    if (!alternative)
        co_return false;
    co_return co_await alternative->PlayAlternativeCutsceneIfConditionAchieved(keepActiveOnEnd, showGameOnEnd, token);
}

void Cutscene::Skip() {
    if (!tcs || tcs->IsCompleted())
        return;
    tcs->TrySetResult(true);
    OnCutsceneSkip();
    if (cutsceneAnimation) {
        skipped = true;
        skippedTime = CurrentTime();
        if (skipToEnd)
            SetTime(Duration() - std::min(cutsceneDurationSinceSkip, LeftTime()));
    }
    if (subtitles)
        subtitles->StopSubtitles();
}

void Cutscene::SetTime(float time) {
    if (IsPlaying())
        cutsceneAnimation->SetTime(time);
}

Task<> Cutscene::Play(float fadeOutDuration, CancellationToken) {
    skipped = false;
    cutsceneAnimation->SetClock(dspClock      ? DirectorClock::AudioClock
                                : useGameTime ? DirectorClock::GameTime
                                              : DirectorClock::UnscaledGameTime);
    cutsceneAnimation->Rebind();
    cutsceneAnimation->Play();
    const CompletionSource<bool> source;
    tcs = source;
    // A failing subscriber of the begin ends the play; the source must not outlive it.
    const ScopeGuard release([this, source] {
        if (tcs == source)
            tcs.reset();
    });
    const Task<> fadeOut = WaitUntilFadeOut(fadeOutDuration);
    OnCutsceneBegin();
    co_await WhenAny(source.GetTask(), fadeOut);
}

Task<> Cutscene::WaitUntilFadeOut(float fadeOutDuration) {
    while (IsPlaying() && LeftTime() > fadeOutDuration) {
        if (useGameTime)
            co_await timeAdapter->Yield();
        else
            co_await Wait::NextFrame();
    }
}

} // namespace Tolbarrows::Game::Cutscenes
