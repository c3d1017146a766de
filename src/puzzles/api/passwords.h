#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Puzzles {

/// A puzzle whose solution can be replaced, such as the order of a row of presses.
class IPassword : public virtual Object {
public:
    virtual void SetPassword(List<int> password) = 0;
};

/// What a solved ordered-press puzzle shows. The puzzle awaits it without a token, so it always runs to its end.
class IRightPasswordFeedback : public virtual Object {
public:
    virtual Task<> ShowRightPasswordFeedback(CancellationToken token) = 0;
};

/// What a wrong attempt shows, before the row may be tried again.
class IWrongPasswordFeedback : public virtual Object {
public:
    virtual Task<> ShowWrongPasswordFeedback(CancellationToken token) = 0;
};

} // namespace Tolbarrows::Game::Puzzles
