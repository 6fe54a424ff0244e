// Scroll views over rows: the Scroller (position in rows, drag, snapping, eased scrolls, selection), the
// recycling list view that binds a few cells made from a template to many entries, and the snapping
// scroll view over fixed elements.
//
// Index: Scroller · ListViewCell · RecyclingListView · SnapScrollView
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ease.h"
#include "engine/event.h"
#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

// ---- Scroller -----------------------------------------------------------------------------------

// Scroll position measured in rows: row i sits at the view's leading edge when the position is i.
// Moves are clamped to 0 … totalCount − 1. Animations run on real time (a paused game still scrolls).
class Scroller : public Clonable<Scroller> {
public:
    enum class Axis { Vertical, Horizontal };

    Axis scrollDirection = Axis::Vertical;
    float scrollSensitivity = 1;  // rows the view shows at once
    float cellPixels = 100;       // drag distance of one row, screen pixels
    bool draggable = true;
    bool snap = true;             // a released drag settles on the nearest row
    float snapDuration = 0.3f;

    // Own-row pins: a copy of the player's row held at the top or bottom edge while the row is off view.
    bool keepCell = false;
    int startCell = 0;
    int MyCell = -1;
    Ref<GameObject> keepCellUp;
    Ref<GameObject> keepCellDown;

    UiEvent<float> onValueChanged;   // the position moved
    UiEvent<int> onSelectionChanged; // a new row was selected (scroll start or snap)

    int totalCount() const { return totalCount_; }
    void SetTotalCount(int n);
    float position() const { return position_; }
    int selectedIndex() const { return selected_; }
    bool scrolling() const { return animating_; }
    bool dragging() const { return dragging_; }

    // Moves to `position` at once.
    void JumpTo(float position);
    // Eased move over `duration` real seconds (0: at once); selects the target row as the move starts
    // (after it, for a move at once).
    void ScrollTo(float position, float duration, Ease ease = Ease::OutCubic, std::function<void()> onComplete = {});
    // Selects a row and scrolls it into place (snapDuration, or at once); a change is reported only
    // when the row was not already selected.
    void Select(int index, bool immediate = false);

    void OnBeginDrag(const PointerEventData& e);
    void OnDrag(const PointerEventData& e);
    void OnEndDrag(const PointerEventData& e);

    void Update() override;
    void ReadFields(const nlohmann::json& f) override;

private:
    float Clamp(float p) const;
    void SetPosition(float p);
    void UpdateSelection(int index);
    void UpdatePins();

    int totalCount_ = 0;
    float position_ = 0;
    int selected_ = -1;
    bool dragging_ = false;
    bool animating_ = false;
    float from_ = 0, to_ = 0, duration_ = 0, elapsed_ = 0;
    Ease ease_ = Ease::OutCubic;
    std::function<void()> onComplete_;
};

// ---- ListViewCell -------------------------------------------------------------------------------

class RecyclingListView;

// A reusable row of a recycling list. Cells carry the data-typed hook through ListViewCellOf<T>.
class ListViewCell : public Component {
public:
    int index() const { return index_; }
    RecyclingListView* view() const { return view_.get(); }
    // Where the cell stands in the view: 0 at the leading edge, 1 at the trailing edge.
    virtual void UpdatePosition(float /*position*/) {}

private:
    friend class RecyclingListView;
    int index_ = -1;
    Ref<RecyclingListView> view_;
};

template <class T>
class ListViewCellOf : public ListViewCell {
public:
    // Called when the cell is (re)bound to an entry, never for entries out of view.
    virtual void UpdateContent(const T& item) = 0;
};

// ---- RecyclingListView --------------------------------------------------------------------------

// Shows many entries through a handful of cells. Cells are made from `cellTemplate` (an object, kept
// inactive) or the template key `cellTemplateKey`, under `cellContainer` (default: this object), and
// follow the Scroller on the same object (or `scroller`). The caller sets the scroller's totalCount.
class RecyclingListView : public Component {
public:
    Ref<GameObject> cellTemplate;
    std::string cellTemplateKey;
    Ref<GameObject> cellContainer;
    Ref<Scroller> scroller;
    float cellSize = 100;  // row pitch in the container's units

    template <class T>
    void UpdateContents(std::vector<T> items) {
        auto data = std::make_shared<std::vector<T>>(std::move(items));
        itemCount_ = static_cast<int>(data->size());
        bind_ = [data](ListViewCell& cell, int i) {
            if (auto* typed = dynamic_cast<ListViewCellOf<T>*>(&cell)) typed->UpdateContent((*data)[static_cast<size_t>(i)]);
            else Log::Error("RecyclingListView", cell.gameObject().name + " is not a cell of this list's entry type");
        };
        Refresh();
    }
    // Rebinds every visible cell (after a selection change or a data edit in place).
    void Refresh();
    // Moves the cells to a scroll position (the view follows its scroller by itself; derived views may
    // bind it again in Initialize, which is harmless).
    void UpdatePosition(float position);
    int itemCount() const { return itemCount_; }
    int selectedIndex() const;
    void SelectCell(int index);
    // Cells made so far, visible or not.
    std::vector<ListViewCell*> cells() const;
    Scroller* GetScroller() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Unsubscribe(); }
    void ReadFields(const nlohmann::json& f) override;

protected:
    // Hooks for derived views: the template cells are made from, and a one-time set-up before the first
    // layout.
    virtual GameObject* CellTemplate() const { return cellTemplate.get(); }
    virtual void Initialize() {}

private:
    bool initialized_ = false;
    void Layout(bool rebindAll);
    ListViewCell* MakeCell();

    int itemCount_ = 0;
    std::function<void(ListViewCell&, int)> bind_;
    std::vector<Ref<ListViewCell>> cells_;
    void Unsubscribe();
    Ref<Scroller> subscribed_;
    EventToken positionToken_ = 0, selectionToken_ = 0;
    bool templateBroken_ = false;
};

// ---- SnapScrollView -----------------------------------------------------------------------------

// A snapping list over elements the panel places itself: the view knows the count, the selected row and
// passes drags to its Scroller.
class SnapScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<Scroller> scroller;  // empty: the Scroller on this object
    UiEvent<int> onSelectionChanged;

    void UpdateData(int count);
    int cellCount() const { return count_; }
    int selectedIndex() const;
    // Scrolls the row into place; reports a change only when the row was not already selected.
    void SelectCell(int index, bool immediate = false);
    Scroller* GetScroller() const;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SnapScrollView>(); }

private:
    int count_ = 0;
    Ref<Scroller> subscribed_;
    EventToken selectionToken_ = 0;
};

}  // namespace isle::engine
