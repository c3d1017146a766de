#pragma once

#include "platform/services/adverts.h"
#include "prelude.h"

namespace Tolbarrows::Monetization::Ads {

/// Game time rounded to whole seconds, halves to the even one: the pacing clock's unit.
int ClockSecond();

/// The mediation service's adverts of a format; empty while it has not started or does not offer the format.
Ref<IAdvertUnit> MediationUnit(AdvertFormat format);

} // namespace Tolbarrows::Monetization::Ads
