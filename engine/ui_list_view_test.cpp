/*
 * Checks scrolling lists by moving a Scroller by hand and watching which entries land in which
 * cells. Each ListTest starts with one object holding both a Scroller and a RecyclingListView,
 * whose cells are cloned from a RowCell template. Every binding passes through RowCell, which
 * notes the entry id in the fixture's vector by way of g_bound; tests clear that vector before a
 * move to see what the move alone bound. Jumps take effect at once, while eased scrolls advance as
 * the Runtime is stepped.
 */
#include "engine/ui_list_view.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/log.h"
#include "engine/runtime.h"

using namespace isle::engine;

namespace {

struct Row {
    int id = 0;
    std::string name;
};

// Null outside a ListTest, in which case RowCell binds without recording.
std::vector<int>* g_bound = nullptr;  // every UpdateContent, by entry id

struct RowCell : Clonable<RowCell, ListViewCellOf<Row>> {
    Row shown;
    float position = -1;
    void UpdateContent(const Row& r) override {
        shown = r;
        if (g_bound) g_bound->push_back(r.id);
        // Only hides, never shows: turning the cell active again for a later entry is left to the
        // view that rebinds it.
        if (r.name.empty()) gameObject().SetActive(false);  // nothing to show
    }
    void UpdatePosition(float p) override { position = p; }
};

// Ids equal the entry's index, so the ids in the bound vector read directly as row numbers.
std::vector<Row> Rows(int n) {
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i) rows.push_back({i, "row " + std::to_string(i)});
    return rows;
}

// A list showing five rows at once, with an inactive cell template beside it.
struct ListTest : testing::Test {
    Runtime rt;
    std::vector<int> bound;
    GameObject* listObj = nullptr;
    Scroller* scroller = nullptr;
    RecyclingListView* list = nullptr;

    void SetUp() override {
        g_bound = &bound;
        GameObject* tpl = GameObject::Create("RowTemplate");
        tpl->AddComponent<RectTransform>();
        tpl->AddComponent<RowCell>();
        tpl->SetActive(false);
        listObj = GameObject::Create("List");
        listObj->AddComponent<RectTransform>();
        scroller = listObj->AddComponent<Scroller>();
        // Five rows of 80 units each: a whole position p shows rows p to p + 4.
        scroller->scrollSensitivity = 5;
        list = listObj->AddComponent<RecyclingListView>();
        list->cellTemplate = tpl;
        list->cellSize = 80;
    }
    // The fixture's vector is destroyed before rt, being declared after it, so the pointer is
    // cleared first and no late binding can write to a dead vector.
    void TearDown() override { g_bound = nullptr; }

    // Reads the id each active cell last received, not its index, so a cell moved to a row without
    // being rebound shows up as a wrong id.
    std::set<int> Visible() const {
        std::set<int> out;
        for (ListViewCell* c : list->cells())
            if (c->gameObject().activeSelf()) out.insert(static_cast<RowCell*>(c)->shown.id);
        return out;
    }
};

TEST_F(ListTest, ThousandEntriesThroughAHandfulOfCells) {
    list->UpdateContents(Rows(1000));
    // The count is that of scroll positions, not entries: 996 makes 995 the last position, where
    // rows 995 to 999 fill the view.
    scroller->SetTotalCount(1000 - 4);
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3, 4}));
    // Six is the most a five-row view needs: at a fractional position such as 500.5 it touches
    // rows 500 to 505.
    EXPECT_LE(list->cells().size(), 6u);

    bound.clear();
    scroller->JumpTo(500);
    EXPECT_EQ(std::set<int>(bound.begin(), bound.end()), (std::set<int>{500, 501, 502, 503, 504}));
    // The set above would hide an entry bound twice; the size rules that out.
    EXPECT_EQ(bound.size(), 5u);
    EXPECT_EQ(Visible(), (std::set<int>{500, 501, 502, 503, 504}));

    bound.clear();
    scroller->JumpTo(500.5f);  // half a row on: one more entry peeks in, the rest keep their cells
    EXPECT_EQ(bound, (std::vector<int>{505}));
    bound.clear();
    scroller->JumpTo(501);
    EXPECT_TRUE(bound.empty());  // 500 leaves, 501..505 are already bound

    // Scroll through the whole list: every entry is bound about once, never more cells.
    bound.clear();
    // A quarter of a row is exact in binary, so p hits every whole row without drift. Steps past
    // 995 are clamped, which is why the last view is 995 to 999.
    for (float p = 0; p <= 996; p += 0.25f) scroller->JumpTo(p);
    EXPECT_LE(list->cells().size(), 6u);
    EXPECT_LE(bound.size(), 1000u + 10u);
    EXPECT_EQ(Visible(), (std::set<int>{995, 996, 997, 998, 999}));

    // Cells sit at their row and report their place in the view.
    for (ListViewCell* c : list->cells()) {
        if (!c->gameObject().activeSelf()) continue;
        float offset = static_cast<float>(c->index()) - scroller->position();
        // At position 995 the cell of row 997 has offset 2: it reports 2 / 5 = 0.4 and sits at y =
        // -160, as rows run downwards.
        EXPECT_FLOAT_EQ(static_cast<RowCell*>(c)->position, offset / 5);
        EXPECT_FLOAT_EQ(c->gameObject().GetComponent<RectTransform>()->anchoredPosition().y, -offset * 80);
    }
}

TEST_F(ListTest, ShortListAndRefresh) {
    list->UpdateContents(Rows(3));
    // Three entries fit in the five-row view, so a single position, 0, is enough.
    scroller->SetTotalCount(1);
    EXPECT_EQ(Visible(), (std::set<int>{0, 1, 2}));
    bound.clear();
    list->Refresh();  // a selection change rebinds what is shown, nothing else
    EXPECT_EQ(bound.size(), 3u);
    list->UpdateContents(std::vector<Row>{});
    EXPECT_TRUE(Visible().empty());
}

TEST_F(ListTest, CellThatHidesItselfStaysHiddenUntilRebound) {
    auto rows = Rows(10);
    rows[1].name.clear();
    list->UpdateContents(rows);
    scroller->SetTotalCount(6);
    // Searches by index over all cells, hidden ones included; Visible would miss the very cell
    // this test is about.
    auto cellOf = [&](int id) -> ListViewCell* {
        for (ListViewCell* c : list->cells())
            if (c->index() == id) return c;
        return nullptr;
    };
    ASSERT_NE(cellOf(1), nullptr);
    EXPECT_FALSE(cellOf(1)->gameObject().activeSelf());
    bound.clear();
    // Rows 0 to 5 are now in view. Row 1 keeps its cell and is not bound again, so the scroll must
    // not switch that cell back on.
    scroller->JumpTo(0.5f);
    EXPECT_FALSE(cellOf(1)->gameObject().activeSelf());
    EXPECT_EQ(bound, (std::vector<int>{5}));
    rows[1].name = "back";
    // UpdateContents takes its vector by value, so the edit above reaches the list only by passing
    // the rows again.
    list->UpdateContents(rows);
    EXPECT_TRUE(cellOf(1)->gameObject().activeSelf());
}

TEST_F(ListTest, BrokenTemplateIsLoggedOnce) {
    GameObject* plain = GameObject::Create("Plain");
    list->cellTemplate = plain;
    LogCapture log;
    list->UpdateContents(Rows(10));
    // A second layout meets the same template without a cell component; the error must not be
    // repeated on each one.
    list->Refresh();
    EXPECT_EQ(log.Count("the cell template has no ListViewCell"), 1u);
}

TEST_F(ListTest, EasedScrollSelectsAtTheStartAndEndsOnTarget) {
    list->UpdateContents(Rows(50));
    scroller->SetTotalCount(46);
    std::vector<int> selections;
    scroller->onSelectionChanged.AddListener([&](int i) { selections.push_back(i); });
    int done = 0;
    scroller->ScrollTo(20, 1.0f, Ease::OutCubic, [&] { ++done; });
    EXPECT_EQ(selections, (std::vector<int>{20}));
    rt.Step(0.5f);
    // Expected 17.5: seven eighths of the way at half time.
    EXPECT_NEAR(scroller->position(), 20 * (1 - 0.125f), 1e-3);  // 1 − (1 − t)³ at t = ½
    rt.Step(0.5f);
    EXPECT_FLOAT_EQ(scroller->position(), 20);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(scroller->scrolling());
    // Row 24 is the last of rows 20 to 24, so the cells have followed the animation to its end.
    EXPECT_TRUE(Visible().count(24));

    scroller->Select(20);  // already selected: no report
    scroller->ScrollTo(99, 0);  // clamped to the last row
    EXPECT_FLOAT_EQ(scroller->position(), 45);
    // The report carries the clamped row 45, not the 99 asked for.
    EXPECT_EQ(selections, (std::vector<int>{20, 45}));
}

TEST_F(ListTest, DragThenSnapToNearestRow) {
    scroller->SetTotalCount(10);
    scroller->cellPixels = 100;
    std::vector<int> selections;
    scroller->onSelectionChanged.AddListener([&](int i) { selections.push_back(i); });
    scroller->OnBeginDrag({});
    // The third member is the frame's movement: 150 and then 120 pixels at 100 per row add 1.5 and
    // 1.2 rows.
    scroller->OnDrag({{0, 0}, {0, 0}, {0, 150}});
    scroller->OnDrag({{0, 0}, {0, 0}, {0, 120}});
    EXPECT_FLOAT_EQ(scroller->position(), 2.7f);
    EXPECT_TRUE(selections.empty());
    scroller->OnEndDrag({});
    // The nearest row to 2.7 is reported on release, before the settling animation has run.
    EXPECT_EQ(selections, (std::vector<int>{3}));
    rt.StepFor(scroller->snapDuration + 0.05f);
    EXPECT_FLOAT_EQ(scroller->position(), 3);

    scroller->draggable = false;
    scroller->OnBeginDrag({});
    // Were dragging still allowed, 500 pixels would move the list five rows, to 8.
    scroller->OnDrag({{0, 0}, {0, 0}, {0, 500}});
    EXPECT_FLOAT_EQ(scroller->position(), 3);
}

// The pinned copies of the player's row (MyCell 20, startCell 0): bottom copy while the row lies below
// the shown rows, top copy once it has scrolled past the top.
TEST_F(ListTest, PinnedOwnRow) {
    GameObject* up = GameObject::Create("KeepUp");
    GameObject* down = GameObject::Create("KeepDown");
    scroller->keepCellUp = up;
    scroller->keepCellDown = down;
    scroller->keepCell = true;
    scroller->MyCell = 20;
    scroller->SetTotalCount(100);
    struct Case {
        float position;
        // Both pins are off at 15 and 19, the first and last positions at which the five-row view
        // holds the whole span from 19 to 20. Half a row further either way, at 14.5 or 19.5,
        // turns one of them on.
        bool up, down;
    } cases[] = {{0, false, true}, {14.5f, false, true}, {15, false, false}, {19, false, false}, {19.5f, true, false}, {40, true, false}};
    for (const Case& c : cases) {
        scroller->JumpTo(c.position);
        rt.Step(0.016f);
        EXPECT_EQ(up->activeSelf(), c.up) << c.position;
        EXPECT_EQ(down->activeSelf(), c.down) << c.position;
    }
    scroller->MyCell = -1;  // switched off: the pins stay as they are
    scroller->JumpTo(0);
    rt.Step(0.016f);
    // Still on from the last case, position 40, although the list is back at the top.
    EXPECT_TRUE(up->activeSelf());
}

// A view derived the way panels do it: its own template accessor and set-up hook.
struct FriendsView : RecyclingListView {
    Ref<GameObject> cellPrefab;
    int initialized = 0;
    GameObject* CellTemplate() const override { return cellPrefab.get(); }
    void Initialize() override {
        ++initialized;
        GetScroller()->onSelectionChanged.AddListener([this](int) { Refresh(); });
    }
};

TEST_F(ListTest, DerivedViewHooks) {
    GameObject* go = GameObject::Create("Friends");
    // Kept inactive while it is put together, so the first enabling finds the scroller and
    // cellPrefab in place.
    go->SetActive(false);
    auto* s = go->AddComponent<Scroller>();
    s->scrollSensitivity = 4;
    auto* view = go->AddComponent<FriendsView>();
    view->cellPrefab = list->cellTemplate;
    go->SetActive(true);
    // Enabling a second time must not run the set-up hook again.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(view->initialized, 1);
    view->UpdateContents(Rows(20));
    s->SetTotalCount(17);
    bound.clear();
    s->Select(3, true);  // a selection change rebinds the cells in view
    // Row 3 was already in a cell at position 0, which shows rows 0 to 3, so scrolling alone would
    // bind just 4 to 6. Its presence proves the rebinding.
    EXPECT_EQ(std::set<int>(bound.begin(), bound.end()), (std::set<int>{3, 4, 5, 6}));
}

TEST(SnapScrollViewTest, SelectionReportsOnlyChanges) {
    Runtime rt;
    GameObject* go = GameObject::Create("Seeds");
    auto* scroller = go->AddComponent<Scroller>();
    auto* view = go->AddComponent<SnapScrollView>();
    view->UpdateData(6);
    std::vector<int> seen;
    view->onSelectionChanged.AddListener([&](int i) { seen.push_back(i); });
    view->SelectCell(2, true);
    EXPECT_FLOAT_EQ(scroller->position(), 2);
    view->SelectCell(2);
    // This move is eased; the one second stepped below outlasts the default snapDuration of 0.3.
    view->SelectCell(4);
    rt.StepFor(1);
    EXPECT_EQ(seen, (std::vector<int>{2, 4}));
    EXPECT_EQ(view->selectedIndex(), 4);
    EXPECT_FLOAT_EQ(scroller->position(), 4);

    LogCapture log;
    // With six rows the last index is 5. An index out of range is refused and logged here, whereas
    // Scroller::ScrollTo clamps it.
    view->SelectCell(6);
    EXPECT_EQ(view->selectedIndex(), 4);
    EXPECT_TRUE(log.Contains("cannot select row 6 of 6"));
}

}  // namespace
