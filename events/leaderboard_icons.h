// The HUD's leaderboard icons: one per running event under the HUD's spawn node, with the player's rank
// ("200+" beyond the list), a badge for a reached milestone not yet claimed and the countdown to the end
// of scoring, which starts the completion routine. A tap opens the event's panel.
#pragma once
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::events {

class LeaderboardIcon : public engine::Component {
public:
    static constexpr int SETUP_FRAMES = 200;
    static constexpr const char* CLICK_KEY = "event_ranking_click_icon";

    std::string scoreType;
    engine::Ref<engine::GameObject> button, noti;
    engine::Ref<engine::Text> textTop, textCountDown;

    void Init(const std::string& type);
    void SetupData(int top);
    void UpdateRank(int top);
    void CheckNotiActive();
    void OnClick();

    static LeaderboardIcon* Build(engine::GameObject& parent, const std::string& scoreType);

private:
    engine::Task Setup();
    engine::Task Countdown();
    engine::TaskId countdown_ = 0;
};

class LeaderBoardIconController : public engine::Component {
public:
    std::vector<engine::Ref<LeaderboardIcon>> icons;

    void Awake() override;
    void Init();
    void SpawnIcon(const std::string& scoreType);
    void CompleteEvent(const std::string& scoreType);
    static LeaderboardIcon* GetIconByScoreType(const std::string& scoreType);
    // The controller on the HUD standing now, or null.
    static LeaderBoardIconController* Current();
};

}  // namespace isle::events
