// The pirate wheel in the started game: the shipped script spins the free spin on island 1; the draw and
// the turn's angles; the boxes at 10 and 50 spins; the gem and ad spins with their guards; the day's reset;
// the islands' own states and the dot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/input.h"
#include "frame/cloud_seams.h"
#include "frame/dev/tester_gate.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "events/pirate_wheel.h"
#include "frame/message_manager.h"
#include "frame/popup/popup_gift.h"
#include "frame/time_manager.h"
#include "hosted/ads/embedded_mediation.h"
#include "hosted/ads/fake_mediation.h"
#include "shop/ads_controller.h"

namespace isle::app {
namespace {
using events::PirateWheel;
using Table = events::PirateWheelTable;
using hosted::FakeMediation;

// This hands out a reference into the time manager's state, so a test can move the game's clock by
// assigning to it.
int64_t& Clock() { return frame::TimeManager::State().unixTimeNow; }

// Every segment pays 5 gems: what a spin pays is known whatever it draws.
const char* GEM_WHEEL = R"({"rewards":[
  {"id":"ss_001","quantity":5,"rate":10},{"id":"ss_001","quantity":5,"rate":20},{"id":"ss_001","quantity":5,"rate":30},
  {"id":"ss_001","quantity":5,"rate":40},{"id":"ss_001","quantity":5,"rate":50},{"id":"ss_001","quantity":5,"rate":60},
  {"id":"ss_001","quantity":5,"rate":70},{"id":"ss_001","quantity":5,"rate":80},{"id":"ss_001","quantity":5,"rate":90},
  {"id":"ss_001","quantity":5,"rate":100}],
  "mileStoneRewards":[{"array":[{"id":"ss_003","count":"7"}]},{"array":[{"id":"ss_003","count":"7"}]},
  {"array":[{"id":"ss_003","count":"7"}]},{"array":[{"id":"ss_003","count":"7"}]},{"array":[{"id":"ss_003","count":"9"}]}]})";

// Made before the game that it serves.
struct ScriptedNetwork {
    // Shared between the mediation host, which takes it as its platform, and the test, which goes
    // on scripting it through `actions` while the game runs.
    std::shared_ptr<FakeMediation> network = std::make_shared<FakeMediation>();
};

// The order of the bases matters: `network` is built before IslandGame's constructor receives the
// callback that reads it, and it is destroyed after the game.
struct WheelGame : ScriptedNetwork, IslandGame {
    // The kinds in the order the wheel reports them. Tests compare the whole list, so one that
    // looks at later spins only must clear it first.
    std::vector<std::string> tracked;
    // A null `table` leaves the game's own table in place, and without `scripted` the mediation
    // host keeps the platform it has. `island1` opens the second island, which a test needs before
    // it travels there.
    explicit WheelGame(const char* name, bool scripted = false, const char* table = GEM_WHEEL, bool island1 = false)
        : IslandGame(name, {.secondIslandOpen = island1}, [this, scripted, table](engine::Runtime& r) {
              if (table) r.assets().Set("PirateWheelData", table);
              if (scripted) r.Get<hosted::MediationHost>().platform = network;
          }) {
        // Set in the constructor's body, when `tracked` already exists; members are built after
        // the bases, so the start-up callback would be too early to rely on it.
        events::PirateWheelLinks::Get().TrackPirateWheel = [this](const std::string& kind) { tracked.push_back(kind); };
    }
    // Dereferences the instance unchecked, so it is for use only once the game has made its wheel.
    PirateWheel& Wheel() { return *PirateWheel::Instance(); }
    // The live state, not a copy: a test writes progress or quotas straight into it, then calls
    // Show() so that the buttons, boxes and labels follow.
    data::WheelState& State() { return *Wheel().State(); }
    // Opens the wheel with the day's free spin taken.
    PirateWheel& OpenPaid() {
        // The flag is changed between two calls of Show(), so that the second lays the buttons out
        // for a wheel whose free spin is gone.
        Wheel().Show();
        State().freeSpinToday = false;
        Wheel().Show();
        rt->StepFor(1.0f);
        return Wheel();
    }
    // Only lets time pass: a click must have started the turn already. The extra 0.2 s carries the
    // game beyond the turn's end, so the payout has run when the test looks.
    void Spin() { rt->StepFor(PirateWheel::SPIN_SECONDS + 0.2f); }
    // A missing reference counts as not shown, and so does a button under a hidden parent. A false
    // answer alone therefore does not prove that the button exists.
    static bool On(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
    static bool On(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
};

TEST(PirateWheel, TheShippedScriptSpinsTheFreeSpinOnIsland1AndPaysTheDrawnSegment) {
    IslandGame game("wheel-script", {.secondIslandOpen = true});
    const auto table = Table::Load();
    ASSERT_TRUE(table);
    std::map<std::string, int> before;
    // The draw is not known beforehand, so the stock of every possible reward is noted. An id on
    // several segments just writes the same count again.
    for (const auto& r : table->rewards) before[r.id] = data::DataWrapperItem::GetItem(r.id);
    auto script = ShippedScript("spin_pirate_wheel_free.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*game.rt, *script, 60);
    auto& wheel = *PirateWheel::Instance();
    EXPECT_EQ(data::DataWrapperInfo::CurrentMap()->id, 1) << out;
    EXPECT_FALSE(wheel.State()->freeSpinToday);
    EXPECT_EQ(wheel.State()->progress, 1);
    // The stamp is taken from the game's clock during the script, and that clock has moved on by
    // the time of this check, hence the tolerance of 10 seconds.
    EXPECT_NEAR(game.rt->prefs().GetInt(Table::TIMESTAMP_KEY, 0), Clock(), 10);
    const auto& paid = table->rewards[wheel.indexAngle];
    EXPECT_EQ(data::DataWrapperItem::GetItem(paid.id), before[paid.id] + paid.quantity) << paid.id;
    EXPECT_FALSE(wheel.gameObject().activeSelf());
    // The resting angle is kept within one turn for the next spin: segment 0 ends at -3582, which
    // is nine whole turns and -342.
    EXPECT_FLOAT_EQ(wheel.startAngle, std::fmod(Table::FinalAngle(wheel.indexAngle), 360.0f));
}

TEST(PirateWheel, TheDrawTakesTheFirstRateAboveTheRollAndTheTurnEndsOnTheSegmentsMiddle) {
    const std::vector<int> rates{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    // Rates are running totals, and a segment wins when its rate is strictly above the roll: 9 is
    // below 10 and takes segment 0, while 10 is not below 10 and goes on to segment 1.
    struct Case { int roll, segment; } cases[] = {{0, 0}, {9, 0}, {10, 1}, {55, 5}, {90, 9}, {99, 9}};
    for (auto c : cases) EXPECT_EQ(Table::Draw(rates, c.roll), c.segment) << "roll " << c.roll;
    EXPECT_EQ(Table::Draw({10, 20, 50}, 70), 2) << "a roll no segment covers takes the last";
    // Ten turns backwards are -3600; half a segment of 36 degrees brings that to -3582, the middle
    // of segment 0. Each further segment adds 36, so segment 9 ends at -3600 + 18 + 324 = -3258.
    EXPECT_FLOAT_EQ(Table::FinalAngle(0), -3582);
    EXPECT_FLOAT_EQ(Table::FinalAngle(9), -3258);
    EXPECT_FLOAT_EQ(std::fmod(Table::FinalAngle(0), 360.0f), -342);
    EXPECT_FLOAT_EQ(Table::AngleAt(-342, -3582, 0), -342);
    // Half the time gives half the way, here -1962, and a time past the end holds the final angle
    // instead of turning on.
    EXPECT_FLOAT_EQ(Table::AngleAt(-342, -3582, 2), (-342 - 3582) / 2.0f);
    EXPECT_FLOAT_EQ(Table::AngleAt(-342, -3582, 5), -3582);
    // An even turn that is half done at 2 s would already be some 90 degrees on after 0.1 s; less
    // than one degree shows the easing.
    EXPECT_GT(Table::AngleAt(0, -3582, 0.1f), -1.0f) << "slow at the start";
    EXPECT_LT(Table::AngleAt(0, -3582, 3.9f), -3581.0f) << "and at the end";
}

TEST(PirateWheel, ATableOfTheWrongShapeIsNamedInTheLog) {
    data::WheelData good;
    for (int i = 1; i <= 10; ++i) good.rewards.push_back({"ss_003", 1, i * 10});
    good.mileStoneRewards.resize(5);
    EXPECT_EQ(Table::Problem(good), "");
    // Each case spoils one thing in a fresh copy of the good table, and `says` is the part of the
    // message that must name it. Segments count from 0: rate 25 at index 3 falls below the 30
    // before it. A last rate of 95 still rises above 90, so only the end is wrong.
    struct Case { const char* what; std::function<void(data::WheelData&)> spoil; const char* says; } cases[] = {
        {"nine segments", [](data::WheelData& t) { t.rewards.pop_back(); }, "9 segments"},
        {"a falling rate", [](data::WheelData& t) { t.rewards[3].rate = 25; }, "segment 3"},
        {"rates ending at 90", [](data::WheelData& t) { t.rewards[9].rate = 95; }, "at 95"},
        {"four boxes", [](data::WheelData& t) { t.mileStoneRewards.pop_back(); }, "4 boxes"},
    };
    for (auto& c : cases) {
        data::WheelData t = good;
        c.spoil(t);
        EXPECT_NE(Table::Problem(t).find(c.says), std::string::npos) << c.what << ": " << Table::Problem(t);
    }
    // The only segment has rate 50: rolls from 0 to 49 take it as covered, and rolls from 50 to 99
    // take it as the last one. The spin pays 3 coins either way.
    WheelGame game("wheel-bad", false, R"({"rewards":[{"id":"ss_003","quantity":3,"rate":50}],"mileStoneRewards":[]})");
    engine::LogCapture log;
    game.Wheel().Show();
    EXPECT_TRUE(log.Contains("PirateWheel: the wheel table \"PirateWheelData\" has 1 segments, not 10"));
    const int coins = data::DataWrapperItem::Coin();
    game.Wheel().OnClickTurnWheelFree();
    game.Spin();
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins + 3) << "every roll lands inside the table";
}

TEST(PirateWheel, TheTenthSpinOpensTheFirstBoxAndTheFiftiethTheLastThenTheCycleStartsAgain) {
    WheelGame game("wheel-boxes");
    auto& wheel = game.OpenPaid();
    data::DataWrapperItem::SetGem(10);
    // One short of the first box, so that a single spin reaches it.
    game.State().progress = 9;
    wheel.OnClickTurnWheelGem();
    game.Spin();
    EXPECT_EQ(game.State().progress, 10);
    EXPECT_FALSE(WheelGame::On(wheel.boxRewardClosedIcons[0]));
    EXPECT_TRUE(WheelGame::On(wheel.boxRewardOpenedIcons[0]));
    EXPECT_TRUE(WheelGame::On(wheel.boxRewardClosedIcons[1]));
    ASSERT_NE(frame::PopupGift::Instance(), nullptr);
    EXPECT_EQ(frame::PopupGift::Instance()->rewards().size(), 1u);
    // The box is reported before the spin that opened it.
    EXPECT_EQ(game.tracked, (std::vector<std::string>{"milestone1", "gem"}));
    // The gift popup is tapped away before the wheel is used again.
    game.Run("seconds 2\ntap PopupGift\nseconds 2\n");
    game.tracked.clear();
    game.State().progress = 49;
    wheel.Show();
    wheel.OnClickTurnWheelGem();
    game.Spin();
    // The fiftieth spin leaves 0, not 50, and with it all five boxes are shown closed again.
    EXPECT_EQ(game.State().progress, 0);
    EXPECT_EQ(wheel.textProgress->text, "0");
    EXPECT_EQ(game.tracked, (std::vector<std::string>{"milestone5", "gem"}));
    for (int b = 0; b < Table::BOXES; ++b) {
        EXPECT_TRUE(WheelGame::On(wheel.boxRewardClosedIcons[b])) << b;
        EXPECT_FALSE(WheelGame::On(wheel.boxRewardOpenedIcons[b])) << b;
    }
}

TEST(PirateWheel, AGemSpinWithExactlyTwoGemsPaysItsGemsBeforeTakingTheTwo) {
    WheelGame game("wheel-gem");
    auto& wheel = game.OpenPaid();
    data::DataWrapperItem::SetGem(2);
    wheel.OnClickTurnWheelGem();
    EXPECT_TRUE(wheel.isStarted) << "two gems are enough";
    EXPECT_EQ(data::DataWrapperItem::Gem(), 2) << "nothing is taken before the payout";
    game.Spin();
    // 2 owned + 5 won - 2 paid = 5.
    EXPECT_EQ(data::DataWrapperItem::Gem(), 5);
    EXPECT_EQ(game.tracked, (std::vector<std::string>{"gem"}));
    data::DataWrapperItem::SetGem(1);
    wheel.OnClickTurnWheelGem();
    EXPECT_FALSE(wheel.isStarted) << "one gem opens the gem shop";
    EXPECT_EQ(data::DataWrapperItem::Gem(), 1);
}

TEST(PirateWheel, TheButtonsFollowTheFreeSpinAndTheAdLabelCountsTheQuotaLeftAndTheDayResetsAtMidnight) {
    WheelGame game("wheel-buttons");
    auto& wheel = game.Wheel();
    wheel.Show();
    game.rt->StepFor(1.0f);
    EXPECT_TRUE(WheelGame::On(wheel.btnSpinFree));
    EXPECT_FALSE(WheelGame::On(wheel.btnSpinGem));
    EXPECT_FALSE(WheelGame::On(wheel.btnSpinAds)) << "the free spin comes first";
    game.Run("tap btnSpinFree\nseconds 5\n");
    EXPECT_FALSE(game.State().freeSpinToday);
    EXPECT_TRUE(WheelGame::On(wheel.btnSpinGem));
    EXPECT_FALSE(WheelGame::On(wheel.btnSpinFree));
    // Read from the settings, so the label's check holds for whatever quota is configured.
    const int quota = shop::AdsController::Instance()->GetAdsSettingByName(Table::PLACEMENT).adsQuota;
    game.State().adsSpinToday = 1;
    wheel.Show();
    EXPECT_EQ(wheel.textAdsRemaining->text, "Remaining: " + std::to_string(quota - 1));
    // The countdown that passes midnight gives the day's free spin back.
    Clock() = (Clock() / 86400 + 1) * 86400 - 2;
    // The clock stands 2 s before the next multiple of 86400, so 3.5 s of play crosses it. The
    // wheel stays open and Show() is not called: the countdown itself must renew the state and the
    // buttons.
    game.rt->StepFor(3.5f);
    EXPECT_TRUE(game.State().freeSpinToday);
    EXPECT_EQ(game.State().adsSpinToday, 0);
    EXPECT_TRUE(WheelGame::On(wheel.btnSpinFree));
}

TEST(PirateWheel, NoButtonActsFromTheAdsRequestToItsPayoutOrItsRewardlessClose) {
    WheelGame game("wheel-ads", true);
    auto* ads = shop::AdsController::Instance();
    ASSERT_TRUE(StepUntil(*game.rt, [&] { return ads->IsRewardVideoAdsReady(); }, "a rewarded fill", 30, 0.05f));
    auto& wheel = game.OpenPaid();
    data::DataWrapperItem::SetGem(10);
    ASSERT_TRUE(WheelGame::On(wheel.btnSpinAds));
    game.Run("tap btnSpinAds\n");
    // The gem clicks fall at two moments, straight after the ad is requested and 0.3 s later. Had
    // one of them spun, the gems would not end at 10 + 5 = 15 and "gem" would be in the list.
    wheel.OnClickTurnWheelGem();
    game.rt->StepFor(0.3f);
    wheel.OnClickTurnWheelGem();  // inside the follow-up
    wheel.OnClickTurnWheelAds();
    game.Spin();
    game.rt->StepFor(1.0f);
    EXPECT_EQ(game.State().adsSpinToday, 1);
    EXPECT_EQ(data::DataWrapperItem::Gem(), 15) << "the ad spin paid once, and no gem spin ran";
    EXPECT_EQ(game.tracked, (std::vector<std::string>{"ads"}));
    EXPECT_EQ(game.State().progress, 1);
    // An ad closed before its reward counts nothing, and the buttons act again after its follow-up.
    ASSERT_TRUE(StepUntil(*game.rt, [&] { return ads->IsRewardVideoAdsReady(); }, "the next fill", 30, 0.05f));
    // Queued before the click, so that the next ad ends without its reward.
    game.network->actions.push_back(FakeMediation::Action::CloseEarly);
    wheel.Show();
    wheel.OnClickTurnWheelAds();
    wheel.OnClickTurnWheelGem();
    game.rt->StepFor(1.0f);
    EXPECT_FALSE(wheel.isStarted);
    EXPECT_EQ(game.State().adsSpinToday, 1);
    EXPECT_FALSE(wheel.Busy());
    wheel.OnClickTurnWheelGem();
    EXPECT_TRUE(wheel.isStarted);
    game.Spin();
    // 15 - 2 + 5 = 18: just the last gem click ran, and the one made during the ad left no trace.
    EXPECT_EQ(data::DataWrapperItem::Gem(), 18);
    EXPECT_EQ(game.tracked, (std::vector<std::string>{"ads", "gem"}));
}

TEST(PirateWheel, EachIslandKeepsItsOwnWheelAndTheDotOnIsland5ShowsOnceTheBuildingReachesLevel2) {
    WheelGame game("wheel-islands", false, GEM_WHEEL, true);
    game.Run("travel 1\nseconds 2\n");
    auto& wheel = game.OpenPaid();
    data::DataWrapperItem::SetGem(10);
    wheel.OnClickTurnWheelGem();
    game.Spin();
    const auto current = data::DataWrapperInfo::CurrentMap();
    ASSERT_EQ(current->id, 1);
    EXPECT_EQ(current->wheelState.progress, 1);
    for (auto& map : data::DataController::Self()->gameData->maps)
        if (map && map != current) {
            EXPECT_EQ(map->wheelState.progress, 0) << "island " << map->id;
        }
    // The dot on island 5: a wheel building below level 2 waits for its upgrade.
    auto* button = game.rt->FindGameObject("btnPirateWheel");
    ASSERT_NE(button, nullptr);
    auto* noti = button->GetComponent<events::PirateWheelNoti>();
    ASSERT_NE(noti, nullptr);
    // Cleared so that the last check can tell that the value 1 was written when the dot came up.
    game.rt->prefs().SetInt(Table::TIMESTAMP_KEY, 0);
    // The map carries id 5 only while the button is switched off and on, so that what the dot does
    // on being enabled sees island 5; the real id is put back straight after.
    current->id = 5;
    button->SetActive(false);
    button->SetActive(true);
    current->id = 1;
    EXPECT_FALSE(WheelGame::On(noti->noti));
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    bus->SendMessage(frame::Message(frame::QenMessageType::OnBuildHouse, std::string("b_504"), 1));
    game.rt->StepFor(0.1f);
    EXPECT_FALSE(WheelGame::On(noti->noti));
    bus->SendMessage(frame::Message(frame::QenMessageType::OnBuildHouse, std::string("b_504"), 2));
    game.rt->StepFor(0.1f);
    EXPECT_TRUE(WheelGame::On(noti->noti));
    EXPECT_EQ(game.rt->prefs().GetInt(Table::TIMESTAMP_KEY, 0), 1);
}

TEST(PirateWheel, ReturnSetsTheWheelBuildingToLevel1OnlyForTestersOrInDeveloperBuilds) {
    WheelGame game("wheel-return", false, GEM_WHEEL, true);
    game.Run("travel 1\nseconds 2\n");
    auto building = data::DataWrapperBuilding::GetBuildingState(Table::BUILDING);
    ASSERT_NE(building, nullptr);
    game.Wheel().Show();
    // The level is put to 2 before each press, so a result of 1 can only come from the key, and
    // one press does not affect the next.
    auto press = [&](frame::BuildKind kind) {
        building->level = 2;
        frame::TesterGate::Get().buildKind = kind;
        engine::Input::Current().PressKey(engine::Input::Key::Return);
        game.rt->StepFor(0.1f);
        return building->level;
    };
    frame::FirebaseServiceController::Get().isTester = false;
    EXPECT_EQ(press(frame::BuildKind::Release), 2) << "a player";
    frame::FirebaseServiceController::Get().isTester = true;
    EXPECT_EQ(press(frame::BuildKind::Developer), 1) << "a tester in a developer build";
}

}  // namespace
}  // namespace isle::app
