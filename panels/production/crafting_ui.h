// The crafting panel of a crafting building: the list of tools the building makes, the details of the
// selected one, the queue slots, a drag out of the list onto the queue to craft, time cuts by a rewarded
// ad or clock items, and stepping to the next or previous crafting building.
//
// Index: list element and details · panel fields · entry points · drag and drop · queueing · time cuts
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui_list_view.h"
#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "panels/panel_links.h"
#include "panels/production/slot_crafting.h"

namespace isle::panels {

// ---- list element and details ----
class ToolUI : public engine::Component,
               public frame::IMessageHandle,
               public engine::IBeginDragHandler,
               public engine::IDragHandler,
               public engine::IEndDragHandler {
public:
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> select;
    std::string grayMat = "gray";
    std::function<void(ToolUI*)> onClick;
    std::function<void(const engine::PointerEventData&)> onBeginDrag;
    std::function<void(ToolUI*, const engine::PointerEventData&)> onDrag;
    std::function<void(const engine::PointerEventData&)> onEndDrag;
    std::string ID;

    void Init(const std::string& id, std::function<void(ToolUI*)> click,
              std::function<void(const engine::PointerEventData&)> beginDrag,
              std::function<void(ToolUI*, const engine::PointerEventData&)> drag,
              std::function<void(const engine::PointerEventData&)> endDrag);
    void ChangeInventory();
    bool IsLevelPlayerEnough() const;
    void SetSelectionActive(bool on) const;
    void OnClick() { if (onClick) onClick(this); }
    void OnBeginDrag(const engine::PointerEventData& e) override { if (onBeginDrag) onBeginDrag(e); }
    void OnDrag(const engine::PointerEventData& e) override { if (onDrag) onDrag(this, e); }
    void OnEndDrag(const engine::PointerEventData& e) override { if (onEndDrag) onEndDrag(e); }

    void Handle(const frame::Message& m) override;
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ToolUI>(*this); }
};

class MaterialUI : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> countText;
    std::string id;
    // Crafting closes the crafting panel on a find; salvage closes the salvage panel and sends gems to the shop.
    std::function<void()> closePanel;
    bool gemToShop = false;

    void Init(const std::string& itemId, int count);
    void Find();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<MaterialUI>(*this); }
};

class ToolDetails : public engine::Component {
public:
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::Text> nameText, timeText;
    std::vector<engine::Ref<MaterialUI>> materialUI;
    std::string ToolId;

    void Init(const std::string& id);
    void Reset();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ToolDetails>(*this); }
    static ToolDetails* Build(engine::GameObject* parent, std::function<void()> closePanel, bool gemToShop);
};

// Tool ids grouped by ascending unlock level, each level in the given order.
std::vector<std::string> GetSortedDataByUnlockLevel(const std::vector<std::string>& ids);
// The island's buildings of level above 0 and of that kind, and the one after (or before) `current`, wrapping.
std::string NeighbourBuilding(const std::string& current, BuildingKind kind, int step);
// Opens the neighbour through `init` and moves the camera to it over 1 s; nothing without one.
void StepToBuilding(const std::string& current, BuildingKind kind, int step,
                    const std::function<void(const std::string&)>& init);

// The drag image's frame: it follows the held pointer; on the release it hides and answers whether the
// pointer was over one of the drop zones. False while nothing is dragged.
bool TrackDragRelease(engine::Image* dragImage, engine::GameObject* zoneA, engine::GameObject* zoneB);
// A drop on the queue: `confirm` at once with a free slot among `slots`, else after collecting the finished
// entry in the highest slot; nothing when neither.
void QueueOnDrop(const std::vector<SlotCrafting*>& slots, const std::function<void()>& confirm);
// Whether a drop would queue anything: a free slot or a finished entry to collect first. A tool is not
// picked up from the list while none is, so a full queue takes no drag it would drop.
bool QueueCanTake(const std::vector<SlotCrafting*>& slots);

// ---- parts the crafting and salvage panels share ----
inline constexpr const char* REDUCE_TIME_AD = "reduce_time";
inline constexpr const char* HINT_CHECK = "CheckSpawnPassiveTutorial";

// Every requirement owned in full.
bool OwnsAll(const std::vector<data::CountObject>& requirements);
// The ad time-cut button: shown while the queue's first entry still runs and a video can show now;
// each time it ends up shown the offer is logged.
void ShowReduceTimeButton(const engine::Ref<engine::GameObject>& button,
                          const std::vector<std::shared_ptr<data::ToolState>>& queue);
// The ad button's label: the reduce_time reward in whole minutes.
std::string ReduceTimeLabel();
// The drag hint (passive tutorial 4) under the panel, once; nothing without the tutorial's hook.
void SpawnDragHint(engine::Component& panel, engine::Ref<engine::GameObject>& hint);
void DestroyDragHint(engine::Ref<engine::GameObject>& hint);
// `count` list elements named prefix0.. under `list`, one below the other from `top`.
void BuildToolElements(engine::GameObject* list, const std::string& prefix, int count, float top,
                       std::vector<engine::Ref<ToolUI>>& out);
// The missing-resources popup for a queue panel: on buy `craft` runs and the panel's gem sound plays,
// on appear the hint goes, on close it may come back.
template <class Panel>
void OfferMissing(Panel& panel, const std::vector<data::CountObject>& missing, std::function<void(Panel&)> craft) {
    auto& hud = PanelHudLinks::Get();
    if (missing.empty() || !hud.ResourceMissingMultipleInit) return;
    engine::Ref<Panel> self(&panel);
    hud.ResourceMissingMultipleInit(
        missing,
        [self, craft] {
            auto* p = self.get();
            if (!p) return;
            craft(*p);
            PanelFrameLinks::Get().Play(p->finishGemClip);
            SaveData();
        },
        [self] {
            if (auto* p = self.get()) {
                DestroyDragHint(p->passiveTutObject);
                p->CancelInvoke(HINT_CHECK);
            }
        },
        [self] {
            if (auto* p = self.get()) p->CheckSpawnPassiveTutorial();
        });
}

// ---- panel ----
class CraftingUI : public frame::BasePopup<CraftingUI>, public frame::IMessageHandle {
public:
    static constexpr int PASSIVE_TUT_DRAG = 4;
    static constexpr int MAX_SLOTS = 4;

    std::vector<engine::Ref<SlotCrafting>> slot;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Image> toolDrag;
    engine::Ref<ToolDetails> toolDetail;
    std::vector<engine::Ref<ToolUI>> toolElements;
    engine::Ref<engine::GameObject> slotCraftingHolder;
    std::string appearClip = "popup_appear", craftingClip = "crafting", activeClip, finishGemClip = "finish_gem";
    engine::Ref<engine::GameObject> center, slotCraftZone;
    engine::Ref<engine::GameObject> btnReduceTime, arrowUp, arrowDown;
    engine::Ref<engine::Text> textReduceTime;
    engine::Ref<engine::GameObject> passiveTutObject;
    engine::Ref<engine::SnapScrollView> scrollView;
    std::string idBuilding;
    std::string currentToolDrag;
    int reduceTime = 0;
    int quantityTool = 0;
    float yThreshold = 50;
    float xThreshold = 75;
    engine::Vec2 startDragPosition;
    bool hasTriggered = false;

    // ---- entry points ----
    void Init(const std::string& buildingId, const std::string& idItem = "");
    void Close();
    static void CloseStatic();
    static CraftingUI* Existing();
    void Handle(const frame::Message& m) override;
    void RefreshSlotsAfterUnlock();
    void OnClickGoToNextHouse();
    void OnClickGoToPreviousHouse();
    void OnClickReduceTime();
    // A clock item of the clock list: one used, its reducedTime cut from the queue.
    void OnClickUseClockItem(const std::string& clockId);
    void OnClickTimeItem(const std::string&) {}

    int GetMaxVisibleSlots() const;
    std::vector<std::shared_ptr<data::ToolState>> Queue() const;
    void OnSelectionChanged(int index);
    void OnClickElement(ToolUI* element);
    void OnBeginDragElement(const engine::PointerEventData& e);
    void OnDragElement(ToolUI* element, const engine::PointerEventData& e);
    void OnEndDragElement(const engine::PointerEventData& e);
    SlotCrafting* GetSelectedSlot() const;
    void ConfirmCrafting();
    void CheckBtnReduceTimeActive();
    void CheckSpawnPassiveTutorial();
    // The cut loop over the running tool and those behind it; also the ad reward's.
    void RunCutLoop();
    void OnAdsReward();

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // The standard layout: body, four slots, drop zones, six list elements, details and the ad button.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void Craft(const std::shared_ptr<data::ToolState>& toolState);
    void ReduceTime(int seconds);
    void DestroyHint();
    void SortSlot();
    void ApplySlotCount();
    std::vector<SlotCrafting*> VisibleSlots() const;
    void GoTo(int step);
    int selectedIndex_ = 0;
};

}  // namespace isle::panels
