// Seeding a new in-process back-end with the shipped live events.
#include "app/first_start_live_events.h"

#include "backend/backend_server.h"
#include "engine/log.h"

namespace isle::app {

void SeedFirstStartLiveEvents(backend::BackendServer& server, const engine::TextAssets& assets) {
    const auto seed = assets.Get(FIRST_START_SEED);
    if (!seed) {
        engine::Log::Error("isle", std::string("the back-end's first content ") + FIRST_START_SEED + " is missing");
        return;
    }
    try {
        server.Seed(*seed);
    } catch (const std::exception& e) {
        engine::Log::Error("isle", std::string("the back-end's first content was refused: ") + e.what());
    }
}

}  // namespace isle::app
