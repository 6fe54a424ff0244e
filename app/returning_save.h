// A returning player's save, written through the save controller into a data folder: the intro done
// and the home island holding objects of every saved kind. The loaded-island checks start from it.
#pragma once
#include <filesystem>

namespace isle::app {

// The coins a returning player owns.
constexpr int RETURNING_COINS = 100;
// The fertilizers (t_54) and proteins (t_55) in the bag, for the producers' early finishes.
constexpr int RETURNING_BOOSTS = 3;

// Runs in a runtime of its own; false (with a log line) when the save controller or the home island's
// zone table does not come up.
// With `secondIslandOpen` the player is far enough for island 1's world-map entry to open.
bool MakeReturningSave(const std::filesystem::path& dataFolder, bool secondIslandOpen = false);

}  // namespace isle::app
