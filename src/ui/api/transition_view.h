/*
 * Declares the screen that covers a scene change with a title and subtitle, a lives indicator, a
 * loading line and a splash. Other code can drive it through ISceneTransitionView, while the texts
 * go to separate message views held here as handles. Those handles are protected and so open to a
 * derived view; the state of the loading animation is private.
 */
#pragma once

#include "app/api/localization.h"
#include "platform/canvas/text.h"
#include "ui/api/messages.h"
#include "ui/api/transition.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

/// The transition view. A chapter's variant replaces `ShowTitle`. A hide takes the title, the subtitle and the loading
/// line away and stops the loading points, which then start afresh with the next loading line.
class SceneTransitionView : public View, public virtual ISceneTransitionView {
protected:
    Ref<IGameMessageView> subtitleMessage;
    Ref<IGameMessageView> titleMessage;
    Ref<ILifeProgressView> lifeProgressView;
    Ref<IGameMessageView> loadingMessage;
    std::string loadingTextKey;
    Curve loadingProgressCurve;
    Ref<SceneObject> splashScreen;
    Ref<SceneObject> splashGreyBackground;
    Ref<Image> fillImage;
    List<Ref<Text>> loadingPoints;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(SceneTransitionView, View, FIELD(subtitleMessage), FIELD(titleMessage), FIELD(lifeProgressView),
              FIELD(loadingMessage), FIELD(loadingTextKey), FIELD(loadingProgressCurve), FIELD(splashScreen),
              FIELD(splashGreyBackground), FIELD(fillImage), FIELD(loadingPoints), SERVICE(localizationService));

    // Overriding one Show hides View's other overloads by name, so the using line below brings
    // them back. Both Hide overloads of View are overridden here, so they need no such line.
    Task<> Show(CancellationToken token) override;
    using View::Show;
    Task<> Hide(CancellationToken token) override;
    Task<> Hide(float hideSeconds, CancellationToken token) override;
    virtual Task<> ShowTitle(std::string title, std::string subtitle, CancellationToken token) override;
    Task<> ShowTitleFor(std::string title, float seconds, CancellationToken token) override;
    Task<> ShowLoading(CancellationToken token) override;
    Task<> ShowLoadingWithSplash(float loadingMaxTime, CancellationToken token) override;
    Ref<ILifeProgressView> LifeProgressView() const override;

private:
    int activePoints = 0;
    bool loadingAnimationActive = false;

    Task<> HideSplashAndLines(float linesSeconds, CancellationToken token);
    Task<> LoadingAnimation();
    void KillLoadingAnimation();
};

} // namespace Tolbarrows::Views
