// The two timed sale kinds on pages of the sale collection: the gem sale, started when the player lacks
// gems for a supply (its pack by spending class), and the energy sale, started by its configured quests.
// Each keeps its running sale in the preference store and runs for its pack's own life time.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "shop/sale_collection.h"

namespace isle::shop {

// What both kinds share: the stored sale under `key` and its page with the main currency `mainItem`.
class TimedSale : public BaseSalePopup {
public:
    engine::Ref<SaleElement> mainElement;
    std::vector<engine::Ref<SaleElement>> sideElements;
    engine::Ref<engine::Text> textSale;
    engine::Ref<engine::Button> buttonBuy;

    TimedSale(std::string key, std::string mainItem) : key_(std::move(key)), mainItem_(std::move(mainItem)) {}
    void Initialize(std::function<void(BaseSalePopup*)> onNewSpawn) override;
    bool IsActive() const override;
    int GetTimeLeftInSecond() const override;
    const data::Pack* ActivePack() const override { return activePack_; }
    void SetActivePack(const data::Pack* pack) override { activePack_ = pack; }
    void Hide() override;
    void OnEnable() override;

protected:
    // Stores `pack` as the sale started now.
    void Start(const data::Pack& pack, bool clearShowStamp);
    std::string StampKey() const { return key_ + "_timeStamp"; }
    std::string ShowStampKey() const { return key_ + "_showtimeStamp"; }
    // The stored sale is gone: hide the page (and, for the energy sale, stop).
    virtual void OnMissingPack() {}
    std::function<void(BaseSalePopup*)> onNewSpawn_;

private:
    std::string key_, mainItem_;
    const data::Pack* activePack_ = nullptr;
};

class SaleGem : public TimedSale {
public:
    static constexpr const char* PACK_IAP_TYPE_NAME_PREFIX = "sale_gem_t";
    SaleGem() : TimedSale("SaleGem", "ss_001") {}
    // Starts a gem sale unless one runs; true when it started one.
    bool CheckActivate();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SaleGem>(); }
};

class SaleEnergy : public TimedSale, public frame::IMessageHandle {
public:
    std::vector<std::string> packNames;  // the "ConfigSale" entries this sale may start
    std::vector<data::SaleConfig> saleConfigs;
    SaleEnergy() : TimedSale("SaleEnergy", "ss_000") {}
    void Initialize(std::function<void(BaseSalePopup*)> onNewSpawn) override;
    void Handle(const frame::Message& message) override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SaleEnergy>(); }

protected:
    void OnMissingPack() override;

private:
    bool missing_ = false;
};

}  // namespace isle::shop
