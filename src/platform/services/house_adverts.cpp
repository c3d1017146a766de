/*
 * Plays the engine's own adverts through the mediation interfaces. HouseAdMediation creates one
 * HouseAdvertUnit per offered format when it starts; a unit must be loaded before each show, and a
 * show spends the load. Loading and showing run as detached coroutines that raise the unit's
 * events from a later frame. HouseAdSystem carries what the run shares: the settings, the
 * behaviour, the current advert and the event that announces it.
 */
#include "platform/services/house_adverts.h"

#include "platform/core/clock.h"
#include "platform/core/runtime.h"

#include <fmt/core.h>

#include <map>

namespace Engine {
namespace {

constexpr std::string_view houseCurrency = "USD";
constexpr std::string_view housePrecision = "exact";
constexpr std::string_view rewardLabel = "reward";
constexpr int rewardAmount = 1;

/// What all house adverts share in a run.
class HouseAdSystem final : public System {
public:
    void Step(Phase phase) override {
        if (phase == Phase::Release) {
            onShow.Clear();
            current = nullptr;
            settings = nullptr;
        }
    }

    static HouseAdSystem& Get() { return Runtime::Get<HouseAdSystem>(); }

    HouseAdSettings& Settings() {
        if (!settings) {
            const Ref<HouseAdSettings> project = Project::Settings<HouseAdSettings>();
            settings = project ? Shared<HouseAdSettings>(project.Get()) : MakeShared<HouseAdSettings>();
        }
        return *settings;
    }

    Event<Ref<HouseAdvert>> onShow;
    Shared<HouseAdvert> current;
    HouseAdBehaviour behaviour = HouseAdBehaviour::Normal;

private:
    Shared<HouseAdSettings> settings;
};

} // namespace

std::string AdvertRevenue::ToString() const {
    return fmt::format("{:.6f} {} ({}) at {}", revenue, currency, precision, placement);
}

// Only leaves a request, which Run picks up at its next check; the events of the end come from
// Showing, not from this call. On an advert that is not closable it does nothing.
void HouseAdvert::Close() {
    if (closable)
        closeRequested = true;
}

/// One format of house adverts. Its notifications come in frames after the calls, which run in real time.
class HouseAdvertUnit final : public IAdvertUnit {
public:
    explicit HouseAdvertUnit(AdvertFormat format) : format(format) {}

    AdvertFormat Format() const override { return format; }
    bool IsLoaded() const override { return loaded; }

    void Load() override {
        if (loading || loaded)
            return;
        loading = true;
        Detach(Loading());
    }

    void Show(std::string placement) override {
        // A second show during a running one gets the same error as a show without a load, and
        // keeps what is loaded.
        if (!loaded || showing)
            return Detach(FailOpen());
        // The load is spent at once, so IsLoaded is false before the advert opens; under NeverOpen
        // it is spent as well and no event follows.
        loaded = false;
        if (HouseAdverts::Behaviour() == HouseAdBehaviour::NeverOpen)
            return;
        showing = true;
        Detach(Showing(std::move(placement)));
    }

private:
    Task<> Loading() {
        co_await Wait::NextFrame();
        // Cleared before the events, so that an OnLoadFailed handler can call Load again at once.
        loading = false;
        if (HouseAdverts::Behaviour() == HouseAdBehaviour::NoFill) {
            OnLoadFailed(AdvertError{houseAdNoFill, "No fill"});
            co_return;
        }
        loaded = true;
        OnLoaded();
    }

    Task<> FailOpen() {
        co_await Wait::NextFrame();
        OnOpenFailed(AdvertError{houseAdNotLoaded, "No advert is loaded"});
    }

    Task<> Showing(std::string placement) {
        // Clears `showing` on every way out, an exception included. As it runs when the coroutine
        // ends, `showing` still holds while the handlers of OnClosed run.
        const ScopeGuard done([this] { showing = false; });
        const HouseAdSettings& settings = HouseAdverts::Settings();
        const Shared<HouseAdvert> advert = MakeShared<HouseAdvert>();
        advert->format = format;
        advert->placement = placement;
        // Duration and closable are copied, so a change of the settings during a show affects only
        // later ones.
        advert->duration = settings.duration;
        advert->closable = settings.closable;

        co_await Wait::NextFrame();
        HouseAdSystem::Get().current = advert;
        OnOpened();
        OnRevenuePaid(AdvertRevenue{0, std::string(houseCurrency), std::string(housePrecision), placement});
        HouseAdSystem::Get().onShow(Ref<HouseAdvert>(advert));

        const bool watched = co_await Run(advert);
        // Each unit has its own `showing`, so a unit of another format may have put up its advert
        // meanwhile; that one must stay current.
        if (HouseAdSystem::Get().current == advert)
            HouseAdSystem::Get().current = nullptr;
        advert->OnEnd();
        if (watched && format == AdvertFormat::Rewarded)
            OnRewardEarned(AdvertReward{std::string(rewardLabel), rewardAmount});
        OnClosed();
    }

    /// Answers whether it ran to its end.
    static Task<bool> Run(Shared<HouseAdvert> advert) {
        // A requested close is looked at first, so it wins over an end reached in the same frame
        // and earns no reward. With a duration of 10, CloseEarly ends the show once elapsed
        // reaches 5, and a normal show ends once it reaches 10. Unscaled time keeps the advert
        // running while the game is slowed or paused.
        while (true) {
            if (advert->closeRequested)
                co_return false;
            if (HouseAdverts::Behaviour() == HouseAdBehaviour::CloseEarly && advert->elapsed >= advert->duration / 2)
                co_return false;
            if (advert->elapsed >= advert->duration)
                co_return true;
            co_await Wait::NextFrame();
            advert->elapsed += Time::UnscaledDeltaTime();
        }
    }

    AdvertFormat format;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
};

namespace {

/// Starts in a later frame and offers the formats of the settings.
class HouseAdMediation final : public IAdvertMediation {
public:
    void SetPrivacy(const MediationPrivacy& value) override { privacy = value; }
    const MediationPrivacy& Privacy() const override { return privacy; }

    void Start() override {
        if (starting || started)
            return;
        starting = true;
        Detach(Starting());
    }

    bool IsStarted() const override { return started; }

    Ref<IAdvertUnit> Unit(AdvertFormat format) override {
        const auto found = units.find(format);
        return found == units.end() ? nullptr : Ref<IAdvertUnit>(found->second);
    }

private:
    Task<> Starting() {
        co_await Wait::NextFrame();
        // A format listed twice gets one unit. The units are in place and `started` is set before
        // OnStarted, so its handlers can ask for them.
        for (const AdvertFormat format : HouseAdverts::Settings().formats)
            if (!units.contains(format))
                units.emplace(format, MakeShared<HouseAdvertUnit>(format));
        started = true;
        OnStarted(true, AdvertError{});
    }

    MediationPrivacy privacy;
    bool starting = false;
    bool started = false;
    std::map<AdvertFormat, Shared<HouseAdvertUnit>> units;
};

} // namespace

Shared<IAdvertMediation> HouseAdverts::CreateMediation() {
    return MakeShared<HouseAdMediation>();
}

Event<Ref<HouseAdvert>>& HouseAdverts::OnShow() {
    return HouseAdSystem::Get().onShow;
}

Ref<HouseAdvert> HouseAdverts::Current() {
    return HouseAdSystem::Get().current;
}

HouseAdSettings& HouseAdverts::Settings() {
    return HouseAdSystem::Get().Settings();
}

void HouseAdverts::SetBehaviour(HouseAdBehaviour behaviour) {
    HouseAdSystem::Get().behaviour = behaviour;
}

HouseAdBehaviour HouseAdverts::Behaviour() {
    return HouseAdSystem::Get().behaviour;
}

} // namespace Engine
