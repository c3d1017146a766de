#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Data {

/// One set of an enemy's statistics, written by designers per difficulty. The game reads the speeds, the sight angle
/// and the hearing distance; the other values are kept only. All are 0 or false when made.
struct EnemyStatsData {
    float speed = 0;
    float runSpeed = 0;
    float crouchSlowSpeed = 0;
    float crouchFastSpeed = 0;
    /// Metres.
    float hearNoiseDistance = 0;
    float changeLocationDuration = 0;
    bool canCrouch = false;
    float dizzyDuration = 0;
    float deadDuration = 0;
    /// Degrees.
    float seeAngle = 0;
    float difficultyLevel = 0;

    RECORD(FIELD(speed), FIELD(runSpeed), FIELD(crouchSlowSpeed), FIELD(crouchFastSpeed), FIELD(hearNoiseDistance),
           FIELD(changeLocationDuration), FIELD(canCrouch), FIELD(dizzyDuration), FIELD(deadDuration), FIELD(seeAngle),
           FIELD(difficultyLevel));
};

} // namespace Tolbarrows::Game::Data
