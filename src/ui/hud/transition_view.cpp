/*
 * Runs the curtain over a scene change, with its title, subtitle and loading lines and a splash
 * with a filling bar. Lines are mostly started detached, so they appear and fade alongside the
 * curtain instead of holding it up. The points after the loading text are lit by a routine of
 * their own, which runs while the loading message is active.
 */
#include "ui/api/transition_view.h"

#include "platform/canvas/canvas_tweens.h"

namespace Tolbarrows::Views {

namespace {

const Color noColor{};

// The points are animated separately, so those in the text must go: "Loading..." becomes
// "Loading".
std::string WithoutTrailingPoints(std::string text) {
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    static constexpr std::string_view ellipsis = "\u2026";
    // Cut by its whole size, as the ellipsis takes several bytes in UTF-8 and pop_back would leave
    // a broken character.
    while (text.ends_with(ellipsis))
        text.resize(text.size() - ellipsis.size());
    return text;
}

} // namespace

// Switches off a splash left from before, so ShowLoadingWithSplash has to come after this call,
// not ahead of it.
Task<> SceneTransitionView::Show(CancellationToken token) {
    if (splashScreen && splashScreen->ActiveSelf())
        splashScreen->SetActive(false);
    co_await View::Show(token);
}

Task<> SceneTransitionView::Hide(CancellationToken token) {
    co_await HideSplashAndLines(0.1f, token);
    co_await View::Hide(token);
}

Task<> SceneTransitionView::Hide(float hideSeconds, CancellationToken token) {
    co_await HideSplashAndLines(hideSeconds, token);
    co_await View::Hide(hideSeconds, token);
}

Task<> SceneTransitionView::HideSplashAndLines(float linesSeconds, CancellationToken token) {
    // The loading line goes with the others: a load shows it afresh, and the curtain's other uses, such as a trip
    // between two ends of a passage, are no load and show the dark alone.
    for (const Ref<IGameMessageView>& line : {titleMessage, subtitleMessage, loadingMessage})
        if (line)
            Detach(line->Hide(linesSeconds, token));
    if (splashScreen && splashScreen->ActiveSelf()) {
        Tweens::Kill(fillImage, true);
        // Only the grey background goes here; the splash itself stays active until the next Show.
        splashGreyBackground->SetActive(false);
    }
    co_return;
}

Task<> SceneTransitionView::ShowTitle(std::string title, std::string subtitle, CancellationToken token) {
    // An empty title or subtitle leaves its line as it is.
    if (!title.empty()) {
        Detach(titleMessage->Show(token));
        Detach(titleMessage->ShowMessage(title, token, noColor));
    }
    if (!subtitle.empty())
        Detach(subtitleMessage->ShowMessage(subtitle, token, noColor));
    co_return;
}

Task<> SceneTransitionView::ShowTitleFor(std::string title, float seconds, CancellationToken token) {
    Detach(titleMessage->Show(token));
    co_await titleMessage->ShowMessage(std::move(title), seconds, token, noColor);
}

Task<> SceneTransitionView::ShowLoading(CancellationToken token) {
    const std::string text = WithoutTrailingPoints(localizationService->GetLocalizedText(loadingTextKey));
    // Shown before the routine starts, because LoadingAnimation ends as soon as it finds the
    // message inactive.
    Detach(loadingMessage->Show(token));
    StartRoutine(LoadingAnimation());
    co_await loadingMessage->ShowMessage(text, token, noColor);
}

Task<> SceneTransitionView::ShowLoadingWithSplash(float loadingMaxTime, CancellationToken token) {
    splashScreen->SetActive(true);
    splashGreyBackground->SetActive(true);
    fillImage->SetFillAmount(0);
    // The bar follows time and not the progress of the load: with a `loadingMaxTime` of 10 it is
    // full after 10 seconds, however far the load has come.
    Tweens::Fill(fillImage, 1, loadingMaxTime).SetEase(loadingProgressCurve);
    co_await ShowLoading(token);
}

Ref<ILifeProgressView> SceneTransitionView::LifeProgressView() const {
    return lifeProgressView;
}

Task<> SceneTransitionView::LoadingAnimation() {
    // Returns before the guard below exists, so a second call does not put out the points of the
    // routine already running.
    if (loadingAnimationActive)
        co_return;
    // A hide deactivates this object and so stops the routine; the next loading line must start the points afresh.
    const ScopeGuard reset([this] {
        loadingAnimationActive = false;
        KillLoadingAnimation();
    });
    while (ObjectOf(loadingMessage) && ObjectOf(loadingMessage)->ActiveInHierarchy()) {
        loadingAnimationActive = true;
        co_await Wait::RealSeconds(1);
        // With three points the number lit goes 1, 2, 3, 0 and round again, one step a second.
        if (++activePoints > loadingPoints.Count())
            activePoints = 0;
        for (int index = 0; index < loadingPoints.Count(); ++index) {
            const bool lit = index < activePoints;
            if (loadingPoints[index]->IsEnabled() != lit)
                loadingPoints[index]->EnableComponent(lit);
        }
    }
}

// Puts the count back to 0 along with the points, so the next run begins with the first one.
void SceneTransitionView::KillLoadingAnimation() {
    activePoints = 0;
    for (const Ref<Text>& point : loadingPoints)
        if (point)
            point->EnableComponent(false);
}

/// An overlay with nothing of its own.
class RespawnTransitionView final : public View, public virtual IRespawnTransitionView {
public:
    COMPONENT(RespawnTransitionView, View);
};

} // namespace Tolbarrows::Views
