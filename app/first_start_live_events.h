// The live events a new player meets: the in-process back-end's database, when the game creates it,
// takes the shipped seed "backend/live_events" (a leaderboard event of each score type and a welcome
// mail), in the format of `isle-backend --seed`.
#pragma once
#include <filesystem>

#include "engine/files.h"

namespace isle::backend {
class BackendServer;
}

namespace isle::app {

constexpr const char* FIRST_START_SEED = "backend/live_events";

// Seeds `server` from the shipped seed; a seed that is missing or refused is logged and changes nothing.
void SeedFirstStartLiveEvents(backend::BackendServer& server, const engine::TextAssets& assets);

}  // namespace isle::app
