// Registers the map objects' and characters' component types; the full mineral and loot take the
// places of the island map's bases under the same type names.
#pragma once

namespace isle::objects {

void RegisterObjectComponents();

}  // namespace isle::objects
