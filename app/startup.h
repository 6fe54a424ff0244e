// The game's start-up: the built-in first scene and the splash scene with the start-up services.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/runtime.h"

namespace isle::backend {
class BackendServer;
namespace cloud {
class CloudServer;
}
}  // namespace isle::backend

namespace isle::app {

struct StartupOptions {
    bool acceptPrivacy = false;  // headless runs accept the privacy notice for the player
    bool deviceTime = false;     // developer builds only: take the device's clock as server time
    // The root ("http://host:port") of a back-end started apart; the in-process one when empty.
    std::string backendRoot = {};
    // The in-process server's clock, in Unix milliseconds; the system's when empty. A long replay pins
    // its time of day, so that no midnight falls inside it.
    std::function<int64_t()> serverClockUnixMs{};
    // isle-cloud's root when one was started apart; empty: the game starts its own on the data folder.
    std::string cloudRoot{};
    // The account the sign-in providers' stand-ins sign in; empty: one of this device's.
    std::string cloudAccount{};
};

// A server clock that starts at `startUnixMs` and runs on in real time.
std::function<int64_t()> ServerClockFrom(int64_t startUnixMs);

// The start of the UTC day that holds `unixMs`, in Unix milliseconds.
int64_t UtcDayStartMs(int64_t unixMs);

// A server clock that starts today (UTC) at `secondsIntoDay` and runs on in real time.
std::function<int64_t()> ServerClockFromTimeOfDay(int secondsIntoDay);

// "http://host[:port]" or "https://host[:port]", with no path, query or blank: a back-end's root.
bool IsBackendRoot(const std::string& url);

// "HH:MM" as seconds into the day; -1 when it is no such time.
int ParseTimeOfDay(const std::string& text);

// "HH:MM" today (the UTC day of `nowUnixMs`), or "YYYY-MM-DDTHH:MM" on that UTC day, as Unix
// milliseconds; -1 when it is neither. Runs started apart name their day, so that a midnight between
// them cannot turn "later that morning" into the next day's.
int64_t ParseServerStart(const std::string& text, int64_t nowUnixMs);

// Registers component types and scene builders, then loads the first scene.
void StartGame(engine::Runtime& rt, const StartupOptions& options);

// The back-end the game started in-process, or null (one started apart, or none could start).
backend::BackendServer* InProcessBackend(engine::Runtime& rt);

// isle-cloud as the game started it in-process, or null (one started apart, or it could not start).
backend::cloud::CloudServer* InProcessCloud(engine::Runtime& rt);

// Whether the game has a scene of that name (built in or shipped in the content).
bool IsSceneName(const std::string& name);

// "2026-12-29 08:20 UTC".
std::string ServerDate(int64_t unixSeconds);

// One line on where the game is; `detail` adds what the in-process back-end holds of the player.
std::string StatusLine(engine::Runtime& rt, bool detail = false);

// The HUD's counters as its labels show them; empty while there is no HUD.
std::string HudLine();

// The island's id and registry counts once it counts as loaded; empty before.
std::string IslandLoadedLine();

// The quests the island's quest list shows; empty while it shows none.
std::string QuestListLine();

}  // namespace isle::app
