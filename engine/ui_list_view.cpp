// Scroller motion and selection; binding recycled cells to the entries in view.
#include "engine/ui_list_view.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {

// ---- Scroller -----------------------------------------------------------------------------------

float Scroller::Clamp(float p) const {
    // Positions are row indices with fractions, from 0 to the last row. An empty list leaves 0 as
    // the only position.
    float hi = static_cast<float>(std::max(0, totalCount_ - 1));
    // Comparisons with NaN are false, so clamp would hand it straight back.
    if (std::isnan(p)) return 0;
    return std::clamp(p, 0.0f, hi);
}

void Scroller::SetPosition(float p) {
    p = Clamp(p);
    // Listeners hear real changes only; setting the same position again causes no new layout.
    if (p == position_) return;
    position_ = p;
    onValueChanged.Invoke(p);
}

void Scroller::SetTotalCount(int n) {
    if (n < 0) {
        Log::Error("Scroller", gameObject().Path() + ": totalCount " + std::to_string(n) + " is negative, using 0");
        n = 0;
    }
    totalCount_ = n;
    // A running scroll may be heading for a row that no longer exists, so its target is brought
    // into range as well as the position. Shrinking from 10 rows to 4 at position 9 moves to 3.
    if (animating_) to_ = Clamp(to_);
    SetPosition(position_);
}

void Scroller::UpdateSelection(int index) {
    if (index == selected_) return;
    selected_ = index;
    onSelectionChanged.Invoke(index);
}

// Cancels a running scroll, whose completion callback is dropped without being called. The
// selection becomes the nearest row, halves going up: 2.5 selects 3.
void Scroller::JumpTo(float p) {
    animating_ = false;
    onComplete_ = nullptr;
    SetPosition(p);
    UpdateSelection(static_cast<int>(std::lround(position_)));
}

void Scroller::ScrollTo(float p, float duration, Ease ease, std::function<void()> onComplete) {
    float target = Clamp(p);
    if (duration <= 0) {  // moved first, so listeners of the selection see the new rows
        animating_ = false;
        onComplete_ = nullptr;
        SetPosition(target);
        UpdateSelection(static_cast<int>(std::lround(target)));
        if (onComplete) onComplete();
        return;
    }
    // An animated scroll announces its selection at the start, before the rows move.
    UpdateSelection(static_cast<int>(std::lround(target)));
    // Read after the selection listeners have run, so a move made by one of them becomes the
    // starting point.
    from_ = position_;
    to_ = target;
    duration_ = duration;
    elapsed_ = 0;
    ease_ = ease;
    animating_ = true;
    onComplete_ = std::move(onComplete);
}

void Scroller::Select(int index, bool immediate) {
    // A row out of range is refused rather than clamped, unlike the positions given to ScrollTo.
    if (index < 0 || index >= totalCount_) {
        Log::Warn("Scroller", gameObject().Path() + ": cannot select row " + std::to_string(index) + " of " +
                                  std::to_string(totalCount_));
        return;
    }
    ScrollTo(static_cast<float>(index), immediate ? 0 : snapDuration);
}

void Scroller::OnBeginDrag(const PointerEventData&) {
    if (!draggable || !isActiveAndEnabled()) return;
    dragging_ = true;
    // The finger takes over from a running scroll, and that scroll's callback is discarded.
    animating_ = false;
    onComplete_ = nullptr;
}

void Scroller::OnDrag(const PointerEventData& e) {
    // Also guards the division below against a zero cell size.
    if (!dragging_ || cellPixels <= 0) return;
    // Dragging up (or left) brings later rows into view.
    float rows = scrollDirection == Axis::Vertical ? e.delta.y / cellPixels : -e.delta.x / cellPixels;
    // With cellPixels 100, a vertical delta of 50 moves half a row. The selection stays as it was
    // until the drag ends.
    SetPosition(position_ + rows);
}

void Scroller::OnEndDrag(const PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    // Settles on the nearest row and selects it: released at 2.4, it glides to row 2. Without
    // snap, position and selection stay as they are.
    if (snap) ScrollTo(std::round(position_), snapDuration);
}

void Scroller::Update() {
    if (animating_) {
        elapsed_ += Runtime::Current().time().unscaledDeltaTime;
        float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1;
        float e = EaseValue(ease_, t);
        if (t >= 1) {
            animating_ = false;
            // Lands on the target itself, free of rounding from the interpolation.
            SetPosition(to_);
            // Taken out and cleared before the call, so the callback can start another scroll with
            // its own completion.
            auto done = std::move(onComplete_);
            onComplete_ = nullptr;
            if (done) done();
        } else {
            SetPosition(from_ + (to_ - from_) * e);
        }
    }
    // Runs on idle frames too, because drags and jumps move the position outside the animation.
    UpdatePins();
}

void Scroller::UpdatePins() {
    if (!keepCell || MyCell == -1) return;
    GameObject* up = keepCellUp.get();
    GameObject* down = keepCellDown.get();
    // Example with MyCell 10 and startCell 0: the lower pin shows below position 5, the upper one
    // above 9, and neither in between, where the row itself is taken to be in view.
    float below = static_cast<float>(MyCell - startCell - 5);
    float above = static_cast<float>(MyCell - startCell - 1);
    bool showDown = position_ < below;
    bool showUp = !showDown && position_ > above;
    if (down) down->SetActive(showDown);
    if (up) up->SetActive(showUp);
}

void Scroller::ReadFields(const nlohmann::json& f) {
    // Begins as the name of the current direction, so a value that ReadField leaves untouched
    // passes the check and changes nothing.
    std::string dir = scrollDirection == Axis::Vertical ? "Vertical" : "Horizontal";
    ReadField(f, "scrollDirection", dir);
    if (dir == "Vertical") scrollDirection = Axis::Vertical;
    else if (dir == "Horizontal") scrollDirection = Axis::Horizontal;
    else throw FieldError("scrollDirection must be Vertical or Horizontal");
    ReadField(f, "scrollSensitivity", scrollSensitivity);
    ReadField(f, "cellPixels", cellPixels);
    ReadField(f, "draggable", draggable);
    ReadField(f, "snap", snap);
    ReadField(f, "snapDuration", snapDuration);
    ReadField(f, "keepCell", keepCell);
    ReadField(f, "startCell", startCell);
}

// ---- RecyclingListView --------------------------------------------------------------------------

Scroller* RecyclingListView::GetScroller() const {
    // An assigned scroller wins over one on the same object. The result may be null, which callers
    // have to handle.
    if (Scroller* s = scroller.get()) return s;
    return gameObject().GetComponent<Scroller>();
}

int RecyclingListView::selectedIndex() const {
    Scroller* s = GetScroller();
    return s ? s->selectedIndex() : -1;
}

void RecyclingListView::SelectCell(int index) {
    if (Scroller* s = GetScroller()) s->Select(index);
}

std::vector<ListViewCell*> RecyclingListView::cells() const {
    std::vector<ListViewCell*> out;
    for (auto& c : cells_)
        if (c) out.push_back(c.get());
    return out;
}

void RecyclingListView::OnEnable() {
    if (!initialized_) {
        // Set before the call, so Initialize cannot be entered a second time if it leads back
        // here.
        initialized_ = true;
        Initialize();
    }
    // Drops an earlier subscription first; otherwise enabling twice would lay out twice per move.
    Unsubscribe();
    if (Scroller* s = GetScroller()) {
        subscribed_ = s;
        positionToken_ = s->onValueChanged.Subscribe([this](float) { Layout(false); });
    }
    Layout(false);
}

void RecyclingListView::OnDisable() { Unsubscribe(); }

void RecyclingListView::Unsubscribe() {
    // Uses the scroller that was subscribed to, since the assigned one may have changed in the
    // meantime.
    if (Scroller* s = subscribed_.get()) {
        s->onValueChanged.Unsubscribe(positionToken_);
        s->onSelectionChanged.Unsubscribe(selectionToken_);
    }
    subscribed_.reset();
}

void RecyclingListView::Refresh() { Layout(true); }

void RecyclingListView::UpdatePosition(float) { Layout(false); }

ListViewCell* RecyclingListView::MakeCell() {
    // A failure is remembered, so a bad template is reported once and not on every scroll step.
    if (templateBroken_) return nullptr;
    Runtime& rt = Runtime::Current();
    GameObject* container = cellContainer.get() ? cellContainer.get() : &gameObject();
    GameObject* go = nullptr;
    // A template object takes precedence over the key.
    if (GameObject* tpl = CellTemplate()) go = rt.scenes().Instantiate(*tpl, container);
    else if (!cellTemplateKey.empty()) go = rt.scenes().Instantiate(cellTemplateKey, container);
    else Log::Error("RecyclingListView", gameObject().Path() + ": no cell template");
    if (!go) {
        templateBroken_ = true;
        return nullptr;
    }
    // The template may be inactive, and the copy would then be too.
    go->SetActive(true);
    auto* cell = go->GetComponentInChildren<ListViewCell>(true);
    if (!cell) {
        Log::Error("RecyclingListView", gameObject().Path() + ": the cell template has no ListViewCell");
        GameObject::Destroy(go);
        templateBroken_ = true;
        return nullptr;
    }
    cell->view_ = this;
    cells_.push_back(cell);
    return cell;
}

// Places one cell on each row in view, reusing cells that scrolled out. With rebindAll false, only
// cells that change rows are bound again, which keeps scrolling cheap; Refresh passes true when
// the entries themselves have changed.
void RecyclingListView::Layout(bool rebindAll) {
    // Destroyed cells go first, as the loops below use the pointers without a null check.
    std::erase_if(cells_, [](const Ref<ListViewCell>& c) { return !c; });
    Scroller* s = GetScroller();
    float p = s ? s->position() : 0;
    float rows = s ? std::max(1.0f, s->scrollSensitivity) : 1;
    bool vertical = !s || s->scrollDirection == Scroller::Axis::Vertical;

    int first = std::max(0, static_cast<int>(std::floor(p)));
    // The small subtraction keeps out a row that only touches the far edge. With 5 rows in view,
    // position 2 gives rows 2 to 6, while 2.5 gives 2 to 7. An empty list gives last = -1, so
    // every cell is freed.
    int last = std::min(itemCount_ - 1, static_cast<int>(std::floor(p + rows - 1e-4f)));

    // Keep cells already showing an entry in view; free the rest.
    std::vector<ListViewCell*> free;
    std::vector<ListViewCell*> byIndex(static_cast<size_t>(std::max(0, last - first + 1)), nullptr);
    for (auto& r : cells_) {
        ListViewCell* c = r.get();
        // A second cell claiming the same row is freed as well, so no row is shown twice.
        if (c->index_ >= first && c->index_ <= last && !byIndex[c->index_ - first])
            byIndex[c->index_ - first] = c;
        else
            free.push_back(c);
    }
    for (int i = first; i <= last; ++i) {
        ListViewCell*& cell = byIndex[i - first];
        bool fresh = false;
        if (!cell) {
            // New cells are made only when none is spare, so their number follows the rows in
            // view, not the entries.
            if (!free.empty()) {
                cell = free.back();
                free.pop_back();
            } else {
                cell = MakeCell();
                if (!cell) break;
            }
            fresh = true;
        }
        // Binding runs outside code that may destroy the cell, so this reference is tested before
        // the cell is used again.
        Ref<ListViewCell> alive(cell);
        cell->index_ = i;
        // A bound cell may switch itself off (an entry it cannot show); only binding switches it on.
        if ((fresh || rebindAll) && bind_) {
            cell->gameObject().SetActive(true);
            bind_(*cell, i);
        }
        if (!alive) continue;
        // Row 3 at position 2.5 with cellSize 100 sits 50 from the start edge. Vertical lists
        // negate it because y grows upwards.
        float offset = (static_cast<float>(i) - p) * cellSize;
        Vec2 at = vertical ? Vec2{0, -offset} : Vec2{offset, 0};
        if (auto* rt = cell->gameObject().GetComponent<RectTransform>()) rt->SetAnchoredPosition(at);
        else cell->transform().localPosition = Vec3(at);
        // The cell gets its place as a fraction of the view: 0 at the start edge, 1 at the far
        // edge, slightly negative for a row partly scrolled out.
        cell->UpdatePosition((static_cast<float>(i) - p) / rows);
    }
    for (ListViewCell* c : free) {
        // Forgetting the row forces a fresh bind when the cell is used again, even for the same
        // entry.
        c->index_ = -1;
        c->gameObject().SetActive(false);
    }
}

void RecyclingListView::ReadFields(const nlohmann::json& f) {
    ReadField(f, "cellTemplateKey", cellTemplateKey);
    ReadField(f, "cellSize", cellSize);
}

// ---- SnapScrollView -----------------------------------------------------------------------------

Scroller* SnapScrollView::GetScroller() const {
    if (Scroller* s = scroller.get()) return s;
    return gameObject().GetComponent<Scroller>();
}

void SnapScrollView::UpdateData(int count) {
    // A negative count is taken as 0 here, before the scroller could log it as an error.
    count_ = std::max(0, count);
    if (Scroller* s = GetScroller()) s->SetTotalCount(count_);
    else Log::Error("SnapScrollView", gameObject().Path() + ": no Scroller");
}

int SnapScrollView::selectedIndex() const {
    Scroller* s = GetScroller();
    return s ? s->selectedIndex() : -1;
}

void SnapScrollView::SelectCell(int index, bool immediate) {
    if (Scroller* s = GetScroller()) s->Select(index, immediate);
}

// Drags that land on this object are passed on, so the scroller can sit on another one.
void SnapScrollView::OnBeginDrag(const PointerEventData& e) {
    if (Scroller* s = GetScroller()) s->OnBeginDrag(e);
}
void SnapScrollView::OnDrag(const PointerEventData& e) {
    if (Scroller* s = GetScroller()) s->OnDrag(e);
}
void SnapScrollView::OnEndDrag(const PointerEventData& e) {
    if (Scroller* s = GetScroller()) s->OnEndDrag(e);
}

void SnapScrollView::OnEnable() {
    // Ends a previous subscription, so a selection change is forwarded once however often this is
    // enabled.
    OnDisable();
    if (Scroller* s = GetScroller()) {
        subscribed_ = s;
        selectionToken_ = s->onSelectionChanged.Subscribe([this](int i) { onSelectionChanged.Invoke(i); });
    }
}

void SnapScrollView::OnDisable() {
    // The token belongs to the scroller it came from, which need not be the one assigned now.
    if (Scroller* s = subscribed_.get()) s->onSelectionChanged.Unsubscribe(selectionToken_);
    subscribed_.reset();
}

}  // namespace isle::engine
