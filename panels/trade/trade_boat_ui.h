// The trade boat panel over the source "os_1": three groups of one-item requests, a pair of rewards per
// complete group paid when the boat is sent (by itself at the third group, after a confirmation with one
// or two), groups left unsent paid at a later opening.
//
// Index: request slot · group · bubble · reward strip · panel
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/save/map_object_states.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::panels {

inline constexpr const char* TRADE_BOAT_SOURCE = "os_1";
inline constexpr int TRADE_BOAT_STAY = 43200;
inline constexpr int TRADE_BOAT_TRIP = 21600;
inline constexpr const char* TRADE_BOAT_TUTORIAL = "tt_tradeboat1";

// FollowController.CanInteractWithObject through the map objects' seam: it shows its own notice.
bool CanInteractWithObject(const std::string& id);

// ---- request slot ----
class RequestTrade : public engine::Component, public frame::IMessageHandle {
public:
    engine::Ref<engine::Text> textQuantity;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> skeleton, tick;
    std::string animation;  // the last one played
    std::string orderSourceId;
    std::shared_ptr<data::OrderSourceState> source;
    int position = -1;  // in the source's orders
    std::function<void(RequestTrade*)> onClick;

    void Init(std::shared_ptr<data::OrderSourceState> orderSource, int orderPosition, const std::string& sourceId);
    data::OrderState* Order() const;
    std::string IdItem() const;
    int Quantity() const;
    int GroupID() const { return Order() ? Order()->groupID : 0; }
    bool IsComplete() const { return Order() && Order()->isCompleted; }
    void View();
    void CheckReserves();
    // Marks the request delivered and takes its items (clamped to what is owned).
    void PutItemInOrder();
    void Hide() { gameObject().SetActive(false); }
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<RequestTrade>(*this); }
};

// ---- group ----
class OrderRequestGroup : public engine::Component {
public:
    engine::Ref<engine::Text> textQuality;
    std::vector<engine::Ref<RequestTrade>> requestTrades;
    engine::Ref<engine::Image> circle;
    bool isComplete = false;

    void UpdateTextQuality();
    int GetAmountComplete() const;
    void CompleteGroup();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<OrderRequestGroup>(*this); }
};

// ---- bubble ----
class PopupInfoRequest : public engine::Component {
public:
    engine::Ref<engine::Text> textCoin, textEXP, textGem;
    engine::Ref<engine::GameObject> iconFind, popup, info, buttonUseGem, buttonSend;
    engine::Ref<engine::Image> icon;
    std::string spriteUp = "UI/bubble_up.png", spriteDown = "UI/bubble_down.png", finishGemClip = "use_gem";
    RequestTrade* requestTrade = nullptr;
    std::function<bool()> keepOpen;  // while true an outside tap leaves the bubble

    void Init(RequestTrade* request);
    void UpdateDirection(int groupID);
    int GetExp() const;
    int GetCoin() const;
    int GetPrice() const;
    void OnClickUseGem();
    // Delivers only what is owned in full.
    void OnClickSend();
    // Delivers whatever is owned (the tutorial's press).
    void Deliver();
    void Find();
    void Close();
    void Update() override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<PopupInfoRequest>(*this); }
};

// ---- panel ----
class TradeBoatUI : public frame::BasePopup<TradeBoatUI>, public frame::IMessageHandle {
public:
    engine::Ref<PopupInfoRequest> popupInfo;
    std::string sourceId = TRADE_BOAT_SOURCE;
    engine::Ref<engine::GameObject> popup, popupConfirmTradeBoat, panelComplete, panelActive, sendButton, grayButton;
    std::vector<engine::Ref<OrderRequestGroup>> orderRequestGroups;
    std::vector<engine::Ref<engine::Image>> rewardCircles;
    std::vector<engine::Ref<engine::Text>> rewardTexts;  // two per group
    std::vector<engine::Ref<engine::Image>> rewardIcons;  // the item of each reward text
    engine::Ref<engine::Text> textTimeReset;
    std::string appearClip = "popup_appear", tradeboatClip = "tradeboat", rewardClip = "reward";
    std::shared_ptr<data::OrderSourceState> orderSourceState;
    bool isShowOldGift = false;

    static void ShowStatic();
    static TradeBoatUI* Existing();
    static bool IsOpen();
    void Show();
    void Close();
    void OnClickSend();
    void SendTradeBoat();
    void OnCompleteGift();
    void ConfirmClose();
    void OnClickOrderTut(int index);
    void OnClickCompleteOrder();
    int CompleteGroups() const;
    void Handle(const frame::Message& message) override;
    void OnDisable() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void InitActivePanel();
    void SetInfoRewards();
    void SetPointComplete();
    void PayRewards(int groups);
    engine::Task CheckComplete();
    engine::Task StayCountDown(int remaining);
    engine::TaskId stay_ = 0;
    bool listening_ = false;
    bool sending_ = false;  // a send is under way: later checks must not send again
};

}  // namespace isle::panels
