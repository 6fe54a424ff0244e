// The two currency shops: the gem shop lists store packs (each row a pack button, bought through the
// purchase road) and the coin shop lists coin packs that trade gems for coins at once. Both open over
// the HUD, scale their rows in one after another, count their counters up when the balance grows, and
// run every opener's callback once when they close.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::shop {

// The popup of type T if it has been made, without making it.
template <class T>
T* ExistingPopup() {
    auto& reg = frame::PopupRegistry::Get();
    auto it = reg.instances.find(typeid(T));
    return it == reg.instances.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

// What both shops share: opening, the row animation, the closing and the count-up of a counter.
template <class T>
class CurrencyShop : public frame::BasePopup<T>, public frame::IMessageHandle {
public:
    static constexpr float CLOSE_DELAY = 0.3f;
    static constexpr float COUNT_UP_DELAY = 1.0f;
    static constexpr float COUNT_UP_PER_UNIT = 0.1f;
    static constexpr float COUNT_UP_MAX = 3.0f;

    engine::Ref<engine::GameObject> gemIcon, basePack, popup;
    std::string openClip = "sfx_popup";
    engine::Ref<engine::Text> textGem;
    float delayBetweenAnimations = 0.05f;

    void OnClickClose();
    void OnEnable() override { Subscribe(true); }
    void OnDisable() override { Subscribe(false); }
    // Open now (false while there is none yet).
    static bool Active() {
        T* shop = ExistingPopup<T>();
        return shop && shop->gameObject().activeSelf();
    }

protected:
    bool OpenShop(std::function<void()> onclosePopup);
    // Counts the label up from what it shows to `current`, or writes a drop at once.
    void UpdateCounter(const engine::Ref<engine::Text>& label, int current);

private:
    void Subscribe(bool on);
    engine::Task RowAnimation(bool showing);
    engine::Task CountUp(engine::Ref<engine::Text> label, int origin, int difference);
    std::vector<std::function<void()>> onClose_;
    engine::TaskId rows_ = 0;
    engine::TaskId countUp_ = 0;
};

class ShopPanel : public CurrencyShop<ShopPanel> {
public:
    // The gem packs the shop's rows sell, top to bottom.
    static inline const std::vector<std::string> ROWS = {"gem_1", "gem_2", "gem_3", "gem_4", "gem_5", "gem_6"};

    void Show(std::function<void()> onclosePopup = {});
    void Handle(const frame::Message& message) override;
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

class ShopCoinPanel : public CurrencyShop<ShopCoinPanel> {
public:
    static inline const std::vector<std::string> ROWS = {"coin_1", "coin_2", "coin_3", "coin_4", "coin_5", "coin_6"};
    engine::Ref<engine::Text> textCoin;

    void Show(std::function<void()> onclosePopup = {});
    void Handle(const frame::Message& message) override;
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

// One row of the coin shop: gems for coins on the spot, or the gem shop when the gems fall short.
class CoinPack : public engine::Clonable<CoinPack> {
public:
    engine::Ref<engine::Text> coinText, priceText;
    std::string packName;
    bool hasGetData = false;
    int price = 0, coins = 0;
    std::string itemId;

    void OnEnable() override;
    void OnClickBuy();
};

}  // namespace isle::shop
