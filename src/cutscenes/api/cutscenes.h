#pragma once

#include "prelude.h"

namespace Engine {
class Material;
}

namespace Tolbarrows::Game::Cutscenes {

class ICutsceneSubtitles;

/// One sequenced cutscene of the level. A blocked skip wins over `CanSkip`.
class ICutscene : public virtual Object {
public:
    Event<> OnCutsceneBegin;
    Event<> OnEndCutscene;

    virtual Ref<ICutsceneSubtitles> Subtitles() const = 0;
    virtual Ref<::Engine::Transform> Transform() const = 0;
    virtual std::string CutSceneName() const = 0;
    virtual bool IsGamePlayCutScene() const = 0;
    virtual bool RestartEnemiesAfterCutscene() const = 0;
    virtual bool CanSkip() const = 0;
    virtual bool Skipped() const = 0;
    /// Without game time the game is paused while it plays.
    virtual bool UseGameTime() const = 0;
    virtual Ref<Material> SkyboxMaterial() const = 0;
    virtual Color SkyboxColor() const = 0;
    /// Seconds.
    virtual float Duration() const = 0;
    virtual float CurrentTime() const = 0;
    virtual float LeftTime() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool Fog() const = 0;
    /// True when an alternative cutscene played, so this one must not.
    virtual Task<bool> PlayAlternativeCutscene(bool keepActiveOnEnd, bool showGameOnEnd, CancellationToken token) = 0;
    virtual void Skip() = 0;
    virtual void SetTime(float time) = 0;
    virtual void SetBlockSkip(bool state) = 0;
    /// Completes `fadeOutDuration` seconds before the sequence's end.
    virtual Task<> Play(float fadeOutDuration, CancellationToken token) = 0;
    virtual void SetCutsceneFinished() = 0;
};

/// The level's cutscenes by name. A play pauses and hides the game around the cutscene and completes when it has ended
/// or been skipped; an unknown name logs an error and completes at once.
class ICutsceneManager : public virtual Object {
public:
    /// After `LastCutscenePlayedName` names the cutscene.
    Event<> OnCutsceneBegin;
    Event<> OnCutsceneSkip;
    Event<> OnCutsceneEnd;

    /// In scene order; may be empty.
    virtual List<Ref<ICutscene>> Cutscenes() const = 0;
    virtual Task<> PlayCutscene(std::string name, float fadeOutTime, bool keepActiveOnEnd, bool showGameOnEnd,
                                CancellationToken token) = 0;
    virtual bool IsPlaying() const = 0;
    virtual void StopCutscene(std::string cutsceneName) = 0;
    /// Skips it if it plays and deactivates it; the default sky comes back in every case.
    virtual void StopCutscene(Ref<ICutscene> cutscene) = 0;
    virtual void StopCutscenes() = 0;
    virtual Task<> PlayCutscene(Ref<ICutscene> cutscene, float fadeOutDuration, bool keepActiveOnEnd,
                                bool showGameOnEnd, CancellationToken token) = 0;
    virtual std::string LastCutscenePlayedName() const = 0;
};

/// Marks an enemy that is hidden and stopped during gameplay cutscenes.
class DisableOnCutscenes final : public Component {
public:
    COMPONENT(DisableOnCutscenes, Component);
};

} // namespace Tolbarrows::Game::Cutscenes

namespace Tolbarrows::Game::Data {

/// Lets a reaction replace the name of the sound that a component plays.
class IModificableString : public virtual Object {
public:
    virtual void SetStringValue(std::string value) = 0;
};

} // namespace Tolbarrows::Game::Data
