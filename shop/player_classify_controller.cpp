// The class rule and its table.
#include "shop/player_classify_controller.h"

#include "data/config/config_loader.h"
#include "data/data_install.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "frame/cloud_seams.h"
#include "frame/manager_container.h"
#include "shop/ads_controller.h"

namespace isle::shop {

// Resolves the player's class from a loaded table and uses it as an index into the table's ad
// lists. Initialize empties the table again when reading fails, so a half-read one never stays,
// and only then lets the ad hub load. The getters ask GetPlayerClassifyLevel at each call, so a
// new purchase or level counts at once.
void PlayerClassifyController::Initialize() {
    data = {};
    const std::string text = frame::FirebaseServiceController::Get().GetPlayerClassifyData().value_or("");
    if (!data::ReadTableObject(text, data, "player_classify_data")) data = {};
    if (auto* hub = AdsController::Get()) hub->LoadAdsData();
}

int PlayerClassifyController::GetPlayerClassifyLevel() const {
    return data::ClassifyPlayer(data, data::DataWrapperIAP::GetTotalIAPBought(), data::DataWrapperInfo::Level());
}

data::AdsSettings PlayerClassifyController::GetAdsSettings() const {
    // A negative class becomes a huge index and, like one past the list's end, yields default
    // settings.
    const size_t cls = static_cast<size_t>(GetPlayerClassifyLevel());
    return cls < data.adsSettingsCollection.size() ? data.adsSettingsCollection[cls] : data::AdsSettings{};
}

data::AdsFullCondition PlayerClassifyController::GetAdsFullCondition() const {
    const size_t cls = static_cast<size_t>(GetPlayerClassifyLevel());
    return cls < data.adsFullConditions.size() ? data.adsFullConditions[cls] : data::AdsFullCondition{};
}

PlayerClassifyController* PlayerClassifyController::Get() {
    return frame::ManagerContainer::GetManager<PlayerClassifyController>();
}

}  // namespace isle::shop
