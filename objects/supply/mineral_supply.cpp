/*
 * Runs two kinds of map crate that trade gems for items. Each crate's Start decides whether it
 * shows, works out a price through SupplyRules, and points Data at a private row built by OwnRow,
 * so the cost and reward are the crate's own. Clicks and the harvest then pass through Mineral,
 * with the purchase bookkeeping added after the base harvest. The quest crate also keeps its
 * chosen quest, first showing time and daily count in preferences, so an offer survives a reload
 * until it is bought, its quest completes or Start drops it.
 */
#include "objects/supply/mineral_supply.h"

#include <cmath>

#include "data/wrappers/follow_controller_hook.h"
#include "data/config/config_loader.h"
#include "data/config/config_source.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_quest.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/config/config_wrapper_resource.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_resource.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/player_pref_controller.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "objects/bus.h"
#include "objects/objects_links.h"
#include "world/map/map_manager.h"

namespace isle::objects {
namespace {
constexpr int SECONDS_PER_DAY = 86400;
// Whole division makes the number change at midnight UTC: second 86399 is day 0 and second 86400
// is day 1.
int64_t UtcDay() { return frame::TimeManager::UnixTimeNow() / SECONDS_PER_DAY; }
engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }

// The crate's own copy of its design row, selling `reward` for `price` gems.
data::ResourceData OwnRow(const std::string& id, int price, data::CountObject reward, bool& found) {
    // Filled by value, so the changes below never reach the shared table. Without a row the record
    // still carries the id, cost and reward, and `found` lets the caller decide what to do.
    data::ResourceData own;
    const data::ResourceData* row = data::ConfigWrapperResource::GetResourceData(id);
    found = row != nullptr;
    if (row) own = *row;
    else own.id = id;
    own.cost = data::CountObject(Mineral::GEM, price);
    own.rewards = {std::move(reward)};
    // The random part of the copied row is dropped, leaving the one fixed reward that the crate
    // advertises.
    own.randomRewards.clear();
    own.randomRates.clear();
    return own;
}
}  // namespace

// ---- rules ---------------------------------------------------------------------------------------

int SupplyRules::QuestPrice(float gemPerOne, int sale, int missing) {
    // The total is rounded up once, not per tool: 1.5 gems each, sale 20 and 3 missing give 0.8 ×
    // 3 = 2.4, then 3.6, so 4 gems. Regrouping the factors can move a product that lies near a
    // whole number across it, and the ceiling then changes the price by a gem.
    const float share = 1.f + float(sale) * -0.01f;
    return int(std::ceil(gemPerOne * (share * float(missing))));
}

int SupplyRules::FullPrice(float gemPerOne, int amount) { return int(std::ceil(gemPerOne * float(amount))); }

int SupplyRules::SalePrice(float gemPerOne, int amount, int sale) {
    // 1.5 gems each, amount 3 and sale 20 give 4.5 × 80 / 100 = 3.6, so 4 gems, against a full
    // price of 5. A sale of 100 makes the price 0.
    return int(std::ceil(gemPerOne * float(amount) * float(100 - sale) / 100.f));
}

bool SupplyRules::GemPerOne(const std::string& id, float& gemPerOne) {
    // An id shorter than two characters matches no kind and ends in false. On false `gemPerOne`
    // keeps the caller's value; a record worth 0 gems still returns true.
    const std::string kind = id.substr(0, 2);
    if (kind == "m_") {
        if (const auto* r = data::ConfigWrapperItem::GetMaterialData(id)) return gemPerOne = r->gemPerOne, true;
    } else if (kind == "t_") {
        if (const auto* r = data::ConfigWrapperItem::GetToolData(id)) return gemPerOne = r->gemPerOne, true;
    } else if (kind == "s_") {
        if (const auto* r = data::ConfigWrapperItem::GetSpecialItemData(id)) return gemPerOne = r->gemPerOne, true;
    }
    return false;
}

bool SupplyRules::CheckQuota(const SupplyData& data) {
    auto& prefs = engine::Runtime::Current().prefs();
    // The default of -1 matches no present day, so a player without purchases starts from zero.
    // Only the count is reset here; the day is written by CountPurchase. Repeating the reset loses
    // nothing, because the first purchase of a day stores that day.
    if (prefs.GetInt(DAY_KEY, -1) != int(UtcDay())) frame::PlayerPrefController::SetSupplyPurchaseToday(0);
    return frame::PlayerPrefController::SupplyPurchaseToday() < data.quota;
}

void SupplyRules::CountPurchase() {
    auto& prefs = engine::Runtime::Current().prefs();
    const int today = int(UtcDay());
    // The day and the zeroed count are written together, otherwise the next CheckQuota would wipe
    // the purchase counted below. After three purchases yesterday, today's first one resets the
    // count to 0 and leaves it at 1.
    if (prefs.GetInt(DAY_KEY, -1) != today) {
        prefs.SetInt(DAY_KEY, today);
        frame::PlayerPrefController::SetSupplyPurchaseToday(0);
    }
    frame::PlayerPrefController::SetSupplyPurchaseToday(frame::PlayerPrefController::SupplyPurchaseToday() + 1);
}

void SupplyRules::CountStartCrafting(const std::string& rewardId, int amount) {
    // The achievement is raised before the message goes out, so a listener that reads it finds the
    // new total. The message is sent even when there is no achievement to raise.
    if (auto a = data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, rewardId)) a->count += amount;
    Send(frame::Message(frame::QenMessageType::OnStartCrafting, rewardId, amount));
}

// ---- quest crate ---------------------------------------------------------------------------------

void MineralSupply::ReadFields(const nlohmann::json& fields) {
    Mineral::ReadFields(fields);
    // Only the names of the child objects are read here; Start looks them up and takes their
    // components.
    engine::ReadField(fields, "textSale", textSaleName_);
    engine::ReadField(fields, "textReward", textRewardName_);
    engine::ReadField(fields, "iconTool", iconName_);
}

bool MineralSupply::CheckSession(const SupplyData& data) const {
    // A zero harvest stamp waives the cooldown. Start clears the stamp when it makes an offer, so
    // a crate that was shown but not bought can return on the next load.
    if (!resourceState || resourceState->timeStampHarvest == 0) return true;
    return frame::PlayerPrefController::SessionSinceLastSupply() >= data.sessionCooldown;
}

void MineralSupply::Hide() {
    // Start writes the showing time only where it finds 0, so this reset gives the next showing a
    // fresh sale delay.
    Prefs().SetInt(SPAWN_KEY, 0);
    gameObject().SetActive(false);
}

void MineralSupply::Fail(const std::string& why) {
    engine::Log::Error(TYPE_NAME, why + "; the crate is put away");
    // Forgetting the quest lets the next Start choose again instead of failing on the same stored
    // id.
    Prefs().SetString(QUEST_KEY, "");
    DeactivateMineral();
}

// Hide answers the ordinary reasons to offer nothing, such as a spent quota or no active quest.
// Fail is for missing records and leaves an error in the log.
void MineralSupply::Start() {
    // A visited island's crate would offer the owner's quests and keep them in the visitor's preferences.
    if (data::FollowControllerHook::IsVisitorMode()) {
        gameObject().SetActive(false);
        return;
    }
    mapId = frame::PlayerPrefController::CurrentMap();
    const Cell cell = world::CellUnder(*this);
    area->position = cell;
    resourceState = data::DataWrapperResource::GetResourceState({cell.x, cell.y});
    if (!resourceState) return Fail("no island is open at " + gameObject().Path());
    resourceState->id = id;

    const auto source = data::ConfigSource::FromRuntime(engine::Runtime::Current());
    const auto rows = data::GetConfigData<SupplyData>(source, "ConfigSupply");
    if (!rows) return Fail("no supply table");
    auto& classify = data::DataLinks::Get().GetPlayerClassifyLevel;
    // Without the link the player counts as class 0, so the table needs a row of type 0 for that
    // case.
    const int playerClass = classify ? classify() : 0;
    const auto row = std::find_if(rows->begin(), rows->end(), [&](const SupplyData& r) { return r.type == playerClass; });
    if (row == rows->end()) return Fail("no supply row for the player class " + std::to_string(playerClass));
    currentSupplyData = *row;
    if (!CheckSession(currentSupplyData) || !CheckQuota(currentSupplyData)) return Hide();

    const auto quests = data::DataWrapperQuest::GetAllActiveQuests();
    if (quests.empty()) return Hide();
    const int gems = data::DataWrapperItem::GetItem(GEM);
    const int sale = currentSupplyData.sale;
    const data::QuestData* quest = nullptr;
    std::shared_ptr<data::QuestState> state;
    float gemPerOne = 0;
    int missing = 0;
    // A stored id pins the offer: a reload shows the same quest again instead of picking another.
    const std::string stored = Prefs().GetString(QUEST_KEY, "");
    if (stored.empty()) {
        for (const auto& q : quests) {
            const data::QuestData* r = q ? data::ConfigWrapperQuest::GetQuestData(q->id) : nullptr;
            // Only the first requirement is looked at, and it must be a tool; a quest that asks
            // for a tool in second place is passed over.
            if (!r || (r->type != 1 && r->type != 3) || r->requirement.empty() || r->requirement[0].id.rfind("t_", 0) != 0)
                continue;
            const data::ToolData* tool = data::ConfigWrapperItem::GetToolData(r->requirement[0].id);
            if (!tool) continue;
            const int left = r->requirement[0].countValue - q->progress;
            // The crate goes for a quest the player cannot pay for yet: with 10 gems a price of 4
            // is passed over and a price of 12 is taken. Quests with nothing left to make drop out
            // here too, as their price is not above zero. The first match wins, so the order of
            // the active quests matters.
            if (SupplyRules::QuestPrice(tool->gemPerOne, sale, left) <= gems) continue;
            quest = r, state = q, gemPerOne = tool->gemPerOne, missing = left;
            break;
        }
        if (!quest) return Hide();
    } else {
        // The price is not compared with the gems again, so a pinned offer stays after the player
        // has gathered enough for it.
        quest = data::ConfigWrapperQuest::GetQuestData(stored);
        state = data::DataWrapperQuest::GetQuestState(stored);
        if (!quest || !state || quest->requirement.empty()) return Fail("the stored quest " + stored + " is gone");
        const data::ToolData* tool = data::ConfigWrapperItem::GetToolData(quest->requirement[0].id);
        if (!tool) return Fail("no tool record for " + quest->requirement[0].id);
        gemPerOne = tool->gemPerOne;
        missing = quest->requirement[0].countValue - state->progress;
        // The player made the tools meanwhile: an offer of nothing would still count as a purchase.
        if (missing <= 0) {
            Prefs().SetString(QUEST_KEY, "");
            return Hide();
        }
    }
    const std::string toolId = quest->requirement[0].id;
    questId = quest->id;
    price = SupplyRules::QuestPrice(gemPerOne, sale, missing);

    resourceState->timeStampHarvest = 0;
    auto find = [this](const std::string& name) { return gameObject().Find(name); };
    if (auto* t = find(textSaleName_)) textSale = t->GetComponent<engine::Text>();
    if (auto* t = find(textRewardName_)) textReward = t->GetComponent<engine::Text>();
    if (auto* i = find(iconName_)) iconTool = i->GetComponent<engine::SpriteRenderer>();
    if (iconTool)
        if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
            sprites->GetIconSprite(toolId, [img = iconTool](std::optional<engine::Sprite> s) {
                // The reference is tested because the icon may be gone by the time the sprite
                // arrives.
                if (img) img->sprite = std::move(s);
            });
    if (textReward) textReward->SetText(std::to_string(missing));
    frame::PlayerPrefController::SetSessionSinceLastSupply(0);
    // The label shows the price before the discount, while `price` holds the discounted one.
    if (textSale) textSale->SetText(std::to_string(SupplyRules::FullPrice(gemPerOne, missing)));

    // Its own copy: the design row stays as shipped.
    const bool everBought = data::DataWrapperQuest::GetAchievement(data::AchievementType::MiningResource, id)->count != 0;
    bool found = false;
    // The first crate is free. With a discounted price of 12 the row costs 0 while `price` stays
    // 12, and the gem check further down still compares against 12.
    own_ = OwnRow(id, everBought ? price : 0, data::CountObject(toolId, missing), found);
    if (!found) return Fail("no resource row for " + id);
    Data = &own_;
    Prefs().SetString(QUEST_KEY, questId);
    auto& links = ObjectsLinks::Get();
    if (!everBought) {
        data::DataWrapperQuest::ForceUnlockQuest(FIRST_QUEST);
        if (links.QuestPanelSpawnAllQuestIcons) links.QuestPanelSpawnAllQuestIcons(true);
    }

    Init(cell);
    if (world::MapManager* m = world::MapManager::Instance()) m->SubscribeMineral(cell, this);
    if (links.LogSupply) links.LogSupply("show");
    const int64_t now = frame::TimeManager::UnixTimeNow();
    // Written once per showing, so reloading the map does not restart the sale delay.
    if (Prefs().GetInt(SPAWN_KEY, 0) == 0) Prefs().SetInt(SPAWN_KEY, int(now));
    if (gems < price) {
        // The wait is what remains of the delay, held between 2 and 300 seconds. A crate first
        // shown 100 seconds ago waits 200; one shown 400 seconds ago gives -100 and waits 2. The
        // upper bound covers a clock that was set back.
        const int64_t left = int64_t(Prefs().GetInt(SPAWN_KEY, 0)) + SALE_DELAY - now;
        StartCoroutine(GemSaleCheck(float(std::max<int64_t>(SALE_MIN_DELAY, std::min<int64_t>(SALE_DELAY, left)))));
    }
    // Subscribing comes last, so none of the early returns above leaves a subscription behind.
    Subscribe(frame::QenMessageType::OnCompleteQuest, this);
}

engine::Task MineralSupply::GemSaleCheck(float delay) {
    co_await engine::WaitSeconds{delay};
    auto& links = ObjectsLinks::Get();
    if (!links.SaleGemCheckActivate || !links.SaleGemCheckActivate()) co_return;
    // Written before the gap test, so the activator is recorded even when the panel is then held
    // back.
    Prefs().SetString(SALE_ACTIVATOR_KEY, "dk1");
    const int64_t now = frame::TimeManager::UnixTimeNow();
    // A panel shown 3599 seconds ago ends the task here; at 3600 it goes on. With no stored time
    // the 0 lets the first panel through.
    if (now - Prefs().GetInt(SALE_SHOWN_KEY, 0) < SALE_SHOW_GAP) co_return;
    co_await engine::WaitSeconds{SALE_PANEL_DELAY};
    if (links.SaleCollectionPanelShowSaleGem) links.SaleCollectionPanelShowSaleGem();
}

void MineralSupply::OnDisable() { Unsubscribe(frame::QenMessageType::OnCompleteQuest, this); }

void MineralSupply::OnClick() {
    auto& links = ObjectsLinks::Get();
    // The bubble is read before Mineral::OnClick handles the tap, so the log tells what the player
    // was looking at. A closed bubble logs "tap_icon"; an open one logs "show_shop" only when the
    // gems fall short of the row's cost. A free first crate therefore counts as covered.
    const bool open = links.BubbleOpen(gameObject());
    const bool covered = Data && data::DataWrapperItem::GetItem(GEM) >= Data->cost.countValue;
    if (!open || !covered) {
        if (open) frame::PlayerPrefController::SetDemandIAP(DEMAND);
        if (links.LogSupply) links.LogSupply(open ? "show_shop" : "tap_icon");
    }
    Mineral::OnClick();
}

void MineralSupply::CompleteHarvestResource(bool) {
    // Always paid: a bomb does not get the tools for free.
    Mineral::CompleteHarvestResource(false);
    // Clearing the quest lets the next crate choose afresh, and the restarted session count begins
    // the cooldown.
    Prefs().SetString(QUEST_KEY, "");
    frame::PlayerPrefController::SetSessionSinceLastSupply(0);
    SupplyRules::CountPurchase();
    // The reward amount is the number of missing tools, so buying 3 adds 3 to the crafting count.
    if (!own_.rewards.empty()) SupplyRules::CountStartCrafting(own_.rewards[0].id, own_.rewards[0].countValue);
}

void MineralSupply::Handle(const frame::Message& message) {
    if (message.type != frame::QenMessageType::OnCompleteQuest) return Mineral::Handle(message);
    const std::string* quest = message.Get<std::string>(0);
    if (!quest || *quest != questId) return;
    // Dropped before FIRST_QUEST is forced to complete below, so a completion message from that
    // call cannot bring this crate back in here.
    Unsubscribe(frame::QenMessageType::OnCompleteQuest, this);
    Prefs().SetString(QUEST_KEY, "");
    // With the stamp at zero the next load skips the session cooldown, since this offer ended
    // without a purchase. It is cleared before the save so that the save can include it.
    if (resourceState) resourceState->timeStampHarvest = 0;
    if (auto& complete = ObjectsLinks::Get().QuestPanelForceCompleteQuest) complete(FIRST_QUEST);
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
    Hide();
}

// ---- fixed crate ---------------------------------------------------------------------------------

void MineralSupplyManual::ReadFields(const nlohmann::json& fields) {
    Mineral::ReadFields(fields);
    engine::ReadField(fields, "rewardId", rewardId);
    engine::ReadField(fields, "amount", amount);
    engine::ReadField(fields, "sale", sale);
    engine::ReadField(fields, "textReward", textRewardName_);
    engine::ReadField(fields, "textOriginPrice", textOriginName_);
    engine::ReadField(fields, "icon", iconName_);
}

void MineralSupplyManual::Start() {
    const Cell cell = world::CellUnder(*this);
    area->position = cell;
    mapId = frame::PlayerPrefController::CurrentMap();
    resourceState = data::DataWrapperResource::GetResourceState({cell.x, cell.y});
    // An id already in the state is kept, unlike in the quest crate, which overwrites it. A
    // missing state is tolerated, and the crate then counts as unsold.
    if (resourceState && resourceState->id.empty()) resourceState->id = id;
    if (resourceState && resourceState->timeStampHarvest != 0) return gameObject().SetActive(false);  // bought already
    Init(cell);
    if (world::MapManager* m = world::MapManager::Instance()) m->SubscribeMineral(cell, this);
    price = 0;
    auto find = [this](const std::string& name) { return gameObject().Find(name); };
    if (auto* t = find(textRewardName_)) textReward = t->GetComponent<engine::Text>();
    if (auto* t = find(textOriginName_)) textOriginPrice = t->GetComponent<engine::Text>();
    if (auto* i = find(iconName_)) icon = i->GetComponent<engine::Image>();
    if (icon) {
        // The icon stays hidden until its sprite arrives, so no empty picture shows meanwhile.
        icon->gameObject().SetActive(false);
        if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
            sprites->GetIconSprite(rewardId, [img = icon](std::optional<engine::Sprite> s) {
                if (!img) return;
                img->SetSprite(std::move(s));
                img->gameObject().SetActive(true);
            });
    }
    if (textReward) textReward->SetText(std::to_string(amount));
    float gemPerOne = 0;
    if (SupplyRules::GemPerOne(rewardId, gemPerOne)) {
        if (textOriginPrice) textOriginPrice->SetText(std::to_string(SupplyRules::FullPrice(gemPerOne, amount)));
        // `price` was set to 0 above, so an item without a gem value keeps that price in the row
        // built below.
        price = SupplyRules::SalePrice(gemPerOne, amount, sale);
    } else {
        engine::Log::Warn(TYPE_NAME, "no gem value for " + rewardId + "; the crate is free");
    }
    // Its own copy: the design row stays as shipped.
    bool found = false;
    own_ = OwnRow(id, price, data::CountObject(rewardId, amount), found);
    Data = &own_;
}

void MineralSupplyManual::OnClick() {
    auto& links = ObjectsLinks::Get();
    // An unset link lets the tap through; a set one can refuse it before the base class sees it.
    if (links.CanInteractWithObject && !links.CanInteractWithObject(id, true)) return;
    Mineral::OnClick();
    // Here the bubble is read after the base click, so the panel follows the state that the tap
    // has left.
    if (links.BubbleOpen(gameObject()) && links.HarvestMineralUIShow)
        links.HarvestMineralUIShow(gameObject(), true, data::CountObject(GEM, price), 0);
}

void MineralSupplyManual::CompleteHarvestResource(bool isExplode) {
    // The cost is copied before the base harvest, so the logged spending does not depend on what
    // that call does to Data.
    const data::CountObject cost = Data ? Data->cost : data::CountObject{};
    Mineral::CompleteHarvestResource(isExplode);
    frame::GameUtils::LogCurrencySpend(GEM, "supply_" + rewardId, cost.countValue, TYPE_NAME);
    // Only tools count as started crafting; an "m_" or "s_" reward is sold without touching those
    // quests.
    if (rewardId.rfind("t_", 0) == 0) SupplyRules::CountStartCrafting(rewardId, amount);
}

}  // namespace isle::objects
