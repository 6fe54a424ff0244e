// Counts one side-quest task from the bus while its island is played. The icon owns it; the island map's
// teardown also removes its subscription.
#pragma once
#include <memory>

#include "data/config/config_quest_data.h"
#include "frame/message.h"

namespace isle::quests {

class SideQuestListener : public frame::IMessageHandle {
public:
    // The message each task type counts, by type 0 to 4.
    static constexpr int LISTENER_BY_TYPE[5] = {3, 1, 4, 6, 2};
    static constexpr const char* FIRST_TIME_KEY = "SideQuestReachRequirementFirstTime";

    explicit SideQuestListener(data::QuestData data);
    ~SideQuestListener() override;
    SideQuestListener(const SideQuestListener&) = delete;
    SideQuestListener& operator=(const SideQuestListener&) = delete;

    void Handle(const frame::Message& message) override;

    const data::QuestData data;
    const frame::QenMessageType listenerType;

private:
    void Unsubscribe();
    std::shared_ptr<bool> subscribed_ = std::make_shared<bool>(false);
};

}  // namespace isle::quests
