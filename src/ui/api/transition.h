#pragma once

#include "ui/api/window.h"

namespace Tolbarrows::Views {

/// The lives-lost indicator of the transition.
class ILifeProgressView : public virtual IWindow {
public:
    /// For the current lives; completes when its sound and its switch-off and switch-on animation have played.
    virtual Task<> ShowLifeProgress(CancellationToken token) = 0;
};

/// The full-screen transition. Its texts are localised by the caller, and the loading forms expect the overlay to be
/// shown, or being shown, by the caller.
class ISceneTransitionView : public virtual IWindow {
public:
    /// Each line only when its text is not empty; the task is complete when returned.
    virtual Task<> ShowTitle(std::string title, std::string subtitle, CancellationToken token) = 0;
    /// The title alone, kept up for `seconds` of real time; a title already up takes these words and this time.
    virtual Task<> ShowTitleFor(std::string title, float seconds, CancellationToken token) = 0;
    virtual Task<> ShowLoading(CancellationToken token) = 0;
    /// Fills the splash's progress image over `loadingMaxTime` seconds, then shows the loading text.
    virtual Task<> ShowLoadingWithSplash(float loadingMaxTime, CancellationToken token) = 0;
    virtual Ref<ILifeProgressView> LifeProgressView() const = 0;
};

} // namespace Tolbarrows::Views

namespace Tolbarrows::Views {

class IRespawnTransitionView : public virtual IWindow {};

} // namespace Tolbarrows::Views
