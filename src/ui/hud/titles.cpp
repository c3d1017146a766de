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
/// needs one light more than the lives a game can lose.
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

public:
    COMPONENT(LifeProgressView, View, FIELD(timeBeforeSwitchOff), FIELD(switchOffTime), FIELD(timeBetweenOffAndOn),
              FIELD(switchOnTime), FIELD(alarmImages), FIELD(alarmCanvases), FIELD(spriteLow), FIELD(spriteMedium),
              FIELD(spriteHigh), FIELD(audioSequence), SERVICE(timeAdapter), SERVICE(audioProvider));

    Task<> ShowLifeProgress(CancellationToken token) override {
        for (const Ref<::Engine::CanvasGroup>& light : alarmCanvases)
            light->SetAlpha(0);
        const int remaining = settings->CurrentGameLifes();
        const Ref<Sprite> first = remaining == 2 ? spriteLow : spriteMedium;
        const Ref<Sprite> second = first == spriteLow ? spriteMedium : spriteHigh;
        const int lost = alarmCanvases.Count() - remaining;
        for (int index = 0; index < lost; ++index) {
            alarmCanvases[index]->SetAlpha(1);
            alarmImages[index]->SetSprite(first);
        }
        co_await View::Show(token);
        audioProvider->PlaySound(audioSequence);
        co_await timeAdapter->Delay(TimeSpan(timeBeforeSwitchOff), token);
        List<Task<>> fades;
        for (int index = 0; index < lost; ++index)
            fades.Add(AwaitAsync(Tweens::Fade(alarmCanvases[index], 0, switchOffTime), token));
        co_await WhenAll(fades);
        co_await timeAdapter->Delay(TimeSpan(timeBetweenOffAndOn), token);
        fades = {};
        for (int index = 0; index <= lost; ++index) {
            alarmCanvases[index]->EnableComponent(true);
            alarmImages[index]->SetSprite(second);
            fades.Add(AwaitAsync(Tweens::Fade(alarmCanvases[index], 1, switchOnTime), token));
        }
        co_await WhenAll(fades);
    }
};

} // namespace Tolbarrows::Views
