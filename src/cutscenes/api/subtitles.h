#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Cutscenes {

/// One line of subtitles by its localisation key.
class ISubtitleText {
public:
    virtual ~ISubtitleText() = default;
    virtual std::string Key() const = 0;
};

/// The subtitles of one cutscene, driven by the signals of its sequence. While paused, lines are neither shown nor
/// counted, so the signals that arrive meanwhile are lost.
class ICutsceneSubtitles : public virtual Object {
public:
    virtual bool Paused() const = 0;
    virtual void SetPaused(bool paused) = 0;
    /// What a skip does: ends the subtitles when the player has them on.
    virtual void StopSubtitles() = 0;
    virtual void StartSubtitles() = 0;
    virtual void ShowSubtitle() = 0;
    virtual void EndSubtitles() = 0;
    virtual void ShowSecondarySubtitle() = 0;
};

/// Sits on a cutscene's object and may play another cutscene in its place.
class IAlternativeCutscene : public virtual Object {
public:
    /// True when the alternative was played, so the asking cutscene must not be.
    virtual Task<bool> PlayAlternativeCutsceneIfConditionAchieved(bool keepActiveOnEnd, bool showGameOnEnd,
                                                                  CancellationToken token) = 0;
};

} // namespace Tolbarrows::Game::Cutscenes
