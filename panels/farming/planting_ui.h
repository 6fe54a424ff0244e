// The planting overlay: a snapping seed list beside an empty plot; a seed dragged sideways out of it
// follows the finger and the plots it passes are planted (by the plots).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/task.h"
#include "engine/ui_list_view.h"
#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::panels {

// One seed tile. It decides nothing about a click or drag itself: these go to the callbacks that
// PlantingUI::Show passes to Init, and before that they are dropped.
class PlantElement : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    std::string id;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textAmount;
    engine::Ref<engine::GameObject> selection;
    // The materialKey given to the icon while the seed is locked; Init clears the key once the
    // level suffices.
    std::string grayMat = "gray";
    std::function<void(PlantElement*)> onClick;
    std::function<void(const engine::PointerEventData&)> onBeginDrag, onEndDrag;
    std::function<void(PlantElement*, const engine::PointerEventData&)> onDragCallback;

    void Init(std::function<void(PlantElement*)> click, std::function<void(const engine::PointerEventData&)> beginDrag,
              std::function<void(PlantElement*, const engine::PointerEventData&)> drag,
              std::function<void(const engine::PointerEventData&)> endDrag);
    bool IsLevelPlayerEnough() const;
    void SetSelectionActive(bool on) {
        if (auto* s = selection.get()) s->SetActive(on);
    }
    void OnClick() {
        if (onClick) onClick(this);
    }
    void OnBeginDrag(const engine::PointerEventData& e) override {
        if (onBeginDrag) onBeginDrag(e);
    }
    void OnDrag(const engine::PointerEventData& e) override {
        if (onDragCallback) onDragCallback(this, e);
    }
    void OnEndDrag(const engine::PointerEventData& e) override {
        if (onEndDrag) onEndDrag(e);
    }
};

// Card with a seed's name, harvest time and cost; a plant without a row counts as 0 for both
// numbers.
class PlantDetail : public engine::Component {
public:
    engine::Ref<engine::Text> textPlant, textTime, textCoin;
    void Show(const std::string& plantId);
};

class PlantingUI : public frame::BasePopup<PlantingUI> {
public:
    engine::Ref<engine::GameObject> background;
    // Follows the finger. Its visibility is what IsPlanting reports, so showing or hiding it
    // starts or ends planting.
    engine::Ref<engine::Image> plantImage;
    engine::Ref<engine::GameObject> popupSeed, arrowUp, arrowDown;
    engine::Ref<PlantDetail> popupDetail;
    // An index here is also the scroll view's cell index, so the two must keep the same order and
    // count.
    std::vector<engine::Ref<PlantElement>> plantElements;
    // The hint now on screen, if there is one; the next press destroys it.
    engine::Ref<engine::GameObject> passiveTutObject;
    engine::Ref<engine::SnapScrollView> scrollView;
    // Set by a pick, kept after the finger lifts and cleared in OnDisable; while it is set no
    // other seed can be picked.
    std::string CurrentPlantId;
    // Distances from startDragPosition that a drag must exceed: this one upright to scroll, the
    // next sideways to pick.
    float yThreshold = 50;
    float xThreshold = 150;
    engine::Vec2 startDragPosition;
    // Allows one pick per drag; OnBeginDragElement resets it.
    bool hasTriggered = false;

    void Show(engine::GameObject* farm, const std::string& idItem);
    bool IsPlanting() const;
    void OnClickClose();
    void OnSelectionChanged(int index);
    void OnClickPlantElement(PlantElement* seed);
    void OnBeginDragElement(const engine::PointerEventData& e);
    void OnDragElement(PlantElement* seed, const engine::PointerEventData& e);
    void OnEndDragElement(const engine::PointerEventData& e);
    void OnDragPlantElement(PlantElement* seed);
    void CheckSpawnPassiveTutorial();
    void Update() override;
    void OnDisable() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void HighlightOnly(PlantElement* seed);
    void PlaceSeeds();
    bool SeedShown(PlantElement* seed) const;
    void Finish();
    engine::Task CheckButtonUpDown();
    engine::Task DelayPassiveTutorial();
    // Zero until the first Show subscribes, so that later openings do not subscribe again.
    engine::EventToken selectionToken_ = 0;
    engine::EventToken scrollToken_ = 0;
};

// The planting tutorial holds the overlay open and allows only its seed until four plantings.
bool PlantTutorialGuard();

}  // namespace isle::panels
