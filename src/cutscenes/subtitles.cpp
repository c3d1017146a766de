/*
 * Runs a cutscene's title and lines from calls that signals can trigger. `StartSubtitles` comes
 * first: it looks up the view and makes the cancellation source whose token the view calls
 * receive. Each show call then puts up the next line of its own list, and `EndSubtitles` hides the
 * view and cancels the source. The view calls are detached, so nothing here waits for a line to
 * finish.
 */
#include "cutscenes/subtitles.h"
#include "app/api/localization.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"

#include "platform/animation/sequence.h"

namespace Tolbarrows::Subtitles {

namespace {

constexpr float titleSeconds = 6;
// The view takes the zero colour for its own.
constexpr Color noColor{0, 0, 0, 0};

// Lines are timed by their length as the UI counts it: code units of UTF-16.
int CountCharacters(std::string_view text) {
    int count = 0;
    // A point above 0xFFFF takes two units in UTF-16: the letter "a" and one emoji count 1 + 2 =
    // 3.
    for (const char32_t point : Strings::ToCodePoints(text))
        count += point > 0xFFFF ? 2 : 1;
    return count;
}

} // namespace

void CutsceneSubtitles::Awake() {
    // These are pointers into the component's own lists, so `subtitles` and `secondarySubtitles`
    // must not grow or be replaced afterwards, or the pointers would dangle.
    for (const SubtitleText& line : subtitles)
        subtitleLines.Add(&line);
    for (const SubtitleText& line : secondarySubtitles)
        secondarySubtitleLines.Add(&line);
}

bool CutsceneSubtitles::SubtitlesOn() const {
    return settings->GetBoolProperty("Subtitles");
}

// Does nothing while the setting is off, whereas a direct `EndSubtitles` still cancels the source.
void CutsceneSubtitles::StopSubtitles() {
    if (SubtitlesOn())
        EndSubtitles();
}

void CutsceneSubtitles::StartSubtitles() {
    paused = false;
    // Each play needs a new source: the one cancelled by the last `EndSubtitles` would hand out
    // tokens that are already cancelled.
    cancellationTokenSource.emplace();
    subtitleView = ViewExtensions::GetFirstViewOfType<ISubtitleView>(canvasRoot->GameViews());
    if (!subtitleView)
        return;
    if (!cutsceneTitle.empty())
        Detach(subtitleView->ShowTopSubtitle(localizationService->GetLocalizedText(cutsceneTitle), titleSeconds,
                                             cancellationTokenSource->Token(), noColor));
    if (SubtitlesOn()) {
        currentSubtitleID = 0;
        currentSecondarySubtitleID = 0;
    }
}

bool CutsceneSubtitles::ShowLine(const List<const ::Tolbarrows::Game::Cutscenes::ISubtitleText*>& lines, int index,
                                 bool secondary) {
    // A signal beyond the list, from a surplus marker or an index left by an earlier play, has no line to show.
    if (index < 0 || index >= lines.Count())
        return false;
    const std::string text = localizationService->GetLocalizedText(lines[index]->Key());
    // The length is that of the localized text, so it varies by language: 20 units at the default
    // 0.15 give a duration of 3.
    const float duration = durationPerCaracter * static_cast<float>(CountCharacters(text));
    const CancellationToken token = cancellationTokenSource ? cancellationTokenSource->Token() : CancellationToken{};
    if (secondary)
        Detach(subtitleView->ShowSecondarySubtitle(text, duration, token, noColor));
    else
        Detach(subtitleView->ShowMainSubtitle(text, duration, token, noColor));
    return true;
}

void CutsceneSubtitles::ShowSubtitle() {
    if (!SubtitlesOn() || paused || !subtitleView)
        return;
    // The counter moves only when a line was shown. A signal that comes while paused or with the
    // setting off uses up no line, and at the end of the list the counter stays at its count.
    if (ShowLine(subtitleLines, currentSubtitleID, false))
        ++currentSubtitleID;
}

void CutsceneSubtitles::ShowSecondarySubtitle() {
    if (!SubtitlesOn() || paused || !subtitleView)
        return;
    if (ShowLine(secondarySubtitleLines, currentSecondarySubtitleID, true))
        ++currentSecondarySubtitleID;
}

void CutsceneSubtitles::EndSubtitles() {
    // The hide must start before the cancel below, or it would receive a token that is already
    // cancelled.
    if (SubtitlesOn() && subtitleView)
        Detach(subtitleView->HideSubtitles(cancellationTokenSource ? cancellationTokenSource->Token()
                                                                   : CancellationToken{}));
    if (cancellationTokenSource && !cancellationTokenSource->IsCancelled())
        cancellationTokenSource->Cancel();
}

void CutsceneSubtitles::Config() {
    const Ref<SignalReceiver> receiver = Find<SignalReceiver>();
    if (!receiver)
        return;
    if (!receiver->reactions.Empty()) {
        Log::Error("Vacia la lista para configurar...");
        return;
    }
    static const std::pair<const char*, const char*> signals[] = {{"StartSubtitlesSignal", "StartSubtitles"},
                                                                  {"ShowSubtitleSignal", "ShowSubtitle"},
                                                                  {"EndSubtitlesSignal", "EndSubtitles"}};
    for (const auto& [asset, operation] : signals) {
        SignalReaction reaction;
        reaction.signal = Content::Load<SignalAsset>(std::string("data/signals#") + asset);
        // The call is stored by operation name, so the names in the table must match the
        // `OPERATION` entries in the header; renaming a method means changing both.
        reaction.reaction.calls.Add({Ref<Object>(this), operation, {}});
        receiver->reactions.Add(std::move(reaction));
    }
}

} // namespace Tolbarrows::Subtitles
