#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// The video splash of the launcher. A failed video is reported as finished, so a waiter is never left hanging.
class IVideoSplashScreen : public virtual Object {
public:
    Event<> OnSplashStarted;
    Event<> OnSplashFinished;

    virtual void Play() = 0;
};

} // namespace Tolbarrows::Game::Environment
