#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/routes.h"
#include "app/api/sprites.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "state/api/route_configuration.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"

#include <algorithm>

namespace Tolbarrows::UI::Views {

using ViewBase = ::Tolbarrows::Views::View;

class RouteCellModel final : public Component {
    Ref<RouteConfiguration> routeConfig;

public:
    COMPONENT(RouteCellModel, Component, FIELD(routeConfig));

    int RouteIndex() const { return routeConfig->RouteIndex(); }
};

/// A cell of the route choice. Its presenter turns a press into the cell's route index.
class RouteCellView final : public ViewBase {
    Ref<Button> button;

public:
    COMPONENT(RouteCellView, View, FIELD(button));

    Event<int> OnSelectRoute;
    Event<> OnSelectRouteClick;

    void SelectRoute(int index) { OnSelectRoute(index); }

protected:
    // The cell's own creation step stands in for the view's.
    void Awake() override {
        button->onClick.Subscribe(this, [this] { OnSelectRouteClick(); });
    }
    void OnDestroy() override {
        if (button)
            button->onClick.Clear();
    }
};

class RouteCellPresenter final : public Component {
    Ref<RouteCellView> routeCellView;
    Ref<RouteCellModel> routeCellModel;

public:
    COMPONENT(RouteCellPresenter, Component, FIELD(routeCellView), FIELD(routeCellModel));

protected:
    void Awake() override {
        routeCellView->OnSelectRouteClick.Subscribe(
            this, [this] { routeCellView->OnSelectRoute(routeCellModel->RouteIndex()); });
        routeCellView->OnShow.Subscribe(this, [] {});
    }
    void OnDestroy() override {
        if (routeCellView)
            routeCellView->OnShow.UnsubscribeAll(this);
    }
};

/// Keeps a cell's button from being pressed while its route is locked, and shows its lock meanwhile. A route is open
/// when it is unlocked from the start, finished once, or every route before it is finished; this is read at every show
/// of the choice, so a route won in play opens the next time the choice is shown.
class RouteCellLock final : public Component {
    Ref<RouteConfiguration> routeConfiguration;
    List<Ref<RouteConfiguration>> prevRoutesToGetUnlocked;
    Ref<Button> button;
    Ref<SceneObject> lockIcon;
    /// The view whose every show refreshes the lock: the route choice, whose cells stay shown between its shows.
    Ref<ViewBase> updateOnShowView;

public:
    COMPONENT(RouteCellLock, Component, FIELD(routeConfiguration), FIELD(prevRoutesToGetUnlocked), FIELD(button),
              FIELD(lockIcon), FIELD(updateOnShowView));

    bool IsOpen() const {
        if (routeConfiguration->Unlocked() || routeConfiguration->Completed())
            return true;
        return prevRoutesToGetUnlocked.All(
            [](const Ref<RouteConfiguration>& previous) { return previous && previous->Completed(); });
    }

protected:
    void Awake() override {
        if (const Ref<ViewBase> view = updateOnShowView ? updateOnShowView : Find<ViewBase>())
            view->OnShow.Subscribe(this, &RouteCellLock::Refresh);
        Refresh();
    }

private:
    void Refresh() {
        const bool open = IsOpen();
        if (button)
            button->SetInteractable(open);
        if (lockIcon)
            lockIcon->SetActive(!open);
    }
};

/// The choice of a route: it answers the chosen route's index, or -1 when the player backs out. Only the first
/// answer of each show counts.
class RouteSelectionView final : public ViewBase, public virtual ::Tolbarrows::Views::IRouteSelectionView {
    Ref<ViewBase> routeMedalsWidget;
    Ref<Button> backButton;
    List<Ref<RouteCellView>> routeCellViews;
    Ref<ICancellationTokenProvider> ctProvider;
    CompletionSource<int> tcs;
    CancellationToken state;

public:
    COMPONENT(RouteSelectionView, View, FIELD(routeMedalsWidget), FIELD(backButton), FIELD(routeCellViews),
              SERVICE(ctProvider));

    Task<int> ShowAndGetRoute(CancellationToken token) override {
        backButton->onClick.Subscribe(this, &RouteSelectionView::OnCancelSelection);
        tcs = {};
        // Kept only as state: cancelling it does not end the wait.
        state = token;
        const CompletionSource<int> answer = tcs;
        // Hidden at once and shown again, so that the medals that follow the panel refresh.
        Detach(routeMedalsWidget->Hide(0, token));
        Detach(routeMedalsWidget->Show(token));
        for (const Ref<RouteCellView>& cell : routeCellViews) {
            cell->OnSelectRoute.Subscribe(this, &RouteSelectionView::Answer);
            Detach(cell->Show(token));
        }
        Detach(ViewBase::Show(token));
        const int route = co_await answer;
        backButton->onClick.Clear();
        for (const Ref<RouteCellView>& cell : routeCellViews)
            if (cell)
                cell->OnSelectRoute.Unsubscribe(this, &RouteSelectionView::Answer);
        if (route >= 0)
            OnSelectRoute(route);
        Detach(ViewBase::Hide(token));
        co_return route;
    }

    void OnCancelSelection() {
        Detach(routeMedalsWidget->Hide(0, ctProvider->GetToken()));
        tcs.TrySetResult(-1);
    }

private:
    void Answer(int route) { tcs.TrySetResult(route); }
};

class RouteSelectionModel final : public Component {
public:
    COMPONENT(RouteSelectionModel, Component);
};

class RouteSelectionPresenter final : public Component {
    Ref<RouteSelectionView> routeSelectionView;
    Ref<RouteSelectionModel> routeSelectionModel;

public:
    COMPONENT(RouteSelectionPresenter, Component, FIELD(routeSelectionView), FIELD(routeSelectionModel));

protected:
    void Awake() override {
        routeSelectionView->OnShow.Subscribe(this, [] {});
    }
    void OnDestroy() override {
        if (routeSelectionView)
            routeSelectionView->OnShow.UnsubscribeAll(this);
    }
};

/// Remembers the route of the last cell chosen while it is enabled.
class RouteSelectionHolder final : public Component {
    List<Ref<RouteCellView>> routeCellViews;
    int selectedRouteIndex = 0;

public:
    COMPONENT(RouteSelectionHolder, Component, FIELD(routeCellViews), FIELD(selectedRouteIndex));

    int SelectedRouteIndex() const { return selectedRouteIndex; }

protected:
    void OnEnable() override {
        for (const Ref<RouteCellView>& cell : routeCellViews)
            cell->OnSelectRoute.Subscribe(this, [this](int route) { selectedRouteIndex = route; });
    }
    void OnDisable() override {
        for (const Ref<RouteCellView>& cell : routeCellViews)
            if (cell)
                cell->OnSelectRoute.UnsubscribeAll(this);
    }
};

/// A text of the chosen route, one per route index; indices past the list take its last text.
class RouteStringSelector : public Component {
protected:
    std::string selectedRouteString;
    Ref<RouteSelectionHolder> routeSelectionHolder;
    List<std::string> routeText;

    static std::string TextFor(const List<std::string>& texts, int route) {
        return texts[std::clamp(route, 0, texts.Count() - 1)];
    }

    void OnEnable() override {
        selectedRouteString = TextFor(routeText, routeSelectionHolder->SelectedRouteIndex());
        SetStringAsRouteSelected();
    }

public:
    COMPONENT(RouteStringSelector, Component, FIELD(routeSelectionHolder), FIELD(routeText));

    virtual void SetStringAsRouteSelected() = 0;
};

class RouteTextSelector final : public RouteStringSelector {
    Ref<Text> routeTitle;
    Ref<ILocalizationService> localization;

public:
    COMPONENT(RouteTextSelector, RouteStringSelector, FIELD(routeTitle), SERVICE(localization));

    void SetStringAsRouteSelected() override {
        routeTitle->SetText(localization->GetLocalizedText(selectedRouteString));
    }
};

/// The text of the route being played, for designer wiring.
class RouteMessageSelector final : public RouteStringSelector {
    Ref<IRouteManager> routeManager;

public:
    COMPONENT(RouteMessageSelector, RouteStringSelector, SERVICE(routeManager), OPERATION(SetSelectedRouteString));

    const std::string& SelectedRouteString() const { return selectedRouteString; }
    void SetSelectedRouteString() { selectedRouteString = TextFor(routeText, routeManager->CurrentRoute()); }
    void SetStringAsRouteSelected() override {}

protected:
    void OnEnable() override {}
};

/// The medal of one route's best difficulty. It follows the showing and hiding of another view, and hides itself
/// while the route is still locked.
class RouteMedalView final : public ViewBase {
    Ref<RouteConfiguration> routeConfiguration;
    Ref<Image> medalIcon;
    Ref<Image> medalRoute;
    Ref<ViewBase> updateOnShowView;
    List<Ref<RouteConfiguration>> prevRoutesToGetUnlocked;
    Ref<ISpriteProvider> spriterProvider;
    Ref<IRouteManager> routeManager;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(RouteMedalView, View, FIELD(routeConfiguration), FIELD(medalIcon), FIELD(medalRoute),
              FIELD(updateOnShowView), FIELD(prevRoutesToGetUnlocked), SERVICE(spriterProvider), SERVICE(routeManager),
              SERVICE(ctProvider));

protected:
    // The medal's own creation step stands in for the view's; its canvas group is found at its first show.
    void Awake() override {
        if (!updateOnShowView)
            return;
        updateOnShowView->OnShow.Subscribe(this, &RouteMedalView::OnPanelShown);
        updateOnShowView->OnHide.Subscribe(this, &RouteMedalView::OnPanelHidden);
    }
    void OnDestroy() override {
        if (!updateOnShowView)
            return;
        updateOnShowView->OnShow.UnsubscribeAll(this);
        updateOnShowView->OnHide.UnsubscribeAll(this);
    }

private:
    bool CanBeShown() const {
        if (routeConfiguration->Completed() || routeConfiguration->Unlocked())
            return true;
        int finished = 0;
        for (const Ref<RouteConfiguration>& previous : prevRoutesToGetUnlocked)
            if (previous && previous->Completed())
                ++finished;
        return finished >= prevRoutesToGetUnlocked.Count();
    }

    void OnPanelShown() {
        if (!CanBeShown()) {
            Detach(Hide(ctProvider->GetToken()));
            return;
        }
        const bool finished = routeConfiguration->Completed();
        medalIcon->EnableComponent(finished);
        medalIcon->SetSprite(spriterProvider->GetSprite(routeManager->GetMedalName(routeConfiguration)));
        if (medalRoute)
            medalRoute->EnableComponent(finished);
        Detach(Show(ctProvider->GetToken()));
    }

    void OnPanelHidden() { Detach(Hide(ctProvider->GetToken())); }
};

} // namespace Tolbarrows::UI::Views
