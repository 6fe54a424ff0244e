/*
 * Runs the order board in two phases, split by the player's level, and picks what a tap opens.
 * Start subscribes to one of two message sets; in the dormant phase a level-up or finished quest
 * can lead to Wake, which swaps the sets. From then on data changes drive CheckTickIcon, which
 * looks for an order that can be delivered. The cached orderSourceState serves HasComplete, while
 * the tick check fetches its source afresh.
 */
#include "world/buildings/order_board_building.h"

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_order.h"
#include "engine/scene.h"
#include "frame/game_utils.h"
#include "frame/time_manager.h"
#include "world/buildings/building_kind_steps.h"
#include "world/map/map_manager.h"
#include "world/seams/building_panel_services.h"

namespace isle::world {
namespace {
using T = frame::QenMessageType;
constexpr std::initializer_list<T> DORMANT = {T::OnLevelUp, T::OnCompleteQuest};
constexpr std::initializer_list<T> AWAKE = {T::OnDataChange, T::OnCompleteOrder};
// The union of the two sets above; a type added to either belongs here too, or teardown would
// leave it subscribed.
constexpr std::initializer_list<T> ALL = {T::OnLevelUp, T::OnCompleteQuest, T::OnCompleteOrder, T::OnDataChange};
}  // namespace

void OrderBoardBuilding::ReadFields(const nlohmann::json& fields) {
    BuildingObject::ReadFields(fields);
    engine::ReadField(fields, "unlockLevel", unlockLevel);
    engine::ReadField(fields, "tickPopup", tickName_);
}

void OrderBoardBuilding::Awake() {
    BuildingObject::Awake();
    if (engine::GameObject* go = NamedChild(gameObject(), tickName_)) tickPopup = go;
}

void OrderBoardBuilding::Start() {
    BuildingObject::Start();
    orderSourceState = data::DataWrapperOrder::GetOrderSource(id);
    const bool dormant = data::DataWrapperInfo::Level() < unlockLevel;
    Listen(this, dormant ? DORMANT : AWAKE, true);
    // Held weakly: the board may go before the manager.
    if (MapManager* m = MapManager::Instance())
        m->SubscribeOnDestroy([self = engine::Ref<OrderBoardBuilding>(this), dormant] {
            // `dormant` is the value from Start. A board that began dormant may have woken since,
            // so both sets are dropped for it.
            if (OrderBoardBuilding* b = self.get()) Listen(b, dormant ? ALL : AWAKE, false);
        });
    if (!dormant) CheckTickIcon();
}

// Every subscription goes, the dormant ones too: the bus must not keep a destroyed board.
void OrderBoardBuilding::OnDestroy() {
    Listen(this, ALL, false);
    BuildingObject::OnDestroy();
}

void OrderBoardBuilding::Wake() {
    // Leaving the dormant set first means later level-ups no longer reach this board and cannot
    // subscribe it a second time.
    Listen(this, DORMANT, false);
    Listen(this, AWAKE, true);
    orderSourceState = data::DataWrapperOrder::GetOrderSource(id);
    CheckTickIcon();
}

void OrderBoardBuilding::CheckTickIcon() {
    engine::GameObject* tick = tickPopup.get();
    // Hidden first, so that a missing source or a list with no deliverable order leaves the tick
    // off.
    if (tick) tick->SetActive(false);
    auto source = data::DataWrapperOrder::GetOrderSource(id);
    if (!source) return;
    for (int i = 0; i < int(source->orders.size()); ++i)
        if (data::DataWrapperOrder::CanCompleteOrder(id, i)) {
            if (tick) tick->SetActive(true);
            return;
        }
}

void OrderBoardBuilding::Handle(const frame::Message& message) {
    switch (message.type) {
        case T::OnCompleteQuest:
        case T::OnLevelUp:
            if (data::DataWrapperInfo::Level() >= unlockLevel) Wake();
            break;
        case T::OnDataChange: CheckTickIcon(); break;
        case T::OnCompleteOrder:
            // Fills the cache only if the source did not exist yet at Start or Wake.
            if (!orderSourceState) orderSourceState = data::DataWrapperOrder::GetOrderSource(id);
            break;
        default: BuildingObject::Handle(message); break;
    }
}

bool OrderBoardBuilding::CanUnlock() const {
    if (data::DataWrapperInfo::Level() >= unlockLevel) return true;
    if (auto& notify = data::DataLinks::Get().NotifyShow) notify(frame::GameUtils::GetTranslateText(NOT_UNLOCKED));
    return false;
}

bool OrderBoardBuilding::HasComplete() const {
    if (!orderSourceState) return false;
    // Orders live 21600 s, or 6 hours: with a stamp of 1000, one second remains at 22599, and at
    // 22600 the result is 0 and the source counts as expired. The cast keeps the sum in 64 bits.
    if (orderSourceState->initTimeStamp + int64_t(ORDER_LIFETIME_SECONDS) - frame::TimeManager::UnixTimeNow() <= 0) return false;
    return orderSourceState->completeCount == int(orderSourceState->orders.size());
}

void OrderBoardBuilding::OpenFunctionPanel(std::optional<std::string>) {
    auto& panels = BuildingPanelServices::Get();
    if (panels.OrderBoardUIIsOpen()) return;
    ShowAdGate();
    int rejectId = -1;
    // Tested ahead of CanUnlock, so a board below its unlockLevel can still be upgraded.
    if (CanUpgrade(rejectId)) {  // at any level, and a refusal shows nothing here
        OpenUpgradeHouseUI(id);
        return;
    }
    // The camera moves even if the board turns out to be locked and only the toast follows.
    FocusCamera(SortingGroupChild(*this), engine::Vec3{0, 0.6f, 0});
    if (CanUnlock()) panels.OrderBoardUIShowStatic();
}

}  // namespace isle::world
