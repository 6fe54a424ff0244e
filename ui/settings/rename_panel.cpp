/*
 * Takes a typed name through cleaning, checks and payment, then spreads it to every place that
 * keeps it. OnClickConfirm does all the refusing before it spends anything, OnEndEditName does the
 * storing and announcing, and OnClickClose ends the visit to the panel. Callers can queue an
 * action with the second Show; it runs once the closing motion is over, which is how the profile
 * card returns with the new name.
 */
#include "ui/settings/rename_panel.h"

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "ui/settings/panel_motion.h"
#include "ui/settings/player_name.h"
#include "ui/settings/settings_services.h"

namespace isle::ui {

namespace {
constexpr const char* CLS = "RenamePanel";
}  // namespace

void RenamePanel::Show() {
    if (auto* p = popup.get()) PopInOverHud(gameObject(), *p);
    if (auto* cost = textCost.get()) cost->SetText("x" + std::to_string(renameCost));
    if (auto* input = inputFieldName.get()) input->SetText("");
}

void RenamePanel::Show(std::function<void()> onClose) {
    Show();
    // Actions add up until the next close, and an empty function is dropped here so that the
    // closing loop can call each one unchecked.
    if (onClose) onClose_.push_back(std::move(onClose));
}

void RenamePanel::OnClickConfirm() {
    if (SettingsServices::Get().Visiting()) {
        engine::Log::Warn(CLS, "no renaming while visiting another island");
        return;
    }
    // Cleaning comes before the empty check, so input such as "|<>|" is refused like a blank field
    // instead of being charged for. A missing input field counts as empty too.
    const std::string name = PlayerName::Clean(inputFieldName ? inputFieldName->text() : std::string());
    if (name.empty()) {
        ShowToast("des_rename_empty");
        return;
    }
    // An exact balance is enough: with a cost of 50, 50 gems pass and 49 lead to the gem shop. The
    // panel stays open, so the typed name is kept.
    if (data::DataWrapperItem::Gem() < renameCost) {
        SettingsServices::Call(SettingsServices::Get().OnClickAddGem);
        return;
    }
    frame::GameUtils::LogCurrencySpend("ss_001", "rename", renameCost, CLS);
    data::DataWrapperItem::RemoveItem("ss_001", renameCost);
    OnEndEditName(name);
    OnClickClose();
}

void RenamePanel::OnEndEditName(const std::string& name) {
    // Checked again because this method is public and can be called without OnClickConfirm.
    if (SettingsServices::Get().Visiting()) return;
    using Prefs = frame::PlayerPrefController;
    Prefs::SetPlayerName(name);
    Prefs::SetHasUserEditedName(true);
    // A sign-in name is replaced only where an account id exists, so no name is stored for a
    // service the player has not linked.
    if (!Prefs::FBUserID().empty()) Prefs::SetFBUserName(name);
    if (!Prefs::GoogleUserID().empty()) Prefs::SetGoogleUserName(name);
    data::DataWrapperInfo::SetUsername(name);
    data::DataWrapperInfo::SyncUserDataFromPlayerPrefs();
    frame::ToviController::Get().SetUserProperties(frame::ToviController::USER_PROPERTY_NAME, name);
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(frame::Message(frame::QenMessageType::OnChangeName, name));
    if (auto& save = data::DataLinks::Get().SaveData) save(false);
}

void RenamePanel::OnClickClose() {
    auto* p = popup.get();
    if (!p) return;
    // The callback runs after the motion, when the panel may be gone, hence the Ref and its check.
    PopOutToHud(gameObject(), *p, [self = engine::Ref<RenamePanel>(this)] {
        auto* panel = self.get();
        if (!panel) return;
        // The list is emptied before anything runs, so each action runs once and one that queues a
        // new action does not disturb the loop.
        auto actions = std::move(panel->onClose_);
        panel->onClose_.clear();
        for (auto& action : actions) action();
    });
}

void RenamePanel::OnFocus() {
    if (auto* p = placeholder.get()) p->SetActive(false);
}

void RenamePanel::OnUnfocus() {
    // The hint returns only over an empty field; otherwise it would cover the typed name.
    if (auto* p = placeholder.get(); p && inputFieldName && inputFieldName->text().empty()) p->SetActive(true);
}

engine::GameObject* RenamePanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<RenamePanel>(parent, "RenamePanel");
    auto& body = *panel->popup;
    AddLabel(body, "Title", {560, 90}, {0, 420}, "title_rename", 56);
    auto* input = AddChild<engine::InputField>(body, "InputFieldName");
    Place(input->gameObject(), {620, 110}, {0, 200});
    input->gameObject().AddComponent<engine::Image>()->color = engine::Color::White();
    panel->inputFieldName = input;
    panel->placeholder = &AddLabel(input->gameObject(), "Placeholder", {580, 90}, {}, "des_rename_empty", 36)->gameObject();
    const engine::Ref<RenamePanel> ref(panel);
    input->onSelect.AddListener([ref](const std::string&) {
        if (auto* p = ref.get()) p->OnFocus();
    });
    input->onDeselect.AddListener([ref](const std::string&) {
        if (auto* p = ref.get()) p->OnUnfocus();
    });
    panel->textCost = AddLabel(body, "TextCost", {400, 60}, {0, 40}, {}, 36);
    AddButton(body, "Confirm", OnPanel(panel, &RenamePanel::OnClickConfirm), {300, 110}, {0, -250}, {}, "confirm");
    AddCloseButton(body, OnPanel(panel, &RenamePanel::OnClickClose));
    return &panel->gameObject();
}

}  // namespace isle::ui
