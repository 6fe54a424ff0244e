// A player's public profile as every social screen and lookup sees it, and its list form that the
// follow caches keep in the preference store.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/json_record.h"

namespace isle::social {

struct UserProfileData {
    std::string userId;
    std::string username;
    int level = 1;
    std::string avatarId;
    int likes = 0;
    std::string accountId;
    int decorScore = 0;
    int storyProgress = 0;
    bool hasUnlockedSocial = false;

    UserProfileData() = default;
    UserProfileData(std::string userId, std::string username, int level, std::string avatarId, int likes = 0,
                    std::string accountId = {}, int decorScore = 0, int storyProgress = 0,
                    bool hasUnlockedSocial = false)
        : userId(std::move(userId)),
          username(std::move(username)),
          level(level),
          avatarId(std::move(avatarId)),
          likes(likes),
          accountId(std::move(accountId)),
          decorScore(decorScore),
          storyProgress(storyProgress),
          hasUnlockedSocial(hasUnlockedSocial) {}
};
ISLE_JSON_RECORD(UserProfileData, userId, username, level, avatarId, likes, accountId, decorScore, storyProgress,
                 hasUnlockedSocial)

struct UserProfileDataList {
    std::vector<UserProfileData> users;
};
ISLE_JSON_RECORD(UserProfileDataList, users)

}  // namespace isle::social
