/*
 * Simulates presses, drags and taps on a small canvas and checks which object gets which event,
 * and in what order. The fixture makes the canvas and connects pointer events before a test adds
 * its widgets, and each widget with a handler writes to the one log the fixture holds, so a single
 * list shows the order across objects. The two scrolling tests check where the content ends up
 * instead of the log, and the last one also connects touch input, through which its button gets
 * taps.
 */
#include "engine/ui_pointer_events.h"

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/ui_list_view.h"

using namespace isle::engine;

namespace {

// Writes every event it gets as "<object> <event>".
struct Recorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerEnterHandler, IPointerExitHandler,
                  IBeginDragHandler, IDragHandler, IEndDragHandler {
    // Must be set before the first event arrives, as Add dereferences it unchecked; Widget does so
    // right after adding the component.
    std::vector<std::string>* log = nullptr;
    void Add(const std::string& what) { log->push_back(gameObject().name + " " + what); }
    void OnPointerDown(const PointerEventData&) override { Add("down"); }
    void OnPointerUp(const PointerEventData&) override { Add("up"); }
    void OnPointerEnter(const PointerEventData&) override { Add("enter"); }
    void OnPointerExit(const PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(const PointerEventData&) override { Add("begin"); }
    void OnDrag(const PointerEventData& e) override { Add("drag " + std::to_string(int(e.delta.x))); }
    void OnEndDrag(const PointerEventData&) override { Add("end"); }
};

struct PointerEvents : testing::Test {
    Runtime rt;
    GameObject* canvas = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
        canvas->AddComponent<Canvas>();
        ConnectUiPointerEvents();
    }
    GameObject* Widget(const std::string& name, GameObject* parent, Vec2 pos, bool handler = true) {
        GameObject* go = GameObject::Create(name, parent);
        auto* r = go->AddComponent<RectTransform>();
        r->SetAnchoredPosition(pos);
        // The image is what a hit test finds, so a widget made without a handler can still be hit.
        go->AddComponent<Image>();
        if (handler) go->AddComponent<Recorder>()->log = &log;
        return go;
    }
};

TEST_F(PointerEvents, TheFrontMostHitsNearestHandlerGetsPressReleaseAndDrag) {
    Widget("Back", canvas, {0, 0});
    GameObject* front = Widget("Front", canvas, {30, 0});
    Widget("Label", front, {0, 0}, false);  // a handler-less child passes its events up
    // The 20 units are spread over two steps, hence two drags of 10 in the log, with the release
    // logged before the end of the drag.
    ASSERT_TRUE(DragPath(rt, "Canvas/Front/Label", {20, 0}, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"Front enter", "Front down", "Front begin", "Front drag 10",
                                             "Front drag 10", "Front up", "Front end"}));
    log.clear();
    TapPath(rt, "Canvas/Back");  // Back's centre lies under Front too
    // No second enter is expected, as the pointer was already over Front when the drag ended.
    EXPECT_EQ(log, (std::vector<std::string>{"Front down", "Front up"}));
}

TEST_F(PointerEvents, EnterAndExitFollowThePressedPointerAndATapDoesNotDrag) {
    Widget("A", canvas, {-300, 0});
    Widget("B", canvas, {300, 0});
    auto& input = Input::Of(rt);
    input.Press(ScreenCenterOf(*FindUiObject(rt, "Canvas/A")));
    rt.Step(0.02f);
    input.Move(ScreenCenterOf(*FindUiObject(rt, "Canvas/B")));
    rt.Step(0.02f);
    input.Release(ScreenCenterOf(*FindUiObject(rt, "Canvas/B")));
    rt.Step(0.02f);
    // Enter and exit follow what lies under the pointer, while the drag and the release stay with
    // A, where the press landed. Going from -300 to 300 gives the drag of 600.
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A down", "A exit", "B enter", "A begin", "A drag 600",
                                             "A up", "A end"}));
    log.clear();
    TapPath(rt, "Canvas/B");
    EXPECT_EQ(log, (std::vector<std::string>{"B down", "B up"}));
}

TEST_F(PointerEvents, ADragOnASnapScrollViewScrollsItsScroller) {
    GameObject* list = Widget("List", canvas, {0, 0}, false);
    auto* scroller = list->AddComponent<Scroller>();
    auto* view = list->AddComponent<SnapScrollView>();
    view->UpdateData(5);
    rt.Step(0.02f);
    DragPath(rt, "Canvas/List", {0, 150}, 3, 0.02f);
    // The bound only shows that the list moved, not where it comes to rest.
    EXPECT_GT(scroller->position(), 0.5f);
}

// A list row that the finger drags along: the list moves with it, up to its ends, and the row it lets go
// of is tapped only when the finger stayed within a wobble of where it went down.
TEST_F(PointerEvents, ADragOnAScrollRectMovesItsRowsWithinItsEndsAndIsNoTapOnTheRow) {
    ConnectUiToTouchInput();
    GameObject* view = Widget("View", canvas, {0, 0}, false);
    view->GetComponent<RectTransform>()->sizeDelta = {300, 100};
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    GameObject* content = GameObject::Create("Content", view);
    auto* rect = content->AddComponent<RectTransform>();
    // With anchor and pivot on the left edge, the anchored x is the distance between the left
    // edges of view and content, so it compares directly with contentX.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0.5f};
    rect->sizeDelta = {900, 100};  // 600 more than the view shows
    scroll->content = rect;
    GameObject* row = Widget("Row", content, {-400, 0}, false);  // at the content's left end
    int taps = 0;
    row->AddComponent<Button>()->onClick.AddListener([&taps] { ++taps; });

    struct Case {
        const char* what;
        float dx;
        bool tapped;
        float contentX;  // where the list's left edge ends, from the view's
    } cases[] = {{"a still tap", 0, true, 0},        {"a finger's wobble", -5, true, -5},
                 {"a drag", -100, false, -100},      {"past the list's end", -5000, false, -600},
                 {"back past its start", 200, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the left end with no taps counted, so none depends on where the
        // one before left the list.
        scroll->SetHorizontalNormalizedPosition(0);
        rect->SetAnchoredPosition({0, 0});
        taps = 0;
        ASSERT_TRUE(DragPath(rt, "Canvas/View/Content/Row", {c.dx, 0}, 5, 0.02f));
        EXPECT_EQ(taps, c.tapped ? 1 : 0);
        EXPECT_NEAR(rect->anchoredPosition().x, c.contentX, 0.01f);
    }
}

}  // namespace
