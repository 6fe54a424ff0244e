// Player names as they may be stored and shown: typed or another player's, a name goes through Clean
// before it is charged, stored or drawn, so it cannot break the "|"-separated records or inject text
// markup into a label.
#pragma once
#include <string>

namespace isle::ui {

struct PlayerName {
    static constexpr size_t MAX_LENGTH = 20;  // in characters

    // Without "|", "<", ">" and control characters, trimmed of blanks, at most MAX_LENGTH characters.
    static std::string Clean(const std::string& raw);
};

}  // namespace isle::ui
