// The HUD's side menu: slides out behind its arrow, holds the settings button, and shows a dot while
// the friends icon or the mailbox has news.
#pragma once
#include <optional>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/task.h"

namespace isle::ui {

class SettingArea : public engine::Clonable<SettingArea> {
public:
    static constexpr float CLOSED_X = 442;
    static constexpr float OPEN_X = -30;
    static constexpr float MAILBOX_POLL_SECONDS = 0.5f;

    engine::Ref<engine::GameObject> buttonArrow, arrowIcon, bgSetting, noti;
    bool isScroll = false;
    bool previousFriendNotification = false, previousMailboxNotification = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnClickArrow();
    void OnClickSetting();
    void ForceUpdateNotification();
    void OnFriendNotificationChanged(bool hasNotification);

    SettingArea() = default;
    SettingArea(const SettingArea& o);

    // The menu with its arrow, background, dot and settings button, under `parent`.
    static SettingArea* Build(engine::GameObject* parent);

private:
    static engine::Task PollMailbox(engine::Ref<SettingArea> self);
    std::optional<engine::EventToken> friendToken_;
};

}  // namespace isle::ui
