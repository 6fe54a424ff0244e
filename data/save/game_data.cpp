// A new player's record.
#include "data/save/game_data.h"

#include <random>

#include "data/save/time_manager_hook.h"
#include "engine/runtime.h"

namespace isle::data {

// The clock is read during construction, so it has to be set before a record is made.
GameData::GameData() : currentLevelStartTime(TimeManagerHook::UnixTimeNow()) {}

void GameData::InitializeRandIndex() {
    if (auto* rt = engine::Runtime::TryCurrent()) {
        InitializeRandIndex([rt] { return rt->random().value(); });
        return;
    }
    std::random_device device;
    std::mt19937 gen(device());
    InitializeRandIndex([&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen); });
}

void GameData::InitializeRandIndex(const std::function<float()>& draw) {
    // Exactly 0 marks an undrawn value, so a later call keeps the first draw; a draw of 0 leaves
    // it undrawn.
    if (randIndex == 0.0f) randIndex = draw();
}

}  // namespace isle::data
