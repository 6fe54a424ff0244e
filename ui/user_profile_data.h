// A player's public card as the follow manager keeps it: the follow caches, every lookup, the HUD's
// visitor layout and the profile panel read the same record. Its list form stores the caches as JSON.
#pragma once
#include <string>
#include <vector>

#include "engine/json_record.h"

namespace isle::ui {

struct UserProfileData {
    std::string userId{};
    std::string username{};
    int level = 1;
    std::string avatarId{};  // an avatar picture's number, as digits
    int likes = 0;           // likes received on the player's farm
    std::string accountId{};  // the short public account id
    int decorScore = 0;
    int storyProgress = 0;
    bool hasUnlockedSocial = false;

    UserProfileData() = default;
    UserProfileData(std::string userId_, std::string username_, int level_, std::string avatarId_)
        : userId(std::move(userId_)), username(std::move(username_)), level(level_), avatarId(std::move(avatarId_)) {}
    UserProfileData(std::string userId_, std::string username_, int level_, std::string avatarId_, int likes_)
        : UserProfileData(std::move(userId_), std::move(username_), level_, std::move(avatarId_)) {
        likes = likes_;
    }
    UserProfileData(std::string userId_, std::string username_, int level_, std::string avatarId_, int likes_,
                    std::string accountId_)
        : UserProfileData(std::move(userId_), std::move(username_), level_, std::move(avatarId_), likes_) {
        accountId = std::move(accountId_);
    }
    UserProfileData(std::string userId_, std::string username_, int level_, std::string avatarId_, int likes_,
                    std::string accountId_, int decorScore_, int storyProgress_)
        : UserProfileData(std::move(userId_), std::move(username_), level_, std::move(avatarId_), likes_,
                          std::move(accountId_)) {
        decorScore = decorScore_;
        storyProgress = storyProgress_;
    }
    UserProfileData(std::string userId_, std::string username_, int level_, std::string avatarId_, int likes_,
                    std::string accountId_, int decorScore_, int storyProgress_, bool hasUnlockedSocial_)
        : UserProfileData(std::move(userId_), std::move(username_), level_, std::move(avatarId_), likes_,
                          std::move(accountId_), decorScore_, storyProgress_) {
        hasUnlockedSocial = hasUnlockedSocial_;
    }

    bool operator==(const UserProfileData&) const = default;
};
ISLE_JSON_RECORD(UserProfileData, userId, username, level, avatarId, likes, accountId, decorScore, storyProgress,
                 hasUnlockedSocial)

struct UserProfileDataList {
    std::vector<UserProfileData> users;
};
ISLE_JSON_RECORD(UserProfileDataList, users)

}  // namespace isle::ui
