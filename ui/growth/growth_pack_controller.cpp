/*
 * Picks the current pack from the total number of claims and keeps its HUD icon, numeral, value
 * and badge up to date. Start loads the tables, fixes the pack index and only then opens the
 * message subscription, which follows enable and disable from there on. Level-ups and new days can
 * raise the badge, a click clears it and opens the panel, and claiming the last row hides the
 * icon. The badge flag and the time of the last click live in the preferences, so they outlast the
 * scene.
 */
#include "ui/growth/growth_pack_controller.h"

#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "frame/manager_container.h"
#include "frame/time_manager.h"
#include "ui/growth/growth_pack_panel.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::ui {
namespace {

engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
constexpr int64_t DAY = 86400;

}  // namespace

void GrowthPackController::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "configFileNames", configFileNames);
    engine::ReadField(fields, "packNames", packNames);
}

std::unique_ptr<engine::Component> GrowthPackController::Clone() const {
    // Copies only the configured names; the copy finds its parts in its own Awake and computes the
    // rest in Start.
    auto c = std::make_unique<GrowthPackController>();
    c->configFileNames = configFileNames;
    c->packNames = packNames;
    return c;
}

void GrowthPackController::Awake() {
    BindPart(gameObject(), "icon", icon);
    BindPart(gameObject(), "icon/noti", noti);
    BindPart(gameObject(), "icon/textSale", textSale);
    BindPart(gameObject(), "icon/textIndex", textIndex);
    if (auto* button = FindPart<engine::Button>(gameObject(), "icon"))
        button->onClick.AddListener(OnPanel(this, &GrowthPackController::OnClickIcon));
    // Reported here but not fatal: Start uses only as many packs as the shorter list has.
    if (packNames.size() != configFileNames.size())
        engine::Log::Error("GrowthPackController", std::to_string(configFileNames.size()) + " pack tables for " +
                                                       std::to_string(packNames.size()) + " pack names");
}

const std::vector<GrowthPackData>* GrowthPackController::CurrentRows() const {
    // Null before Start has loaded anything and once every pack is claimed, when the index equals
    // the pack count. Callers use that as their sign to do nothing.
    return currentPackIndex < static_cast<int>(data.size()) ? &data[currentPackIndex].data : nullptr;
}

int GrowthPackController::RowsUpToCurrent() const {
    int total = 0;
    // Includes the current pack, because TotalPackClaimed counts over all packs: with packs of 3
    // and 4 rows and index 1, the second is finished at 7 claims, not 4.
    for (int i = 0; i <= currentPackIndex && i < static_cast<int>(data.size()); ++i)
        total += static_cast<int>(data[i].data.size());
    return total;
}

bool GrowthPackController::FirstPackIconDue() const {
    if (data.empty() || data[0].data.size() < 3) return false;
    // The first pack's icon is tied to its third row, one level early: if that row needs level 12,
    // the icon is due from level 11.
    return data::DataWrapperInfo::Level() >= data[0].data[2].level - 1;
}

void GrowthPackController::SetBadge(bool shown) { SetShown(noti, shown); }

void GrowthPackController::Start() {
    const int packs = static_cast<int>(std::min(configFileNames.size(), packNames.size()));
    data.clear();
    currentPackIndex = 0;
    int running = 0;
    const int claimed = data::DataWrapperGrowthPack::TotalPackClaimed();
    for (int i = 0; i < packs; ++i) {
        data.push_back({LoadGrowthPack(configFileNames[i])});
        running += static_cast<int>(data.back().data.size());
        // A pack counts as finished when the claims reach the running row total. With two packs of
        // 3 rows, 3 claims give index 1 (3 >= 3, then 3 < 6) and 6 claims give index 2, which is
        // past the end.
        if (claimed >= running) ++currentPackIndex;
    }
    if (currentPackIndex >= packs) {
        SetShown(icon, false);
        // Leaves before `listening_` is set, so a later OnEnable does not subscribe either.
        return;
    }
    auto& prefs = Prefs();
    const int64_t now = frame::TimeManager::UnixTimeNow();
    // Integer division turns seconds into day numbers, so 86399 and 86400 fall on different days.
    // A missing stamp reads as 0, day 0, which lets the badge show for a player who has never
    // clicked.
    if (prefs.GetInt(NOTI_TIMESTAMP_KEY, 0) / DAY != now / DAY) prefs.SetInt(SHOULD_NOTI_KEY, 1);
    // The numeral is appended to the text already there: index 1 adds "II".
    if (textIndex) textIndex->SetText(textIndex->text + std::string(currentPackIndex + 1, 'I'));
    SetBadge(HasClaimableRow(*CurrentRows()) && prefs.GetInt(SHOULD_NOTI_KEY, 0) == 1);
    auto value = PackValue(*CurrentRows(), packNames[currentPackIndex]);
    if (textSale) textSale->SetText(value ? std::to_string(*value) + "%" : std::string());
    engine::Ref<GrowthPackController> self(this);
    newDay_ = frame::TimeManager::SubscribeNewDayEvent([self] {
        // The clock may call after this component is gone, so the reference is tested before
        // anything is read through it.
        if (!self || !self->CurrentRows() || !HasClaimableRow(*self->CurrentRows())) return;
        Prefs().SetInt(SHOULD_NOTI_KEY, 1);
        self->SetBadge(true);
    });
    hasNewDay_ = true;
    SetShown(icon, currentPackIndex > 0 || FirstPackIconDue());
    listening_ = true;
    Subscribe();
}

void GrowthPackController::OnEnable() {
    // Until Start has loaded the rows there is nothing to handle, so an earlier enable does not
    // subscribe.
    if (listening_) Subscribe();
}

void GrowthPackController::OnDisable() { Unsubscribe(); }

// The clock outlives the HUD: a left subscription would call into a destroyed icon.
void GrowthPackController::OnDestroy() {
    Unsubscribe();
    if (std::exchange(hasNewDay_, false)) frame::TimeManager::UnsubscribeNewDayEvent(newDay_);
}

void GrowthPackController::Subscribe() {
    auto* bus = Bus();
    // The bus is tested first, so without one `subscribed_` stays false and a later enable can try
    // again. The flag also keeps Start and OnEnable from subscribing twice.
    if (!bus || std::exchange(subscribed_, true)) return;
    bus->AddSubscriber(frame::QenMessageType::OnLevelUp, this);
    bus->AddSubscriber(frame::QenMessageType::OnDataChange, this);
}

void GrowthPackController::Unsubscribe() {
    if (!std::exchange(subscribed_, false)) return;
    if (auto* bus = Bus()) {
        bus->RemoveSubscriber(frame::QenMessageType::OnLevelUp, this);
        bus->RemoveSubscriber(frame::QenMessageType::OnDataChange, this);
    }
}

void GrowthPackController::Handle(const frame::Message& message) {
    const auto* rows = CurrentRows();
    if (!rows) return;
    auto& prefs = Prefs();
    if (message.type == frame::QenMessageType::OnLevelUp) {
        const int level = data::DataWrapperInfo::Level();
        for (const auto& r : *rows)
            if (r.level == level) {
                prefs.SetInt(SHOULD_NOTI_KEY, 1);
                SetBadge(true);
                break;
            }
        // Later packs need no check here, since Start shows their icon regardless of level.
        if (currentPackIndex == 0 && FirstPackIconDue()) {
            SetShown(icon, true);
            if (prefs.GetInt(FIRST_SHOWN_KEY, 0) == 0) prefs.SetInt(FIRST_SHOWN_KEY, 1);
        }
    } else if (message.type == frame::QenMessageType::OnDataChange) {
        if (data::DataWrapperGrowthPack::TotalPackClaimed() >= RowsUpToCurrent()) {
            SetShown(icon, false);
            // Leaves the flag set for the next pack, whose index is worked out only in Start.
            prefs.SetInt(SHOULD_NOTI_KEY, 1);
        }
    }
}

void GrowthPackController::OnClickIcon() {
    if (!CurrentRows()) return;
    if (auto* panel = GrowthPackPanel::Instance())
        panel->Show(configFileNames[currentPackIndex], packNames[currentPackIndex], currentPackIndex);
    auto& prefs = Prefs();
    // Clearing the flag and stamping the time together keep the badge down for the rest of the
    // day, unless a level-up reaches a row.
    prefs.SetInt(SHOULD_NOTI_KEY, 0);
    prefs.SetInt(NOTI_TIMESTAMP_KEY, static_cast<int>(frame::TimeManager::UnixTimeNow()));
    SetBadge(false);
}

}  // namespace isle::ui
