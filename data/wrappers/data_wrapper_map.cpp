// Island list, stamps and play time.
#include "data/wrappers/data_wrapper_map.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "data/config/config_wrapper_map.h"
#include "engine/log.h"
#include "frame/utils.h"

namespace isle::data {
namespace {

// Looks up islands by id, keeps two per-island stamp lists and adds up play time by session. The
// four stamp accessors go through Entry, which grows the list before it checks the id.
// UpdateIslandPlayTime stores the seconds of the running session, while GetIslandTotalPlayTime
// computes the same sum without storing it. IsMapEventActive joins the configured window, the
// player's level and the event stamp, and writes that stamp on the first successful check.
constexpr const char* CLS = "DataWrapperMap";

// Only appends, so a list already longer than MaxMap keeps its extra entries.
void Extend(std::vector<int>& list) {
    int maxMap = ConfigWrapperMap::MaxMap();
    while (static_cast<int>(list.size()) < maxMap) list.push_back(0);
}

// The entry of an island, extended first; null for an id outside the list.
int* Entry(std::vector<int> GameData::*field, int mapId) {
    GameData* data = DataWrapperMap::Data();
    if (!data) return nullptr;
    auto& list = data->*field;
    // Growing before the range check makes every configured id valid even on an empty list.
    Extend(list);
    if (mapId < 0 || mapId >= static_cast<int>(list.size())) {
        engine::Log::Error(CLS, "no island " + std::to_string(mapId) + " in the stamp list");
        return nullptr;
    }
    // Points into the vector, so it must be used before the list can grow again.
    return &list[static_cast<size_t>(mapId)];
}

// Midnight UTC of a day-first date ("1/6/2024") in Unix seconds; none when unreadable.
std::optional<int64_t> DayStart(const std::string& text) {
    frame::DateTime date = frame::Utils::ToDateTime(text, '/');
    if (date == frame::DateTime::MinValue()) return std::nullopt;
    return static_cast<int64_t>(frame::Utils::ConvertToUnixTime(date));
}

// A loaded play time is not bounded; adding a session saturates instead of overflowing.
int PlusSession(int total, int seconds) {
    // The sum is formed in 64 bits, because INT_MAX - 10 plus 600 would overflow an int before the
    // cap applied.
    return static_cast<int>(std::min<int64_t>(int64_t{total} + seconds, INT_MAX));
}

}  // namespace

void DataWrapperMap::Initialize(std::shared_ptr<GameData> gameDataIn) {
    StateWrapper::Initialize(std::move(gameDataIn));
    AddMapInitTimeStampIfNeeded();
}

std::shared_ptr<MapState> DataWrapperMap::GetMapById(int id) {
    GameData* data = Data();
    if (!data) return nullptr;
    // Matches the id field, not the position; empty slots are skipped and the first match wins.
    for (auto& m : data->maps)
        if (m && m->id == id) return m;
    return nullptr;
}

std::vector<std::shared_ptr<MapState>>* DataWrapperMap::GetAllMaps() {
    GameData* data = Data();
    return data ? &data->maps : nullptr;
}

void DataWrapperMap::AddMapInitTimeStampIfNeeded() {
    if (GameData* data = Data()) Extend(data->mapInitTimeStamps);
}
void DataWrapperMap::AddMapEventTimeEndIfNeeded() {
    if (GameData* data = Data()) Extend(data->mapEventTimeEnd);
}

int DataWrapperMap::GetMapInitTimeStamp(int mapId) {
    int* e = Entry(&GameData::mapInitTimeStamps, mapId);
    return e ? *e : 0;
}
void DataWrapperMap::SetMapInitTimeStamp(int mapId, int timeStamp) {
    if (int* e = Entry(&GameData::mapInitTimeStamps, mapId)) *e = timeStamp;
}
int DataWrapperMap::GetMapEventTimeEnd(int mapId) {
    int* e = Entry(&GameData::mapEventTimeEnd, mapId);
    return e ? *e : 0;
}
void DataWrapperMap::SetMapEventTimeEnd(int mapId, int timeStamp) {
    if (int* e = Entry(&GameData::mapEventTimeEnd, mapId)) *e = timeStamp;
}

void DataWrapperMap::StartIslandSession(int mapId) {
    // Overwrites a running start without booking it; call UpdateIslandPlayTime first to keep those
    // seconds.
    if (auto map = GetMapById(mapId)) map->currentSessionStartTime = wrapper::Now();
}

void DataWrapperMap::UpdateIslandPlayTime(int mapId) {
    auto map = GetMapById(mapId);
    if (!map) return;
    int now = wrapper::Now();
    // A start of 0 means no session, and one at or after now adds nothing. Start 400, now 1000 and
    // total 100 give 700.
    if (map->currentSessionStartTime > 0 && map->currentSessionStartTime < now) {
        map->totalPlayTime = PlusSession(map->totalPlayTime, now - map->currentSessionStartTime);
        // Moving the start forward keeps the booked seconds from being counted again by the next
        // update.
        map->currentSessionStartTime = now;
    }
}

int DataWrapperMap::GetIslandTotalPlayTime(int mapId) {
    auto map = GetMapById(mapId);
    if (!map) return 0;
    int now = wrapper::Now();
    if (map->currentSessionStartTime > 0 && map->currentSessionStartTime < now)
        return PlusSession(map->totalPlayTime, now - map->currentSessionStartTime);
    return map->totalPlayTime;
}

bool DataWrapperMap::IsMapEventActive(int mapId) {
    const MapEventData* event = ConfigWrapperMap::GetMapEventDataById(mapId);
    if (!event) return false;
    auto start = DayStart(event->timeStart), end = DayStart(event->timeEnd);
    if (!start || !end) {
        engine::Log::Error(CLS, "island " + std::to_string(mapId) + " has an unreadable event window \"" +
                                    event->timeStart + "\" to \"" + event->timeEnd + "\"");
        return false;
    }
    int64_t now = wrapper::Now();
    // The end is exclusive: an end of "30/6/2024" closes the window as that day begins.
    if (now < *start || now >= *end) return false;
    const MapData* map = ConfigWrapperMap::GetMapDataById(mapId);
    // Tested before the stamp is written, so a player below the level does not use up the run.
    if (map && wrapper::Level() < map->unlockLevel) return false;
    int playerEnd = GetMapEventTimeEnd(mapId);
    // A stored end is never renewed here, so a finished run stays finished.
    if (playerEnd != 0) return now < playerEnd;
    SetMapEventTimeEnd(mapId, static_cast<int>(now + static_cast<int64_t>(event->timeActive) * 86400));
    return true;
}

}  // namespace isle::data
