// A player's public card as the follow manager loads it: the HUD's visitor layout and the profile
// panel read the same record.
#pragma once
#include <string>

namespace isle::ui {

struct UserProfileData {
    std::string userId{}, username{}, avatarId{};
    int level = 0, likes = 0, storyProgress = 0, decorScore = 0;
    bool hasUnlockedSocial = false;
};

}  // namespace isle::ui
