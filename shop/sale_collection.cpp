// The sale collection's popup, groups, pages, reward cells and HUD icon.
#include "shop/sale_collection.h"

#include <algorithm>
#include <climits>

#include "data/config/config_loader.h"
#include "data/config/config_source.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/animator.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "shop/custom_pack.h"
#include "shop/iap_pack_controller.h"
#include "shop/sale_kinds.h"
#include "shop/shop_links.h"
#include "shop/shop_panel.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"
#include "world/map/map_manager.h"

namespace isle::shop {
namespace {
using frame::QenMessageType;

engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
int64_t Now() { return frame::TimeManager::UnixTimeNow(); }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }

void Subscribe(frame::IMessageHandle* handle, std::initializer_list<QenMessageType> types) {
    if (auto* bus = Bus())
        for (auto t : types) bus->AddSubscriber(t, handle);
}
// The subscriptions end with the island scene.
void UnsubscribeAtUnload(engine::Component* owner, frame::IMessageHandle* handle, std::initializer_list<QenMessageType> types) {
    auto* map = world::MapManager::Instance();
    if (!map) return;
    std::vector<QenMessageType> list(types);
    // The reference tells whether the owner still exists when the scene ends; the raw handle
    // belongs to that owner and must not be used once the owner is gone.
    map->SubscribeOnDestroy([alive = engine::Ref<engine::Component>(owner), handle, list] {
        if (!alive) return;
        if (auto* bus = Bus())
            for (auto t : list) bus->RemoveSubscriber(t, handle);
    });
}

void PlayState(engine::GameObject& go, const std::string& state) {
    if (auto* animator = go.GetComponent<engine::Animator>()) animator->Play(state);
}
float ClipLength(engine::GameObject& go, const std::string& state) {
    // Gives 0 when the object has no animator or the animator lacks the state, so a page without
    // the clip changes with a wait of zero length.
    auto* animator = go.GetComponent<engine::Animator>();
    return animator && animator->HasState(state) ? animator->GetClipLength(state) : 0.0f;
}
}  // namespace

std::optional<data::SaleConfig> FindSaleConfig(const std::string& name) {
    static constexpr const char* KEY = "ConfigSale";
    auto rows = data::GetConfigData<data::SaleConfig>(data::ConfigSource::FromCloudService(), KEY);
    std::optional<data::SaleConfig> found;
    if (rows)
        for (auto& row : *rows)
            if (row.salePackName == name) found = row;
    return found;
}

// A sale of 50 gives "50%" with "More" on the line below.
std::string SaleText(int sale) { return std::to_string(sale) + "%\nMore"; }

void OnNextFrame(std::function<void()> fn) {
    if (auto* container = frame::ManagerContainer::Instance()) container->DelayInvoke(std::move(fn), 0, false, false);
}

void SendBus(QenMessageType type) {
    if (auto* bus = Bus()) bus->SendMessage(frame::Message(type));
}

// ---- cells -------------------------------------------------------------------------------------------

void SaleElement::Show(const std::string& id, int amount) {
    gameObject().SetActive(true);
    if (auto* t = textAmount.get()) t->SetText(std::to_string(amount));
    if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
        sprites->GetIconSprite(id, [image = icon](std::optional<engine::Sprite> sprite) {
            if (auto* i = image.get(); i && sprite) i->sprite = *sprite;
        });
}

void SaleElement::Hide() { gameObject().SetActive(false); }

void ShowCells(const std::vector<engine::Ref<SaleElement>>& cells, const data::Pack& pack) {
    // Items and amounts are matched by position, so an item without an amount does not count. With
    // 5 items, 4 amounts and 3 cells, shown is 4: the error is logged and the first 3 are filled.
    const size_t shown = std::min(pack.items.size(), pack.amounts.size());
    if (shown > cells.size())
        engine::Log::Error("SaleElement", pack.name + " has " + std::to_string(shown) + " items for " +
                                              std::to_string(cells.size()) + " cells; the rest are not shown");
    for (size_t i = 0; i < cells.size(); ++i)
        if (auto* cell = cells[i].get()) i < shown ? cell->Show(pack.items[i], pack.amounts[i]) : cell->Hide();
}

// ---- page --------------------------------------------------------------------------------------------

void SalePack::Initialize(const std::string& groupID, int groupLifeTime) {
    // Set before the first return, so a page without a pack id still knows its group's life time.
    lifeTime = groupLifeTime;
    if (packID.empty()) return;
    // The id is changed in place, so this must run once for a page: group "A" and page "B" give
    // "A_B", and a second run would give "A_A_B". The purchase key and the catalogue both use the
    // long name, so the prefix has to come before the two lookups below.
    packID = groupID + "_" + packID;
    if (IsPackPurchased()) {
        gameObject().SetActive(false);
        return;
    }
    auto* catalogue = IAPPackController::Get();
    activePack = catalogue ? catalogue->GetPackByName(packID) : nullptr;
    if (!activePack) engine::Log::Error(SaleCollectionPanel::LOG, "No pack name " + packID + " found");
    if (auto* buy = buttonBuy.get())
        if (auto* pack = buy->gameObject().GetComponent<CustomPack>()) pack->packName = packID;
}

bool SalePack::IsPackPurchased() const {
    // A page of a timed sale kind drops out while its sale is not running.
    if (auto* sale = gameObject().GetComponent<BaseSalePopup>()) return !sale->IsActive();
    // A missing key and a key reset to 0 both mean that the page is for sale; 1 means bought.
    return Prefs().GetInt(SaleCollectionPanel::PURCHASED_PREFIX + packID, 0) == 1;
}

void SalePack::LogClickBuy() {
    if (auto& log = ShopLinks::Get().LogSaleGem) log("SaleGemQuest", "click_buy");
}

void SalePack::HideAfterBuy() {
    // The mark is written before Hide sends its message, so the panel already counts this page as
    // bought when it looks for the next one.
    Prefs().SetInt(SaleCollectionPanel::PURCHASED_PREFIX + packID, 1);
    if (auto& log = ShopLinks::Get().LogSaleGemBuySuccess) log("SaleGemQuest", packID);
    // With no active pack, a second OnBuyIAP for the same id passes this page by, and a later
    // OnEnable leaves the buy button off.
    activePack = nullptr;
    // A bought page that stays on screen (no later page to move to) no longer sells.
    if (auto* buy = buttonBuy.get()) buy->SetInteractable(false);
    Hide();
}

// Does not switch the page off itself. The panel hears the message and either moves on to a later
// page or closes, and the old page goes with that move.
void SalePack::Hide() {
    OnNextFrame([] { SendBus(QenMessageType::OnSaleDeactivate); });
}

void SalePack::OnEnable() {
    if (gameObject().GetComponent<BaseSalePopup>()) return;  // the sale kind shows its own pack
    if (auto* buy = buttonBuy.get()) buy->SetInteractable(activePack != nullptr);
    if (!activePack) return;
    if (auto* t = textSale.get()) t->SetText(SaleText(activePack->sale));
    ShowCells(sideElements, *activePack);
    if (auto* buy = buttonBuy.get())
        if (auto* pack = buy->gameObject().GetComponent<CustomPack>()) pack->SetupPack(packID);
    // An earlier countdown is stopped first, otherwise two of them would write to the same label.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

void SalePack::OnDisable() { countDown_ = 0; }

engine::Task SalePack::CountDown() {
    // The time left is worked out once and then counted down second by second. With a life time of
    // 3600, a rotation stamp of 1000 and the clock at 1600, it starts at 3000. If the time is
    // already up, the label is left alone.
    int64_t t = lifeTime + Prefs().GetInt(SaleCollectionPanel::ROTATION_KEY, -1) - Now();
    while (t > 0) {
        if (auto* label = textCountDown.get()) label->SetText(frame::Utils::FormatTimeSecond(t));
        co_await engine::WaitRealtime{1};
        --t;
    }
}

// ---- group -------------------------------------------------------------------------------------------

void SalePackGroup::Initialize() {
    config = FindSaleConfig(groupPackID);
    // Without an entry the pages are not initialized either. The group's other methods that need
    // the entry test config for themselves, so the group counts as inactive with 0 seconds left.
    if (!config) {
        engine::Log::Error(SaleCollectionPanel::LOG, "no ConfigSale entry for the sale group " + groupPackID +
                                                         "; the group stays inactive");
        return;
    }
    // Pages are prepared even while the quest is still open, so the unlock later needs no more
    // than a message.
    for (auto& page : packs)
        if (page) page->Initialize(groupPackID, config->lifeTime);
    // A group that is already unlocked has nothing to wait for and does not subscribe. This
    // message goes out before the panel itself subscribes, as the panel initializes its groups
    // first.
    if (data::DataWrapperQuest::IsQuestCompleted(config->questId)) {
        SendBus(QenMessageType::OnSaleActivate);
        return;
    }
    Subscribe(this, {QenMessageType::OnCompleteQuest});
    UnsubscribeAtUnload(this, this, {QenMessageType::OnCompleteQuest});
}

bool SalePackGroup::IsActive() const {
    if (!config || !data::DataWrapperQuest::IsQuestCompleted(config->questId)) return false;
    // One page left to buy keeps the group active. The life time is not part of this test; its end
    // is handled by RotatePackIfNeeded.
    return std::any_of(packs.begin(), packs.end(), [](const engine::Ref<SalePack>& p) { return p && !p->IsPackPurchased(); });
}

int SalePackGroup::GetTimeLeftInSeconds() const {
    if (!config) return 0;
    // Groups count from the one shared rotation stamp, each with its own life time. With a stamp
    // of 1000, a life time of 3600 and the clock at 5000 the result is -400, which is returned as
    // 0.
    const int64_t left = Prefs().GetInt(SaleCollectionPanel::ROTATION_KEY, -1) + config->lifeTime - Now();
    return static_cast<int>(std::max<int64_t>(0, left));
}

void SalePackGroup::ResetGroup() {
    for (auto& page : packs)
        if (page) Prefs().SetInt(SaleCollectionPanel::PURCHASED_PREFIX + page->packID, 0);
}

void SalePackGroup::Handle(const frame::Message& message) {
    if (message.type != QenMessageType::OnCompleteQuest || !config) return;
    // The message carries the quest id as its first value; a message without one is ignored.
    const std::string* quest = message.Get<std::string>(0);
    if (quest && *quest == config->questId) SendBus(QenMessageType::OnSaleActivate);
}

// ---- panel -------------------------------------------------------------------------------------------

void SaleCollectionPanel::Initialize() {
    // Groups come first: the rotation below needs their entries for the life time and their pages'
    // long ids for the reset.
    for (auto& group : salePackGroups)
        if (group) group->Initialize();
    // The sale kinds start at the collection's creation: stale stamps mended, expired sales cleared.
    for (auto& group : salePackGroups)
        if (group)
            for (auto& page : group->packs)
                if (auto* sale = page ? page->gameObject().GetComponent<BaseSalePopup>() : nullptr) sale->Initialize({});
    // The stored index must be loaded before the rotation test, which judges the life time of the
    // current group.
    LoadCurrentGroup();
    // A rotation changes the index and the stored values but not which group object is switched
    // on; LoadCurrentGroup does that when Show runs.
    RotatePackIfNeeded();
    Subscribe(this, {QenMessageType::OnSaleActivate, QenMessageType::OnSaleDeactivate, QenMessageType::OnBuyIAP});
    // This list must match the one above, or a subscription would outlast the scene.
    UnsubscribeAtUnload(this, this, {QenMessageType::OnSaleActivate, QenMessageType::OnSaleDeactivate, QenMessageType::OnBuyIAP});
    auto& rt = engine::Runtime::Current();
    // Removing the key on pause lets CanShowPopup offer the popup again when the player comes
    // back. The lambda touches the preferences and not the panel.
    paused_ = engine::ScopedSubscription<bool>(rt.applicationPaused, [](bool paused) {
        if (paused) Prefs().DeleteKey(SALE_SHOW_KEY);
    });
    quitting_ = engine::ScopedSubscription<>(rt.applicationQuitting, [] { Prefs().DeleteKey(SALE_SHOW_KEY); });
}

SalePackGroup* SaleCollectionPanel::CurrentGroup() const {
    // Covers an empty group list as well, so callers must be ready for null.
    if (currentGroupIndex < 0 || currentGroupIndex >= static_cast<int>(salePackGroups.size())) return nullptr;
    return salePackGroups[currentGroupIndex].get();
}

std::vector<SalePack*> SaleCollectionPanel::CurrentPages() const {
    std::vector<SalePack*> pages;
    if (auto* group = CurrentGroup())
        for (auto& page : group->packs) pages.push_back(page.get());
    return pages;
}

void SaleCollectionPanel::LoadCurrentGroup() {
    currentGroupIndex = Prefs().GetInt(CURRENT_GROUP_KEY, 0);
    // A stored index can be too high for the present list: with 2 groups a stored 3 falls back to
    // 0.
    if (currentGroupIndex < 0 || currentGroupIndex >= static_cast<int>(salePackGroups.size())) currentGroupIndex = 0;
    for (size_t i = 0; i < salePackGroups.size(); ++i)
        if (auto* group = salePackGroups[i].get()) group->gameObject().SetActive(static_cast<int>(i) == currentGroupIndex);
}

void SaleCollectionPanel::RotatePackIfNeeded() {
    auto& prefs = Prefs();
    const int last = prefs.GetInt(ROTATION_KEY, -1);
    // -1 means that the clock was never started. The first run begins with group 0 and a full life
    // time.
    if (last == -1) {
        currentGroupIndex = 0;
        prefs.SetInt(CURRENT_GROUP_KEY, 0);
        prefs.SetInt(ROTATION_KEY, static_cast<int>(Now()));
        return;
    }
    SalePackGroup* current = CurrentGroup();
    // With a stamp of 1000 and a life time of 3600, nothing happens at 4599 and the group rotates
    // at 4600. A current group without an entry does not rotate.
    if (!current || !current->config || Now() - last < current->config->lifeTime) return;
    // Counted before the reset, because the reset puts bought pages back on offer and could raise
    // the count.
    const int active = GetTotalActiveSale();
    current->ResetGroup();
    // The index wraps: with 3 groups, 2 is followed by 0. With one active group or none, the same
    // group starts a new period.
    if (active > 1) currentGroupIndex = (currentGroupIndex + 1) % static_cast<int>(salePackGroups.size());
    prefs.SetInt(CURRENT_GROUP_KEY, currentGroupIndex);
    // The new period starts now and not at the end of the old one, so a player who was away for
    // several periods moves on by one group at most.
    prefs.SetInt(ROTATION_KEY, static_cast<int>(Now()));
}

int SaleCollectionPanel::GetTotalActiveSale() const {
    return static_cast<int>(std::count_if(salePackGroups.begin(), salePackGroups.end(),
                                          [](const engine::Ref<SalePackGroup>& g) { return g && g->IsActive(); }));
}

bool SaleCollectionPanel::HasActiveSale() const {
    auto* current = CurrentGroup();
    // An active group elsewhere is not enough; the current one must have something to sell, since
    // its pages are the ones the popup shows.
    return GetTotalActiveSale() > 0 && current && current->IsActive();
}

// The presence of the key counts, not its value. Show does not test it, so a click on the HUD icon
// can open the popup again in the same session.
bool SaleCollectionPanel::CanShowPopup() const { return !Prefs().HasKey(SALE_SHOW_KEY) && HasActiveSale(); }

int SaleCollectionPanel::GetNearestTimeOut() const {
    // INT_MAX stands for "no active group" and comes back as 0. Active groups with 500 and 1200
    // seconds left give 500, even if the nearer one is not the current group.
    int nearest = INT_MAX;
    for (auto& group : salePackGroups)
        if (group && group->IsActive()) nearest = std::min(nearest, group->GetTimeLeftInSeconds());
    return nearest == INT_MAX ? 0 : nearest;
}

void SaleCollectionPanel::Show() {
    if (gameObject().activeSelf() || !HasActiveSale()) return;
    if (!Prefs().HasKey(SALE_SHOW_KEY)) Prefs().SetInt(SALE_SHOW_KEY, 1);
    // Takes over the index that a rotation may have stored and switches on that group's object
    // before its pages are touched.
    LoadCurrentGroup();
    HidePages();
    if (auto* p = popup.get()) ui::PopInOverHud(gameObject(), *p);
    else gameObject().SetActive(true);
    StopAllCoroutines();
    // The stopped coroutines include any page move, so the old id must not be kept.
    move_ = 0;
    if (GetTotalActiveSale() > 0) ShowFirstPageInstantly();
    // Has to follow the choice of the first page, as the buttons are set by comparison with
    // currentPanelIndex.
    UpdateNavigation();
    if (auto& log = ShopLinks::Get().LogShowIAPPopup) log("sale_collection");
}

void SaleCollectionPanel::ShowKind(const std::function<bool(SalePack&)>& carries, std::function<void()> onClose) {
    if (gameObject().activeSelf() || GetTotalActiveSale() == 0) return;
    HidePages();
    if (auto* p = popup.get()) ui::PopIn(gameObject(), *p);
    else gameObject().SetActive(true);
    StopAllCoroutines();
    move_ = 0;
    const auto pages = CurrentPages();
    if (std::any_of(pages.begin(), pages.end(), [&](SalePack* p) { return p && carries(*p); })) ShowFirstPageInstantly();
    // Callbacks are collected here and run once, when OnClickClose finishes.
    if (onClose) onClose_.push_back(std::move(onClose));
}

// Pages stay hidden while the panel opens: only the page shown reads its pack.
void SaleCollectionPanel::HidePages() {
    for (SalePack* page : CurrentPages())
        if (page) page->gameObject().SetActive(false);
}

void SaleCollectionPanel::ShowFirstPageInstantly() {
    const auto pages = CurrentPages();
    // Looks for the first page not yet bought: with pages 0 and 1 bought it is 2. If none is left,
    // the panel closes instead of staying open and empty.
    int first = -1;
    for (size_t i = 0; i < pages.size() && first < 0; ++i)
        if (pages[i] && !pages[i]->IsPackPurchased()) first = static_cast<int>(i);
    if (first < 0) {
        OnClickClose();
        return;
    }
    currentPanelIndex = first;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->gameObject().SetActive(static_cast<int>(i) == first);
    // Goes straight to the idle state, so the first page does not play the appear clip.
    PlayState(pages[first]->gameObject(), "SaleIdle");
}

void SaleCollectionPanel::UpdateNavigation() {
    const auto pages = CurrentPages();
    bool before = false, after = false;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Bought pages do not count for either direction. With page 0 bought and page 1 shown out
        // of three, "previous" is off and "next" is on if page 2 is for sale.
        if (!pages[i] || pages[i]->IsPackPurchased()) continue;
        before |= static_cast<int>(i) < currentPanelIndex;
        after |= static_cast<int>(i) > currentPanelIndex;
    }
    if (auto* b = buttonPrevious.get()) b->SetInteractable(before);
    if (auto* b = buttonNext.get()) b->SetInteractable(after);
}

void SaleCollectionPanel::NextPack() {
    if (!gameObject().activeInHierarchy()) return;  // a closed panel shows its first page when it opens
    const auto pages = CurrentPages();
    // The search does not wrap round, so on the last page for sale nothing moves. An index of -1
    // makes it start at 0.
    for (size_t i = static_cast<size_t>(std::max(0, currentPanelIndex + 1)); i < pages.size(); ++i)
        if (pages[i] && !pages[i]->IsPackPurchased()) {
            // The member takes the new index before the move starts: MovePage gets the old one as
            // its argument and reads the new one from the member.
            const int old = std::exchange(currentPanelIndex, static_cast<int>(i));
            StopCoroutine(move_);
            move_ = StartCoroutine(MovePage(old));
            return;
        }
}

void SaleCollectionPanel::PreviousPack() {
    if (!gameObject().activeInHierarchy()) return;
    const auto pages = CurrentPages();
    // The limit handles an index left over from a longer group: with 3 pages and an index of 5 the
    // search starts at 2.
    for (int i = std::min(currentPanelIndex, static_cast<int>(pages.size())) - 1; i >= 0; --i)
        if (pages[i] && !pages[i]->IsPackPurchased()) {
            const int old = std::exchange(currentPanelIndex, i);
            StopCoroutine(move_);
            move_ = StartCoroutine(MovePage(old));
            return;
        }
}

engine::Task SaleCollectionPanel::MovePage(int oldIndex) {
    auto pages = CurrentPages();
    if (oldIndex >= 0 && oldIndex < static_cast<int>(pages.size()) && pages[oldIndex]) {
        // The page is held by a reference across the wait, so its destruction in the meantime is
        // noticed before it is switched off.
        engine::Ref<SalePack> old(pages[oldIndex]);
        PlayState(old->gameObject(), disaapearClip);
        co_await engine::WaitSeconds{ClipLength(old->gameObject(), disaapearClip)};
        if (old) old->gameObject().SetActive(false);
    }
    // Read again after the wait, as the plain pointers taken before it may be out of date.
    pages = CurrentPages();
    if (currentPanelIndex >= 0 && currentPanelIndex < static_cast<int>(pages.size()) && pages[currentPanelIndex]) {
        pages[currentPanelIndex]->gameObject().SetActive(true);
        PlayState(pages[currentPanelIndex]->gameObject(), appearClip);
    }
    move_ = 0;
    // The buttons change at the end of the move, not at the click.
    UpdateNavigation();
}

void SaleCollectionPanel::ActivatePopup(int index) {
    if (index == currentPanelIndex) return;
    const int old = std::exchange(currentPanelIndex, index);
    const auto pages = CurrentPages();
    engine::Ref<SaleCollectionPanel> self(this);
    if (old >= 0 && old < static_cast<int>(pages.size()) && pages[old]) {
        engine::Ref<SalePack> page(pages[old]);
        PlayState(page->gameObject(), disaapearClip);
        // The lambda captures nothing and gets its values as arguments. Arguments are copied into
        // the coroutine's frame, while captures would die with the temporary lambda at the first
        // wait.
        StartCoroutine([](engine::Ref<SaleCollectionPanel> self, engine::Ref<SalePack> page, int old, float wait) -> engine::Task {
            co_await engine::WaitRealtime{wait};
            // The index is checked again because the player may have come back during the clip:
            // after 0, 1, 0 the wait for page 0 must not hide it.
            if (self && page && self->currentPanelIndex != old) page->gameObject().SetActive(false);
        }(self, page, old, ClipLength(page->gameObject(), disaapearClip)));
    }
    StartCoroutine([](engine::Ref<SaleCollectionPanel> self, int index) -> engine::Task {
        co_await engine::NextFrame{};
        if (!self) co_return;
        const auto pages = self->CurrentPages();
        if (index < 0 || index >= static_cast<int>(pages.size()) || !pages[index]) co_return;
        pages[index]->gameObject().SetActive(true);
        PlayState(pages[index]->gameObject(), self->appearClip);
    }(self, index));
}

void SaleCollectionPanel::OnClickClose() {
    auto finish = [self = engine::Ref<SaleCollectionPanel>(this)] {
        if (!self) return;
        self->gameObject().SetActive(false);
        ui::SetHudShown(true);
        // The list is emptied before the calls, so a callback that opens the panel again can add
        // its own callback without disturbing this loop.
        auto callbacks = std::exchange(self->onClose_, {});
        for (auto& done : callbacks)
            if (done) done();
        // Tested a second time, because a callback may have destroyed the panel.
        if (self) self->StopAllCoroutines();
        SendBus(QenMessageType::OnClosePopup);
    };
    // The closing animation needs a visible panel. Otherwise the same steps run at once, so the
    // callbacks and the message are not lost.
    if (auto* p = popup.get(); p && gameObject().activeInHierarchy()) ui::PopOut(gameObject(), *p, finish);
    else finish();
}

void SaleCollectionPanel::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnBuyIAP) {
        // A page granted while it is on offer (a purchase the store held at the start) drops out as one
        // bought by its button does.
        const std::string* pack = message.Get<std::string>(0);
        for (SalePack* page : CurrentPages())
            if (pack && page && page->packID == *pack && page->activePack) page->HideAfterBuy();
        return;
    }
    if (message.type == QenMessageType::OnSaleDeactivate) {
        // NextPack does nothing on a closed panel, so a sale that ends in the background does not
        // open a page.
        if (HasActiveSale()) NextPack();
        else OnClickClose();
    } else if (message.type == QenMessageType::OnSaleActivate) {
        if (GetTotalActiveSale() == 0) OnClickClose();
    }
}


// ---- HUD icon ----------------------------------------------------------------------------------------

void SaleCollectionController::Awake() {
    ui::BindPart(gameObject(), "saleIcon", icon);
    ui::BindPart(gameObject(), "saleIcon/textCountDown", textCountDown);
    if (auto* button = icon ? icon->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(ui::OnPanel(this, &SaleCollectionController::OnClick));
    ui::SetShown(icon, false);
}

void SaleCollectionController::Start() { StartCoroutine(WaitForPanel()); }

engine::Task SaleCollectionController::WaitForPanel() {
    while (!SaleCollectionPanel::Instance()) co_await engine::WaitSeconds{PANEL_POLL_SECONDS};
    // Checked directly once, since messages sent before the subscription below were not heard.
    CheckIconActive();
    Subscribe(this, {QenMessageType::OnSaleActivate, QenMessageType::OnSaleDeactivate});
    // Lets OnDestroy skip the removal if the icon goes away while it is still waiting for the
    // panel.
    subscribed_ = true;
}

void SaleCollectionController::OnDestroy() {
    if (!subscribed_) return;
    if (auto* bus = Bus()) {
        bus->RemoveSubscriber(QenMessageType::OnSaleActivate, this);
        bus->RemoveSubscriber(QenMessageType::OnSaleDeactivate, this);
    }
}

void SaleCollectionController::CheckIconActive() {
    auto* panel = ExistingPopup<SaleCollectionPanel>();
    const bool shown = panel && panel->HasActiveSale();
    ui::SetShown(icon, shown);
    if (!shown) return;
    // Any sale message can lead here, so the running countdown is replaced rather than joined by a
    // second one.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown(panel->GetNearestTimeOut()));
}

engine::Task SaleCollectionController::CountDown(int from) {
    // From 10 the label runs from 9 to 0 and the check follows after 11 seconds, just past the
    // end. From 0 the loop is skipped and the wait is 2 seconds, which keeps a sale with no time
    // left from checking again without pause.
    const float recheck = from <= 0 ? 2.0f : static_cast<float>(from) + 1.0f;
    float waited = 0;
    for (int t = from - 1; t >= 0 && waited < recheck; --t) {
        if (auto* label = textCountDown.get()) label->SetText(frame::Utils::FormatTimeDay(t));
        co_await engine::WaitRealtime{1};
        waited += 1;
    }
    if (waited < recheck) co_await engine::WaitRealtime{recheck - waited};
    // Cleared before the check, which would otherwise stop the very coroutine that is running it.
    countDown_ = 0;
    CheckIconActive();
    if (!icon || !icon->activeSelf()) engine::Log::Info("SaleCollectionController", "Timeout, mark as no sale active");
}

void SaleCollectionController::OnClick() {
    auto* panel = ExistingPopup<SaleCollectionPanel>();
    // Asked again at the click, because the sale may have ended since the icon was last updated.
    if (panel && panel->HasActiveSale()) panel->Show();
}

// The type is not read: a start and an end both call for the same fresh check.
void SaleCollectionController::Handle(const frame::Message&) { CheckIconActive(); }

SaleCollectionController* SaleCollectionController::Find() {
    auto found = engine::Runtime::Current().FindAll<SaleCollectionController>();
    return found.empty() ? nullptr : found.front();
}

}  // namespace isle::shop
