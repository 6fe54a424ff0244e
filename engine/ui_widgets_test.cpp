/*
 * Checks the interface widgets by building small object trees on a canvas, poking them, and
 * comparing states, hit lists and event journals with worked-out values. The fixture supplies a
 * runtime and one canvas for each test, and its helpers hang rectangles and buttons below it. Some
 * tests call the widgets directly, while others send screen points through TapScreen or the input
 * layer and step the runtime so that a frame handles them. Resizing the screen needs no step,
 * because the canvases are placed again at once. Documents are built through the scene loader,
 * which depends on the component names registered in SetUp.
 */
#include "engine/ui_widgets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/touch_input_gate.h"

using namespace isle::engine;

namespace {

// A 1080×1920 screen with one canvas at scale 1: world corners are screen pixels, the canvas centre is
// (540, 960).
struct UiTest : testing::Test {
    // GoogleTest constructs a new fixture per test, so objects, listeners and screen size from one
    // test don't carry over into the next through this runtime.
    Runtime rt;
    GameObject* canvas = nullptr;

    // Registration has to come before a test builds a document, since a document names its
    // components by type string.
    void SetUp() override {
        RegisterUiComponents();
        canvas = MakeCanvas("Canvas", 0);
    }

    // Canvas is added last because its OnEnable calls Refresh, which sizes the rectangle from the
    // screen and the scale factor, so the rectangle and the scaler should already be there.
    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* c = GameObject::Create(name);
        c->AddComponent<RectTransform>();
        c->AddComponent<CanvasScaler>();
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    // Anchors and pivot keep their centred defaults, so pos is the offset of the widget's centre
    // from the parent's centre. With the default size, a widget at {300, 0} covers x 250 to 350. A
    // test that changes the anchors afterwards has to set the position again.
    static GameObject* Widget(const std::string& name, GameObject* parent, Vec2 pos = {}, Vec2 size = {100, 100}) {
        GameObject* go = GameObject::Create(name, parent);
        auto* r = go->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(pos);
        return go;
    }
    // The Image is what makes the button hittable: it is the raycast target, and with
    // targetGraphic left empty it is also the graphic that takes the state tint.
    static Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos = {}, Vec2 size = {100, 100}) {
        GameObject* go = Widget(name, parent, pos, size);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    // Holds only for the fixture's 1080×1920 screen at scale 1. Tests that resize the screen work
    // out their pixels by hand instead.
    static Vec2 ScreenAt(Vec2 canvasPoint) { return canvasPoint + Vec2{540, 960}; }
};

// Order comes from three rules at once: the higher sorting order first, then later siblings before
// earlier ones, then children before their parent.
TEST_F(UiTest, HitListIsFrontMostFirstAcrossSiblingsAndCanvases) {
    GameObject* panel = Widget("Panel", canvas, {}, {600, 600});
    panel->AddComponent<Image>();
    MakeButton("Back", panel);
    MakeButton("Front", panel, {20, 0});
    MakeButton("Elsewhere", panel, {250, 250});
    GameObject* popupCanvas = MakeCanvas("PopupCanvas", 10);
    MakeButton("Popup", popupCanvas, {0, 0}, {50, 50});

    // At x 10 the probe is inside Popup (-25 to 25), Front (-30 to 70), Back (-50 to 50) and Panel
    // (-300 to 300), but not Elsewhere (200 to 300). The canvases carry no graphic, so they don't
    // appear in the list.
    std::vector<std::string> names;
    for (GameObject* g : UiRaycastAll(ScreenAt({10, 0}))) names.push_back(g->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Popup", "Front", "Back", "Panel"}));

    // x 400 is past the panel's right edge at 300, so the canvas rectangle alone yields no hit.
    EXPECT_TRUE(UiRaycastAll(ScreenAt({400, 0})).empty());
    popupCanvas->SetActive(false);
    EXPECT_EQ(UiRaycastAll(ScreenAt({10, 0})).front()->name, "Front");
}

// What a canvas group above a button does to hits and to clicks. Alpha alone never hides a target.
TEST_F(UiTest, CanvasGroupDecidesHitAndClick) {
    // hit is whether the button is in the hit list and takes the tap; clicks is whether its
    // listeners run. They differ only in the row where the group blocks raycasts but is not
    // interactable.
    struct Case {
        float alpha;
        bool blocksRaycasts, interactable;
        bool hit, clicks;
    } cases[] = {
        {0, false, true, false, false},  // faded out and see-through: not hit
        {0, true, true, true, true},     // an invisible blocker still takes the tap
        {1, false, true, false, false},
        {1, true, false, true, false},   // hit, but the button cannot be used
        {1, true, true, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        GameObject* panel = Widget("Panel" + std::to_string(n), canvas, {}, {400, 400});
        auto* group = panel->AddComponent<CanvasGroup>();
        group->alpha = c.alpha;
        group->blocksRaycasts = c.blocksRaycasts;
        group->interactable = c.interactable;
        Button* b = MakeButton("Ok", panel);
        int clicks = 0;
        b->onClick.AddListener([&] { ++clicks; });

        auto hits = UiRaycastAll(ScreenAt({0, 0}));
        bool hit = std::find(hits.begin(), hits.end(), &b->gameObject()) != hits.end();
        EXPECT_EQ(hit, c.hit) << "case " << n;
        // TapScreen returns the handler's object even when the button refuses the click, so this
        // follows hit and not clicks.
        GameObject* tapped = TapScreen(rt, ScreenAt({0, 0}));
        EXPECT_EQ(tapped == &b->gameObject(), c.hit) << "case " << n;
        // ClickButton also refuses a button whose group lets raycasts through, although
        // interactable is true there: the rows with blocksRaycasts false expect no click by path
        // either.
        EXPECT_EQ(ClickButton(rt, "Canvas/Panel" + std::to_string(n) + "/Ok"), c.clicks) << "case " << n;
        // A usable button is clicked twice per case, once by the tap and once by path.
        EXPECT_EQ(clicks, c.clicks ? 2 : 0) << "case " << n;
        // The cases share one screen point. Left active, this button would receive the tap that
        // falls through the next see-through panel, and its listener refers to a counter that ends
        // with this iteration.
        panel->SetActive(false);
        ++n;
    }
}

// A nested canvas sorts on its own, yet canvas groups are found by walking up the objects, so the
// outer group's settings still apply inside it until a group in between sets ignoreParentGroups.
TEST_F(UiTest, GroupsReachIntoNestedCanvasesUnlessIgnored) {
    GameObject* panel = Widget("Panel", canvas, {}, {400, 400});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->alpha = 0.5f;
    GameObject* popup = Widget("Popup", panel, {}, {300, 300});
    popup->AddComponent<Canvas>()->sortingOrder = 5;
    Button* b = MakeButton("Ok", popup);
    EXPECT_EQ(TapScreen(rt, ScreenAt({0, 0})), nullptr);
    EXPECT_FLOAT_EQ(GroupAlpha(b->gameObject()), 0.5f);
    // The new group has the defaults, alpha 1 and blocking raycasts. Once it ignores its parents,
    // the product stops there: 1 instead of 1 × 0.5.
    auto* own = popup->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_EQ(TapScreen(rt, ScreenAt({0, 0})), &b->gameObject());
    EXPECT_FLOAT_EQ(GroupAlpha(b->gameObject()), 1);
}

// The gate reports nothing until ConnectUiToTouchInput fills its seam. After that its answer
// follows the pointer from frame to frame.
TEST_F(UiTest, TouchLayerSeesTheWidgetsUnderThePointer) {
    Button* b = MakeButton("Ok", canvas);
    TouchInputGate& gate = TouchInputGate::Current();
    EXPECT_FALSE(gate.IsPointerOverUI());
    ConnectUiToTouchInput();
    // {10, 10} lies inside the button's -50 to 50 square and {300, 300} outside it. The step after
    // each change lets the frame take in the new pointer position.
    Input::Current().Press(ScreenAt({10, 10}));
    rt.Step(0.016f);
    ASSERT_EQ(gate.GetUIElementsUnderPointer(), (std::vector<GameObject*>{&b->gameObject()}));
    Input::Current().Move(ScreenAt({300, 300}));
    rt.Step(0.016f);
    EXPECT_FALSE(gate.IsPointerOverUI());
}

// A finger lifted on the button it pressed taps it; one pressed elsewhere or slid off taps nothing.
TEST_F(UiTest, ATouchReleasedOnTheButtonItPressedTapsIt) {
    Button* b = MakeButton("Ok", canvas);
    MakeButton("Other", canvas, {300, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    ConnectUiToTouchInput();
    // Points are offsets from the canvas centre. Ok covers -50 to 50, Other covers x 250 to 350,
    // and {0, 600} is bare canvas. Only Ok has a listener, so the count shows whether press and
    // release both landed on Ok; a small slide to {10, 10} still counts.
    struct Case {
        Vec2 press, release;
        int clicks;
    } cases[] = {{{0, 0}, {0, 0}, 1}, {{0, 0}, {10, 10}, 1}, {{0, 0}, {300, 0}, 0}, {{300, 0}, {0, 0}, 0},
                 {{0, 0}, {0, 600}, 0}, {{0, 600}, {0, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.x << "," << c.press.y << " to " << c.release.x << "," << c.release.y);
        clicks = 0;
        Input::Current().Press(ScreenAt(c.press));
        // Press and release go into separate frames so that the count can be checked between them.
        rt.Step(0.016f);
        EXPECT_EQ(clicks, 0);  // a press alone taps nothing
        Input::Current().Release(ScreenAt(c.release));
        rt.Step(0.016f);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// Goes through the ways a button becomes unusable: not interactable, disabled, or under an
// inactive parent. The count stays at the 1 reached by the first click.
TEST_F(UiTest, UnusableButtonRunsNoListeners) {
    GameObject* panel = Widget("Panel", canvas, {}, {400, 400});
    Button* b = MakeButton("OkButton", panel);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    ASSERT_TRUE(ClickButton(rt, "Canvas/Panel/OkButton"));
    ASSERT_EQ(clicks, 1);

    LogCapture log;
    b->SetInteractable(false);
    EXPECT_EQ(b->graphic()->tint, b->colors.disabledColor);
    EXPECT_FALSE(ClickButton(rt, "Canvas/Panel/OkButton"));
    b->Press();
    EXPECT_EQ(TapScreen(rt, ScreenAt({0, 0})), &b->gameObject());  // the tap lands, nothing runs
    b->SetInteractable(true);
    EXPECT_EQ(b->graphic()->tint, b->colors.normalColor);

    b->SetEnabled(false);
    b->Press();
    // Enabled again before the panel is switched off, so that the inactive parent alone is what
    // stops the next press.
    b->SetEnabled(true);
    panel->SetActive(false);
    b->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ClickButton(rt, "Canvas/Nowhere/OkButton"));
    EXPECT_TRUE(log.Contains("ClickButton: no object at 'Canvas/Nowhere/OkButton'"));
}

// Follows one scale of 0.5 through canvas size, widget corners, stretched anchors and a corner
// anchor.
TEST_F(UiTest, CanvasScalerAndRectGeometry) {
    // Both ratios are 0.5 (540 / 1080 and 960 / 1920), so the blend is 0.5 whatever the weight.
    // The canvas rectangle is the screen divided by that: 540 / 0.5 = 1080 wide.
    UiScreen::SetSize({540, 960});  // half the reference: scale 0.5
    auto* c = canvas->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->size(), (Vec2{1080, 1920}));

    Button* b = MakeButton("B", canvas, {100, 200});
    // The canvas centre is at (270, 480) and the offset {100, 200} shrinks to (50, 100), giving
    // (320, 580). Half of the 100-unit side is 25 pixels, hence corners at 295 and 345 across.
    EXPECT_EQ(ScreenCenterOf(b->gameObject()), (Vec2{270 + 50, 480 + 100}));
    auto corners = b->gameObject().GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_EQ(corners[0], (Vec2{295, 555}));
    EXPECT_EQ(corners[2], (Vec2{345, 605}));

    // Stretched anchors take the parent's size; the anchored position is relative to the anchor point.
    GameObject* fill = Widget("Fill", canvas, {}, {0, 0});
    auto* fr = fill->GetComponent<RectTransform>();
    fr->anchorMin = {0, 0};
    fr->anchorMax = {1, 1};
    // With anchors spread over the whole parent, sizeDelta is added to the parent's size, so {0,
    // 0} means an exact fill.
    EXPECT_EQ(fr->size(), (Vec2{1080, 1920}));
    GameObject* corner = Widget("Corner", canvas, {}, {10, 10});
    auto* cr = corner->GetComponent<RectTransform>();
    cr->anchorMin = cr->anchorMax = {0, 1};
    cr->pivot = {0, 1};
    // The position is stored as the transform's localPosition, and moving the anchors changes what
    // that means as an offset. Writing {0, 0} again puts the pivot on the new anchor, the canvas's
    // top-left.
    cr->SetAnchoredPosition({0, 0});
    EXPECT_EQ(cr->GetWorldCorners()[1], (Vec2{0, 960}));  // top-left of the screen
    EXPECT_EQ(cr->anchoredPosition(), (Vec2{0, 0}));

    // A popup scaled to nothing covers nothing.
    b->transform().localScale = {0, 0, 1};
    // The probe is the button's exact centre, the one point that a rectangle shrunk to nothing
    // would still touch.
    auto hits = UiRaycastAll(Vec2{320, 580});
    EXPECT_EQ(std::find(hits.begin(), hits.end(), &b->gameObject()), hits.end());
}

// A HUD from a document laid out on its reference screen: parts anchored to corners and edges of a
// stretched bar stay there whatever the screen, including a part inactive while the screen changed.
TEST_F(UiTest, AnchoredPartsFollowTheirCornersWhenTheScreenChanges) {
    // Positions are offsets from the parent's centre on the 1080×1920 reference. TopLeft at (-520,
    // 930) is therefore 20 right of and 30 below the corner (-540, 960), and BottomBar at y -950
    // is 10 above the bottom edge, with a width of 1080 - 40. The expected corners further down
    // use these margins times the scale.
    nlohmann::json doc = R"({"name": "Hud", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [1080, 1920]}},
        {"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}}],
      "children": [{"name": "Top", "components": [{"type": "RectTransform",
                      "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
        "children": [
          {"name": "TopLeft", "position": [-520, 930], "components": [{"type": "RectTransform", "fields": {
             "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [100, 50]}}]},
          {"name": "TopRight", "position": [520, 930], "active": false, "components": [{"type": "RectTransform",
             "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 50]}}]},
          {"name": "BottomBar", "position": [0, -950], "components": [{"type": "RectTransform", "fields": {
             "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-40, 80]}}]},
          {"name": "Middle", "position": [5, 6], "components": [{"type": "RectTransform"}]}]}]})"_json;
    UiScreen::SetSize({1920, 1080});  // not the document's screen: the canvas re-lays it as it wakes
    rt.scenes().persistent().Add(rt.scenes().BuildObject(doc, "test", ""));
    auto corners = [&](const std::string& path) {
        auto c = rt.scenes().persistent().Find(path)->GetComponent<RectTransform>()->GetWorldCorners();
        return std::array<Vec2, 2>{c[0], c[2]};  // bottom-left, top-right, in screen pixels
    };
    // A tolerance is needed because scales such as 2/3 don't come out exact in floating point.
    auto near = [](std::array<Vec2, 2> got, std::array<Vec2, 2> want) {
        for (int i = 0; i < 2; ++i)
            if (std::fabs(got[i].x - want[i].x) > 0.01f || std::fabs(got[i].y - want[i].y) > 0.01f) return false;
        return true;
    };
    // With equal weights the logarithmic blend is the geometric mean of the two ratios. For
    // 1920×1080 that is √(1.778 × 0.5625) = 1, and for 1280×720 it is √(1.185 × 0.375) = 2/3.
    struct Case {
        Vec2 screen;
        float scale;  // the scaler's blend of the two ratios
    } cases[] = {{{1920, 1080}, 1}, {{1080, 1920}, 1}, {{540, 960}, 0.5f}, {{1280, 720}, 2.f / 3}};
    // The same tree goes from screen to screen, so an error left by one resize would show up in
    // the cases after it.
    for (const Case& c : cases) {
        UiScreen::SetSize(c.screen);
        const float s = c.scale, w = c.screen.x, h = c.screen.y;
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        EXPECT_NEAR(rt.scenes().persistent().Find("Hud")->GetComponent<Canvas>()->scaleFactor(), s, 1e-4);
        EXPECT_TRUE(near(corners("Hud/Top/TopLeft"), {Vec2{20 * s, h - 80 * s}, Vec2{120 * s, h - 30 * s}}));
        EXPECT_TRUE(near(corners("Hud/Top/TopRight"), {Vec2{w - 120 * s, h - 80 * s}, Vec2{w - 20 * s, h - 30 * s}}));
        EXPECT_TRUE(near(corners("Hud/Top/BottomBar"), {Vec2{20 * s, 10 * s}, Vec2{w - 20 * s, 90 * s}}));
        EXPECT_TRUE(near(corners("Hud/Top/Middle"), {Vec2{w / 2 - 45 * s, h / 2 - 44 * s}, Vec2{w / 2 + 55 * s, h / 2 + 56 * s}}));
    }
    // A slide of the bar by its transform (as the HUD's hide does) is kept across a resize too.
    auto* top = rt.scenes().persistent().Find("Hud/Top");
    // Top is stretched about its centre, so its anchored position equals this offset. At scale 1
    // its children move up by 300 pixels, which puts TopLeft beyond the upper edge of the screen.
    top->transform().localPosition = {0, 300, 0};
    UiScreen::SetSize({1080, 1920});
    EXPECT_EQ(top->GetComponent<RectTransform>()->anchoredPosition(), (Vec2{0, 300}));
    EXPECT_TRUE(near(corners("Hud/Top/TopLeft"), {Vec2{20, 1920 + 300 - 80}, Vec2{120, 1920 + 300 - 30}}));
}

// Outside covers y 250 to 350, so the second tap is within its own rectangle. It misses because
// the mask's rectangle ends at y 100.
TEST_F(UiTest, MaskClipsHitsToTheViewport) {
    GameObject* viewport = Widget("Viewport", canvas, {}, {200, 200});
    viewport->AddComponent<RectMask2D>();
    Button* inside = MakeButton("Inside", viewport);
    Button* outside = MakeButton("Outside", viewport, {0, 300});
    EXPECT_EQ(TapScreen(rt, ScreenAt({0, 0})), &inside->gameObject());
    EXPECT_EQ(TapScreen(rt, ScreenAt({0, 300})), nullptr);
    (void)outside;
}

// Builds a tree from JSON fields and checks that the values arrive with the widgets' own rules
// applied: the slider's 3.6 is rounded to 4 within 1 to 5, and the label keeps its tags and braces
// as written.
TEST_F(UiTest, WidgetsFromADocument) {
    nlohmann::json doc = R"({"name": "Canvas2", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Panel", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 300]}},
                                                     {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
        "children": [
          {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "<b>Hi</b> {0}"}}]},
          {"name": "OkButton", "position": [0, -100], "components": [{"type": "RectTransform"}, {"type": "Image",
             "fields": {"sprite": "icon_ok", "spriteSize": [64, 32]}}, {"type": "Button", "fields": {"interactable": false}}]},
          {"name": "Volume", "components": [{"type": "RectTransform"}, {"type": "Slider",
             "fields": {"minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 3.6}}]}]}]})"_json;
    auto tree = rt.scenes().BuildObject(doc, "test", "");
    rt.scenes().persistent().Add(std::move(tree));

    EXPECT_EQ(FindWidget<Text>(rt, "Canvas2/Panel/Title")->text, "<b>Hi</b> {0}");
    auto* img = FindWidget<Image>(rt, "Canvas2/Panel/OkButton");
    EXPECT_EQ(img->spriteKey(), "icon_ok");
    img->SetNativeSize();
    EXPECT_EQ(img->gameObject().GetComponent<RectTransform>()->size(), (Vec2{64, 32}));
    EXPECT_FALSE(ClickButton(rt, "Canvas2/Panel/OkButton"));
    EXPECT_FLOAT_EQ(GroupAlpha(img->gameObject()), 0.5f);
    EXPECT_FLOAT_EQ(FindWidget<Slider>(rt, "Canvas2/Panel/Volume")->value(), 4);

    // A field of the wrong type makes the build throw instead of leaving the default in place.
    nlohmann::json bad = R"({"name": "X", "components": [{"type": "Slider", "fields": {"minValue": "low"}}]})"_json;
    EXPECT_THROW(rt.scenes().BuildObject(bad, "test", ""), std::exception);
}

// The toggles are children of the group's object because the group looks for its members in its
// own subtree. They stand 200 apart and are 100 wide, so a tap at x 200 reaches Tab1 alone.
TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    GameObject* g = Widget("Tabs", canvas);
    auto* group = g->AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> journal;
    for (int i = 0; i < 3; ++i) {
        GameObject* t = Widget("Tab" + std::to_string(i), g, {float(i) * 200, 0});
        t->AddComponent<Image>();
        auto* tog = t->AddComponent<Toggle>();
        tog->group = group;
        tog->graphicOn = Widget("Check", t);
        // i is captured by value because the loop variable has moved on by the time the listener
        // runs.
        tog->onValueChanged.AddListener([&journal, i](bool on) { journal.push_back(std::to_string(i) + (on ? "+" : "-")); });
        tabs.push_back(tog);
    }
    tabs[0]->SetIsOn(true);
    TapScreen(rt, ScreenAt({200, 0}));
    EXPECT_TRUE(tabs[1]->isOn());
    EXPECT_FALSE(tabs[0]->isOn());
    EXPECT_FALSE(tabs[0]->graphicOn->activeSelf());
    TapScreen(rt, ScreenAt({200, 0}));  // the only one on stays on
    EXPECT_TRUE(tabs[1]->isOn());
    // The group switches the old toggle off before the new one reports, hence 0- ahead of 1+. The
    // second tap on Tab1 adds no entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"0+", "0-", "1+"}));
    tabs[2]->SetIsOnWithoutNotify(true);  // quiet for the whole group
    EXPECT_FALSE(tabs[1]->isOn());
    EXPECT_EQ(journal.size(), 3u);
}

// One slider is reused with new limits. minValue and maxValue are plain fields, so changing them
// leaves the value alone until SetValue clamps it.
TEST_F(UiTest, SliderClampsAndRounds) {
    auto* s = Widget("S", canvas)->AddComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // In the whole-number row 2.6 becomes 3, and 3 / 10 gives 0.3. The last row has an empty
    // range, where the normalised value is 0 and not a division by zero.
    struct Case {
        float min, max;
        bool whole;
        float set, want, norm;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, 3, 1, 1},
        {0, 1, false, -2, 0, 0},
        {0, 10, true, 2.6f, 3, 0.3f},
        {5, 5, false, 9, 5, 0},
    };
    for (const Case& c : cases) {
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.want);
        EXPECT_FLOAT_EQ(s->normalizedValue(), c.norm);
    }
    size_t before = seen.size();
    // The last case left the value at 5 with both limits at 5.
    s->SetValue(5);  // no change, no event
    EXPECT_EQ(seen.size(), before);
}

// The journal fixes the order of events, which listeners may depend on: typing selects the field
// first, losing focus gives end then deselect, and submitting puts submit ahead of those two.
TEST_F(UiTest, InputFieldFocusTypingAndSubmit) {
    auto* a = Widget("Name", canvas)->AddComponent<InputField>();
    auto* b = Widget("Code", canvas, {0, 300})->AddComponent<InputField>();
    a->characterLimit = 4;
    std::vector<std::string> journal;
    a->onSelect.AddListener([&](std::string t) { journal.push_back("select:" + t); });
    a->onValueChanged.AddListener([&](std::string t) { journal.push_back("value:" + t); });
    a->onSubmit.AddListener([&](std::string t) { journal.push_back("submit:" + t); });
    a->onEndEdit.AddListener([&](std::string t) { journal.push_back("end:" + t); });
    a->onDeselect.AddListener([&](std::string t) { journal.push_back("deselect:" + t); });

    a->Type("Zoë");
    // "Zoë" is three letters but four bytes in UTF-8, so a byte count would already be at the
    // limit of 4. Counting letters leaves room for the a, and the b is dropped.
    a->Type("ab");  // the limit counts letters, not bytes
    EXPECT_EQ(a->text(), "Zoëa");
    EXPECT_TRUE(a->isFocused());
    b->ActivateInputField();  // one field holds the keyboard
    EXPECT_FALSE(a->isFocused());
    a->ActivateInputField();
    a->Submit();
    EXPECT_FALSE(a->isFocused());
    // Three entries come from typing, two from the other field taking the focus, one from
    // activating this field again and three from Submit.
    EXPECT_EQ(journal, (std::vector<std::string>{"select:", "value:Zoë", "value:Zoëa", "end:Zoëa", "deselect:Zoëa",
                                                 "select:Zoëa", "submit:Zoëa", "end:Zoëa", "deselect:Zoëa"}));
    a->SetInteractable(false);
    a->Type("x");
    EXPECT_EQ(a->text(), "Zoëa");
}

// Switched off, the layout and the fitter leave the rows where they are; switched on again, a
// forced rebuild applies them without waiting for a frame.
TEST_F(UiTest, LayoutAndFitterCanBeSwitchedOff) {
    GameObject* list = Widget("List", canvas, {}, {300, 10});
    auto* lr = list->GetComponent<RectTransform>();
    lr->pivot = {0.5f, 1};
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->padding.top = 5;
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* rows[3];
    float heights[3] = {50, 100, 50};
    for (int i = 0; i < 3; ++i) rows[i] = Widget("Row" + std::to_string(i), list, {}, {300, heights[i]});

    rt.Step(0.016f);
    EXPECT_FLOAT_EQ(lr->size().y, 5 + 50 + 10 + 100 + 10 + 50);
    // Row tops in the list's space: the list's top is y 0 (pivot at the top).
    auto top = [&](int i) { return rows[i]->GetComponent<RectTransform>()->GetWorldCorners()[1].y - lr->GetWorldCorners()[1].y; };
    // Each top is the padding plus the rows and gaps above it: 5, then 5 + 50 + 10 = 65, then 65 +
    // 100 + 10 = 175, negative because y points up.
    EXPECT_FLOAT_EQ(top(0), -5);
    EXPECT_FLOAT_EQ(top(1), -65);
    EXPECT_FLOAT_EQ(top(2), -175);

    layout->SetEnabled(false);
    fitter->SetEnabled(false);
    rows[1]->SetActive(false);
    rt.Step(0.016f);
    EXPECT_FLOAT_EQ(top(2), -175);  // nothing rearranged while off
    layout->SetEnabled(true);
    fitter->SetEnabled(true);
    ForceRebuildLayoutImmediate(*list);
    // The inactive row takes neither height nor spacing, so the third row moves up to where the
    // second one was.
    EXPECT_FLOAT_EQ(top(2), -65);
    EXPECT_FLOAT_EQ(lr->size().y, 5 + 50 + 10 + 50);
}

// Columns follow from the width: three cells need 3 × 100 + 2 × 10 = 320, and a fourth would need
// 430, more than 330. Seven children then fill three rows. The children's own 1×1 size is replaced
// by the cell size.
TEST_F(UiTest, GridLayoutFillsRowsAndSizesCells) {
    GameObject* grid = Widget("Grid", canvas, {}, {330, 10});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->gridSpacing = {10, 5};
    for (int i = 0; i < 7; ++i) Widget("C" + std::to_string(i), grid, {}, {1, 1});
    EXPECT_EQ(g->PreferredSize(), (Vec2{320, 3 * 50 + 2 * 5}));  // three columns fit 330
    g->SetLayout();
    auto* c4 = grid->GetChild(4)->GetComponent<RectTransform>();
    EXPECT_EQ(c4->size(), (Vec2{100, 50}));
    auto gc = grid->GetComponent<RectTransform>()->GetWorldCorners()[1];
    auto cc = c4->GetWorldCorners()[1];
    // One step to the right is 100 + 10 and one step down is 50 + 5, measured between top-left
    // corners.
    EXPECT_EQ(cc - gc, (Vec2{110, -55}));  // row 1, column 1
}

// A 400×400 viewport over a 400×1000 content anchored at its top-left corner.
TEST_F(UiTest, ScrollRectNormalisedPositionAndMakeVisible) {
    GameObject* view = Widget("Scroll", canvas, {}, {400, 400});
    auto* sr = view->AddComponent<ScrollRect>();
    GameObject* content = Widget("Content", view, {}, {400, 1000});
    auto* cr = content->GetComponent<RectTransform>();
    // Anchored and pivoted at the top-left, the content's anchored y is the distance scrolled
    // down: 0 at the top, and 1000 - 400 = 600 at the end.
    cr->anchorMin = cr->anchorMax = cr->pivot = {0, 1};
    cr->SetAnchoredPosition({0, 0});
    sr->content = cr;
    GameObject* item = Widget("Item", content, {}, {400, 100});
    auto* ir = item->GetComponent<RectTransform>();
    ir->anchorMin = ir->anchorMax = ir->pivot = {0, 1};
    ir->SetAnchoredPosition({0, -700});  // 700..800 below the content's top

    std::vector<Vec2> changes;
    sr->onValueChanged.AddListener([&](Vec2 p) { changes.push_back(p); });
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1);
    sr->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(cr->anchoredPosition().y, 600, 1e-3);
    sr->SetVerticalNormalizedPosition(1);

    sr->MakeVisible(*ir);  // scrolled until the item's bottom meets the viewport's bottom
    // The item's bottom is 800 below the content's top and the viewport shows 400, so the least
    // scroll is 800 - 400 = 400.
    EXPECT_NEAR(cr->anchoredPosition().y, 400, 1e-3);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1 - 400.0f / 600, 1e-5);
    sr->MakeVisible(*ir);  // already visible: no move
    // Two changes come from setting the position to 0 and back to 1, and one from the first
    // MakeVisible. A call that moves nothing raises no event.
    EXPECT_EQ(changes.size(), 3u);
    ir->SetAnchoredPosition({0, -100});
    sr->MakeVisible(*ir);  // above the viewport now: its top meets the viewport's top
    // The viewport was showing 400 to 800 and the item is now at 100 to 200, so the content goes
    // back until 100 is at the top.
    EXPECT_NEAR(cr->anchoredPosition().y, 100, 1e-3);
}

}  // namespace

namespace {
// A copied widget points at its own parts, not the original's, and starts without listeners.
TEST_F(UiTest, CopiesReferToTheirOwnParts) {
    GameObject* cell = Widget("Cell", canvas);
    Button* b = MakeButton("Buy", cell);
    GameObject* icon = Widget("Icon", &b->gameObject());
    // The target is a child's image although the button has one of its own, so a copy that lost
    // the reference and fell back on its own graphic would be noticed.
    b->targetGraphic = icon->AddComponent<Image>();
    auto* t = Widget("Check", cell)->AddComponent<Toggle>();
    t->graphicOn = Widget("Mark", &t->gameObject());
    auto* sr = Widget("Scroll", cell, {}, {100, 100})->AddComponent<ScrollRect>();
    sr->content = Widget("Content", &sr->gameObject(), {}, {100, 300})->GetComponent<RectTransform>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });

    GameObject* copy = rt.scenes().Instantiate(*cell, canvas);
    auto* cb = copy->Find("Buy")->GetComponent<Button>();
    // Changing the copy's state would tint the original's icon if the reference still pointed
    // there.
    cb->SetInteractable(false);
    EXPECT_EQ(cb->graphic(), copy->Find("Buy/Icon")->GetComponent<Image>());
    EXPECT_EQ(icon->GetComponent<Image>()->tint, b->colors.normalColor);
    auto* ct = copy->Find("Check")->GetComponent<Toggle>();
    // A new toggle is already off, so it has to go on first for the switch to off to be a real
    // change that hides the mark.
    ct->SetIsOn(true);
    ct->SetIsOn(false);
    EXPECT_FALSE(copy->Find("Check/Mark")->activeSelf());
    EXPECT_TRUE(t->graphicOn->activeSelf());
    auto* csr = copy->Find("Scroll")->GetComponent<ScrollRect>();
    float before = sr->content->anchoredPosition().y;
    // Scrolls the copy to its end; the original's content has to stay where it was.
    csr->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(sr->content->anchoredPosition().y, before);
    EXPECT_EQ(csr->content.get(), copy->Find("Scroll/Content")->GetComponent<RectTransform>());
    // Made usable again so that a count of 0 can only mean the copy has no listener, not that the
    // press was refused.
    cb->SetInteractable(true);
    cb->Press();
    EXPECT_EQ(clicks, 0);
}
}  // namespace
