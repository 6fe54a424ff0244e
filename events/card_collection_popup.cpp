// Card album popup.
//
// Index: set row · album · start-up appearances · guide · template
#include "events/card_collection_popup.h"

#include <algorithm>

#include "data/wrappers/data_wrapper_seams.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "events/card_bus.h"
#include "events/card_collection_guide.h"
#include "events/card_collection_milestone_gift_box.h"
#include "events/card_exchange_popup.h"
#include "events/card_set_detail_popup.h"
#include "events/card_ui_parts.h"
#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"
#include "frame/animation/spine_graphic_animation_controller.h"
#include "frame/audio_manager.h"
#include "frame/game_utils.h"
#include "frame/manager_extension.h"
#include "frame/popup/popup_gift.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"

namespace isle::events {
namespace {
using engine::GameObject;
using frame::QenMessageType;
namespace ui = card_ui;

// Runs the card album: its set rows, milestone boxes, tabs, two tickers, the start and end
// previews and the guide. Show, or closing the guide, leads to OnShowPopupAfterTut, which reloads
// the sets, redraws through RefreshUI and starts the tickers. Bus messages and finished claims
// come back to RefreshUI too, which reads the collection state afresh. OnClickClose and OnDisable
// stop the tickers. The album window is hidden before the guide or the set book opens, and
// callbacks wired in BuildTemplate show it again.
constexpr QenMessageType WHILE_ENABLED[] = {QenMessageType::OnDataChange, QenMessageType::OnCardReceived,
                                            QenMessageType::OnSetCompleted, QenMessageType::OnEssenceChanged,
                                            QenMessageType::OnMilestoneClaimed};

void Shown(const engine::Ref<GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

void PlaySfx(const std::string& clip) {
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlaySfx(clip);
}

std::vector<frame::GiftReward> Gifts(const std::vector<data::CountObject>& items) {
    std::vector<frame::GiftReward> out;
    for (const auto& item : items) out.push_back({item.id, item.countValue});
    return out;
}

// A set's completion reward waits in the reward popup until it is granted.
struct SetRewardClaim {
    // Held in the runtime, not in a popup, so the flag outlives the popup that started the claim.
    bool pending = false;
};
}  // namespace

// ---- set row ------------------------------------------------------------------------------------

void CardCollectionSetElement::Init(const CardSetData& set, std::function<void(const CardSetData&)> onSetClicked) {
    // The row keeps its own copy of the set, so a later tap does not depend on the list it was
    // built from.
    setData = set;
    UpdateUI();
    if (auto* button = btnSet.get()) {
        // Without this a second Init would leave the old listener in place, and one tap would call
        // back twice.
        button->onClick.RemoveAllListeners();
        engine::Ref<CardCollectionSetElement> self(this);
        button->onClick.AddListener([self, onSetClicked] {
            auto* row = self.get();
            if (row && row->setData && onSetClicked) onSetClicked(*row->setData);
        });
    }
}

// Name and picture come from the set alone; the rest needs a progress record and stays as it was
// when there is none. With 3 of 9 cards collected the text reads "3/9" and the bar fills to a
// third; a set with no cards skips the bar, which avoids dividing by zero. The reward count is a
// child of the reward icon, so hiding the icon hides both.
void CardCollectionSetElement::UpdateUI() {
    if (!setData) return;
    const CardSetData& set = *setData;
    if (auto* name = txtSetName.get()) name->SetText(frame::GameUtils::GetTranslateText("name_" + set.id));
    if (!set.id.empty())
        if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>()) {
            // The sprite may arrive after a refresh has destroyed the row, so the callback holds a
            // checked reference to the image and not the row's pointer.
            engine::Ref<engine::Image> icon = imgSetIcon;
            sprites->GetCardSprite(set.id, [icon](std::optional<engine::Sprite> s) {
                if (auto* i = icon.get(); i && s) i->SetSprite(std::move(s));
            });
        }
    const data::SetProgressState* progress = DataWrapperCard::GetSetProgress(set.id);
    if (!progress) return;
    const int count = static_cast<int>(set.cards.size());
    if (auto* text = txtProgress.get())
        text->SetText(std::to_string(progress->collectedCount) + "/" + std::to_string(count));
    if (auto* fill = imgProgress.get(); fill && count > 0)
        fill->fillAmount = static_cast<float>(progress->collectedCount) / static_cast<float>(count);
    Shown(completedBadge, progress->hasClaimedCompletionReward);
    const auto& rewards = set.completionReward.rewards;
    if (!rewards.empty() && !rewards[0].id.empty()) {
        if (auto* icon = imgRewardIcon.get()) icon->gameObject().SetActive(!progress->hasClaimedCompletionReward);
        if (auto* text = txtRewardCount.get()) text->SetText(std::to_string(rewards[0].countValue));
    } else if (auto* icon = imgRewardIcon.get()) {
        icon->gameObject().SetActive(false);
    }
    // Permanent sets stay open after the event; sets of other types get the overlay once it has
    // ended.
    Shown(lockedOverlay, set.setType != static_cast<int>(CardSetType::Permanent) && DataWrapperCard::IsEventEnded());
}

CardCollectionSetElement* CardCollectionSetElement::Build(GameObject* parent) {
    GameObject* go = ui::Part("SetRow", parent, {700, 150}, {});
    go->AddComponent<engine::Image>()->color = engine::Color{0.22f, 0.24f, 0.32f, 0.95f};
    auto* row = go->AddComponent<CardCollectionSetElement>();
    row->btnSet = go->AddComponent<engine::Button>();
    row->imgSetIcon = ui::Part("imgSetIcon", go, {110, 130}, {-280, 0, 0})->AddComponent<engine::Image>();
    row->txtSetName = ui::Label("txtSetName", go, {360, 50}, {-40, 35, 0}, 32);
    row->txtProgress = ui::Label("txtProgress", go, {160, 40}, {-130, -20, 0}, 28);
    row->imgProgress = ui::Picture("cardSetProgress", go, {300, 24}, {-60, -55, 0});
    row->completedBadge = &ui::Picture("cardSetCompleted", go, {70, 70}, {300, 0, 0})->gameObject();
    // The badge and the lock start hidden, so a set without a progress record shows neither.
    row->completedBadge->SetActive(false);
    row->imgRewardIcon = ui::Picture("cardSetReward", go, {80, 80}, {220, 0, 0});
    row->txtRewardCount = ui::Label("txtRewardCount", &row->imgRewardIcon->gameObject(), {90, 36}, {0, -45, 0}, 24);
    GameObject* lock = &ui::Panel("lockedOverlay", go, {700, 150}, {}, engine::Color{0, 0, 0, 0.55f})->gameObject();
    ui::Picture("cardSetLocked", lock, {70, 70}, {0, 0, 0});
    lock->SetActive(false);
    row->lockedOverlay = lock;
    return row;
}

// ---- album --------------------------------------------------------------------------------------

void CardCollectionPopup::Subscribe(bool on) { SubscribeWhileEnabled(this, WHILE_ENABLED, on, subscribed_); }

void CardCollectionPopup::OnEnable() { Subscribe(true); }
void CardCollectionPopup::OnDisable() {
    Subscribe(false);
    StopEventTimeUpdate();
    StopExchangeCountdown();
}

void CardCollectionPopup::Handle(const frame::Message& message) {
    for (QenMessageType t : WHILE_ENABLED)
        if (message.type == t) {
            // While the album is inactive the message is dropped, as the next Show redraws from
            // current data anyway.
            if (gameObject().activeInHierarchy()) RefreshUI();
            return;
        }
}

// Goes straight to the album: both previews and the guide panel are switched off, since an earlier
// start-up appearance may have left one on. The backdrop gets its colour again because ClickGo
// makes it transparent.
void CardCollectionPopup::Show() {
    gameObject().SetActive(true);
    PlaySfx(appearClip);
    if (auto* b = bg.get()) {
        b->gameObject().SetActive(true);
        b->color = engine::Color{0, 0, 0, 0.6f};
    }
    if (auto* p = popupStart.get()) p->gameObject().SetActive(false);
    if (auto* p = popupEnd.get()) p->gameObject().SetActive(false);
    Shown(tutPanel, false);
    OnShowPopupAfterTut();  // the album itself, as after the guide
}

void CardCollectionPopup::RefreshUI() {
    UpdateCardCollectionProgress();
    RefreshSets();
    RefreshMilestones();
}

void CardCollectionPopup::ShowPopup(bool show) { Shown(popup, show); }

// Counts distinct cards still held: three copies of one card add 1, and a record whose quantity is
// 0 adds nothing. Milestones are measured against this number.
int CardCollectionPopup::GetTotalUniqueCards() {
    const data::CardCollectionState* state = DataWrapperCard::GetCardCollectionState();
    if (!state) return 0;
    int n = 0;
    for (const auto& [id, card] : state->cards) n += card.quantity > 0 ? 1 : 0;
    return n;
}

int CardCollectionPopup::GetTotalCardsInGame() { return static_cast<int>(ConfigWrapperCard::GetAllCards().size()); }

int CardCollectionPopup::GetEventTimeRemaining() { return DataWrapperCard::GetEventTimeRemaining(); }

std::string CardCollectionPopup::GetEventTimeRemainingFormatted() {
    const int remaining = GetEventTimeRemaining();
    return remaining <= 0 ? std::string() : frame::Utils::FormatTimeSingle(remaining);
}

// With 30 of 120 cards the slider stands at 0.25. If the configuration lists no cards it keeps its
// last value, as the share is undefined.
void CardCollectionPopup::UpdateCardCollectionProgress() {
    const int owned = GetTotalUniqueCards();
    if (auto* text = txtTotalCards.get()) text->SetText(std::to_string(owned));
    const int all = GetTotalCardsInGame();
    if (auto* slider = sliderProgress.get(); slider && all > 0)
        slider->SetValue(static_cast<float>(owned) / static_cast<float>(all));
}

// Tab 1 keeps permanent sets, tab 2 seasonal and event sets, and tab 0 all of them, including
// types the other two leave out. The numbers follow the order in which BuildTemplate adds the
// tabs. An index outside the list, or an empty list, turns the filter off.
std::vector<CardSetData> CardCollectionPopup::FilterSetsByTab() const {
    if (tabs.empty() || currentTabIndex < 0 || currentTabIndex >= static_cast<int>(tabs.size())) return allSets;
    std::vector<CardSetData> kept;
    for (const auto& set : allSets) {
        const bool permanent = set.setType == static_cast<int>(CardSetType::Permanent);
        const bool timed = set.setType == static_cast<int>(CardSetType::Seasonal) ||
                           set.setType == static_cast<int>(CardSetType::Event);
        if (currentTabIndex == 2 ? timed : currentTabIndex == 1 ? permanent : true) kept.push_back(set);
    }
    return kept;
}

// Rebuilds the rows from scratch. The old ones are destroyed and their references cleared before
// the factory and container are checked, so setElements holds no rows of an earlier filter even on
// the early return. allSets is loaded here only when empty; OnShowPopupAfterTut is what renews a
// filled list.
void CardCollectionPopup::RefreshSets() {
    if (allSets.empty()) allSets = ConfigWrapperCard::GetAllCardSets();
    const std::vector<CardSetData> sets = FilterSetsByTab();
    for (auto& row : setElements)
        if (auto* r = row.get()) GameObject::Destroy(&r->gameObject());
    setElements.clear();
    GameObject* container = setContainer.get();
    if (!pfSetElement || !container) return;
    engine::Ref<CardCollectionPopup> self(this);
    for (const auto& set : sets) {
        CardCollectionSetElement* row = pfSetElement(container);
        if (!row) continue;
        row->gameObject().name = "Set_" + set.id;
        row->Init(set, [self](const CardSetData& s) {
            if (auto* p = self.get()) p->OnSetClicked(s);
        });
        setElements.emplace_back(row);
    }
}

// Box i stands for milestone i, and a surplus of either is passed over. The bar's height is the
// scale: at a height of 640 with 120 cards in all, a milestone at 30 has the ratio 0.25 and lands
// at -320 + 160 = -160, a quarter of the way up. Only y changes, so the box keeps its horizontal
// offset.
void CardCollectionPopup::RefreshMilestones() {
    const std::vector<GlobalMilestoneData> milestones = ConfigWrapperCard::GetAllGlobalMilestones();
    const data::CardCollectionState* state = DataWrapperCard::GetCardCollectionState();
    if (milestoneGiftBoxElements.empty() || milestones.empty() || !state) return;
    const int owned = GetTotalUniqueCards();
    const int all = GetTotalCardsInGame();
    if (!milestoneContainer)
        if (auto* slider = sliderProgress.get()) milestoneContainer = slider->gameObject().GetComponent<engine::RectTransform>();
    engine::RectTransform* container = milestoneContainer.get();
    if (!container) {
        engine::Log::Error(LOG, "MilestoneContainer not found, cannot set positions");
        return;
    }
    const float height = container->rect().height;
    for (size_t i = 0; i < milestones.size() && i < milestoneGiftBoxElements.size(); ++i) {
        CardCollectionMilestoneGiftBox* box = milestoneGiftBoxElements[i].get();
        if (!box) continue;
        const auto& claimed = state->globalMilestonesClaimed;
        // Claims are recorded by position in the milestone list, so reordering that list changes
        // which boxes count as claimed.
        const bool isClaimed = std::find(claimed.begin(), claimed.end(), static_cast<int>(i)) != claimed.end();
        const float ratio =
            all > 0 ? static_cast<float>(milestones[i].cardCountRequired) / static_cast<float>(all) : 0.0f;
        if (auto* r = box->gameObject().GetComponent<engine::RectTransform>()) {
            engine::Vec2 at = r->anchoredPosition();
            r->SetAnchoredPosition({at.x, -height / 2 + height * ratio});
        }
        box->Init(milestones[i], isClaimed, !isClaimed && owned >= milestones[i].cardCountRequired);
    }
}

// A milestone out of reach or already claimed only lists its rewards in the tooltip. One without
// rewards is marked at once, as there is nothing to present; the others go through the reward
// popup and are marked in its callback. Indexes beyond the configured milestones are ignored,
// which matters because BuildTemplate makes at least four boxes.
void CardCollectionPopup::OnMilestoneGiftBoxClicked(int index) {
    const std::vector<GlobalMilestoneData> milestones = ConfigWrapperCard::GetAllGlobalMilestones();
    const data::CardCollectionState* state = DataWrapperCard::GetCardCollectionState();
    if (index < 0 || index >= static_cast<int>(milestones.size()) || !state) return;
    const GlobalMilestoneData& milestone = milestones[index];
    const auto& claimed = state->globalMilestonesClaimed;
    const bool isClaimed = std::find(claimed.begin(), claimed.end(), index) != claimed.end();
    if (GetTotalUniqueCards() < milestone.cardCountRequired || isClaimed) {
        if (auto* info = popupGiftInfo.get()) info->Init(Gifts(milestone.rewards));
        return;
    }
    engine::Ref<CardCollectionPopup> self(this);
    if (milestone.rewards.empty()) {
        DataWrapperCard::MarkGlobalMilestoneAsClaimed(index);
        RefreshUI();
        return;
    }
    auto* gift = frame::PopupGift::Instance();
    if (!gift) return;
    gift->Show(Gifts(milestone.rewards), index, "global_milestone", "", [self, index] {
        // The mark does not depend on the album: it is made even if the popup has been destroyed,
        // and only the redraw needs it alive.
        DataWrapperCard::MarkGlobalMilestoneAsClaimed(index);
        if (auto* p = self.get()) p->RefreshUI();
    });
}

void CardCollectionPopup::OnClickGiftBox(GameObject& button) {
    if (auto* info = popupGiftInfo.get()) info->gameObject().transform().SetPosition(button.transform().position());
}

bool CardCollectionPopup::SetRewardPending() { return engine::Runtime::Current().Get<SetRewardClaim>().pending; }

// Returns true when the tap is used up, by a claim or by one already pending, and false when the
// caller should carry on. With 9 cards in the set, a collectedCount of 8 gives false and 9 goes on
// to the claim. If the set has no rewards or there is no reward popup, the claim is recorded
// directly and onDone runs before the return.
bool CardCollectionPopup::ClaimSetCompletion(const CardSetData& set, std::function<void()> onDone) {
    const data::SetProgressState* progress = DataWrapperCard::GetSetProgress(set.id);
    if (!progress || progress->hasClaimedCompletionReward ||
        progress->collectedCount < static_cast<int>(set.cards.size()))
        return false;
    auto& claim = engine::Runtime::Current().Get<SetRewardClaim>();
    if (claim.pending) return true;  // its popup is open: the tap is taken, nothing more is claimed
    // The callbacks may run after a refresh has destroyed the row that owns this set, so they
    // capture a copy of the id, not the reference.
    const std::string setId = set.id;
    auto* gift = set.completionReward.rewards.empty() ? nullptr : frame::PopupGift::Instance();
    if (!gift) {
        DataWrapperCard::ClaimSetCompletionReward(setId);
        if (onDone) onDone();
        return true;
    }
    // The claim is recorded with the grant, so a kill with the popup open keeps the set claimable.
    claim.pending = true;
    // The first callback frees the pending flag and then tells the caller; the last one records
    // the claim. If the flag were not cleared there, later claims would stop at the early return
    // above.
    gift->Show(
        Gifts(set.completionReward.rewards), 0, "set_completion", "",
        [onDone] {
            engine::Runtime::Current().Get<SetRewardClaim>().pending = false;
            if (onDone) onDone();
        },
        false, false, [setId] { DataWrapperCard::ClaimSetCompletionReward(setId); });
    return true;
}

// A claim takes precedence over the set book, so a finished set opens the book only once its
// reward has been claimed. The window is hidden only if there is a book, whose onClosed shows it
// again.
void CardCollectionPopup::OnSetClicked(const CardSetData& set) {
    engine::Ref<CardCollectionPopup> self(this);
    if (ClaimSetCompletion(set, [self] {
            if (auto* p = self.get()) p->RefreshUI();
        }))
        return;
    if (auto* book = cardSetDetailPopup.get()) {
        ShowPopup(false);
        book->Show(set.id);
    }
}

void CardCollectionPopup::OnClickExchange() {
    ShowPopup(false);
    if (auto* shop = CardExchangePopup::Instance()) shop->Show();
}

// The two markers of a tab are switched as opposites: with index 1 the second tab shows btnActive
// and the others btnInActive. The index is stored before RefreshSets, which filters by it.
void CardCollectionPopup::OnClickTab(int index) {
    currentTabIndex = index;
    for (size_t i = 0; i < tabs.size(); ++i) {
        Shown(tabs[i].btnActive, static_cast<int>(i) == index);
        Shown(tabs[i].btnInActive, static_cast<int>(i) != index);
    }
    RefreshSets();
}

void CardCollectionPopup::UpdateEventTimeRemainingText() {
    engine::Text* label = txtEventTimeRemaining.get();
    if (!label) return;
    const CardCollectionEventData* e = ConfigWrapperCard::GetCardCollectionEventData();
    // Absent event data gives an end of 0 and so shares the branch for an event already over: the
    // label goes blank instead of showing a negative time.
    const int end = e ? DataWrapperCard::ToTimestamp(e->eventEndDateTime) : 0;
    const int64_t now = frame::TimeManager::UnixTimeNow();
    if (end <= 0 || end <= now) return label->SetText("");
    label->SetText(frame::Utils::FormatTimeSingle(end - now));
}

// While time is left the label shows it. At the first tick on or after the stored midnight it
// reads 00:00:00, the next midnight is stored and the shop's reset check runs. With the reset
// stored at 1000 and now at 1001, left is -1, so a late tick still triggers it. Without a label
// the method returns before any of this.
void CardCollectionPopup::UpdateExchangeResetText() {
    // The midnight is kept from tick to tick: the next one taken afresh would never be reached.
    const int64_t now = frame::TimeManager::UnixTimeNow();
    if (nextExchangeReset <= 0) nextExchangeReset = frame::Utils::GetNextDayUnixTime(now);
    const int64_t left = nextExchangeReset - now;
    engine::Text* label = txtCountdownResetExchange.get();
    if (!label) return;
    if (left <= 0) {
        nextExchangeReset = frame::Utils::GetNextDayUnixTime(now);
        label->SetText("00:00:00");
        DataWrapperCard::CheckAndResetExchangeShop();
    } else {
        label->SetText(frame::Utils::FormatTimeSecond(left));
    }
}

engine::Task CardCollectionPopup::EventTicker() {
    while (true) {
        UpdateEventTimeRemainingText();
        co_await engine::WaitRealtime{1};
    }
}

engine::Task CardCollectionPopup::ExchangeTicker() {
    while (true) {
        UpdateExchangeResetText();
        co_await engine::WaitRealtime{1};
    }
}

// Stopping first keeps a single ticker when the album is shown again while open. The direct update
// fills the label without relying on the coroutine's first step.
void CardCollectionPopup::StartEventTimeUpdate() {
    StopEventTimeUpdate();
    UpdateEventTimeRemainingText();
    eventTicker = StartCoroutine(EventTicker());
}

void CardCollectionPopup::StartExchangeCountdown() {
    StopExchangeCountdown();
    // Makes the first tick work out the next midnight from the current time; a value kept from an
    // earlier opening could already have passed.
    nextExchangeReset = 0;
    if (txtCountdownResetExchange) exchangeCountdown = StartCoroutine(ExchangeTicker());
}

void CardCollectionPopup::StopEventTimeUpdate() {
    StopCoroutine(eventTicker);
    eventTicker = 0;
}

void CardCollectionPopup::StopExchangeCountdown() {
    StopCoroutine(exchangeCountdown);
    exchangeCountdown = 0;
}

// A tween still running on the window is killed first, or it would fight the new scaling. The
// window stays at zero scale until the next frame and then grows to full size in half a second.
// The reference is read again after the wait, since the window may have been destroyed meanwhile.
engine::Task CardCollectionPopup::PlayOpen() {
    GameObject* window = popup.get();
    if (!window) co_return;
    engine::Tweens::Kill(window);
    window->transform().localScale = engine::Vec3{0, 0, 0};
    co_await engine::NextFrame{};
    if (GameObject* w = popup.get()) engine::Tweens::Scale(*w, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
}

void CardCollectionPopup::Close() { OnClickClose(); }

// Also the way out of AppearForStartUp and of a completed event, hence the previews are switched
// off here. The message goes out while the object is still active; OnDisable follows with the
// deactivation.
void CardCollectionPopup::OnClickClose() {
    PlaySfx(disappearClip);
    StopEventTimeUpdate();
    StopExchangeCountdown();
    if (auto* p = popupStart.get()) p->gameObject().SetActive(false);
    if (auto* p = popupEnd.get()) p->gameObject().SetActive(false);
    data::wrapper::Send(frame::Message(QenMessageType::OnClosePopup));
    gameObject().SetActive(false);
}

// ---- start-up appearances -----------------------------------------------------------------------

void CardCollectionPopup::AppearForStartUp(bool end) {
    // Shows one preview at most. The end preview needs an ended event, the start preview one that
    // has begun and not ended, and neither may have been shown before. If the chosen one is not
    // due, or there is no event data, the popup closes through OnClickClose, so OnClosePopup is
    // sent even though nothing appeared.
    gameObject().SetActive(true);
    PlaySfx(appearClip);
    ShowPopup(false);
    Shown(tutPanel, false);
    if (auto* b = bg.get()) b->gameObject().SetActive(false);
    if (ConfigWrapperCard::GetCardCollectionEventData()) {
        if (auto* p = popupStart.get()) p->gameObject().SetActive(false);
        if (auto* p = popupEnd.get()) p->gameObject().SetActive(false);
        const bool due = end ? DataWrapperCard::IsEventEnded() && !DataWrapperCard::HasShownEndEventPopup()
                             : DataWrapperCard::IsEventStarted() && !DataWrapperCard::IsEventEnded() &&
                                   !DataWrapperCard::HasShownStartEventPopup();
        if (CardCollectionPreviewPopup* preview = due ? (end ? popupEnd : popupStart).get() : nullptr) {
            preview->Show();
            // Marked as it shows: the end too, so one left open is not shown again.
            if (end) DataWrapperCard::MarkEndEventPopupAsShown();
            else DataWrapperCard::MarkStartEventPopupAsShown();
            return;
        }
    }
    OnClickClose();
}

void CardCollectionPopup::ShowStartPopupOnly() { AppearForStartUp(false); }
void CardCollectionPopup::ShowEndPopupOnly() { AppearForStartUp(true); }

// Leads from the start preview to the guide. The step is handed to OnClose so that it can follow
// the preview's closing, and is called directly when there is no preview.
void CardCollectionPopup::ClickGo() {
    if (auto* b = bg.get()) b->color = engine::Color{0, 0, 0, 0};
    engine::Ref<CardCollectionPopup> self(this);
    auto next = [self] {
        auto* p = self.get();
        if (!p) return;
        if (auto* b = p->bg.get()) b->gameObject().SetActive(true);
        p->ShowPopup(false);
        p->HandleTutPanel();
    };
    if (auto* start = popupStart.get()) start->OnClose(next);
    else next();
}

void CardCollectionPopup::OnClickCompleteEvent() {
    // Done ahead of the closing callback, so the reset does not depend on the preview or the popup
    // still being there.
    DataWrapperCard::ResetEventData();
    engine::Ref<CardCollectionPopup> self(this);
    auto next = [self] {
        if (auto* p = self.get()) p->OnClickClose();
    };
    if (auto* end = popupEnd.get()) end->OnClose(next);
    else next();
}

// ---- guide --------------------------------------------------------------------------------------

void CardCollectionPopup::OnClickTut() {
    ShowPopup(false);
    HandleTutPanel();
}

// Reached from the start preview and from the album's guide button. The close button is hidden at
// first and appears after CLOSE_TUT_DELAY, so it cannot be tapped in the meantime. The delayed
// call captures its own reference to the button and reads nothing else from the popup.
void CardCollectionPopup::HandleTutPanel() {
    Shown(tutPanel, true);
    ShowPopup(false);
    if (auto* guide = tutorialManager.get()) {
        guide->gameObject().SetActive(true);
        guide->Initialize();
    }
    Shown(closeTut, false);
    engine::Ref<GameObject> button = closeTut;
    frame::ManagerExtension::DelayInvoke(
        engine::Ref<engine::Object>(this), [button] { Shown(button, true); }, CLOSE_TUT_DELAY, true);
}

// Closing the guide runs onClosed, which BuildTemplate points at OnShowPopupAfterTut, so the album
// is loaded and its tickers start from there. The last call shows the window even when no guide is
// attached.
void CardCollectionPopup::CloseTut() {
    Shown(closeTut, false);
    if (auto* guide = tutorialManager.get()) guide->Close();
    Shown(tutPanel, false);
    ShowPopup(true);
}

// The common entrance to the album from Show and from the guide. The sets are read anew because
// RefreshSets reuses a filled list. ShowPopup comes before PlayOpen, so the window is active when
// its opening tween starts.
void CardCollectionPopup::OnShowPopupAfterTut() {
    ShowPopup(true);
    StartCoroutine(PlayOpen());
    allSets = ConfigWrapperCard::GetAllCardSets();
    RefreshUI();
    StartEventTimeUpdate();
    StartExchangeCountdown();
}

// ---- template -----------------------------------------------------------------------------------

namespace {
GameObject* BuildGuidePage(GameObject* parent, int page) {
    GameObject* go = ui::Part("GuidePage_" + std::to_string(page), parent, {760, 600}, {0, 60, 0});
    ui::Picture("cardGuide_" + std::to_string(page), go, {520, 420}, {0, 60, 0});
    auto* skeleton = ui::Part("Skeleton", go, {200, 200}, {0, 60, 0})->AddComponent<engine::SkeletonGraphic>();
    // The clip name matches the guide manager's default skeletonAnimationName; the two have to
    // change together.
    skeleton->animations = {"start"};
    skeleton->gameObject().AddComponent<frame::SpineGraphicAnimationController>();
    return go;
}
}  // namespace

// Builds the whole popup in code and returns it inactive; Show or a start-up appearance switches
// it on. The object is switched off before the component is added, so nothing wakes while
// references are still unset. Parts that open on demand, such as the tooltip, the previews and the
// guide, are created hidden as well.
GameObject* CardCollectionPopup::BuildTemplate(GameObject* parent) {
    auto* go = GameObject::Create("CardCollectionPopup", parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>()->sizeDelta = {1080, 1920};
    auto* self = go->AddComponent<CardCollectionPopup>();
    self->bg = ui::Panel("Bg", go, {1080, 1920}, {}, engine::Color{0, 0, 0, 0.6f});

    // The album content.
    GameObject* window = &ui::Panel("Popup", go, {900, 1040}, {}, engine::Color{0.12f, 0.13f, 0.18f, 0.96f})->gameObject();
    self->popup = window;
    ui::Label("Title", window, {500, 60}, {0, 480, 0}, 40)->SetText(frame::GameUtils::GetTranslateText("card_album_title"));
    self->btnClose = ui::Button("btnCloseAlbum", window, {80, 80}, {400, 470, 0}, self, [](auto& p) { p.Close(); });
    self->txtEventTimeRemaining = ui::Label("txtEventTimeRemaining", window, {400, 44}, {0, 420, 0}, 28);
    const char* tabNames[] = {"TabAll", "TabPermanent", "TabSeasonal"};
    const char* tabKeys[] = {"card_tab_all", "card_tab_permanent", "card_tab_seasonal"};
    for (int i = 0; i < 3; ++i) {
        CardCollectionTab tab;
        // The x positions are -180, 60 and 300. The loop index is captured by value and handed to
        // OnClickTab, so it has to equal the tab's place in the list.
        engine::Button* b = ui::Button(tabNames[i], window, {220, 64}, {static_cast<float>(i - 1) * 240 + 60, 350, 0}, self,
                                       [i](auto& p) { p.OnClickTab(i); });
        ui::Label("Label", &b->gameObject(), {210, 50}, {}, 26)->SetText(frame::GameUtils::GetTranslateText(tabKeys[i]));
        tab.tab = &b->gameObject();
        tab.btnActive = &ui::Picture("cardTabActive", &b->gameObject(), {220, 8}, {0, -34, 0})->gameObject();
        tab.btnInActive = &ui::Picture("cardTabInactive", &b->gameObject(), {220, 8}, {0, -34, 0})->gameObject();
        tab.btnActive->SetActive(i == 0);
        tab.btnInActive->SetActive(i != 0);
        self->tabs.push_back(tab);
    }
    // The vertical progress bar with the milestone boxes along it.
    self->txtTotalCards = ui::Label("txtTotalCards", window, {120, 44}, {-380, 400, 0}, 30);
    GameObject* bar = ui::Part("sliderProgress", window, {40, 640}, {-380, -20, 0});
    bar->AddComponent<engine::Image>()->color = engine::Color{0.3f, 0.3f, 0.36f, 1};
    self->sliderProgress = bar->AddComponent<engine::Slider>();
    self->sliderProgress->SetInteractable(false);
    // At least four boxes are made, even if fewer milestones are configured. With four, the
    // starting heights are -160, 0, 160 and 320; RefreshMilestones later moves the boxes that have
    // a milestone.
    const size_t boxes = std::max<size_t>(ConfigWrapperCard::GetAllGlobalMilestones().size(), 4);
    for (size_t i = 0; i < boxes; ++i) {
        const int index = static_cast<int>(i);
        // Apart along the bar until the album sets each at its share of the cards.
        const float y = -320 + 640 * static_cast<float>(i + 1) / static_cast<float>(boxes);
        engine::Button* b = ui::Button("GiftBox_" + std::to_string(i), bar, {80, 80}, {40, y, 0}, self,
                                       [index](auto& p) { p.OnMilestoneGiftBoxClicked(index); });
        engine::Ref<GameObject> at(&b->gameObject());
        // A second listener beside the tap handler: it brings the tooltip, which the boxes share,
        // to this box. Both references are checked on use, as either object may be gone.
        b->onClick.AddListener([ref = engine::Ref<CardCollectionPopup>(self), at] {
            if (auto* p = ref.get(); p && at) p->OnClickGiftBox(*at.get());
        });
        auto* box = b->gameObject().AddComponent<CardCollectionMilestoneGiftBox>();
        box->skeletonGiftBox = ui::Part("Box", &b->gameObject(), {80, 80}, {})->AddComponent<engine::SkeletonGraphic>();
        box->skeletonGiftBox->skeleton = "CardMilestoneBox";  // its clips' lengths stand in the clip table
        box->skeletonGiftBox->animations = {"1_idle_old", "2_opening_soon", "4_idle_new"};
        box->txtCardCount = ui::Label("txtCardCount", &b->gameObject(), {80, 30}, {0, -46, 0}, 22);
        self->milestoneGiftBoxElements.emplace_back(box);
    }
    // The set rows.
    GameObject* scroll = ui::Part("scrollViewSets", window, {700, 640}, {60, -20, 0});
    self->scrollViewSets = scroll;
    GameObject* content = ui::Part("setContainer", scroll, {700, 640}, {});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 16;
    self->setContainer = content;
    self->pfSetElement = &CardCollectionSetElement::Build;
    // The exchange shop, its reset countdown and the guide.
    self->btnExchange = ui::Button("btnExchange", window, {260, 90}, {-170, -440, 0}, self, [](auto& p) { p.OnClickExchange(); });
    ui::Label("Label", &self->btnExchange->gameObject(), {250, 50}, {}, 28)
        ->SetText(frame::GameUtils::GetTranslateText("card_exchange_title"));
    self->txtCountdownResetExchange = ui::Label("txtCountdownResetExchange", window, {260, 40}, {-170, -380, 0}, 24);
    engine::Button* guide = ui::Button("btnGuide", window, {90, 90}, {170, -440, 0}, self, [](auto& p) { p.OnClickTut(); });
    (void)guide;
    GameObject* info = &ui::Panel("PopupGiftInfo", window, {260, 120}, {}, engine::Color{0.05f, 0.05f, 0.08f, 0.92f})->gameObject();
    auto* tooltip = info->AddComponent<frame::PopupGiftInfo>();
    for (int j = 0; j < 3; ++j) {
        tooltip->imageGift.emplace_back(ui::Part("Icon" + std::to_string(j), info, {60, 60}, {static_cast<float>(j - 1) * 80, 15, 0})
                                            ->AddComponent<engine::Image>());
        tooltip->textGiftQuantity.emplace_back(
            ui::Label("Count" + std::to_string(j), info, {80, 30}, {static_cast<float>(j - 1) * 80, -35, 0}, 22));
    }
    info->SetActive(false);
    self->popupGiftInfo = tooltip;

    // The start and end previews.
    auto preview = [&](const char* name, const char* titleKey, const char* buttonName, const char* buttonKey, auto onClick) {
        // Shared by both previews, which differ in name, texts and the handler of their single
        // button. The handler is a generic parameter because each lambda has its own type.
        GameObject* root = ui::Part(name, go, {1080, 1920}, {});
        auto* p = root->AddComponent<CardCollectionPreviewPopup>();
        GameObject* panel = &ui::Panel("Window", root, {760, 760}, {}, engine::Color{0.16f, 0.14f, 0.24f, 0.97f})->gameObject();
        p->popup = panel;
        ui::Picture(std::string(name) + "Art", panel, {420, 300}, {0, 120, 0});
        ui::Label("Title", panel, {640, 60}, {0, 320, 0}, 40)->SetText(frame::GameUtils::GetTranslateText(titleKey));
        p->textCountDown = ui::Label("textCountDown", panel, {400, 50}, {0, -90, 0}, 32);
        engine::Button* b = ui::Button(buttonName, panel, {280, 100}, {0, -280, 0}, self, onClick);
        ui::Label("Label", &b->gameObject(), {260, 60}, {}, 34)->SetText(frame::GameUtils::GetTranslateText(buttonKey));
        root->SetActive(false);
        return p;
    };
    self->popupStart = preview("PopupStart", "card_event_start_title", "btnGo", "card_event_go", [](auto& p) { p.ClickGo(); });
    self->popupEnd = preview("PopupEnd", "card_event_end_title", "btnCompleteEvent", "card_event_complete",
                             [](auto& p) { p.OnClickCompleteEvent(); });

    // The guide.
    GameObject* tut = ui::Part("tutPanel", go, {1080, 1920}, {});
    self->tutPanel = tut;
    GameObject* guideRoot = &ui::Panel("Guide", tut, {900, 1000}, {}, engine::Color{0.1f, 0.12f, 0.2f, 0.97f})->gameObject();
    GameObject* pages = ui::Part("tutorialContainer", guideRoot, {760, 600}, {0, 80, 0});
    GameObject* captions = ui::Part("captionRow", guideRoot, {860, 120}, {0, -320, 0});
    auto* manager = guideRoot->AddComponent<CardCollectionTutorialManager>();
    manager->tutorialContainer = pages;
    manager->captionRow = captions->AddComponent<engine::HorizontalLayoutGroup>();
    manager->text1 = ui::Label("text1", captions, {260, 110}, {}, 24);
    manager->text2 = ui::Label("text2", captions, {260, 110}, {}, 24);
    manager->text3 = ui::Label("text3", captions, {260, 110}, {}, 24);
    // The templates are stored as functions, so no page exists until the guide calls them. The
    // page number is captured by value, as the loop variable is gone by then.
    for (int page = 0; page < 3; ++page)
        manager->tutorialTemplates.push_back([page](GameObject* parent) { return BuildGuidePage(parent, page); });
    engine::Ref<CardCollectionTutorialManager> m(manager);
    ui::Button("btnGuideLeft", guideRoot, {90, 90}, {-400, 80, 0}, manager, [](auto& g) { g.OnClickLeft(); });
    ui::Button("btnGuideRight", guideRoot, {90, 90}, {400, 80, 0}, manager, [](auto& g) { g.OnClickRight(); });
    manager->onClosed = [ref = engine::Ref<CardCollectionPopup>(self)] {
        if (auto* p = ref.get()) p->OnShowPopupAfterTut();
    };
    self->tutorialManager = manager;
    self->closeTut = &ui::Button("btnCloseGuide", guideRoot, {80, 80}, {400, 460, 0}, self, [](auto& p) { p.CloseTut(); })->gameObject();
    tut->SetActive(false);

    // The set book, over the album.
    self->cardSetDetailPopup = CardSetDetailPopup::Build(go);
    // OnSetClicked hides the album window before it opens the book; without this callback the
    // window would stay hidden after the book closes.
    self->cardSetDetailPopup->onClosed = [ref = engine::Ref<CardCollectionPopup>(self)] {
        if (auto* p = ref.get()) p->ShowPopup(true);
    };
    return go;
}

}  // namespace isle::events
