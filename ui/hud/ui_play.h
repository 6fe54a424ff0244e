// The island HUD: the player's counters (gems, coins, level and experience, energy with its countdown),
// the feature buttons by the player's progress, the panels behind them, the rewarded-ad energy button,
// the slide out and in around full-screen panels, the start-up popup queue and, during a visit to another
// player's island, the social layout.
//
// Counters are read back from their labels, never stored: a gain animates from the number on screen
// after a pause (while the reward icons fly), a spend shows at once.
//
// Index: fields · enable and bus · counters · buttons · energy ad · hide/show · start-up queue · visitor
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/scene_singleton.h"
#include "engine/task.h"
#include "engine/tween.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"

namespace isle::ui {

class UIPlay : public engine::SceneSingleton<UIPlay>, public frame::IMessageHandle {
public:
    enum class PopupType {
        DailyReward = 0,
        StarterPack = 1,
        CardCollection = 2,
        CardCollectionEnd = 3,
        EventPass = 4,
        SpecialOffer = 5,
        SaleCollection = 6,
        LeaderboardReward = 7,
        LeaderBoardPanel = 8,
    };

    static constexpr float COUNTER_DELAY = 1.0f;
    static constexpr float COUNTER_MAX_SECONDS = 3.0f;
    static constexpr int ENERGY_AD_LIMIT = 20;
    static constexpr float ENERGY_AD_SECONDS = 30;
    static constexpr const char* ENERGY_PLACEMENT = "energy";
    static constexpr const char* NOTI_ENERGY_KEY = "noti_energy";
    static constexpr const char* LOG_USER_PROPERTIES_KEY = "is_log_user_properties";
    static constexpr float SLIDE = 300;
    static constexpr float HIDE_SECONDS = 0.2f;
    static constexpr float SHOW_SECONDS = 0.25f;
    static constexpr float BOTTOM_FADE_SECONDS = 0.25f;
    static constexpr int LIKE_RETRY_FRAMES = 20;
    static constexpr int VISIT_CHANGE_FRAMES = 30;
    static constexpr const char* BATTLEPASS_DIALOG = "d_battlepass";

    // ---- fields: parts of the HUD, found by path below it (the field's name unless the document says) ----
    engine::Ref<engine::GameObject> bag, gemIcon, coinIcon, energyIcon, expIcon;
    engine::Ref<engine::GameObject> btnMap, eventPassIcon, buildIcon, bombIcon, homeIcon;
    engine::Ref<engine::GameObject> likeIcon, friendIcon, followButton, unfollowButton, whaleButton, socialButton,
        friendInfo;
    engine::Ref<engine::GameObject> cardCollectionIcon;
    engine::Ref<engine::GameObject> leaderboardIcons;  // where the leaderboard events' icons spawn
    engine::Ref<engine::GameObject> btnDailyReward, notiDailyReward;  // the daily calendar's button and its dot
    engine::Ref<engine::Text> textGem, textCoin, textLevel, textExp, textEnergy, textEnergyCountdown, textNameFriend;
    engine::Ref<engine::Slider> sliderExp, sliderEnergy;
    engine::Ref<engine::GameObject> panelEnergyCountDown;
    engine::Ref<engine::CanvasGroup> canvasGroup, panelTop, panelBot, saleCollection;
    engine::Ref<engine::GameObject> btnAds;
    engine::Ref<engine::Image> adsCooldown;
    engine::Ref<engine::GameObject> notiEnergy;
    engine::Ref<engine::GameObject> energyBankIcon, piggyBankIcon, chainPackIcon;  // offer icons holding their controllers
    std::string grayMaterial = "gray";
    std::vector<engine::Ref<engine::GameObject>> visitorModeDisabledUI;
    float delayBetweenPopups = 0.5f;

    // ---- enable and bus ----
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;

    // ---- counters ----
    void UpdateText();

    // ---- buttons ----
    void OnClickAddGem();
    void OnClickAddCoin();
    void OnClickAddEnergy();
    void OnClickAddBomb();
    void OnClickBuildingIcon();
    void OnClickStorageIcon();
    void OnClickMapIcon();
    void OnClickSaleIcon();
    void OnClickProfile();
    void OnClickHome();
    void HideBottomUI();
    void ShowBottomUI();
    void CheckAllPopupIcons();

    // ---- energy ad ----
    void OnClickWatchAdsBtn();

    // ---- hide/show ----
    void Hide();
    void Show();

    // ---- start-up queue ----
    void StartPopupSequence();
    void CheckAndShowPopups();
    void StopPopupSequence();
    void RegisterPopupToQueue(PopupType type);
    void RegisterOnAllPriorityPopupClosed(std::function<void()> callback);
    bool IsAnyPriorityPopupActiveOrQueued() const { return isShowingPopup_ || !popupQueue_.empty(); }
    const std::deque<PopupType>& popupQueue() const { return popupQueue_; }
    bool isShowingPopup() const { return isShowingPopup_; }

    // ---- visitor ----
    void OnClickLikeButton();
    void OnClickFollowButton();
    void OnClickUnfollowButton();
    void OnClickWhaleButton();
    void UpdateLikeUI();
    void UpdateFollowUI();
    void OnVisitUserChanged(const std::string& visitedUserName);

    void ReadFields(const nlohmann::json& fields) override;
    // A copy finds its own parts: the original's would point into the template.
    std::unique_ptr<engine::Component> Clone() const override;
    // A HUD built in code with every part under its field's name (tests and the headless game).
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

protected:
    void OnRegistration() override;

private:
    void ResolveSceneFields();
    // Each control's tap runs its handler; a part without a Button takes none.
    void BindButtons();
    bool SceneFieldsResolved() const { return resolved_; }
    // counters
    void AnimateText();
    void AnimateCounter(engine::Tween& anim, engine::Text* text, int target, bool withMax, int max,
                        engine::Slider* slider);
    void AnimateExp();
    void StopCounterAnimations();
    // buttons
    void SetButtons();
    void SetQuestButtons();
    static bool MapButtonUnlocked();
    void OnNewDay();
    engine::Task EnergyCountdown();
    engine::Task RefreshOfferIconsNextFrame();
    void RequestOfferIconsRefresh();
    // energy ad
    void MaybeOfferEnergyAd();
    void RestartEnergyAdButton();
    void StopEnergyAdButton();
    engine::Task EnergyAdButton();
    void EnergyAdReward();
    // hide/show
    void KillSlides();
    // queue
    engine::Task PopupSequence(bool afterLevelUp);
    void ShowNextPopup();
    engine::Task ShowPopupTask();
    void OpenPopup(PopupType type);
    void MoveOn();
    void InvokeAllPopupClosedCallbacks();
    void OnClosePopup();
    // visitor
    void SetVisitorLayout();
    void SetOwnLayout();
    engine::Task VisitorLayoutNextFrame();
    engine::Task RetryUpdate(bool follow);
    engine::Task UpdateAfterVisitFriend();
    engine::Task AfterFrames(int frames, std::function<void()> action);
    std::optional<std::pair<std::string, std::string>> VisitedUser();
    // Whether the profile is ready for the visited id; warns and retries when not.
    bool ProfileReady(bool follow);

    bool resolved_ = false;
    std::vector<std::pair<std::string, std::string>> fieldPaths_;  // field name, path (read from the document)
    engine::Tween energyAnim_, gemAnim_, coinAnim_, expAnim_;
    engine::Tween slideTop_, slideBot_, slideSale_, bottomFade_;
    engine::TaskId countdownTask_ = 0, energyAdTask_ = 0, offerIconsTask_ = 0;
    bool hadNewDayToken_ = false;
    engine::EventToken newDayToken_{};
    bool visitListening_ = false;
    engine::EventToken visitToken_{};
    bool subscribed_ = false;
    // queue
    engine::TaskId sequenceTask_ = 0, showTask_ = 0;
    std::deque<PopupType> popupQueue_;
    std::set<PopupType> shownPopups_;
    std::set<PopupType> registeredPopups_;  // queued by another feature, not by the sequence
    bool startUpRun_ = false;               // the run the HUD's coming up started
    bool isShowingPopup_ = false;
    bool wasInAutoSequence_ = false;
    std::vector<std::function<void()>> onAllPopupClosedCallbacks_;
};

}  // namespace isle::ui
