/*
 * Turns each purchase message into the lasting state of the offers. Initialize subscribes to the
 * bus, Handle drops a transaction already listed in the preferences, and Record passes the pack
 * name to the offers' own recorders. The list of transactions is updated before Record runs, and a
 * repeated one stops before either is touched.
 */
#include "shop/offer_grants.h"

#include <algorithm>
#include <sstream>
#include <vector>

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
    const std::string* pack = message.Get<std::string>(0);
    if (!pack) return;
    const std::string* transaction = message.Get<std::string>(1);
    // A grant without a transaction id cannot be recognised as a repeat, so it goes straight to
    // Record each time.
    if (transaction && !transaction->empty()) {
        auto& prefs = engine::Runtime::Current().prefs();
        std::vector<std::string> recorded;
        std::istringstream in(prefs.GetString(RECORDED_KEY));
        for (std::string id; std::getline(in, id);)
            if (!id.empty()) recorded.push_back(id);
        if (std::find(recorded.begin(), recorded.end(), *transaction) != recorded.end()) return;
        recorded.push_back(*transaction);
        // New ids join at the end, so the oldest leave first: with eight kept, a ninth pushes out
        // the first.
        if (recorded.size() > RECORDED_KEPT) recorded.erase(recorded.begin(), recorded.end() - RECORDED_KEPT);
        std::string kept;
        for (const auto& id : recorded) kept += id + "\n";
        prefs.SetString(RECORDED_KEY, kept);
    }
    Record(*pack);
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
