// The card album: the set rows with their progress and completion reward, the distinct cards owned, the
// global milestone boxes along the progress bar, the event's and the exchange reset's countdowns, and
// the ways to the set book, the exchange shop and the guide. The same popup shows the event's start and
// end previews from the HUD's start-up queue, with its album content hidden.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui_widgets.h"
#include "events/card_records.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "frame/popup/popup_gift_info.h"

namespace isle::events {

class CardCollectionMilestoneGiftBox;
class CardCollectionPreviewPopup;
class CardCollectionTutorialManager;
class CardSetDetailPopup;

class CardCollectionSetElement : public engine::Clonable<CardCollectionSetElement> {
public:
    engine::Ref<engine::Image> imgSetIcon;
    engine::Ref<engine::Text> txtSetName;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Image> imgProgress;
    engine::Ref<engine::Button> btnSet;
    engine::Ref<engine::GameObject> completedBadge;
    engine::Ref<engine::GameObject> lockedOverlay;
    engine::Ref<engine::Image> imgRewardIcon;
    engine::Ref<engine::Text> txtRewardCount;
    std::optional<CardSetData> setData;

    const std::optional<CardSetData>& SetData() const { return setData; }
    void Init(const CardSetData& set, std::function<void(const CardSetData&)> onSetClicked);
    void UpdateUI();
    void Refresh() { UpdateUI(); }

    static CardCollectionSetElement* Build(engine::GameObject* parent);
};

struct CardCollectionTab {
    engine::Ref<engine::GameObject> btnActive, btnInActive, tab;
};

class CardCollectionPopup : public frame::BasePopup<CardCollectionPopup>, public frame::IMessageHandle {
public:
    static constexpr const char* LOG = "CardCollectionPopup";
    static constexpr float CLOSE_TUT_DELAY = 1.2f;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Image> bg;
    std::string appearClip = "popup_open", disappearClip = "popup_close";
    engine::Ref<engine::Button> btnClose, btnExchange;
    engine::Ref<engine::Text> txtCountdownResetExchange;
    engine::Ref<engine::GameObject> scrollViewSets, setContainer;
    std::function<CardCollectionSetElement*(engine::GameObject* parent)> pfSetElement;
    engine::Ref<engine::Text> txtTotalCards;
    engine::Ref<engine::Slider> sliderProgress;
    engine::Ref<engine::Text> txtEventTimeRemaining;
    std::vector<engine::Ref<CardCollectionMilestoneGiftBox>> milestoneGiftBoxElements;
    engine::Ref<engine::RectTransform> milestoneContainer;
    engine::Ref<frame::PopupGiftInfo> popupGiftInfo;
    std::vector<CardCollectionTab> tabs;
    int currentTabIndex = 0;
    engine::Ref<CardSetDetailPopup> cardSetDetailPopup;
    engine::Ref<CardCollectionPreviewPopup> popupStart, popupEnd;
    engine::Ref<CardCollectionTutorialManager> tutorialManager;
    engine::Ref<engine::GameObject> closeTut;
    engine::Ref<engine::GameObject> tutPanel;
    std::vector<engine::Ref<CardCollectionSetElement>> setElements;
    std::vector<CardSetData> allSets;
    engine::TaskId eventTicker = 0, exchangeCountdown = 0;
    int64_t nextExchangeReset = 0;  // the UTC midnight the reset label counts to

    void Initialize() override {}
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;

    void Show();
    void ShowStartPopupOnly();
    void ShowEndPopupOnly();
    void RefreshUI();
    void ShowPopup(bool show);
    void OnShowPopupAfterTut();
    void OnSetClicked(const CardSetData& set);
    void OnMilestoneGiftBoxClicked(int index);
    void OnClickGiftBox(engine::GameObject& button);
    void OnClickExchange();
    void OnClickTut();
    void OnClickTab(int index);
    void CloseTut();
    void ClickGo();
    void OnClickCompleteEvent();
    void Close();
    void OnClickClose();

    void UpdateCardCollectionProgress();
    std::vector<CardSetData> FilterSetsByTab() const;
    void RefreshSets();
    void RefreshMilestones();
    void UpdateEventTimeRemainingText();
    void UpdateExchangeResetText();
    void StartEventTimeUpdate();
    void StartExchangeCountdown();
    void StopEventTimeUpdate();
    void StopExchangeCountdown();
    void HandleTutPanel();

    static int GetTotalUniqueCards();
    static int GetTotalCardsInGame();
    static int GetEventTimeRemaining();
    static std::string GetEventTimeRemainingFormatted();
    // Whether a set's completion reward popup is open: a second claim waits for it.
    static bool SetRewardPending();
    // Claims a complete set's reward through the reward popup, marked with its grant; false when the set
    // is not complete, already claimed, or its popup is open.
    static bool ClaimSetCompletion(const CardSetData& set, std::function<void()> onDone);

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void Subscribe(bool on);
    void AppearForStartUp(bool end);
    engine::Task EventTicker();
    engine::Task ExchangeTicker();
    engine::Task PlayOpen();
    bool subscribed_ = false;
};

}  // namespace isle::events
