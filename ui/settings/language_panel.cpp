/*
 * Keeps a pending choice apart from the applied one: tapping a row changes only currentLanguage
 * and the ticks, and OnClickOK selects, stores and announces it. Locale names, not codes, are the
 * key throughout. BuildTemplate fills two parallel lists, languages and toggles, and Initialize
 * joins them into the items map that Tick walks, so the lists must be filled before Initialize
 * runs. The small behaviour at the end hides its object when a tutorial opens.
 */
#include "ui/settings/language_panel.h"

#include <algorithm>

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

// Pairs the lists by index and stops at the shorter one. A row without a first child or a toggle
// gets no entry, and a name listed twice keeps its last toggle.
void LanguagePanel::Initialize() {
    for (size_t i = 0; i < languages.size() && i < toggles.size(); ++i) {
        auto* row = toggles[i].get();
        auto* first = row ? row->GetChild(0) : nullptr;
        if (auto* toggle = first ? first->GetComponent<engine::Toggle>() : nullptr) items[languages[i]] = toggle;
    }
}

// Returns a locale name. The result is empty when nothing is stored and no locale is selected;
// OnClickOK then falls back to the default locale.
std::string LanguagePanel::GetCurrentLanguageCode() {
    std::string stored = frame::PlayerPrefController::CurrentLanguage();
    if (!stored.empty()) return stored;
    const auto* selected = Table().SelectedLocale();
    return selected ? selected->name : std::string();
}

// The choice is read afresh at each opening, so a tap that was left without OK is forgotten.
void LanguagePanel::Show() {
    if (auto* p = popup.get()) PopIn(gameObject(), *p);
    currentLanguage = GetCurrentLanguageCode();
    Tick();
    PlayAppear(appearClip);
}

// The rows are set silently because their listener calls OnClickChangeLanguage, which calls Tick
// again.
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
    // The preference is written only for a name the table accepts. The switch comes before the
    // message, so subscribers that read translations on receiving it get the new language.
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
    auto* panel = BuildPlatePanel<LanguagePanel>(parent, "LanguagePanel");
    auto& body = *panel->popup;
    AddLabel(body, "Title", {560, 90}, {0, 420}, "title_language", 56);
    const auto locales = Table().AvailableLocales();
    // One row a language, as many as the plate holds between its title and its OK.
    const float step = std::min(130.f, 560.f / float(std::max<size_t>(locales.size(), 1)));
    float y = 290;
    for (const auto& locale : locales) {
        auto* row = engine::GameObject::Create("Row_" + locale.code, &body);
        Place(*row, {620, step - 20}, {0, y});
        y -= step;
        auto* toggle = AddChild<engine::Toggle>(*row, "Toggle");
        Place(toggle->gameObject(), {620, step - 20}, {});
        toggle->gameObject().AddComponent<engine::Image>()->color = engine::Color{0.42f, 0.66f, 0.86f, 1};
        auto* tick = engine::GameObject::Create("Tick", &toggle->gameObject());
        Place(*tick, {60, 60}, {250, 0});
        tick->AddComponent<engine::Image>()->SetSprite(engine::Sprite{"UI/Setting/Tick", {60, 60}});
        toggle->graphicOn = tick;
        auto* label = AddLabel(toggle->gameObject(), "Label", {420, step - 30}, {-40, 0}, {}, 40);
        label->SetText(locale.name);
        // The listener holds its own copy of the name, since `locale` ends with the loop, and a
        // Ref that it tests at each call.
        toggle->onValueChanged.AddListener([ref = engine::Ref<LanguagePanel>(panel), name = locale.name](bool on) {
            if (auto* p = ref.get(); p && on) p->OnClickChangeLanguage(name);
        });
        // Both lists grow together, so index i means the same row in each, as Initialize expects.
        panel->languages.push_back(locale.name);
        panel->toggles.emplace_back(row);
    }
    AddButton(body, "OK", OnPanel(panel, &LanguagePanel::OnClickOK), {260, 110}, {0, -380}, {}, "btn_ok");
    AddCloseButton(body, OnPanel(panel, &LanguagePanel::OnClickClose));
    return &panel->gameObject();
}

void HideOnOpenTut::OnEnable() {
    if (auto* bus = Bus()) bus->AddSubscriber(frame::QenMessageType::OnOpenTutorial, this);
}
void HideOnOpenTut::OnDisable() {
    if (auto* bus = Bus()) bus->RemoveSubscriber(frame::QenMessageType::OnOpenTutorial, this);
}
// Only hides; showing the object again is up to other code.
void HideOnOpenTut::Handle(const frame::Message&) { gameObject().SetActive(false); }

}  // namespace isle::ui
