// The HUD's daily quest button: hidden below level 5; its dot shows until the board is opened that day
// and again while an unclaimed quest is ready to claim.
#pragma once
#include <optional>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "frame/message.h"

namespace isle::quests {

class DailyQuestButton : public engine::Clonable<DailyQuestButton>, public frame::IMessageHandle {
public:
    engine::Ref<engine::GameObject> icon;
    engine::Ref<engine::GameObject> noti;

    void Start() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;
    void OnClick();
    void CheckNotiActive();

private:
    void ListenToDaily(bool on);
    void ListenToLevelUp(bool on);
    bool dailySubscribed_ = false;
    bool levelUpSubscribed_ = false;
    std::optional<engine::EventToken> newDayToken_;
};

}  // namespace isle::quests
