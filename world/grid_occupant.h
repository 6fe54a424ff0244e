// What stands on a cell: the grids hold scene objects by reference only and read nothing but the name.
#pragma once
#include "engine/game_object.h"

namespace isle::world {

using GridOccupant = engine::GameObject;

}  // namespace isle::world
