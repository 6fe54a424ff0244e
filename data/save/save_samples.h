// A returning player far into the game and a full island, for the tests and benchmarks that need a
// save as large and varied as a real one.
#pragma once
#include <memory>
#include <string>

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

}  // namespace isle::data::samples
