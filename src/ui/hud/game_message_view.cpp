/*
 * Shows timed texts on the HUD: a single message line, a title with several lines, and the three
 * subtitle lines of cutscenes. The single line sets its text and look and leaves the timing to
 * DisplayFor; the subtitle view shows itself and passes each text to one such line. The multi-line
 * view times itself with a cancellation source per message, so that a new message stops the hide
 * of the one before it.
 */
#include "ui/hud/game_message_view.h"

#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"

#include <algorithm>

namespace Tolbarrows::Views {

namespace {
// Compares the squared length with a tiny bound, so a colour with all parts 0 counts as none
// given. Opaque black has alpha 1 and stays black.
bool IsZero(Color c) {
    return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f;
}
} // namespace

void GameMessageView::SetMessage(std::string message) {
    textMesh->SetText(std::move(message));
}

Task<> GameMessageView::ShowMessage(std::string message, float duration, float maximumFontSize, CancellationToken token,
                                    Color color) {
    if (showingMessage && textMesh->GetText() == message)
        co_return;
    // The lower bound must not exceed the upper one: a maximum of 40 gives 10 to 40, a maximum of
    // 8 gives 8 to 8.
    textMesh->SetSizeRange(std::min(10.0f, maximumFontSize), maximumFontSize);
    textMesh->SetText(message);
    OnShowMessage();
    textMesh->SetColor(IsZero(color) ? defaultColor : color);
    // A duration of 0 stands for the line's own showTextTime.
    co_await DisplayFor(duration == 0 ? showTextTime : duration, token);
}

Task<> GameMessageView::ShowMessage(std::string message, float duration, CancellationToken token, Color color) {
    co_await ShowMessage(std::move(message), duration, static_cast<float>(defaultMaxFontSize), token, color);
}

Task<> GameMessageView::ShowMessage(std::string message, CancellationToken token, Color color) {
    co_await ShowMessage(std::move(message), showTextTime, static_cast<float>(defaultMaxFontSize), token, color);
}

class GameTextNofificationView final : public GameMessageView, public virtual IGameTextNotificationView {
public:
    COMPONENT(GameTextNofificationView, GameMessageView);
};

class SubtitleMessageView final : public GameMessageView, public virtual ISubtitleMessageView {
public:
    COMPONENT(SubtitleMessageView, GameMessageView);
};

/// A title and several lines, kept for `showTextTime` of game time, or until replaced for a duration of -1.
class MultipleLinesGameMessageView final : public View, public virtual IMultipleLinesGameMessageView {
    List<Ref<Text>> textMeshes;
    Ref<Text> textTitle;
    float showTextTime = 1;
    std::optional<CancellationSource> myToken;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(MultipleLinesGameMessageView, View, FIELD(textMeshes), FIELD(textTitle), FIELD(showTextTime),
              SERVICE(timeAdapter));

    // Switches unused labels off, so no line of an earlier, longer message stays: two lines on
    // three labels turn the third off.
    void SetMessages(List<std::string> lines) override {
        // Lines beyond the labels are left out.
        for (int index = 0; index < textMeshes.Count(); ++index) {
            const bool used = index < lines.Count();
            textMeshes[index]->Owner().SetActive(used);
            if (used)
                textMeshes[index]->SetText(lines[index]);
        }
    }

    void SetTitle(std::string title) override {
        textTitle->Owner().SetActive(!title.empty());
        if (!title.empty())
            textTitle->SetText(std::move(title));
    }

    // Completes once the fade-in ends; the later hide runs detached.
    Task<> ShowMessage(std::string title, List<std::string> lines, float duration, CancellationToken token) override {
        const std::optional<Task<>> hide = Present(std::move(title), std::move(lines), duration, token);
        if (hide)
            Detach(*hide);
        co_await ShowOwn();
    }

    // Completes only after the hide as well, unless the duration is -1, when there is none to wait
    // for.
    Task<> ShowMessageWaiting(std::string title, List<std::string> lines, float duration,
                              CancellationToken token) override {
        const std::optional<Task<>> hide = Present(std::move(title), std::move(lines), duration, token);
        co_await ShowOwn();
        if (hide)
            co_await *hide;
    }

private:
    CancellationToken ownToken;
    Task<> shown;

    // Starts the show and, for a timed message, its hide after the fade-in.
    std::optional<Task<>> Present(std::string title, List<std::string> lines, float duration, CancellationToken token) {
        // Without this cancel the earlier HideLater would go on to take the new message away. The
        // new source is linked, so the caller's token cancels it as well.
        if (myToken && !myToken->IsCancelled())
            myToken->Cancel();
        myToken = CancellationSource::Linked(token);
        ownToken = myToken->Token();
        SetMessages(std::move(lines));
        SetTitle(std::move(title));
        shown = Show(ownToken);
        if (duration == -1)
            return std::nullopt;
        return HideLater(shown, ownToken, token);
    }

    Task<> ShowOwn() { co_await shown; }

    // Takes its tokens as parameters because the next Present overwrites the members while this
    // one still waits.
    Task<> HideLater(Task<> show, CancellationToken own, CancellationToken caller) {
        co_await show;
        co_await timeAdapter->Delay(TimeSpan(showTextTime), own);
        // The caller's token is tested first, since cancelling it cancels the linked one too: a
        // cancelled caller means a hide without a fade, while a replaced message just leaves the
        // view to its successor.
        if (caller.IsCancelled()) {
            co_await Hide(0, own);
            co_return;
        }
        if (own.IsCancelled())
            co_return;
        co_await Hide(own);
    }
};

/// The three subtitle lines of cutscenes.
class SubtitleView final : public View, public virtual ISubtitleView {
    Ref<SubtitleMessageView> mainSubtitleMessageView;
    Ref<SubtitleMessageView> secondarySubtitleMessageView;
    Ref<SubtitleMessageView> topSubtitleMessageView;
    float showFadeSeconds = 0.2f;

public:
    COMPONENT(SubtitleView, View, FIELD(mainSubtitleMessageView), FIELD(secondarySubtitleMessageView),
              FIELD(topSubtitleMessageView), FIELD(showFadeSeconds));

    // Hides everything without a fade and completes at once, waiting for none of the hides.
    Task<> HideSubtitles(CancellationToken token) override {
        for (const Ref<SubtitleMessageView>& line :
             {mainSubtitleMessageView, secondarySubtitleMessageView, topSubtitleMessageView})
            if (line)
                Detach(line->Hide(0, token));
        Detach(Hide(0, token));
        co_return;
    }

    Task<> ShowMainSubtitle(std::string text, float duration, CancellationToken token, Color color) override {
        return ShowLine(mainSubtitleMessageView, std::move(text), duration, token, color);
    }
    Task<> ShowSecondarySubtitle(std::string text, float duration, CancellationToken token, Color color) override {
        return ShowLine(secondarySubtitleMessageView, std::move(text), duration, token, color);
    }
    Task<> ShowTopSubtitle(std::string text, float duration, CancellationToken token, Color color) override {
        return ShowLine(topSubtitleMessageView, std::move(text), duration, token, color);
    }

private:
    // The view's own fade runs alongside the line. A missing line completes at once without text,
    // though the view has been shown.
    Task<> ShowLine(Ref<SubtitleMessageView> line, std::string text, float duration, CancellationToken token,
                    Color color) {
        if (!Visible())
            Detach(Show(showFadeSeconds, token));
        if (!line)
            co_return;
        co_await line->ShowMessage(std::move(text), duration, token, color);
    }
};

} // namespace Tolbarrows::Views
