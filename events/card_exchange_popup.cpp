// Card exchange shop and duplicate conversion.
//
// Index: offer · confirmation · tooltip · shop · tester input · template
#include "events/card_exchange_popup.h"

#include <algorithm>

#include "data/wrappers/data_wrapper_seams.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "events/card_collection_popup.h"
#include "events/card_ui_parts.h"
#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/popup/popup_gift.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/ui_play.h"

namespace isle::events {
namespace {
using engine::GameObject;
namespace ui = card_ui;
constexpr const char* SHARD = "ss_008";
// Upper limit on flying icons only; the shards credited do not depend on it.
constexpr int MAX_SHARD_ICONS = 30;

// Through the toast hook every other toast of the game takes.
void Toast(const std::string& text) { data::wrapper::NotifyShow(text); }

// Counterpart of ScaleOut. Both first kill whatever tween runs on the object, so quick open and
// close taps do not leave two tweens pulling at one scale. The start is forced to zero, whatever
// scale the last tween left behind.
void ScaleIn(GameObject& go, float seconds) {
    engine::Tweens::Kill(&go);
    go.transform().localScale = engine::Vec3{0, 0, 0};
    engine::Tweens::Scale(go, 1.0f, seconds).SetEase(engine::Ease::OutBack);
}

// The object is only shrunk here; hiding it is the job of the callback, which runs once the scale
// has reached zero.
void ScaleOut(GameObject& go, float seconds, std::function<void()> then) {
    engine::Tweens::Kill(&go);
    engine::Tweens::Scale(go, 0.0f, seconds).SetEase(engine::Ease::InBack).OnComplete(std::move(then));
}

// Both parts are needed: an empty id or a count of 0 means the rule carries no bonus.
bool HasBonus(const data::CountObject& reward) { return !reward.id.empty() && reward.countValue > 0; }
}  // namespace

// ---- offer --------------------------------------------------------------------------------------

void CardExchangeOptionElement::Init(const CardExchangeRuleData& rule, int r, std::function<void(int)> onExchange,
                                     std::function<void(int)> onDetail) {
    // Kept as a copy, so later UpdateUI calls do not rely on the config pointer the caller used.
    exchangeRule = rule;
    rarity = r;
    UpdateUI();
    auto bind = [r](engine::Button* button, std::function<void(int)> action) {
        if (!button) return;
        // Init runs again on every refresh of the shop. Without clearing, the listeners would pile
        // up, and after three refreshes one tap would start three purchases.
        button->onClick.RemoveAllListeners();
        // The rarity is captured by value, so the handler passes on the row's own number; an empty
        // action turns the tap into a no-op.
        button->onClick.AddListener([r, action] {
            if (action) action(r);
        });
    };
    bind(btnExchange.get(), std::move(onExchange));
    bind(btnDetailExchange.get(), std::move(onDetail));
}

void CardExchangeOptionElement::UpdateUI() {
    // No rule is held until Init has run, and there is nothing to draw before that.
    if (!exchangeRule) return;
    if (auto* cost = txtCost.get()) cost->SetText(std::to_string(exchangeRule->cost));
    const bool sold = DataWrapperCard::IsRarityExchangedToday(rarity);
    // The sold-out picture and the buy area share one place in the row, so exactly one of them is
    // meant to be on at a time.
    if (auto* s = soldOut.get()) s->SetActive(sold);
    if (auto* a = active.get()) a->SetActive(!sold);
    UpdateRewardDisplay();
}

void CardExchangeOptionElement::UpdateRewardDisplay() {
    if (!exchangeRule) return;
    const bool bonus = HasBonus(exchangeRule->reward);
    if (auto* text = txtRewardCount.get()) {
        text->gameObject().SetActive(bonus);
        // The text is written only for a real bonus; otherwise the label is hidden and its old
        // content does not matter.
        if (bonus) text->SetText(std::to_string(exchangeRule->reward.countValue));
    }
    if (auto* icon = imgRewardIcon.get(); icon && !bonus) icon->gameObject().SetActive(false);
}

// ---- confirmation -------------------------------------------------------------------------------

int CardConvertDuplicateConfirmPopup::CalculateTotalShardFromDuplicates() {
    // The collection may not exist yet; the total is then 0.
    const data::CardCollectionState* state = DataWrapperCard::GetCardCollectionState();
    if (!state) return 0;
    int total = 0;
    for (const auto& [id, card] : state->cards) {
        if (card.quantity < 2) continue;
        const CardData* data = ConfigWrapperCard::GetCardData(id);
        if (!data) continue;
        total += ConfigWrapperCard::GetShardFromDuplicate(data->rarity) * (card.quantity - 1);
    }
    return total;
}

// Can be called repeatedly: it replaces the stored callback, recomputes the total and rebinds the
// three buttons before the window is shown. Close and cancel share one handler, so neither
// converts anything.
void CardConvertDuplicateConfirmPopup::Show(std::function<void()> onConfirm) {
    onConfirmCallback = std::move(onConfirm);
    const int total = CalculateTotalShardFromDuplicates();
    if (auto* t = txtMessage.get()) t->SetText(frame::GameUtils::GetTranslateText("convert_all_duplicate_confirm"));
    if (auto* t = txtShardAmount.get()) t->SetText("+" + std::to_string(total));
    engine::Ref<CardConvertDuplicateConfirmPopup> self(this);
    auto bind = [self](engine::Button* button, void (CardConvertDuplicateConfirmPopup::*method)()) {
        if (!button) return;
        // Drops the listeners of the previous Show, or one tap on confirm would run the conversion
        // once for each time the window had been opened.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, method] {
            if (auto* p = self.get()) (p->*method)();
        });
    };
    bind(btnClose.get(), &CardConvertDuplicateConfirmPopup::OnClickCancel);
    bind(btnCancel.get(), &CardConvertDuplicateConfirmPopup::OnClickCancel);
    bind(btnConfirm.get(), &CardConvertDuplicateConfirmPopup::OnClickConfirm);
    gameObject().SetActive(true);
    if (GameObject* part = popup.get()) ScaleIn(*part, CardExchangePopup::SCALE_SECONDS);
}

void CardConvertDuplicateConfirmPopup::OnClickConfirm() {
    // The conversion has to come before the callback, since the shop uses that callback to read
    // the new shard total. Closing comes last.
    ConvertAllDuplicates();
    if (onConfirmCallback) onConfirmCallback();
    OnClickCancel();
}

void CardConvertDuplicateConfirmPopup::OnClickCancel() {
    // The Ref is to the whole confirmation object, background included, while the animation below
    // scales only its inner window.
    engine::Ref<GameObject> self(&gameObject());
    auto hide = [self] {
        if (auto* g = self.get()) g->SetActive(false);
    };
    if (GameObject* part = popup.get()) ScaleOut(*part, CardExchangePopup::SCALE_SECONDS, hide);
    else hide();
}

// Converts card by card and returns the shards gained, counted from the copies that really went.
// The icons and the change message follow after the loop, once for the whole batch.
int CardConvertDuplicateConfirmPopup::ConvertAllDuplicates() {
    const data::CardCollectionState* state = DataWrapperCard::GetCardCollectionState();
    if (!state) return 0;
    std::vector<std::string> ids;
    // The ids are copied out first, because the conversions below change card records and must not
    // run while this loop is still walking the map.
    for (const auto& [id, card] : state->cards) ids.push_back(id);
    int converted = 0;
    for (const auto& id : ids) {
        // Taken before the conversion so that the difference afterwards can be measured.
        const int before = DataWrapperCard::GetCardQuantity(id);
        const CardData* data = ConfigWrapperCard::GetCardData(id);
        if (before < 2 || !data) continue;
        DataWrapperCard::ConvertDuplicateToEssence(id, -1);
        // The quantity is read again, so only removed copies count: going from 4 to 1 at 5 shards
        // each adds 5 * 3 = 15, and a conversion that removed nothing adds 0.
        converted += ConfigWrapperCard::GetShardFromDuplicate(data->rarity) * (before - DataWrapperCard::GetCardQuantity(id));
    }
    if (converted > 0)
        if (GameObject* from = transformShard.get()) {
            // Written out in full because the alias ui in this file stands for card_ui and hides
            // isle::ui.
            isle::ui::UIPlay* hud = isle::ui::UIPlay::Instance();
            // Icons are capped while the returned sum is not: 45 shards send 30 icons and still
            // return 45. Without a HUD the target is null.
            isle::ui::ItemProp::Spawn(SHARD, std::min(converted, MAX_SHARD_ICONS), *from,
                                      hud ? hud->cardCollectionIcon.get() : nullptr, true);
        }
    // Sent even if nothing was converted; only the missing collection state returns before it.
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnDataChange));
    return converted;
}

// ---- tooltip ------------------------------------------------------------------------------------

void PopupGiftInfoExchange::Open() {
    GameObject& go = gameObject();
    // Both Init overloads come through here first, which also ends a closing animation that is
    // still running from Update.
    ScaleIn(go, 0.5f);
}

// Puts icon ids and texts into the fixed slots and keeps the tooltip hidden until every icon
// request has answered, so it does not appear half filled. With no slots it shows at once, which
// is what the description mode relies on.
void PopupGiftInfoExchange::FillSlots(const std::vector<std::pair<std::string, std::string>>& slots) {
    // Surplus entries are dropped: 5 rewards on 3 images give 3 slots, and 2 rewards leave the
    // third image hidden. This must be set before the loop, as the counting below compares against
    // it.
    expected_ = std::min(slots.size(), imageGift.size());
    loaded_ = 0;
    // Every fill gets a new number. An icon arriving for an earlier fill carries the old number
    // and is ignored, so it can neither replace a newer picture nor distort the count.
    const int generation = ++generation_;
    gameObject().SetActive(expected_ == 0);
    auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>();
    engine::Ref<PopupGiftInfoExchange> self(this);
    for (size_t j = 0; j < imageGift.size(); ++j) {
        const bool used = j < expected_;
        if (auto* img = imageGift[j].get()) img->gameObject().SetActive(used);
        // The two lists are separate, so there may be fewer labels than images.
        if (j < textGiftQuantity.size())
            if (auto* t = textGiftQuantity[j].get()) {
                t->gameObject().SetActive(used);
                if (used) t->SetText(slots[j].second);
            }
        if (!used) continue;
        if (!sprites) {
            // With no sprite controller nothing will call back, so the slot is counted as done
            // here; otherwise the tooltip would stay hidden.
            if (++loaded_ == expected_) gameObject().SetActive(true);
            continue;
        }
        sprites->GetIconSprite(slots[j].first, [self, generation, j](std::optional<engine::Sprite> s) {
            auto* info = self.get();
            // The Ref covers a tooltip destroyed in the meantime, the number one that has been
            // refilled.
            if (!info || info->generation_ != generation) return;
            if (auto* img = info->imageGift[j].get()) img->SetSprite(std::move(s));
            // An answer without a sprite counts too, so a missing icon does not hold the tooltip
            // back.
            if (++info->loaded_ == info->expected_) info->gameObject().SetActive(true);
        });
    }
}

void PopupGiftInfoExchange::Init(const std::vector<RewardRange>& ranges) {
    Open();
    // The description's parent is switched off as a whole, since this form shows only icons.
    if (auto* d = textDes.get(); d && d->gameObject().parent()) d->gameObject().parent()->SetActive(false);
    std::vector<std::pair<std::string, std::string>> slots;
    // The text is the span of possible counts: a minimum of 2 and a maximum of 5 reads "2-5".
    for (const auto& r : ranges) slots.emplace_back(r.id, std::to_string(r.minCount) + "-" + std::to_string(r.maxCount));
    FillSlots(slots);
}

// Has two modes. With showDescription set, the rewards are ignored and the three numbers go into a
// translated sentence; without it, the numbers are ignored and each reward gets a slot with its
// exact count.
void PopupGiftInfoExchange::Init(const std::vector<data::CountObject>& rewards, bool showDescription, int total,
                                 int guaranteed, int stars) {
    Open();
    GameObject* desParent = textDes ? textDes->gameObject().parent() : nullptr;
    if (showDescription) {
        if (desParent) desParent->SetActive(true);
        if (auto* d = textDes.get())
            d->SetText(frame::GameUtils::GetTranslateText(
                "des_exchange_pack", {std::to_string(total), std::to_string(guaranteed), std::to_string(stars)}));
        // The empty list switches off the icons of an earlier use and makes the tooltip visible
        // immediately.
        FillSlots({});
        return;
    }
    if (desParent) desParent->SetActive(false);
    std::vector<std::pair<std::string, std::string>> slots;
    for (const auto& r : rewards) slots.emplace_back(r.id, std::to_string(r.countValue));
    FillSlots(slots);
}

void PopupGiftInfoExchange::Update() {
    // Any press closes the tooltip, wherever it lands; the position is not checked.
    if (!engine::Input::Current().GetPointerDown()) return;
    engine::Ref<GameObject> self(&gameObject());
    ScaleOut(gameObject(), 0.25f, [self] {
        if (auto* g = self.get()) g->SetActive(false);
    });
}

// ---- shop ---------------------------------------------------------------------------------------

bool CardExchangePopup::CanSell(const CardExchangeRuleData& rule) {
    return rule.IsRewardRule() || !ConfigWrapperCard::GetCardsByRarity(rule.rarity).empty();
}

void CardExchangePopup::Show() {
    gameObject().SetActive(true);
    if (auto* c = cheat.get()) c->SetActive(frame::FirebaseServiceController::Get().isTester);
    // Has to precede RefreshExchangeOptions, which reads the sold-out state; otherwise the rows
    // could still show yesterday's purchases.
    DataWrapperCard::CheckAndResetExchangeShop();
    // Show runs at every opening but the subscription is made once, and the flag tells OnDestroy
    // whether there is a token to give back.
    if (!hasSubscribedNewDayEvent) {
        hasSubscribedNewDayEvent = true;
        engine::Ref<CardExchangePopup> self(this);
        newDayToken_ = frame::TimeManager::SubscribeNewDayEvent([self] {
            // The reset stands outside the check on the popup, so it does not depend on the popup
            // still being alive; only the redraw does.
            DataWrapperCard::CheckAndResetExchangeShop();
            if (auto* p = self.get()) p->RefreshExchangeOptions();
        });
    }
    if (auto* b = btnConvertAllDuplicates.get()) {
        // The same clearing as in the rows: each opening would otherwise add another handler.
        b->onClick.RemoveAllListeners();
        engine::Ref<CardExchangePopup> self(this);
        b->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnClickConvertAllDuplicates();
        });
    }
    UpdateEssenceDisplay();
    RefreshExchangeOptions();
    StartCountdown();
    if (GameObject* part = popup.get()) ScaleIn(*part, SCALE_SECONDS);
}

void CardExchangePopup::OnDestroy() {
    // The subscription is held until the popup is destroyed, not merely hidden, so a day change
    // also refreshes a closed shop.
    if (hasSubscribedNewDayEvent) frame::TimeManager::UnsubscribeNewDayEvent(newDayToken_);
    hasSubscribedNewDayEvent = false;
}

void CardExchangePopup::UpdateEssenceDisplay() {
    if (auto* t = txtShard.get()) t->SetText(std::to_string(DataWrapperCard::GetTotalShard()));
}

// The index in optionElements is the rarity, so the order of the rows must match the rule keys. A
// row whose rule is missing or cannot be sold is hidden; the others are initialised afresh, which
// also updates their sold-out state.
void CardExchangePopup::RefreshExchangeOptions() {
    engine::Ref<CardExchangePopup> self(this);
    for (size_t i = 0; i < optionElements.size(); ++i) {
        CardExchangeOptionElement* offer = optionElements[i].get();
        if (!offer) continue;
        const CardExchangeRuleData* rule = ConfigWrapperCard::GetExchangeRule(static_cast<int>(i));
        const bool sold = rule && CanSell(*rule);
        offer->gameObject().SetActive(sold);
        if (!sold) continue;
        offer->Init(
            *rule, static_cast<int>(i),
            [self](int r) {
                if (auto* p = self.get()) p->OnExchangeClicked(r);
            },
            [self](int r) {
                if (auto* p = self.get()) p->OnClickDetailExchange(r);
            });
    }
}

void CardExchangePopup::SetBuying(int rarity, bool buying) {
    // Rarities outside the row list are ignored, so they cannot index past its end.
    if (rarity < 0 || rarity >= static_cast<int>(optionElements.size())) return;
    if (auto* offer = optionElements[rarity].get())
        if (auto* b = offer->btnExchange.get()) b->SetInteractable(!buying);
}

// Checks everything that can refuse the purchase before shards are removed, then collects the
// rewards and hands them to the gift popup. The buy button stays locked until that popup calls
// done, which unlocks it and redraws the total and the rows.
void CardExchangePopup::OnExchangeClicked(int rarity) {
    const CardExchangeRuleData* rule = ConfigWrapperCard::GetExchangeRule(rarity);
    if (!rule) return;
    if (!CanSell(*rule)) {
        engine::Log::Error(LOG, "CardExchangePopup: no card of rarity " + std::to_string(rarity) + " to draw; not sold");
        return;
    }
    if (DataWrapperCard::GetTotalShard() < rule->cost) {
        Toast(frame::GameUtils::GetTranslateText("not_enough_shard"));
        return;
    }
    // Fetched before payment: with no popup to present the rewards, the method leaves while the
    // shards are still untouched.
    auto* gift = frame::PopupGift::Instance();
    if (!gift) return;
    engine::Ref<CardExchangePopup> self(this);
    // Runs later, from the gift popup, so it has to cope with a shop that has been destroyed by
    // then.
    auto done = [self, rarity] {
        auto* p = self.get();
        if (!p) return;
        p->SetBuying(rarity, false);
        p->UpdateEssenceDisplay();
        p->RefreshExchangeOptions();
    };
    std::vector<frame::GiftReward> rewards;
    if (rule->IsRewardRule()) {
        // The drawn items come from the wrapper. This branch does not call RemoveShard itself; an
        // absent or empty result ends the purchase with a log entry and no popup.
        auto drawn = DataWrapperCard::ExchangeRewardPack(rarity);
        if (!drawn || drawn->empty()) {
            engine::Log::Error(LOG, "CardExchangePopup: Reward pack exchange failed");
            return;
        }
        for (const auto& item : *drawn) rewards.push_back({item.id, item.countValue});
    } else {
        // The removal can still fail after the earlier balance check, and then no reward is handed
        // out. A price of 0 skips the call altogether.
        if (rule->cost > 0 && !DataWrapperCard::RemoveShard(rule->cost)) {
            engine::Log::Error(LOG, "CardExchangePopup: Not enough shard for exchange. Required: " + std::to_string(rule->cost));
            Toast(frame::GameUtils::GetTranslateText("not_enough_shard"));
            return;
        }
        if (HasBonus(rule->reward)) rewards.push_back({rule->reward.id, rule->reward.countValue});
        // The pack goes in as a single item whose id carries the rarity, so rarity 2 gives
        // "card_pack_2". A bonus, if there is one, is placed before it.
        rewards.push_back({"card_pack_" + std::to_string(rarity), 1});
    }
    // One buy per reward popup: a second tap would take the shards again.
    SetBuying(rarity, true);
    // Shows the reduced total right away, without waiting for the gift popup to close.
    UpdateEssenceDisplay();
    gift->Show(std::move(rewards), 0, frame::PopupGift::CARD_EXCHANGE_SOURCE, "", done, false);
}

void CardExchangePopup::OnClickDetailExchange(int rarity) {
    const CardExchangeRuleData* rule = ConfigWrapperCard::GetExchangeRule(rarity);
    PopupGiftInfoExchange* info = popupGiftInfo.get();
    if (!rule || !info) return;
    info->gameObject().SetActive(true);
    if (rarity < static_cast<int>(optionElements.size()))
        if (auto* offer = optionElements[rarity].get())
            info->gameObject().transform().SetPosition(offer->gameObject().transform().position());
    if (rule->IsRewardRule()) info->Init(rule->randomRewards);
    else info->Init({}, true, rule->cardCount, 1, rarity + 1);
}

void CardExchangePopup::OnClickConvertAllDuplicates() {
    const data::CardCollectionState* state = DataWrapperCard::GetCardCollectionState();
    if (!state) {
        engine::Log::Error(LOG, "CardExchangePopup: No card collection state found");
        return;
    }
    bool any = false;
    // One card with a second copy is enough. Without any, a toast answers the tap and the
    // confirmation stays closed.
    for (const auto& [id, card] : state->cards) any = any || card.quantity > 1;
    if (!any) {
        Toast(frame::GameUtils::GetTranslateText("no_duplicate_card"));
        return;
    }
    CardConvertDuplicateConfirmPopup* confirm = cardConvertDuplicateConfirmPopup.get();
    if (!confirm) {
        engine::Log::Error(LOG, "CardExchangePopup: CardConvertDuplicateConfirmPopup.Instance is null!");
        return;
    }
    engine::Ref<CardExchangePopup> self(this);
    // Called after the conversion, so the total it reads already includes the new shards.
    confirm->Show([self] {
        if (auto* p = self.get()) p->UpdateEssenceDisplay();
    });
}

// Runs once a second. While time is left it prints the remainder: 90 seconds before nextReset,
// left is 90. At zero or below it sets the next target, prints zeros for this tick and resets the
// shop itself, so the rows change without the popup being reopened.
void CardExchangePopup::UpdateCountdown() {
    const int64_t now = frame::TimeManager::UnixTimeNow();
    // Zero or less means not set yet; StartCountdown uses this to ask for a new target.
    if (nextReset <= 0) nextReset = frame::Utils::GetNextDayUnixTime(now);
    const int64_t left = nextReset - now;
    engine::Text* label = txtCountdown.get();
    if (!label) return;
    if (left <= 0) {
        nextReset = frame::Utils::GetNextDayUnixTime(now);
        label->SetText("00:00:00");
        DataWrapperCard::CheckAndResetExchangeShop();
        RefreshExchangeOptions();
    } else {
        label->SetText(frame::Utils::FormatTimeSecond(left));
    }
}

engine::Task CardExchangePopup::Countdown() {
    while (true) {
        // The update comes before the wait, so the label is right as soon as the popup opens and
        // not a second later.
        UpdateCountdown();
        co_await engine::WaitRealtime{1};
    }
}

void CardExchangePopup::StartCountdown() {
    // Stops the earlier loop first, so reopening does not leave two of them writing the label.
    StopCountdown();
    // A target kept from an earlier opening may have passed, so it is worked out again from the
    // current time.
    nextReset = 0;
    if (txtCountdown) countdown = StartCoroutine(Countdown());
}

void CardExchangePopup::StopCountdown() {
    StopCoroutine(countdown);
    countdown = 0;
}

// Covers hiding by any route, not only the close button.
void CardExchangePopup::OnDisable() { StopCountdown(); }

void CardExchangePopup::OnClickClose() {
    // Stopped at the start of the closing animation, so the label no longer changes while the
    // window shrinks.
    StopCountdown();
    engine::Ref<CardExchangePopup> self(this);
    auto hide = [self] {
        if (auto* p = self.get()) p->gameObject().SetActive(false);
        // The album is brought back only after the shop is hidden, so the two do not overlap
        // during the animation.
        if (auto* album = CardCollectionPopup::Instance()) album->ShowPopup(true);
    };
    if (GameObject* part = popup.get()) ScaleOut(*part, SCALE_SECONDS, hide);
    else hide();
}

// ---- tester input -------------------------------------------------------------------------------

void CardExchangePopup::OnClickCheatShard() {
    engine::InputField* field = inputShardAmount.get();
    if (!field) return;
    const std::string text(frame::Utils::Trim(field->text()));
    // Capturing this directly is fine here because the lambda is only called inside this method
    // and is not stored.
    auto refresh = [this] {
        UpdateEssenceDisplay();
        RefreshExchangeOptions();
    };
    if (text.empty()) {
        engine::Log::Warn(LOG, "CardExchangePopup: Input is empty!");
        return;
    }
    if (auto number = frame::Utils::TryParseInt(text)) {
        if (*number < 0) {
            engine::Log::Warn(LOG, "CardExchangePopup: Shard amount cannot be negative!");
            return;
        }
        DataWrapperCard::SetTotalShard(*number);
        refresh();
        Toast(frame::GameUtils::GetTranslateText("shard") + ": " + std::to_string(*number));
        return;
    }
    if (ConfigWrapperCard::GetCardData(text)) {
        DataWrapperCard::AddCard(text, 1);
        refresh();
        Toast("Card: " + text);
        field->SetText("");
        return;
    }
    if (const CardSetData* set = ConfigWrapperCard::GetCardSetData(text)) {
        if (set->cards.empty()) {
            Toast("Set " + text + " has no cards.");
            field->SetText("");
            return;
        }
        for (const auto& card : set->cards)
            if (!card.id.empty()) DataWrapperCard::AddCard(card.id, 1);
        refresh();
        Toast("Set: " + text + " (+" + std::to_string(set->cards.size()) + " cards)");
        field->SetText("");
        return;
    }
    engine::Log::Warn(LOG, "CardExchangePopup: Invalid input (not int, not card id, not set id): " + text);
    Toast("Invalid input. Use: number (shard), card id (e.g. set_0_1), or set id (e.g. set_0).");
}

// ---- template -----------------------------------------------------------------------------------

GameObject* CardExchangePopup::BuildTemplate(GameObject* parent) {
    auto* go = GameObject::Create("CardExchangePopup", parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>()->sizeDelta = {1080, 1920};
    auto* self = go->AddComponent<CardExchangePopup>();
    ui::Panel("Dim", go, {1080, 1920}, {}, engine::Color{0, 0, 0, 0.5f});
    GameObject* window = &ui::Panel("Popup", go, {900, 1000}, {}, engine::Color{0.13f, 0.15f, 0.22f, 0.97f})->gameObject();
    self->popup = window;
    ui::Label("Title", window, {500, 60}, {0, 450, 0}, 40)->SetText(frame::GameUtils::GetTranslateText("card_exchange_title"));
    self->btnClose = ui::Button("btnCloseExchange", window, {80, 80}, {400, 450, 0}, self, [](auto& p) { p.OnClickClose(); });
    ui::Picture("iconShard", window, {50, 50}, {-360, 380, 0});
    self->txtShard = ui::Label("txtShard", window, {200, 44}, {-240, 380, 0}, 30);
    self->txtCountdown = ui::Label("txtCountdown", window, {300, 44}, {260, 380, 0}, 26);
    for (int rarity = 0; rarity < 5; ++rarity) {
        // Rows are 135 apart and 120 high, leaving gaps of 15: rarity 0 sits at 270, rarity 2 at 0
        // and rarity 4 at -270.
        const float y = 270 - static_cast<float>(rarity) * 135;
        GameObject* row = &ui::Panel("Offer_" + std::to_string(rarity), window, {820, 120}, {0, y, 0},
                                     engine::Color{0.22f, 0.24f, 0.32f, 1})
                               ->gameObject();
        auto* offer = row->AddComponent<CardExchangeOptionElement>();
        ui::Picture("cardPack_" + std::to_string(rarity), row, {90, 100}, {-350, 0, 0});
        offer->btnDetailExchange = ui::Button("btnDetailExchange_" + std::to_string(rarity), row, {60, 60}, {-260, 0, 0},
                                              offer, [](auto&) {});
        offer->imgRewardIcon = ui::Picture("cardExchangeBonus", row, {60, 60}, {-120, 0, 0});
        offer->txtRewardCount = ui::Label("txtRewardCount", row, {100, 40}, {-40, 0, 0}, 26);
        GameObject* active = ui::Part("active", row, {300, 100}, {240, 0, 0});
        offer->active = active;
        offer->btnExchange =
            ui::Button("btnExchange_" + std::to_string(rarity), active, {260, 90}, {}, offer, [](auto&) {});
        ui::Picture("iconShard", &offer->btnExchange->gameObject(), {40, 40}, {-70, 0, 0});
        offer->txtCost = ui::Label("txtCost", &offer->btnExchange->gameObject(), {140, 44}, {30, 0, 0}, 30);
        GameObject* sold = &ui::Picture("cardSoldOut", row, {260, 90}, {240, 0, 0})->gameObject();
        ui::Label("Label", sold, {250, 44}, {}, 28)->SetText(frame::GameUtils::GetTranslateText("sold_out"));
        sold->SetActive(false);
        offer->soldOut = sold;
        // Appended in rising rarity, which is what makes the list index equal to the rarity.
        self->optionElements.emplace_back(offer);
    }
    self->btnConvertAllDuplicates = ui::Button("btnConvertAllDuplicates", window, {360, 90}, {0, -420, 0}, self, [](auto&) {});
    ui::Label("Label", &self->btnConvertAllDuplicates->gameObject(), {340, 50}, {}, 28)
        ->SetText(frame::GameUtils::GetTranslateText("convert_all_duplicate"));

    // The tester panel.
    GameObject* cheat = ui::Part("cheat", window, {820, 80}, {0, -480, 0});
    auto* field = ui::Part("inputShardAmount", cheat, {500, 70}, {-120, 0, 0})->AddComponent<engine::InputField>();
    self->inputShardAmount = field;
    ui::Button("btnCheatShard", cheat, {200, 70}, {260, 0, 0}, self, [](auto& p) { p.OnClickCheatShard(); });
    // Off by default; Show turns it on for testers only.
    cheat->SetActive(false);
    self->cheat = cheat;

    // The confirmation.
    GameObject* confirmRoot = ui::Part("CardConvertDuplicateConfirmPopup", go, {1080, 1920}, {});
    ui::Panel("Dim", confirmRoot, {1080, 1920}, {}, engine::Color{0, 0, 0, 0.5f});
    auto* confirm = confirmRoot->AddComponent<CardConvertDuplicateConfirmPopup>();
    GameObject* box = &ui::Panel("Window", confirmRoot, {700, 500}, {}, engine::Color{0.16f, 0.17f, 0.25f, 1})->gameObject();
    confirm->popup = box;
    confirm->txtMessage = ui::Label("txtMessage", box, {620, 120}, {0, 120, 0}, 30);
    confirm->transformShard = &ui::Picture("iconShard", box, {60, 60}, {-60, 10, 0})->gameObject();
    confirm->txtShardAmount = ui::Label("txtShardAmount", box, {200, 50}, {50, 10, 0}, 34);
    confirm->btnClose = ui::Button("btnCloseConfirm", box, {70, 70}, {310, 210, 0}, confirm, [](auto&) {});
    confirm->btnCancel = ui::Button("btnCancelConvert", box, {220, 90}, {-140, -170, 0}, confirm, [](auto&) {});
    confirm->btnConfirm = ui::Button("btnConfirmConvert", box, {220, 90}, {140, -170, 0}, confirm, [](auto&) {});
    ui::Label("Label", &confirm->btnCancel->gameObject(), {200, 50}, {}, 28)->SetText(frame::GameUtils::GetTranslateText("cancel"));
    ui::Label("Label", &confirm->btnConfirm->gameObject(), {200, 50}, {}, 28)->SetText(frame::GameUtils::GetTranslateText("confirm"));
    confirmRoot->SetActive(false);
    self->cardConvertDuplicateConfirmPopup = confirm;

    // The tooltip.
    GameObject* tip = &ui::Panel("PopupGiftInfoExchange", window, {380, 180}, {}, engine::Color{0.05f, 0.05f, 0.08f, 0.94f})->gameObject();
    auto* info = tip->AddComponent<PopupGiftInfoExchange>();
    for (int j = 0; j < 3; ++j) {
        // Centres the three slots: j = 0, 1, 2 gives x = -110, 0, 110.
        const float x = static_cast<float>(j - 1) * 110;
        info->imageGift.emplace_back(ui::Part("Icon" + std::to_string(j), tip, {70, 70}, {x, 25, 0})->AddComponent<engine::Image>());
        info->textGiftQuantity.emplace_back(ui::Label("Count" + std::to_string(j), tip, {100, 34}, {x, -40, 0}, 24));
    }
    // The description has its own parent because both Init overloads switch the text through that
    // parent.
    GameObject* des = ui::Part("Description", tip, {360, 160}, {});
    info->textDes = ui::Label("textDes", des, {350, 150}, {}, 24);
    des->SetActive(false);
    tip->SetActive(false);
    self->popupGiftInfo = info;
    return go;
}

}  // namespace isle::events
