// The cooking panel of a cooking building: ingredients fed from the slots fill the energy bars; a full
// bar pays out the building's product and cools down for five minutes, skippable for free in its last
// half minute and earlier by a rewarded ad.
//
// Index: bar · ingredient slot · panel
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "data/save/map_object_states.h"
#include "engine/task.h"
#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "ui/storage/hold_to_repeat.h"

namespace isle::panels {

// Declares the parts of the cooking panel and the limits they share. CookingUI refers to the bars
// and slots by Ref and carries the rules of feeding and paying; SliderEnergy shows one saved row
// and its cooldown, and Slot turns pointer events into cook requests through the callback it was
// given. The saved BuildingState is the link between panel and bars, so Init has to run before a
// bar or the panel can be used.
inline constexpr int COOKING_MAX_ENERGY = 15;
// Both the single skip and the skip-all report their watched ad under this key.
inline constexpr const char* COOKING_AD = "cooking_time";
inline constexpr const char* COOKING_TUTORIAL_QUEST = "q_0_41";

// ---- bar ----
class SliderEnergy : public engine::Component {
public:
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Text> textCountDown, textSkip, textQuantity;
    engine::Ref<engine::GameObject> iconAds;
    engine::Ref<engine::Image> icon;
    // The energy on show; the saved value is in cookingStates, and Init copies it from there.
    int currentEnergy = 0;
    int timeRefresh = 5;  // minutes
    int targetEnergy = 0;

    // The bar's saved state: index `index` of the building's cookingStates.
    void Init(std::shared_ptr<data::BuildingState> building, size_t index, int maxCraftPerTurn);
    // Points into the shared building state, null before Init or for an index past the list. Fetch
    // it anew after the list may have grown, which can move its elements.
    data::CookingState* CookingState() const;
    // Animates the fill to origin / maxEnergy; a running animation is replaced (its completion dropped).
    void UpdateProgress(int origin, int maxEnergy, std::function<void()> completeAnimation);
    void SkipWithoutAds();
    void OnClickSkip();
    bool IsInCountdown() const;
    bool RequiresAdsToSkip() const;
    // Tells of the picture, not the saved energy: during the fill animation it can still be false
    // for a bar already saved as full.
    bool IsFullEnergy() const;
    int TimeComplete() const;
    int Remaining() const;
    bool Animating() const { return addEnergyAnimation_ != 0; }

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SliderEnergy>(*this); }

private:
    void ShowSkip();
    void StopCountdown();
    engine::Task CountDown();
    engine::Task FillAnimation(float end, std::function<void()> done);
    std::shared_ptr<data::BuildingState> building_;
    size_t index_ = 0;
    // For both ids 0 means that no task runs; the tasks reset them when they end.
    engine::TaskId countDown_ = 0;
    engine::TaskId addEnergyAnimation_ = 0;
};

// ---- ingredient slot ----
class Slot : public engine::Component,
             public engine::IPointerDownHandler,
             public engine::IPointerUpHandler,
             public engine::IPointerExitHandler {
public:
    engine::Ref<engine::Text> textQuantity;
    engine::Ref<engine::Image> icon;
    std::string grayMaterial = "gray";
    engine::Ref<engine::Image> buttonSell;
    std::string clickClip = "click";
    ui::HoldToRepeat hold;  // the exchange button's tap and hold
    std::function<void(Slot*)> clickCook;
    std::string id;

    void Init(const std::string& itemId, std::function<void(Slot*)> action);
    void UpdateText(int quantity);
    void OnClickCook();
    void OnTouchExchange();
    void OnReleaseExchange();
    void OnExitExchange();
    void OnPointerDown(const engine::PointerEventData&) override { OnTouchExchange(); }
    void OnPointerUp(const engine::PointerEventData&) override { OnReleaseExchange(); }
    void OnPointerExit(const engine::PointerEventData&) override { OnExitExchange(); }

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Slot>(*this); }
};

// ---- panel ----
class CookingUI : public frame::BasePopup<CookingUI>, public frame::IMessageHandle {
public:
    engine::Ref<engine::GameObject> popup;
    // A bar's place here is also its index in the building's cookingStates.
    std::vector<engine::Ref<SliderEnergy>> sliderEnergies;
    std::vector<engine::Ref<Slot>> listSlot;
    std::vector<engine::Ref<engine::Image>> listIcons;
    engine::Ref<engine::Image> iconReward;
    engine::Ref<engine::Text> textNameReward, textQuantityReward;
    engine::Ref<engine::GameObject> btnSkipAll;
    engine::Ref<engine::Text> textSkipAll;
    engine::Ref<engine::GameObject> iconAdsSkipAll;
    std::string activeClip;
    // Shared with the bars, so a change made here is seen by them without a new Init.
    std::shared_ptr<data::BuildingState> state;
    std::optional<data::BuildingData> buildingData;
    // Must stay equal to COOKING_MAX_ENERGY, which SliderEnergy::Init uses: at 20 here, a bar
    // saved with 16 would count as full and be emptied when the panel opens.
    int maxEnergy = COOKING_MAX_ENERGY;
    int maxCraftPerTurn = 1;
    // The last ingredient cooked, kept for AddEnergy, which passes it on to SpawnToTarget.
    std::string idItem;

    void Init(const std::string& buildingId);
    void Close();
    static CookingUI* Existing();
    void OnClickTutCook(size_t index, const std::string& idCraft);
    void OnClickSkipAll();
    void OnClickTimeItem(const std::string&) {}
    bool CanCook() const;
    int GetIndexSlider() const;
    void UpdateSkipAllButton();
    std::string Product() const;
    void Handle(const frame::Message& m) override;

    void OnEnable() override;
    void OnDisable() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void OnClickCook(Slot* slot, const std::string& product, bool sound);
    void AddEnergy(int index, int amount, Slot* slot, const std::string& product);
    void OnCompleteCooking(int index, const std::string& product);
    void CheckTutorialEnd();
    void RefreshProduct();
    bool AnyEnergy() const;
    engine::Task SkipAllRefresher();
    engine::TaskId updateSkipAllTask_ = 0;
    bool listensToQuest_ = false;
};

}  // namespace isle::panels
