#pragma once
// The public header of the engine core: objects, transforms, components and behaviours,
// named operations, routines, time, scenes and the engine context.

#include "engine/core/alpha.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "engine/core/object.h"
#include "engine/core/pose_hash.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/report.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
