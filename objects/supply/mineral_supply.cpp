#include "objects/supply/mineral_supply.h"

#include <cmath>

#include "data/config/config_wrapper_item.h"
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
int64_t UtcDay() { return frame::TimeManager::UnixTimeNow() / SECONDS_PER_DAY; }
}  // namespace

// ---- rules ---------------------------------------------------------------------------------------

int SupplyRules::QuestPrice(float gemPerOne, int sale, int missing) {
    const float share = 1.f + float(sale) * -0.01f;
    return int(std::ceil(gemPerOne * (share * float(missing))));
}

int SupplyRules::FullPrice(float gemPerOne, int amount) { return int(std::ceil(gemPerOne * float(amount))); }

int SupplyRules::SalePrice(float gemPerOne, int amount, int sale) {
    return int(std::ceil(gemPerOne * float(amount) * float(100 - sale) / 100.f));
}

bool SupplyRules::GemPerOne(const std::string& id, float& gemPerOne) {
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
    if (prefs.GetInt(DAY_KEY, -1) != int(UtcDay())) frame::PlayerPrefController::SetSupplyPurchaseToday(0);
    return frame::PlayerPrefController::SupplyPurchaseToday() < data.quota;
}

void SupplyRules::CountPurchase() {
    auto& prefs = engine::Runtime::Current().prefs();
    const int today = int(UtcDay());
    if (prefs.GetInt(DAY_KEY, -1) != today) {
        prefs.SetInt(DAY_KEY, today);
        frame::PlayerPrefController::SetSupplyPurchaseToday(0);
    }
    frame::PlayerPrefController::SetSupplyPurchaseToday(frame::PlayerPrefController::SupplyPurchaseToday() + 1);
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
        price = SupplyRules::SalePrice(gemPerOne, amount, sale);
    } else {
        engine::Log::Warn(TYPE_NAME, "no gem value for " + rewardId + "; the crate is free");
    }
    // Its own copy: the design row stays as shipped.
    if (const data::ResourceData* row = data::ConfigWrapperResource::GetResourceData(id)) own_ = *row;
    else own_.id = id;
    own_.cost = data::CountObject(GEM, price);
    own_.rewards = {data::CountObject(rewardId, amount)};
    own_.randomRewards.clear();
    own_.randomRates.clear();
    Data = &own_;
}

void MineralSupplyManual::OnClick() {
    auto& links = ObjectsLinks::Get();
    if (links.CanInteractWithObject && !links.CanInteractWithObject(id, true)) return;
    Mineral::OnClick();
    if (links.BubbleOpen(gameObject()) && links.HarvestMineralUIShow)
        links.HarvestMineralUIShow(gameObject(), true, data::CountObject(GEM, price), 0);
}

void MineralSupplyManual::CompleteHarvestResource(bool isExplode) {
    const data::CountObject cost = Data ? Data->cost : data::CountObject{};
    Mineral::CompleteHarvestResource(isExplode);
    frame::GameUtils::LogCurrencySpend(GEM, "supply_" + rewardId, cost.countValue, TYPE_NAME);
    if (rewardId.rfind("t_", 0) == 0) {
        if (auto a = data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, rewardId)) a->count += amount;
        Send(frame::Message(frame::QenMessageType::OnStartCrafting, rewardId, amount));
    }
}

}  // namespace isle::objects
