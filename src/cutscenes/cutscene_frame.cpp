// The frame of a shot that plays in the middle of the game: bars that close in from the top and the bottom, a fade
// from black into the shot and back to black at its end, and a fade from black onto the player's own view after it,
// so that a shot reads as a moment of the game and the way back to play is seen.

#include "cutscenes/api/cutscenes.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform.h"

namespace Tolbarrows::Game::Cutscenes {

/// Frames `cutscene` while it plays, on a canvas of its own object: `topBar` and `bottomBar` take `barHeight` of the
/// screen's height each, sliding in over `slideTime` from its start and out over the same before its end; `veil`, a
/// black cover, lifts over `fadeTime` from the start, falls over the last `fadeTime` and lifts again over `fadeTime`
/// after the end. It runs on unscaled time, as the pause does not stop a shot.
class CutsceneFrame final : public Component {
    Ref<ICutscene> cutscene;
    Ref<RectTransform> topBar;
    Ref<RectTransform> bottomBar;
    Ref<CanvasGroup> veil;
    float barHeight = 0.11f;
    float slideTime = 0.5f;
    float fadeTime = 0.4f;
    bool wasPlaying = false;
    /// Seconds since the shot ended; negative while none has.
    float sinceEnd = -1;

    void Start() override { Show(0, 0); }

    void Update() override {
        if (!cutscene)
            return;
        const bool playing = cutscene->IsPlaying();
        if (playing) {
            const float time = cutscene->CurrentTime();
            const float left = std::max(0.0f, cutscene->Duration() - time);
            const float bars = std::min({1.0f, time / slideTime, left / slideTime});
            const float dark = std::max(1 - time / fadeTime, 1 - left / fadeTime);
            Show(bars, std::clamp(dark, 0.0f, 1.0f));
            sinceEnd = -1;
        } else if (wasPlaying) {
            sinceEnd = 0;
        } else if (sinceEnd >= 0) {
            sinceEnd += Time::UnscaledDeltaTime();
            Show(0, std::clamp(1 - sinceEnd / fadeTime, 0.0f, 1.0f));
            if (sinceEnd > fadeTime)
                sinceEnd = -1;
        }
        wasPlaying = playing;
    }

    void Show(float bars, float dark) {
        const float height = barHeight * bars;
        if (topBar)
            topBar->SetAnchorMin({0, 1 - height});
        if (bottomBar)
            bottomBar->SetAnchorMax({1, height});
        if (veil)
            veil->SetAlpha(dark);
    }

public:
    COMPONENT(CutsceneFrame, Component, FIELD(cutscene), FIELD(topBar), FIELD(bottomBar), FIELD(veil), FIELD(barHeight),
              FIELD(slideTime), FIELD(fadeTime));
};

} // namespace Tolbarrows::Game::Cutscenes
