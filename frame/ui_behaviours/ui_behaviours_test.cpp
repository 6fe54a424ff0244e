// The UI behaviours on a 1080x1920 screen with one canvas at scale 1 (world corners are screen pixels).
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "frame/frame_fixture.h"
#include "frame/manager_container.h"
#include "frame/ui_behaviours/button_helpers.h"
#include "frame/ui_behaviours/canvas_dynamic_adjust.h"
#include "frame/ui_behaviours/fps_display.h"
#include "frame/ui_behaviours/layout_group_helper.h"
#include "frame/ui_behaviours/scroll_view_helper.h"
#include "frame/ui_behaviours/sprite_horizontal_layout.h"
#include "frame/ui_behaviours/sprite_replace_util.h"
#include "frame/ui_behaviours/ui_behaviour_services.h"
#include "frame/ui_behaviours/version_text.h"
#include "frame/ui_behaviours/warp_text_controller.h"

namespace isle::frame {
namespace {

using engine::GameObject;

// Base for the tests below: each starts with a manager container and a canvas that have already
// been through one frame.
struct UiBehaviourTest : testing::FrameFixture {
    // Frame length for timed steps: 0.3 s is about 18 frames.
    static constexpr float DT = 1.0f / 60;
    GameObject* canvas = nullptr;

    void SetUp() override {
        FrameFixture::SetUp();
        auto* c = GameObject::Create("ManagerContainer");
        GameObject::DontDestroyOnLoad(c);
        c->AddComponent<ManagerContainer>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        Frames(1);
    }
    // The RectTransform is added here, so callers can go on to add UI components and read the rect
    // straight away.
    static GameObject* Widget(const std::string& name, GameObject* parent, engine::Vec2 size = {100, 100}) {
        auto* go = GameObject::Create(name, parent);
        go->AddComponent<engine::RectTransform>()->sizeDelta = size;
        return go;
    }
    // The button's object is already active, so a test that wants to control the first showing
    // must hide it before adding a helper.
    engine::Button* MakeButton() {
        auto* go = Widget("Button", canvas);
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
};

TEST_F(UiBehaviourTest, CanvasMatchFollowsTheScreenShape) {
    struct Case { int w, h; float match; };
    // The cases walk the ramp: 4:3 is its foot (0), 1.6 gives (1.6 - 1.3333) / 0.8889 = 0.3, 16:9
    // is the last aspect on it (0.5), and 2.17 lies past the jump (1).
    for (auto c : {Case{1200, 900, 0}, Case{1600, 1000, 0.3f}, Case{1920, 1080, 0.5f}, Case{1950, 900, 1}}) {
        // The screen and the scaler must both be in place before the component is added, because
        // Awake reads them once.
        engine::Screen::Current() = {c.w, c.h};
        auto* go = GameObject::Create("Scaled");
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        go->AddComponent<CanvasDynamicAdjust>();
        EXPECT_NEAR(scaler->matchWidthOrHeight, c.match, 1e-5) << c.w << "x" << c.h;
    }
}

TEST_F(UiBehaviourTest, SpriteRowPlacesTheActiveChildrenByAlignment) {
    // `xs` lists the expected positions in child order, leaving out the hidden child; `y` is
    // common to the whole row.
    struct Case { TextAnchor anchor; bool reverse; bool hideMiddle; std::vector<float> xs; float y; };
    // With spacing 2 and size 10 by 4, the left edge is -5, the right edge 5, the top 2 and the
    // bottom -2. Hiding the middle child leaves two, centred on -1 and 1.
    const std::vector<Case> cases = {
        {TextAnchor::MiddleCenter, false, false, {-2, 0, 2}, 0},
        {TextAnchor::MiddleCenter, false, true, {-1, 1}, 0},
        {TextAnchor::UpperLeft, false, false, {-5, -3, -1}, 2},
        {TextAnchor::LowerRight, false, false, {5, 3, 1}, -2},
        {TextAnchor::MiddleCenter, true, false, {2, 0, -2}, 0},  // the last child comes first
    };
    for (const auto& c : cases) {
        auto* row = GameObject::Create("Row");
        std::vector<GameObject*> kids;
        for (const char* n : {"a", "b", "c"}) kids.push_back(GameObject::Create(n, row));
        auto* layout = row->AddComponent<SpriteHorizontalLayout>();
        // Setting these after the component is added still works, since positions are first
        // computed in Update.
        layout->spacing = 2;
        layout->size = {10, 4};
        layout->alignment = c.anchor;
        layout->reverseArrangement = c.reverse;
        // Hidden before the first frame, so the very first layout must already close the gap.
        if (c.hideMiddle) kids[1]->SetActive(false);
        Frames(1);
        std::vector<float> xs;
        for (auto* k : kids)
            if (k->activeSelf()) {
                xs.push_back(k->transform().localPosition.x);
                EXPECT_FLOAT_EQ(k->transform().localPosition.y, c.y);
            }
        // Exact comparison is fine here: these positions are small whole numbers that float holds
        // exactly.
        EXPECT_EQ(xs, c.xs) << static_cast<int>(c.anchor);
    }
}

// Covers both triggers without fullUpdate: a change in the active count alone, and a change in the
// number of children.
TEST_F(UiBehaviourTest, SpriteRowRelaysWhenAChildHidesOrArrives) {
    auto* row = GameObject::Create("Row");
    auto* a = GameObject::Create("a", row);
    auto* b = GameObject::Create("b", row);
    auto* layout = row->AddComponent<SpriteHorizontalLayout>();
    layout->spacing = 2;
    layout->alignment = TextAnchor::MiddleCenter;
    Frames(1);
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, -1);
    b->SetActive(false);
    Frames(1);
    // One active child is centred: 2 * ((1 - 1) * 0.5 + 0) = 0.
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, 0);
    // `b` is still hidden, so the row is now `a` and `c`, at -1 and 1.
    auto* c = GameObject::Create("c", row);
    Frames(1);
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, -1);
    EXPECT_FLOAT_EQ(c->transform().localPosition.x, 1);
}

// Each showing starts its own delay, and a later showing does not cancel an earlier one. The
// showings are at 0 and 0.3 s, the checks at about 0.55 and 0.85 s.
TEST_F(UiBehaviourTest, DelayedButtonComesBackAtEachDeadline) {
    auto* button = MakeButton();
    // Hidden while the helper is added, so that the first showing is the explicit one below.
    button->gameObject().SetActive(false);
    button->gameObject().AddComponent<ButtonDelayClick>();
    button->gameObject().SetActive(true);
    EXPECT_FALSE(button->interactable());
    rt.StepFor(0.3f, DT);
    button->gameObject().SetActive(false);
    button->gameObject().SetActive(true);  // shown again within the delay
    EXPECT_FALSE(button->interactable());
    rt.StepFor(0.25f, DT);  // the first call's deadline has passed
    EXPECT_TRUE(button->interactable());
    // Switched off by hand, so that only the second deadline can explain the button being on at
    // the last check.
    button->SetInteractable(false);
    rt.StepFor(0.3f, DT);  // and the second call's
    EXPECT_TRUE(button->interactable());
}

// The delay has to run out while the object is inactive, so it must not depend on the object being
// shown.
TEST_F(UiBehaviourTest, DelayedButtonReturnsEvenIfHiddenMeanwhile) {
    auto* button = MakeButton();
    button->gameObject().AddComponent<ButtonDelayClick>();
    button->gameObject().SetActive(false);
    rt.StepFor(0.6f, DT);
    EXPECT_TRUE(button->interactable());
}

// The second press in a row must not reach the listener, while hiding and showing the object
// allows one more.
TEST_F(UiBehaviourTest, OneTimeButtonIsUsedOncePerShowingAndKeepsItsLook) {
    auto* button = MakeButton();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->gameObject().AddComponent<ButtonOneTimeClick>();
    button->Press();
    button->Press();
    EXPECT_EQ(clicks, 1);
    // A used button takes the disabled tint; white leaves the image's own colour unchanged.
    EXPECT_EQ(button->colors.disabledColor, engine::Color::White());
    button->gameObject().SetActive(false);
    button->gameObject().SetActive(true);
    button->Press();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiBehaviourTest, AudioButtonPlaysItsClip) {
    std::vector<std::string> played;
    // The hook captures a local by reference, so it is valid only for the length of this test.
    UiBehaviourServices::Get().PlaySfx = [&](const std::string& clip) { played.push_back(clip); };
    auto* button = MakeButton();
    button->gameObject().AddComponent<ButtonAudioClick>()->clickClip = "tap";
    Frames(1);
    button->Press();
    EXPECT_EQ(played, std::vector<std::string>{"tap"});
}

// Checks the on and off timing frame by frame, and that the fitter follows the group.
TEST_F(UiBehaviourTest, LayoutRunsForExactlyOneFrameAfterChanges) {
    auto* panel = Widget("Panel", canvas);
    auto* group = panel->AddComponent<engine::VerticalLayoutGroup>();
    auto* fitter = panel->AddComponent<engine::ContentSizeFitter>();
    auto* helper = panel->AddComponent<LayoutGroupHelper>();
    // Two frames, because the helper's start-up coroutine waits for the next frame before its own
    // switch-off.
    Frames(2);
    EXPECT_FALSE(group->enabled());
    EXPECT_FALSE(fitter->enabled());

    // Two requests before the same Update set one flag, so they must cost a single pass.
    helper->SetDirty();
    helper->SetDirty();
    std::vector<bool> on;
    for (int i = 0; i < 3; ++i) {
        // The first frame turns the layout on and arms the switch-off, the second turns it off,
        // and the third shows that it stays off.
        Frames(1);
        on.push_back(group->enabled());
        EXPECT_EQ(fitter->enabled(), group->enabled());
    }
    EXPECT_EQ(on, (std::vector<bool>{true, false, false}));

    // A child shown or hidden asks for the pass itself.
    auto* row = Widget("Row", panel);
    // Adding the component to an active object enables it, which marks the helper found among its
    // parents.
    row->AddComponent<LayoutGroupElementHelper>();
    // Read before another frame runs, since the helper's next Update would clear the flag.
    EXPECT_TRUE(helper->isDirty);
}

// With no layout group, the coroutine deactivates the object before its first wait, so one frame
// is enough.
TEST_F(UiBehaviourTest, LayoutHelperWithoutALayoutHidesItsObject) {
    auto* panel = Widget("Panel", canvas);
    panel->AddComponent<LayoutGroupHelper>();
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
}

// A 400x400 viewport over a 400x1000 content anchored at its top-left; the item sits 700..800 below
// the content's top.
struct ScrollViewHelperTest : UiBehaviourTest {
    ScrollViewHelper* helper = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* item = nullptr;
    engine::RectTransform* viewport = nullptr;

    void SetUp() override {
        UiBehaviourTest::SetUp();
        auto* view = Widget("Scroll", canvas, {400, 400});
        viewport = view->GetComponent<engine::RectTransform>();
        scroll = view->AddComponent<engine::ScrollRect>();
        auto* content = Widget("Content", view, {400, 1000})->GetComponent<engine::RectTransform>();
        // Anchors and pivot at the top-left make a negative y mean a distance below the parent's
        // top.
        content->anchorMin = content->anchorMax = content->pivot = {0, 1};
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        item = Widget("Item", &content->gameObject(), {400, 100})->GetComponent<engine::RectTransform>();
        item->anchorMin = item->anchorMax = item->pivot = {0, 1};
        item->SetAnchoredPosition({0, -700});
        helper = view->AddComponent<ScrollViewHelper>();
        helper->vertical = true;
        // The full height is measured one frame after Start, so the second frame leaves it ready
        // at 400.
        Frames(2);
    }
};

// The item's bottom is 800 down and the view shows 400, so the content must move 400 of its 600
// hidden units. That takes the position from 1 to about 0.33, hence the 0.4 limit.
TEST_F(ScrollViewHelperTest, ScrollsAnElementBelowTheViewIntoSight) {
    helper->StartCoroutine(helper->MakeElementVisible(item));
    // The coroutine runs up to its first wait inside StartCoroutine, so the view is disabled
    // before any frame passes.
    EXPECT_FALSE(scroll->enabled());  // no dragging against the scripted scroll
    // Two thirds of the range at 0.5 s for the whole takes about 0.33 s, so one second is ample.
    rt.StepFor(1, DT);
    EXPECT_TRUE(scroll->enabled());
    // The tolerance matches the slack at which the coroutine stops.
    EXPECT_GE(item->GetWorldCorners()[0].y, viewport->GetWorldCorners()[0].y - 0.01f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.4f);
}

TEST_F(ScrollViewHelperTest, AnElementInsideOnlyTogglesInputAndAStrangerIsRefused) {
    // Now 100 to 200 below the top, within the visible 400: no loop takes a step, so the view is
    // enabled again without a wait.
    item->SetAnchoredPosition({0, -100});
    helper->StartCoroutine(helper->MakeElementVisible(item));
    EXPECT_TRUE(scroll->enabled());
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    // The capture has to exist before the call, as the warning is logged at once.
    engine::LogCapture log;
    // A child of the canvas rather than of the content, so the request ends before the view is
    // disabled or moved.
    auto* stranger = Widget("Stranger", canvas)->GetComponent<engine::RectTransform>();
    scroll->SetEnabled(true);
    helper->StartCoroutine(helper->MakeElementVisible(stranger));
    EXPECT_TRUE(log.Contains("ScrollViewHelper: This transform is not a child of content!"));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

// The view goes from 400 down to 250 and back, and its collider is checked at the shrunken size.
TEST_F(ScrollViewHelperTest, ShortContentShrinksTheViewAndItsCollider) {
    helper->resize = true;
    // Resizing reads the helper's own content reference, not the scroll rect's, so it must be set
    // as well.
    helper->content = scroll->content;
    auto* box = helper->gameObject().AddComponent<engine::BoxCollider2D>();
    scroll->content->SetSize({400, 250});
    Frames(1);
    EXPECT_EQ(helper->originScrollViewHeight, 400);
    EXPECT_EQ(helper->height, 250);
    EXPECT_FLOAT_EQ(viewport->size().y, 250);
    EXPECT_FLOAT_EQ(box->size.y, 250);
    EXPECT_FLOAT_EQ(box->offset.y, -125);
    EXPECT_FALSE(scroll->vertical);
    // A height of 1000 is clamped to the measured 400, which restores the full view and turns
    // scrolling back on.
    scroll->content->SetSize({400, 1000});
    Frames(1);
    EXPECT_TRUE(scroll->vertical);
    EXPECT_EQ(helper->height, 400);
}

// The boundary case matters: exactly 30 must be green, since only values below 30 turn yellow.
TEST_F(UiBehaviourTest, FpsLabelIsGreenFromThirtyFrames) {
    struct Case { float fps; const char* text; engine::Color colour; };
    for (auto c : {Case{30, "30.00 FPS", {0, 1, 0, 1}}, Case{20, "20.00 FPS", {1, 0.92156863f, 0.015686275f, 1}}}) {
        auto* go = Widget("Fps", canvas);
        auto* label = go->AddComponent<engine::Text>();
        go->AddComponent<FPSDisplay>();
        // Runs past the default 0.5 s interval, so that one average has been written to the label.
        rt.StepFor(0.6f, 1 / c.fps);
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(label->color, c.colour);
        GameObject::Destroy(go);
    }
}

// The label shows the plain version at first and gains the suffix only after the delay.
TEST_F(UiBehaviourTest, VersionLabelGainsThePlayerClassAfterASecond) {
    // The asset and the hook are prepared before the component that uses them is added.
    rt.assets().Set("build_version", R"({"updateType":0,"message":"","version":"1.4.2"})");
    UiBehaviourServices::Get().GetPlayerClassifyLevel = [] { return 3; };
    auto* label = Widget("Version", canvas)->AddComponent<engine::Text>();
    label->gameObject().AddComponent<VersionText>();
    Frames(1);
    EXPECT_EQ(label->text, "1.4.2");
    // Slightly over a second, so that the check does not fall on the deadline itself.
    rt.StepFor(1.05f, DT);
    EXPECT_EQ(label->text, "1.4.2t3");
}

TEST_F(UiBehaviourTest, WarpedLabelRestartsOnChanges) {
    auto* go = Widget("Title", canvas);
    // Configured while hidden, so that the first showing already uses the curve scale set below.
    go->SetActive(false);
    auto* label = go->AddComponent<engine::Text>();
    auto* warp = go->AddComponent<WarpTextController>();
    warp->curveScale = 2;
    go->SetActive(true);
    Frames(1);
    auto* effect = go->GetComponent<engine::TextWarpEffect>();
    // The test never adds this effect itself; it must be there after the first frame, and the
    // assertion stops the test before a null is used.
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->curveScale, 2);
    EXPECT_TRUE(effect->warping());
    // Taken as a baseline, so the later check counts only the restarts caused by the two updates,
    // one each.
    const int starts = effect->starts();
    warp->UpdateText("Harvest!");
    EXPECT_EQ(label->text, "Harvest!");
    warp->UpdateCurveSettings(3, 0.5f);
    EXPECT_FLOAT_EQ(effect->scaleMultiplier, 0.5f);
    EXPECT_EQ(effect->starts(), starts + 2);
    warp->StopWarping();
    EXPECT_FALSE(effect->warping());
    EXPECT_TRUE(warp->IsWarping());  // present and shown, whatever the effect does
    // Hiding the object is what ends IsWarping, not stopping the effect.
    go->SetActive(false);
    EXPECT_FALSE(warp->IsWarping());
}

// Two trees give one duplicate, and the bush is the only child left without a picture.
TEST_F(UiBehaviourTest, ReplaceToolSetsAsideDuplicatesAndEmptySprites) {
    auto* holder = GameObject::Create("Props");
    for (const char* n : {"tree", "rock", "tree", "bush"}) {
        auto* child = GameObject::Create(n, holder);
        child->AddComponent<engine::SpriteRenderer>();
        if (std::string(n) != "bush") child->GetComponent<engine::SpriteRenderer>()->sprite = engine::Sprite{n, {}};
    }
    // Remembered by pointer before anything moves, because the two trees cannot be told apart by
    // name.
    auto* first = holder->GetChild(0);
    auto* tool = holder->AddComponent<SpriteReplaceUtil>();
    tool->RemoveDuplicate();
    auto* dup = rt.FindGameObject("Duplicates");
    // Stops the test here if the holder is missing, since the next lines use it.
    ASSERT_NE(dup, nullptr);
    ASSERT_EQ(dup->childCount(), 1u);
    EXPECT_EQ(dup->GetChild(0), first);  // walking from the last, the earlier "tree" is the duplicate
    // Runs on what is left under the holder: the set-aside tree is no longer searched.
    tool->CheckNull();
    auto* empty = rt.FindGameObject("Null Sprite");
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->childCount(), 1u);
    EXPECT_EQ(empty->GetChild(0)->name, "bush");
}

TEST_F(UiBehaviourTest, ReplaceToolMovesTilesOntoTheTargetLayer) {
    auto* from = GameObject::Create("From")->AddComponent<engine::TileLayer>();
    auto* to = GameObject::Create("To")->AddComponent<engine::TileLayer>();
    auto grass = engine::TileAssets::Current().Get("grass");
    from->SetTile({1, 2, 0}, grass);
    // A negative cell beside a positive one makes the copied bounds span both sides of zero.
    from->SetTile({-3, 0, 0}, grass);
    auto* tool = GameObject::Create("Tool")->AddComponent<SpriteReplaceUtil>();
    tool->sourceTileMap = from;
    tool->targetTileMap = to;
    tool->OverrideTileMap();
    // The tiles are moved, not merely copied: the source ends empty and the target holds both.
    EXPECT_EQ(from->tileCount(), 0u);
    EXPECT_EQ(to->tileCount(), 2u);
    // The target cell holds the very same tile pointer, not an equal copy.
    EXPECT_EQ(to->GetTilePtr({1, 2, 0}), grass);
}

}  // namespace
}  // namespace isle::frame
