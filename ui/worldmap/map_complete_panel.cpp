/*
 * Fills the island-complete popup, pays its rewards and then starts the island's closing dialog.
 * `Show` takes the rewards and the dialog id from the island's design row and resets the two flags
 * that the later steps check. A claim and an application pause both pay through `Grant`, and
 * whichever comes first does the paying. `Show` has to run before either, because `granted_`
 * starts out true and blocks payment until then. Only the claim closes the popup, and the dialog
 * waits until the closing has ended.
 */
#include "ui/worldmap/map_complete_panel.h"

#include "data/config/config_wrapper_map.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_map.h"
#include "engine/log.h"
#include "frame/game_utils.h"
#include "frame/game_utils_analytics.h"
#include "frame/manager_container.h"
#include "frame/player_pref_controller.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/hud_seams.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::ui {
namespace {

constexpr const char* CLS = "MapCompletePanel";
constexpr const char* POPUP = "popup";
constexpr const char* SLOTS = "popup/rewardGroups";
constexpr const char* TEXT_TIME = "popup/textTimeComplete";

// The loaded island decides; the stored preference is used only while no island data is loaded.
int CurrentIsland() {
    auto map = data::DataWrapperInfo::CurrentMap();
    return map ? map->id : frame::PlayerPrefController::CurrentMap();
}

}  // namespace

void MapCompletePanel::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "completeMapClip", completeMapClip); }

std::unique_ptr<engine::Component> MapCompletePanel::Clone() const {
    auto c = std::make_unique<MapCompletePanel>();
    c->completeMapClip = completeMapClip;
    return c;
}

void MapCompletePanel::Initialize() {
    if (auto* b = FindPart<engine::Button>(gameObject(), "popup/btnClaim"))
        b->onClick.Subscribe(OnPanel(this, &MapCompletePanel::OnClickClaim));
}

std::vector<engine::GameObject*> MapCompletePanel::Slots() {
    std::vector<engine::GameObject*> out;
    if (engine::GameObject* holder = Part(SLOTS))
        for (size_t i = 0; i < holder->childCount(); ++i) out.push_back(holder->GetChild(i));
    return out;
}

// Under 86400 seconds the hours are raised to at least 1, so 3540 s (59 minutes) shows "1h". From
// a full day on nothing is raised: 86400 s shows "1d 0h" and 104400 s shows "1d 5h".
std::string MapCompletePanel::FormatTimeComplete(int64_t elapsed) {
    const auto seconds = static_cast<float>(elapsed);
    if (elapsed < 86400) return std::to_string(std::max(1, frame::Utils::GetHours(seconds))) + "h";
    return std::to_string(frame::Utils::GetDays(seconds)) + "d " + std::to_string(frame::Utils::GetHoursInDay(seconds)) + "h";
}

void MapCompletePanel::Show() {
    mapId_ = CurrentIsland();
    const data::MapData* row = data::ConfigWrapperMap::GetMapDataById(mapId_);
    // Without a row the panel still opens, with empty rewards and no dialog, so a claim just
    // closes it.
    if (!row) engine::Log::Warn(CLS, "island " + std::to_string(mapId_) + " has no design row; nothing to pay");
    rewards = row ? row->rewards : std::vector<data::CountObject>{};
    dialogId = row ? row->dialogId : std::string();
    granted_ = false;
    closing_ = false;
    engine::GameObject* popup = Part(POPUP);
    if (popup) PopIn(gameObject(), *popup, OPEN_SECONDS);
    else gameObject().SetActive(true);
    PlayAppear(completeMapClip);

    auto slots = Slots();
    // Only the display is cut short here: `Grant` still pays the rewards that have no slot,
    // without a fly-out.
    if (rewards.size() > slots.size())
        engine::Log::Warn(CLS, "island " + std::to_string(mapId_) + " pays " + std::to_string(rewards.size()) +
                                   " rewards but the panel shows " + std::to_string(slots.size()));
    auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>();
    for (size_t j = 0; j < slots.size(); ++j) {
        slots[j]->SetActive(j < rewards.size());
        if (j >= rewards.size()) continue;
        auto* icon = FindPart<engine::Image>(*slots[j], "icon");
        // The image stays off until its sprite arrives, so a slot never shows a picture that
        // belongs to something else. The callback holds a Ref because the icon may be destroyed
        // before the sprite comes.
        if (icon) icon->SetEnabled(false);
        if (auto* amount = FindPart<engine::Text>(*slots[j], "textQuantity")) amount->SetText(std::to_string(rewards[j].countValue));
        if (!icon || !sprites) continue;
        sprites->GetIconSprite(rewards[j].id, [ref = engine::Ref<engine::Image>(icon)](std::optional<engine::Sprite> sprite) {
            if (!ref || !sprite) return;
            ref->SetSprite(std::move(sprite));
            ref->SetEnabled(true);
        });
    }

    const int64_t elapsed = frame::TimeManager::UnixTimeNow() - data::DataWrapperMap::GetMapInitTimeStamp(mapId_);
    if (auto* text = FindPart<engine::Text>(gameObject(), TEXT_TIME))
        text->SetText(frame::GameUtils::GetTranslateText(
            "complete_island", {frame::GameUtils::GetTranslateText("name_island_" + std::to_string(mapId_)),
                                FormatTimeComplete(elapsed)}));
}

void MapCompletePanel::Grant(bool fly) {
    if (granted_) return;
    // Set before anything is added, so any later call returns at once, whether it comes from a
    // claim or a pause.
    granted_ = true;
    auto slots = Slots();
    for (size_t j = 0; j < rewards.size(); ++j) {
        const auto& r = rewards[j];
        data::DataWrapperItem::AddItem(r.id, r.countValue, false);
        if (!fly || j >= slots.size()) continue;
        auto* icon = engine::FindBelow(*slots[j], "icon");
        ItemProp::Spawn(r.id, r.countValue, icon ? *icon : *slots[j], true);
    }
    // One save after the loop covers all the rewards together.
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

void MapCompletePanel::OnClickClaim() {
    // The popup stays active while it animates out, so the active check alone would let a second
    // tap through; `closing_` stops it until the next `Show`.
    if (closing_ || !gameObject().activeSelf()) return;
    closing_ = true;
    // After a pause has already paid, this does nothing: the claim then closes the panel without
    // fly-outs or another save.
    Grant(true);
    if (auto& log = frame::CurrencyAnalytics::Get().logEvent)
        log("finish_map_" + std::to_string(mapId_), "level_name", data::DataWrapperInfo::Level());
    // `done` may run only after the closing animation, when the panel could be gone, so it checks
    // a Ref instead of using `this`.
    engine::Ref<MapCompletePanel> self(this);
    auto done = [self] {
        if (!self) return;
        const std::string dialog = self->dialogId;
        auto& show = TutorialLinks::Get().DialogShow;
        if (dialog.empty() || !show) return;
        try {
            show(dialog, {}, true);
        } catch (const std::exception& e) {
            // The panel is closed already; a dialog that cannot start is only noted.
            engine::Log::Warn(CLS, "the closing dialog " + dialog + " did not start: " + e.what());
        }
    };
    if (engine::GameObject* popup = Part(POPUP)) PopOut(gameObject(), *popup, done, OPEN_SECONDS);
    else {
        gameObject().SetActive(false);
        done();
    }
}

void MapCompletePanel::OnApplicationPause(bool paused) {
    // The player may never come back to claim: the rewards are paid now, once.
    if (paused && gameObject().activeSelf()) Grant(false);
}

}  // namespace isle::ui
