#pragma once

#include "platform/core/enum.h"

namespace Engine {

/// The shape of a motion over its time. `Unset` stands for the default, `OutQuad`.
ENUM(Ease, Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
     InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
     InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce);

/// Maps 0 to 0 and 1 to 1; the elastic and back eases overshoot in between.
float Evaluate(Ease ease, float t);

} // namespace Engine
