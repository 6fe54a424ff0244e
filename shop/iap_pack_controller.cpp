// Loading and lookups of the pack catalogue.
#include "shop/iap_pack_controller.h"

#include "data/config/config_loader.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"

namespace isle::shop {
namespace {
// Reads the shipped texts into price tiers, store packs and coin packs, and prices a pack by going
// from its name to its product id and from that id to a tier. Get starts the reading itself when
// Initialize has not run yet. A missing text is logged and the other texts are still read.
template <class T>
void ReadPacks(const char* key, T& out) {
    auto text = engine::Runtime::Current().assets().Get(key);
    if (!text) {
        engine::Log::Error(IAPPackController::LOG, std::string("the catalogue text \"") + key + "\" is missing");
        return;
    }
    data::ReadTableObject(*text, out, std::string("catalogue \"") + key + "\"");
}
}  // namespace

void IAPPackController::Initialize() {
    // Set before any text is read, so a missing text does not make Get read them all again on each
    // call.
    read = true;
    packTiers.clear();
    // Initialize can run again after Get has called it; as emplace below keeps existing entries,
    // tiers left from an earlier reading would win over the new ones.
    packTierDict.clear();
    if (auto text = engine::Runtime::Current().assets().Get("iap_tiers"))
        packTiers = data::ReadTableArray<data::PackTier>(*text, "catalogue \"iap_tiers\"");
    else
        engine::Log::Error(LOG, "the catalogue text \"iap_tiers\" is missing");
    for (const auto& tier : packTiers) packTierDict.emplace(tier.id, tier);
    ReadPacks("iap_packs", packs);
    ReadPacks("coin_packs", coinPacks);
}

float IAPPackController::GetPackPriceByName(const std::string& packName) const {
    const data::Pack* pack = GetPackByName(packName);
    if (!pack) {
        engine::Log::Error(LOG, "No pack names " + packName);
        return 0;
    }
    auto tier = packTierDict.find(pack->id);
    if (tier == packTierDict.end()) {
        engine::Log::Error(LOG, "No pack tier id " + pack->id);
        return 0;
    }
    return tier->second.price;
}

IAPPackController* IAPPackController::Get() {
    IAPPackController* catalogue = frame::ManagerContainer::GetManager<IAPPackController>();
    if (catalogue && !catalogue->read) catalogue->Initialize();
    return catalogue;
}

}  // namespace isle::shop
