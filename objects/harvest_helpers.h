// What the harvestable objects share: the tap's bounce, a clip, and the first reachable cell next to
// an object's area.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/task.h"
#include "objects/character.h"

namespace isle::objects {

// Scales the object to `scale` over `seconds` and back over as long again.
engine::Task Bounce(engine::Ref<engine::GameObject> body, float scale, float seconds);
void PlaySfx(const std::string& clip);
// Gems that finish a timer with `remaining` seconds left: one per started 300 s, none at 30 s or less.
int SkipPrice(int64_t remaining);
// A timer's panel: the countdown, the gem icon while the finish costs gems, the price or "Free".
void ShowCountdown(engine::GameObject* timeLabel, engine::GameObject* priceLabel, engine::GameObject* gemIcon, int64_t remaining);
// The path to the first cell of the ring around `area` the character can reach; false (and an empty
// path) when it reaches none.
bool FindRingPath(Character& character, const world::GridBound& area, std::vector<Cell>& path);

}  // namespace isle::objects
