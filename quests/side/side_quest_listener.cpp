/*
 * Turns bus messages into saved progress for one task. The constructor picks a message from the
 * task type and subscribes; Handle updates the saved state when the message names the task's
 * target and then sends OnProgressSideQuest with the task id. A flag shared with the map's
 * teardown callback keeps the subscription from being removed twice, whichever of the two ends
 * first.
 */
#include "quests/side/side_quest_listener.h"

#include "data/wrappers/data_wrapper_quest.h"
#include "engine/runtime.h"
#include "quests/message_values.h"
#include "quests/quest_links.h"
#include "quests/side/side_quest_rules.h"
#include "world/map/map_manager.h"

namespace isle::quests {

using frame::QenMessageType;

namespace {
QenMessageType TypeOf(int type) {
    // Types outside the table subscribe to nothing. Type 3, for instance, maps to the message with
    // value 6.
    if (type < 0 || type > 4) return QenMessageType::None;
    return static_cast<QenMessageType>(SideQuestListener::LISTENER_BY_TYPE[type]);
}
}  // namespace

// listenerType reads the member data, not the moved-from parameter, so data has to stay declared
// before listenerType in the class.
SideQuestListener::SideQuestListener(data::QuestData row) : data(std::move(row)), listenerType(TypeOf(data.type)) {
    if (listenerType == QenMessageType::None) return;
    quests::Subscribe(listenerType, this);
    *subscribed_ = true;
    if (auto* map = world::MapManager::Instance()) {
        // The listener may be gone by then: the flag it shares tells.
        map->SubscribeOnDestroy([flag = subscribed_, type = listenerType, liveness = HandleLiveness(), self = this] {
            if (*flag && *liveness) quests::Unsubscribe(type, self);
            *flag = false;
        });
    }
}

SideQuestListener::~SideQuestListener() { Unsubscribe(); }

void SideQuestListener::Unsubscribe() {
    if (!*subscribed_) return;
    *subscribed_ = false;
    quests::Unsubscribe(listenerType, this);
}

void SideQuestListener::Handle(const frame::Message& message) {
    // Looked up per message: the saved list may have moved since the last one.
    auto* state = data::DataWrapperQuest::GetSideQuestElementState(data.id);
    if (!state) return;
    const std::string target = data.requirement.empty() ? std::string() : data.requirement[0].id;
    const bool matches = MessageIdIs(message, 0, target);
    switch (message.type) {
        case QenMessageType::OnMiningResource:
            if (matches) {
                ++state->progress;
                SendMessage(frame::Message(QenMessageType::OnProgressSideQuest, data.id));
            }
            break;
        case QenMessageType::OnBuildHouse:
            if (matches) {
                // The number in this message is a total, not an increase, so it replaces progress;
                // without a number progress stays as it is.
                state->progress = MessageInt(message, 1).value_or(state->progress);
                SendMessage(frame::Message(QenMessageType::OnProgressSideQuest, data.id));
            }
            break;
        case QenMessageType::OnReceiveItem:
        case QenMessageType::OnConsumeItem:
        case QenMessageType::OnStartCrafting:
            if (matches) {
                const int amount = MessageInt(message, 1).value_or(0);
                // Progress is not capped here: 8 of 10 plus 3 becomes 11, and the row clamps what
                // it shows.
                state->progress += amount;
                if (amount >= 1) SendMessage(frame::Message(QenMessageType::OnProgressSideQuest, data.id));
            }
            break;
        default:
            break;
    }
    auto& prefs = engine::Runtime::Current().prefs();
    const std::string key = FIRST_TIME_KEY + std::to_string(data.mapId);
    if (state->progress >= SideQuestRules::Target(data) && prefs.GetInt(key, 0) == 0) {
        // One key per island makes this a single announcement for the whole side quest, whichever
        // task gets there first. It is written before sending, so a handler already finds it set.
        prefs.SetInt(key, 1);
        SendMessage(frame::Message(QenMessageType::OnSideQuestReachRequirementFirstTime));
    }
}

}  // namespace isle::quests
