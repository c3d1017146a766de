#pragma once

#include "prelude.h"

namespace Tolbarrows::Monetization::Ads {

/// The timed advert breaks of the Ghost difficulty. `Play` also stops them by itself when the game ends.
class IGhostMode : public virtual Object {
public:
    virtual void Play(CancellationToken token) = 0;
    virtual void Stop() = 0;
};

} // namespace Tolbarrows::Monetization::Ads
