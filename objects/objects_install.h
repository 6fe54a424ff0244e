// The map objects' part of the start-up: the full map objects under the island map's type names, and
// the hooks of lower layers that the characters and the HUD's popups answer.
#pragma once

#include "engine/runtime.h"

namespace isle::objects {

void InstallObjects(engine::Runtime& rt);

}  // namespace isle::objects
