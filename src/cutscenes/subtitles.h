#pragma once

#include "app/api/localization.h"
#include "cutscenes/api/subtitles.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"

namespace Tolbarrows::Subtitles {

struct SubtitleText : ::Tolbarrows::Game::Cutscenes::ISubtitleText {
    std::string subtitleKey;

    std::string Key() const override { return subtitleKey; }

    RECORD(FIELD(subtitleKey));
};

/// Shows a cutscene's title and its two numbered lists of lines as the sequence's signals ask. The setting "Subtitles"
/// decides whether lines show at all; the title shows either way. A line shows for its length in characters times
/// `durationPerCaracter`.
class CutsceneSubtitles final : public Component, public virtual ::Tolbarrows::Game::Cutscenes::ICutsceneSubtitles {
    List<SubtitleText> subtitles;
    List<SubtitleText> secondarySubtitles;
    std::string cutsceneTitle;
    float durationPerCaracter = 0.15f;
    Ref<::Tolbarrows::Data::ISettings> settings;
    Ref<::Tolbarrows::Utils::ILocalizationService> localizationService;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;

    bool paused = false;
    Ref<::Tolbarrows::Views::ISubtitleView> subtitleView;
    int currentSubtitleID = 0;
    int currentSecondarySubtitleID = 0;
    std::optional<CancellationSource> cancellationTokenSource;
    List<const ::Tolbarrows::Game::Cutscenes::ISubtitleText*> subtitleLines;
    List<const ::Tolbarrows::Game::Cutscenes::ISubtitleText*> secondarySubtitleLines;

protected:
    void Awake() override;

public:
    COMPONENT(CutsceneSubtitles, Component, FIELD(subtitles), FIELD(secondarySubtitles), FIELD(cutsceneTitle),
              FIELD(durationPerCaracter), SERVICE(settings), SERVICE(localizationService), SERVICE(canvasRoot),
              OPERATION(StartSubtitles), OPERATION(ShowSubtitle), OPERATION(EndSubtitles),
              OPERATION(ShowSecondarySubtitle), OPERATION(Config));

    const List<const ::Tolbarrows::Game::Cutscenes::ISubtitleText*>& Subtitles() const { return subtitleLines; }
    const List<const ::Tolbarrows::Game::Cutscenes::ISubtitleText*>& SecondarySubtitles() const {
        return secondarySubtitleLines;
    }

    bool Paused() const override { return paused; }
    void SetPaused(bool value) override { paused = value; }
    void StopSubtitles() override;
    void StartSubtitles() override;
    void ShowSubtitle() override;
    void EndSubtitles() override;
    void ShowSecondarySubtitle() override;
    /// Fills the signal receiver on this object with the start, show and end reactions; one that has reactions
    /// already is left alone.
    void Config();

private:
    bool SubtitlesOn() const;
    /// Answers whether the line was there to show.
    bool ShowLine(const List<const ::Tolbarrows::Game::Cutscenes::ISubtitleText*>& lines, int index, bool secondary);
};

} // namespace Tolbarrows::Subtitles
