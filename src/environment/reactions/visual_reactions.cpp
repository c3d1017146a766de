// Level reactions to named checkable events that are seen or heard: materials, sprites, colours, particles, sounds,
// buses, the camera's shake and camera carts.

#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "cutscenes/api/cutscenes.h"
#include "environment/reactions/color_provider.h"
#include "environment/reactions/event_reaction.h"
#include "interaction/api/reaction_contracts.h"
#include "platform/animation/path_cart.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Environment {

/// Gives the renderer of its object another material some game seconds after each achievement. It listens from
/// its creation, and a rename moves it to another event.
template <class RendererType>
class MaterialChange : public Component, public virtual Interaction::IAchieveEventConfigurable {
protected:
    // Selects the event to listen to. When it is empty, `Awake` subscribes to nothing and the
    // component stays idle until `SetEventToAchieveName` supplies a name.
    std::string eventToCheckName;
    Ref<Material> changeMaterial;
    float delay = 0;
    // Set by whichever comes first, `Awake` or a rename. A rename before `Awake` therefore keeps
    // `Awake` from adding a second handler. It is runtime state and is not among the fields that
    // the concrete classes register.
    bool subscribed = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ITimeAdapter> timeAdapter;

    void Awake() override {
        if (subscribed || eventToCheckName.empty())
            return;
        Event(eventToCheckName).OnAchieve.Subscribe(this, &MaterialChange::EventCheckableOnAchieve);
        subscribed = true;
    }
    // Goes by the name rather than by `subscribed`. The test of the provider matters because
    // `Event` dereferences it.
    void OnDestroy() override {
        if (!eventToCheckName.empty() && checkableEventsProvider)
            Event(eventToCheckName).OnAchieve.Unsubscribe(this, &MaterialChange::EventCheckableOnAchieve);
    }
    // Dereferences the provider's answer without a test, so callers need a name for which the
    // provider returns an event.
    ICheckableSimpleEvent& Event(const std::string& name) { return *checkableEventsProvider->GetCheckableEvent(name); }

    // Each achievement runs its own wait. The renderer is looked up before the wait and a missing
    // one ends the run there, while `changeMaterial` is read after it, so a material replaced in
    // the meantime is the one applied.
    Task<> EventCheckableOnAchieve() {
        Log::Info("Event checkable " + eventToCheckName + " achieved!");
        const Ref<RendererType> renderer = Find<RendererType>();
        if (!renderer)
            co_return;
        // Seconds become whole milliseconds, rounded to the nearest rather than cut off: 0.25
        // gives 250, and 0.0017 gives 2 where a bare cast would give 1.
        co_await timeAdapter->Delay(static_cast<int>(std::nearbyint(delay * 1000)));
        renderer->SetSharedMaterial(changeMaterial);
    }

public:
    void SetEventToAchieveName(std::string name) override {
        // The old handler has to go while `eventToCheckName` still holds the old name. After the
        // assignment below, `Event` would look up the new event and the old one would keep calling
        // this object.
        if (subscribed)
            Event(eventToCheckName).OnAchieve.Unsubscribe(this, &MaterialChange::EventCheckableOnAchieve);
        eventToCheckName = std::move(name);
        subscribed = true;
        Event(eventToCheckName).OnAchieve.Subscribe(this, &MaterialChange::EventCheckableOnAchieve);
    }
};

class ChangeMaterialOnAchieveCheckableEvent final : public MaterialChange<MeshRenderer> {
public:
    // The template registers nothing itself, so each concrete class lists the inherited fields and
    // services here. A field added to `MaterialChange` must be added to both lists to be
    // configurable.
    COMPONENT(ChangeMaterialOnAchieveCheckableEvent, Component, FIELD(eventToCheckName), FIELD(changeMaterial),
              FIELD(delay), SERVICE(checkableEventsProvider), SERVICE(timeAdapter));
};

/// The same on a skinned renderer, and at once for an event that is already achieved.
class ChangeMaterialSkinRendererOnAchieveCheckableEvent final : public MaterialChange<SkinnedMeshRenderer> {
public:
    COMPONENT(ChangeMaterialSkinRendererOnAchieveCheckableEvent, Component, FIELD(eventToCheckName),
              FIELD(changeMaterial), FIELD(delay), SERVICE(checkableEventsProvider), SERVICE(timeAdapter));

protected:
    void Awake() override {
        // Subscribing comes before the test, so later achievements are handled as well. If a
        // rename has already subscribed, the base call returns early and the test below still
        // looks at the new name.
        MaterialChange::Awake();
        // An event achieved earlier goes through the same coroutine as a fresh one, so `delay` is
        // still waited out, counted from this moment.
        if (!eventToCheckName.empty() && Event(eventToCheckName).Achieved())
            Detach(EventCheckableOnAchieve());
    }
};

// Hands a new name to the string holder found on the object, so that holder decides what the name
// affects. Without an `IModificableString` the achievement has no effect.
class ChangeSoundNameOnAchieveCheckableEvent final : public CheckableEventReaction {
    std::string newAudioName;

public:
    COMPONENT(ChangeSoundNameOnAchieveCheckableEvent, CheckableEventReaction, FIELD(newAudioName));

protected:
    void EventCheckableOnAchieve() override {
        if (const Ref<IModificableString> sound = Find<IModificableString>())
            sound->SetStringValue(newAudioName);
    }
};

class ChangeSpriteOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<Sprite> sprite;

public:
    COMPONENT(ChangeSpriteOnAchieveCheckableEvent, CheckableEventReaction, FIELD(sprite));

protected:
    void EventCheckableOnAchieve() override {
        if (const Ref<Image> image = Find<Image>())
            image->SetSprite(sprite);
    }
};

// Image and text are looked up independently, so an object with both has both recoloured and one
// with neither is left alone.
class ChangeUIColorOnAchieveCheckableEvent final : public CheckableEventReaction {
    Color color = Colors::white;

public:
    COMPONENT(ChangeUIColorOnAchieveCheckableEvent, CheckableEventReaction, FIELD(color));

protected:
    void EventCheckableOnAchieve() override {
        if (const Ref<Image> image = Find<Image>())
            image->SetColor(color);
        if (const Ref<::Engine::Text> text = Find<::Engine::Text>())
            text->SetColor(color);
    }
};

/// Every achieve or fail alike flips the emission.
class EmitParticleSystemOnAchieveOrFailCheckableEvent final : public CheckableEventReaction {
    Ref<ParticleSystem> ps;

public:
    COMPONENT(EmitParticleSystemOnAchieveOrFailCheckableEvent, CheckableEventReaction, FIELD(ps));

protected:
    bool ReactsToFail() const override { return true; }
    void EventCheckableOnAchieve() override { Flip(); }
    void EventCheckableOnFail() override { Flip(); }

private:
    // Works from what the particle system is doing now, not from which event came. An achievement
    // followed by a fail thus brings an otherwise untouched system back to the state it began in.
    void Flip() {
        if (!ps)
            return;
        if (ps->IsEmitting())
            ps->Stop(false);
        else
            ps->Play(false);
    }
};

class FadeImageOnAchieveCheckableEvent final : public CheckableEventReaction {
    Color startColor = Colors::white;
    float endAlpha = 0;
    float duration = 0;

public:
    COMPONENT(FadeImageOnAchieveCheckableEvent, CheckableEventReaction, FIELD(startColor), FIELD(endAlpha),
              FIELD(duration));

protected:
    void EventCheckableOnAchieve() override {
        const Ref<Image> image = Find<Image>();
        if (!image)
            return;
        // Every achievement restarts from `startColor`, including its alpha, whatever an earlier
        // fade left behind. With the default colour and `endAlpha` the image goes from opaque
        // white to transparent.
        image->SetColor(startColor);
        Tweens::Fade(Ref<Graphic>(image), endAlpha, duration);
    }
};

/// Plays its particles at each achievement and stops them when a game ends. Without `subscribeFromStart` it listens
/// from each game start, to the event of the freshly reset registry.
class PlayParticleSystemOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<ParticleSystem> ps;
    bool subscribeFromStart = true;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(PlayParticleSystemOnAchieveCheckableEvent, CheckableEventReaction, FIELD(ps), FIELD(subscribeFromStart),
              SERVICE(gameRestarter));

protected:
    void Start() override {
        if (subscribeFromStart)
            ListenToCheckableEvent();
        else
            gameRestarter->OnStartGame.Subscribe(this,
                                                 &PlayParticleSystemOnAchieveCheckableEvent::ListenToCheckableEvent);
        // Registered in both modes, since the particles must stop at the end of a game however the
        // listening began.
        gameRestarter->OnEndGame.Subscribe(this, &PlayParticleSystemOnAchieveCheckableEvent::StopParticleSystem);
    }
    void EventCheckableOnAchieve() override {
        // An achievement while the particles are already playing leaves them running and does not
        // ask for a restart.
        if (ps && !ps->IsPlaying())
            ps->Play();
    }

private:
    void ListenToCheckableEvent() { Subscribe(); }
    void StopParticleSystem() {
        if (ps && ps->IsPlaying())
            ps->Stop();
    }
};

class PlaySoundOnAchieveCheckableEvent final : public CheckableEventReaction {
    std::string soundName;
    bool playIn3D = true;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnAchieveCheckableEvent, CheckableEventReaction, FIELD(soundName), FIELD(playIn3D),
              SERVICE(audioProvider));

protected:
    void EventCheckableOnAchieve() override {
        if (playIn3D)
            audioProvider->Play3DSoundAtPosition(soundName, Owner().Position());
        else
            audioProvider->PlaySound(soundName);
    }
};

// One sound for several events: any one of them plays it, without waiting for the others. An empty
// list means the component never plays.
class PlaySoundOnAchieveCheckableEvents final : public Component {
    std::string soundName;
    List<std::string> eventsToCheckName;
    bool playIn3D = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnAchieveCheckableEvents, Component, FIELD(soundName), FIELD(eventsToCheckName), FIELD(playIn3D),
              SERVICE(checkableEventsProvider), SERVICE(audioProvider));

private:
    void Start() override {
        for (const std::string& name : eventsToCheckName)
            checkableEventsProvider->GetCheckableEvent(name)->OnAchieve.Subscribe(
                this, &PlaySoundOnAchieveCheckableEvents::EventCheckableOnAchieve);
    }
    void EventCheckableOnAchieve() {
        if (playIn3D)
            audioProvider->Play3DSoundAtPosition(soundName, Owner().Position());
        else
            audioProvider->PlaySound(soundName);
    }
};

/// Fades out the bus that a sound group plays on, and back when the event fails (if asked) or the component goes.
class MuteAudioBusOnAchieveCheckableEvent final : public CheckableEventReaction {
    std::string soundInDesiredBus;
    std::string busName;
    bool restoreVolumeOnEventFail = false;
    // The bus level read at `Start`, used as the target of both restoring fades. Level changes
    // made by others after that are not taken into account.
    float busOldVolume = 1;

public:
    COMPONENT(MuteAudioBusOnAchieveCheckableEvent, CheckableEventReaction, FIELD(soundInDesiredBus),
              FIELD(restoreVolumeOnEventFail));

protected:
    void Start() override {
        if (!Audio::HasGroup(soundInDesiredBus)) {
            Log::Warning("No sound group named " + soundInDesiredBus);
            return;
        }
        busName = Audio::BusOf(soundInDesiredBus);
        if (busName.empty())
            return;
        Log::Info("Sound Group = " + soundInDesiredBus + " - Bus = " + busName);
        // The level is recorded before subscribing, so no achievement can mute the bus first and
        // have 0 remembered as the level to restore.
        busOldVolume = Audio::BusFadeLevel(busName);
        Subscribe();
    }
    bool ReactsToFail() const override { return restoreVolumeOnEventFail; }
    void EventCheckableOnAchieve() override { Audio::FadeBus(busName, 0, 1); }
    void EventCheckableOnFail() override { Audio::FadeBus(busName, busOldVolume, 1); }
    void OnDestroy() override {
        // `busName` is filled only once `Start` has found a bus, so an empty name means there is
        // nothing to restore. Otherwise the fade back runs even if the event was never achieved.
        if (!busName.empty())
            Audio::FadeBus(busName, busOldVolume, 1);
    }
};

class ShakePlayerCameraOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<IPlayer> player;

public:
    COMPONENT(ShakePlayerCameraOnAchieveCheckableEvent, CheckableEventReaction, SERVICE(player));

protected:
    void EventCheckableOnAchieve() override {
        // The choice is made at the moment of the event, so the same component can give a strong
        // shake once and a soft one the next time.
        if (player->CanStandup())
            player->PlayerCamera()->ShakeCameraStrong();
        else
            player->PlayerCamera()->ShakeCameraSoft();
    }
};

class SetSpeedToPathCartOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<PathCart> pathCart;
    float speed = 0;

public:
    COMPONENT(SetSpeedToPathCartOnAchieveCheckableEvent, CheckableEventReaction, FIELD(pathCart), FIELD(speed));

protected:
    void EventCheckableOnAchieve() override { SetSpeed(); }

private:
    void SetSpeed() {
        // The speed is assigned, not added, so repeated achievements leave the cart at the same
        // value.
        if (pathCart)
            pathCart->speed = speed;
    }
};

} // namespace Tolbarrows::Game::Environment

namespace Tolbarrows::Game::Environmen {

namespace {

// Returns a reference into the material, so one helper serves both reading and writing. Any name
// other than `_EmissionColor`, a misspelt one included, selects the main colour.
Color& ColorProperty(Material& material, const std::string& name) {
    return name == "_EmissionColor" ? material.emission : material.color;
}

// Compares the squared distance to opaque white over all four channels, which tolerates rounding
// only. One channel off by 0.001 gives 0.000001 and is not white, nor is white at alpha 0.5, which
// gives 0.25.
bool IsWhite(Color color) {
    const float r = color.r - 1, g = color.g - 1, b = color.b - 1, a = color.a - 1;
    return r * r + g * g + b * b + a * a < 1e-10f;
}

} // namespace

Task<> ColorProvider::SetMaterialColor(Ref<Material> material, float changeColorTime, bool mixWithPrevious) {
    Color target = color;
    if (mixWithPrevious) {
        const Color previous = ColorProperty(*material, colorPropertyName);
        // White counts as having no colour to mix with. The provider's colour is then written
        // whole and at once, whatever `changeColorTime` says.
        if (IsWhite(previous)) {
            ColorProperty(*material, colorPropertyName) = color;
            co_return;
        }
        // The target is the channel average. Red (1, 0, 0, 1) over blue (0, 0, 1, 1) gives (0.5,
        // 0, 0.5, 1), and asking for red again then gives (0.75, 0, 0.25, 1), so repeated use
        // draws nearer to the provider's colour.
        target = {(color.r + previous.r) / 2, (color.g + previous.g) / 2, (color.b + previous.b) / 2,
                  (color.a + previous.a) / 2};
    }
    // No tween is made for a zero or negative time. `ChangeColorToMaterialOnAchieveCheckableEvent`
    // takes this way by passing 0.
    if (changeColorTime <= 0) {
        ColorProperty(*material, colorPropertyName) = color;
        co_return;
    }
    // The tween calls its getter and setter after this point, so they capture the material and a
    // copy of the property name instead of reaching into the provider.
    const std::string property = colorPropertyName;
    const Tween tween = Tweens::To<Color>(
        material, [material, property] { return ColorProperty(*material, property); },
        [material, property](Color value) { ColorProperty(*material, property) = value; }, target, changeColorTime);
    co_await Utils::AwaitAsync(tween, ctProvider->GetToken());
}

Task<> FromMeshRendererColorProvider::SetMaterialColor(Ref<Material> material, float changeColorTime,
                                                       bool mixWithPrevious) {
    // The source colour is read afresh at each call and replaces `color`, so the result follows
    // the origin renderer as it looks now. That renderer must be set. The property read here and
    // the one written by the base are chosen separately, so an emission colour can feed a main
    // colour.
    color = ColorProperty(*originColorRenderer->GetMaterial(), originColorPropertyName);
    co_await ColorProvider::SetMaterialColor(material, changeColorTime, mixWithPrevious);
}

} // namespace Tolbarrows::Game::Environmen
