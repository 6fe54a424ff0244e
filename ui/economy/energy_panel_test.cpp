// The energy popup: the free refill only inside the energy tutorial and once, the ad refill with its
// remainder, and the close callbacks.
#include "ui/economy/energy_panel.h"

#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

// Fakes the tutorial, the ad hub and saving, and records refill reports and saves in calls. The
// hooks read the fixture's fields each time they run, so a test changes the situation by assigning
// tutorial, adReady or adsSeen.
struct EnergyPanelTest : testing::UiFixture {
    std::string tutorial;
    bool adReady = true;
    int adsSeen = 0;
    std::function<void()> reward, closed;
    EnergyPanel* panel = nullptr;

    EnergyPanelTest() {
        TutorialLinks::Get().ActiveTutorial = [this] { return tutorial; };
        auto& ads = AdsLinks::Get();
        ads.CanShowAds = [this](const std::string& p) { return p == EnergyPanel::AD_PLACEMENT && adReady; };
        ads.IsRewardVideoAdsReady = [] { return true; };
        // Raises the same counter that GetAdsCount reports, so a finished ad lowers the remainder
        // as the real hub would.
        ads.OnWatchAdsCompleted = [this](const std::string&) { ++adsSeen; };
        auto& l = EnergyPanelLinks::Get();
        l.GetAdsQuota = [](const std::string&) { return 5; };
        l.GetAdsCount = [this](const std::string&) { return adsSeen; };
        // No ad plays; the callbacks are kept so that the test decides when the reward and the
        // closing happen.
        l.ShowVideoReward = [this](std::function<void()> r, std::function<void()> c) {
            reward = std::move(r);
            closed = std::move(c);
        };
        l.LogRefillEnergy = [this](const std::string& m) { calls.push_back("refill " + m); };
        data::DataLinks::Get().SaveData = [this](bool) { calls.push_back("save"); };
        // The template has to be assigned before Instance(), which builds the panel from it.
        EnergyPanel::AssignPrefab(&EnergyPanel::BuildTemplate);
        panel = EnergyPanel::Instance();
    }
    bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(EnergyPanelTest, TheFreeRefillAddsAFullBarOnlyInsideTheEnergyTutorialAndOncePerRun) {
    data::DataWrapperItem::SetEnergy(30);
    panel->Show();
    EXPECT_FALSE(Shown(panel->freeEnergyBtn));
    panel->OnClickFreeEnergy();  // pressed outside the tutorial: refused
    EXPECT_EQ(data::DataWrapperItem::Energy(), 30);
    panel->OnClickClose();
    // Lets the closing motion finish. Show returns at once while the panel is still active, so
    // without the wait the next Show would change nothing.
    Frames(0.6f);

    tutorial = EnergyPanel::ENERGY_TUTORIAL;
    panel->Show();
    EXPECT_TRUE(Shown(panel->freeEnergyBtn));
    EXPECT_EQ(panel->textFreeEnergy->text, "100");
    panel->OnClickFreeEnergy();
    // 30 held plus the full bar of 100.
    EXPECT_EQ(data::DataWrapperItem::Energy(), 130);
    EXPECT_FALSE(Shown(panel->freeEnergyBtn));
    EXPECT_EQ(Take(), (std::vector<std::string>{"refill Tut_Energy", "save"}));
    panel->OnClickClose();
    Frames(0.6f);
    panel->Show();  // the tutorial still runs: no second refill
    EXPECT_FALSE(Shown(panel->freeEnergyBtn));
    panel->OnClickFreeEnergy();
    EXPECT_EQ(data::DataWrapperItem::Energy(), 130);
}

TEST_F(EnergyPanelTest, AnAdGrantsItsRewardAndTheRemainderDropsAtOnce) {
    // The hook outlives a pass, so each pass sets it explicitly: unset gives a reward of 1,
    // configured gives 7.
    for (int configured : {0, 7}) {
        SCOPED_TRACE(configured);
        AdsLinks::Get().GetAdsReward = configured ? std::function<int(const std::string&)>([](const std::string&) { return 7; })
                                                  : nullptr;  // missing placement: 1
        int want = configured ? 7 : 1;
        data::DataWrapperItem::SetEnergy(0);
        adsSeen = 0;
        panel->Show();
        EXPECT_TRUE(Shown(panel->adsBuyEnergyBtn));
        EXPECT_EQ(panel->textAdsBuyEnergy->text, std::to_string(want));
        EXPECT_EQ(panel->textAdsRemain->text, "Remaining: 5");
        panel->OnClickWatchAds();
        ASSERT_TRUE(reward);
        reward();
        EXPECT_EQ(data::DataWrapperItem::Energy(), want);
        // The label changes within the reward callback, before the ad is closed: quota 5 minus 1
        // seen.
        EXPECT_EQ(panel->textAdsRemain->text, "Remaining: 4");
        // Running out of ads does not hide the button by itself; the panel asks again when the
        // closed callback runs.
        adReady = false;
        closed();
        EXPECT_FALSE(Shown(panel->adsBuyEnergyBtn));
        adReady = true;
        panel->OnClickClose();
        Frames(0.6f);
    }
}

TEST_F(EnergyPanelTest, CloseCallbacksRunOnceAndASecondShowAddsNone) {
    int first = 0, second = 0;
    panel->Show([&] { ++first; });
    // The panel is already open, so this call returns before storing its callback, and second
    // stays 0.
    panel->Show([&] { ++second; });
    panel->OnClickClose();
    Frames(0.6f);
    EXPECT_FALSE(panel->IsOpen());
    // Opened without a callback: closing again finds an empty list, so first stays at 1.
    panel->Show();
    panel->OnClickClose();
    Frames(0.6f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace isle::ui
