// What the player-info wrapper reports at a level-up: the cloud service's analytics (`LogLevelUp`,
// `LogReachUserLevel`, the user property "Level") and the SDK facade's `TrackLevel`. Those services
// fill the hooks at start-up (per runtime); an empty hook is skipped.
#pragma once
#include <functional>
#include <string>

namespace isle::data {

struct PlayerInfoAnalytics {
    std::function<void(const std::string& name, const std::string& value)> SetUserProperty;
    std::function<void(int level, int playSeconds)> LogLevelUp;
    std::function<void(int level)> LogReachUserLevel;
    std::function<void(int level)> TrackLevel;

    static PlayerInfoAnalytics& Get();
};

}  // namespace isle::data
