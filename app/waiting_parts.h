// The parts of the game that are not built yet, as the started game sees them: each is named while
// every seam through which the game would reach it is still unset, so the list shrinks by itself as
// parts are joined.
#pragma once
#include <string>
#include <vector>

namespace isle::app {

// In a fixed order; call once the start-up has run (the island's seams are filled with its scene).
std::vector<std::string> PartsNotBuilt();

}  // namespace isle::app
