// A new player's record.
#include "data/game_data.h"

#include <random>

#include "data/time_manager_hook.h"

namespace isle::data {

const char* const GameData::FRIEND_ID = "isle_friend_0001";

GameData::GameData() : currentLevelStartTime(TimeManagerHook::UnixTimeNow()) {}

// Seeds a fresh generator from the random device; the lambda runs only if a draw is needed.
void GameData::InitializeRandIndex() {
    std::random_device device;
    std::mt19937 gen(device());
    InitializeRandIndex([&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen); });
}

void GameData::InitializeRandIndex(const std::function<float()>& draw) {
    // Zero marks an index not drawn yet, so an existing value is kept.
    if (randIndex == 0.0f) randIndex = draw();
}

}  // namespace isle::data
