#include "shop/offer_grants.h"

#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "shop/ads_relax.h"
#include "shop/bank_controller.h"
#include "shop/chain_pack.h"
#include "shop/flash_sale.h"
#include "shop/offer_startup.h"
#include "shop/sale_collection.h"

namespace isle::shop {

void OfferGrants::Initialize() {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->AddSubscriber(frame::QenMessageType::OnBuyIAP, this);
}

void OfferGrants::Handle(const frame::Message& message) {
    if (message.type != frame::QenMessageType::OnBuyIAP) return;
    if (const std::string* pack = message.Get<std::string>(0)) Record(*pack);
}

void OfferGrants::Record(const std::string& packName) {
    auto& prefs = engine::Runtime::Current().prefs();
    if (IsSalePagePack(packName)) prefs.SetInt(SaleCollectionPanel::PURCHASED_PREFIX + packName, 1);
    FlashSale::RecordPurchase(packName);
    if (packName == EnergyBankTwin::NAME) BankController<EnergyBankTwin>::RecordPurchase();
    if (packName == PiggyTwin::NAME) BankController<PiggyTwin>::RecordPurchase();
    ChainPackWindow::RecordPurchase(packName);
    if (packName == AdsRelaxPanel::PACK_NAME) AdsRelaxController::RecordPurchase();
}

}  // namespace isle::shop
