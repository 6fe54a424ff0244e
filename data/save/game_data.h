// The root of the player's saved state. The islands are held here in memory but saved in files
// of their own; the follow relations are rebuilt after reading and never saved. A C++ copy shares
// the islands; an independent copy goes through JSON text, as the cloud and visit swaps do.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/config_quest_data.h"
#include "data/save/count_object.h"
#include "data/save/map_state.h"
#include "data/save/player_states.h"
#include "data/save/store_object.h"
#include "engine/json_record.h"
#include "frame/constants.h"

namespace isle::data {

struct GameData {
    int level = 1;
    int exp = 0;
    std::string username;
    std::string avatarId = "1";
    std::string accountId;
    float randIndex = 0;
    int decorScore = 0;
    int storyProgress = 0;
    int whaleVisitCount = frame::Constants::Value::WHALE_VISIT_COUNT;
    int whaleLastResetDay = 0;
    bool hasUnlockedSocial = false;
    std::vector<std::string> followingIds{frame::Constants::SpecialID::FRIEND_ID};
    std::vector<std::string> followerIds{frame::Constants::SpecialID::FRIEND_ID};
    std::unordered_map<std::string, RelationshipData> relationships;  // not saved
    int energyAddTimeStamp = 0;
    int currentLevelStartTime = 0;  // now, at construction
    int currentLevelPlayTime = 0;
    std::vector<int> unlockCharacter{0, 1, 2, 4};
    std::vector<std::shared_ptr<MapState>> maps;
    std::vector<CountObject> inventory{CountObject("ss_000", 50)};
    std::vector<StoreObject> storage;
    std::vector<std::string> fishs;
    std::vector<std::string> tutorials;
    std::vector<std::string> iapPackBought;
    std::vector<std::string> dialogs;
    std::vector<std::string> questsCompleted;
    std::vector<int> passiveTutorialCompleted;
    bool isPlayingTutorial = false;
    PiggyBankState piggyBankState;
    PiggyBankState energyBankState;
    WishingTreeState wishingTreeState;
    int totalPlayTime = 0;  // minutes
    std::vector<int> dayPlayed;
    int firstDayTimeStamp = 0;
    int mapDataCount = 1;
    QuestData randomQuest;
    DailyQuestState dailyQuestState;
    std::vector<CountObject> dailyQuestCompleted;
    std::vector<int> hasReplaceCloudZone;
    std::vector<int> growthPackClaim;
    std::vector<SideQuestState> sideQuestStates;
    std::vector<int> mapInitTimeStamps;
    std::vector<int> mapEventTimeEnd;
    std::vector<EventState> activeEvents;
    EventPassState eventPassState;
    CardCollectionState cardCollectionState;
    bool hasCheat = false;
    // Store transaction ids of the purchases granted, so a receipt delivered again is never paid twice.
    std::vector<std::string> iapTransactionIds;
    std::vector<MailGiftState> mailGifts;

    GameData();  // a new player

    // Draws randIndex in [0, 1] when it is exactly 0, from the runtime's random source by default.
    void InitializeRandIndex();
    void InitializeRandIndex(const std::function<float()>& draw);
};
ISLE_JSON_RECORD(GameData, level, exp, username, avatarId, accountId, randIndex, decorScore, storyProgress,
                 whaleVisitCount, whaleLastResetDay, hasUnlockedSocial, followingIds, followerIds,
                 energyAddTimeStamp, currentLevelStartTime, currentLevelPlayTime, unlockCharacter, maps, inventory,
                 storage, fishs, tutorials, iapPackBought, dialogs, questsCompleted, passiveTutorialCompleted,
                 isPlayingTutorial, piggyBankState, energyBankState, wishingTreeState, totalPlayTime, dayPlayed,
                 firstDayTimeStamp, mapDataCount, randomQuest, dailyQuestState, dailyQuestCompleted,
                 hasReplaceCloudZone, growthPackClaim, sideQuestStates, mapInitTimeStamps, mapEventTimeEnd,
                 activeEvents, eventPassState, cardCollectionState, hasCheat, iapTransactionIds, mailGifts)

}  // namespace isle::data
