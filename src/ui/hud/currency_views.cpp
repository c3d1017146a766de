/*
 * Draws the HUD's counters: currency amounts, resource rows with a bar, a plain text counter and
 * the hearts of the remaining lives. A currency view follows a host view, whose OnShow subscribes
 * it to the currency's events and whose OnHide drops them again. The hearts work through one
 * shared widget that raises an event when enabled; two other components listen to it, read the
 * lives from the settings and write the text back into the widget.
 */
#include "app/api/cancellation.h"
#include "platform/animation/animator.h"
#include "platform/canvas/canvas_tweens.h"
#include "state/api/economy.h"
#include "ui/api/overlays.h"
#include "ui/api/view.h"
#include "ui/hud/image_swapper_view.h"
#include "ui/hud/resource_item_view.h"

#include <fmt/format.h>

namespace Tolbarrows::Views {

/// The amount of one currency while its host view is up: the number, "{0}/{1}" with a maximum, or "∞" exactly while
/// the currency is infinite.
class CurrencyView final : public View {
    Ref<Text> currencyAmountText;
    std::string currencyName;
    // Without a host nothing is hooked up in Awake, and the view stays idle until other code calls
    // its public methods.
    Ref<View> updateOnShowView;
    Ref<IEconomy> economy;
    Ref<ICancellationTokenProvider> ctProvider;
    int lastValueStored = 0;
    int lastGoal = 0;

public:
    COMPONENT(CurrencyView, View, FIELD(currencyAmountText), FIELD(currencyName), FIELD(updateOnShowView),
              SERVICE(economy), SERVICE(ctProvider));

    virtual std::string ProgressText() const { return "{0}"; }

    // Subscribing already draws the current amount through HandleInfinite, so the number is up to
    // date before the fade-in starts. The show is detached, so the host's event does not wait for
    // it.
    virtual void UpdateViewOnShow() {
        Subscribe();
        const Ref<ICurrency> currency = Currency();
        if (currency->AutoSave() && !currency->IsInfinite())
            UpdateCoins();
        Detach(Show(ctProvider->GetToken()));
    }

    // Infinity is tested first and so wins over a maximum. An amount of 3 with a maximum of 5
    // gives "3/5", and without a maximum "3".
    virtual void UpdateCoins() {
        const Ref<ICurrency> currency = Currency();
        lastValueStored = currency->ProgressAmount();
        if (currency->IsInfinite())
            currencyAmountText->SetText("∞");
        else if (currency->HasMaxAmount())
            currencyAmountText->SetText(fmt::format("{0}/{1}", lastValueStored, currency->MaxAmount()));
        else
            currencyAmountText->SetText(std::to_string(lastValueStored));
    }

    // Counts from the last drawn number to the current amount, so with 100 drawn and 150 held it
    // runs through the values between. An infinite currency has no number to count.
    virtual void Animate() {
        const Ref<ICurrency> currency = Currency();
        if (currency->IsInfinite())
            return;
        Tweens::To<int>(
            this, [this] { return lastValueStored; },
            [this](int value) {
                lastValueStored = value;
                // The currency can turn infinite while the count runs; without this test the next
                // step would overwrite the infinity sign.
                if (!Currency()->IsInfinite())
                    currencyAmountText->SetText(fmt::format(fmt::runtime(ProgressText()), lastValueStored, lastGoal));
            },
            currency->ProgressAmount(), 1);
    }

protected:
    void Awake() override {
        View::Awake();
        if (updateOnShowView) {
            updateOnShowView->OnShow.Subscribe(this, &CurrencyView::UpdateViewOnShow);
            updateOnShowView->OnHide.Subscribe(this, &CurrencyView::UpdateViewOnHide);
        }
    }

    void Start() override { View::Start(); }

    // A view destroyed while its host is still up has had no OnHide, so the currency's events are
    // dropped here too.
    virtual void OnDestroyView() {
        if (economy)
            if (const Ref<ICurrency> currency = Currency())
                Unsubscribe(*currency);
    }
    void OnDestroy() override { OnDestroyView(); }

private:
    Ref<ICurrency> Currency() const { return economy->Currencies().at(currencyName); }

    // Subscribing does not deliver the present infinite state, so HandleInfinite is called once by
    // hand. SubscribeUnique keeps a second show from adding the same handlers twice.
    void Subscribe() {
        const Ref<ICurrency> currency = Currency();
        currency->OnRefresh.SubscribeUnique(this, &CurrencyView::UpdateCoins);
        currency->OnAnimate.SubscribeUnique(this, &CurrencyView::Animate);
        currency->OnSetInfinite.SubscribeUnique(this, &CurrencyView::HandleInfinite);
        HandleInfinite(currency->IsInfinite());
    }

    // While the currency is infinite, adding and spending cannot change the text, so both events
    // are let go until it is finite again. The redraw at the end switches between sign and number.
    void HandleInfinite(bool infinite) {
        const Ref<ICurrency> currency = Currency();
        if (infinite) {
            currency->OnAdd.Unsubscribe(this, &CurrencyView::HandleAmountChanged);
            currency->OnSpend.Unsubscribe(this, &CurrencyView::HandleAmountChanged);
        } else {
            currency->OnAdd.SubscribeUnique(this, &CurrencyView::HandleAmountChanged);
            currency->OnSpend.SubscribeUnique(this, &CurrencyView::HandleAmountChanged);
        }
        UpdateCoins();
    }

    void HandleAmountChanged(int) { UpdateCoins(); }

    void UpdateViewOnHide() {
        Unsubscribe(*Currency());
        Detach(Hide(ctProvider->GetToken()));
    }

    // Mirrors Subscribe and HandleInfinite: a handler added in either must be removed here, or it
    // goes on being called after the host is hidden.
    void Unsubscribe(ICurrency& currency) {
        currency.OnAdd.Unsubscribe(this, &CurrencyView::HandleAmountChanged);
        currency.OnSpend.Unsubscribe(this, &CurrencyView::HandleAmountChanged);
        currency.OnSetInfinite.Unsubscribe(this, &CurrencyView::HandleInfinite);
        currency.OnRefresh.Unsubscribe(this, &CurrencyView::UpdateCoins);
        currency.OnAnimate.Unsubscribe(this, &CurrencyView::Animate);
    }
};

/// A row with a progress bar from 0 to 1.
class ResourceItemSliderView final : public Component {
    Ref<Text> amountText;
    Ref<Image> iconImage;
    Ref<Slider> slider;

public:
    COMPONENT(ResourceItemSliderView, Component, FIELD(amountText), FIELD(iconImage), FIELD(slider));

    void SetAmount(int amount) { amountText->SetText(std::to_string(amount)); }
    void SetIcon(Ref<Sprite> icon) { iconImage->SetSprite(icon); }
    void SetData(std::string text, float progress) {
        if (amountText)
            amountText->SetText(std::move(text));
        slider->SetValue(progress);
    }
    // InCubic starts slowly and speeds up: halfway through the time the bar has covered 0.125 of
    // its way.
    Tween ShowTween(float duration, float target) {
        return Tweens::Value(slider, target, duration).SetEase(Ease::InCubic);
    }
    Tween ShowTween(float duration, float target, std::function<void()> callback) {
        return ShowTween(duration, target).OnComplete(this, std::move(callback));
    }
    /// A full bar empties at once after filling.
    void Animate(float duration, float target) {
        // The target is captured by value because the callback runs after this method has
        // returned. A target of 1 ends with an empty bar, while 0.6 stays.
        ShowTween(duration, target, [this, target] {
            if (target >= 1)
                slider->SetValue(0);
        });
    }
};

class ResourceItemRewardView final : public Component {
public:
    COMPONENT(ResourceItemRewardView, Component);
};

/// A view with one text.
class CounterTextView final : public View, public virtual ICounterTextView {
    Ref<Text> textMesh;

public:
    COMPONENT(CounterTextView, View, FIELD(textMesh));

    using View::Show;
    void SetText(std::string text) override { textMesh->SetText(std::move(text)); }
    void UpdateText(std::string text) override { textMesh->SetText(std::move(text)); }
    // Sets the text before the fade starts and returns without waiting for the fade to end.
    void Show(std::string text, CancellationToken token) override {
        textMesh->SetText(std::move(text));
        Detach(Show(token));
    }
};

class GameView final : public View {
public:
    COMPONENT(GameView, View);
};

} // namespace Tolbarrows::Views

/// The hearts of the lives left in a game, counted again at each game start and each time they are enabled.
class MazeLifesWidget final : public Engine::Component {
    Engine::Ref<Engine::Text> lifeInfoText;
    Engine::List<Engine::Ref<Engine::Image>> heartIcons;
    Engine::Ref<Tolbarrows::Game::IGameRestarter> gameRestarter;
    Engine::Ref<Tolbarrows::Data::ISettings> settings;

public:
    COMPONENT(MazeLifesWidget, Component, FIELD(lifeInfoText), FIELD(heartIcons), SERVICE(gameRestarter),
              SERVICE(settings));

    Engine::Event<> OnEnableEvent;
    int lastLifes = 0;

    void SetLifesText(std::string text) { lifeInfoText->SetText(std::move(text)); }
    void SetLastLifes(int count) { lastLifes = count; }
    // Turns every heart white again, which undoes the colour of lost lives where
    // MazeLifesIconUpdate holds the same images.
    void Initialize() {
        lastLifes = settings->CurrentGameLifes();
        for (const Engine::Ref<Engine::Image>& heart : heartIcons)
            heart->SetColor(Engine::Colors::white);
        SetLifesText(std::to_string(lastLifes));
    }

protected:
    void Awake() override { gameRestarter->OnStartGame.Subscribe(this, &MazeLifesWidget::Initialize); }
    void OnEnable() override { OnEnableEvent(); }
};

namespace {
// Clamped because the result serves as an index and as a count: a stored -1 becomes 0.
int LivesLeft(const Tolbarrows::Data::ISettings& settings) {
    return std::max(0, settings.CurrentGameLifes());
}
} // namespace

/// Plays "FadeOut" on the heart of the life just lost.
class MazeLifesAnimation final : public Engine::Component {
    Engine::List<Engine::Ref<Engine::Animator>> heartAnimations;
    Engine::Ref<Tolbarrows::Data::ISettings> settings;
    Engine::Ref<MazeLifesWidget> mazeLifesWidget;

public:
    COMPONENT(MazeLifesAnimation, Component, FIELD(heartAnimations), SERVICE(settings));

protected:
    void Awake() override {
        mazeLifesWidget = Find<MazeLifesWidget>();
        mazeLifesWidget->OnEnableEvent.Subscribe(this, &MazeLifesAnimation::Refresh);
    }

private:
    void Refresh() {
        const int left = LivesLeft(*settings);
        mazeLifesWidget->SetLifesText(std::to_string(left));
        // Hearts are indexed from 0, so the number left is also the index of the heart just lost:
        // going from 3 lives to 2 plays index 2. With all lives left nothing plays.
        if (left < settings->GameLifes() && !heartAnimations.Empty())
            heartAnimations[left]->Play("FadeOut");
        mazeLifesWidget->SetLastLifes(left);
    }
};

/// Colours the hearts of the lives lost.
class MazeLifesIconUpdate final : public Engine::Component {
    Engine::List<Engine::Ref<Engine::Image>> heartIcons;
    Engine::Color disableColor = Engine::Colors::white;
    Engine::Ref<Tolbarrows::Data::ISettings> settings;
    Engine::Ref<MazeLifesWidget> mazeLifesWidget;

public:
    COMPONENT(MazeLifesIconUpdate, Component, FIELD(heartIcons), FIELD(disableColor), SERVICE(settings));

protected:
    void Awake() override {
        mazeLifesWidget = Find<MazeLifesWidget>();
        mazeLifesWidget->OnEnableEvent.Subscribe(this, &MazeLifesIconUpdate::Refresh);
    }

private:
    void Refresh() {
        const int left = LivesLeft(*settings);
        mazeLifesWidget->SetLifesText(std::to_string(left));
        // Lives are kept from the front of the list: with three hearts and one life left, index 0
        // is white and indexes 1 and 2 take disableColor. Hearts of regained lives turn white
        // again.
        for (int index = 0; index < heartIcons.Count(); ++index)
            heartIcons[index]->SetColor(index < left ? Engine::Colors::white : disableColor);
        mazeLifesWidget->SetLastLifes(left);
    }
};
