#include "app/api/audio.h"
#include "app/api/game_ends_consequence.h"
#include "app/services/randomizable_sounds.h"
#include "platform/input/device.h"
#include "platform/physics/character_controller.h"
#include "player/api/controls.h"
#include "player/api/player.h"
#include "player/external_moves.h"
#include "player/player.h"
#include "puzzles/swapping/player_swapper.h"
#include "state/api/settings.h"
#include "state/api/state_reactions.h"
#include "ui/api/canvas_root.h"

// Small components that react to the player's events. Subscriptions end with their owner, so none unsubscribes.
namespace Tolbarrows::Game::Player {

/// Switches objects on when the player is hit or dies by accident; a fall does both.
class ActivateObjectOnPlayerAttacked final : public Component {
    List<Ref<SceneObject>> objectsToActivate;

public:
    COMPONENT(ActivateObjectOnPlayerAttacked, Component, FIELD(objectsToActivate));

protected:
    void Start() override {
        const Ref<IPlayer> player = Find<IPlayer>();
        if (!player)
            return;
        player->OnGetHitEvent.Subscribe(this, &ActivateObjectOnPlayerAttacked::Activate);
        player->OnDeadByAccident.Subscribe(this, &ActivateObjectOnPlayerAttacked::Activate);
    }

private:
    void Activate() {
        for (const Ref<SceneObject>& object : objectsToActivate)
            object->SetActive(true);
    }
};

/// Switches objects off at every new life.
class DeactivateObjectOnPlayerRespawn final : public Component {
    List<Ref<SceneObject>> objectsTodeactivate;

public:
    COMPONENT(DeactivateObjectOnPlayerRespawn, Component, FIELD(objectsTodeactivate));

protected:
    void Start() override {
        if (const Ref<IPlayer> player = Find<IPlayer>())
            player->OnLive.Subscribe(this, &DeactivateObjectOnPlayerRespawn::Deactivate);
    }

private:
    void Deactivate() {
        for (const Ref<SceneObject>& object : objectsTodeactivate)
            object->SetActive(false);
    }
};

/// Shakes the device once when the player is hit or stunned, while the setting "Vibration" is on.
class VibrateOnPlayerAttacked final : public Component {
    Ref<ISettings> settings;

public:
    COMPONENT(VibrateOnPlayerAttacked, Component, SERVICE(settings));

protected:
    void Start() override {
        const Ref<IPlayer> player = Find<IPlayer>();
        if (!player)
            return;
        player->OnGetHitEvent.Subscribe(this, &VibrateOnPlayerAttacked::Vibrate);
        player->OnPlayerStun.Subscribe(this, &VibrateOnPlayerAttacked::Vibrate);
    }

private:
    void Vibrate() {
        if (settings->GetBoolProperty("Vibration"))
            Device::Vibrate();
    }
};

/// The player character's cry when it is hit, following its body.
class PlayerVoiceOnGetHit final : public Component {
    Ref<IPlayer> player;
    std::string voiceName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlayerVoiceOnGetHit, Component, SERVICE(player), FIELD(voiceName), SERVICE(audioProvider));

protected:
    void Start() override { player->OnGetHitEvent.Subscribe(this, &PlayerVoiceOnGetHit::PlayVoice); }

private:
    void PlayVoice() {
        audioProvider->Play3DSoundFollowingTransform(voiceName,
                                                     player->PlayerMovement()->CharacterController()->Owner());
    }
};

/// The base of the voices of a jump scare.
class PlayerBasicVoiceOnJumpscare : public Component {
protected:
    Ref<IPlayer> player;

    void Start() override { player->OnPlayerJumpscare.Subscribe(this, &PlayerBasicVoiceOnJumpscare::PlayVoice); }
    virtual void PlayVoice() = 0;

public:
    COMPONENT(PlayerBasicVoiceOnJumpscare, Component, SERVICE(player));
};

/// One cry at a jump scare, following the player's body.
class PlayVoiceOnJumpscare final : public PlayerBasicVoiceOnJumpscare {
    std::string voiceName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlayVoiceOnJumpscare, PlayerBasicVoiceOnJumpscare, FIELD(voiceName), SERVICE(audioProvider));

protected:
    void PlayVoice() override {
        audioProvider->Play3DSoundFollowingTransform(voiceName,
                                                     player->PlayerMovement()->CharacterController()->Owner());
    }
};

/// A voice of a set at a jump scare.
class PlayerVoicesOnJumpscare final : public PlayerBasicVoiceOnJumpscare {
    Ref<RandomizableSetOfSounds> randomizableSetOfSounds;

public:
    COMPONENT(PlayerVoicesOnJumpscare, PlayerBasicVoiceOnJumpscare, FIELD(randomizableSetOfSounds));

protected:
    void PlayVoice() override { randomizableSetOfSounds->PlayRandomSound(); }
};

/// The voices of the character now played, one set per character id. A swap to an id it has no set for keeps the
/// voices it had.
class CharactersVoices {
public:
    void Take(const Ref<Puzzles::PlayerSwapper>& swapper, const List<Ref<RandomizableSetOfSounds>>& voices,
              Component& owner) {
        if (!swapper)
            return;
        all = &voices;
        current = voices[swapper->CurrentPlayerID()];
        swapper->OnSwapPlayer.Subscribe(&owner, [this](int playerID) {
            if (playerID >= 0 && playerID < all->Count())
                current = (*all)[playerID];
        });
    }
    Ref<RandomizableSetOfSounds> current;

private:
    const List<Ref<RandomizableSetOfSounds>>* all = nullptr;
};

/// A voice of the current character at a jump scare.
class PlayerSeveralCharactersVoicesOnJumpscare final : public PlayerBasicVoiceOnJumpscare {
    Ref<Puzzles::PlayerSwapper> playerSwapper;
    List<Ref<RandomizableSetOfSounds>> playerCharactersVoices;

public:
    COMPONENT(PlayerSeveralCharactersVoicesOnJumpscare, PlayerBasicVoiceOnJumpscare, FIELD(playerSwapper),
              FIELD(playerCharactersVoices));

    Ref<RandomizableSetOfSounds> CurrentVoices() const { return currentVoices.current; }

protected:
    void Start() override {
        PlayerBasicVoiceOnJumpscare::Start();
        currentVoices.Take(playerSwapper, playerCharactersVoices, *this);
    }
    void PlayVoice() override { currentVoices.current->PlayRandomSound(); }

private:
    CharactersVoices currentVoices;
};

/// The base of the voices at the start of a life; the first life may be left silent.
class PlayerBasicVoiceOnStartNewDay : public OnNewLifeStarts {
protected:
    bool playFirstDay = false;

    void DoOnNewLifeStarts() override {
        if (firstDay) {
            firstDay = false;
            if (!playFirstDay)
                return;
        }
        PlayVoiceOnStartNewDay();
    }
    virtual void PlayVoiceOnStartNewDay() = 0;

public:
    COMPONENT(PlayerBasicVoiceOnStartNewDay, OnNewLifeStarts, FIELD(playFirstDay));

private:
    bool firstDay = true;
};

/// A voice of a set at the start of a life.
class PlayerVoicesOnStartNewDay final : public PlayerBasicVoiceOnStartNewDay {
    Ref<RandomizableSetOfSounds> randomizableSetOfSounds;

public:
    COMPONENT(PlayerVoicesOnStartNewDay, PlayerBasicVoiceOnStartNewDay, FIELD(randomizableSetOfSounds));

protected:
    void PlayVoiceOnStartNewDay() override { randomizableSetOfSounds->PlayRandomSound(); }
};

/// A voice of the current character at the start of a life.
class PlayerSeveralCharactersVoicesOnStartNewDay final : public PlayerBasicVoiceOnStartNewDay {
    Ref<Puzzles::PlayerSwapper> playerSwapper;
    List<Ref<RandomizableSetOfSounds>> playerCharactersVoices;

public:
    COMPONENT(PlayerSeveralCharactersVoicesOnStartNewDay, PlayerBasicVoiceOnStartNewDay, FIELD(playerSwapper),
              FIELD(playerCharactersVoices));

protected:
    void Start() override {
        PlayerBasicVoiceOnStartNewDay::Start();
        currentVoices.Take(playerSwapper, playerCharactersVoices, *this);
    }
    void PlayVoiceOnStartNewDay() override { currentVoices.current->PlayRandomSound(); }

private:
    CharactersVoices currentVoices;
};

Task<> ExternalMovesReceiver::ApplyMoveByDirection(float distance, float duration, Vector3 externalMoveEffectDirection,
                                                   Curve curve) {
    player->SetCanMove(false);
    player->SetCanLook(false);
    const Vector3 target =
        player->PlayerMovement()->CharacterController()->Owner().Position() - externalMoveEffectDirection * distance;
    co_await player->MoveTo(target, duration, std::move(curve), cancellationTokenProvider->GetToken());
    if (!player->Alive())
        co_return;
    player->SetCanMove(true);
    player->SetCanLook(true);
}

void ExternalMovesReceiver::Start() {
    player = FindInParent<IPlayer>();
}

/// Gives the player another height when a game ends, at once.
class ChangePlayerHeightOnGameEnds final : public OnGameEndsConsequence {
    Ref<Player> player;
    float heightModifier = 0;

public:
    COMPONENT(ChangePlayerHeightOnGameEnds, OnGameEndsConsequence, FIELD(player), FIELD(heightModifier));

protected:
    void DoOnGameEnds() override { player->ChangeHeighModifierInstant(heightModifier); }
};

/// Makes the player's current way of moving faster or slower by a percentage when a game ends.
class ChangePlayerSpeedOnGameEnds final : public OnGameEndsConsequence {
    Ref<Player> player;
    float speedModifier = 0;

public:
    COMPONENT(ChangePlayerSpeedOnGameEnds, OnGameEndsConsequence, FIELD(player), FIELD(speedModifier));

protected:
    void DoOnGameEnds() override { player->PlayerMovement()->SetSpeedModifier(speedModifier); }
};

/// The testers' hooks. Its handlers are empty on purpose: builds for testers fill them.
class QAManager final : public Component {
    LayerMask layerMask;
    Ref<Input::IGameInputControllerManager> gameInputControllerManager;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(QAManager, Component, FIELD(layerMask), OPTIONAL_SERVICE(gameInputControllerManager),
              OPTIONAL_SERVICE(canvasRoot), OPTIONAL_SERVICE(cancellationTokenProvider),
              OPTIONAL_SERVICE(audioProvider));

    void OnStartGame(int) {}
    void OnStartGame(int, int) {}

protected:
    void Start() override {}
    void OnDestroy() override {}
};

} // namespace Tolbarrows::Game::Player
