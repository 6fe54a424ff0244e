/*
 * Plays whole fishing attempts on the panel, from opening to the reset, and checks what the player
 * sees, owns and is logged as doing. The fixture supplies a small building and bait table and
 * replaces the fishing links with recorders, so calls can be compared as text. Time moves only
 * through Frames, and many waits are chosen to fall just before or just after a limit in the
 * panel. Changing a delay, a step or the decay there means working out these numbers again.
 */
#include "panels/fishing/fishing_ui.h"

#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "panels/fishing/fishing_links.h"
#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

// Shared set-up and helpers; the tests that need the guided tutorial out of the way call Played
// before opening.
struct Fishing : testing::PanelFixture {
    Fishing() {
        auto& a = tables->assets;
        // Three baits for the three slots. The last has no catch list on purpose, for the test of
        // a bait that can land nothing.
        a["Config/ConfigBuildings"] = R"([{"id":"b_fish","level":1,"ingredient":["t_b1","t_b2","t_b3"]}])";
        a["Config/ConfigTools"] = R"([{"id":"t_b1","canCraft":["f_1","f_2"]},{"id":"t_b2","canCraft":["f_3"]},
            {"id":"t_b3"}])";
    }
    void SetUp() override {
        PanelFixture::SetUp();
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnCompleteFishing, this);
        // A fixed seed makes the bite's wait, the zone positions and the chosen fish the same on
        // every run.
        rt.random().Seed(7);
        auto& f = FishingLinks::Get();
        f.SetFlip = [this](const std::string& c, bool) { calls.push_back("SetFlip " + c); };
        f.PlayAnimation = [this](const std::string& c, const std::string& a) { calls.push_back(c + " " + a); };
        f.MoveTo = [this](const std::string& c, engine::Vec2Int p) {
            calls.push_back("MoveTo " + c + " " + std::to_string(p.x) + "," + std::to_string(p.y));
        };
        f.LogFishingStart = [this] { calls.push_back("LogFishingStart"); };
        f.LogFishingComplete = [this](const std::string& id) { calls.push_back("LogFishingComplete " + id); };
        f.LogFishingMiss = [this] { calls.push_back("LogFishingMiss"); };
    }
    FishingUI* Ui() { return FishingUI::Instance(); }
    Hook& H() { return *Ui()->hook; }
    void Played() { data::DataWrapperTutorialDialog::CompleteTutorial("tt0_1_17"); }
    void Open() {
        Ui()->Init("b_fish");
        // Longer than the popup's 0.5 second opening, because Close ignores a popup that has not
        // reached full size.
        Frames(0.6f);
    }
    // Cast and wait out the longest bite.
    void CastAndBite() {
        Ui()->OnClickFishing();
        // The bite comes 2 to 4 seconds after the cast and can then be answered for 4 more. Even
        // the earliest bite still has nearly 2 seconds left at this point.
        Frames(4.05f);
        ASSERT_TRUE(Shown(Ui()->fishingbutton));
    }
    // Reads the edges afresh each time, since every tap moves the zone.
    void TapInZone() {
        H().hookRect->transform().localPosition.x = (H().greenZoneLeft + H().greenZoneRight) / 2;
        Ui()->OnClickFishing();
    }
    // Describes the panel as Reset leaves it: no attempt running, and both the baits and the close
    // button back.
    bool Ready() const {
        auto* ui = FishingUI::Instance();
        return !ui->releaseBait && !ui->startFishing && Shown(ui->slotCrafting) && Shown(ui->closeBtn);
    }
};

TEST_F(Fishing, ThreeZoneTapsFromHalfLandAFishThroughTheGiftPopupThenTheNextBaitIsSelected) {
    Played();
    Own("t_b1", 1);
    Own("t_b2", 4);
    Open();
    ASSERT_EQ(Ui()->slotSelected.get(), Ui()->toolElements[0].get());
    Take();
    CastAndBite();
    EXPECT_EQ(Owned("t_b1"), 0);  // spent at the cast
    EXPECT_TRUE(Has("save"));
    Ui()->OnClickFishing();
    EXPECT_FLOAT_EQ(Ui()->progressValue, 0.5f);
    // Each hit adds 0.2; the third would reach 1.1 and is capped at 1.
    for (float expect : {0.7f, 0.9f, 1.0f}) {
        TapInZone();
        EXPECT_NEAR(Ui()->progressValue, expect, 1e-5f);
    }
    EXPECT_FALSE(Ui()->startFishing);
    EXPECT_FALSE(Shown(Ui()->fishingPopup));
    // The gift waits 2 seconds: it must be absent after 1.9 and present after 2.1.
    Frames(1.9f);
    EXPECT_EQ(Gift(), "");
    Frames(0.2f);
    const std::string gift = Gift();
    EXPECT_TRUE(gift == "3 fishing Ingame f_1x1" || gift == "3 fishing Ingame f_2x1") << gift;
    EXPECT_EQ(Starting("LogFishingComplete").size(), 1u);
    // The completion message must not go out before the popup is claimed.
    EXPECT_TRUE(Starting("57 ").empty());
    // The catch is the player's once the popup is claimed, and the panel is ready again.
    ClaimGift();
    EXPECT_EQ(Gift(), "");
    EXPECT_EQ(Owned("f_1") + Owned("f_2"), 1);
    // and the message names the fish, which a fishing quest counts, before the building
    EXPECT_TRUE(Has(std::string("57 ") + (Owned("f_1") ? "f_1" : "f_2") + " 1 b_fish"));
    EXPECT_TRUE(Ready());
    EXPECT_EQ(Ui()->slotSelected.get(), Ui()->toolElements[1].get());
    EXPECT_EQ(Ui()->toolIconSelected->spriteKey(), "Icons/t_b2.png");
}

TEST_F(Fishing, EveryWayToLoseTheFishEscapesAndReturnsToReadyTwoSecondsLater) {
    struct Case {
        const char* name;
        std::function<void(Fishing&)> play;
    } cases[] = {
        {"no press within 4 s of the bite", [](Fishing& t) { t.Frames(4.05f); }},
        {"the decay alone", [](Fishing& t) {
             t.Ui()->OnClickFishing();
             // The bar lasts 0.5 / 0.03, about 16.7 seconds, so it is still in play at 16.0 and
             // lost by 16.8.
             t.Frames(16.0f);
             EXPECT_TRUE(t.Ui()->startFishing);
             t.Frames(0.8f);
         }},
        {"a miss at 0.05", [](Fishing& t) {
             t.Ui()->OnClickFishing();
             t.Ui()->progressValue = 0.05f;
             // One unit past the right edge is enough for a miss.
             t.H().hookRect->transform().localPosition.x = t.H().greenZoneRight + 1;
             t.Ui()->OnClickFishing();
             EXPECT_FLOAT_EQ(t.Ui()->progressValue, 0);
             EXPECT_TRUE(t.Ui()->startFishing);  // the tap alone ends nothing
             // One frame lets the drain routine find the empty bar and end the attempt.
             t.Frames(Fishing::DT);
         }},
    };
    Played();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two baits, so one is left after the single cast of each pass and the selection does not
        // change.
        Own("t_b1", 2);
        Open();
        CastAndBite();
        Take();
        c.play(*this);
        EXPECT_FALSE(Ui()->startFishing);
        EXPECT_EQ(Count("LogFishingMiss"), 1u);
        EXPECT_FALSE(Ready());
        Frames(2.05f);
        EXPECT_TRUE(Ready());
        EXPECT_EQ(Owned("t_b1"), 1);
        EXPECT_EQ(Gift(), "");
    }
}

TEST_F(Fishing, TheTutorialBitesAtTwoSecondsKeepsTheRingAndFixesTheZonesAndStopsTheHookOnThem) {
    activeTutorial = "tt0_1_17";
    Own("t_b1", 1);
    Open();
    EXPECT_FALSE(Ui()->hideOnOpenTut->enabled());  // the tutorial's own dialogs must not hide the panel
    Ui()->OnClickFishing();
    Frames(1.95f);
    EXPECT_FALSE(Shown(Ui()->fishingbutton));
    Frames(0.1f);
    EXPECT_TRUE(Shown(Ui()->fishingbutton));
    // Longer than the 4 seconds an ordinary bite would wait.
    Frames(6);
    EXPECT_TRUE(Ui()->releaseBait);  // the guided bite cannot be missed
    EXPECT_FALSE(Has("LogFishingMiss"));
    Ui()->OnClickFishing();
    // Half the bar, less the zone's inset of 50 and half its width of 120, gives centres at 290
    // and -290.
    const float hi = 400 - 50 - 60, lo = -400 + 50 + 60;
    EXPECT_FLOAT_EQ(H().greenZone->transform().localPosition.x, hi);
    Frames(5);
    EXPECT_TRUE(H().hasStoppedForTutorial);
    // The hook halts within a twentieth of the zone's width from its centre, that is 6 units.
    EXPECT_NEAR(H().HookX(), hi, 0.05f * 120);
    float stalled = Ui()->progressValue;
    Frames(1);
    EXPECT_FLOAT_EQ(Ui()->progressValue, stalled);  // no decay while stopped
    // The first guided zone is on the right and the later ones are on the left, so a second tap
    // leaves it where it is.
    Ui()->OnClickFishing();
    EXPECT_FLOAT_EQ(H().greenZone->transform().localPosition.x, lo);
    Ui()->OnClickFishing();
    EXPECT_FLOAT_EQ(H().greenZone->transform().localPosition.x, lo);
}

TEST_F(Fishing, WithoutBaitTheReelAsksForOneAndCloseStaticClosesButNeverMidCast) {
    Played();
    Open();
    EXPECT_FALSE(Ui()->slotSelected);
    Take();
    Ui()->OnClickFishing();
    EXPECT_EQ(Toast(), "Choose your bait");
    EXPECT_TRUE(Take().empty());
    // No bait is owned and nothing is cast, so this call really closes the panel.
    Ui()->CloseStatic();
    Frames(0.6f);
    EXPECT_FALSE(Ui()->IsOpen());
    EXPECT_TRUE(Has("MoveTo Amelia -78,-109"));

    Own("t_b1", 1);
    Open();
    Ui()->CloseStatic();
    Frames(0.6f);
    EXPECT_TRUE(Ui()->IsOpen());  // bait owned
    Ui()->OnClickFishing();       // the last bait goes in the water
    // HasBait is false by now, so only the running attempt keeps the panel open.
    Ui()->CloseStatic();
    Ui()->Close();
    Frames(0.6f);
    EXPECT_TRUE(Ui()->IsOpen());
    EXPECT_TRUE(Ui()->releaseBait);
}

TEST_F(Fishing, ABaitWithAnEmptyCatchListEndsAsAnEscape) {
    Played();
    Own("t_b3", 1);
    Open();
    CastAndBite();
    Ui()->OnClickFishing();
    TapInZone();
    TapInZone();
    TapInZone();
    Take();
    // The escape is decided after the 2 second reeling pause and resets the panel at once, with no
    // second wait.
    Frames(2.1f);
    EXPECT_EQ(Gift(), "");
    EXPECT_TRUE(Has("LogFishingMiss"));
    EXPECT_TRUE(Ready());
}

}  // namespace
}  // namespace isle::panels
