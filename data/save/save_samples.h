// A returning player far into the game and a full island, for the tests and benchmarks that need a
// save as large and varied as a real one.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/save/game_data.h"
#include "data/save/map_state.h"

namespace isle::data::samples {

inline GameData RichPlayer() {
    GameData d;
    d.level = 12;
    d.exp = 3456;
    d.username = "Mai \xF0\x9F\x8C\xB4 \xC3\xA9t\xC3\xA9";
    d.randIndex = 0.1f;
    d.currentLevelStartTime = 0;
    d.tutorials = {"tt0_1_1", "tt0_1_7", "tt1_2_3"};
    d.questsCompleted = {"q_0_1", "q_0_2", "q_0_3"};
    d.dialogs = {"dl_1", "dl_2"};
    d.inventory = {CountObject("ss_000", 50), CountObject("ss_001", 120), CountObject("m_004", 7)};
    d.followingIds.push_back("u_42");
    d.dayPlayed = {1, 2, 3};
    d.totalPlayTime = 900;
    return d;
}

// An island with `scale` times a few hundred objects of each saved kind.
inline MapState FullIsland(int id, int scale) {
    MapState m;
    m.id = id;
    m.totalPlayTime = 4321;
    auto bridge = std::make_shared<BridgeState>("br_" + std::to_string(id) + "_0");
    bridge->isUnlocked = true;
    m.bridgeStates.push_back(bridge);
    const int n = 250 * scale;
    for (int i = 0; i < n; ++i) {
        auto r = std::make_shared<ResourceState>(Vector2IntSerializable(i % 200, i / 200));
        r->id = "r_0" + std::to_string(10 + i % 3);
        m.resourceStates.push_back(r);
        m.treeStates.push_back(std::make_shared<TreeState>("p_tree", Vector2IntSerializable(i, -i), i));
        m.cloudStates.push_back(std::make_shared<CloudState>("c", Vector2IntSerializable(-i, i), i % 2 == 0));
        auto b = std::make_shared<BuildingState>("b_0_" + std::to_string(i), Vector2IntSerializable(i, i));
        b->level = 3;
        b->upgradeCompleted = {1, 2, 3};
        m.buildingStates.push_back(b);
        m.decoration.push_back(std::make_shared<DecorationState>("d_fence", Vector2IntSerializable(i, 2 * i),
                                                                 "d_fence_" + std::to_string(i), i % 3 == 0, 1));
    }
    for (int i = 0; i < 100 * scale; ++i)
        m.achievement.push_back(std::make_shared<AchievementState>(AchievementState{i % 12, "m_" + std::to_string(i), i}));
    return m;
}

// A returning player with one entry, its values set, in each of the player file's lists.
inline GameData EveryListPlayer(int exp) {
    GameData d = RichPlayer();
    d.exp = exp;
    d.storage.emplace_back("d_fence", 2).AddID("d_fence_001");
    d.dailyQuestState.activeQuests.emplace_back("dq_01").progress = 2;
    d.dailyQuestCompleted = {CountObject("dq_02", 1)};
    auto& side = d.sideQuestStates.emplace_back();
    side.rewardReceived = {1};
    side.quests.emplace_back("sq_0_1").progress = 1;
    auto& event = d.activeEvents.emplace_back();
    event.id = "ev_01";
    event.scoreType = "coin";
    event.score = 30;
    event.rewardsClaimed = {1};
    d.eventPassState.activeDailyQuests.emplace_back("epd_01").requirementID = "m_01";
    d.eventPassState.activeWeeklyQuests.emplace_back("epw_01").requirementID = "m_02";
    d.cardCollectionState.cards.Set("c_01", CardState("c_01"));
    d.cardCollectionState.setProgress.Set("cs_01", SetProgressState("cs_01"));
    return d;
}

// An island with one entry, its values set, in each of its lists.
inline MapState EveryListIsland(int id, int totalPlayTime) {
    MapState m;
    m.id = id;
    m.totalPlayTime = totalPlayTime;
    m.mineralAdsInitTimeStamp = {CountObject("r_ads", 1767225600)};
    auto bridge = std::make_shared<BridgeState>("br_" + std::to_string(id) + "_0");
    bridge->isUnlocked = true;
    bridge->upgradeCompleted = {1};
    m.bridgeStates.push_back(bridge);
    auto building = std::make_shared<BuildingState>("b_0_1", Vector2IntSerializable(3, 4));
    building->level = 2;
    building->upgradeCompleted = {1, 2};
    building->cookingStates = {CookingState{5, 1767225000}};
    m.buildingStates.push_back(building);
    m.toolStates.push_back(std::make_shared<ToolState>("t_41", "b_0_2"));
    auto rock = std::make_shared<ResourceState>(Vector2IntSerializable(5, 5));
    rock->id = "r_010";
    m.resourceStates.push_back(rock);
    m.animalStates.push_back(std::make_shared<AnimalState>("a_pig", Vector2IntSerializable(6, 6)));
    m.treeStates.push_back(std::make_shared<TreeState>("p_tree", Vector2IntSerializable(7, 7), 2));
    auto plot = std::make_shared<FarmState>(0, Vector2IntSerializable(8, 8));
    plot->plantId = "c_wheat";
    m.farmStates.push_back(plot);
    auto quest = std::make_shared<QuestState>();
    quest->mapId = id;
    quest->id = "q_0_01";
    quest->progress = 1;
    m.questStates.push_back(quest);
    m.questsCompleted = {"q_0_00"};
    auto board = std::make_shared<OrderSourceState>(
        "b_0_3", std::vector<OrderState>{OrderState("o_0", {CountObject("m_01", 2)}, 0)});
    board->claimed = {"o_9"};
    board->rewards = {CountObject("ss_001", 5)};
    m.orderSources.push_back(board);
    m.loots.push_back(std::make_shared<LootState>("l_01", std::vector<CountObject>{CountObject("ss_001", 3)},
                                                  Vector2IntSerializable(9, 9)));
    m.clouds.push_back(std::make_shared<CloudState>("c_old", Vector2IntSerializable(12, 12), true));
    m.cloudStates.push_back(std::make_shared<CloudState>("c_01", Vector2IntSerializable(10, 10), true));
    m.achievement.push_back(std::make_shared<AchievementState>(AchievementState{1, "m_01", 4}));
    m.decoration.push_back(std::make_shared<DecorationState>("d_fence", Vector2IntSerializable(11, 11),
                                                             "d_fence_001", true, 1));
    return m;
}

// One way a list entry of a saved text was damaged: a key removed, a key's name damaged ("count" ->
// "coun|"), the text of a key emptied, or the whole entry emptied.
struct EntryDamage {
    enum Kind { Removed, Renamed, Emptied, EmptyEntry };
    Kind kind = Removed;
    std::string entry;  // JSON pointer of the entry, "/buildingStates/0"
    std::string key;    // for all but EmptyEntry
    std::string list;   // the key of the list that holds the entry
    std::string Name() const {
        const char* const KIND[] = {"removed", "renamed", "emptied", "empty entry"};
        return entry + (key.empty() ? "" : " \"" + key + "\"") + " " + KIND[kind];
    }
    nlohmann::ordered_json Apply(nlohmann::ordered_json doc) const {
        auto& at = doc[nlohmann::ordered_json::json_pointer(entry)];
        if (kind == EmptyEntry) {
            at = nlohmann::ordered_json::object();
            return doc;
        }
        if (kind == Emptied) {
            at[key] = "";
            return doc;
        }
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (auto& [k, v] : at.items())
            if (k != key) out[k] = v;
            else if (kind == Renamed) out[k.substr(0, k.size() - 1) + "|"] = v;
        at = std::move(out);
        return doc;
    }
};

// Every damage of the first entry of every list in `doc` (and of the records inside it): each key
// removed and renamed, each non-empty text key emptied, the entry emptied.
inline void EntryDamages(const nlohmann::ordered_json& doc, std::vector<EntryDamage>& out, const std::string& at = "",
                         const std::string& list = "", bool inEntry = false) {
    if (doc.is_array()) {
        if (!doc.empty() && doc[0].is_object()) {
            out.push_back({EntryDamage::EmptyEntry, at + "/0", "", list});
            EntryDamages(doc[0], out, at + "/0", list, true);
        }
        return;
    }
    if (!doc.is_object()) return;
    for (const auto& [key, value] : doc.items()) {
        if (inEntry) {
            out.push_back({EntryDamage::Removed, at, key, list});
            out.push_back({EntryDamage::Renamed, at, key, list});
            if (value.is_string() && !value.get_ref<const std::string&>().empty())
                out.push_back({EntryDamage::Emptied, at, key, list});
        }
        EntryDamages(value, out, at + "/" + key, value.is_array() ? key : list, inEntry);
    }
}

}  // namespace isle::data::samples
