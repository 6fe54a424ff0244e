// The growth fund: the current pack derived from the claims, the icon's threshold, badge and value, and
// the shipped panel's rows (locked, bought and claimable, claimed once), its purchase and its closing.
#include "ui/growth/growth_pack_controller.h"
#include "ui/growth/growth_pack_panel.h"

#include "data/wrappers/data_wrapper_offer.h"
#include "engine/log.h"
#include "ui/growth/growth_pack_links.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

// Rows "id:level:energy".
std::string Table(std::initializer_list<std::tuple<int, int, int>> rows) {
    // The text starts as "[", so a size above 1 means a row is already in it and the next one
    // needs a comma. {{1, 2, 10}} gives [{"id":1,"level":2,"energy":10}].
    std::string out = "[";
    for (auto [id, level, energy] : rows)
        out += (out.size() > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"level":)" +
               std::to_string(level) + R"(,"energy":)" + std::to_string(energy) + "}";
    return out + "]";
}

// Fixture for both sides of the fund: the shipped panel is built in the constructor, the icon only
// when a test calls StartIcon, so tests can set tables, claims, level and prefs before it starts.
// The outgoing links are replaced by recorders that append to one list, which lets a test check
// the order of calls across links.
struct GrowthPackTest : testing::UiFixture {
    GrowthPackPanel* panel = nullptr;
    GrowthPackController* icon = nullptr;
    std::function<void()> completePurchase;

    GrowthPackTest() {
        Start();
        auto& links = data::DataLinks::Get();
        links.SaveData = [this](bool) { calls.push_back("save"); };
        links.logRefillEnergy = [this](const std::string& s) { calls.push_back("refill " + s); };
        auto& growth = GrowthPackLinks::Get();
        // Stands in for the shop: it keeps the completion callback instead of running it, so a
        // test decides when the purchase completes, and it records a press of the button it was
        // given. A later setup replaces the kept callback.
        growth.SetupPack = [this](engine::GameObject& button, const std::string& name, std::function<void()> done) {
            calls.push_back("SetupPack " + name);
            completePurchase = std::move(done);
            button.GetComponent<engine::Button>()->onClick.AddListener([this, name] { calls.push_back("buy " + name); });
        };
        growth.LogShowIAPPopup = [this](const std::string& n) { calls.push_back("popup_show " + n); };
        prices = {{"pack_a", 4.99f}, {"pack_b", 1.99f}};
        // Far enough from 0 that now - 86400 is still a positive time one full day back.
        now = 10 * 86400 + 500;
        panel = ShippedPopup<GrowthPackPanel>("GrowthPackPanel");
    }

    void Packs(const std::string& a, const std::string& b) {
        rt.assets().Set("Config/fund_a", a);
        rt.assets().Set("Config/fund_b", b);
    }
    // Ids run on from 1 to 16 across the two packs, so Claimed(1, 8) empties exactly the first and
    // Claimed(1, 16) both. Level 9 on the second pack keeps its rows apart from the first's by
    // level too.
    void TwoPacksOfEight() {
        Packs(Table({{1, 1, 10}, {2, 1, 10}, {3, 1, 10}, {4, 1, 10}, {5, 1, 10}, {6, 1, 10}, {7, 1, 10}, {8, 1, 10}}),
              Table({{9, 9, 10}, {10, 9, 10}, {11, 9, 10}, {12, 9, 10}, {13, 9, 10}, {14, 9, 10}, {15, 9, 10}, {16, 9, 10}}));
    }
    // Marks the ids directly in the save data, bypassing the panel. To influence which pack is
    // current it must run before StartIcon, since a running icon keeps its index.
    void Claimed(int from, int count) {
        for (int i = 0; i < count; ++i) data::DataWrapperGrowthPack::ClaimPack(from + i);
    }
    // The HUD icon as the island scene holds it, started on the next frame.
    GrowthPackController* StartIcon() {
        auto* holder = engine::GameObject::Create("growthPackIcon", root);
        holder->AddComponent<engine::RectTransform>();
        auto* button = engine::GameObject::Create("icon", holder);
        button->AddComponent<engine::Button>();
        engine::GameObject::Create("noti", button)->SetActive(false);
        engine::GameObject::Create("textIndex", button)->AddComponent<engine::Text>()->SetText("Fund ");
        engine::GameObject::Create("textSale", button)->AddComponent<engine::Text>();
        // The holder stays off while the controller is added and its two name lists are filled, so
        // activation finds them set. The lists are parallel: fund_a goes with pack_a.
        holder->SetActive(false);
        icon = holder->AddComponent<GrowthPackController>();
        icon->configFileNames = {"fund_a", "fund_b"};
        icon->packNames = {"pack_a", "pack_b"};
        holder->SetActive(true);
        Frame();
        return icon;
    }
    bool IconShown() const { return icon->icon->activeSelf(); }
    bool Badge() const { return icon->noti->activeSelf(); }
    // A key that was never written reads as -1, distinct from both flag values 0 and 1.
    int Pref(const char* key) { return rt.prefs().GetInt(key, -1); }
    GrowthPackElement& Row(size_t i) { return *panel->elements.at(i); }
    // False for a missing part as well as a hidden one. It reads the part's own switch, not its
    // parents'.
    bool Shown(const engine::Ref<engine::GameObject>& part) const { return part && part->activeSelf(); }
    // Goes through the button's press; tests that want to reach the handler past the button call
    // OnClickClaim on the row.
    void ClaimRow(size_t i) { Row(i).btnClaim->GetComponent<engine::Button>()->Press(); }
};

TEST_F(GrowthPackTest, ValueIsRoundedUpInSinglePrecisionAndAPackWithoutPriceShowsNone) {
    struct Case {
        int energy;
        float price;
        std::optional<int> value;
    } cases[] = {{3000, 4.99f, 401}, {1500, 1.99f, 503}, {1500, 0.0f, std::nullopt}};
    for (const auto& c : cases) {
        prices["p"] = c.price;
        // The energy is split over two rows, the second taking the remainder, so the expected
        // value depends on the sum of the rows: 3000 arrives as 1500 + 1500.
        EXPECT_EQ(PackValue({{1, 1, c.energy / 2}, {2, 1, c.energy - c.energy / 2}}, "p"), c.value) << c.energy;
    }
    // Three rows of 1000 at 4.99 repeat the first case above, so icon and panel must both arrive
    // at 401.
    Packs(Table({{1, 1, 1000}, {2, 1, 1000}, {3, 1, 1000}}), Table({{11, 1, 1500}}));
    StartIcon();
    EXPECT_EQ(icon->textSale->text, "401%");
    icon->OnClickIcon();
    // Only the number and the sign are compared; the wording after them is left open.
    EXPECT_EQ(panel->textSale->text.substr(0, 5), "401% ");

    prices["pack_a"] = 0;  // no price: no value rather than a division by 0
    // The panel is already open: a second tap fills it again with the price of that moment, not
    // the one from its first opening.
    icon->OnClickIcon();
    EXPECT_EQ(panel->textSale->text, "");
}

TEST_F(GrowthPackTest, TheCurrentPackFollowsTheNumberOfClaims) {
    TwoPacksOfEight();
    // Eight claims use up the first table's eight rows, which moves the index from 0 to 1. The
    // second pack's rows want level 9, yet the icon shows.
    Claimed(1, 8);
    StartIcon();
    EXPECT_EQ(icon->currentPackIndex, 1);
    EXPECT_TRUE(IconShown());  // later packs show from the start, whatever the level
    EXPECT_EQ(icon->textIndex->text, "Fund II");
    // The capture has to exist before the tap, because the message is logged while the panel is
    // being filled.
    engine::LogCapture log;  // eight rows in the shipped panel's five slots
    icon->OnClickIcon();
    EXPECT_EQ(panel->textTitle->text.substr(panel->textTitle->text.size() - 3), " II");
    EXPECT_EQ(Count("SetupPack pack_b"), 1u);
    EXPECT_TRUE(log.Contains("row slots"));
}

TEST_F(GrowthPackTest, WithEveryPackClaimedTheIconStaysHiddenAndDeaf) {
    TwoPacksOfEight();
    Claimed(1, 16);
    StartIcon();
    // Sixteen claims cover both tables, so the index ends one past the last pack, and neither a
    // level-up nor a tap may use it to look up a pack.
    EXPECT_EQ(icon->currentPackIndex, 2);
    EXPECT_FALSE(IconShown());
    data::DataWrapperInfo::SetLevel(9);
    Send(frame::Message(frame::QenMessageType::OnLevelUp));
    EXPECT_FALSE(IconShown());
    icon->OnClickIcon();
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(GrowthPackTest, TheFirstPackShowsFromOneLevelBelowItsThirdRow) {
    // The third row wants level 6, so the threshold is 5: level 4 keeps the icon hidden and level
    // 5 shows it. The levels of the first two rows, 2 and 3, are already reached at 4 and do not
    // count.
    Packs(Table({{1, 2, 10}, {2, 3, 10}, {3, 6, 10}}), Table({{4, 7, 10}}));
    data::DataWrapperInfo::SetLevel(4);
    StartIcon();
    EXPECT_FALSE(IconShown());
    data::DataWrapperInfo::SetLevel(5);
    Send(frame::Message(frame::QenMessageType::OnLevelUp));
    EXPECT_TRUE(IconShown());
    EXPECT_EQ(Pref(GrowthPackController::FIRST_SHOWN_KEY), 1);
}

TEST_F(GrowthPackTest, TheBadgeWantsAClaimableRowAndTheFlagWhichTheTapClearsAndANewDaySets) {
    // The pack is not bought in this test, so for the badge a reached, unclaimed row is enough;
    // the panel's own claim also asks for the purchase.
    Packs(Table({{1, 1, 10}, {2, 1, 10}, {3, 1, 10}}), Table({{4, 7, 10}}));
    rt.prefs().SetInt(GrowthPackController::SHOULD_NOTI_KEY, 0);
    // The flag starts at 0 with a stamp from the day before, so the badge can only appear if the
    // start itself notices the new day and sets the flag.
    rt.prefs().SetInt(GrowthPackController::NOTI_TIMESTAMP_KEY, static_cast<int>(now - 86400));  // yesterday
    StartIcon();
    EXPECT_TRUE(Badge());
    icon->OnClickIcon();
    EXPECT_FALSE(Badge());
    EXPECT_EQ(Pref(GrowthPackController::SHOULD_NOTI_KEY), 0);
    EXPECT_EQ(Pref(GrowthPackController::NOTI_TIMESTAMP_KEY), now);
    // The clock has not moved since the tap stamped it: the event alone sets the flag again.
    frame::TimeManager::State().onNewDay.Invoke();
    EXPECT_TRUE(Badge());
    EXPECT_EQ(Pref(GrowthPackController::SHOULD_NOTI_KEY), 1);

    // A destroyed icon no longer hears the new day.
    rt.prefs().SetInt(GrowthPackController::SHOULD_NOTI_KEY, 0);
    // The flag was put back to 0 just before, so a listener left behind by the icon would show up
    // as a 1.
    engine::GameObject::Destroy(&icon->gameObject());
    Frame();
    frame::TimeManager::State().onNewDay.Invoke();
    EXPECT_EQ(Pref(GrowthPackController::SHOULD_NOTI_KEY), 0);
}

TEST_F(GrowthPackTest, ARowIsClaimedOnlyOnceBoughtAndReachedAndTheRowBuyButtonBuysThePack) {
    Packs(Table({{1, 1, 50}, {2, 1, 80}, {3, 5, 120}}), Table({{4, 7, 10}}));
    // Level 2 reaches the first two rows and leaves the third, at level 5, locked.
    data::DataWrapperInfo::SetLevel(2);
    StartIcon();
    icon->OnClickIcon();
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetupPack pack_a", "popup_show growth_pack"}));
    EXPECT_TRUE(Shown(panel->btnBuy));
    EXPECT_TRUE(Shown(Row(0).btnBuy));
    EXPECT_FALSE(Shown(Row(2).btnBuy));  // locked: no buy, no claim, the level it wants
    EXPECT_FALSE(Shown(Row(2).btnClaim));
    EXPECT_NE(Row(2).textLevel->text.find("5"), std::string::npos);
    EXPECT_EQ(Row(0).textReward->text, "50");

    const int energy = data::DataWrapperItem::Energy();
    ClaimRow(0);  // not bought
    EXPECT_EQ(data::DataWrapperItem::Energy(), energy);
    EXPECT_FALSE(data::DataWrapperGrowthPack::HasClaimedPack(1));

    // The row has no purchase of its own: its press must arrive at the pack button that SetupPack
    // was given, which records the buy.
    Row(1).btnBuy->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Take(), std::vector<std::string>{"buy pack_a"});
    // The purchase is stored before the callback runs, so the panel finds the pack bought when it
    // refreshes.
    data::DataWrapperIAP::BuyIAP("pack_a");
    completePurchase();
    Frame();
    EXPECT_FALSE(Shown(panel->btnBuy));
    EXPECT_FALSE(Shown(Row(0).btnBuy));

    // Two presses and one direct call of the handler: the claim must pay 50 once and save once,
    // however it is reached.
    ClaimRow(0);
    ClaimRow(0);
    Row(0).OnClickClaim();
    EXPECT_EQ(data::DataWrapperItem::Energy(), energy + 50);
    EXPECT_EQ(data::DataWrapperGrowthPack::TotalPackClaimed(), 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"save", "refill Growth_Pack"}));
    EXPECT_FALSE(Shown(Row(0).btnClaim));
    EXPECT_TRUE(Shown(Row(0).btnClaimed));
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(Icons().empty());
    for (auto* fly : Icons()) EXPECT_EQ(fly->itemId, "ss_000");

    // Calls the handler directly to show that it checks the level itself and does not rely on the
    // button being hidden.
    Row(2).OnClickClaim();  // bought, not reached
    EXPECT_FALSE(data::DataWrapperGrowthPack::HasClaimedPack(3));
}

TEST_F(GrowthPackTest, TheLastClaimClosesThePanelAndHidesTheIconButTheNextPackWaitsForTheNextStart) {
    Packs(Table({{1, 1, 10}, {2, 1, 20}, {3, 1, 30}}), Table({{4, 1, 10}}));
    data::DataWrapperIAP::BuyIAP("pack_a");
    StartIcon();
    icon->OnClickIcon();
    Frames(0.6f);
    ClaimRow(0);
    ClaimRow(1);
    // Two of three rows are claimed: the icon stays as long as one is left.
    EXPECT_TRUE(IconShown());
    Take();
    ClaimRow(2);
    // The icon goes within the claim itself, while the panel gets 0.6 s to close.
    EXPECT_FALSE(IconShown());
    Frames(0.6f);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    // Three claims would already derive pack 1, but the index is worked out at the icon's start
    // and stays 0 until then.
    EXPECT_EQ(icon->currentPackIndex, 0);
    // The tap that opened the panel had cleared the flag, so the last claim set it again.
    EXPECT_EQ(Pref(GrowthPackController::SHOULD_NOTI_KEY), 1);
}

}  // namespace
}  // namespace isle::ui
