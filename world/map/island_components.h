// Registers the component types an island scene or a map-object template may name.
#pragma once

namespace isle::world {

void RegisterIslandComponents();

}  // namespace isle::world
