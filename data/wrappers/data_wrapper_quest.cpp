// Quest state operations and the achievement counters.
#include "data/wrappers/data_wrapper_quest.h"

#include <algorithm>

#include "data/config/config_source.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_level.h"
#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_quest.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_map.h"
#include "engine/log.h"
#include "frame/utils.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/runtime.h"

namespace isle::data {
namespace {

constexpr const char* CLS = "DataWrapperQuest";
constexpr int RANDOM_QUEST_MIN_LEVEL = 7;
// Upper limit for the exp computed from the drawn tool and count.
constexpr int RANDOM_QUEST_MAX_EXP = 300;
constexpr int RANDOM_QUEST_COINS = 50;

// Looks only for the id among the island's states and skips null entries. It keeps a quest from
// being added twice.
bool IsActive(const MapState& map, const std::string& id) {
    return std::any_of(map.questStates.begin(), map.questStates.end(), [&](const auto& q) { return q && q->id == id; });
}

// A function set in DataLinks takes precedence over the config source of the running engine.
std::optional<std::string> SideQuestText(int mapId) {
    auto& links = DataLinks::Get();
    if (links.GetSideQuestData) return links.GetSideQuestData(mapId);
    return ConfigSource::FromRuntime(engine::Runtime::Current()).GetSideQuestData(mapId);
}

}  // namespace

// The order matters: the completed set must be filled before UnlockNewQuests, which filters by it,
// and the side-quest index is built last from whatever the record holds by then. Without a record
// nothing beyond the base step is set up.
void DataWrapperQuest::Initialize(std::shared_ptr<GameData> gameDataIn) {
    StateWrapper::Initialize(std::move(gameDataIn));
    if (!gameData) {
        engine::Log::Error(CLS, "Initialize without a player record");
        return;
    }
    GameData& data = *gameData;
    OnQuestWrapperInitialized();
    questCompleted = std::unordered_set<std::string>(data.questsCompleted.begin(), data.questsCompleted.end());
    // The random quest may come back after each completion, so its id must not count as completed.
    // CompleteQuest leaves it out for the same reason.
    questCompleted.erase(RANDOM_QUEST_ID);
    // Empty groups make the UnlockNewQuests call below rebuild them from the quest table and the
    // new completed set.
    questsGroup.clear();
    UnlockNewQuests();
    LoadSideQuestsDict();
}

// ----- main quests ----------------------------------------------------------------------------------

void DataWrapperQuest::BuildQuestGroups() {
    auto& self = *Instance();
    int maxMap = ConfigWrapperMap::MaxMap();
    int maxLevel = ConfigWrapperLevel::GetMaxLevel();
    // Buckets are found by island and by unlock level minus one: a level 5 quest of island 2 goes
    // to questsGroup[2].questsByLevel[4]. The clamp to 0 keeps a negative maximum from turning
    // into a huge size.
    self.questsGroup.assign(static_cast<size_t>(std::max(0, maxMap)), QuestGroupByMap{});
    for (auto& g : self.questsGroup) g.questsByLevel.assign(static_cast<size_t>(std::max(0, maxLevel)), {});
    if (!ConfigWrapperQuest::Instance()) return;
    for (const QuestData& row : ConfigWrapperQuest::GetAllQuest()) {
        if (self.questCompleted.count(row.id)) continue;
        // Rows whose level lies outside the table are skipped silently, while a bad island below
        // is logged. Both checks protect the indexing that follows.
        if (row.unlockLevel < 1 || row.unlockLevel > maxLevel) continue;
        if (row.mapId < 0 || row.mapId >= maxMap) {
            engine::Log::Error(CLS, "quest " + row.id + " names island " + std::to_string(row.mapId) +
                                        ", which the island table lacks");
            continue;
        }
        auto& bucket = self.questsGroup[static_cast<size_t>(row.mapId)].questsByLevel[static_cast<size_t>(row.unlockLevel - 1)];
        // An id listed in several rows with the same island and level is kept once.
        if (std::find(bucket.quests.begin(), bucket.quests.end(), row.id) == bucket.quests.end())
            bucket.quests.push_back(row.id);
    }
}

// Adds each quest of the open island that has become available and returns only those added by
// this call. Quests still waiting for a predecessor stay in their bucket and are tried again next
// time.
std::vector<std::shared_ptr<QuestState>> DataWrapperQuest::UnlockNewQuests() {
    std::vector<std::shared_ptr<QuestState>> added;
    if (!Instance() || !Instance()->gameData) return added;
    // The shared pointer keeps the island alive for as long as the reference below is used.
    auto mapPtr = wrapper::CurrentMapShared();
    if (!mapPtr) {
        engine::Log::Warn(CLS, "UnlockNewQuests: no island is open");
        return added;
    }
    MapState& map = *mapPtr;
    if (Instance()->questsGroup.empty()) BuildQuestGroups();
    auto& groups = Instance()->questsGroup;
    if (map.id >= 0 && map.id < static_cast<int>(groups.size())) {
        auto& byLevel = groups[static_cast<size_t>(map.id)].questsByLevel;
        // A player level above the table is cut to the last bucket.
        int top = std::min(wrapper::Level(), static_cast<int>(byLevel.size()));
        for (int level = 1; level <= top; ++level) {
            const auto ids = byLevel[static_cast<size_t>(level - 1)].quests;  // a copy: nothing edits it here
            for (const std::string& id : ids) {
                const QuestData* row = ConfigWrapperQuest::GetQuestData(id);
                // Ids stay in their bucket until completion, so active quests turn up here again
                // and must be filtered out.
                if (!row || !CanQuestUnlock(*row) || IsQuestCompleted(id) || IsActive(map, id)) continue;
                auto state = std::make_shared<QuestState>(*row);
                map.questStates.push_back(state);
                added.push_back(state);
            }
        }
    }
    // Comes after the main quests because their number decides whether there is room for a random
    // one.
    if (auto random = TryAddRandomQuest(map)) added.push_back(random);
    return added;
}

// Makes a tool delivery quest when island 0 runs short of quests, for players from level 7 and one
// at a time. Null means that a condition failed and nothing was added.
std::shared_ptr<QuestState> DataWrapperQuest::TryAddRandomQuest(MapState& map) {
    int level = wrapper::Level();
    if (map.id != 0 || level < RANDOM_QUEST_MIN_LEVEL || IsActive(map, RANDOM_QUEST_ID)) return nullptr;
    const RandomQuestData* settings = ConfigWrapperQuest::Instance() ? ConfigWrapperQuest::GetRandomQuestData() : nullptr;
    if (!settings || settings->listTool.empty()) return nullptr;
    // With a minimum of 3, two active quests let a random one in and three do not.
    if (static_cast<int>(map.questStates.size()) >= settings->minRequiredAmount) return nullptr;
    std::vector<std::string> tools;
    for (const std::string& t : settings->listTool) {
        const ToolData* row = ConfigWrapperItem::GetToolData(t);
        // Only tools the player has already unlocked may be asked for.
        if (row && row->unlockLevel <= level) tools.push_back(t);
    }
    if (tools.empty()) return nullptr;
    QuestData* row = ConfigWrapperQuest::GetQuestData(RANDOM_QUEST_ID);
    if (!row) {
        engine::Log::Error(CLS, "the quest table has no template row q_0_00 for the random quest");
        return nullptr;
    }
    auto& rng = engine::Runtime::Current().random();
    const std::string tool = tools[static_cast<size_t>(rng.Range(0, static_cast<int>(tools.size())))];
    // The upper bound is exclusive, as the index draw above relies on, so the count is 2 or 3.
    int count = rng.Range(2, 4);
    // Rewrites the template row in the loaded quest table itself, so lookups of this id show the
    // latest draw. Only the first requirement is replaced.
    if (row->requirement.empty()) row->requirement.emplace_back(tool, count);
    else row->requirement[0] = CountObject(tool, count);
    // A tool worth 120 exp gives 240 for two, while three would make 360 and are cut to 300.
    row->exp = std::min(RANDOM_QUEST_MAX_EXP, static_cast<int>(ConfigWrapperItem::GetItemToExp(tool) * count));
    row->rewards = {CountObject("ss_003", RANDOM_QUEST_COINS)};
    // The saved copy is what CompleteQuest pays out from, so the reward does not depend on the
    // table row, which a reload would replace.
    Instance()->gameData->randomQuest = *row;
    auto state = std::make_shared<QuestState>(*row);
    map.questStates.push_back(state);
    engine::Log::Info(CLS, "New random quest: " + row->id + " with count: " + std::to_string(count) + " and tool: " +
                               tool + " and exp: " + std::to_string(row->exp) +
                               " and reward: " + std::to_string(RANDOM_QUEST_COINS));
    return state;
}

// Grants the rewards and exp, takes the quest off the island, records it and returns the quests
// this opens. An unknown id returns before anything is granted.
std::vector<std::shared_ptr<QuestState>> DataWrapperQuest::CompleteQuest(const std::string& id) {
    if (!Instance() || !Instance()->gameData) return {};
    GameData& data = *Instance()->gameData;
    const bool isRandom = id == RANDOM_QUEST_ID;
    const QuestData* row = isRandom ? &data.randomQuest : ConfigWrapperQuest::GetQuestData(id);
    if (!row) {
        engine::Log::Error(CLS, "CompleteQuest: no quest " + id + "; nothing granted");
        return {};
    }
    const QuestData quest = *row;  // rewards may reach code that reloads the tables
    // Decorations go through AddItem too, which makes each one a stored instance.
    for (const CountObject& r : quest.rewards) DataWrapperItem::AddItem(r.id, r.countValue, false);
    // Exp is added before the final UnlockNewQuests, so a level gained here can open quests in the
    // same call.
    DataWrapperInfo::AddExp(quest.exp);
    if (MapState* map = wrapper::CurrentMap()) {
        // The flag is set before the state leaves the list, because others may share the state and
        // can still read from it that the quest is done.
        if (auto first = GetQuestState(id)) first->isCompleted = true;
        std::erase_if(map->questStates, [&](const auto& q) { return q && q->id == id; });
    }
    if (!isRandom) {
        // The list is the saved record and the set answers IsQuestCompleted. Both need the id,
        // since the set is only rebuilt from the list in Initialize.
        data.questsCompleted.push_back(id);
        Instance()->questCompleted.insert(id);
        auto& groups = Instance()->questsGroup;
        // The bounds are checked because the groups may not be built yet and the row may name an
        // island or level outside the table.
        if (quest.mapId >= 0 && quest.mapId < static_cast<int>(groups.size())) {
            auto& byLevel = groups[static_cast<size_t>(quest.mapId)].questsByLevel;
            if (quest.unlockLevel >= 1 && quest.unlockLevel <= static_cast<int>(byLevel.size()))
                std::erase(byLevel[static_cast<size_t>(quest.unlockLevel - 1)].quests, id);
        }
    }
    // Has to come after the id is recorded, or quests naming it as predecessor would stay locked.
    return UnlockNewQuests();
}

// Ignores level and predecessors but still refuses a quest that is completed or active. A blank id
// counts as completed and so does nothing.
void DataWrapperQuest::ForceUnlockQuest(const std::string& id) {
    MapState* map = wrapper::CurrentMap();
    if (!map || IsQuestCompleted(id) || IsActive(*map, id)) return;
    if (const QuestData* row = ConfigWrapperQuest::GetQuestData(id))
        map->questStates.push_back(std::make_shared<QuestState>(*row));
}

std::shared_ptr<QuestState> DataWrapperQuest::GetQuestState(const std::string& id) {
    if (MapState* map = wrapper::CurrentMap())
        for (auto& q : map->questStates)
            if (q && q->id == id) return q;
    return nullptr;
}

// Returns a copy of the list, so a caller can complete quests while looping over it. The states
// themselves are shared, not copied.
std::vector<std::shared_ptr<QuestState>> DataWrapperQuest::GetAllActiveQuests() {
    MapState* map = wrapper::CurrentMap();
    return map ? map->questStates : std::vector<std::shared_ptr<QuestState>>{};
}

const std::unordered_set<std::string>& DataWrapperQuest::GetAllCompleteQuest() {
    // Gives callers a valid reference to return when there is no instance.
    static const std::unordered_set<std::string> none;
    return Instance() ? Instance()->questCompleted : none;
}

bool DataWrapperQuest::IsQuestCompleted(const std::string& id) {
    // A blank id counts as completed, so an empty entry among a quest's predecessors blocks
    // nothing.
    if (frame::Utils::Trim(id).empty()) return true;
    return Instance() && Instance()->questCompleted.count(id) != 0;
}

bool DataWrapperQuest::CanQuestUnlock(const QuestData& questData) {
    for (const std::string& p : questData.previous)
        if (!IsQuestCompleted(p)) return false;
    return wrapper::Level() >= questData.unlockLevel;
}

bool DataWrapperQuest::CanIdQuestUnlock(const std::string& id) {
    // Without a loaded quest table the answer is false.
    const QuestData* row = ConfigWrapperQuest::Instance() ? ConfigWrapperQuest::GetQuestData(id) : nullptr;
    return row && CanQuestUnlock(*row);
}

QuestData* DataWrapperQuest::GetRandomQuestData() {
    GameData* data = Data();
    return data ? &data->randomQuest : nullptr;
}

bool DataWrapperQuest::IsCaveQuestCompleted(const std::string& id) {
    if (frame::Utils::Trim(id).empty()) return true;
    return Instance() && Instance()->caveQuestCompleted.count(id) != 0;
}

const std::unordered_set<std::string>& DataWrapperQuest::GetAllCompleteCaveQuest() {
    static const std::unordered_set<std::string> none;
    return Instance() ? Instance()->caveQuestCompleted : none;
}

// ----- daily board ----------------------------------------------------------------------------------

std::vector<DailyQuestElementState>* DataWrapperQuest::GetActiveDailyQuests() {
    GameData* data = Data();
    return data ? &data->dailyQuestState.activeQuests : nullptr;
}

DailyQuestState* DataWrapperQuest::GetDailyQuestState() {
    GameData* data = Data();
    return data ? &data->dailyQuestState : nullptr;
}

// Raises the total for this id, starting at 1 on the first completion, and marks the matching
// active entries as rewarded. It grants no reward itself.
void DataWrapperQuest::CompleteDailyQuest(const std::string& id) {
    GameData* data = Data();
    if (!data) return;
    auto it = std::find_if(data->dailyQuestCompleted.begin(), data->dailyQuestCompleted.end(),
                           [&](const CountObject& c) { return c.id == id; });
    if (it != data->dailyQuestCompleted.end()) it->countValue += 1;
    else data->dailyQuestCompleted.emplace_back(id, 1);
    for (auto& q : data->dailyQuestState.activeQuests)
        if (q.id == id) q.hasReceiveReward = true;
}

int DataWrapperQuest::GetDailyQuestCompleteCount(const std::string& id) {
    if (GameData* data = Data())
        for (const CountObject& c : data->dailyQuestCompleted)
            if (c.id == id) return c.countValue;
    return 0;
}

// ----- side quests ----------------------------------------------------------------------------------

void DataWrapperQuest::InitSideQuest(int mapId) {
    if (!Instance() || !Instance()->gameData) {
        // Without a record the call is queued and runs again later, with the island id captured by
        // value.
        QueueOnInitialize([mapId] { InitSideQuest(mapId); });
        return;
    }
    GameData& data = *Instance()->gameData;
    std::optional<std::string> text = SideQuestText(mapId);
    if (!text || text->empty()) return;
    // An island gets one side quest state, and a completed one counts too, so repeated calls
    // change nothing.
    if (GetSideQuestByMap(mapId)) return;
    // Read before anything is recorded, so an unreadable text leaves no half-made state behind.
    SideQuestMapData side;
    if (!engine::ReadJson(*text, side, CLS)) {
        engine::Log::Error(CLS, "InitSideQuest: the side-quest text of island " + std::to_string(mapId) +
                                    " is unreadable; no side quest made");
        return;
    }
    SideQuestState state;
    state.currentMilestone = 1;
    state.currentPoint = 0;
    state.mapId = mapId;
    // Island 10 counts from the time it was first set up: a stamp of 4000 is kept even if the
    // clock shows 9000. Without a positive stamp, and for other islands, the current time is used.
    int firstOpen = mapId == 10 ? DataWrapperMap::GetMapInitTimeStamp(10) : 0;
    state.initTimeStamp = firstOpen > 0 ? firstOpen : wrapper::Now();
    for (const QuestData& q : side.quests) state.quests.emplace_back(q.id);
    // Growing the vector can move its elements, so a pointer from GetSideQuestByMap must not be
    // kept across this call.
    data.sideQuestStates.push_back(std::move(state));
}

// Maps each element id of the unfinished side quests to its position in the record. Positions are
// stored instead of pointers because the vectors can move their elements.
void DataWrapperQuest::LoadSideQuestsDict() {
    if (!Instance() || !Instance()->gameData) return;
    auto& dict = Instance()->sideQuests;
    dict.clear();
    const auto& states = Instance()->gameData->sideQuestStates;
    for (size_t s = 0; s < states.size(); ++s) {
        if (states[s].completed) continue;
        for (size_t e = 0; e < states[s].quests.size(); ++e) {
            const std::string& id = states[s].quests[e].id;
            if (dict.count(id)) engine::Log::Error(CLS, "side-quest element " + id + " is listed twice");
            // If an id is listed twice, the later position wins.
            dict[id] = {s, e};
        }
    }
}

SideQuestElementState* DataWrapperQuest::GetSideQuestElementState(const std::string& id) {
    if (!Instance() || !Instance()->gameData) return nullptr;
    auto it = Instance()->sideQuests.find(id);
    if (it == Instance()->sideQuests.end()) return nullptr;
    auto& states = Instance()->gameData->sideQuestStates;
    auto [s, e] = it->second;
    // The stored position may be out of date if the lists changed after indexing, so the bounds
    // and the id are checked again before a pointer is handed out.
    if (s >= states.size() || e >= states[s].quests.size() || states[s].quests[e].id != id) return nullptr;
    return &states[s].quests[e];
}

// Returns the first state for the island, finished or not, as a pointer into the saved record.
SideQuestState* DataWrapperQuest::GetSideQuestByMap(int mapId) {
    if (GameData* data = Data())
        for (auto& s : data->sideQuestStates)
            if (s.mapId == mapId) return &s;
    return nullptr;
}

}  // namespace isle::data
