#pragma once

#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/layout.h"
#include "ui/api/popups.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

/// The base of popups: it caches nothing when created, so its first show or first frame finds its canvas group.
class PopupBaseView : public View, public virtual IPopupUIView {
public:
    COMPONENT(PopupBaseView, View);

protected:
    void Awake() override {}
    void OnDestroy() override {}
};

/// One button. Only a click answers; a cancelled token only shortens the fades.
class PopupAcceptView : public PopupBaseView, public virtual IPopupAcceptView {
protected:
    Ref<Button> acceptButton;

public:
    COMPONENT(PopupAcceptView, PopupBaseView, FIELD(acceptButton));

    Task<> ShowAndWaitToAccept(CancellationToken token) override;
};

/// Accept answers true, cancel false. The answer is returned once the hide has started, not ended.
class PopupAcceptCancelView : public PopupBaseView, public virtual IPopupAcceptCancelView {
protected:
    Ref<Button> acceptButton;
    Ref<Button> cancelButton;

public:
    COMPONENT(PopupAcceptCancelView, PopupBaseView, FIELD(acceptButton), FIELD(cancelButton));

    Task<bool> ShowAndWaitForAcceptOrCancel(CancellationToken token) final;
};

} // namespace Tolbarrows::Views
