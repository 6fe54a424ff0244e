// The mailbox button and panel.
#include "events/mail_box.h"

#include <algorithm>
#include <ctime>

#include "data/config/config_wrapper_item.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_seams.h"
#include "engine/bounded_json.h"
#include "engine/link_opener.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "events/event_ui_parts.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/popup/popup_gift.h"
#include "frame/popup/popup_gift_services.h"
#include "sdk/clients/tovi_mail_box.h"
#include "sdk/core/tovi_behaviour.h"
#include "ui/settings/avatar_panel.h"
#include "ui/settings/panel_motion.h"

namespace isle::events {
namespace {
using engine::GameObject;
using sdk::ToviMailBox;
constexpr const char* LOG = MailBoxPanel::LOG;
using parts::ROW;
using parts::WINDOW;
constexpr engine::Color LIT{0.95f, 0.8f, 0.3f, 0.4f};

// Decides whether a mail may pay out this id. GetRewardData drops each id refused here, so a new
// kind of reward has to be recognised by one of these three tests before mails can carry it.
bool KnownReward(const std::string& id) {
    // A pack id is settled here alone: a negative rarity refuses it without a look at the item
    // tables.
    if (frame::CardCollectionServices::IsCardExchangePack(id))
        return frame::CardCollectionServices::ExtractRarityFromPackId(id) >= 0;
    // The currencies (energy, gems, coins, ...) have no table of their own: their names stand in the string table.
    if (id.rfind("ss_", 0) == 0) return frame::GameUtils::GetTranslateText("name_" + id) != "name_" + id;
    // One hit among the four tables is enough.
    return data::ConfigWrapperItem::GetMaterialData(id) || data::ConfigWrapperItem::GetToolData(id) ||
           data::ConfigWrapperItem::GetSpecialItemData(id) || data::ConfigWrapperItem::GetBoosterTimeData(id);
}

// Kept in the runtime so that code without a reference to the HUD can find the mailbox button
// through Current(). Each Bind overwrites it, so the button bound last is the one found.
struct MailBoxOnHud {
    engine::Ref<MailBoxController> controller;
};

// ---- claimed gifts in the save ----
// The mails whose saved gift is on show in the reward popup and not granted yet, so that one is never
// queued twice.
struct MailGiftsOnShow {
    // An id is added just before the popup gets the gift and removed in the popup's callback. The
    // list is not saved, so after a restart a gift still owed can be shown again.
    std::vector<std::string> ids;
};

// Null means there is no save controller or no loaded game data. GrantMailReward takes that as the
// sign to show the popup without any record.
std::vector<data::MailGiftState>* SavedGifts() {
    auto* dc = data::DataController::Self();
    return dc && dc->gameData ? &dc->gameData->mailGifts : nullptr;
}

// The pointer leads into the saved vector and can dangle once a record is added or removed. Look
// the gift up again by mail id instead of keeping the pointer across a callback.
data::MailGiftState* SavedGift(const std::string& mailId) {
    auto* gifts = SavedGifts();
    if (!gifts) return nullptr;
    auto it = std::find_if(gifts->begin(), gifts->end(), [&](const data::MailGiftState& g) { return g.mailId == mailId; });
    return it == gifts->end() ? nullptr : &*it;
}

// Written to disk at once: the claim must stand in the save before the server hears of it.
void SaveNow() {
    if (auto* dc = data::DataController::Self()) {
        dc->SaveData(false);
        dc->CheckSaveData(true);
    }
}

// Keeps a claim's rewards in the save; false when the mail was claimed before (or pays nothing).
bool KeepClaim(const MailBoxItem& mail) {
    auto* gifts = SavedGifts();
    // Any record of this mail blocks a second one, whether its gift is granted or still owed.
    if (!gifts || SavedGift(mail.id)) return false;
    // The rewards are stored already checked and capped, so a gift shown after a restart does not
    // depend on the mail being fetched again.
    auto rewards = GetRewardData(mail.reward);
    if (rewards.empty()) return false;
    gifts->push_back({mail.id, std::move(rewards), false});
    SaveNow();
    return true;
}

// A claim the server refused never reached it: nothing was granted, and the mail can be claimed again.
void DropClaim(const std::string& mailId) {
    auto* gifts = SavedGifts();
    if (!gifts) return;
    const size_t before = gifts->size();
    // A granted record stays even when a request fails: it is the proof that the mail has paid,
    // and without it the same mail could be claimed again.
    std::erase_if(*gifts, [&](const data::MailGiftState& g) { return g.mailId == mailId && !g.granted; });
    // The save is written only if a record was really removed.
    if (gifts->size() != before) SaveNow();
}

// The saved gift of a mail through the reward popup; granted (and marked so in the same save) at its claim.
void ShowSavedGift(const std::string& mailId) {
    const data::MailGiftState* gift = SavedGift(mailId);
    auto* popup = frame::PopupGift::Instance();
    auto& onShow = engine::Runtime::Current().Get<MailGiftsOnShow>().ids;
    // Nothing is shown when the mail has no record, was already granted, has no popup to appear
    // in, or is already on show. This lets Claim, GrantMailReward and ResumeMailGifts call in
    // freely for the same mail.
    if (!gift || gift->granted || !popup || std::find(onShow.begin(), onShow.end(), mailId) != onShow.end()) return;
    std::vector<frame::GiftReward> gifts;
    // The rewards are copied, not moved, because the saved list must stay complete until the
    // player takes the gift.
    for (const auto& r : gift->rewards) gifts.push_back({r.id, r.countValue});
    onShow.push_back(mailId);
    // Several claims queue their lists in the reward popup, one after another.
    popup->Show(std::move(gifts), 1, "mailbox", "Mailbox", nullptr, true, false, [mailId] {
        std::erase(engine::Runtime::Current().Get<MailGiftsOnShow>().ids, mailId);
        // The record is looked up afresh, as the vector may have changed while the popup was open.
        // It stays behind with granted set and its rewards emptied, so IsMailGiftClaimed keeps
        // answering true for this mail.
        if (auto* g = SavedGift(mailId)) {
            g->granted = true;
            g->rewards.clear();
        }
    });
}
}  // namespace

// ---- reward check ----

std::vector<data::CountObject> GetRewardData(const std::string& rewardJson) {
    // Turns the reward text into checked id and amount pairs. Bad text gives an empty list, while
    // a bad entry is dropped alone and the others still count. The result may therefore be shorter
    // than the mail's item list, or empty although the mail has a reward text.
    std::vector<data::CountObject> out;
    if (rewardJson.empty()) return out;
    // A parse failure comes back as a discarded value, which the next test catches together with
    // JSON that is not an object.
    const auto doc = engine::TryParseBoundedJson(rewardJson);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warn(LOG, "a mail's reward is not a pack: " + rewardJson);
        return out;
    }
    // A missing key reads as an empty list, so a pack without items pays nothing. A key of the
    // wrong kind is caught by the array test below.
    const auto items = doc.value("items", nlohmann::json::array());
    const auto amounts = doc.value("amounts", nlohmann::json::array());
    if (!items.is_array() || !amounts.is_array()) {
        engine::Log::Warn(LOG, "a mail's reward has no item and amount lists: " + rewardJson);
        return out;
    }
    // One index serves both lists, so dropping an entry does not shift the rest: with amounts 5,
    // 10 and 20 and an unknown second item, the first and third keep 5 and 20. Amounts beyond the
    // last item are ignored.
    for (size_t i = 0; i < items.size(); ++i) {
        // An id that is not a string becomes empty and falls to the next test, instead of throwing
        // in get.
        const std::string id = items[i].is_string() ? items[i].get<std::string>() : std::string();
        if (id.empty() || !KnownReward(id)) {
            engine::Log::Warn(LOG, "a mail's reward item " + items[i].dump() + " is not an item of the game; dropped");
            continue;
        }
        // Only whole JSON numbers pass; 5.5 or a quoted "5" drops the item.
        if (i >= amounts.size() || !amounts[i].is_number_integer()) {
            engine::Log::Warn(LOG, "a mail's reward item " + id + " has no amount; dropped");
            continue;
        }
        // The amount is read in 64 bits so that it can be compared before it is narrowed. An
        // amount of 3,000,000,000 would not fit an int, but is first cut to 999999.
        const int64_t amount = amounts[i].get<int64_t>();
        if (amount <= 0) {
            engine::Log::Warn(LOG, "a mail's reward item " + id + " of " + std::to_string(amount) + " is dropped");
            continue;
        }
        if (amount > MAX_MAIL_AMOUNT) engine::Log::Warn(LOG, "a mail's reward item " + id + " is capped at 999999");
        out.emplace_back(id, static_cast<int>(std::min<int64_t>(amount, MAX_MAIL_AMOUNT)));
    }
    return out;
}

// Gives the UTC date as day/month/year without leading zeros, so the first day of 1970 reads
// 1/1/1970. The additions are needed because tm counts months from 0 and years from 1900.
std::string MailDate(int64_t ticks) {
    const std::time_t seconds = static_cast<std::time_t>(sdk::DateTime::FromTicks(ticks).UnixMilliseconds() / 1000);
    std::tm tm{};
    // A time that cannot be expressed as a calendar date gives an empty text.
    if (!gmtime_r(&seconds, &tm)) return {};
    return std::to_string(tm.tm_mday) + "/" + std::to_string(tm.tm_mon + 1) + "/" + std::to_string(tm.tm_year + 1900);
}

// Runs after the server has accepted a claim or an answer. KeepClaim's result is ignored on
// purpose: false is the usual reply for a mail already recorded, and ShowSavedGift then works from
// the record in the save, whoever made it.
void GrantMailReward(const MailBoxItem& mail) {
    if (mail.reward.empty()) return;
    if (!SavedGifts()) {  // no player's save (the stand-alone scene): the popup alone
        std::vector<frame::GiftReward> gifts;
        for (const auto& r : GetRewardData(mail.reward)) gifts.push_back({r.id, r.countValue});
        if (auto* popup = frame::PopupGift::Instance(); popup && !gifts.empty())
            popup->Show(std::move(gifts), 1, "mailbox", "Mailbox", nullptr, true, false);
        return;
    }
    KeepClaim(mail);  // an answered question's gift is kept here; a claimed one was kept before its request
    ShowSavedGift(mail.id);
}

void ResumeMailGifts() {
    auto* gifts = SavedGifts();
    if (!gifts) return;
    // The ids are copied out first, so that the second loop holds no reference into the saved list
    // while gifts are being shown from it.
    std::vector<std::string> owed;
    for (const auto& g : *gifts)
        if (!g.granted) owed.push_back(g.mailId);
    for (const auto& id : owed) {
        engine::Log::Info(LOG, "the gift of mail " + id + " was claimed and not yet granted; it shows again");
        ShowSavedGift(id);
        // The claim may not have reached the server before the game stopped; a second use only answers 0.
        ToviMailBox::UseMail(id, nullptr, nullptr);
    }
}

// True from the moment the claim is recorded, not from the moment the gift is granted.
bool IsMailGiftClaimed(const std::string& mailId) { return SavedGift(mailId) != nullptr; }

// ---- row ----

ToviMailBoxItem* ToviMailBoxItem::Build(GameObject& parent, const std::string& name) {
    auto* go = parts::Part(name, &parent, {420, 100}, {});
    auto* row = go->AddComponent<ToviMailBoxItem>();
    row->fadeGroup = go->AddComponent<engine::CanvasGroup>();
    parts::Plate("bg", go, {420, 92}, {}, ROW);
    row->highlight = &parts::Plate("highlight", go, {420, 92}, {}, LIT)->gameObject();
    // The four icons lie on the same spot, and SetMailIcon leaves one of them visible according to
    // the mail's type.
    row->iconBox = &parts::Picture("iconBox", go, {60, 60}, {-170, 0, 0}, "UI/MailBox/iconBox")->gameObject();
    row->iconInfo = &parts::Picture("iconInfo", go, {60, 60}, {-170, 0, 0}, "UI/MailBox/iconInfo")->gameObject();
    row->iconLink = &parts::Picture("iconLink", go, {60, 60}, {-170, 0, 0}, "UI/MailBox/iconLink")->gameObject();
    row->iconInput = &parts::Picture("iconInput", go, {60, 60}, {-170, 0, 0}, "UI/MailBox/iconInput")->gameObject();
    row->textTitle = parts::Label("textTitle", go, {320, 44}, {40, 16, 0}, 26);
    row->textDate = parts::Label("textDate", go, {320, 34}, {40, -24, 0}, 20);
    auto* button = go->AddComponent<engine::Button>();
    // The listener holds a Ref and checks it on each click, so a click that arrives after the row
    // is gone does nothing.
    engine::Ref<ToviMailBoxItem> self(row);
    button->onClick.AddListener([self] {
        if (auto* r = self.get()) r->OnClick();
    });
    return row;
}

// Rows are reused between lists, so this must bring back everything an earlier mail may have
// changed: visibility, data, callback, icon and highlight.
void ToviMailBoxItem::Init(const MailBoxItem& mail, std::function<void(const MailBoxItem&)> click) {
    gameObject().SetActive(true);
    Data = mail;
    onClick = std::move(click);
    if (auto* t = textTitle.get(); t && !mail.title.empty()) t->SetText(mail.title);
    if (auto* t = textDate.get()) t->SetText(MailDate(mail.createdAt));
    SetMailIcon(mail.type);
    TurnOffHighlight();
}

void ToviMailBoxItem::SetMailIcon(MailContentType type) {
    // Either all four icons are there or none is touched, so a half-built row does not end up with
    // a mix.
    if (!iconBox || !iconInfo || !iconLink || !iconInput) return;
    iconBox->SetActive(type == MailContentType::Reward);
    iconLink->SetActive(type == MailContentType::OpenLink);
    iconInfo->SetActive(type == MailContentType::Normal);
    iconInput->SetActive(type == MailContentType::Input);
}

void ToviMailBoxItem::TurnOffHighlight() {
    if (auto* h = highlight.get()) h->SetActive(false);
}
void ToviMailBoxItem::TurnOnHighlight() {
    if (auto* h = highlight.get()) h->SetActive(true);
}

void ToviMailBoxItem::OnClick() {
    // A row whose mail was deleted has no data left and ignores clicks.
    if (!Data) return;
    // The callback gets a copy because it can change this row's Data while it runs;
    // MailBoxItemClick marks the mail as read there.
    const MailBoxItem mail = *Data;
    if (onClick) onClick(mail);
    TurnOnHighlight();
}

// ---- panel ----

void MailBoxPanel::Initialize() {
    // With a required part missing, no button is bound at all; CheckUI has then logged which part.
    if (!CheckUI()) return;
    engine::Ref<MailBoxPanel> self(this);
    auto bind = [self](engine::Ref<engine::Button>& b, void (MailBoxPanel::*f)()) {
        // Buttons outside CheckUI's list, such as the submit button, may be absent and are simply
        // skipped.
        if (auto* button = b.get())
            button->onClick.AddListener([self, f] {
                if (auto* p = self.get()) (p->*f)();
            });
    };
    bind(buttonClose, &MailBoxPanel::Close);
    bind(buttonDeleteMail, &MailBoxPanel::DeleteMail);
    bind(buttonSubmit, &MailBoxPanel::OnClickAction);
    bind(buttonClaimAll, &MailBoxPanel::ClaimAll);
    bind(buttonDeleteRead, &MailBoxPanel::DeleteRead);
}

bool MailBoxPanel::CheckUI() const {
    const std::pair<bool, const char*> checks[] = {
        {static_cast<bool>(elementHolder), "Error not setup 'Element Holder' of UIManager in MailBoxPanel"},
        {static_cast<bool>(buttonClose), "Error not setup 'Button Close' of UIManager in MailBoxPanel"},
        {static_cast<bool>(buttonClaimAll), "Error not setup 'Button ClaimAll' of UIManager in MailBoxPanel"},
        {static_cast<bool>(buttonDeleteRead), "Error not setup 'Button Delete Read' of UIManager in MailBoxPanel"},
        {static_cast<bool>(panelEmptyContent), "Error not setup 'Panel Empty Content' of UIManager in MailBoxPanel"},
        {static_cast<bool>(panelEmpty), "Error not setup 'Panel Empty' of UIManager in MailBoxPanel"},
        {static_cast<bool>(detailPanel), "Error not setup 'Detail Panel' of UIManager in MailBoxPanel"},
    };
    // The first missing part is logged and ends the check, so several missing parts come to light
    // one at a time.
    for (const auto& [ok, message] : checks)
        if (!ok) {
            engine::Log::Error(LOG, message);
            return false;
        }
    return true;
}

void MailBoxPanel::Show() {
    if (!CheckUI()) return;
    // The selection is cleared before the list is asked for. When the rows arrive,
    // UpdatePanelStates finds no chosen mail and shows the hint to select one.
    CurrentMail.reset();
    if (auto* p = popup.get()) ui::PopInOverHud(gameObject(), *p);
    else gameObject().SetActive(true);
    LoadMail();
    if (auto* d = detailPanel.get()) d->SetActive(false);
    if (auto* r = rewardText.get()) r->gameObject().SetActive(false);
}

void MailBoxPanel::Close() {
    if (auto* p = popup.get()) ui::PopOutToHud(gameObject(), *p);
    else gameObject().SetActive(false);
}

// The answer may arrive after the panel is gone, hence the checked Ref. No list in a successful
// answer is drawn as an empty one, whereas a failure is only logged and leaves the rows as they
// were.
void MailBoxPanel::LoadMail() {
    engine::Ref<MailBoxPanel> self(this);
    ToviMailBox::GetMails(
        [self](std::optional<std::vector<MailBoxItem>> list) {
            if (auto* p = self.get()) p->RenderMail(list ? *list : std::vector<MailBoxItem>{});
        },
        frame::ToviController::GetLang(), [](int64_t code, const std::string& error) {
            engine::Log::Warn(LOG, "the mail list did not come (" + std::to_string(code) + "): " + error);
        });
}

void MailBoxPanel::RenderMail(const std::vector<MailBoxItem>& list) {
    // All rows are hidden first, and Init shows again those the new list needs.
    for (auto& row : mailItems)
        if (row) row->gameObject().SetActive(false);
    // The pool grows to the longest list seen and does not shrink. The new row's number is the
    // pool's size before it is added, which gives both its name and its place: row 0 stands at y =
    // 380 and row 2 at 380 - 210 = 170.
    while (mailItems.size() < list.size()) {
        GameObject* holder = elementHolder.get();
        if (!holder) return;
        auto* row = ToviMailBoxItem::Build(*holder, "MailItem" + std::to_string(mailItems.size()));
        row->gameObject().transform().localPosition = {0, 380.0f - 105.0f * static_cast<float>(mailItems.size()), 0};
        mailItems.emplace_back(row);
    }
    engine::Ref<MailBoxPanel> self(this);
    for (size_t i = 0; i < list.size(); ++i)
        if (auto* row = mailItems[i].get()) {
            MailBoxItem mail = list[i];
            if (IsMailGiftClaimed(mail.id)) mail.used = mail.read = true;  // the save knows of the claim first
            row->Init(mail, [self](const MailBoxItem& mail) {
                if (auto* p = self.get()) p->MailBoxItemClick(mail);
            });
        }
    UpdatePanelStates();
}

// Three states come out of this. Rows without a chosen mail show the hint, rows with a chosen mail
// show neither label, and no rows show the empty label. Call it after any change to the rows'
// visibility or to CurrentMail.
void MailBoxPanel::UpdatePanelStates() {
    const bool any = std::any_of(mailItems.begin(), mailItems.end(),
                                 [](const engine::Ref<ToviMailBoxItem>& r) { return r && r->gameObject().activeSelf(); });
    if (any && !CurrentMail) {
        if (auto* e = panelEmpty.get()) e->SetActive(false);
        SetActivePanelEmptyContent(true);
    } else {
        if (auto* e = panelEmpty.get()) e->SetActive(!any);
        if (auto* c = panelEmptyContent.get()) c->SetActive(false);
    }
}

void MailBoxPanel::SetActivePanelEmptyContent(bool value) {
    if (auto* c = panelEmptyContent.get()) c->SetActive(value);
    // The hint and a chosen mail exclude each other, so showing the hint also drops the selection.
    if (value) CurrentMail.reset();
}

// Matches by id among the rows that still hold data; null when there is none, which callers have
// to expect because a list can change while a request is out.
ToviMailBoxItem* MailBoxPanel::GetMailItem(const std::string& mailId) {
    for (auto& row : mailItems)
        if (row && row->Data && row->Data->id == mailId) return row.get();
    return nullptr;
}

void MailBoxPanel::ShowDetail(const MailBoxItem& mail) {
    if (auto* t = contentText.get()) {
        engine::Log::Info(LOG, "ShowContentText: " + mail.body);
        t->SetText(mail.body);
    }
    if (auto* t = textTitle.get(); t && !mail.title.empty()) t->SetText(mail.title);
    if (auto* t = textDate.get()) t->SetText(MailDate(mail.createdAt));
    const bool hasReward = !mail.reward.empty();
    if (auto* p = rewardPanel.get()) p->SetActive(hasReward);
    // Normal mails are not in this list: opening one already uses it up, so it gets no action
    // button.
    const bool actionable = mail.type == MailContentType::Reward || mail.type == MailContentType::OpenLink ||
                            mail.type == MailContentType::Input;
    if (auto* p = buttonSubmitPanel.get()) p->SetActive(!mail.used && actionable);
    if (auto* t = buttonText.get()) {
        if (mail.type == MailContentType::Reward) t->SetText(frame::GameUtils::GetTranslateText("claim"));
        else if (mail.type == MailContentType::OpenLink) t->SetText(frame::GameUtils::GetTranslateText("txt_mail_openlink"));
        else if (mail.type == MailContentType::Input) t->SetText(frame::GameUtils::GetTranslateText("txt_mail_submit"));
    }
    if (auto* p = inputPanel.get()) p->SetActive(mail.type == MailContentType::Input);
    // A mail can be left and opened again while its request is still out. The button's state is
    // therefore taken from pending_ each time and not from the last mail shown.
    SetActionBusy(std::find(pending_.begin(), pending_.end(), mail.id) != pending_.end());
    if (auto* label = rewardText.get()) {
        label->gameObject().SetActive(hasReward);
        if (hasReward)
            label->SetText(frame::GameUtils::GetTranslateText(mail.used ? "txt_mail_reward" : "txt_mail_reward_2"));
    }
    if (hasReward) RenderReward(mail);
}

void MailBoxPanel::MailBoxItemClick(const MailBoxItem& mail) {
    // The panel keeps its own copy, apart from the row's. Later changes to read or used must be
    // made in both, as MarkUsed does.
    CurrentMail = mail;
    if (auto* c = panelEmptyContent.get()) c->SetActive(false);
    if (auto* d = detailPanel.get()) d->SetActive(true);
    ShowDetail(mail);
    // The read mark is set here at once and sent without callbacks, so the display does not wait
    // for the server. A mail already marked read sends nothing more.
    if (!mail.read) {
        if (ToviMailBoxItem* row = GetMailItem(mail.id)) row->Data->read = true;
        CurrentMail->read = true;
        ToviMailBox::ReadMail(mail.id, nullptr, nullptr);
        // A mail of plain text has no button to press, so its first opening counts as its use.
        if (mail.type == MailContentType::Normal) {
            MarkUsed(mail.id);
            ToviMailBox::UseMail(mail.id, nullptr, nullptr);
        }
    }
    // The listener gets the mail with the flags it had before this click, since only the row's
    // copy and CurrentMail were changed.
    if (onMailItemClick) onMailItemClick(mail);
    UpdatePanelStates();
}

// Changes the local copies alone; telling the server is up to the caller. The action button is
// hidden only if this mail is still the one on show, as an answer can arrive after another was
// chosen.
void MailBoxPanel::MarkUsed(const std::string& mailId) {
    if (ToviMailBoxItem* row = GetMailItem(mailId)) row->Data->used = true;
    if (CurrentMail && CurrentMail->id == mailId) {
        CurrentMail->used = true;
        if (auto* p = buttonSubmitPanel.get()) p->SetActive(false);
    }
}

void MailBoxPanel::SetActionBusy(bool busy) {
    if (auto* b = buttonSubmit.get()) b->SetInteractable(!busy);
}

void MailBoxPanel::OnClickAction() {
    if (!CurrentMail) return;
    const MailBoxItem mail = *CurrentMail;  // the action works on a copy
    switch (mail.type) {
        case MailContentType::Reward: Claim(mail); return;
        case MailContentType::OpenLink: OpenLink(mail); return;
        case MailContentType::Input: SubmitInput(mail); return;
        default: return;
    }
}

// The order carries the guarantee: refuse a mail whose request is out, deal with one claimed
// before, record the gift, and only then ask the server. Success marks the mail used and leads to
// the reward popup through onClaimSuccess; refusal removes the record again.
void MailBoxPanel::Claim(const MailBoxItem& mail) {
    // One request per mail at a time: a second tap while it is out sends nothing.
    if (std::find(pending_.begin(), pending_.end(), mail.id) != pending_.end()) return;
    if (IsMailGiftClaimed(mail.id)) {  // claimed before: shown again while owed, never paid twice
        MarkUsed(mail.id);
        ShowSavedGift(mail.id);
        ToviMailBox::UseMail(mail.id, nullptr, nullptr);
        return;
    }
    // The gift stands in the save before the server marks the mail used, so a stop at any moment after
    // this neither loses it nor pays it twice.
    KeepClaim(mail);
    pending_.push_back(mail.id);
    // ClaimAll also claims mails that are not on show, and those must not disable the button of
    // the one that is.
    if (CurrentMail && CurrentMail->id == mail.id) SetActionBusy(true);
    engine::Ref<MailBoxPanel> self(this);
    // Shared by both answers: it ends the pending state and tells whether the panel still exists.
    // False means that the panel's callbacks cannot be used any more.
    auto done = [self, id = mail.id] {
        auto* p = self.get();
        if (!p) return false;
        std::erase(p->pending_, id);
        if (p->CurrentMail && p->CurrentMail->id == id) p->SetActionBusy(false);
        return true;
    };
    ToviMailBox::UseMail(
        mail.id,
        [self, done, mail] {
            // With the panel gone there is no onClaimSuccess to call, so the recorded gift is
            // shown directly and the claim still pays out.
            if (!done()) {
                ShowSavedGift(mail.id);
                return;
            }
            auto* p = self.get();
            p->MarkUsed(mail.id);
            if (p->onClaimSuccess) p->onClaimSuccess(mail);
        },
        [self, done, mail](int64_t, const std::string& error) {
            // The record is dropped before the panel is checked, so a refused claim is undone in
            // the save even when the panel no longer exists.
            DropClaim(mail.id);
            if (!done()) return;
            if (auto& f = self.get()->onClaimError) f(mail, error);
        });
}

// Sends the use of the mail first. The link itself is opened by onOpenLinkSuccess, so a failed
// request opens nothing and leaves the mail unused.
void MailBoxPanel::OpenLink(const MailBoxItem& mail) {
    if (std::find(pending_.begin(), pending_.end(), mail.id) != pending_.end()) return;
    pending_.push_back(mail.id);
    SetActionBusy(true);
    engine::Ref<MailBoxPanel> self(this);
    ToviMailBox::UseMail(
        mail.id,
        [self, mail] {
            auto* p = self.get();
            if (!p) return;
            std::erase(p->pending_, mail.id);
            p->SetActionBusy(false);
            p->MarkUsed(mail.id);
            if (p->onOpenLinkSuccess) p->onOpenLinkSuccess(mail);
        },
        [self, mail](int64_t, const std::string& error) {
            auto* p = self.get();
            if (!p) return;
            std::erase(p->pending_, mail.id);
            p->SetActionBusy(false);
            if (p->onOpenLinkError) p->onOpenLinkError(mail, error);
        });
}

void MailBoxPanel::SubmitInput(const MailBoxItem& mail) {
    const std::string text = inputText ? inputText->text() : std::string();
    // An empty answer, or a panel without an input field, sends nothing and records no gift.
    if (text.empty()) return;
    if (std::find(pending_.begin(), pending_.end(), mail.id) != pending_.end()) return;
    KeepClaim(mail);  // an answer's gift, as a claim's
    pending_.push_back(mail.id);
    SetActionBusy(true);
    engine::Ref<MailBoxPanel> self(this);
    // The sent text is captured along with the mail, so the callbacks report what was submitted
    // even if the field has been edited since.
    ToviMailBox::SubmitInput(
        mail.id, text,
        [self, mail, text] {
            auto* p = self.get();
            if (!p) return;
            std::erase(p->pending_, mail.id);
            p->SetActionBusy(false);
            p->MarkUsed(mail.id);
            if (p->onSubmitInputSuccess) p->onSubmitInputSuccess(mail, text);
        },
        [self, mail, text](int64_t, const std::string& error) {
            // As for a claim, the record goes before the panel is checked.
            DropClaim(mail.id);
            auto* p = self.get();
            if (!p) return;
            std::erase(p->pending_, mail.id);
            p->SetActionBusy(false);
            if (p->onSubmitInputError) p->onSubmitInputError(mail, text, error);
        });
}

// Gathers copies of the unused reward mails first and then claims them one by one, each with its
// own request. Mails that pay for an answer are left out, because they need the player's text. A
// mail whose request is already out is refused inside Claim.
void MailBoxPanel::ClaimAll() {
    std::vector<MailBoxItem> claims;
    for (auto& row : mailItems)
        if (row && row->Data && row->Data->type == MailContentType::Reward && !row->Data->used) claims.push_back(*row->Data);
    for (const auto& mail : claims) Claim(mail);
}

void MailBoxPanel::DeleteMail() {
    if (!CurrentMail) return;
    // The id is copied because the selection may have changed by the time the server answers.
    const std::string id = CurrentMail->id;
    engine::Ref<MailBoxPanel> self(this);
    ToviMailBox::DeleteMails(
        {id},
        [self, id] {
            auto* p = self.get();
            if (!p) return;
            if (ToviMailBoxItem* row = p->GetMailItem(id)) {
                row->gameObject().SetActive(false);
                // The mail is copied before the row is emptied, since onMailDeleted still needs
                // it. With its data gone, the row can no longer be found by GetMailItem or
                // clicked.
                const MailBoxItem copy = *row->Data;
                row->SetDataNull();
                if (p->onMailDeleted) p->onMailDeleted(copy);
            }
            if (auto* d = p->detailPanel.get()) d->SetActive(false);
            p->CurrentMail.reset();
            p->UpdatePanelStates();
        },
        nullptr);
}

void MailBoxPanel::DeleteRead() {
    std::vector<std::string> ids;
    for (auto& row : mailItems)
        if (row && row->Data && row->Data->used) ids.push_back(row->Data->id);
    engine::Ref<MailBoxPanel> self(this);
    ToviMailBox::DeleteMails(
        ids,
        [self, ids] {
            auto* p = self.get();
            if (!p) return;
            for (const auto& id : ids)
                if (ToviMailBoxItem* row = p->GetMailItem(id)) {
                    row->gameObject().SetActive(false);
                    const MailBoxItem copy = *row->Data;
                    row->SetDataNull();
                    if (p->onMailDeleted) p->onMailDeleted(copy);
                    // The detail part closes only if the mail it shows was among those deleted.
                    if (p->CurrentMail && p->CurrentMail->id == id) {
                        p->CurrentMail.reset();
                        if (auto* d = p->detailPanel.get()) d->SetActive(false);
                    }
                }
            // Called once after the loop, when the rows' visibility and the selection are final.
            p->UpdatePanelStates();
        },
        nullptr);
}

// Draws the checked rewards and not the raw text, so the cells show the same items and capped
// amounts that a claim would record.
void MailBoxPanel::RenderReward(const MailBoxItem& mail) {
    GameObject* holder = rewardContentHolder.get();
    if (!holder) return;
    const auto rewards = GetRewardData(mail.reward);
    std::vector<GameObject*> cells;
    for (const auto& c : holder->children())
        if (c->activeSelf()) cells.push_back(c.get());
    for (size_t i = 0; i < rewards.size(); ++i) {
        GameObject* cell = i < cells.size() ? cells[i] : nullptr;
        if (!cell) {
            // Cells stand 100 units apart from x = -200, so the third is centred at 0 and five
            // fill the row.
            cell = parts::Part("RewardItem" + std::to_string(holder->children().size()), holder, {90, 110},
                               {-200.0f + 100.0f * static_cast<float>(i), 0, 0});
            parts::Picture("icon", cell, {80, 80}, {0, 10, 0}, "");
            parts::Label("textAmount", cell, {90, 30}, {0, -45, 0}, 22);
        }
        cell->SetActive(true);
        if (auto* icon = engine::FindBelow(*cell, "icon")) ui::AvatarIcon::Load(*icon->GetComponent<engine::Image>(), rewards[i].id);
        if (auto* amount = engine::FindBelow(*cell, "textAmount"))
            amount->GetComponent<engine::Text>()->SetText(std::to_string(rewards[i].countValue));
    }
    for (size_t i = rewards.size(); i < cells.size(); ++i) cells[i]->SetActive(false);
}

GameObject* MailBoxPanel::BuildTemplate(GameObject* parent) {
    auto* go = GameObject::Create("MailBoxPanel", parent);
    // Switched off before anything is added, so the template itself is not seen; Show switches a
    // panel on.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>()->sizeDelta = {1080, 1920};
    auto* p = go->AddComponent<MailBoxPanel>();
    parts::Plate("Dim", go, {4000, 4000}, {}, engine::Color{0, 0, 0, 0.55f});
    // Inside the narrowest screen a phone makes (942 x 1080 units).
    GameObject* window = &parts::Plate("Popup", go, {920, 1040}, {}, WINDOW)->gameObject();
    p->popup = window;
    parts::Label("title", window, {600, 70}, {0, 470, 0}, 40)->SetText(frame::GameUtils::GetTranslateText("txt_mailbox"));
    // Buttons go into the window unless another parent is given, as for the two that belong to the
    // detail part and are hidden with it.
    auto button = [window](const char* name, engine::Vec2 size, engine::Vec3 at, GameObject* under = nullptr) {
        return engine::Ref<engine::Button>(parts::Button(name, under ? under : window, size, at, "UI/MailBox", {}));
    };
    p->buttonClose = button("btnCloseMailBox", {90, 90}, {400, 460, 0});
    p->buttonClaimAll = button("btnClaimAll", {200, 80}, {-330, -460, 0});
    p->buttonDeleteRead = button("btnDeleteRead", {200, 80}, {-120, -460, 0});
    // The window reaches 460 units to each side. The list takes x from -440 to -20 and the detail
    // part from 5 to 445, so a wider column on either side would overlap the other.
    p->elementHolder = parts::Part("ElementHolder", window, {420, 860}, {-230, 10, 0});
    p->panelEmpty = &parts::Label("PanelEmpty", window, {600, 60}, {0, 0, 0})->gameObject();
    p->panelEmpty->GetComponent<engine::Text>()->SetText(frame::GameUtils::GetTranslateText("txt_mail_empty"));
    p->panelEmptyContent = &parts::Label("PanelEmptyContent", window, {440, 60}, {230, 0, 0})->gameObject();
    p->panelEmptyContent->GetComponent<engine::Text>()->SetText(frame::GameUtils::GetTranslateText("txt_mail_select"));
    GameObject* detail = parts::Part("DetailPanel", window, {440, 860}, {225, 10, 0});
    p->detailPanel = detail;
    p->textTitle = parts::Label("textTitle", detail, {440, 60}, {0, 380, 0}, 32);
    p->textDate = parts::Label("textDate", detail, {440, 40}, {0, 335, 0}, 22);
    p->contentText = parts::Label("contentText", detail, {440, 300}, {0, 170, 0}, 24);
    GameObject* reward = parts::Part("RewardPanel", detail, {440, 200}, {0, -80, 0});
    p->rewardPanel = reward;
    p->rewardText = parts::Label("rewardText", reward, {440, 40}, {0, 80, 0}, 24);
    p->rewardContentHolder = parts::Part("RewardContentHolder", reward, {440, 120}, {0, -10, 0});
    GameObject* input = parts::Part("InputPanel", detail, {440, 70}, {0, -230, 0});
    p->inputPanel = input;
    p->inputText = parts::Plate("inputText", input, {420, 64}, {}, ROW)->gameObject().AddComponent<engine::InputField>();
    GameObject* submit = parts::Part("ButtonSubmitPanel", detail, {440, 100}, {0, -330, 0});
    p->buttonSubmitPanel = submit;
    p->buttonSubmit = button("btnMailAction", {240, 90}, {}, submit);
    // The label is a child of the button, so it disappears together with it; ShowDetail sets its
    // text to suit the mail's type.
    p->buttonText = parts::Label("buttonText", &p->buttonSubmit->gameObject(), {240, 50}, {}, 28);
    p->buttonDeleteMail = button("btnDeleteMail", {120, 80}, {170, -420, 0}, detail);
    detail->SetActive(false);
    return go;
}

// ---- button ----

MailBoxController* MailBoxController::Attach(GameObject& host, GameObject& button) {
    // One controller per host: a repeated call returns the first and does not bind again, which
    // would make each click open the mailbox twice.
    if (auto* existing = host.GetComponent<MailBoxController>()) return existing;
    auto* c = host.AddComponent<MailBoxController>();
    c->noti = engine::FindBelow(button, "noti");
    c->Bind(button);
    return c;
}

void MailBoxController::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "button", buttonPath_);
    engine::ReadField(fields, "noti", notiPath_);
    engine::ReadField(fields, "levelUnlockMailBox", levelUnlockMailBox);
    engine::ReadField(fields, "grayMat", grayMat);
}

// Serves controllers described in a scene document, whose paths come from ReadFields and are
// looked up below this object. Those made by Attach have no path and are bound there.
void MailBoxController::Awake() {
    if (buttonPath_.empty()) return;  // attached in code
    GameObject* button = engine::FindBelow(gameObject(), buttonPath_);
    if (!button) {
        engine::Log::Error(LOG, "no mailbox button at " + buttonPath_ + " below " + gameObject().Path());
        return;
    }
    if (!notiPath_.empty()) noti = engine::FindBelow(gameObject(), notiPath_);
    Bind(*button);
}

// Both ways of setting up end here. Besides the click, it registers this controller as the one
// that Current() returns.
void MailBoxController::Bind(GameObject& button) {
    mailboxIcon = button.GetComponent<engine::Image>();
    if (auto* b = button.GetComponent<engine::Button>())
        b->onClick.AddListener([self = engine::Ref<MailBoxController>(this)] {
            if (auto* m = self.get()) m->ShowMailBox();
        });
    engine::Runtime::Current().Get<MailBoxOnHud>().controller = engine::Ref<MailBoxController>(this);
}

MailBoxController* MailBoxController::Current() { return engine::Runtime::Current().Get<MailBoxOnHud>().controller.get(); }

void MailBoxController::Start() { StartCoroutine(StartUp()); }

engine::Task MailBoxController::StartUp() {
    if (auto* dot = noti.get()) dot->SetActive(false);
    // The lock is tested once here for the icon's look and the start-up work, and again at each
    // click in ShowMailBox. A level gained in between opens the mailbox, but the grey icon stays
    // until StartUp runs again.
    if (Locked()) {
        if (auto* icon = mailboxIcon.get()) icon->materialKey = grayMat;
        co_return;
    }
    if (auto* icon = mailboxIcon.get()) icon->materialKey.clear();
    // Waits frame by frame, without a time limit, until the player is logged in; the steps after
    // it send mailbox requests.
    while (true) {
        auto* core = sdk::ToviBehaviour::GetInstance();
        if (core && core->IsLoggedIn()) break;
        co_await engine::NextFrame{};
    }
    // Gifts still owed from an earlier run come first, then the dot is set from the server's
    // count.
    ResumeMailGifts();
    RefreshCount();
}

// The dot is lit for any count above zero. A failed request has no callback and leaves it as it
// was.
void MailBoxController::RefreshCount() {
    ToviMailBox::GetMailCount(
        [self = engine::Ref<MailBoxController>(this)](int64_t count) {
            if (auto* m = self.get())
                if (auto* dot = m->noti.get()) dot->SetActive(count > 0);
        },
        nullptr);
}

// A level starts at 1: an unlock level of 1 or less asks for none (the stand-alone scene has no player).
bool MailBoxController::Locked() const { return levelUnlockMailBox > 1 && data::wrapper::Level() < levelUnlockMailBox; }

bool MailBoxController::HasNotification() const {
    const GameObject* dot = noti.get();
    return dot && dot->activeSelf();  // lit even while the menu holding it is slid away
}

void MailBoxController::ShowMailBox() {
    if (Locked()) {
        data::wrapper::NotifyShow(frame::GameUtils::GetTranslateText("Not unlocked"));
        return;
    }
    MailBoxPanel* panel = MailBoxPanel::Instance();
    if (!panel) return;
    engine::Ref<MailBoxController> self(this);
    // The callbacks are set anew at each opening and before Show, so the panel answers to the
    // controller that opened it. They check their Ref because the panel may outlast this
    // controller.
    panel->onMailDeleted = [self](const MailBoxItem&) {
        if (auto* m = self.get())
            if (auto* dot = m->noti.get()) dot->SetActive(false);
    };
    panel->onSubmitInputSuccess = [](const MailBoxItem& mail, const std::string&) { GrantMailReward(mail); };
    panel->onSubmitInputError = [](const MailBoxItem&, const std::string&, const std::string& error) {
        engine::Log::Warn(MailBoxPanel::LOG, error);
    };
    // The same function pays out claims and accepted answers; for a claim it finds the record that
    // was made before the request.
    panel->onClaimSuccess = GrantMailReward;
    panel->onOpenLinkSuccess = [](const MailBoxItem& mail) {
        // Only web links leave the game from a mail.
        if (mail.link.rfind("http://", 0) != 0 && mail.link.rfind("https://", 0) != 0) {
            engine::Log::Warn(MailBoxPanel::LOG, "a mail's link that is not http(s) is not opened: " + mail.link);
            return;
        }
        engine::LinkOpener::Get().OpenURL(mail.link);
    };
    panel->onMailItemClick = [self](const MailBoxItem&) {
        if (auto* m = self.get()) m->RefreshCount();
    };
    panel->Show();
}

}  // namespace isle::events
