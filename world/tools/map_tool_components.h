// Registers the authoring and upkeep components an island scene may name.
#pragma once

namespace isle::world {

void RegisterMapToolComponents();

}  // namespace isle::world
