/*
 * Turns bus messages into progress on counted quests and builds the quest kinds from JSON. A
 * message reaches a kind's Handle, which checks its type and id and passes an amount to
 * Progressing; that adds it to the event pass state and to the board's unclaimed entries of the
 * same id, then reports it. The progress lives in those states, while the kind objects hold design
 * values and their set of holders. DailyQuestKinds::Get parses the content document on first use,
 * but a kind counts nothing until a holder calls Load.
 */
#include "engine/bounded_json.h"
#include "quests/daily_quest_kinds.h"

#include <algorithm>
#include <map>

#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"
#include "quests/daily_quest_prefs.h"
#include "quests/message_values.h"
#include "quests/quest_links.h"

namespace isle::quests {

using frame::QenMessageType;

namespace {
constexpr const char* LOG = "DailyQuestSO";
}

// ---- base ----

void DailyQuestSOBase::Load(KindHolder holder) {
    // Read before the insert, since only the step from no holder to one may subscribe. When the
    // board loads a kind and the event pass follows, this is true and then false, so a message is
    // handled once.
    const bool first = holders_.empty();
    if (!holders_.insert(holder).second) return;
    if (first) quests::Subscribe(messageType, this);
}

void DailyQuestSOBase::Unload(KindHolder holder) {
    // A holder that never loaded the kind leaves here, so it cannot end a subscription that
    // another holder still needs.
    if (holders_.erase(holder) == 0) return;
    if (holders_.empty()) quests::Unsubscribe(messageType, this);
}

int DailyQuestSOBase::Amount(const frame::Message& message) {
    if (message.size() < 2) return 1;
    return MessageInt(message, 1).value_or(1);
}

void DailyQuestSOBase::Progressing(int amount) {
    bool counted = false;
    auto& links = QuestLinks::Get();
    // The link may be unset, or give null for an id the event pass does not hold; the board is
    // tried in either case. A claimed event pass quest goes on counting, unlike a claimed board
    // entry below.
    if (auto* state = links.GetEventPassQuestState ? links.GetEventPassQuestState(id) : nullptr) {
        state->progress += amount;
        counted = true;
    }
    // The board's own entries of this kind count too, so its progress, claim button and dot move.
    if (auto* board = data::DataWrapperQuest::GetActiveDailyQuests()) {
        // There is no early exit: two open entries with the same id each get the full amount.
        for (auto& entry : *board)
            if (entry.id == id && !entry.hasReceiveReward) {
                entry.progress += amount;
                counted = true;
            }
    }
    // One report goes out however many entries took the amount, and none when nothing did.
    if (counted) SendMessage(frame::Message(QenMessageType::OnProgressDailyQuest, id, amount));
}

// Asks the event pass state alone, not the board's entries. With a quality of 10, progress 9 is
// not complete and 10 is; a claimed quest stays complete whatever its progress.
bool DailyQuestSOBase::IsCompleted() const {
    auto& links = QuestLinks::Get();
    auto* state = links.GetEventPassQuestState ? links.GetEventPassQuestState(id) : nullptr;
    if (!state) return false;
    return state->hasReceiveReward || state->progress >= quality;
}

bool DailyQuestSOBase::LevelAtLeast(int level) { return data::DataWrapperInfo::Level() >= level; }

bool DailyQuestSOBase::QuestDoneOrNone(const std::string& questId) {
    // An empty quest id means there is no such condition, so a kind without unlockQuest passes.
    return questId.empty() || data::DataWrapperQuest::IsQuestCompleted(questId);
}

// ---- the six kinds ----

void DailyQuestSOAds::Handle(const frame::Message&) { Progressing(1); }

bool DailyQuestSOAds::IsUnlock() const {
    // A recorded purchase closes the kind before the ad count is looked at.
    if (data::DataWrapperIAP::HasBoughtIAP()) return false;
    const int yesterday = DailyQuestPrefs::AdsWatchedYesterday();
    // Both bounds are inclusive: with 3 and 10, counts of 3 and 10 pass while 2 and 11 do not.
    // With both left at 0, only a player who watched no ads yesterday passes.
    return minAdsYesterday <= yesterday && yesterday <= maxAdsYesterday;
}

void DailyQuestSOArrayID::Handle(const frame::Message& m) {
    if (!IsOwnType(m)) return;
    auto* first = m.Get<std::string>(0);
    if (first && std::find(requirementIds.begin(), requirementIds.end(), *first) != requirementIds.end())
        Progressing(Amount(m));
}

bool DailyQuestSOArrayID::IsUnlock() const { return LevelAtLeast(unlockLevel); }

void DailyQuestSOClassic::Handle(const frame::Message& m) {
    if (IsOwnType(m) && MessageIdIs(m, 0, requirementId)) Progressing(Amount(m));
}

bool DailyQuestSOClassic::IsUnlock() const {
    // The higher of the two levels decides: an item that unlocks at 5 in a kind with unlockLevel 8
    // opens at 8, and then only if the quest condition holds too.
    return LevelAtLeast(data::ConfigWrapperItem::GetItemUnlockLevel(requirementId)) && LevelAtLeast(unlockLevel) &&
           QuestDoneOrNone(unlockQuest);
}

void DailyQuestSONoID::Handle(const frame::Message& m) {
    // These messages carry no id, so the amount is element 0 instead of element 1: a message
    // holding 30 adds 30, and an empty one adds 1.
    if (IsOwnType(m)) Progressing(MessageInt(m, 0).value_or(1));
}

bool DailyQuestSONoID::IsUnlock() const {
    // This one id ignores unlockLevel and is open only until its first completion.
    if (id == "dq_33") return data::DataWrapperQuest::GetDailyQuestCompleteCount(id) == 0;
    return LevelAtLeast(unlockLevel);
}

void DailyQuestSOPrefix::Handle(const frame::Message& m) {
    if (!IsOwnType(m)) return;
    auto first = MessageText(m, 0);
    // rfind from position 0 can match only at the start, so this is a starts-with test: "t_" takes
    // "t_01" but not "m_01". An empty prefix matches any text.
    if (first && first->rfind(requirementPrefixId, 0) == 0) Progressing(Amount(m));
}

bool DailyQuestSOPrefix::IsUnlock() const { return LevelAtLeast(unlockLevel); }

void DailyQuestSORequirement::Handle(const frame::Message& m) {
    if (!IsOwnType(m) || m.size() == 0) return;
    auto& links = QuestLinks::Get();
    // The id to match is read from the event pass state when the message arrives, not from the
    // design entry. Without that state nothing counts, not even into a board entry of this id.
    auto* state = links.GetEventPassQuestState ? links.GetEventPassQuestState(id) : nullptr;
    if (state && MessageIdIs(m, 0, state->requirementID)) Progressing(Amount(m));
}

bool DailyQuestSORequirement::IsUnlock() const {
    auto& links = QuestLinks::Get();
    auto* state = links.GetEventPassQuestState ? links.GetEventPassQuestState(id) : nullptr;
    if (!state) return false;
    return LevelAtLeast(data::ConfigWrapperItem::GetItemUnlockLevel(state->requirementID)) &&
           LevelAtLeast(unlockLevel) && QuestDoneOrNone(unlockQuest);
}

// ---- design entries ----

std::shared_ptr<DailyQuestSOBase> DailyQuestSOBase::FromJson(const nlohmann::json& e) {
    // value() throws on JSON that is not an object, so this test must come before the first field
    // is read.
    if (!e.is_object()) {
        engine::Log::Error(LOG, "a counted quest kind entry is not an object");
        return nullptr;
    }
    const std::string kind = e.value("kind", "");
    std::shared_ptr<DailyQuestSOBase> so;
    // A missing field takes its default, but a field of the wrong type throws and costs the whole
    // entry: "quality": "many" drops the kind instead of giving it a quality of 1.
    try {
        if (kind == "Ads") {
            auto k = std::make_shared<DailyQuestSOAds>();
            k->minAdsYesterday = e.value("minAdsYesterday", 0);
            k->maxAdsYesterday = e.value("maxAdsYesterday", 0);
            so = k;
        } else if (kind == "ArrayID") {
            auto k = std::make_shared<DailyQuestSOArrayID>();
            k->requirementIds = e.value("requirementIds", std::vector<std::string>{});
            so = k;
        } else if (kind == "Classic") {
            auto k = std::make_shared<DailyQuestSOClassic>();
            k->requirementId = e.value("requirementId", "");
            so = k;
        } else if (kind == "NoID") {
            so = std::make_shared<DailyQuestSONoID>();
        } else if (kind == "Prefix") {
            auto k = std::make_shared<DailyQuestSOPrefix>();
            k->requirementPrefixId = e.value("requirementPrefixId", "");
            so = k;
        } else if (kind == "Requirement") {
            so = std::make_shared<DailyQuestSORequirement>();
        } else {
            engine::Log::Error(LOG, "unknown counted quest kind \"" + kind + "\"");
            return nullptr;
        }
        so->id = e.value("id", "");
        so->groupId = e.value("groupId", 1);
        so->messageType = static_cast<QenMessageType>(e.value("messageType", -1));
        so->exp = e.value("exp", 0);
        so->quality = e.value("quality", 1);
        so->unlockLevel = e.value("unlockLevel", 0);
        so->unlockQuest = e.value("unlockQuest", "");
        so->findSourceId = e.value("findSourceId", "");
        so->icon = e.value("icon", "");
    } catch (const nlohmann::json::exception& ex) {
        engine::Log::Error(LOG, std::string("a counted quest kind entry has a field of the wrong kind: ") + ex.what());
        return nullptr;
    }
    // The id is the key by which the states, the board's entries and the lists find a kind, so an
    // entry without one is refused.
    if (so->id.empty()) {
        engine::Log::Error(LOG, "a counted quest kind has no id");
        return nullptr;
    }
    return so;
}

// ---- the kind lists of one runtime ----

void DailyQuestKinds::LoadFrom(const std::string& text) {
    // Set before parsing, so that a broken document is not parsed and logged again on each Get.
    loaded = true;
    dailyBoard.clear();
    eventPassDaily.clear();
    eventPassWeekly.clear();
    auto doc = engine::ParseJsonText(text, false);
    if (!doc.is_object()) {
        engine::Log::Error(LOG, std::string(ASSET) + " is not a JSON object");
        return;
    }
    std::map<std::string, std::shared_ptr<DailyQuestSOBase>> byId;
    if (auto kinds = doc.find("kinds"); kinds != doc.end() && kinds->is_array())
        for (const auto& entry : *kinds)
            if (auto so = DailyQuestSOBase::FromJson(entry)) {
                // emplace leaves an existing key alone, so the first declaration wins and the
                // later one is only logged.
                if (!byId.emplace(so->id, so).second) engine::Log::Error(LOG, "counted quest kind " + so->id + " is declared twice");
            }
    auto list = [&](const char* name, std::vector<std::shared_ptr<DailyQuestSOBase>>& out) {
        auto it = doc.find(name);
        // A list that is absent or not an array stays empty without a log line.
        if (it == doc.end() || !it->is_array()) return;
        for (const auto& id : *it) {
            // get<std::string> would throw on a number, so anything but a string is treated as an
            // unknown name. A kind refused above ends up there too, as it never entered the map.
            auto found = id.is_string() ? byId.find(id.get<std::string>()) : byId.end();
            if (found == byId.end())
                engine::Log::Error(LOG, std::string("the list ") + name + " names an unknown kind " + id.dump());
            else
                out.push_back(found->second);
        }
    };
    list("dailyBoard", dailyBoard);
    list("eventPassDaily", eventPassDaily);
    list("eventPassWeekly", eventPassWeekly);
}

DailyQuestKinds& DailyQuestKinds::Get() {
    auto& kinds = engine::Runtime::Current().Get<DailyQuestKinds>();
    if (!kinds.loaded) {
        auto text = engine::Runtime::Current().assets().Get(ASSET);
        if (text)
            kinds.LoadFrom(*text);
        else {
            // A missing document also counts as loaded: the error is logged once, and later calls
            // return empty lists.
            kinds.loaded = true;
            engine::Log::Error(LOG, std::string("the content document ") + ASSET + " is missing");
        }
    }
    return kinds;
}

}  // namespace isle::quests
