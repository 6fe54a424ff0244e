// The harvest bubble: one open at a time, a confirming tap once per frame, fading on touches elsewhere,
// the colour of the cost, the lock panel, and the auto-close around tutorials.
#include "ui/harvest/harvest_mineral_ui.h"

#include "engine/camera.h"
#include "engine/input.h"
#include "frame/dev/confirmed_tester.h"
#include "frame/player_pref_controller.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

constexpr engine::Vec2 CENTRE{540, 960};  // over world (0, 0)

// Fixture with a camera looking at the world origin and one bubble built over an owner. It counts
// confirms and starts with 10 energy, so the default cost of 5 is affordable.
struct Bubble : testing::UiFixture {
    std::string tutorial;
    engine::GameObject* owner = nullptr;
    HarvestMineralUI* bubble = nullptr;
    int confirms = 0;

    Bubble() {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<engine::Camera>();
        // Reads the member at each call, so a test can start or change a tutorial halfway by
        // assigning the string.
        TutorialLinks::Get().ActiveTutorial = [this] { return tutorial; };
        owner = engine::GameObject::Create("Mineral");
        bubble = HarvestMineralUI::Build(*owner);
        bubble->onClick.AddListener([this] { ++confirms; });
        data::DataWrapperItem::SetEnergy(10);
    }
    void Open(HarvestMineralUI* b, int cost = 5) { b->Show(true, data::CountObject("ss_000", cost), 1); }
    bool IsOpen(HarvestMineralUI* b) const { return b->gameObject().activeSelf(); }
    // A release at the centre: a quick tap, or the end of a drag from far below.
    void Release(bool click) {
        auto& in = engine::Input::Current();
        // Both kinds end at the centre. The drag starts 300 lower and takes 0.3 s, so its release
        // is not taken for a click, and only the click flag differs for the bubble.
        in.Press(click ? CENTRE : engine::Vec2{CENTRE.x, CENTRE.y - 300});
        Frame();
        if (!click) {
            in.Move(CENTRE);
            Frames(0.3f);
        }
        in.Release(CENTRE);
        Frame();
    }
    // With radius 1, a collider at the world origin lies under the pointer's centre, and one at
    // (500, 500) is out of reach.
    engine::GameObject* ColliderAt(engine::GameObject* parent, engine::Vec3 where) {
        auto* go = engine::GameObject::Create("Collider", parent);
        go->transform().SetPosition(where);
        go->AddComponent<engine::CircleCollider2D>()->radius = 1;
        return go;
    }
};

TEST_F(Bubble, OpeningASecondBubbleClosesTheFirstWithItsAnimation) {
    auto* other = HarvestMineralUI::Build(*engine::GameObject::Create("Loot"));
    Open(bubble);
    // Longer than the 0.35 s opening, so the first bubble is fully open when the second one
    // appears.
    Frames(0.5f);
    Open(other);
    EXPECT_TRUE(IsOpen(other));
    EXPECT_TRUE(IsOpen(bubble));  // closing
    // The close takes 0.3 s, so the first bubble has gone after 0.35 s.
    Frames(0.35f);
    EXPECT_FALSE(IsOpen(bubble));
    EXPECT_TRUE(IsOpen(other));
}

TEST_F(Bubble, BothTapPathsInOneFrameConfirmOnceAndCloseNextFrame) {
    Open(bubble);
    Frame();
    bubble->OnClick();  // the touch router's delivery
    bubble->OnClick();  // the bubble's own release event, same frame
    EXPECT_EQ(confirms, 1);
    // The switch-off was only posted by the first call, so the bubble is still there for the
    // second, and the blocked frame is what keeps the count at 1.
    EXPECT_TRUE(IsOpen(bubble));
    Frame();
    EXPECT_FALSE(IsOpen(bubble));
    EXPECT_EQ(confirms, 1);
}

TEST_F(Bubble, ATapOnTheBubbleThroughBothPathsConfirmsOnce) {
    Open(bubble);
    Frame();
    Release(true);        // over the bubble's own collider: its release event confirms
    // No further frame has started since the release, so this call falls into the frame that is
    // already blocked.
    bubble->OnClick();    // the touch router's delivery of the same tap
    EXPECT_EQ(confirms, 1);
    Frame();
    EXPECT_FALSE(IsOpen(bubble));
}

TEST_F(Bubble, WhatAReleaseOverWhichColliderDoesToAnOpenBubble) {
    struct Case {
        // The flags place colliders under the pointer; the last column says whether the bubble is
        // still active afterwards. The owner appears with both a click and a drag because only the
        // click spares the bubble.
        const char* name;
        bool click;
        bool onOwnCollider, onOwner, onOther;
        bool staysActive;
    };
    const Case cases[] = {
        {"click on the bubble", true, true, false, false, true},
        {"click on the owner", true, false, true, false, true},
        {"click on another object", true, false, false, true, false},
        {"click on nothing", true, false, false, false, false},
        {"drag ending over the owner", false, false, true, false, false},
        {"drag ending over nothing", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* stage = engine::GameObject::Create("Stage");
        auto* o = engine::GameObject::Create("Owner", stage);
        HarvestMineralUI* b = HarvestMineralUI::Build(*o);
        // Stands in as the source collider in cases without an owner hit, so one is always set but
        // never under the pointer.
        engine::GameObject* far = ColliderAt(stage, {500, 500, 0});
        engine::GameObject* ownerCol = c.onOwner ? ColliderAt(o, {0, 0, 0}) : far;
        b->SetCollider(ownerCol->GetComponent<engine::Collider2D>());
        if (c.onOwnCollider) ColliderAt(&b->gameObject(), {0, 0, 0});
        if (c.onOther) ColliderAt(stage, {0, 0, 0});
        // The built bubble has a collider at the same spot, which would turn every other case into
        // a hit on the bubble.
        if (!c.onOwnCollider) b->gameObject().GetComponent<engine::Collider2D>()->SetEnabled(false);
        Open(b);
        Frame();
        Release(c.click);
        EXPECT_EQ(b->IsActive(), c.staysActive);
        EXPECT_TRUE(IsOpen(b));
        // Takes owner, bubble and colliders away together, so the next case does not hit
        // leftovers.
        engine::GameObject::Destroy(stage);
        Frame();
    }
}

TEST_F(Bubble, ATapOnAFadedBubbleReactivatesItAndRestartsItsTenSeconds) {
    // With the bubble out of reach the release hits nothing, and the later tap comes only from the
    // direct call.
    bubble->transform().SetPosition({500, 500, 0});  // away from the pointer
    Open(bubble);
    Frames(5);
    Release(true);  // on nothing: fades
    ASSERT_FALSE(bubble->IsActive());
    auto* bg = bubble->spriteRenderer.get();
    EXPECT_FLOAT_EQ(bg->color.a, 0.5f);
    Frame();
    // On a faded bubble the tap only reactivates: full alpha and a new countdown, but no confirm.
    bubble->OnClick();
    EXPECT_TRUE(bubble->IsActive());
    EXPECT_FLOAT_EQ(bg->color.a, 1);
    EXPECT_EQ(confirms, 0);
    // The first countdown would have run out about 5 s after the fade, so still being open shows
    // that the tap started a new one.
    Frames(9.5f);  // 15 s after the show, 9.5 s after the tap
    EXPECT_TRUE(IsOpen(bubble));
    // Brings the time since the tap to 10.5 s, past the 10 s wait and the 0.3 s close.
    Frames(1);
    EXPECT_FALSE(IsOpen(bubble));
}

TEST_F(Bubble, ItTurnsRedWhenTheCostIsNoLongerOwned) {
    Open(bubble, 5);
    EXPECT_EQ(bubble->spriteRenderer->sprite, bubble->spriteBubbleBlue);
    EXPECT_EQ(bubble->textAmount->text, "5");
    data::DataWrapperItem::SetEnergy(3);
    // The colour is worked out again only on the message, so changing the stock has to be followed
    // by it.
    DataChange();
    EXPECT_EQ(bubble->spriteRenderer->sprite, bubble->spriteBubbleRed);
}

TEST_F(Bubble, ALockedBubbleShowsTheLevelAndRefusesWithAToast) {
    bubble->Show(false, data::CountObject("ss_000", 1), 7);
    EXPECT_TRUE(bubble->panelLock->activeSelf());
    EXPECT_FALSE(bubble->panelUnlock->activeSelf());
    EXPECT_EQ(bubble->textLevelUnlock->text, "Level 7");
    // The bubble is active, so the tap gives the toast instead of reactivating it, and nothing is
    // posted that would close it.
    bubble->OnClick();
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(ToastText(), "Not enough level");
    Frame();
    EXPECT_TRUE(IsOpen(bubble));
}

TEST_F(Bubble, NoAutoCloseWhileATutorialRunsUnlessTutorialsWereSkipped) {
    tutorial = "tt0_2_01";
    Open(bubble);
    EXPECT_FALSE(bubble->HasAutoClose());
    // Twice the auto-close time, so a countdown that was merely late would show.
    Frames(20);
    EXPECT_TRUE(IsOpen(bubble));

    frame::BecomeConfirmedTester();
    frame::PlayerPrefController::SetSkipTutorial(true);
    // The tutorial is still running here; the skip setting is the only difference from the first
    // bubble.
    auto* other = HarvestMineralUI::Build(*engine::GameObject::Create("Loot"));
    Open(other);
    EXPECT_TRUE(other->HasAutoClose());
    // 10 s of waiting and 0.3 s of closing fit into 10.4 s.
    Frames(10.4f);
    EXPECT_FALSE(IsOpen(other));
}

TEST_F(Bubble, UnderTheNoAutoCloseTutorialAReopenedActiveBubbleHasNoneAFadedOneGetsOne) {
    bubble->transform().SetPosition({500, 500, 0});  // away from the pointer
    frame::BecomeConfirmedTester();
    // With tutorials skipped a running one no longer holds the countdown back, which leaves only
    // Show's own comparison with the tutorial id under test.
    frame::PlayerPrefController::SetSkipTutorial(true);
    Open(bubble);
    ASSERT_TRUE(bubble->HasAutoClose());
    tutorial = HarvestMineralUI::NO_AUTO_CLOSE_TUTORIAL;
    // Show stops the old countdown and starts none under this id, and Activate returns early
    // because the bubble is still active.
    Open(bubble);  // still marked active
    EXPECT_FALSE(bubble->HasAutoClose());
    Frame();
    Release(true);  // fades
    // The fade cleared the active mark, so this time Activate goes through and starts the
    // countdown that Show itself left out.
    Open(bubble);
    EXPECT_TRUE(bubble->HasAutoClose());
}

}  // namespace
}  // namespace isle::ui
