// The gem sale and the energy sale.
#include "shop/sale_kinds.h"

#include "data/config/config_loader.h"
#include "data/config/config_source.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "shop/custom_pack.h"
#include "shop/iap_pack_controller.h"
#include "shop/player_classify_controller.h"
#include "world/map/map_manager.h"

namespace isle::shop {
namespace {
using frame::QenMessageType;
engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
int64_t Now() { return frame::TimeManager::UnixTimeNow(); }
const data::Pack* PackNamed(const std::string& name) {
    auto* catalogue = IAPPackController::Get();
    // Null stands both for a missing catalogue and for an unknown name.
    return catalogue ? catalogue->GetPackByName(name) : nullptr;
}
}  // namespace

void TimedSale::Initialize(std::function<void(BaseSalePopup*)> onNewSpawn) {
    onNewSpawn_ = std::move(onNewSpawn);
    auto& prefs = Prefs();
    const std::string name = prefs.GetString(key_);
    // The preferences hold the running sale: the pack's name under key_ and its start time under
    // the stamp key. No name means that no sale was running.
    if (name.empty()) return;
    int stamp = prefs.GetInt(StampKey(), 0);
    // A stamp counted from 2000-01-01 by an old version.
    if (stamp > frame::Utils::TIME_DIFFERENT_24 && stamp < frame::Utils::TIME_DIFFERENT) {
        stamp += frame::Utils::TIME_DIFFERENT;
        prefs.SetInt(StampKey(), stamp);
    }
    const data::Pack* pack = PackNamed(name);
    if (!pack) {
        engine::Log::Error(SaleCollectionPanel::LOG, "No pack name " + name + " found");
        // Called before the return, so a derived sale can note the failure; SaleEnergy relies on
        // this to skip the rest of its own setup.
        OnMissingPack();
        return;
    }
    // A sale started at 1000 with a life time of 7200 is still on at 8199 and over at 8200.
    if (Now() - stamp >= pack->lifeTime) {
        prefs.SetString(key_, "");
        prefs.SetInt(StampKey(), 0);
        prefs.SetInt(ShowStampKey(), 0);
        gameObject().SetActive(false);
        return;
    }
    activePack_ = pack;
}

bool TimedSale::IsActive() const { return !Prefs().GetString(key_).empty() && GetTimeLeftInSecond() > 0; }

int TimedSale::GetTimeLeftInSecond() const {
    // Without a pack the time left is 0, so IsActive is false even if a name is still stored.
    if (!activePack_) return 0;
    // Not limited to 0: a start of 1000, a life time of 3600 and a clock at 5000 give -400, which
    // IsActive treats as ended.
    return static_cast<int>(activePack_->lifeTime + Prefs().GetInt(StampKey(), 0) - Now());
}

void TimedSale::Hide() {
    // The state is cleared now and the message follows a frame later, so its receivers already see
    // the sale as over.
    activePack_ = nullptr;
    Prefs().SetString(key_, "");
    Prefs().SetInt(StampKey(), 0);
    Prefs().SetInt(ShowStampKey(), 0);
    OnNextFrame([] { SendBus(QenMessageType::OnSaleDeactivate); });
}

void TimedSale::Start(const data::Pack& pack, bool clearShowStamp) {
    // Keeps the address, so the caller must pass a pack that lasts, such as one from the
    // catalogue, and not a temporary copy.
    activePack_ = &pack;
    Prefs().SetString(key_, pack.name);
    Prefs().SetInt(StampKey(), static_cast<int>(Now()));
    if (clearShowStamp) Prefs().SetInt(ShowStampKey(), 0);
}

void TimedSale::OnEnable() {
    // The pack is found through the stored name, so Start must run before the page is switched on.
    activePack_ = PackNamed(Prefs().GetString(key_));
    if (!activePack_) {
        gameObject().SetActive(false);
        OnNextFrame([] { SendBus(QenMessageType::OnSaleDeactivate); });
        return;
    }
    Prefs().SetInt(ShowStampKey(), static_cast<int>(Now()));
    if (auto* t = textSale.get()) t->SetText(SaleText(activePack_->sale));
    size_t side = 0;
    for (size_t i = 0; i < activePack_->items.size() && i < activePack_->amounts.size(); ++i) {
        const std::string& item = activePack_->items[i];
        // The main item can stand anywhere in the list and does not use up a side cell. Main, A
        // and B with 3 side cells put A in cell 0 and B in cell 1, and cell 2 is hidden below.
        if (item == mainItem_) {
            if (auto* cell = mainElement.get()) cell->Show(item, activePack_->amounts[i]);
        } else if (side < sideElements.size()) {
            if (auto* cell = sideElements[side].get()) cell->Show(item, activePack_->amounts[i]);
            ++side;
        } else {
            engine::Log::Error(SaleCollectionPanel::LOG, activePack_->name + " has more items than its page has cells");
        }
    }
    for (; side < sideElements.size(); ++side)
        if (auto* cell = sideElements[side].get()) cell->Hide();
    if (auto* buy = buttonBuy.get())
        if (auto* pack = buy->gameObject().GetComponent<CustomPack>()) pack->SetupPack(activePack_->name);
}

bool SaleGem::CheckActivate() {
    // A running sale is not started over, so its clock is not extended.
    if (IsActive()) return false;
    const data::Pack* pack = ActivePack();
    // A pack already set on the page goes before the one chosen by the player's class. Without the
    // classifier, level 0 is used.
    if (!pack) {
        auto* classes = PlayerClassifyController::Get();
        const std::string name = PACK_IAP_TYPE_NAME_PREFIX + std::to_string(classes ? classes->GetPlayerClassifyLevel() : 0);
        pack = PackNamed(name);
        if (!pack) {
            engine::Log::Error(SaleCollectionPanel::LOG, "No pack name " + name + " found; no gem sale");
            return false;
        }
    }
    // Start comes before SetActive, because OnEnable switches the page off again if it finds no
    // stored pack.
    Start(*pack, true);
    gameObject().SetActive(true);
    SendBus(QenMessageType::OnSaleActivate);
    return true;
}

void SaleEnergy::Initialize(std::function<void(BaseSalePopup*)> onNewSpawn) {
    TimedSale::Initialize(std::move(onNewSpawn));
    // With its stored pack missing, the sale neither listens for quests nor loads its entries.
    if (missing_) return;
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) {
        bus->AddSubscriber(QenMessageType::OnCompleteQuest, this);
        if (auto* map = world::MapManager::Instance())
            map->SubscribeOnDestroy([alive = engine::Ref<engine::Component>(this), self = static_cast<frame::IMessageHandle*>(this)] {
                if (!alive) return;
                if (auto* b = frame::ManagerContainer::GetManager<frame::MessageManager>())
                    b->RemoveSubscriber(QenMessageType::OnCompleteQuest, self);
            });
    }
    // Emptied first, so a repeated Initialize does not hold the same rows twice.
    saleConfigs.clear();
    auto rows = data::GetConfigData<data::SaleConfig>(data::ConfigSource::FromCloudService(), "ConfigSale");
    if (rows)
        for (auto& row : *rows)
            if (std::find(packNames.begin(), packNames.end(), row.salePackName) != packNames.end()) saleConfigs.push_back(row);
}

void SaleEnergy::OnMissingPack() {
    missing_ = true;
    gameObject().SetActive(false);
}

void SaleEnergy::Handle(const frame::Message& message) {
    // A quest completed during a running sale does not replace that sale.
    if (message.type != QenMessageType::OnCompleteQuest || IsActive()) return;
    const std::string* quest = message.Get<std::string>(0);
    if (!quest) return;
    for (const auto& config : saleConfigs) {
        // The first entry for the quest decides: the search ends there, even when its pack is not
        // found.
        if (config.questId != *quest) continue;
        const data::Pack* pack = PackNamed(config.salePackName);
        if (!pack) {
            engine::Log::Error(SaleCollectionPanel::LOG, "No pack name " + config.salePackName + " found");
            return;
        }
        // The sale is stored before the callback and the message go out, so both find it already
        // active.
        Start(*pack, false);
        if (onNewSpawn_) onNewSpawn_(this);
        SendBus(QenMessageType::OnSaleActivate);
        gameObject().SetActive(true);
        return;
    }
}

}  // namespace isle::shop
