// The frame's part of the start-up: the engine's and the frame's component types, the shared UI
// behaviours, the icon pictures, and the frame's own popups and sound behind the frame's seams.
#pragma once

#include "engine/runtime.h"

namespace isle::frame {

void InstallFrame(engine::Runtime& rt);

}  // namespace isle::frame
