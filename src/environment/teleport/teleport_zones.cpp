// Teleports between the separate areas of a level: the end points, the controller that makes the trip, and the
// installer that offers the controller to the level's interactions.

#include "app/api/time_adapter.h"
#include "environment/api/teleport.h"
#include "platform/physics/collider.h"
#include "player/api/player.h"
#include "player/api/scripted_animation.h"
#include "state/api/progression.h"
#include "ui/api/transition.h"

namespace Tolbarrows::Game::Environment {

namespace {

constexpr float maxFadeSeconds = 3;
constexpr int exitAnimationLeadMilliseconds = 1000;
constexpr int missionStartMilliseconds = 5000;
constexpr int beforeFadeInMilliseconds = 1000;

} // namespace

/// One end of a teleport, on the object of its zone volume. Entering the volume carries the player to the end named by
/// `zoneToTeleportName`.
class TeleportZone final : public Component, public virtual ITeleportZone {
    IA::Location location{};
    std::string zoneName;
    std::string zoneToTeleportName;
    Ref<IPlayAnimation> enterPlayAnimation;
    float fadeInDuration = 0;
    Ref<IPlayAnimation> exitPlayAnimation;
    float fadeOutDuration = 0;
    bool hasMission = false;

public:
    COMPONENT(TeleportZone, Component, FIELD(location), FIELD(zoneName), FIELD(zoneToTeleportName),
              FIELD(enterPlayAnimation), FIELD(fadeInDuration), FIELD(exitPlayAnimation), FIELD(fadeOutDuration),
              FIELD(hasMission));

    Ref<IPlayAnimation> EnterPlayAnimation() const override { return enterPlayAnimation; }
    Ref<IPlayAnimation> ExitPlayAnimation() const override { return exitPlayAnimation; }
    float FadeOutDuration() const override { return fadeOutDuration; }
    float FadeInDuration() const override { return fadeInDuration; }
    bool HasMission() const override { return hasMission; }
    IA::Location Location() const override { return location; }
    std::string ZoneName() const override { return zoneName; }
    std::string ZoneToTeleportName() const override { return zoneToTeleportName; }
    Vector3 Position() const override { return ArrivalTransform().Position(); }
    Vector3 Rotation() const override { return ArrivalTransform().EulerAngles(); }
    Ref<Collider> TriggerCollider() const override { return Find<Collider>(); }

    std::string Validate() const override {
        const auto outOfRange = [](float seconds) { return seconds < 0 || seconds > maxFadeSeconds; };
        return outOfRange(fadeInDuration) || outOfRange(fadeOutDuration)
                   ? "fadeInDuration, fadeOutDuration: from 0 to 3 seconds"
                   : "";
    }

private:
    /// Where the enter animation begins; without one, the end point's own object.
    const Transform& ArrivalTransform() const {
        if (enterPlayAnimation)
            if (const Ref<Transform> transform = enterPlayAnimation->Transform())
                return *transform;
        return Owner();
    }
};

/// Makes the trips between teleport end points: the transition fades in, the exit animation plays where the player
/// leaves, the enter animation where the player arrives, and the transition fades out. While one trip runs every
/// other entry is ignored. The zone animations move the player and give back movement and look; an arrival without an
/// enter animation gives them back itself, and a trip that fails or is cancelled releases the player and the guard.
class TeleportZonesController final : public Component, public virtual ITeleportZonesController {
    Ref<ITimeAdapter> timeAdapter;
    Ref<ISceneTransitionView> sceneTransitionView;
    Ref<IPlayer> player;
    List<Ref<ITeleportZone>> zones;
    IA::Location currentLocation{};
    Ref<IGameProgressService> gameProgressService;
    bool teleporting = false;

public:
    COMPONENT(TeleportZonesController, Component, SERVICE(timeAdapter));

    void Init(Ref<ISceneTransitionView> transitionView, Ref<IPlayer> playerToCarry,
              Ref<IGameProgressService> progressService) override {
        sceneTransitionView = std::move(transitionView);
        player = std::move(playerToCarry);
        gameProgressService = std::move(progressService);
    }

    /// The subscription lasts as long as the controller, so the level's unload ends it. Every end of the level is
    /// known from here on, also those switched off for now: an end that the level turns on later, such as a passage
    /// that is open only at times, is a destination as soon as it is on.
    void OnStartGame(Ref<IA::IZoneDetector> zoneDetector) override {
        currentLocation = IA::Location::Initial;
        zones.Clear();
        for (const Ref<TeleportZone>& zone : Scenes::FindAll<TeleportZone>(true))
            zones.Add(zone);
        zoneDetector->OnEnterZone.Subscribe(this, &TeleportZonesController::OnEnterZone);
    }

    void OnEnterZone(Ref<IA::ILocationTrigger> zoneTrigger, CancellationToken token) override {
        if (teleporting || !zoneTrigger)
            return;
        const Ref<ITeleportZone> from = zoneTrigger->TeleportZone();
        if (!from)
            return;
        if (InFirstLocation() && !from->HasMission())
            return;
        const std::string destination = from->ZoneToTeleportName();
        const Ref<ITeleportZone> to = zones.FirstOrDefault(
            [&](const Ref<ITeleportZone>& zone) { return zone && zone->ZoneName() == destination; });
        if (!to) {
            Log::Error("No hay una zona con ese nombre");
            return;
        }
        Detach(Teleport(from, to, token));
    }

    bool Teleporting() const override { return teleporting; }
    IA::Location CurrentLocation() const { return currentLocation; }

private:
    void SetTeleporting(bool value) {
        teleporting = value;
        Log::Info(std::string("Teleporting is ") + (value ? "True" : "False"));
    }

    /// Only with a progress service whose game still starts in the first location.
    bool InFirstLocation() const {
        if (!gameProgressService)
            return false;
        const Ref<IGameProgressItem> game = gameProgressService->CurrentGame();
        return game && game->StartLocation() == IA::Location::Initial;
    }

    static std::string TripText(const char* step, const ITeleportZone& from, const ITeleportZone& to) {
        return Format("{0} teleport from zone {1} to zone {2}", step, ToString(from.Location()),
                      ToString(to.Location()));
    }

    Task<> Teleport(Ref<ITeleportZone> from, Ref<ITeleportZone> to, CancellationToken token) {
        Log::Info(TripText("START", *from, *to));
        SetTeleporting(true);
        try {
            co_await Leave(from, to, token);
            co_await Arrive(to, token);
        } catch (...) {
            Release(to);
            throw;
        }
        currentLocation = to->Location();
        SetTeleporting(false);
        Log::Info(TripText("END", *from, *to));
    }

    /// Until the screen is dark, the exit animation has played and, in the first location, the mission has begun.
    Task<> Leave(Ref<ITeleportZone> from, Ref<ITeleportZone> to, CancellationToken token) {
        List<Task<>> group{sceneTransitionView->Show(from->FadeOutDuration(), token)};
        player->SetCanLook(false);
        player->SetCanMove(false);
        if (const Ref<IPlayAnimation> exit = from->ExitPlayAnimation()) {
            group.Add(exit->Play(token));
            co_await timeAdapter->Delay(exitAnimationLeadMilliseconds);
        }
        if (InFirstLocation()) {
            Log::Info("Start mission...");
            Detach(gameProgressService->OnStartLocation(to->Location(), token));
            group.Add(timeAdapter->Delay(missionStartMilliseconds, token));
        }
        co_await WhenAll(group);
    }

    Task<> Arrive(Ref<ITeleportZone> to, CancellationToken token) {
        List<Task<>> group;
        const Ref<IPlayAnimation> enter = to->EnterPlayAnimation();
        if (enter) {
            Log::Info("Play enter animation of Location " + ToString(to->Location()));
            group.Add(enter->Play(token));
        }
        co_await timeAdapter->Delay(beforeFadeInMilliseconds, token);
        group.Add(sceneTransitionView->Hide(to->FadeInDuration(), {}));
        co_await WhenAll(group);
        if (!enter)
            GiveControlBack();
    }

    void GiveControlBack() {
        player->SetCanMove(true);
        player->SetCanLook(true);
    }

    /// After a trip that did not end normally: nothing may stay blocked, or no zone would carry anyone again.
    void Release(const Ref<ITeleportZone>& to) {
        SetTeleporting(false);
        if (player)
            GiveControlBack();
        if (sceneTransitionView)
            Detach(sceneTransitionView->Hide(to ? to->FadeInDuration() : 0, {}));
    }
};

/// Offers the level's teleport controller to the level's own components, such as the interactions that use a
/// teleport.
class TeleportZonesInstaller final : public Installer {
    Ref<ITeleportZonesController> teleportZonesController;

public:
    COMPONENT(TeleportZonesInstaller, Installer, FIELD(teleportZonesController));

    void InstallBindings(Container& container) override {
        if (teleportZonesController)
            container.Bind<ITeleportZonesController>().FromInstance(teleportZonesController);
    }
};

} // namespace Tolbarrows::Game::Environment
