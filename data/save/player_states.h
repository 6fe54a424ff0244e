// Saved state records held by the player's GameData: offers, quest boards, events, the event pass,
// the card collection, and the (unsaved) follow relations.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/save/count_object.h"
#include "data/save/ordered_dict.h"
#include "data/save/saved_keys.h"
#include "engine/json_record.h"

namespace isle::data {

// A plain record whose member initialisers are the state of a player with nothing saved yet; both
// timestamps start at 0.
struct PiggyBankState {
    int target = 0;
    int progress = 0;
    bool hasShowTut = false;
    int fullTimeStamp = 0;
    int hideTimeStamp = 0;
};
// The names listed here are the saved keys, written in this order. A member left out of the list
// is not saved, and renaming one cuts it off from text already written under the old name.
ISLE_JSON_RECORD(PiggyBankState, target, progress, hasShowTut, fullTimeStamp, hideTimeStamp)

struct WishingTreeState {
    bool hasShowTut = false;
    int initTimeStamp = 0;
    bool hasWatchAds = false;
};
ISLE_JSON_RECORD(WishingTreeState, hasShowTut, initTimeStamp, hasWatchAds)

struct DailyQuestElementState {
    std::string id;
    int progress = 0;
    bool hasReceiveReward = false;
    DailyQuestElementState() = default;
    // Sets the id alone; progress starts at 0 and the reward unclaimed. Being explicit, it keeps a
    // bare string from turning into a quest by accident.
    explicit DailyQuestElementState(std::string id_) : id(std::move(id_)) {}
};
ISLE_JSON_RECORD(DailyQuestElementState, id, progress, hasReceiveReward)

struct DailyQuestState {
    int timeStampInit = 0;
    // Belongs to the board as a whole and is separate from the flag of the same name in each
    // quest.
    bool hasReceiveReward = false;
    // Quests are held by value, so copying the board copies them, and a pointer to one is invalid
    // once the vector reallocates.
    std::vector<DailyQuestElementState> activeQuests;
};
ISLE_JSON_RECORD(DailyQuestState, timeStampInit, hasReceiveReward, activeQuests)

struct SideQuestElementState {
    std::string id;
    int progress = 0;
    bool hasReceiveReward = false;
    SideQuestElementState() = default;
    explicit SideQuestElementState(std::string id_) : id(std::move(id_)) {}
};
ISLE_JSON_RECORD(SideQuestElementState, id, progress, hasReceiveReward)

struct SideQuestState {
    int mapId = 0;
    int initTimeStamp = 0;
    int currentPoint = 0;
    int progress = 0;
    // Starts at 1 while points and progress start at 0, so it cannot be used directly as a
    // zero-based index.
    int currentMilestone = 1;
    bool completed = false;
    std::vector<int> rewardReceived;
    std::vector<SideQuestElementState> quests;
};
ISLE_JSON_RECORD(SideQuestState, mapId, initTimeStamp, currentPoint, progress, currentMilestone, completed,
                 rewardReceived, quests)

struct EventState {
    std::string id;
    std::string scoreType;
    int score = 0;
    // Holds several claims as a list of numbers, unlike the single flag of the quest records.
    std::vector<int> rewardsClaimed;
    bool hasShowTut = false;
};
ISLE_JSON_RECORD(EventState, id, scoreType, score, rewardsClaimed, hasShowTut)

struct EventPassQuestElementState {
    std::string id;
    int progress = 0;
    std::string requirementID;
    bool hasReceiveReward = false;
    EventPassQuestElementState() = default;
    explicit EventPassQuestElementState(std::string id_) : id(std::move(id_)) {}
};
ISLE_JSON_RECORD(EventPassQuestElementState, id, progress, requirementID, hasReceiveReward)
ISLE_SAVED_KEYS(EventPassQuestElementState, "", "requirementID")

struct EventPassState {
    int initTimeStamp = 0;
    int currentLevel = 1;
    int exp = 0;
    int expFinalReward = 0;
    bool hasUnlockPremium = false;
    // Daily and weekly quests share one element type, so only the list an entry sits in tells
    // which it is.
    std::vector<EventPassQuestElementState> activeDailyQuests;
    std::vector<EventPassQuestElementState> activeWeeklyQuests;
    std::vector<int> rewardReceived;
    int currentReward = 0;
    int lastDailyResetTime = 0;
    int lastWeeklyResetTime = 0;
    // Starts at -1, so a fresh record can be told from one that points at index 0.
    int currentEventIndex = -1;
};
ISLE_JSON_RECORD(EventPassState, initTimeStamp, currentLevel, exp, expFinalReward, hasUnlockPremium,
                 activeDailyQuests, activeWeeklyQuests, rewardReceived, currentReward, lastDailyResetTime,
                 lastWeeklyResetTime, currentEventIndex)

enum class RelationshipType : int { Following = 1, Follower = 2, Mutual = 3, Blocked = 4 };

// Lives only in GameData::relationships; never saved.
struct RelationshipData {
    std::string userId;
    // The enumerators begin at 1, so a zero read as this type matches none of them.
    RelationshipType type = RelationshipType::Following;
    // Both times are 64-bit here, while the saved records in this header keep theirs in int. A
    // default-made relation leaves them at 0.
    int64_t followTime = 0;
    int64_t lastInteractionTime = 0;
    std::map<std::string, nlohmann::json> metadata;
    RelationshipData() = default;
    RelationshipData(std::string userId_, RelationshipType type_);  // both times now
};

// The constructor with an id stamps the unlock time but leaves quantity at 0, so the copies owned
// have to be added by the caller. A card made through operator[] of the dictionary for a new key
// is default-made: its cardId is empty and its unlock time 0.
struct CardState {
    std::string cardId;
    int quantity = 0;
    int level = 1;
    int unlockTimestamp = 0;
    CardState() = default;
    explicit CardState(std::string cardId_);  // unlocked now
};
ISLE_JSON_RECORD(CardState, cardId, quantity, level, unlockTimestamp)

struct SetProgressState {
    std::string setId;
    int collectedCount = 0;
    bool hasClaimedCompletionReward = false;
    SetProgressState() = default;
    explicit SetProgressState(std::string setId_) : setId(std::move(setId_)) {}
};
ISLE_JSON_RECORD(SetProgressState, setId, collectedCount, hasClaimedCompletionReward)

// The dictionaries are saved as parallel key and value lists, filled by the hooks.
struct CardCollectionState {
    // Iterates in insertion order, and the saved lists take over that order, so it survives a save
    // and load.
    OrderedDict<std::string, CardState> cards;                // not saved
    OrderedDict<std::string, SetProgressState> setProgress;  // not saved
    int totalShard = 0;
    std::vector<std::string> completedSets;
    std::vector<int> globalMilestonesClaimed;
    bool autoConvertDuplicate = true;
    bool hasShownStartEventPopup = false;
    bool hasShownEndEventPopup = false;
    std::vector<int> exchangedRaritiesToday;
    int lastExchangeShopResetDay = 0;
    // Mutable because OnBeforeSerialize is const and still has to fill these lists. Entry i of a
    // key list belongs to entry i of its value list.
    mutable std::vector<std::string> _cardKeys;
    mutable std::vector<CardState> _cardValues;
    mutable std::vector<std::string> _setProgressKeys;
    mutable std::vector<SetProgressState> _setProgressValues;

    // Has to run before the record is written: the lists are copies, so later changes to the
    // dictionaries reach the saved text only through another call.
    void OnBeforeSerialize() const;
    // Has to run after reading, as the dictionaries are not filled from the text directly. For
    // keys a, b, a the result has two entries: a stays first but holds the third value.
    void OnAfterDeserialize();
};
ISLE_JSON_RECORD(CardCollectionState, totalShard, completedSets, globalMilestonesClaimed, autoConvertDuplicate,
                 hasShownStartEventPopup, hasShownEndEventPopup, exchangedRaritiesToday, lastExchangeShopResetDay,
                 _cardKeys, _cardValues, _setProgressKeys, _setProgressValues)

// A gift mail the player claimed: its rewards are kept from before the server hears of the claim until
// the reward popup grants them; a granted one keeps its id, so the mail is never paid again.
struct MailGiftState {
    std::string mailId;
    std::vector<CountObject> rewards;
    bool granted = false;
};
// The granted flag must stay in this list. Without it a paid gift would be read back as false and
// look as if its rewards were still owed.
ISLE_JSON_RECORD(MailGiftState, mailId, rewards, granted)

}  // namespace isle::data
