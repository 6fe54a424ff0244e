// The islands of the player's record: lookup, each island's first-open time, play time per session and
// the player's own run of each island's timed event.
#pragma once
#include <memory>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

class DataWrapperMap : public StateWrapper<DataWrapperMap> {
public:
    void Initialize(std::shared_ptr<GameData> data) override;  // also extends mapInitTimeStamps

    static std::shared_ptr<MapState> GetMapById(int id);
    static std::vector<std::shared_ptr<MapState>>* GetAllMaps();

    // Both stamp lists are extended to MaxMap entries of 0 before every read or write.
    static void AddMapInitTimeStampIfNeeded();
    static int GetMapInitTimeStamp(int mapId);
    static void SetMapInitTimeStamp(int mapId, int timeStamp);
    static void AddMapEventTimeEndIfNeeded();
    static int GetMapEventTimeEnd(int mapId);
    static void SetMapEventTimeEnd(int mapId, int timeStamp);

    static void StartIslandSession(int mapId);
    static void UpdateIslandPlayTime(int mapId);
    static int GetIslandTotalPlayTime(int mapId);
    // The first check inside the event's window starts the player's own run of it.
    static bool IsMapEventActive(int mapId);
};

}  // namespace isle::data
