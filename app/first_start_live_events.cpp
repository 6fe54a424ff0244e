// Seeding the in-process back-end with the shipped live events and cross-promotion campaigns.
#include "app/first_start_live_events.h"

#include "backend/backend_server.h"
#include "engine/log.h"

namespace isle::app {

namespace {
// Neither failure reaches the caller: a missing text returns early and a refused one is caught,
// each with an error line naming the key, so the game's start carries on without that content.
void SeedFrom(backend::BackendServer& server, const engine::TextAssets& assets, const char* key) {
    const auto seed = assets.Get(key);
    if (!seed) {
        engine::Log::Error("isle", std::string("the back-end's content ") + key + " is missing");
        return;
    }
    try {
        // Seed reports a refusal by throwing; anything not derived from std::exception would still
        // pass through to the caller.
        server.Seed(*seed);
    } catch (const std::exception& e) {
        engine::Log::Error("isle", std::string("the back-end's content ") + key + " was refused: " + e.what());
    }
}
}  // namespace

void SeedFirstStartLiveEvents(backend::BackendServer& server, const engine::TextAssets& assets) {
    SeedFrom(server, assets, FIRST_START_SEED);
}

void SeedCrossPromotion(backend::BackendServer& server, const engine::TextAssets& assets) {
    SeedFrom(server, assets, CROSS_PROMOTION_SEED);
}

}  // namespace isle::app
