// The order board panel over the source "os_0": one card per slot of the player's tier, a golden card
// paid by a rewarded ad, the detail of the selected order, a bar over 15 deliveries with chests at 5, 10
// and 15, and the board's renewal 6 hours after it was drawn.
//
// Index: order values · card · golden card · requirement line · detail · panel
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_quest_data.h"
#include "data/save/map_object_states.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::panels {

inline constexpr const char* ORDER_BOARD_SOURCE = "os_0";
inline constexpr int ORDER_BOARD_RENEWAL = 21600;
inline constexpr int ORDER_REFRESH_WAIT = 1800;
inline constexpr int ORDER_CHEST_GOAL = 15;
inline constexpr int GOLDEN_ORDER_COOLDOWN = 600;
inline constexpr const char* ORDER_REFRESH_TUTORIAL = "tt0_1_12";
inline constexpr const char* AD_X2_ORDER = "x2_reward_order";
inline constexpr const char* AD_REFRESH_ORDER = "refresh_order";
inline constexpr const char* AD_GOLDEN_ORDER = "golden_order";

// ---- order values ----
// Summed over the lines, each line's unit value x count truncated; 0 without lines.
int OrderExp(const data::OrderState& order);
int OrderCoin(const data::OrderState& order);
int OrderGem(const data::OrderState& order);
// ceil(r / 300) while r > 30; nothing (free) at 30 s or less.
int OrderWaitPrice(int remaining);

// ---- card ----
// What the order and golden cards share: taps, sway, dimming and the completion animation.
class OrderCard : public engine::Component {
public:
    engine::Ref<engine::GameObject> highlight, popup, iconTime;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::string clickClip = "click";
    bool hasDone = true, canClick = true;

    void View();
    void ShowHighlight() { SetOn(highlight, true); }
    void HideHighlight() { SetOn(highlight, false); }
    void HideOnOrderTime() { Dim(0.4f, false, false); }
    void ShowOnOrderTime() { Dim(1, true, true); }
    void OnRefresh() { Dim(1, false, true); }
    void Hide() { gameObject().SetActive(false); }
    // Sway, then fade out and back in; hasDone false meanwhile.
    void ShakeOnComplete(std::function<void()> onComplete);
    bool Swaying() const { return sway_ != 0; }

protected:
    virtual void Clicked() = 0;
    static void SetOn(const engine::Ref<engine::GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    }
    void Dim(float alpha, bool showTime, bool clickable);
    void SetAlpha(float alpha);
    virtual bool ReturnsAfterComplete() const { return true; }
    engine::Task Sway();
    engine::Task Complete(std::function<void()> onComplete);
    engine::TaskId sway_ = 0, complete_ = 0;
};

class OrderRequest : public OrderCard {
public:
    int requestIndex = 0;
    int timeRemaining = 0;
    std::string orderSourceId;
    std::shared_ptr<data::OrderSourceState> source;
    engine::Ref<engine::Text> textEXP, textCoin, textTimeRefresh;
    engine::Ref<engine::GameObject> activePanel, refreshPanel, tick;
    std::function<void(OrderRequest*)> onClick;

    void Init(std::shared_ptr<data::OrderSourceState> orderSource, const std::string& sourceId);
    data::OrderState* Order() const;
    void CheckTickIcon();
    // The wait is over (ad or gems): ready now.
    void DelayEarnReward();
    int ToExp() const;
    int ToCoin() const;
    int ToGem() const;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<OrderRequest>(*this); }

protected:
    void Clicked() override {
        if (onClick) onClick(this);
    }

private:
    void ShowReady();
    engine::Task CountDown(int remaining);
    engine::TaskId countDown_ = 0;
};

// ---- golden card ----
class GoldenOrder : public OrderCard {
public:
    std::string adsName = AD_GOLDEN_ORDER;
    engine::Ref<engine::Text> textGem, textEnergy;
    int timeRemaining = 0;
    std::function<void(GoldenOrder*)> onClick;

    void Init(int gemPerGoldenOrder, int energyPerGoldenOrder);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GoldenOrder>(*this); }

protected:
    void Clicked() override {
        if (onClick) onClick(this);
    }
    bool ReturnsAfterComplete() const override { return false; }

private:
    engine::Task CountDown();
    engine::TaskId countDown_ = 0;
};

// ---- requirement line ----
class Order : public engine::Component {
public:
    engine::Ref<engine::Text> textQuantity, textGem;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> btnGem;
    std::string useGemClip = "use_gem";
    std::string idItem;
    int quantity = 0;

    void Init(const data::CountObject& item);
    void CheckReserves();
    // The missing-items price of the line, shown on its gem label and charged.
    int Price() const;
    void OnClickUseGem();
    void Find();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Order>(*this); }
};

// ---- detail ----
class PopupInfo : public engine::Component {
public:
    struct CharacterInfo {
        std::string sprite, name;
    };
    engine::Ref<engine::Image> iconChar;
    engine::Ref<engine::Text> nameText, textPriceComplete, textTimeRefresh, textAds;
    engine::Ref<engine::GameObject> activePanel, refreshPanel, baseOrder, btnGive, btnRefresh, btnWatchAds, btnWatchAdsX2;
    std::string sprAds = "Icons/golden_order.png";
    std::vector<engine::Ref<Order>> orders;
    std::vector<CharacterInfo> characterInfos;
    OrderRequest* orderRequest = nullptr;

    void Init(OrderRequest* card);
    void InitGoldenOrder(GoldenOrder* golden);
    // The price of ending the shown wait (0 when free).
    int Price() const { return price_; }
    void StopCountDown();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<PopupInfo>(*this); }

private:
    void CheckOrderState(data::OrderState& order);
    engine::Task CountDown(int remaining);
    engine::TaskId countDown_ = 0;
    int price_ = 0;
};

// ---- panel ----
class OrderBoardUI : public frame::BasePopup<OrderBoardUI> {
public:
    engine::Ref<PopupInfo> popupInfo;
    std::string sourceId = ORDER_BOARD_SOURCE;
    engine::Ref<engine::GameObject> popup, popupGiftInfo, panelActive, btnRefresh;
    std::vector<engine::Ref<OrderRequest>> orderRequests;
    engine::Ref<GoldenOrder> goldenOrder;
    engine::Ref<engine::Text> textTimeReset;
    std::string appearClip = "popup_appear", rewardClip = "reward", completeOrderClip = "complete_order";
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Image> progressSlider;
    std::vector<std::string> chestAnimations;  // the loop each chest plays
    std::shared_ptr<data::OrderSourceState> orderSourceState;
    OrderRequest* currentOrderRequest = nullptr;
    data::OrderBoardData orderBoardData;
    std::function<void()> onCompleteOrder;
    bool isCollecting = false, canClose = true;

    static void ShowStatic();
    static OrderBoardUI* Existing();
    static bool IsOpen();
    void Show();
    void OnClickGive();
    // The tutorial's delivery: Give, with `onComplete` once the order is paid.
    void OnClickGiveTut(std::function<void()> onComplete);
    void OnClickWatchAdsX2();
    void OnClickRefresh();
    void OnClickWatchAds();
    void OnClickSkipRefresh();
    void OnClickWatchAdsGoldenOrder();
    void Close(bool isShowUI);
    void UpdateCurrentOrder(int index);
    // The missing-items popup bought the lines: deliver as Give would.
    void UpdatePopupInfo() { OnClickGive(); }
    bool X2Shown() const;
    bool GoldenShown() const;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void InitActivePanel();
    void CheckShowGoldenOrder();
    void Select(OrderRequest* card);
    void SelectGolden(GoldenOrder* golden);
    void Deliver(int multiplier);
    void AfterDelivered(OrderRequest* card);
    void Reward(int count);
    void SetChests();
    void OnEarnRewardGolden();
    void FinishWait();
    engine::Task RenewalCountDown(int remaining);
    engine::Task Fill();
    engine::TaskId renewal_ = 0, fill_ = 0;
    // The cards a delivery dimmed, lit again once its card is back; Give shows unpressable meanwhile.
    std::vector<engine::Ref<OrderCard>> dimmedByDelivery_;
    void SetGivePressable(bool pressable);
};

}  // namespace isle::panels
