#pragma once

#include "ui/api/messages.h"
#include "ui/api/transition.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

/// The transition view. A chapter's variant replaces `ShowTitle`.
class SceneTransitionView : public View, public virtual ISceneTransitionView {
protected:
    Ref<IGameMessageView> titleMessage;
    Ref<IGameMessageView> subtitleMessage;

public:
    COMPONENT(SceneTransitionView, View, FIELD(titleMessage), FIELD(subtitleMessage));

    Task<> Show(CancellationToken token) override;
    using View::Show;
    Task<> Hide(CancellationToken token) override;
    Task<> Hide(float hideSeconds, CancellationToken token) override;
    Task<> ShowTitle(std::string title, std::string subtitle, CancellationToken token) override;
    Task<> ShowLoading(CancellationToken token) override;
    Task<> ShowLoadingWithSplash(float loadingMaxTime, CancellationToken token) override;
    Ref<ILifeProgressView> LifeProgressView() const override;
};

} // namespace Tolbarrows::Views
