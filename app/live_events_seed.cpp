// Seeding the in-process back-end's database of a data folder.
#include "app/live_events_seed.h"

#include <nlohmann/json.hpp>

#include "backend/backend_server.h"
#include "engine/log.h"

namespace isle::app {
namespace {
// Builds a JSON seed with one running ranking event and two mails, and loads it into a back-end
// database inside a data folder. The seed text comes first and can be changed by the caller; the
// seeding step then opens a short-lived server on the database file, feeds it the text and adds
// three rival players with scores. Times are 100-nanosecond ticks counted from year 1.
constexpr int64_t YEAR_2030_TICKS = 640'290'528'000'000'000;  // 2030-01-01 00:00 UTC
constexpr int64_t YEAR_2026_TICKS = 639'028'224'000'000'000;  // 2026-01-01 00:00 UTC
}  // namespace

std::string LiveEventsSeed() {
    nlohmann::json seed;
    // Claiming stays open a week past the end: 864'000'000'000 ticks make one day. A topRange is
    // first|last place, so "2|3" pays both second and third.
    seed["seasonEvents"] = nlohmann::json::array({{{"id", SEEDED_EVENT_ID},
                                                   {"scoreType", "energyScore"},
                                                   {"eventType", 1},
                                                   {"endTime", YEAR_2030_TICKS},
                                                   {"endClaimTime", YEAR_2030_TICKS + 7 * 864'000'000'000},
                                                   {"rewards", nlohmann::json::array({{{"topRange", "1|1"}, {"reward", "ss_001,100"}},
                                                                                      {{"topRange", "2|3"}, {"reward", "ss_001,50"}},
                                                                                      {{"topRange", "4|200"}, {"reward", "ss_003,100"}}})}}});
    // The reward is JSON text inside the JSON, hence the inner dump. Items and amounts pair by
    // position: ss_001 gets 50, ss_003 gets 200.
    const std::string gift = nlohmann::json{{"items", {"ss_001", "ss_003"}},
                                            {"amounts", {SEEDED_GIFT_GEMS, SEEDED_GIFT_COINS}}}.dump();
    seed["mails"] = nlohmann::json::array(
        {{{"id", SEEDED_GIFT_MAIL}, {"title", "A gift from the island"}, {"body", "Thank you for playing!"},
          {"type", 2}, {"reward", gift}, {"createdAt", YEAR_2026_TICKS}},
         {{"id", SEEDED_NOTE_MAIL}, {"title", "Welcome"}, {"body", "The energy ranking runs this week."},
          {"type", 1}, {"createdAt", YEAR_2026_TICKS}}});
    return seed.dump();
}

bool SeedLiveEvents(const std::filesystem::path& dataFolder, const std::string& seed) {
    try {
        std::filesystem::create_directories(dataFolder);
        backend::BackendOptions options;
        options.databasePath = (dataFolder / "backend.db").string();
        // Lives only inside the try block, so it is destroyed before the function returns.
        backend::BackendServer server(options);
        server.Seed(seed);
        auto& boards = server.Leaderboards();
        const std::pair<const char*, int64_t> others[] = {{"Marina", 900}, {"Tobias", 450}, {"Ilse", 120}};
        std::vector<std::pair<std::string, int64_t>> scores;
        for (const auto& [name, score] : others) {
            // Profile and score must share this id, for example "player_Marina", for the board to
            // show the name beside the score.
            const std::string id = std::string("player_") + name;
            boards.SetPlayerProfile(id, name, "2");
            scores.emplace_back(id, score);
        }
        // Runs whatever the seed holds, so a seed with only mails still gets scores under this
        // event id.
        boards.PutSeasonScores(SEEDED_EVENT_ID, scores, YEAR_2026_TICKS);
        return true;
    } catch (const std::exception& e) {
        // A folder that cannot be created also ends here, so the caller gets false instead of an
        // exception.
        engine::Log::Error("isle", std::string("the back-end's database could not be seeded: ") + e.what());
        return false;
    }
}

}  // namespace isle::app
