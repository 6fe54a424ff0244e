// The chain pack: a timed chain of steps (free, paid by a rewarded ad, or a store pack) claimed in order,
// with its HUD icon (window countdown and a badge for a free next step) and a popup of three tiles that
// moves the chain on after each claim. A window ends and the next one starts the chain again.
//
// Index: window rules · tile · panel · icon
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/config/config_records.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::shop {

class CustomPack;

// ---- window rules ---------------------------------------------------------------------------------

struct ChainPackWindow {
    static constexpr const char* END_TIME_KEY = "chain_pack_display_end_time";
    static constexpr const char* HOURS_USED_KEY = "chain_pack_display_time_hours_used";
    static constexpr const char* COUNT_KEY = "chain_pack_count";
    static constexpr const char* PLACEMENT = "chain_pack";

    // "ConfigChainPack" (remote, else the shipped table); none, logged, when neither parses.
    static std::optional<data::ChainPackConfig> GetChainPackConfig();
    static int End();
    static int Count();
    static void SetCount(int count);
    // The paid step the chain stands at is taken once its pack is granted.
    static void RecordPurchase(const std::string& packName);
    // Keeps the window, or opens a new one: when none is open, the configured length changed (the count
    // is kept), or it is over (the count goes back to 0).
    static void InitializeChainPackTime(const data::ChainPackConfig& config);
    // Ends a window that is over: its keys go and the chain starts again.
    static void ResetIfOver();
    static bool IsValid(const std::optional<data::ChainPackConfig>& config);
    // "1d 00h" from a day up, else "23h 59m".
    static std::string FormatTime(int seconds);
};

// ---- tile -----------------------------------------------------------------------------------------

class ChainRewardElement : public engine::Clonable<ChainRewardElement> {
public:
    struct Item {
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> quantity;
    };
    std::vector<Item> items;
    void Awake() override;
};

class ChainPackElement : public engine::Clonable<ChainPackElement> {
public:
    engine::Ref<engine::GameObject> effect, highlight, arrow, lockIconClaim, lockIconWatchAds;
    std::vector<engine::Ref<ChainRewardElement>> rewards;
    engine::Ref<engine::Button> btnClaim, btnWatchAds, btnBuy;
    engine::Ref<engine::CanvasGroup> fade;
    data::ChainPackRewardData rewardData;

    void Awake() override;
    void InitData(const data::ChainPackRewardData& step);
    void Init(bool hasClaimed, bool canClaim, bool hasNextElement);
    void SetEffect(bool on);
    void SetButtonsInteractable(bool on);
    CustomPack* Pack() const;
    // The rewards the tile shows: a store step's pack contents, else the step's own list.
    static std::vector<data::CountObject> ShownRewards(const data::ChainPackRewardData& step);
};

// ---- panel ----------------------------------------------------------------------------------------

class ChainPackPanel : public frame::BasePopup<ChainPackPanel> {
public:
    static constexpr int MAX_VISIBLE_ELEMENTS = 3;

    std::vector<engine::Ref<ChainPackElement>> elements;
    engine::Ref<engine::Text> countDownText;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::CanvasGroup> fadeGroup;
    std::vector<data::ChainPackRewardData> data;
    int chainClaimedCount = 0;
    std::string sourceSub;
    int currentDisplayIndex = 0;
    std::optional<data::ChainPackConfig> config;
    bool isAnimating = false;

    void Initialize() override;
    void Show();
    void OnClickClose();
    void OnClickClaimFreeAt(int rewardIndex);
    void OnClickWatchAdsAt(int rewardIndex);
    void OnIAPPurchaseCompleteAt(int rewardIndex, const std::string& packName);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ChainPackPanel>(); }

private:
    void Load();
    void InitPanel();
    void SetUpTile(ChainPackElement& tile, int r);
    void Bind(ChainPackElement& tile, int r);
    bool CanClaim(int r, int type) const;
    void CompleteClaim(int r);
    void ShowRewards(int r, const std::string& detail);
    void MoveChain();
    void Refill(std::vector<engine::Vec3> places);
    void EndMove();
    engine::Task Countdown();
    engine::TaskId countdown_ = 0;
    bool closing_ = false;
};

// ---- icon -----------------------------------------------------------------------------------------

class ChainPackIcon : public engine::Component, public frame::IMessageHandle {
public:
    engine::Ref<engine::GameObject> icon, noti;
    engine::Ref<engine::Text> textCountDown;
    std::optional<data::ChainPackConfig> config;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;
    void CheckIconActive();
    void OnClick();
    bool IsShown() const;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ChainPackIcon>(); }

private:
    bool LevelReached() const;
    void ApplyBadge();
    void RestartCountdown();
    engine::Task Countdown();
    engine::TaskId countdown_ = 0;
    bool levelListening_ = false, dataListening_ = false;
};

// Registers the chain pack's components and its popup's template, and fills the HUD's icon refresh.
void InstallChainPack();

}  // namespace isle::shop
