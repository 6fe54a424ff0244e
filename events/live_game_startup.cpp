// Wiring of the shop and the event pass into the started game.
#include "events/live_game_startup.h"

#include "data/config/config_controller.h"
#include "events/card_collection_startup.h"
#include "events/config_wrapper_card.h"
#include "events/config_wrapper_event_pass.h"
#include "events/data_wrapper_event_pass.h"
#include "events/leaderboard_startup.h"
#include "events/event_pass_startup.h"
#include "events/pirate_wheel.h"
#include "quests/quest_links.h"
#include "shop/shop_links.h"
#include "shop/shop_startup.h"

namespace isle::events {
namespace {
// The design tables with the event pass's and the cards' holders after the game's own.
void AddLiveEventTables(frame::ManagerContainer& container) {
    // Both loops go by reference because the found manager is replaced in its own slot. Its group
    // and its place among the other managers stay as they were.
    for (auto& group : container.managerGroups) {
        for (auto& manager : group.managers) {
            if (!std::dynamic_pointer_cast<data::ConfigController>(manager)) continue;
            auto source = data::ConfigSource::FromCloudService();
            // The default holders are built from the source before the source is moved into the
            // new manager; the other order would hand them an emptied one.
            auto holders = data::ConfigController::DefaultHolders(source);
            holders.push_back(std::make_unique<ConfigWrapperEventPass>());
            holders.push_back(std::make_unique<ConfigWrapperCard>());
            manager = std::make_shared<data::ConfigController>(std::move(source), std::move(holders));
            // The first match ends the search, so the error below is reached only when no group
            // holds a design-table manager.
            return;
        }
    }
    engine::Log::Error("isle", "no design-table manager to hold the live events' tables");
}

void AddEventPassRecord(data::DataController& saves) {
    auto wrapper = std::make_shared<DataWrapperEventPass>();
    saves.dataWrappers.push_back(
        {"DataWrapperEventPass", [wrapper](std::shared_ptr<data::GameData> d) { wrapper->Initialize(std::move(d)); }});
    quests::QuestLinks::Get().GetEventPassQuestState = DataWrapperEventPass::GetQuestState;
    // The store's grant step unlocks the premium row of the running pass.
    auto& shop = shop::ShopLinks::Get();
    // The table is read at each call, so the store sees the pass of that moment, and no value when
    // there is no table.
    shop.GetEventPassData = []() -> std::optional<shop::EventPassPacks> {
        const EventPassData* table = ConfigWrapperEventPass::GetEventPassData();
        if (!table) return std::nullopt;
        return shop::EventPassPacks{table->premiumPackName, table->normalPackName};
    };
    shop.AddLevel = DataWrapperEventPass::AddLevel;
    // Without a pass state the unlock does nothing.
    shop.UnlockPremium = [] {
        if (auto* state = DataWrapperEventPass::GetEventPassState()) state->hasUnlockPremium = true;
    };
}
}  // namespace

// The table step replaces a manager instead of adding one, so the container must already hold the
// design-table manager when this runs. The remaining steps add their own records, managers and
// callbacks.
void InstallShopAndEvents(frame::ManagerContainer& container, data::DataController& saves) {
    AddLiveEventTables(container);
    AddEventPassRecord(saves);
    InstallCardCollection(saves);
    shop::InstallShop(container);
    InstallLeaderboardsAndMailbox(container, saves);
    InstallEventPass(container);
    InstallPirateWheel();
}

}  // namespace isle::events
