// A returning player's save, written through the save controller into a data folder: the intro done
// and the home island holding objects of every saved kind. The loaded-island checks start from it.
#pragma once
#include <filesystem>

namespace isle::app {

// The coins a returning player owns.
constexpr int RETURNING_COINS = 100;

// Runs in a runtime of its own; false (with a log line) when the save controller or the home island's
// zone table does not come up.
// With `secondIslandOpen` the player is far enough for island 1's world-map entry to open; with
// `offersOpen` far enough for the sale collection and the starter pack.
bool MakeReturningSave(const std::filesystem::path& dataFolder, bool secondIslandOpen = false, bool offersOpen = false);

}  // namespace isle::app
