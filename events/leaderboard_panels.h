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
#include "engine/ui_list_view.h"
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
    static constexpr float STRIP_VIEW_WIDTH = 760;  // the milestone strip's visible part
    static constexpr float BAR_WIDTH = 1400;        // the strip's content: the bar and its boxes
    static constexpr int SCROLL_SENSITIVITY = 6;    // rows on screen at once
    static constexpr int OUTSIDE_CELL = 200;
    static constexpr float LIST_SCROLL_SECONDS = 1, STRIP_SCROLL_SECONDS = 1, ARROW_SCROLL_SECONDS = 0.3f;
    static constexpr float STRIP_SCROLL_DELAY = 0.25f, ARROW_STEP = 0.2f;
    static constexpr float LEFT_ARROW_FROM = 0.025f, RIGHT_ARROW_UNTIL = 0.945f, FADE_SHARE = 0.1f;

    engine::Ref<engine::GameObject> goLoading, textNoti, rowHolder, boxHolder;
    engine::Ref<engine::Text> txtCountDown;
    engine::Ref<LeaderboardSeasonElementController> playerInfo;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Scroller> scroller;
    engine::Ref<engine::ScrollRect> scrollRectRewards;
    engine::Ref<engine::GameObject> leftArrowButton, rightArrowButton;
    std::vector<engine::Ref<engine::GameObject>> boxRewards;
    // Slots over the list: slot k shows the row at the scroller's whole position + k.
    std::vector<engine::Ref<LeaderboardSeasonElementController>> cells;
    std::string scoreType;
    std::optional<EventData> eventData;
    int top = 0, myScore = 0;
    int totalCount = 0, MyCell = -1;
    std::vector<LeaderboardSeasonElementData> rows;

    void Init(const std::string& type);
    void LoadLeaderBoard(const LeaderboardData* snapshot);
    void OnClickGiftBox(int index);
    void ScrollLeft();
    void ScrollRight();
    void Update() override;
    void OnDisable() override;
    // Box positions along the bar for the milestone scores (the bar is `width` wide, centred).
    static std::vector<float> PlaceBoxes(const std::vector<int>& scores, float width);
    // A box's alpha at `x` in the strip's content when the strip stands at `p` (0 left end, 1 right end).
    static float EdgeAlpha(float x, float p, float visibleWidth, float contentWidth);
    // The milestone the strip scrolls to: the first reached and unclaimed, else the first not reached,
    // else the last.
    static int NewestRewardIndex(const std::vector<int>& scores, const std::vector<int>& claimed, int score);
    // The player's own row as the view shows it.
    LeaderboardSeasonElementData OwnRow(const LeaderboardData& snapshot, int rank, const std::string& reward) const;
    static std::string GetPlayerName();

    static LeaderboardSeasonPanelController* Build(engine::GameObject& parent);

private:
    void ShowRows(bool rebind);
    void PlaceMilestoneBoxes(const std::vector<data::LeaderboardRewardData>& milestones);
    void UpdateArrows();
    void ApplyEdgeFade(float p);
    void PaintBoxes();
    float StripPosition() const;
    void MoveStrip(float target, float seconds);
    engine::Task Countdown();
    engine::Task AskAgain();
    engine::Task ScrollToNewestReward();
    engine::Task EaseStrip(float target, float seconds);
    engine::TaskId countdown_ = 0, retry_ = 0, strip_ = 0;
    std::vector<int> bound_;  // the row index each slot shows, -1 for none
};

// ---- event panel ----
class LeaderboardEventPanel : public engine::Component {
public:
    static constexpr float OPEN_SECONDS = 0.5f;

    static constexpr engine::Vec3 ANIM_TUT_AT{96, -28, 0};

    engine::Ref<engine::GameObject> popupStart, popup, tutPanel, closeTut, text2, text3, text4;
    // The tutorial's animation: the template kept hidden, and the live copy while the tutorial shows.
    engine::Ref<engine::GameObject> animTutTemplate, animTut;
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
