#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "platform/canvas/canvas_particles.h"
#include "platform/canvas/controls.h"
#include "state/api/local_save.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

/// Reacts to each show of its view while it is enabled.
class OnShowView : public Component {
protected:
    Ref<View> view;

public:
    COMPONENT(OnShowView, Component, FIELD(view));

protected:
    void OnEnable() override {
        if (view)
            view->OnShow.Subscribe(this, &OnShowView::DoOnShow);
    }
    void OnDisable() override {
        if (view)
            view->OnShow.Unsubscribe(this, &OnShowView::DoOnShow);
    }
    virtual void DoOnShow() = 0;
};

/// Reacts to each completed hide of its view while it is enabled; it must have a view.
class OnHideView : public Component {
protected:
    Ref<View> view;

public:
    COMPONENT(OnHideView, Component, FIELD(view));

protected:
    void OnEnable() override { view->OnHide.Subscribe(this, &OnHideView::DoOnHide); }
    void OnDisable() override {
        if (view)
            view->OnHide.Unsubscribe(this, &OnHideView::DoOnHide);
    }
    virtual void DoOnHide() = 0;
};

namespace {
/// Game time, so a pause puts the save off; whole milliseconds, the fraction dropped.
Task<> SaveAfter(Ref<ITimeAdapter> timeAdapter, Ref<ILocalDataSaver> localDataSaver, float delay) {
    co_await timeAdapter->Delay(static_cast<int>(delay * 1000));
    localDataSaver->SaveLocalData();
}
} // namespace

/// Saves the local data some seconds of game time after its view shows.
class SaveDataOnShowView final : public OnShowView {
    float delay = 0;
    Ref<ICancellationTokenProvider> ct;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ILocalDataSaver> localDataSaver;

public:
    COMPONENT(SaveDataOnShowView, OnShowView, FIELD(delay), SERVICE(ct), SERVICE(timeAdapter), SERVICE(localDataSaver));

protected:
    void DoOnShow() override { Detach(SaveAfter(timeAdapter, localDataSaver, delay)); }
};

/// Saves the local data some seconds of game time after its view has hidden.
class SaveDataOnHideView final : public OnHideView {
    float delay = 0;
    Ref<ICancellationTokenProvider> ct;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ILocalDataSaver> localDataSaver;

public:
    COMPONENT(SaveDataOnHideView, OnHideView, FIELD(delay), SERVICE(ct), SERVICE(timeAdapter), SERVICE(localDataSaver));

protected:
    void DoOnHide() override { Detach(SaveAfter(timeAdapter, localDataSaver, delay)); }
};

/// Plays a particle effect, with its children, each time its view shows.
class ShowVFXOnShowView final : public Component {
    Ref<CanvasParticles> vfx;
    Ref<View> view;

public:
    COMPONENT(ShowVFXOnShowView, Component, FIELD(vfx), FIELD(view));

protected:
    void OnEnable() override {
        if (view)
            view->OnShow.SubscribeUnique(this, &ShowVFXOnShowView::Play);
    }

private:
    void Play() {
        if (vfx)
            vfx->Play(true);
    }
};

/// A view that its own close button hides.
class ClosableOnClickButtonView final : public View {
    Ref<Button> closeButton;
    CancellationToken ct;

public:
    COMPONENT(ClosableOnClickButtonView, View, FIELD(closeButton));

    using View::Show;
    Task<> Show(CancellationToken token) override {
        ct = token;
        closeButton->onClick.Subscribe(this, &ClosableOnClickButtonView::Close);
        co_await View::Show(token);
    }

protected:
    void OnDestroy() override {
        if (closeButton)
            closeButton->onClick.UnsubscribeAll(this);
    }

private:
    void Close() {
        closeButton->onClick.UnsubscribeAll(this);
        Detach(Hide(ct));
    }
};

} // namespace Tolbarrows::Views
