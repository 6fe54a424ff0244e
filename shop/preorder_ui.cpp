// The pre-order gift popup.
#include "shop/preorder_ui.h"

#include <cmath>

#include "data/wrappers/data_wrapper_item.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/task.h"
#include "frame/manager_container.h"
#include "quests/dialog/dialog_controller.h"
#include "shop/iap_pack_controller.h"
#include "shop/iap_purchase_road.h"
#include "ui/fly/item_prop.h"
#include "ui/settings/panel_motion.h"
#include "world/map/map_manager.h"

namespace isle::shop {

// Shows the gift popup when a pre-order message arrives and grants its pack on the first release
// after it stands. Handle keeps the transaction id, opens the popup and starts the lock; Update
// waits for lock, scale and release; Grant pays out, records the id and closes. The flag granted_
// shuts both Handle and Update once the payout has begun.
void PreorderUI::Initialize() {
    Subscribe(true);
    if (auto* map = world::MapManager::Instance())
        map->SubscribeOnDestroy([self = engine::Ref<PreorderUI>(this)] {
            if (auto* p = self.get()) p->Subscribe(false);
        });
}

void PreorderUI::OnDestroy() { Subscribe(false); }

void PreorderUI::Subscribe(bool on) {
    // Repeated calls are harmless, so the map's end and OnDestroy may both unsubscribe. Without a
    // bus the flag stays as it was, and a later call can try again.
    if (subscribed_ == on) return;
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    if (!bus) return;
    subscribed_ = on;
    if (on) bus->AddSubscriber(frame::QenMessageType::OnPreOrderPack, this);
    else bus->RemoveSubscriber(frame::QenMessageType::OnPreOrderPack, this);
}

void PreorderUI::Handle(const frame::Message& message) {
    if (message.type != frame::QenMessageType::OnPreOrderPack || granted_) return;
    if (const auto* id = message.Get<std::string>(0)) transactionId_ = *id;
    auto* p = popup.get();
    if (!p) return;
    if (auto* dialog = quests::DialogController::Instance())
        if (auto* shown = dialog->Popup(); shown && shown->activeSelf()) shown->SetActive(false);
    ui::SetHudShown(false);
    ui::PlayAppear(appearClip);
    p->transform().localPosition = {0, 0, 0};
    ui::PopIn(gameObject(), *p, SCALE_SECONDS);
    canClose = false;
    // The reference goes in as a parameter because the coroutine outlives this temporary lambda:
    // parameters are kept in the coroutine's frame, captures are not.
    StartCoroutine([](engine::Ref<PreorderUI> self) -> engine::Task {
        co_await engine::WaitRealtime{CLOSE_LOCK_SECONDS};
        if (auto* s = self.get()) s->canClose = true;
    }(engine::Ref<PreorderUI>(this)));
}

void PreorderUI::Update() {
    auto* p = popup.get();
    if (granted_ || !canClose || !p || !engine::Input::Current().GetPointerUp()) return;
    // With a slack of 0.02 a scale of 0.985 counts as standing, while 0.9 is still opening and the
    // release is ignored.
    if (std::abs(p->transform().localScale.x - 1.0f) > STANDING_SCALE_SLACK) return;
    Grant();
}

// Relies on Update having found the popup alive, and sets granted_ before anything else so that no
// second release can pay again. Items and amounts are paired by index, and the loop ends at the
// shorter list.
void PreorderUI::Grant() {
    granted_ = true;
    auto* catalogue = IAPPackController::Get();
    const data::Pack* pack = catalogue ? catalogue->GetPackByName(packName) : nullptr;
    auto* p = popup.get();
    if (pack)
        for (size_t i = 0; i < pack->items.size() && i < pack->amounts.size(); ++i) {
            data::DataWrapperItem::AddItem(pack->items[i], pack->amounts[i], false);
            ui::ItemProp::Spawn(pack->items[i], pack->amounts[i], *p, true);
        }
    else engine::Log::Error(LOG, "no store pack named " + packName + "; the gift is empty");
    if (auto* s = skeleton.get()) {
        s->SetAnimation(0, "start", false);
        s->AddAnimation(0, "loop", true, 0);
    }
    // Saved with the pre-order's transaction id before the store forgets it: given once, never lost.
    IAPPurchaseRoad::Get().RecordGift(transactionId_);
    ui::PopOut(gameObject(), *p, [self = engine::Ref<PreorderUI>(this)] {
        // Comes before the check of the panel, so the HUD returns even if the panel has died
        // meanwhile.
        ui::SetHudShown(true);
        auto* s = self.get();
        if (!s) return;
        if (auto* unlock = s->unlockPanel.get())
            for (size_t i = 0; i < unlock->childCount(); ++i) unlock->GetChild(i)->SetActive(false);
        engine::GameObject::Destroy(&s->gameObject());
    }, SCALE_SECONDS);
}

engine::GameObject* PreorderUI::BuildTemplate(engine::GameObject* parent) {
    auto* panel = ui::BuildPanel<PreorderUI>(parent, "PreorderUI");
    auto& go = panel->gameObject();
    // Far larger than the 800 by 800 popup, so that its image catches touches around it too.
    go.GetComponent<engine::RectTransform>()->SetSize({4000, 4000});
    go.AddComponent<engine::Image>();  // takes the presses over the island
    engine::GameObject& p = *panel->popup;
    p.AddComponent<engine::RectTransform>()->SetSize({800, 800});
    auto* skeleton = p.AddComponent<engine::SkeletonGraphic>();
    skeleton->skeleton = "PreorderGift";
    panel->skeleton = skeleton;
    auto* unlock = engine::GameObject::Create("unlockPanel", &p);
    unlock->AddComponent<engine::RectTransform>();
    ui::AddChild<engine::Image>(*unlock, "giftIcon");
    panel->unlockPanel = unlock;
    return &go;
}

}  // namespace isle::shop
