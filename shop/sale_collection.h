// The sale collection: the HUD's popup of timed offers. Pages (one store pack each) are arranged in
// groups bound to "ConfigSale" entries; one group is current, all share one rotation clock, and the
// current group rotates when the popup is made after its life time. Bought pages drop out until their
// group is reset. The timed sale kinds (gem sale, energy sale) sit on pages as BaseSalePopup components.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config/config_records.h"
#include "data/config/config_shop_records.h"
#include "engine/event.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::shop {

class CustomPack;

// The "ConfigSale" entry named `name` (the last match wins); none when the table or the entry is missing.
std::optional<data::SaleConfig> FindSaleConfig(const std::string& name);
// The pack's sale percentage as the pages show it.
std::string SaleText(int sale);
// Runs `fn` on the next frame on the persistent host, so a page hidden meanwhile still reports.
void OnNextFrame(std::function<void()> fn);
// Sends a bus message without data.
void SendBus(frame::QenMessageType type);

// One reward cell.
class SaleElement : public engine::Clonable<SaleElement> {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textAmount;
    void Show(const std::string& id, int amount);
    void Hide();
};

// Fills `cells` with the pack's items in order and hides the cells left over.
void ShowCells(const std::vector<engine::Ref<SaleElement>>& cells, const data::Pack& pack);

// A timed sale kind on a page of the collection.
class BaseSalePopup : public engine::Component {
public:
    virtual void Initialize(std::function<void(BaseSalePopup*)> onNewSpawn) = 0;
    virtual bool IsActive() const = 0;
    virtual int GetTimeLeftInSecond() const = 0;
    virtual const data::Pack* ActivePack() const = 0;
    virtual void SetActivePack(const data::Pack* pack) = 0;
    virtual void Hide() = 0;
};

// One page: a pack with its reward cells, sale label and the group's countdown.
class SalePack : public engine::Component {
public:
    std::vector<engine::Ref<SaleElement>> sideElements;
    std::string packID;
    engine::Ref<engine::Text> textSale, textCountDown;
    engine::Ref<engine::Button> buttonBuy;
    const data::Pack* activePack = nullptr;
    int lifeTime = 0;

    void Initialize(const std::string& groupID, int groupLifeTime);
    bool IsPackPurchased() const;
    void LogClickBuy();
    void HideAfterBuy();
    void Hide();
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SalePack>(); }

private:
    engine::Task CountDown();
    engine::TaskId countDown_ = 0;
};

// One group of pages, locked until its quest completes.
class SalePackGroup : public engine::Component, public frame::IMessageHandle {
public:
    std::string groupPackID;
    std::vector<engine::Ref<SalePack>> packs;
    std::optional<data::SaleConfig> config;

    void Initialize();
    bool IsActive() const;
    int GetTimeLeftInSeconds() const;
    void ResetGroup();
    void Handle(const frame::Message& message) override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SalePackGroup>(); }
};

class SaleCollectionPanel : public frame::BasePopup<SaleCollectionPanel>, public frame::IMessageHandle {
public:
    static constexpr const char* SALE_SHOW_KEY = "SaleCollection_Show";
    static constexpr const char* CURRENT_GROUP_KEY = "CurrentGroupIndex";
    static constexpr const char* ROTATION_KEY = "LastRotationTime_Global";
    static constexpr const char* PURCHASED_PREFIX = "PackPurchased_";
    static constexpr const char* LOG = "SaleCollectionPanel";

    engine::Ref<engine::GameObject> popup;
    std::string disaapearClip = "SaleDisappear", appearClip = "SaleAppear";
    engine::Ref<engine::Button> buttonNext, buttonPrevious;
    std::vector<engine::Ref<SalePackGroup>> salePackGroups;
    int currentGroupIndex = 0;
    int currentPanelIndex = -1;

    void Initialize() override;
    void Show();
    bool CanShowPopup() const;
    bool HasActiveSale() const;
    int GetTotalActiveSale() const;
    int GetNearestTimeOut() const;
    template <class T>
    T* GetSale() const {
        for (SalePack* page : CurrentPages())
            if (auto* sale = page->gameObject().GetComponent<T>()) return sale;
        return nullptr;
    }
    template <class T>
    void Show(std::function<void()> onClose) {
        ShowKind([](SalePack& page) { return page.gameObject().GetComponent<T>() != nullptr; }, std::move(onClose));
    }
    void NextPack();
    void PreviousPack();
    void ActivatePopup(int index);
    void OnClickClose();
    void Handle(const frame::Message& message) override;

    SalePackGroup* CurrentGroup() const;
    std::vector<SalePack*> CurrentPages() const;
    // Each group bound to its entry, and the pages to their packs, as the shipped collection lays them out.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SaleCollectionPanel>(); }

private:
    void LoadCurrentGroup();
    void RotatePackIfNeeded();
    void ShowFirstPageInstantly();
    void HidePages();
    void UpdateNavigation();
    void ShowKind(const std::function<bool(SalePack&)>& carries, std::function<void()> onClose);
    engine::Task MovePage(int oldIndex);
    std::vector<std::function<void()>> onClose_;
    engine::TaskId move_ = 0;
    // A closed panel hears the pause and the quit too.
    engine::ScopedSubscription<bool> paused_;
    engine::ScopedSubscription<> quitting_;
};

// The HUD's sale icon with the time left of the nearest group.
class SaleCollectionController : public engine::Component, public frame::IMessageHandle {
public:
    static constexpr float PANEL_POLL_SECONDS = 0.3f;
    engine::Ref<engine::GameObject> icon;
    engine::Ref<engine::Text> textCountDown;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void CheckIconActive();
    void OnClick();
    void Handle(const frame::Message& message) override;
    static SaleCollectionController* Find();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SaleCollectionController>(); }

private:
    engine::Task WaitForPanel();
    engine::Task CountDown(int from);
    engine::TaskId countDown_ = 0;
    bool subscribed_ = false;
};

}  // namespace isle::shop
