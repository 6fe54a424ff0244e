// The silent processor of store completions and the raising of the pre-order gift.
#include "shop/iap_silent_processer.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "shop/iap_pack_controller.h"
#include "shop/preorder_ui.h"

namespace isle::shop {

// Recognises the pre-order by its product id, sets the player's preference flag and sends
// OnPreOrderPack with the transaction id. It neither gives items nor consumes the purchase; its
// result tells IAPPurchaseRoad::Grant whether to keep the id in progress.
std::string IAPSilentProcesser::PreorderProductId(const engine::DeviceInfo& device) {
    return device.identifier + ".preorder";
}

std::string IAPSilentProcesser::PreorderProductId() { return PreorderProductId(engine::Runtime::Current().device()); }

bool IAPSilentProcesser::ProcessPurchase(const std::string& productId) {
    if (productId != PreorderProductId()) return false;
    frame::PlayerPrefController::SetisPreorderUser(1);
    return true;
}

bool IAPSilentProcesser::OnCompletePurchase(const hosted::StoreReceipt& receipt) {
    // The flag is set here, before the checks below, so the player is marked even if the gift
    // cannot be raised yet. A repeat writes the same 1.
    if (!ProcessPurchase(receipt.productId)) return true;
    auto* gift = PreorderUI::Instance();
    auto* catalogue = IAPPackController::Get();
    if (!gift || !catalogue || !catalogue->GetPackByName(gift->packName)) {
        // Nothing to give yet: the store keeps the pre-order for a later start.
        engine::Log::Error(LOG, "the pre-order " + receipt.transactionId + " has no gift popup or no store pack " +
                                    (gift ? gift->packName : std::string("pre_order")) + "; kept pending");
        return false;
    }
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    // False makes Grant drop the id from onTheRoad_, so a later delivery can raise the gift.
    if (!bus) return false;
    bus->SendMessage(frame::Message(frame::QenMessageType::OnPreOrderPack, receipt.transactionId));
    return true;
}

}  // namespace isle::shop
