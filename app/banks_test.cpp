// The energy bank and the piggy bank in the started game: the shipped script fills the energy bank and
// opens its popup; the rules (unlock, fill, cap, first-full event, life time, cooldown, purchase) on the
// game's own wiring, with the shipped configuration or one put in its place.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "engine/log.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"
#include "shop/bank_controller.h"
#include "shop/shop_links.h"

namespace isle::app {
namespace {
using Bank = data::DataWrapperEnergyBank;
constexpr int TARGET = 300;     // the first amount of the shipped pack "energy_bank"
constexpr int LIFE = 259200;    // the shipped life time and cooldown
constexpr int COOLDOWN = 86400;

// A reference to the game's own clock, so a test can move it by assignment: `Clock() += LIFE + 1`
// takes the game past the life time without waiting.
int64_t& Clock() { return frame::TimeManager::State().unixTimeNow; }

// A config of the energy bank in place of the shipped one.
std::function<void(engine::Runtime&)> Config(int lifeTime, int cooldownTime, float energyRate = 10) {
    // Captures by value, because the returned function runs after Config has returned. The text
    // must be in the assets before the game reads its configuration, so the function is passed as
    // BankGame's `before`.
    return [=](engine::Runtime& rt) {
        rt.assets().Set("energy_bank", R"({"questId":"q_0_08","saleRate":300,"energyRate":)" + std::to_string(energyRate) +
                                           R"(,"gemRate":1,"lifeTime":)" + std::to_string(lifeTime) +
                                           R"(,"cooldownTime":)" + std::to_string(cooldownTime) + "}");
    };
}

// The started game with shortcuts to the energy bank's icon, popup and saved state. They look
// their objects up on each call and keep no pointers, so they still work after a test has replaced
// `rt` by a restarted game.
struct BankGame : IslandGame {
    explicit BankGame(const char* name, bool open = true, const std::function<void(engine::Runtime&)>& before = {})
        : IslandGame(name, {.energyBankOpen = open}, before) {}
    // Null when the icon's object is missing; IconText and IconShown then answer with an empty
    // text and false.
    shop::EnergyBankController* Icon() {
        auto* go = rt->FindGameObject("energyBankIcon");
        return go ? go->GetComponent<shop::EnergyBankController>() : nullptr;
    }
    std::string IconText() { return Icon() && Icon()->progressText ? Icon()->progressText->text : std::string(); }
    bool IconShown() { return Icon() && Icon()->IsShown(); }
    // Asks about the whole hierarchy: a part that is itself active but sits under a hidden parent
    // is not on.
    static bool On(const engine::Ref<engine::GameObject>& part) { return part && part->activeInHierarchy(); }
    shop::EnergyBankPanel& Panel() { return *shop::EnergyBankPanel::Instance(); }
    // The buy button stands in for the popup, since it is on only while the popup around it is.
    bool PanelOpen() { return On(Panel().buyIAPBtn); }
    const data::PiggyBankState& State() { return Player().energyBankState; }
    // Spends energy as a harvest does, then lets the icon count it up.
    void Spend(int amount, float seconds = 6) {
        // Raises the energy to at least `amount` first, so that the removal is always covered. The
        // removal is what fills the bank.
        data::DataWrapperItem::SetEnergy(std::max(data::DataWrapperItem::Energy(), amount));
        data::DataWrapperItem::RemoveItem("ss_000", amount);
        rt->StepFor(seconds);
    }
    // Full but for `left`, as a long play leaves it, its popup's tutorial seen.
    void FillTo(int left) {
        // The closing Spend(1) adds one more itself, so the bank ends at TARGET - left + 1:
        // FillTo(3) gives 297 + 1 = 298, and FillTo(1) gives 299 + 1 = 300, which is full. Going
        // through a real spend makes the game's own full-bank handling run.
        Bank::SetPiggyProgress(TARGET - left);
        Bank::SetHasShowTut(true);
        Spend(1);
    }
};

TEST(EnergyBank, TheShippedScriptSpendsEnergyIntoTheBankAndOpensItsPopupWithTheTutorialFirst) {
    BankGame game("bank-script");
    ASSERT_TRUE(game.IconShown());
    EXPECT_EQ(game.IconText(), "0/300");
    auto script = ShippedScript("fill_energy_bank.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*game.rt, *script, 60);
    EXPECT_EQ(game.State().target, TARGET) << out;
    // A tenth would round to nothing, yet the bank gains 1: a small spend still counts.
    EXPECT_EQ(game.State().progress, 1) << "one energy for the stone, at rate 10";
    EXPECT_TRUE(game.State().hasShowTut);
    EXPECT_EQ(game.IconText(), "1/300");
    EXPECT_FALSE(game.PanelOpen()) << "closed by its button";
    EXPECT_TRUE(game.IconShown());
    auto* piggy = game.rt->FindGameObject("piggyBankIcon")->GetComponent<shop::PiggyController>();
    EXPECT_FALSE(piggy->IsShown()) << "its quest is not done";
}

TEST(EnergyBank, StaysHiddenUntilItsQuestThenTakesThePacksAmountAsItsTarget) {
    BankGame game("bank-locked", false);
    EXPECT_FALSE(game.IconShown());
    // The target stays 0 until the unlock, which takes it from the pack.
    EXPECT_EQ(game.State().target, 0);
    game.Spend(50);
    EXPECT_EQ(game.State().progress, 0) << "a locked bank does not fill";
    // The quest's completion is announced by message instead of being played; the bank listens for
    // its own quest id.
    frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(
        frame::Message(frame::QenMessageType::OnCompleteQuest, std::string("q_0_08")));
    game.rt->StepFor(0.5f);
    EXPECT_TRUE(game.IconShown());
    EXPECT_TRUE(game.On(game.Icon()->notiIcon));
    EXPECT_EQ(game.State().target, TARGET);
    game.Spend(25);
    EXPECT_EQ(game.State().progress, 2) << "25 at rate 10: the half goes to the even 2";
}

TEST(EnergyBank, AFillStopsAtTheTargetLogsTheFirstFullOnceAndOpensThePopupWithTheLifeTimeCountdown) {
    // Declared before the game and so destroyed after it, because the log hook below keeps a
    // reference to it.
    std::vector<std::string> logged;
    BankGame game("bank-full");
    shop::ShopLinks::Get().LogPiggyBank = [&](const std::string& level) { logged.push_back(level); };
    game.FillTo(3);
    ASSERT_EQ(game.State().progress, TARGET - 2);
    EXPECT_FALSE(game.PanelOpen());
    // 35 at rate 10 is 3.5, and the half goes to the even 4; 298 + 4 = 302 is cut to 300.
    game.Spend(35);  // 4, of which 2 fit
    EXPECT_EQ(game.State().progress, TARGET);
    // The stamp is taken at the spend, and Spend then steps six more seconds before the clock is
    // read here, hence the tolerance of 7.
    EXPECT_NEAR(game.State().fullTimeStamp, Clock(), 7);
    EXPECT_EQ(logged, std::vector<std::string>{"6"});
    EXPECT_EQ(game.rt->prefs().GetInt(shop::LOG_PIGGY_BANK_KEY), 1);
    EXPECT_TRUE(game.PanelOpen()) << "the count-up opens the popup at the target";
    EXPECT_TRUE(game.On(game.Panel().enableBtn));
    EXPECT_FALSE(game.On(game.Panel().disableBtn));
    EXPECT_TRUE(game.On(game.Panel().countdown));
    EXPECT_TRUE(game.On(game.Icon()->highlight));
    // The life time is 259200 / 86400 = 3 days. A few seconds of it have gone, so the countdown
    // already starts with two full days.
    EXPECT_EQ(game.IconText().substr(0, 3), "2d ") << game.IconText();
    // One more spend on a full bank: the progress must stay at the cap and the first-full event
    // must not be logged again.
    game.Spend(10);
    EXPECT_EQ(game.State().progress, TARGET);
    EXPECT_EQ(logged.size(), 1u) << "never again";
}

TEST(EnergyBank, APopupBelowTheTargetShowsTheFillAndCannotBeBought) {
    BankGame game("bank-below");
    game.Spend(40);
    // FillTo is not used here, so the tutorial has not been seen and covers the popup; it has to
    // be closed before the buy button can be tried.
    const std::string out = game.Run("tap energyBankIcon\nwait-object closeTut\nseconds 1\ntap closeTut\nseconds 1\n"
                                     "tap btnBuyBank\nseconds 3\n");
    auto* text = game.Panel().progressText.get();
    ASSERT_NE(text, nullptr) << out;
    EXPECT_EQ(text->text, "4 / 300");
    EXPECT_TRUE(game.On(game.Panel().disableBtn));
    EXPECT_FALSE(game.On(game.Panel().enableBtn));
    EXPECT_FALSE(game.On(game.Panel().countdown));
    EXPECT_TRUE(game.PanelOpen());
    EXPECT_EQ(std::count(game.Player().iapPackBought.begin(), game.Player().iapPackBought.end(), "energy_bank"), 0)
        << "the buy button does not take a tap before the bank is full";
}

TEST(EnergyBank, AFullBankExpiresOnTheClockAndStaysHiddenThroughARestartForTheCooldown) {
    BankGame game("bank-expiry");
    game.FillTo(1);
    ASSERT_EQ(game.State().progress, TARGET);
    // Reaching the target opened the popup by itself, so it is closed before the clock moves.
    game.Run("tap btnCloseBank\nseconds 1\n");
    Clock() += LIFE + 1;
    game.rt->StepFor(3);
    EXPECT_EQ(game.State().progress, 0);
    EXPECT_EQ(game.State().fullTimeStamp, 0);
    EXPECT_NE(game.State().hideTimeStamp, 0);
    EXPECT_FALSE(game.IconShown());
    // How far the game's clock runs ahead of the system's. A restarted game begins at the system's
    // time again, where the saved hide stamp would lie about three days in the future, so the
    // shift is put back after the restart.
    const int64_t moved = Clock() - std::time(nullptr);

    // Pause and quit give the game its ordinary stop before the runtime goes, so the state that
    // the new game loads has been saved.
    game.rt->Pause(true);
    game.rt->Quit();
    game.rt.reset();
    game.rt = StartToIsland(game.data);
    Clock() += moved;
    game.rt->StepFor(2);
    EXPECT_FALSE(game.IconShown()) << "the cooldown runs from the saved stamp";
    // A full cooldown on top of the seconds already passed since the stamp takes the clock beyond
    // its end.
    Clock() += COOLDOWN;
    game.rt->StepFor(2);
    EXPECT_TRUE(game.IconShown());
    EXPECT_EQ(game.State().hideTimeStamp, 0);
    EXPECT_EQ(game.IconText(), "0/300");
}

TEST(EnergyBank, WithoutLifeTimeAFullBankSaysMaxAndWithoutCooldownABoughtOneComesBackEmpty) {
    BankGame game("bank-unlimited", true, Config(0, 0));
    game.FillTo(1);
    // With a life time of 0 there is no end to count down to, so the icon shows a fixed word where
    // the countdown would be.
    EXPECT_EQ(game.IconText(), "Max");
    EXPECT_FALSE(game.On(game.Panel().countdown));
    Clock() += 30 * 86400;
    game.rt->StepFor(2);
    EXPECT_EQ(game.State().progress, TARGET) << "no life time: it waits";
    // a month on, the home island's week-long side quest has ended and shows what it paid
    const std::string out = game.Run("tap UI/SideQuestRewardPanel/Popup/BtnClose\nseconds 1\n"
                                     "tap btnBuyBank\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 2\n");
    EXPECT_EQ(std::count(game.Player().iapPackBought.begin(), game.Player().iapPackBought.end(), "energy_bank"), 1) << out;
    EXPECT_FALSE(game.PanelOpen());
    // The purchase empties the bank. With a cooldown of 0 no hide stamp is set, so the icon stays
    // and counts from 0 again.
    EXPECT_EQ(game.State().progress, 0);
    EXPECT_EQ(game.State().hideTimeStamp, 0);
    EXPECT_TRUE(game.IconShown()) << "no cooldown";
    EXPECT_EQ(game.IconText(), "0/300");
}

TEST(EnergyBank, ARateOfZeroCountsAsOneAndIsLogged) {
    // Created before the game so that a message logged while the game starts is caught too.
    engine::LogCapture log;
    BankGame game("bank-rate-0", true, Config(LIFE, COOLDOWN, 0));
    // The spend is divided by the rate, so 0 cannot be used as it stands; taken as 1, it turns 7
    // energy into 7.
    game.Spend(7);
    EXPECT_EQ(game.State().progress, 7);
    EXPECT_TRUE(log.Contains("counts as 1"));
}

TEST(PiggyBank, FillsFromTheGemsSpentAtItsOwnRateAndNotFromEnergy) {
    IslandGame game("piggy-fill", {.offersOpen = true});
    auto* piggy = game.rt->FindGameObject("piggyBankIcon")->GetComponent<shop::PiggyController>();
    ASSERT_TRUE(piggy->IsShown()) << "its quest is done";
    EXPECT_EQ(game.Player().piggyBankState.target, 200) << "the first amount of the pack \"piggy_bank\"";
    // Energy is spent first and gems after it, so one progress value tells them apart: 3 can only
    // come from the gems, and any share of the 20 energy would push it higher.
    data::DataWrapperItem::SetEnergy(50);
    data::DataWrapperItem::RemoveItem("ss_000", 20);
    data::DataWrapperItem::SetGem(10);
    data::DataWrapperItem::RemoveItem("ss_001", 3);
    game.rt->StepFor(3);
    EXPECT_EQ(game.Player().piggyBankState.progress, 3) << "rate 1";
    EXPECT_EQ(game.Player().energyBankState.progress, 0) << "the energy bank is locked";
    EXPECT_EQ(piggy->progressText->text, "3/200");
}

}  // namespace
}  // namespace isle::app
