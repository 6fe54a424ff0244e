/*
 * Three popups share one pattern: Show pops the body in, and a button stores the player's answer,
 * opens the store, a mail or the next panel, and then closes its own. The flags RATE_US and
 * RATE_LOW carry the state between them: either one stops the automatic prompt, and while set it
 * keeps RatePanel from logging the same answer again. RateUsController starts the flow from
 * outside by matching completed quests against a configured list and passing a hit to
 * SettingPanel.
 */
#include "ui/settings/rate_panel.h"

#include "engine/link_opener.h"
#include "frame/cloud_seams.h"
#include "frame/constants.h"
#include "frame/manager_container.h"
#include "ui/settings/panel_motion.h"
#include "ui/settings/setting_panel.h"
#include "ui/settings/settings_services.h"
#include "ui/settings/support_mail.h"

namespace isle::ui {

using Rate = frame::Constants::Rate;

namespace {
// The logging hook is optional; when none is set, the rating is skipped silently and the rest of
// the tap goes on.
void LogRating(const char* rating) {
    if (auto& log = SettingsServices::Get().LogInAppRating) log(rating);
}
void OpenStorePage() { engine::LinkOpener::Get().OpenURL(frame::Constants::Link::STORE_PAGE); }
}  // namespace

// A key that was never written reads as 0 and so as false; only a stored 1 counts as on.
bool RatePrefs::Get(const char* key) { return engine::Runtime::Current().prefs().GetInt(key, 0) == 1; }
void RatePrefs::Set(const char* key, bool on) { engine::Runtime::Current().prefs().SetInt(key, on ? 1 : 0); }
bool RatePrefs::MayPrompt() { return !Get(Rate::RATE_US) && !Get(Rate::RATE_LOW); }

// ---- RatePanel --------------------------------------------------------------------------------------

void RatePanel::Show() {
    if (auto* p = popup.get()) PopIn(gameObject(), *p);
    PlayAppear(appearClip);
}
void RatePanel::OnClickClose() {
    if (auto* p = popup.get()) PopOut(gameObject(), *p);
}

void RatePanel::OnClickRate() {
    // The flag has to be read before the next line sets it, or the rating would never be logged. A
    // second tap finds it set and only opens the store.
    if (!RatePrefs::Get(Rate::RATE_US)) LogRating("5");
    RatePrefs::Set(Rate::RATE_US, true);
    OpenStorePage();
    OnClickClose();
}

void RatePanel::OnClickFeedback() {
    // This answer has a flag of its own, so it is logged even if a 5 was logged earlier. Once
    // FeedbackPanel clears the flag, choosing it again logs again.
    if (!RatePrefs::Get(Rate::RATE_LOW)) LogRating("1-4");
    RatePrefs::Set(Rate::RATE_LOW, true);
    if (auto* feedback = FeedbackPanel::Instance()) feedback->Show();
    OnClickClose();
}

void RatePanel::OnClickContact() {
    SupportMail::OpenContact();
    OnClickClose();
}

engine::GameObject* RatePanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<RatePanel>(parent, "RatePanel");
    // Labels and buttons hang under the popup body, the same object that Show and OnClickClose
    // hand to PopIn and PopOut.
    auto& body = *panel->popup;
    AddLabel(body, "Title", {700, 160}, {0, 360}, "title_rate", 50);
    AddButton(body, "Rate", OnPanel(panel, &RatePanel::OnClickRate), {480, 120}, {0, 150}, {}, "btn_rate");
    AddButton(body, "Feedback", OnPanel(panel, &RatePanel::OnClickFeedback), {480, 120}, {0, 0}, {}, "btn_feedback");
    AddButton(body, "Contact", OnPanel(panel, &RatePanel::OnClickContact), {480, 120}, {0, -150}, {}, "btn_contact");
    AddCloseButton(body, OnPanel(panel, &RatePanel::OnClickClose));
    return &panel->gameObject();
}

// ---- GoodRatePanel ----------------------------------------------------------------------------------

void GoodRatePanel::Show() {
    if (auto* p = popup.get()) PopIn(gameObject(), *p);
}
void GoodRatePanel::OnClickClose() {
    if (auto* p = popup.get()) PopOut(gameObject(), *p);
}
void GoodRatePanel::OnClickRate() {
    // Shares RATE_US with RatePanel but logs nothing itself.
    RatePrefs::Set(Rate::RATE_US, true);
    OpenStorePage();
    OnClickClose();
}
void GoodRatePanel::OnClickContact() {
    SupportMail::OpenContact();
    OnClickClose();
}

engine::GameObject* GoodRatePanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<GoodRatePanel>(parent, "GoodRatePanel");
    auto& body = *panel->popup;
    AddLabel(body, "Title", {700, 160}, {0, 360}, "title_rate", 50);
    AddButton(body, "Rate", OnPanel(panel, &GoodRatePanel::OnClickRate), {480, 120}, {0, 100}, {}, "btn_rate");
    AddButton(body, "Contact", OnPanel(panel, &GoodRatePanel::OnClickContact), {480, 120}, {0, -60}, {}, "btn_contact");
    AddCloseButton(body, OnPanel(panel, &GoodRatePanel::OnClickClose));
    return &panel->gameObject();
}

// ---- FeedbackPanel ----------------------------------------------------------------------------------

void FeedbackPanel::Show() {
    if (auto* p = popup.get()) PopIn(gameObject(), *p);
    PlayAppear(appearClip);
}

// Closes without touching the flags. OnClickContact uses it so that RATE_LOW stays set after
// mailing and the prompt remains off.
void FeedbackPanel::AutoClose() {
    if (auto* p = popup.get()) PopOut(gameObject(), *p);
}

// Closing without mailing re-arms the prompt, unless the player came here from the settings.
void FeedbackPanel::OnClickClose() {
    AutoClose();
    // Clearing RATE_LOW makes MayPrompt true again, provided RATE_US is not set either.
    if (!RatePrefs::Get(Rate::FEEDBACK)) RatePrefs::Set(Rate::RATE_LOW, false);
}

void FeedbackPanel::OnClickContact() {
    SupportMail::Open(SUBJECT, SupportMail::DeviceReport(CLOSING));
    AutoClose();
}

engine::GameObject* FeedbackPanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<FeedbackPanel>(parent, "FeedbackPanel");
    auto& body = *panel->popup;
    AddLabel(body, "Title", {700, 160}, {0, 360}, "btn_feedback", 50);
    AddButton(body, "Contact", OnPanel(panel, &FeedbackPanel::OnClickContact), {480, 120}, {0, 0}, {}, "btn_contact");
    AddCloseButton(body, OnPanel(panel, &FeedbackPanel::OnClickClose));
    return &panel->gameObject();
}

// ---- RateUsController -------------------------------------------------------------------------------

void RateUsController::OnEnable() {
    // Without a message manager the subscription is skipped; OnDisable makes the same check before
    // removing it.
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->AddSubscriber(frame::QenMessageType::OnCompleteQuest, this);
    // The list is read once per enabling, so a config that changes later takes effect only at the
    // next OnEnable.
    data = frame::FirebaseServiceController::Get().ConvertRateConfig();
}

void RateUsController::OnDisable() {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->RemoveSubscriber(frame::QenMessageType::OnCompleteQuest, this);
}

void RateUsController::Handle(const frame::Message& message) {
    const auto* quest = message.Get<std::string>(0);
    if (!quest) return;
    // Ids must match exactly: "q_0_1" does not match a listed "q_0_10". Whether the player has
    // already rated is not checked here but left to ShowOutsidePanel.
    for (const auto& id : data)
        if (id == *quest) SettingPanel::ShowOutsidePanel();
}

}  // namespace isle::ui
