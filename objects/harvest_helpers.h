// What the harvestable objects share: the tap's bounce, a clip, and the first reachable cell next to
// an object's area.
#pragma once
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/task.h"
#include "objects/character.h"

namespace isle::objects {

// Scales the object to `scale` over `seconds` and back over as long again.
engine::Task Bounce(engine::Ref<engine::GameObject> body, float scale, float seconds);
void PlaySfx(const std::string& clip);
// The path to the first cell of the ring around `area` the character can reach; false (and an empty
// path) when it reaches none.
bool FindRingPath(Character& character, const world::GridBound& area, std::vector<Cell>& path);

}  // namespace isle::objects
