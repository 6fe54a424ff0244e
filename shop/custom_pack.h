// The pack button: `CustomPack` ties a button to a pack name and numbers each purchase; `QenIAPButton`,
// on the same object, is the button over the store (product, texts, purchase or restore, completion and
// failure events). The grant itself goes the purchase road (iap_purchase_road.h), whatever becomes of
// the button meanwhile.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"
#include "hosted/store/store_service.h"

namespace isle::shop {

class QenIAPButton : public engine::Clonable<QenIAPButton> {
public:
    enum class ButtonType { Purchase, Restore };
    static constexpr const char* LOG = "QenIAPButton";

    ButtonType buttonType = ButtonType::Purchase;
    std::string productId;
    bool consumePurchase = true;
    engine::Ref<engine::Text> titleTextTMP, descriptionTextTMP, priceTextTMP;
    engine::UiEvent<const hosted::StoreReceipt&> onPurchaseComplete;
    engine::UiEvent<const std::string&, hosted::PurchaseFailureReason> onPurchaseFailed;

    void OnEnable() override;
    void Start() override;
    void PurchaseProduct();
    void UpdateText();
};

class CustomPack : public engine::Clonable<CustomPack> {
public:
    static constexpr const char* LOG = "CustomPack";

    engine::UiEvent<const std::string&> onPurchaseCompleted;
    std::string packName;
    bool autoSetupPack = false;
    engine::Ref<QenIAPButton> iapButton;
    std::string orderId;
    engine::Ref<engine::GameObject> iconRemoveAd;
    engine::EventToken linkToken = 0;  // the one listener a caller's seam put on onPurchaseCompleted

    void OnEnable() override;
    void SetupPack(const std::string& name);
    // A new order id for the tap, and the payload the store keeps with the purchase.
    std::string NewPurchasePayload();
    void OnStartPurchase();
    void OnCompletePurchase(const hosted::StoreReceipt& receipt);
    void OnFailPurchase(const std::string& productId, hosted::PurchaseFailureReason reason);

private:
    engine::EventToken completeToken_ = 0;
    engine::EventToken failToken_ = 0;
};

// The pack button on `go`, with its store button, made when it has none yet.
CustomPack& PackButtonOn(engine::GameObject& go);

// A GUID in its 36-character text form, from the runtime's random source.
std::string NewGuid();

}  // namespace isle::shop
