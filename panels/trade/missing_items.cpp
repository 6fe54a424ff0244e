// Missing-items price and gem payment.
#include "panels/trade/missing_items.h"

#include <cmath>

#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "panels/panel_links.h"

namespace isle::panels {

// The zero or negative amount of a line that is covered costs nothing, so it cannot lower a total.
int MissingLinePrice(const std::string& id, int missing) {
    if (missing <= 0) return 0;
    float cost = data::ConfigWrapperItem::GetItemCost(id) * static_cast<float>(missing);
    return static_cast<int>(std::ceil(cost));
}

// Each line is held against the whole stock on its own: with 5 owned, a need of 7 gives a line of
// 2, and a need of 5 gives none.
std::vector<data::CountObject> MissingLines(const std::vector<data::CountObject>& needs) {
    std::vector<data::CountObject> out;
    for (auto& n : needs) {
        int missing = n.countValue - data::DataWrapperItem::GetItem(n.id);
        if (missing > 0) out.emplace_back(n.id, missing);
    }
    return out;
}

int MissingItemsPrice(const std::vector<data::CountObject>& needs) {
    int total = 0;
    // Rounding happens per line, so two lines worth 1.5 gems each cost 4, not 3.
    for (auto& line : MissingLines(needs)) total += MissingLinePrice(line.id, line.countValue);
    return total;
}

bool PayGems(int price, const std::string& demand, const std::string& source, const std::string& group,
             const std::function<void()>& closeCaller) {
    if (data::DataWrapperItem::Gem() < price) {
        // The demand is recorded before the caller closes and the shop opens, so it is already set
        // when either runs.
        frame::PlayerPrefController::SetDemandIAP(demand);
        if (closeCaller) closeCaller();
        auto& hud = PanelHudLinks::Get();
        if (hud.OnClickAddGem) hud.OnClickAddGem();
        return false;
    }
    // A price of 0 succeeds without a spend entry in the log.
    if (price > 0) {
        frame::GameUtils::LogCurrencySpend("ss_001", source, price, group);
        data::DataWrapperItem::RemoveItem("ss_001", price);
    }
    return true;
}

}  // namespace isle::panels
