#pragma once

// The engine's core vocabulary. Physics, sound, the canvas and the rest are included by the files that use them.

#include "platform/core/clock.h"
#include "platform/core/completion_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/inject/container.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/designer_event.h"
#include "platform/scene/scenes.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_animation.h"
