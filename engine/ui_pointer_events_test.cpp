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
        go->AddComponent<Image>();
        if (handler) go->AddComponent<Recorder>()->log = &log;
        return go;
    }
};

TEST_F(PointerEvents, TheFrontMostHitsNearestHandlerGetsPressReleaseAndDrag) {
    Widget("Back", canvas, {0, 0});
    GameObject* front = Widget("Front", canvas, {30, 0});
    Widget("Label", front, {0, 0}, false);  // a handler-less child passes its events up
    ASSERT_TRUE(DragPath(rt, "Canvas/Front/Label", {20, 0}, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"Front enter", "Front down", "Front begin", "Front drag 10",
                                             "Front drag 10", "Front up", "Front end"}));
    log.clear();
    TapPath(rt, "Canvas/Back");  // Back's centre lies under Front too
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
    EXPECT_GT(scroller->position(), 0.5f);
}

}  // namespace
