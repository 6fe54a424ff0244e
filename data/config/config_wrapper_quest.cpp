// Quest tables.
#include "data/config/config_wrapper_quest.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
// Loads main, daily, side and random quests and serves them through static getters. Main quests
// are built from the shipped island tables, with rows of a matching id taken from the remote table
// instead. The id maps point into the row vectors and are therefore filled last.
const std::vector<QuestData> NO_QUESTS;
const std::vector<DailyQuestData> NO_DAILY;
}  // namespace

void ConfigWrapperQuest::LoadConfig(const ConfigSource& source) {
    SetInstance();
    questDatas.clear();
    sideQuestDatas.clear();
    dailyQuestDatas = LoadTable<DailyQuestData>(source, "ConfigDailyQuests");

    randomQuestDatas = {};
    if (!ReadObjectWithFallback(source, "ConfigRandomQuest", "Config/ConfigRandomQuest", randomQuestDatas))
        randomQuestDatas = {};

    bool remoteOk = false;
    auto remoteRows = ReadTableArray<QuestData>(source.GetRemoteQuestData(), "remote value \"remote_quest_data\"",
                                                &remoteOk);
    if (!remoteOk) engine::Log::Error(CONFIG_LOG, "remote value \"remote_quest_data\" skipped; the shipped quests stay");
    // Points into remoteRows, which must stay unchanged until the island loop ends. If an id
    // repeats, its last row wins.
    std::unordered_map<std::string, const QuestData*> remote;
    for (const QuestData& q : remoteRows) remote[q.id] = &q;

    for (int n : QUEST_MAPS) {
        std::string key = "ConfigQuests_" + std::to_string(n);
        auto text = source.GetConfigDataText(key);
        if (!text) {
            engine::Log::Warn(CONFIG_LOG, "table \"Config/" + key + "\" is missing; island " + std::to_string(n) +
                                              " has no main quests");
            continue;
        }
        for (QuestData& row : ReadTableArray<QuestData>(*text, "table \"Config/" + key + "\"")) {
            auto it = remote.find(row.id);
            // A remote row takes the shipped row's position, so quest order is kept. Remote ids
            // that match no shipped row are never added.
            questDatas.push_back(it == remote.end() ? std::move(row) : *it->second);
        }
    }

    for (int n : SIDE_QUEST_MAPS) {
        // Islands without a side quest ship no asset; that is not a fault.
        std::string key = std::to_string(n);
        // A fresh object for each island, so nothing carries over from the previous read.
        SideQuestMapData side;
        if (ReadObjectWithFallback(source, "side_quest_" + key, "SideQuest/side_quest_" + key, side, false))
            sideQuestDatas.push_back(std::move(side));
    }

    quests.clear();
    // Must wait until questDatas is complete, because a growing vector moves its rows and would
    // leave these pointers dangling. They are non-const so that callers can edit a row.
    for (QuestData& q : questDatas) quests[q.id] = &q;
    dailyQuests.clear();
    for (const DailyQuestData& d : dailyQuestDatas) dailyQuests[d.id] = &d;
}

QuestData* ConfigWrapperQuest::GetQuestData(const std::string& id) {
    if (!Instance()) return nullptr;
    auto it = Instance()->quests.find(id);
    // Edits made through this pointer also show in GetAllQuest, and last until the next load
    // rebuilds the rows.
    return it == Instance()->quests.end() ? nullptr : it->second;
}

const std::vector<QuestData>& ConfigWrapperQuest::GetAllQuest() {
    if (!Instance()) return NO_QUESTS;
    return Instance()->questDatas;
}

const DailyQuestData* ConfigWrapperQuest::GetDailyQuestData(const std::string& id) {
    if (!Instance()) return nullptr;
    auto it = Instance()->dailyQuests.find(id);
    return it == Instance()->dailyQuests.end() ? nullptr : it->second;
}

const std::vector<DailyQuestData>& ConfigWrapperQuest::GetAllDailyQuest() {
    return Instance() ? Instance()->dailyQuestDatas : NO_DAILY;
}

const SideQuestMapData* ConfigWrapperQuest::GetSideQuestData(int mapId) {
    if (!Instance()) return nullptr;
    // A scan is enough here, since at most one entry per side-quest island is loaded.
    for (const SideQuestMapData& s : Instance()->sideQuestDatas)
        if (s.mapId == mapId) return &s;
    return nullptr;
}

const RandomQuestData* ConfigWrapperQuest::GetRandomQuestData() {
    // Null only without an instance; after a failed read the pointer leads to default settings.
    return Instance() ? &Instance()->randomQuestDatas : nullptr;
}

}  // namespace isle::data
