#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "platform/canvas/canvas_tweens.h"
#include "ui/api/menus.h"
#include "ui/api/messages.h"
#include "ui/api/transition.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views {

/// A title for some seconds of game time.
class GameTitlesView final : public View, public virtual IGameTitlesView {
    Ref<Text> titleTextMesh;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(GameTitlesView, View, FIELD(titleTextMesh), SERVICE(timeAdapter));

    Task<> ShowTitle(std::string title, float seconds, CancellationToken token) override {
        titleTextMesh->SetText(std::move(title));
        co_await View::Show(token);
        co_await timeAdapter->Delay(TimeSpan(seconds), token);
        co_await View::Hide(token);
    }
};

/// The game-over screen; its caller hides it.
class GameOverUIView final : public View, public virtual IGameOverUIView {
    Ref<Text> subtitle;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(GameOverUIView, View, FIELD(subtitle), SERVICE(localizationService));

    Task<> ShowGameOver(std::string subtitleKey, CancellationToken token) override {
        subtitle->SetText(localizationService->GetLocalizedText(subtitleKey));
        co_await View::Show(token);
    }
};

/// The alarm lights of the lives lost: they light, go dark, and come back one more in a more alarming picture. It
/// needs one light more than the lives a game can lose. Each light lies on a cover of its own, which stands from the
/// first frame for every life lost, the one just lost too: only the lights go dark and come back, never the covers,
/// so that what the covers hide is the lives left at every moment.
class LifeProgressView final : public View, public virtual ILifeProgressView {
    float timeBeforeSwitchOff = 1.5f;
    float switchOffTime = 0.2f;
    float timeBetweenOffAndOn = 0.8f;
    float switchOnTime = 0.3f;
    List<Ref<Image>> alarmImages;
    List<Ref<::Engine::CanvasGroup>> alarmCanvases;
    Ref<Sprite> spriteLow;
    Ref<Sprite> spriteMedium;
    Ref<Sprite> spriteHigh;
    std::string audioSequence;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IAudioProvider> audioProvider;
    /// Each light's own opacity as authored, which it comes back to.
    std::vector<float> litAlpha;

public:
    COMPONENT(LifeProgressView, View, FIELD(timeBeforeSwitchOff), FIELD(switchOffTime), FIELD(timeBetweenOffAndOn),
              FIELD(switchOnTime), FIELD(alarmImages), FIELD(alarmCanvases), FIELD(spriteLow), FIELD(spriteMedium),
              FIELD(spriteHigh), FIELD(audioSequence), SERVICE(timeAdapter), SERVICE(audioProvider));

    Task<> ShowLifeProgress(CancellationToken token) override {
        if (litAlpha.empty())
            for (const Ref<Image>& image : alarmImages)
                litAlpha.push_back(image->GetColor().a);
        const int remaining = settings->CurrentGameLifes();
        const Ref<Sprite> first = remaining == 2 ? spriteLow : spriteMedium;
        const Ref<Sprite> second = first == spriteLow ? spriteMedium : spriteHigh;
        const int lost = alarmCanvases.Count() - remaining;
        for (int index = 0; index < alarmCanvases.Count(); ++index) {
            alarmCanvases[index]->EnableComponent(true);
            alarmCanvases[index]->SetAlpha(index <= lost ? 1 : 0);
            SetLightAlpha(index, index < lost ? litAlpha[static_cast<std::size_t>(index)] : 0);
            alarmImages[index]->SetSprite(first);
        }
        co_await View::Show(token);
        audioProvider->PlaySound(audioSequence);
        co_await timeAdapter->Delay(TimeSpan(timeBeforeSwitchOff), token);
        List<Task<>> fades;
        for (int index = 0; index < lost; ++index)
            fades.Add(AwaitAsync(Tweens::Fade(Ref<Graphic>(alarmImages[index]), 0, switchOffTime), token));
        co_await WhenAll(fades);
        co_await timeAdapter->Delay(TimeSpan(timeBetweenOffAndOn), token);
        fades = {};
        for (int index = 0; index <= lost && index < alarmImages.Count(); ++index) {
            alarmImages[index]->SetSprite(second);
            fades.Add(AwaitAsync(
                Tweens::Fade(Ref<Graphic>(alarmImages[index]), litAlpha[static_cast<std::size_t>(index)], switchOnTime),
                token));
        }
        co_await WhenAll(fades);
    }

private:
    void SetLightAlpha(int index, float alpha) {
        Color color = alarmImages[index]->GetColor();
        color.a = alpha;
        alarmImages[index]->SetColor(color);
    }
};

} // namespace Tolbarrows::Views
