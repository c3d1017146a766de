#include "app/api/time_adapter.h"
#include "hints/api/hints.h"
#include "platform/animation/sequence.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/core/build_info.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

namespace {

// The store's build number of the installed package. The engine has no bridge to the phone's system interfaces on
// the platforms it runs on, so there is none to ask.
std::string AndroidVersionCode() {
    return "";
}

} // namespace

/// The first screen of every pass: it answers once whether to play or to close, and starts nothing itself. The play
/// menu, the settings screen and the hint book open over it with its header hidden.
class MainMenuView : public View, public virtual IMainMenu {
    Ref<View> header;
    // The settings screen, apart from the settings registry of the view base.
    Ref<View> settingsView;
    Ref<Button> playGameButton;
    Ref<Button> settingsButton;
    Ref<Button> hintsButton;
    Ref<Text> versionText;
    Ref<SequenceDirector> menuAnimation;
    Ref<IPlayMenu> playMenu;
    Ref<Game::Hints::IHintsService> hintsService;
    Ref<ITimeAdapter> timeAdapter;
    CompletionSource<bool> tcs;
    CancellationToken ct;
    bool animated = false;

public:
    COMPONENT(MainMenuView, View, FIELD(header), members.AddField("settings", this->settingsView),
              FIELD(playGameButton), FIELD(settingsButton), FIELD(hintsButton), FIELD(versionText),
              FIELD(menuAnimation), SERVICE(playMenu), SERVICE(hintsService), SERVICE(timeAdapter));

    Task<> Show(CancellationToken token) override {
        Renew(token);
        Detach(View::Show(token));
        if (menuAnimation)
            menuAnimation->EnableComponent(false);
        co_await header->Show(ct);
    }

    Task<> Show(float showSeconds, CancellationToken token) override {
        Renew(token);
        Detach(View::Show(showSeconds, token));
        if (menuAnimation) {
            if (animated) {
                menuAnimation->EnableComponent(false);
            } else {
                animated = true;
                menuAnimation->EnableComponent(true);
                co_await timeAdapter->Delay(3000);
            }
        }
        co_await header->Show(ct);
    }

    Task<> Hide(float hideSeconds, CancellationToken token) override { return View::Hide(hideSeconds, token); }
    using View::Hide;

    virtual Task<bool> StartGame(CancellationToken) override {
        const bool answer = co_await tcs;
        Detach(View::Hide(CancellationToken{}));
        co_return answer;
    }

    virtual void CloseGame() override {
        if (menuAnimation)
            menuAnimation->Stop();
        tcs.TrySetResult(false);
    }

    virtual void PlayGameButtonOnClick() { Detach(PlayGame()); }

protected:
    void Start() override {
        View::Start();
        std::string code;
        try {
            code = AndroidVersionCode();
        } catch (const std::exception& error) {
            // The line goes without the code rather than leaving the buttons unwired.
            Log::Error(std::string("No version code: ") + error.what());
        }
        versionText->SetText("v" + BuildInfo::Version() + (code.empty() ? "" : " (" + code + ")"));
        ct = {};
        tcs = {};
        playGameButton->onClick.Subscribe(this, [this] { PlayGameButtonOnClick(); });
        settingsButton->onClick.Subscribe(this, &MainMenuView::SettingsButtonOnClick);
        if (hintsButton)
            hintsButton->onClick.Subscribe(this, &MainMenuView::HintsButtonOnClick);
    }

    void OnDestroy() override {
        for (const Ref<Button>& button : {playGameButton, settingsButton, hintsButton})
            if (button)
                button->onClick.UnsubscribeAll(this);
    }

private:
    void Renew(CancellationToken token) {
        ct = token;
        tcs = {};
    }

    Task<> PlayGame() {
        CompletionSource<bool> answer;
        const Ref<IPlayMenu> menu = playMenu;
        const Subscription started = menu->OnClickStartGame.Subscribe(this, [answer] { answer.TrySetResult(true); });
        const Subscription closed = menu->OnClickCloseMenu.Subscribe(this, [answer] { answer.TrySetResult(false); });
        co_await header->Hide(ct);
        co_await menu->Show(ct);
        const bool start = co_await answer;
        menu->OnClickStartGame.Unsubscribe(started);
        menu->OnClickCloseMenu.Unsubscribe(closed);
        if (start)
            tcs.TrySetResult(true);
        co_await menu->Hide(ct);
        if (!start)
            co_await header->Show(ct);
    }

    void SettingsButtonOnClick() { Detach(OpenSettings()); }
    Task<> OpenSettings() {
        co_await header->Hide(ct);
        co_await settingsView->Show(header.As<IWindow>(), ct);
    }

    void HintsButtonOnClick() { Detach(OpenHints()); }
    // The book lies on the game's canvas, which the menu's own covers: the menu steps aside while the book is open.
    Task<> OpenHints() {
        co_await header->Hide(ct);
        co_await View::Hide(ct);
        co_await hintsService->OpenHintsView(ct);
        // The base show alone: the menu's own would renew its answer, and the game start waiting on it would be lost.
        co_await View::Show(showTimeSeconds, ct);
        co_await header->Show(ct);
    }
};

} // namespace Tolbarrows::Views
