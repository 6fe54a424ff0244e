/*
 * Connects the tutorial to the panels by filling the callbacks of quests::TutorialPanelPresses
 * with functions that press panel controls or report where they are. Panels are looked up when a
 * callback runs, not when it is installed, so installing needs no panel to exist. When the panel
 * or element is missing, a press does nothing and a position comes back as nullopt.
 */
#include "panels/tutorial_panel_presses.h"

#include "engine/runtime.h"
#include "panels/construction/animal_tree_tabs.h"
#include "panels/construction/building_ui.h"
#include "panels/construction/upgrade_decoration_ui.h"
#include "panels/construction/upgrade_house_ui.h"
#include "panels/fishing/fishing_ui.h"
#include "panels/production/cooking_ui.h"
#include "panels/production/crafting_ui.h"
#include "panels/production/salvage_ui.h"
#include "panels/production/slot_crafting.h"
#include "panels/trade/order_board_ui.h"
#include "panels/trade/trade_boat_ui.h"
#include "quests/tutorial/tutorial_panel_presses.h"

namespace isle::panels {
namespace {

// Presses each row found with this id, so duplicates are all pressed and an unknown id does
// nothing. Row needs a field named Id.
template <class Row, class Press>
void EveryRow(const std::string& id, Press press) {
    for (Row* row : engine::Runtime::Current().FindAll<Row>(true))
        if (row->Id == id) press(*row);
}

// A completed row stays; the tutorial pays for the player when the player holds too little.
void PressUpgradeRow(std::vector<engine::Ref<panels::UpgradeElement>>& rows, int index) {
    // The index comes from the tutorial, so it is checked against the rows present: with three
    // rows, 0 to 2 pass. A negative one is refused before the cast to an unsigned type.
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return;
    panels::UpgradeElement* row = rows[static_cast<size_t>(index)].get();
    if (!row || row->IsCompleted()) return;
    if (row->HasEnoughItem())
        row->OnClickUse();
    else
        row->ForceUpgrade();
}

// Returns nullopt for a missing object, so the caller can tell it from a real position at the
// origin.
std::optional<engine::Vec3> PositionOf(const engine::GameObject* go) {
    if (!go) return std::nullopt;
    return go->transform().position();
}

// Panel is deduced from the member pointer. It fits panels with a static Existing() and methods
// without arguments; it does not ask whether the panel is open.
template <class Panel>
void WithExisting(void (Panel::*press)()) {
    if (Panel* panel = Panel::Existing()) (panel->*press)();
}

}  // namespace

// Running it again simply assigns the same entries anew.
void InstallTutorialPanelPresses() {
    auto& p = quests::TutorialPanelPresses::Get();
    p.HouseElementOnClick = [](const std::string& id) {
        EveryRow<panels::HouseElement>(id, [](panels::HouseElement& row) { row.OnClick(); });
    };
    p.HouseElementSpawnBuilding = [](const std::string& id) {
        EveryRow<panels::HouseElement>(id, [](panels::HouseElement& row) { row.SpawnBuilding(); });
    };
    p.AnimalElementSpawnAnimal = [](const std::string& id) {
        // Written out because Id() is a method on this row, while EveryRow compares a field.
        for (auto* row : engine::Runtime::Current().FindAll<panels::AnimalElement>(true))
            if (row->Id() == id) row->SpawnAnimal();
    };
    p.UpgradeHouseElementClick = [](int index) {
        if (auto* panel = panels::UpgradeHouseUI::Existing()) PressUpgradeRow(panel->elements, index);
    };
    p.UpgradeDecorationElementClick = [](int index) {
        if (auto* panel = panels::UpgradeDecorationUI::Existing()) PressUpgradeRow(panel->elements, index);
    };

    using panels::FishingUI;
    // Builds one callback per method. The inner lambda copies the member pointer, so it stays
    // valid after this function returns, and it fetches the panel anew at each press.
    const auto fishing = [](void (FishingUI::*press)()) {
        return [press] {
            if (auto* ui = FishingUI::Instance()) (ui->*press)();
        };
    };
    p.FishingClickBaitTut = fishing(&FishingUI::ClickBaitTut);
    p.FishingOnClickFishing = fishing(&FishingUI::OnClickFishing);
    p.FishingContinueFishing = fishing(&FishingUI::ContinueFishing);
    p.FishingStartFishingTut = fishing(&FishingUI::StartFishingTut);
    p.FishingCompleteFishingTut = fishing(&FishingUI::CompleteFishingTut);
    p.FishingButtonPos = []() -> std::optional<engine::Vec3> {
        auto* ui = FishingUI::Instance();
        return ui ? PositionOf(ui->fishingbutton.get()) : std::nullopt;
    };
    p.FishingHookPos = []() -> std::optional<engine::Vec3> {
        auto* ui = FishingUI::Instance();
        // The explicit optional is needed: a plain Vec3 and nullopt have no common type for the
        // conditional.
        return ui ? std::optional(ui->HookPos()) : std::nullopt;
    };
    p.FishingProgressPos = []() -> std::optional<engine::Vec3> {
        auto* ui = FishingUI::Instance();
        return ui ? std::optional(ui->ProgressFishingPos()) : std::nullopt;
    };

    using panels::TradeBoatUI;
    // Stored directly since it is static; the check on whether the player may interact with the
    // boat stays inside it.
    p.TradeBoatShowStatic = TradeBoatUI::ShowStatic;
    // Takes an index, so it cannot go through WithExisting as the two presses below do.
    p.TradeBoatOnClickOrderTut = [](int index) {
        if (auto* ui = TradeBoatUI::Existing()) ui->OnClickOrderTut(index);
    };
    p.TradeBoatOnClickCompleteOrder = [] { WithExisting(&TradeBoatUI::OnClickCompleteOrder); };
    p.TradeBoatOnClickSend = [] { WithExisting(&TradeBoatUI::OnClickSend); };

    using panels::OrderBoardUI;
    // Only the open board: a closed one keeps the last card it showed.
    p.OrderBoardOnClickGiveTut = [](std::function<void()> onComplete) {
        // With the board closed, onComplete is not passed on.
        if (OrderBoardUI::IsOpen()) OrderBoardUI::Existing()->OnClickGiveTut(std::move(onComplete));
    };
    p.OrderBoardClose = [](bool isShowUI) {
        if (OrderBoardUI::IsOpen()) OrderBoardUI::Existing()->Close(isShowUI);
    };

    p.SlotCraftingOnClickComplete = [] {
        auto* ui = panels::CraftingUI::Existing();
        // The && binds tighter than the conditional, so a missing panel and an empty slot list
        // both give a null slot. Only the first slot is ever pressed.
        if (auto* slot = ui && !ui->slot.empty() ? ui->slot.front().get() : nullptr) slot->OnClickComplete();
    };
    p.CraftingUIClose = panels::CraftingUI::CloseStatic;
    p.SalvageSlotHarvestOnTut = [] {
        auto* ui = panels::SalvageUI::Existing();
        if (auto* slot = ui && !ui->slot.empty() ? ui->slot.front().get() : nullptr) slot->HarvestOnTut();
    };

    p.CookingOnClickTutCook = [](int index, const std::string& idCraft) {
        // Refuses only a negative index, which the cast would turn into a huge number; the upper
        // bound is not checked here.
        if (auto* ui = panels::CookingUI::Existing(); ui && index >= 0) ui->OnClickTutCook(static_cast<size_t>(index), idCraft);
    };
    p.CookingSlotPos = [](int index) -> std::optional<engine::Vec3> {
        auto* ui = panels::CookingUI::Existing();
        // Both bounds are checked because listSlot is indexed right here.
        if (!ui || index < 0 || static_cast<size_t>(index) >= ui->listSlot.size()) return std::nullopt;
        auto* slot = ui->listSlot[static_cast<size_t>(index)].get();
        return slot ? PositionOf(&slot->gameObject()) : std::nullopt;
    };
}

}  // namespace isle::panels
