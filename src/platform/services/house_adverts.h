#pragma once

#include "platform/scene/asset.h"
#include "platform/services/adverts.h"

namespace Engine {

/// Our own mediation's settings, among the project's settings. Its adverts are the game's own house adverts: they pay
/// nothing, and since they run in real time they also play while the game is paused.
class HouseAdSettings final : public Asset {
public:
    DATA_ASSET(HouseAdSettings, Asset, FIELD(duration), FIELD(closable), FIELD(formats));

    /// Real seconds that an advert runs before it closes by itself.
    float duration = 3;
    /// Whether the player may close one before its end, which forfeits a reward.
    bool closable = true;
    List<AdvertFormat> formats{AdvertFormat::AppOpen, AdvertFormat::Interstitial, AdvertFormat::Rewarded};
};

/// The house advert on show, for the canvas view that draws it: a view subscribes to `HouseAdverts::OnShow` and draws
/// the advert until `OnEnd`. Its close button calls `Close`.
class HouseAdvert final : public virtual Object {
public:
    AdvertFormat Format() const { return format; }
    const std::string& Placement() const { return placement; }
    float Duration() const { return duration; }
    /// Real seconds since it opened.
    float Elapsed() const { return elapsed; }
    float Remaining() const { return std::max(0.0f, duration - elapsed); }
    bool Closable() const { return closable; }
    bool IsRewarded() const { return format == AdvertFormat::Rewarded; }
    /// The player's close. Ignored unless it is closable.
    void Close();

    Event<> OnEnd;

private:
    friend class HouseAdvertUnit;

    AdvertFormat format = AdvertFormat::Interstitial;
    std::string placement;
    float duration = 0;
    float elapsed = 0;
    bool closable = false;
    bool closeRequested = false;
};

/// The errors of the house adverts.
inline constexpr int houseAdNoFill = 204;
inline constexpr int houseAdNotLoaded = 409;

/// What tests make the house adverts do in place of the normal.
ENUM(HouseAdBehaviour, Normal, NoFill, CloseEarly, NeverOpen);

namespace HouseAdverts {

/// The mediation of our own adverts, which sends nothing anywhere.
Shared<IAdvertMediation> CreateMediation();

/// Raised when a house advert opens.
Event<Ref<HouseAdvert>>& OnShow();
/// The advert on show, or an empty handle.
Ref<HouseAdvert> Current();

/// The project's settings, or the defaults; they may be changed.
HouseAdSettings& Settings();
/// No fill fails every load; close early closes each advert halfway as the player would; never open leaves every show
/// unanswered.
void SetBehaviour(HouseAdBehaviour behaviour);
HouseAdBehaviour Behaviour();

} // namespace HouseAdverts

} // namespace Engine
