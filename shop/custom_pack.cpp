// The pack button and the store button beneath it.
#include "shop/custom_pack.h"

#include <cstdio>

#include "data/wrappers/data_wrapper_offer.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "shop/iap_pack_controller.h"
#include "shop/iap_purchase_road.h"
#include "shop/iap_transaction_status.h"
#include "shop/player_classify_controller.h"
#include "shop/shop_links.h"

namespace isle::shop {
namespace {
// Goes into the same status argument that OnFailPurchase fills with the failure reason's number.
constexpr int STATUS_TAPPED = -1;

// Text of nothing but blanks returns early, because substr with npos as its start would throw. For
// " 4.99 " first is 1 and the last kept character is at 4, so four characters are copied.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

// Fills the GUID layout from two random 64-bit values. The literal 4 sets the version digit, and
// 0x8000 over 14 random bits keeps the fourth group between 8000 and bfff. The buffer holds 36
// characters and the closing zero.
std::string NewGuid() {
    auto& random = engine::Runtime::Current().random();
    const uint64_t a = random.Next(), b = random.Next();
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return text;
}

// Calling it again on the same object finds both components and returns the same pack. The pack
// has no listeners or product until SetupPack runs.
CustomPack& PackButtonOn(engine::GameObject& go) {
    auto* button = go.GetComponent<QenIAPButton>();
    if (!button) button = go.AddComponent<QenIAPButton>();
    auto* pack = go.GetComponent<CustomPack>();
    if (!pack) pack = go.AddComponent<CustomPack>();
    pack->iapButton = button;
    return *pack;
}

// ---- QenIAPButton ------------------------------------------------------------------------------------

void QenIAPButton::OnEnable() {
    auto* store = IAPPurchaseRoad::Get().store();
    if (buttonType == ButtonType::Purchase && store && store->IsInitialized() && store->GetProduct(productId)) UpdateText();
}

void QenIAPButton::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error(LOG, "the store button " + gameObject().name + " has no button to press");
        return;
    }
    if (buttonType == ButtonType::Restore) {
        button->onClick.AddListener([] { IAPPurchaseRoad::Get().RestoreTransactions(); });
        return;
    }
    // This listener must stay ahead of the next one: PurchaseProduct has the pack draw a new order
    // id, and OnStartPurchase then logs it. In the other order, the tap would be logged under the
    // previous tap's id.
    button->onClick.AddListener([self = engine::Ref<QenIAPButton>(this)] {
        if (auto* b = self.get()) b->PurchaseProduct();
    });
    button->onClick.AddListener([self = engine::Ref<QenIAPButton>(this)] {
        auto* b = self.get();
        if (auto* pack = b ? b->gameObject().GetComponent<CustomPack>() : nullptr) pack->OnStartPurchase();
    });
    onPurchaseComplete.AddListener([](const hosted::StoreReceipt& r) {
        if (auto* overlay = IAPTransactionStatus::Instance()) overlay->ShowStatus(true, r.productId, 7);
    });
    onPurchaseFailed.AddListener([](const std::string& id, hosted::PurchaseFailureReason reason) {
        if (auto* overlay = IAPTransactionStatus::Instance()) overlay->ShowStatus(false, id, static_cast<int>(reason));
    });
    auto* store = IAPPurchaseRoad::Get().store();
    // These checks just log. The listeners above stay in place, and SetupPack can still supply a
    // product id later.
    if (productId.empty()) engine::Log::Error(LOG, "the store button " + gameObject().name + " has no product id");
    else if (store && !store->GetProduct(productId)) engine::Log::Warn(LOG, "the store has no product " + productId);
}

// The overlay opens before the store is asked, so an answer that comes at once finds it in place.
// A button without a CustomPack buys with an empty payload.
void QenIAPButton::PurchaseProduct() {
    if (buttonType != ButtonType::Purchase) return;
    engine::Log::Info(LOG, "purchase of " + productId);
    if (auto* overlay = IAPTransactionStatus::Instance()) overlay->OpenTransactionOverlay();
    auto* pack = gameObject().GetComponent<CustomPack>();
    IAPPurchaseRoad::Get().StartPurchase(*this, pack ? pack->NewPurchasePayload() : std::string());
}

// When the store is missing or doesn't know the product, the labels keep the text they have.
void QenIAPButton::UpdateText() {
    auto* store = IAPPurchaseRoad::Get().store();
    auto product = store ? store->GetProduct(productId) : std::nullopt;
    if (!product) return;
    if (auto* t = titleTextTMP.get()) t->text = product->localizedTitle;
    if (auto* t = descriptionTextTMP.get()) t->text = product->localizedDescription;
    if (auto* t = priceTextTMP.get()) t->text = Trim(product->localizedPriceString);
}

// ---- CustomPack --------------------------------------------------------------------------------------

void CustomPack::OnEnable() {
    if (autoSetupPack) SetupPack(packName);
}

// May be called again to give the button another pack. The old listeners are taken off by their
// tokens first; otherwise one receipt would reach OnCompletePurchase once for each earlier setup.
void CustomPack::SetupPack(const std::string& name) {
    packName = name;
    if (!iapButton) iapButton = gameObject().GetComponent<QenIAPButton>();
    QenIAPButton* button = iapButton.get();
    if (!button) {
        engine::Log::Error(LOG, "the pack button " + gameObject().name + " has no store button");
        return;
    }
    button->onPurchaseComplete.RemoveListener(completeToken_);
    button->onPurchaseFailed.RemoveListener(failToken_);
    completeToken_ = button->onPurchaseComplete.AddListener([self = engine::Ref<CustomPack>(this)](const hosted::StoreReceipt& r) {
        if (auto* p = self.get()) p->OnCompletePurchase(r);
    });
    failToken_ = button->onPurchaseFailed.AddListener(
        [self = engine::Ref<CustomPack>(this)](const std::string& id, hosted::PurchaseFailureReason reason) {
            if (auto* p = self.get()) p->OnFailPurchase(id, reason);
        });
    auto* catalogue = IAPPackController::Get();
    const data::Pack* pack = catalogue ? catalogue->GetPackByName(name) : nullptr;
    if (!pack) engine::Log::Error(LOG, "no store pack named " + name + " for " + gameObject().name);
    // An unknown pack name empties the id, so the button doesn't go on selling the pack it had
    // before. The id must be set before UpdateText, which looks the product up by it.
    button->productId = pack ? pack->id : std::string();
    button->UpdateText();
    if (auto* badge = iconRemoveAd.get()) {
        // Worth at least the first money bound, to a player who still sees interstitials.
        const float price = catalogue ? catalogue->GetPackPriceByName(name) : 0;
        // With no classify controller the badge is switched off, not left as it was.
        auto* classes = PlayerClassifyController::Get();
        badge->SetActive(classes && price >= static_cast<float>(classes->GetPlayerClassifyMoney()) &&
                         !data::DataWrapperIAP::CanRemoveAd() && classes->GetEnableAdsInter());
    }
}

// The id stays in orderId until the next tap, so the tap and a later failure are logged under the
// same order.
std::string CustomPack::NewPurchasePayload() {
    orderId = NewGuid();
    return PurchasePayload{packName, orderId}.ToText();
}

void CustomPack::OnStartPurchase() {
    if (auto& log = ShopLinks::Get().LogIAPProgress) log(orderId, packName, STATUS_TAPPED);
}

// Passes a Ref to this pack, not a bare pointer, along with the receipt.
void CustomPack::OnCompletePurchase(const hosted::StoreReceipt& receipt) {
    IAPPurchaseRoad::Get().Grant(receipt, engine::Ref<CustomPack>(this));
}

void CustomPack::OnFailPurchase(const std::string& /*productId*/, hosted::PurchaseFailureReason reason) {
    if (auto& log = ShopLinks::Get().LogIAPProgress) log(orderId, packName, static_cast<int>(reason));
}

}  // namespace isle::shop
