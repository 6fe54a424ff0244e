// The processing overlay's states and its template.
#include "shop/iap_transaction_status.h"

#include "engine/input.h"
#include "engine/runtime.h"
#include "frame/message_manager.h"
#include "hosted/store/store_service.h"
#include "shop/shop_panel.h"

namespace isle::shop {
namespace {
// Shows the state of a store purchase and times its own closing in unscaled time, which runs on
// when the game's time scale is zero. OpenTransactionOverlay starts locked, and a delayed call
// later sets autoClose, after which Update hides the panel on a timeout or a double press.
// ShowStatus hides the panel on success and unlocks it at once on failure.
double Now() { return engine::Runtime::Current().time().unscaledTime; }
void Hide(const engine::Ref<engine::GameObject>& go) {
    if (auto* g = go.get()) g->SetActive(false);
}
}  // namespace

IAPTransactionStatus* IAPTransactionStatus::Existing() { return ExistingPopup<IAPTransactionStatus>(); }

// Closing hides only the panel and leaves the overlay's own object active, so both have to be
// tested.
bool IAPTransactionStatus::IsShowing() const {
    auto* p = panel.get();
    return gameObject().activeSelf() && p && p->activeSelf();
}

void IAPTransactionStatus::OpenTransactionOverlay() {
    gameObject().SetActive(true);
    autoClose = false;
    if (auto* t = transactionStatus.get()) t->text = "Processing";
    if (auto* t = buyStatus.get()) t->text = "";
    if (auto* p = panel.get()) p->SetActive(true);
    // Opened at 0 and again at 10 seconds, the first wait ends at 15 holding 1 while opening_ is
    // 2, and does nothing; the second unlocks at 25. ShowStatus raises the counter too, which
    // cancels a wait still running.
    const int opening = ++opening_;
    // The wait lives on the container's host: the overlay may be hidden meanwhile.
    if (auto* c = frame::ManagerContainer::Instance()) {
        c->DelayInvoke(
            [self = engine::Ref<IAPTransactionStatus>(this), opening] {
                auto* s = self.get();
                if (!s || s->opening_ != opening) return;
                s->autoClose = true;
                // The closing time counts from the unlocking, so an overlay opened at 0 unlocks at
                // 15 and closes just after 60.
                s->timeStamp = Now();
            },
            LOCK_SECONDS, false, false);
    }
}

void IAPTransactionStatus::ShowStatus(bool isSuccess, const std::string& productId, int reason) {
    if (isSuccess) {
        if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
            bus->SendMessage(frame::Message(frame::QenMessageType::OnDataChange));
        Hide(panel);
        autoClose = false;
        timeStamp = Now();
        ++opening_;
        return;
    }
    gameObject().SetActive(true);
    if (auto* p = panel.get()) p->SetActive(true);
    if (auto* t = transactionStatus.get()) t->text = "Failed";
    std::string text;
    // Without a product id the reason is left out and only the closing hint is shown.
    if (!productId.empty())
        text = std::string(hosted::PurchaseFailureReasonName(static_cast<hosted::PurchaseFailureReason>(reason))) + "\n\n";
    if (auto* t = buyStatus.get()) t->text = text + "<color=#005ed2>Double tap to close.</color>";
    autoClose = true;
    timeStamp = Now();
    ++opening_;
}

void IAPTransactionStatus::Update() {
    if (!autoClose) return;
    const double now = Now();
    if (now - timeStamp > AUTO_CLOSE_SECONDS) {
        Hide(panel);
        autoClose = false;
    }
    // Presses at 10.0 and 10.2 close the panel; at 10.0 and 10.3 they do not, but 10.3 then counts
    // as the first press of a new pair. Presses during the lock are not noted, as Update has
    // already returned.
    if (engine::Input::Current().GetPointerDown()) {
        if (now - clickTimeStamp < DOUBLE_PRESS_SECONDS) {
            Hide(panel);
            autoClose = false;
        }
        clickTimeStamp = now;
    }
}

engine::GameObject* IAPTransactionStatus::BuildTemplate(engine::GameObject* parent) {
    auto* go = engine::GameObject::Create("IAPTransactionStatus", parent);
    go->AddComponent<engine::RectTransform>();
    auto* overlay = go->AddComponent<IAPTransactionStatus>();
    auto* p = engine::GameObject::Create("panel", go);
    p->AddComponent<engine::RectTransform>()->SetSize({2000, 4000});
    p->AddComponent<engine::Image>();  // takes the presses under the overlay
    overlay->panel = p;
    overlay->transactionStatus = engine::GameObject::Create("transactionStatus", p)->AddComponent<engine::Text>();
    overlay->buyStatus = engine::GameObject::Create("buyStatus", p)->AddComponent<engine::Text>();
    p->SetActive(false);
    return go;
}

}  // namespace isle::shop
