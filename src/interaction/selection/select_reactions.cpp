/*
 * Small reactions to an object being selected or unselected, written as pairs of coroutines that
 * `Selectable` starts and leaves running. A selection can achieve a checkable event, light a
 * marker, open a recipe view or print a line of text. The reactions look up what they act on at
 * the moment of the call and keep no state between selections. The last class works the other way
 * round: an event's achievement ends the selection.
 */
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "interaction/api/selection.h"
#include "player/api/hands.h"
#include "state/api/checkable_events.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"

namespace Tolbarrows::Game::Interaction {

// The once rule looks at the event's own state and not at a memory kept here. If the event was
// achieved elsewhere, selecting does nothing; if it no longer reads as achieved, the next
// selection achieves it again.
class AchieveCheckableEventOnSelect : public OnSelect {
    std::string eventToAchieveOnSelectName;
    bool achieveEventJustOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnSelect, OnSelect, FIELD(eventToAchieveOnSelectName), FIELD(achieveEventJustOnce),
              SERVICE(checkableEventsProvider));

    Task<> DoOnSelect(CancellationToken) override {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieveOnSelectName);
        if (!achieveEventJustOnce || !event->Achieved())
            event->Achieve();
        co_return;
    }
    Task<> DoOnUnselect(CancellationToken) override { co_return; }
};

/// Lights the first interaction-preview marker of the object or its children.
class EnableHUDOnSelect : public OnSelect {
public:
    COMPONENT(EnableHUDOnSelect, OnSelect);

    Task<> DoOnSelect(CancellationToken) override {
        // An object without a marker is left alone. Unselecting does not switch the marker off.
        if (const Ref<IInteractableHUD> hud = FindInChildren<IInteractableHUD>())
            hud->SetEnabled(true);
        co_return;
    }
    Task<> DoOnUnselect(CancellationToken) override { co_return; }
};

/// Shows a recipe view while selected; neither is awaited.
class ShowRecipeOnSelect : public OnSelect {
    Ref<SceneObject> recipeMessage;

public:
    COMPONENT(ShowRecipeOnSelect, OnSelect, FIELD(recipeMessage));

    Task<> DoOnSelect(CancellationToken token) override {
        if (const Ref<IWindow> view = recipeMessage->Find<IWindow>())
            Detach(view->Show(token));
        co_return;
    }
    Task<> DoOnUnselect(CancellationToken token) override {
        if (const Ref<IWindow> view = recipeMessage->Find<IWindow>())
            Detach(view->Hide(token));
        co_return;
    }
};

/// A HUD line while selected, in the view's own colour and for its own time.
class ShowTextOnSelect : public OnSelect {
    std::string message;
    bool hideOnUnselect = true;
    Ref<ICanvasRoot> canvas;
    Ref<ILocalizationService> localizationService;

    // Looked up at each call, so showing and hiding both use the view that is first at that
    // moment.
    Ref<IGameMessageView> View() const {
        return ViewExtensions::GetFirstViewOfType<IGameMessageView>(canvas->GameViews());
    }

public:
    COMPONENT(ShowTextOnSelect, OnSelect, FIELD(message), FIELD(hideOnUnselect), SERVICE(canvas),
              SERVICE(localizationService));

    Task<> DoOnSelect(CancellationToken token) override {
        const Ref<IGameMessageView> view = View();
        co_await view->ShowMessage(localizationService->GetLocalizedText(message), token, Colors::clear);
    }
    Task<> DoOnUnselect(CancellationToken token) override {
        if (hideOnUnselect)
            co_await View()->Hide(0.0f, token);
    }
};

class UnSelectOnAchieveCheckableEvent : public Component {
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ISelectable> selectable;

    // The selectable is fetched before the subscription, so the handler has it from the first
    // achievement on.
    void Start() override {
        selectable = Find<ISelectable>();
        checkableEventsProvider->GetCheckableEvent(eventToCheckName)
            ->OnAchieve.Subscribe(this, &UnSelectOnAchieveCheckableEvent::HandleAchieve);
    }
    // `Selectable::Unselect` returns early when the object is not selected, so achievements at
    // other times have no effect.
    void HandleAchieve() { selectable->Unselect(); }

public:
    COMPONENT(UnSelectOnAchieveCheckableEvent, Component, FIELD(eventToCheckName), SERVICE(checkableEventsProvider));
};

} // namespace Tolbarrows::Game::Interaction
