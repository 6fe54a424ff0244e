// The salvage panel of building b_17: recipes queue like tools, and collecting a finished one draws a
// reward set from its resource row, granted through the reward popup with the recipe's experience.
//
// Index: slot · panel
#pragma once
#include <string>
#include <vector>

#include "panels/production/crafting_ui.h"

namespace isle::panels {

// The building EarnRewardOutside moves to and opens, whichever one the panel last showed.
inline constexpr const char* SALVAGE_BUILDING = "b_17";

// ---- slot ----
class SalvageSlotCrafting : public SlotCrafting {
public:
    SalvageSlotCrafting() {
        spendGroup = "SalvageSlotCrafting";
        closesPanelWhenShort = false;
    }
    void Harvest() override;
    void HarvestOnTut();
    static std::vector<data::CountObject> CalculateReward(const data::ResourceData& resourceData);

    // Names the concrete type, so a slot cloned through a base pointer keeps this class's Harvest
    // and ReadyIconId.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SalvageSlotCrafting>(*this); }
    static SalvageSlotCrafting* Build(engine::GameObject* parent, int index);

protected:
    std::string ReadyIconId() const override;

private:
    void Collect(const std::vector<data::CountObject>& reward, bool tutorial);
};

// ---- panel ----
class SalvageUI : public frame::BasePopup<SalvageUI>, public frame::IMessageHandle {
public:
    // Must not fall below DataWrapperTool::MAX_QUEUE: SortSlot shows one entry per slot, and any
    // beyond the last slot would be queued but invisible.
    static constexpr size_t SLOTS = 4;

    // Kept in queue order, with index 0 showing the front entry. A Ref may be empty, so loops test
    // each one before use.
    std::vector<engine::Ref<SalvageSlotCrafting>> slot;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Image> toolDrag;
    engine::Ref<ToolDetails> toolDetail;
    std::vector<engine::Ref<ToolUI>> toolElements;
    engine::Ref<engine::GameObject> slotCraftingHolder;
    engine::Ref<engine::GameObject> center, slotCraftZone;
    std::string finishGemClip = "finish_gem";
    engine::Ref<engine::GameObject> btnReduceTime;
    engine::Ref<engine::Text> textReduceTime;
    // Empty until the drag hint is spawned; while it is set, CheckSpawnPassiveTutorial does not
    // spawn another.
    engine::Ref<engine::GameObject> passiveTutObject;
    std::string idBuilding;
    // The recipe ConfirmCrafting will queue. A drag sets it, as does a tap made while the card is
    // open, and it keeps its value after the drop.
    std::string currentToolDrag;
    // Makes the next Close immediate, and is cleared by it. EarnRewardOutside sets it after
    // opening the panel itself.
    bool forceClose = false;

    void Init(const std::string& buildingId);
    void Close();
    static SalvageUI* Existing();
    void EarnReward(const std::vector<data::CountObject>& rewards);
    void EarnRewardOutside(const std::vector<data::CountObject>& rewards);
    void Handle(const frame::Message& m) override;
    void OnClickElement(ToolUI* element);
    void OnDragElement(ToolUI* element);
    void OnClickReduceTime();
    void OnAdsReward();
    void OnClickGoToNextHouse();
    void OnClickGoToPreviousHouse();
    void ConfirmCrafting();
    void CheckBtnReduceTimeActive();
    void CheckSpawnPassiveTutorial();
    std::vector<std::shared_ptr<data::ToolState>> Queue() const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void Craft();
    void SortSlot();
    void DestroyHint();
    std::vector<SlotCrafting*> Slots() const;
};

}  // namespace isle::panels
