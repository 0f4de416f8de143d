// The engine core in one include: objects, transforms, components, the world and its frame,
// time, the scheduler, the random generator, curves, weak handles and the log.
#pragma once
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
