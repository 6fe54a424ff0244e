/*
 * Builds save folders for checks by running the game's own save controller, not by writing JSON by
 * hand. MakeReturningSave starts a runtime of its own with three managers, waits for them to come
 * up, edits the live save data and the current map in memory, and then has the controller write
 * both to disk. Edits therefore belong between the init check and SaveAllData. The two store
 * functions need no runtime: they leave a pending purchase in the embedded store of the same
 * folder. WhaleReadySave touches no disk and just prepares options for MakeReturningSave.
 */
#include "app/returning_save.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "data/config/config_controller.h"
#include "data/config/config_source.h"
#include "data/config/config_zone.h"
#include "data/save/data_controller.h"
#include "data/save/data_controller_wiring.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_loot.h"
#include "data/wrappers/data_wrapper_plant.h"
#include "data/wrappers/data_wrapper_resource.h"
#include "data/wrappers/data_wrapper_tree.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "backend/backend_server.h"
#include "engine/bounded_json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/constants.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "hosted/store/embedded_store.h"
#include "shop/iap_purchase_road.h"
#include "shop/iap_silent_processer.h"

namespace isle::app {
namespace {
constexpr int LEGENDARY = 3;  // a card's rarity
}  // namespace

bool MakeReturningSave(const std::filesystem::path& dataFolder, const ReturningSaveOptions& options) {
    engine::RuntimeOptions opts;
    opts.dataFolder = dataFolder;
    engine::Runtime rt(opts);
    // The builder is empty, so the scene brings no objects of its own and the manager container is
    // created into it by hand.
    rt.scenes().RegisterBuilder("Tool", [](engine::Scene&) {});
    rt.scenes().LoadScene("Tool");
    auto* container = engine::GameObject::Create("ManagerContainer")->AddComponent<frame::ManagerContainer>();
    auto saves = std::make_shared<data::DataController>();
    data::ConnectDataController(*saves);
    container->managerGroups = {{{std::make_shared<frame::MessageManager>()}},
                                {{std::make_shared<data::ConfigController>()}},
                                {{saves}}};
    // At most 30 frames, half a second of game time, with an early stop once the managers are up.
    // Running out of frames is no error here; the check below reports it.
    for (int i = 0; i < 30 && !container->HasInit(); ++i) rt.Step(1.0f / 60);
    auto map = data::DataWrapperInfo::CurrentMap();
    auto zones = data::ConfigZone::LoadZoneConfig(data::ConfigSource::FromRuntime(rt), 0);
    // Everything below dereferences gameData and map and takes the first zone, so all of them are
    // checked here, before the first edit.
    if (!container->HasInit() || !saves->gameData || !map || !zones || zones->zones.empty()) {
        engine::Log::Error("MakeReturningSave", "the save controller or the home island's zone table did not come up");
        return false;
    }
    // Cells of the landing zone, spread out and away from the scene's own objects' first picks.
    const auto& landing = zones->zones.front().positionsWithin;
    // Steps of 97 scatter neighbouring indices: in a zone of 200 cells, index 1 gives 110, index 2
    // gives 207 % 200 = 7 and index 3 gives 104. Indices 1 to 7 get different cells when the zone
    // has at least 7 cells and their number is no multiple of 97.
    auto cell = [&](size_t i) { return landing[(i * 97 + 13) % landing.size()]; };

    saves->gameData->tutorials.push_back(data::DataController::INTRO_DONE_TUTORIAL);
    // A returning player has landed before: the landing dialog and the first tutorials are behind them.
    if (options.landingTutorialsDone)
        for (const char* tutorial : {"tt0_1", "tt0_1_2"}) saves->gameData->tutorials.push_back(tutorial);
    saves->gameData->dialogs.push_back("d_0_01");
    // The starting level, which later steps may replace: secondIslandOpen makes it 8, and an
    // options.level above 0 is applied after that and wins.
    saves->gameData->level = 6;
    data::DataWrapperItem::SetCoin(RETURNING_COINS);  // enough for a row of seeds
    for (const char* boost : {"t_54", "t_55"}) data::DataWrapperItem::AddItem(boost, RETURNING_BOOSTS);
    for (const auto& [id, amount] : options.items) data::DataWrapperItem::AddItem(id, amount);
    if (options.secondIslandOpen) {
        // Island 1 opens at its unlock level once the home island's final quest is done.
        saves->gameData->level = 8;
        saves->gameData->questsCompleted.push_back("q_0_20");
        // This cycle's pass has started and its popup has been seen (the game's clock follows the machine's).
        const int today = static_cast<int>(std::time(nullptr) / 86400 * 86400);
        auto& pass = saves->gameData->eventPassState;
        pass.initTimeStamp = pass.lastDailyResetTime = pass.lastWeeklyResetTime = today;
        pass.currentEventIndex = 0;
        // The cycle lives in the preferences, not in gameData, and must hold the same day as the
        // pass state above; it is saved by its own call.
        rt.prefs().SetInt("EventPass_Cycle", today);
        rt.prefs().Save();
    }
    // With secondIslandOpen also set, q_0_20 stands in the list twice; these pushes do not look
    // for an earlier entry.
    if (options.dailyLoopOpen)
        for (const char* quest : {"q_0_06", "q_0_20"}) saves->gameData->questsCompleted.push_back(quest);
    if (options.level > 0) saves->gameData->level = options.level;
    // The quests that unlock the shipped sale groups and the starter pack, and those between them: a
    // player past the last has done the order board's quest and its tutorial too.
    if (options.offersOpen)
        for (const char* quest : {"q_0_10", "q_0_11", "q_0_12", "q_0_13", "q_0_14", "q_0_15"})
            saves->gameData->questsCompleted.push_back(quest);
    auto& cards = saves->gameData->cardCollectionState;
    cards.hasShownStartEventPopup = !options.cardCollector;
    if (options.cardCollector) {
        // Gives set_0_0 to set_0_4 with quantities 2, 1, 1, 1, 1. The progress below counts
        // different cards, so it is 5 although six copies are owned.
        for (int i = 0; i < COLLECTOR_CARDS; ++i) {
            data::CardState card("set_0_" + std::to_string(i));
            card.quantity = i == 0 ? 2 : 1;
            cards.cards.Set(card.cardId, card);
        }
        data::SetProgressState progress("set_0");
        progress.collectedCount = COLLECTOR_CARDS;
        cards.setProgress.Set("set_0", progress);
    }
    if (options.setCollector) {
        const auto sets = engine::ParseJsonText(rt.assets().Get("Config/ConfigCardSets").value_or(""), false);
        // A config that is not a JSON array counts as an empty list: no set is added, and the save
        // is still made.
        for (const auto& set : sets.is_array() ? sets : nlohmann::json::array()) {
            const std::string setId = set.value("id", "");
            data::SetProgressState progress(setId);
            bool first = true;
            for (const auto& c : set.value("cards", nlohmann::json::array())) {
                // Skipped before `first` is read, so the extra copies go to the first card that is
                // kept. With rarities 3, 1, 2 the second card gets SET_COLLECTOR_COPIES, the third
                // gets 1 and collectedCount ends at 2. A card without a rarity counts as 0 and is
                // kept.
                if (c.value("rarity", 0) >= LEGENDARY) continue;
                data::CardState card(c.value("id", ""));
                card.quantity = first ? SET_COLLECTOR_COPIES : 1;
                first = false;
                cards.cards.Set(card.cardId, card);
                ++progress.collectedCount;
            }
            cards.setProgress.Set(setId, progress);
        }
        cards.totalShard = SET_COLLECTOR_SHARDS;
    }
    if (options.energyBankOpen) saves->gameData->questsCompleted.push_back("q_0_08");
    for (const std::string& quest : options.questsDone) saves->gameData->questsCompleted.push_back(quest);
    if (options.socialUnlocked) {
        // The whale's visit quest is what unlocks it, unless the save leaves that visit still to play.
        saves->gameData->hasUnlockedSocial = true;
        auto& done = saves->gameData->questsCompleted;
        // Looked up after questsDone has been merged in, so a caller who names this quest there
        // does not get it recorded twice.
        if (!options.whaleVisitOpen && std::find(done.begin(), done.end(), "q_0_whalevist") == done.end())
            done.push_back("q_0_whalevist");
    }
    if (options.namesFormerFriend)
        saves->gameData->followingIds = saves->gameData->followerIds = {frame::Constants::SpecialID::FORMER_FRIEND_ID};
    // Each object has a cell index of its own; one added here needs an index not yet used, or it
    // lands on another's cell.
    data::DataWrapperBuilding::CreateBuilding("b_15", cell(1));
    data::DataWrapperAnimal::CreateAnimal("a_01", cell(2));
    data::DataWrapperAnimal::CreateAnimal("a_02", cell(3));
    data::DataWrapperTree::CreateTree("tr_01", cell(4));
    data::DataWrapperLoot::AddLoot("r_011", {data::CountObject("m_01", 2)}, cell(5));
    data::DataWrapperDecoration::CreateDecoration("d_04", "", cell(6), false, nullptr, 1);
    map->farmStates.push_back(std::make_shared<data::FarmState>(9, cell(7)));

    // The wait comes last so that the island files are complete before the runtime goes away and
    // the caller opens the folder.
    saves->SaveAllData();
    saves->ForceSaveAllMapDataToFiles();
    saves->WaitForIslandWrites();
    if (!options.freshBackend) {
        try {
            backend::BackendOptions server;
            server.databasePath = (dataFolder / "backend.db").string();
            // Constructing the server is all that is needed: it is destroyed at the end of the try
            // block, and the database file stays for the game's start.
            backend::BackendServer made(server);
        } catch (const std::exception& e) {
            engine::Log::Error("MakeReturningSave", std::string("the back-end's database could not be made: ") + e.what());
            // The save files are already written at this point, so a false result does not mean an
            // untouched folder.
            return false;
        }
    }
    return true;
}

// The store gets a catalogue of this one product and a generator that returns the given
// transaction id; id "7" makes the payload's order "order-7". Nothing here finishes the purchase,
// so it stays pending. The result says that some purchase is pending, not which one.
bool AddStorePurchase(const std::filesystem::path& dataFolder, const std::string& productId, const std::string& packName,
                      const std::string& transactionId) {
    hosted::EmbeddedStore store(dataFolder, {{productId, packName, "", ""}}, [transactionId] { return transactionId; });
    store.InitiatePurchase(productId, shop::PurchasePayload{packName, "order-" + transactionId}.ToText());
    return !store.PendingPurchases().empty();
}

bool AddStorePreorder(const std::filesystem::path& dataFolder) {
    // The product id is worked out for a default DeviceInfo, not for the device of a running game.
    const std::string product = shop::IAPSilentProcesser::PreorderProductId(engine::DeviceInfo{});
    hosted::EmbeddedStore store(dataFolder, {{product, "Pre-order", "", ""}}, [] { return std::string("preorder-1"); });
    store.InitiatePurchase(product, "");
    return !store.PendingPurchases().empty();
}

// Works on its own copy. The caller's level and both whale flags are overwritten, while the quest
// and the net are added to what the caller listed. whaleVisitOpen keeps MakeReturningSave from
// recording the visit quest as done.
ReturningSaveOptions WhaleReadySave(ReturningSaveOptions options) {
    options.level = WHALE_READY_LEVEL;
    options.socialUnlocked = true;
    options.whaleVisitOpen = true;
    options.questsDone.push_back("q_3_02");
    options.items.emplace_back("t_91", 1);
    return options;
}

}  // namespace isle::app
