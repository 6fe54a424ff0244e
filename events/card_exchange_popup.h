// The shard exchange shop: one offer per card rarity, bought at most once a UTC day, with its tooltip;
// and the conversion of every duplicate card into shards after a confirmation.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui_widgets.h"
#include "events/card_records.h"
#include "frame/popup/base_popup.h"

namespace isle::events {

class CardExchangeOptionElement : public engine::Clonable<CardExchangeOptionElement> {
public:
    engine::Ref<engine::Text> txtCost;
    engine::Ref<engine::Button> btnExchange, btnDetailExchange;
    engine::Ref<engine::GameObject> soldOut, active;
    engine::Ref<engine::Image> imgRewardIcon;
    engine::Ref<engine::Text> txtRewardCount;
    std::optional<CardExchangeRuleData> exchangeRule;
    int rarity = 0;

    void Init(const CardExchangeRuleData& rule, int rarity, std::function<void(int)> onExchange,
              std::function<void(int)> onDetail);
    void UpdateUI();
    void UpdateRewardDisplay();
};

class CardConvertDuplicateConfirmPopup : public engine::Clonable<CardConvertDuplicateConfirmPopup> {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Button> btnClose, btnCancel, btnConfirm;
    engine::Ref<engine::GameObject> transformShard;
    engine::Ref<engine::Text> txtMessage, txtShardAmount;
    std::function<void()> onConfirmCallback;

    void Show(std::function<void()> onConfirm);
    void OnClickConfirm();
    void OnClickCancel();
    void OnClickClose() { OnClickCancel(); }
    // The shards converting every duplicate gives; what ConvertAllDuplicates adds.
    static int CalculateTotalShardFromDuplicates();
    // Converts all but one copy of every card; the shards added.
    int ConvertAllDuplicates();
};

class PopupGiftInfoExchange : public engine::Clonable<PopupGiftInfoExchange> {
public:
    std::vector<engine::Ref<engine::Image>> imageGift;
    std::vector<engine::Ref<engine::Text>> textGiftQuantity;
    engine::Ref<engine::Text> textDes;

    void Init(const std::vector<RewardRange>& ranges);
    void Init(const std::vector<data::CountObject>& rewards, bool showDescription, int total, int guaranteed, int stars);
    void Update() override;

private:
    void Open();
    void FillSlots(const std::vector<std::pair<std::string, std::string>>& slots);
    int generation_ = 0;
    size_t expected_ = 0, loaded_ = 0;
};

class CardExchangePopup : public frame::BasePopup<CardExchangePopup> {
public:
    static constexpr const char* LOG = "CardExchangePopup";
    static constexpr float SCALE_SECONDS = 0.5f;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> txtShard, txtCountdown;
    engine::Ref<engine::InputField> inputShardAmount;
    engine::Ref<engine::GameObject> cheat;
    std::vector<engine::Ref<CardExchangeOptionElement>> optionElements;
    engine::Ref<engine::Button> btnConvertAllDuplicates;
    engine::Ref<CardConvertDuplicateConfirmPopup> cardConvertDuplicateConfirmPopup;
    engine::Ref<PopupGiftInfoExchange> popupGiftInfo;
    bool hasSubscribedNewDayEvent = false;
    engine::TaskId countdown = 0;
    int64_t nextReset = 0;  // the UTC midnight the countdown counts to

    void Show();
    void OnClickClose();
    void UpdateEssenceDisplay();
    void RefreshExchangeOptions();
    void OnExchangeClicked(int rarity);
    void OnClickDetailExchange(int rarity);
    void OnClickConvertAllDuplicates();
    void OnClickCheatShard();
    void StartCountdown();
    void StopCountdown();
    void UpdateCountdown();
    void OnDisable() override;
    void OnDestroy() override;
    // Whether an offer of the rarity can be sold: a card rule needs cards of that rarity to draw.
    static bool CanSell(const CardExchangeRuleData& rule);

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    engine::Task Countdown();
    void SetBuying(int rarity, bool buying);
    engine::EventToken newDayToken_ = 0;
};

}  // namespace isle::events
