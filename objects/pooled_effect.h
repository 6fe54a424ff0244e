// A particle effect from the object pool, shown at a point and returned after its main duration.
#pragma once
#include <string>

#include "engine/math.h"

namespace isle::objects {

void SpawnPooledEffect(const std::string& templateName, engine::Vec3 worldPosition);

}  // namespace isle::objects
