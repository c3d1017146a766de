/*
 * Tells the player where things are: the name of the location just entered, and a hint radar's
 * readout. The location view listens to the player's zone detector between game start and game
 * end; entering a zone with a new name unfolds the text by scaling its width, and a countdown in
 * Update folds it again. The radar view takes its values from its callers and starts with distance
 * and arrow hidden.
 */
#include "ai/api/zones.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "platform/canvas/text.h"
#include "player/api/player.h"
#include "ui/api/overlays.h"
#include "ui/api/view.h"

#include <fmt/format.h>

namespace Tolbarrows::Views {

/// Names the location the player has walked into and folds the name away after `timeToHide` seconds of game time.
class ScenarioLocationView final : public View {
    Ref<Text> textMeshLocation;
    Ref<::Engine::CanvasGroup> textGroup;
    Ref<Image> imageLocation;
    float timeToHide = 3.5f;
    float currentTimeToHide = 0;
    Ref<IGameRestarter> gameRestarter;
    Ref<IPlayer> player;
    Ref<ICancellationTokenProvider> ctProvider;
    Tween textAnimSequence;

public:
    COMPONENT(ScenarioLocationView, View, FIELD(textMeshLocation), FIELD(textGroup), FIELD(imageLocation),
              FIELD(timeToHide), SERVICE(gameRestarter), SERVICE(player), SERVICE(ctProvider), OPERATION(HideLocation));

    // Clearing the countdown keeps Update from folding a view that is already hiding.
    void HideLocation() {
        currentTimeToHide = 0;
        Detach(Hide(ctProvider->GetToken()));
    }

protected:
    void Awake() override {
        textAnimSequence = Tweens::Sequence();
        View::Awake();
    }

    void Start() override {
        View::Start();
        gameRestarter->OnEndGame.Subscribe(this, &ScenarioLocationView::HandleEndGame);
        gameRestarter->OnStartGame.Subscribe(this, &ScenarioLocationView::HandleStartGame);
        // Called directly for a game that began before the subscription above; SubscribeUnique
        // keeps a later start event from adding the zone handler twice.
        HandleStartGame();
        Detach(ShowFolded());
    }

    void OnDestroy() override {
        if (const Ref<IZoneDetector> detector = Detector())
            detector->OnEnterZone.Unsubscribe(this, &ScenarioLocationView::HandleEnterZone);
        if (gameRestarter) {
            gameRestarter->OnEndGame.Unsubscribe(this, &ScenarioLocationView::HandleEndGame);
            gameRestarter->OnStartGame.Unsubscribe(this, &ScenarioLocationView::HandleStartGame);
        }
    }

private:
    // Gives an empty handle without a player or when its detector is of another type, so each
    // caller tests the result.
    Ref<IZoneDetector> Detector() const {
        return player ? player->ZoneDetector().As<IZoneDetector>() : Ref<IZoneDetector>();
    }

    void HandleStartGame() {
        if (const Ref<IZoneDetector> detector = Detector())
            detector->OnEnterZone.SubscribeUnique(this, &ScenarioLocationView::HandleEnterZone);
    }

    void HandleEndGame() {
        if (const Ref<IZoneDetector> detector = Detector())
            detector->OnEnterZone.Unsubscribe(this, &ScenarioLocationView::HandleEnterZone);
    }

    void HandleEnterZone(Ref<ILocationTrigger> zone, CancellationToken) {
        const std::string name = zone->LocationName();
        // The text stays after folding, so entering the location named last once more shows
        // nothing.
        if (textMeshLocation->GetText() == name)
            return;
        textMeshLocation->SetText(name);
        imageLocation->SetSprite(zone->LocationSprite());
        imageLocation->SetPreserveAspect(true);
        Detach(ShowLocation());
    }

    // Leaves the view shown with its text at width 0, so that later names only need unfolding.
    Task<> ShowFolded() {
        co_await Show(ctProvider->GetToken());
        co_await Fold(0);
    }

    Task<> ShowLocation() {
        if (!player || !player->Alive())
            co_return;
        if (!Visible())
            co_await Show(ctProvider->GetToken());
        co_await Fold(1);
        // Set only after the unfolding, so that the animation uses up none of timeToHide.
        currentTimeToHide = timeToHide;
    }

    Task<> Fold(float width) {
        // Only one fold may drive the scale; a running one would pull against the new width.
        if (textAnimSequence.IsPlaying())
            textAnimSequence.Kill();
        SceneObject& group = textGroup->Owner();
        const Vector3 scale = group.LocalScale();
        textAnimSequence = Tweens::Sequence().Append(Tweens::Scale(group, {width, scale.y, scale.z}, 0.2f));
        co_await textAnimSequence.Finished();
    }

    void Update() override {
        // Zero or less means no countdown is running, so the fold below starts once per countdown.
        if (currentTimeToHide <= 0)
            return;
        currentTimeToHide -= Time::DeltaTime();
        if (currentTimeToHide <= 0)
            Detach(Fold(0));
    }
};

/// The hint radar's readout: the element's name, its distance and whether it lies above or below.
class RadarView final : public View, public virtual IRadarView {
    Ref<Text> textDistance;
    Ref<Text> textElementName;
    Ref<Image> arrowImage;
    Ref<Sprite> upArrow;
    Ref<Sprite> downArrow;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(RadarView, View, FIELD(textDistance), FIELD(textElementName), FIELD(arrowImage), FIELD(upArrow),
              FIELD(downArrow), SERVICE(localizationService));

    Task<> Hide(CancellationToken token) override { co_await View::Hide(token); }
    Task<> Hide(float hideSeconds, CancellationToken token) override { co_await View::Hide(hideSeconds, token); }

    void HideDistance() override { textDistance->SetText(""); }
    void HideHighIcon() override { arrowImage->EnableComponent(false); }
    // One decimal is kept: 12.34 gives "12.3m".
    void SetDistance(float metres) override { textDistance->SetText(fmt::format("{:.1f}m", metres)); }
    void SetDownIcon() override { SetArrow(downArrow); }
    void SetUpIcon() override { SetArrow(upArrow); }
    void SetElementName(std::string nameKey) override {
        textElementName->SetText(localizationService->GetLocalizedText(nameKey));
    }

protected:
    void Start() override {
        View::Start();
        HideDistance();
        HideHighIcon();
    }

private:
    // The image has to be enabled again because Start and HideHighIcon switch it off.
    void SetArrow(Ref<Sprite> arrow) {
        arrowImage->SetSprite(arrow);
        arrowImage->EnableComponent(true);
    }
};

} // namespace Tolbarrows::Views
