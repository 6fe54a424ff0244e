// The leaderboard event panels (order and energy rankings): an introduction once per new event, a
// tutorial once per event, then the season ranking view with the player's row, the countdown to the end
// of scoring and the milestone boxes under a progress bar.
//
// Index: row cell · ranking view · event panel · the two popups
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "events/leaderboard_controller.h"
#include "frame/popup/base_popup.h"

namespace isle::events {

// ---- row cell ----
class LeaderboardSeasonElementController : public engine::Component {
public:
    engine::Ref<engine::Text> txtName, txtScore, txtRank;
    engine::Ref<engine::Image> bg, cup, avatar;
    engine::Ref<engine::GameObject> bgPlayer;
    engine::Ref<engine::CanvasGroup> group;
    std::vector<engine::Ref<engine::GameObject>> rewardElements;
    bool isLowerRank = true;
    LeaderboardSeasonElementData data;

    void Init(const LeaderboardSeasonElementData& row);
    static LeaderboardSeasonElementController* Build(engine::GameObject& parent, const std::string& name);
};

// ---- ranking view ----
class LeaderboardSeasonPanelController : public engine::Component {
public:
    static constexpr float ROW_HEIGHT = 96;
    static constexpr float BAR_WIDTH = 760;
    static constexpr int SCROLL_SENSITIVITY = 6;  // rows on screen at once
    static constexpr int OUTSIDE_CELL = 200;

    engine::Ref<engine::GameObject> goLoading, textNoti, rowHolder, boxHolder;
    engine::Ref<engine::Text> txtCountDown;
    engine::Ref<LeaderboardSeasonElementController> playerInfo;
    engine::Ref<engine::Slider> progressSlider;
    std::vector<engine::Ref<engine::GameObject>> boxRewards;
    std::vector<engine::Ref<LeaderboardSeasonElementController>> cells;
    std::string scoreType;
    std::optional<EventData> eventData;
    int top = 0, myScore = 0;
    int totalCount = 0, MyCell = -1, scrollIndex = 0;
    std::vector<LeaderboardSeasonElementData> rows;

    void Init(const std::string& type);
    void LoadLeaderBoard(const LeaderboardData* snapshot);
    void OnClickGiftBox(int index);
    void OnDisable() override;
    // Box positions along the bar for the milestone scores (the bar is `width` wide, centred).
    static std::vector<float> PlaceBoxes(const std::vector<int>& scores, float width);
    // The player's own row as the view shows it.
    LeaderboardSeasonElementData OwnRow(const LeaderboardData& snapshot, int rank, const std::string& reward) const;
    static std::string GetPlayerName();

    static LeaderboardSeasonPanelController* Build(engine::GameObject& parent);

private:
    void ShowRows();
    void PaintBoxes();
    engine::Task Countdown();
    engine::Task AskAgain();
    engine::TaskId countdown_ = 0, retry_ = 0;
};

// ---- event panel ----
class LeaderboardEventPanel : public engine::Component {
public:
    static constexpr float OPEN_SECONDS = 0.5f;

    engine::Ref<engine::GameObject> popupStart, popup, tutPanel, closeTut, text2, text3, text4;
    engine::Ref<engine::Text> txtCountDownStart;
    engine::Ref<LeaderboardSeasonPanelController> leaderboardController;
    std::string scoreType;  // noted when the panel was first made
    std::optional<EventData> eventData;

    void Initialize();
    void Show(const std::string& type);
    void OnClickStart();
    void OnClickTut();
    void CloseTut();
    void OnClickClose();

    static engine::GameObject* Build(engine::GameObject* parent, const std::string& name, bool order);

private:
    void OpenList(const std::string& type);
    void ShowTutorial();
};

// ---- the two popups ----
class LeaderboardPanelOR : public frame::BasePopup<LeaderboardPanelOR> {
public:
    void Initialize() override;
    void Show(const std::string& type);
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

class LeaderboardPanelER : public frame::BasePopup<LeaderboardPanelER> {
public:
    void Initialize() override;
    void Show(const std::string& type);
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace isle::events
