#include "ui/settings/language_panel.h"

#include "engine/string_table.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/player_pref_controller.h"
#include "ui/settings/panel_motion.h"

namespace isle::ui {

namespace {
engine::StringTable& Table() { return frame::Localization::Get().Table(); }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
}  // namespace

void LanguagePanel::Initialize() {
    for (size_t i = 0; i < languages.size() && i < toggles.size(); ++i) {
        auto* row = toggles[i].get();
        auto* first = row ? row->GetChild(0) : nullptr;
        if (auto* toggle = first ? first->GetComponent<engine::Toggle>() : nullptr) items[languages[i]] = toggle;
    }
}

std::string LanguagePanel::GetCurrentLanguageCode() {
    std::string stored = frame::PlayerPrefController::CurrentLanguage();
    if (!stored.empty()) return stored;
    const auto* selected = Table().SelectedLocale();
    return selected ? selected->name : std::string();
}

void LanguagePanel::Show() {
    if (auto* p = popup.get()) PopIn(gameObject(), *p);
    currentLanguage = GetCurrentLanguageCode();
    Tick();
    PlayAppear(appearClip);
}

void LanguagePanel::Tick() {
    for (auto& [name, toggle] : items)
        if (auto* t = toggle.get()) t->SetIsOnWithoutNotify(name == currentLanguage);
}

void LanguagePanel::OnClickChangeLanguage(const std::string& language) {
    currentLanguage = language;
    Tick();
}

void LanguagePanel::OnClickOK() {
    auto& table = Table();
    if (currentLanguage.empty())
        if (const auto* fallback = table.DefaultLocale()) currentLanguage = fallback->name;
    if (table.SelectLocaleByName(currentLanguage)) {
        frame::PlayerPrefController::SetCurrentLanguage(currentLanguage);
        if (auto* bus = Bus()) bus->SendMessage(frame::Message(frame::QenMessageType::OnChangeLanguage));
        frame::ToviController::Get().SetUserProperties(frame::ToviController::USER_PROPERTY_LANG,
                                                       frame::ToviController::GetLang());
    }
    OnClickClose();
}

void LanguagePanel::OnClickClose() {
    if (auto* p = popup.get()) PopOut(gameObject(), *p);
}

engine::GameObject* LanguagePanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPanel<LanguagePanel>(parent, "LanguagePanel");
    auto& body = *panel->popup;
    for (const auto& locale : Table().AvailableLocales()) {
        auto* row = engine::GameObject::Create("Row_" + locale.code, &body);
        auto* toggle = AddChild<engine::Toggle>(*row, "Toggle");
        toggle->onValueChanged.AddListener([ref = engine::Ref<LanguagePanel>(panel), name = locale.name](bool on) {
            if (auto* p = ref.get(); p && on) p->OnClickChangeLanguage(name);
        });
        panel->languages.push_back(locale.name);
        panel->toggles.emplace_back(row);
    }
    AddButton(body, "OK", OnPanel(panel, &LanguagePanel::OnClickOK));
    AddButton(body, "Close", OnPanel(panel, &LanguagePanel::OnClickClose));
    return &panel->gameObject();
}

void HideOnOpenTut::OnEnable() {
    if (auto* bus = Bus()) bus->AddSubscriber(frame::QenMessageType::OnOpenTutorial, this);
}
void HideOnOpenTut::OnDisable() {
    if (auto* bus = Bus()) bus->RemoveSubscriber(frame::QenMessageType::OnOpenTutorial, this);
}
void HideOnOpenTut::Handle(const frame::Message&) { gameObject().SetActive(false); }

}  // namespace isle::ui
