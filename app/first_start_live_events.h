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

// The cross-promotion campaigns live in the back-end's memory, so every start takes them, with their
// creatives from the shipped media folder (made by scripts/generate_cross_promotion_creatives.py).
constexpr const char* CROSS_PROMOTION_SEED = "backend/cross_promotion";
constexpr const char* CROSS_PROMOTION_MEDIA = "backend/media";
void SeedCrossPromotion(backend::BackendServer& server, const engine::TextAssets& assets);

}  // namespace isle::app
