// Every analytics operation of the cloud service against recording services: the event's name, its
// parameters in order with their kinds, its skip rules (testers, empty arguments) and the twin calls
// made after it (attribution, the SDK's logs, the visited friend's listener). Then the rules with state:
// the remove-ads mark, the join marks across a restart, the play time's join-map twin.
#include "cloud/firebase_service_controller.h"

#include <regex>

#include "cloud/cloud_fixture.h"
#include "data/wrappers/data_wrapper_info.h"
#include "sdk/analytics/tovi_analytics.h"

namespace isle::cloud {
namespace {

// "name(param:kind=value,...)", kinds t text, i integer, d decimal.
std::string Render(const hosted::AnalyticsEvent& e) {
    // The table compares this text whole, so a parameter's position and kind count as much as its
    // value: a level sent as an integer would render as level:i=7 and fail against level:t=7.
    std::string out = e.name + "(";
    for (size_t i = 0; i < e.parameters.size(); ++i) {
        const auto& p = e.parameters[i];
        // The comma goes in front of each parameter but the first, so an event without parameters
        // comes out as inter_attempt().
        out += (i ? "," : "") + p.name + ":";
        if (auto* s = std::get_if<std::string>(&p.value)) out += "t=" + *s;
        else if (auto* n = std::get_if<int64_t>(&p.value)) out += "i=" + std::to_string(*n);
        else {
            // %g drops trailing zeros, so 0.02 renders as d=0.02 where std::to_string would give
            // 0.020000. Its six significant digits fit in 32 characters with sign and exponent.
            // std::get throws if the value is not a double, so a new kind of parameter needs its
            // own branch above.
            char text[32];
            std::snprintf(text, sizeof text, "%g", std::get<double>(p.value));
            out += std::string("d=") + text;
        }
    }
    return out + ")";
}

// Starts the service, gives it a player and an island to report, and turns what it sends into
// lines of text. A test acts through Cloud() and reads the outcome with Taken(), which also
// empties the recorders, so each reading covers only the calls made since the one before.
struct Analytics : CloudFixture {
    std::shared_ptr<data::GameData> player = std::make_shared<data::GameData>();
    data::DataWrapperInfo info;
    // Attribution calls in the order they were made, written by the hooks that SetUp assigns and
    // emptied by Taken().
    std::vector<std::string> twins;

    void SetUp() override {
        Make();
        Start();
        Run(0.5f);
        // Level 7 here and island 2 below are the source of level:t=7 and island:t=2 in the rows
        // whose operation is not given them as arguments. Changing either value means changing
        // those expected strings too.
        player->level = 7;
        info.Initialize(player);
        auto island = std::make_shared<data::MapState>();
        island->id = 2;
        data::DataWrapperInfo::CurrentMap() = island;
        FakeLaterParts();
        auto& a = AttributionLinks::Get();
        // The hooks belong to a shared object but write to this fixture's list through the
        // captured pointer, so SetUp has to assign them again for each test. The af: prefix keeps
        // them apart from the events once Taken() puts everything in one list.
        a.LogInAppPurchase = [this](const PurchasedProduct& p) { twins.push_back("af:iap " + p.storeId); };
        a.LogInterDisplayed = [this] { twins.push_back("af:inters"); };
        a.LogRewardDisplayed = [this](const std::string& n) { twins.push_back("af:rewarded " + n); };
        a.LogLevel = [this](int level) { twins.push_back("af:level " + std::to_string(level)); };
        // The kind is written before the count, the reverse of the argument order: LogWatchAds(10,
        // "inter") is recorded as "af:watch inter 10".
        a.LogWatchAds = [this](int n, const std::string& t) { twins.push_back("af:watch " + t + " " + std::to_string(n)); };
        // Whatever starting up has sent is read and thrown away, so the first reading in a test
        // holds only what that test caused.
        Taken();
    }
    // What the services received since the last call: the events, then the twins in order.
    std::vector<std::string> Taken() {
        // The result is grouped by receiver, not by time: events, attribution, recorded calls,
        // then the SDK's queue. A row therefore proves the order inside each group, but not
        // whether an attribution call came before or after the event beside it.
        std::vector<std::string> out;
        for (const auto& e : analytics->events) out.push_back(Render(e));
        analytics->events.clear();
        // std::exchange moves the list out and leaves an empty one behind, so reading and clearing
        // are one step and nothing is reported twice.
        for (auto& t : std::exchange(twins, {})) out.push_back(t);
        for (auto& c : std::exchange(calls, {})) out.push_back("call:" + c);
        for (auto& e : sdk::AnalyticsStatics::Current().Queue()->Take())
            if (e.item.eventName == "ads_log") {
                // An ads_log without adType still renders, with "?" in its place, and then fails
                // the comparison readably. adWhere has no such fallback and has to be present.
                // LogAdsView("energy", "g") gives "sdk:ads_log 2 energy". Items with another name
                // are passed over, so no row can check them.
                auto* type = e.item.Find("adType");
                out.push_back("sdk:ads_log " + (type ? type->value : "?") + " " + e.item.Find("adWhere")->value);
            }
        return out;
    }
};

using Op = std::function<void(FirebaseServiceController&)>;
// One operation with the arguments to call it with and the full list Taken() must return
// afterwards. The last two members have defaults, so a row that stops after its expected list
// describes an operation that is silent on a tester and has no empty-argument check.
struct Row {
    const char* op;
    Op call;
    std::vector<std::string> sent;  // events, then twins
    // True for an operation that still sends on a tester's device; with false, the tester pass
    // expects no event and no twin.
    bool testerToo = false;
    // The same operation called with the argument whose emptiness makes it skip. Which argument
    // that is differs by row: LogSaleGem is skipped for an empty action while its source is filled
    // in, LogBomb for its empty first argument.
    Op emptyArgument = {};          // nothing is sent
};

// Each field comes back in the LogWatchAdsAmount row under another name and in another order:
// "net" as ad_source, "unit-1" as ad_unit, "REWARDED" as ad_format, "free_buy_energy" as placement
// and 0.02 as revenue. The currency USD in that row is not taken from here.
const hosted::MediationAdInfo IMPRESSION{"unit-1", "REWARDED", "net", "free_buy_energy", 0.02};

const std::vector<Row>& Rows() {
    // Built once and shared by both passes of the test, so a row must not carry state from one
    // call to the next. Some results are not plain copies of the arguments: Decimal{99, 2} is sent
    // as 0.99, a missing friend name as Unknown, and LogQuest reports questDone as 1 even when
    // given false. LogIslandPlayTime(2, 300) sends two events, with the seconds as an integer in
    // the first and as text in the second.
    static const std::vector<Row> rows = {
        // ---- purchases and offers
        {"LogInAppPurchase", [](auto& c) { c.LogInAppPurchase({"gem_1", "Consumable", hosted::Decimal{99, 2}, "USD", "t-1"}, "gem_pack_1", "shop"); },
         {"in_app_purchased(level:t=7,island:t=2,item_name:t=gem_pack_1,location:t=shop,item_id:t=gem_1,item_category:t=Consumable,"
          "quantity:i=1,price:d=0.99,currency:t=USD,value:d=0.99,transaction_id:t=t-1)",
          "af:iap gem_1"}},
        {"LogFirstIAP", [](auto& c) { c.LogFirstIAP("shop", 7); }, {"first_inapp(level_name:t=7,source:t=shop)"}, false,
         [](auto& c) { c.LogFirstIAP("", 7); }},
        {"LogIAP", [](auto& c) { c.LogIAP("shop", 4.99); }, {"in_app_purchase_custom(source:t=shop,demand:t=default,decimalvalue:d=4.99)"},
         false, [](auto& c) { c.LogIAP("", 1); }},
        {"LogShowIAPPopup", [](auto& c) { c.LogShowIAPPopup("sale"); }, {"popup_show(level:t=7,island:t=2,popup_name:t=sale)"}},
        {"LogClickIAPButton", [](auto& c) { c.LogClickIAPButton("b"); }, {"iap_home_click(level:t=7,island:t=2,button_name:t=b)"}},
        {"LogPiggyBank", [](auto& c) { c.LogPiggyBank("7"); }, {"piggybank_full_firsttime(level_name:t=7)"}},
        {"TrackBuyPiggyBank", [](auto& c) { c.TrackBuyPiggyBank(8); }, {"track_buy_piggybank_success(level_name:t=8)"}},
        {"LogSaleGem", [](auto& c) { c.LogSaleGem("s", "show"); }, {"monetize_gem_salepopup_active(source:t=s,action:t=show)"},
         false, [](auto& c) { c.LogSaleGem("s", ""); }},
        {"LogSaleGemBuySuccess", [](auto& c) { c.LogSaleGemBuySuccess("s", "p1"); },
         {"monetize_gem_salepopup_buysuccess(source:t=s,packid:t=p1)"}, false, [](auto& c) { c.LogSaleGemBuySuccess("s", ""); }},
        {"LogSaleEnergy", [](auto& c) { c.LogSaleEnergy("s", "a"); }, {"monetize_energy_salepopup_active(source:t=s,action:t=a)"},
         false, [](auto& c) { c.LogSaleEnergy("s", ""); }},
        {"LogFlashSale", [](auto& c) { c.LogFlashSale("buy"); }, {"monetize_energy_flashsale(action:t=buy)"}, false,
         [](auto& c) { c.LogFlashSale(""); }},
        {"LogSupply", [](auto& c) { c.LogSupply("show"); }, {"monetize_gem_supplypack(source:t=show)"}, false,
         [](auto& c) { c.LogSupply(""); }},
        {"LogRemoveAdsFull", [](auto& c) { c.LogRemoveAdsFull("show_popup", true); }, {"track_remove_adsfull(source:t=first_show_popup)"}},
        {"LogAdRemoveAdFull", [](auto& c) { c.LogAdRemoveAdFull("7"); }, {"ad_removeadfull_viewed(level_name:t=7)"}, true},
        {"LogFirstAdsFull", [](auto& c) { c.LogFirstAdsFull("has_fillrate"); }, {"track_first_adfull(source:t=has_fillrate)"}, true},
        {"LogDailyReward", [](auto& c) { c.LogDailyReward(3); }, {"track_daily_reward(source:t=3)"}},
        {"LogAdsRelax", [](auto& c) { c.LogAdsRelax(2, 7, 4); }, {"track_relax_corner(item_name:t=2,level_name:t=7,type_of_user:t=4)"}},
        // ---- ads
        {"LogShowInter", [](auto& c) { c.LogShowInter(); }, {"inter_attempt()"}},
        {"LogWatchCompleteInter", [](auto& c) { c.LogWatchCompleteInter(); }, {"af_inters()", "af:inters"}},
        {"LogShowReward", [](auto& c) { c.LogShowReward(); }, {"reward_attempt()"}},
        {"LogAdsShow", [](auto& c) { c.LogAdsShow("energy"); }, {"track_ads_reward(source:t=energy,adshow:i=1)"}, false,
         [](auto& c) { c.LogAdsShow(""); }},
        {"LogAdsClick", [](auto& c) { c.LogAdsClick("energy"); }, {"track_ads_click(source:t=energy,adclick:i=1)"}, false,
         [](auto& c) { c.LogAdsClick(""); }},
        {"LogAdsView", [](auto& c) { c.LogAdsView("energy", "g"); },
         {"track_ads_reward(source:t=energy,group:t=g,adviewed:i=1)", "af_rewarded(ads_name:t=energy)", "af:rewarded energy",
          "sdk:ads_log 2 energy"},
         false, [](auto& c) { c.LogAdsView("", "g"); }},
        {"LogWatchCompleteReward", [](auto& c) { c.LogWatchCompleteReward("x"); }, {"af_rewarded(ads_name:t=x)", "af:rewarded x"}},
        {"LogAdsFullShow", [](auto& c) { c.LogAdsFullShow("gate"); }, {"track_ads_full(source:t=gate)", "sdk:ads_log 1 gate"}, false,
         [](auto& c) { c.LogAdsFullShow(""); }},
        {"LogWatchAds", [](auto& c) { c.LogWatchAds(10, "inter"); }, {"watch_inter_10()", "af:watch inter 10"}},
        {"LogWatchAdsAmount", [](auto& c) { c.LogWatchAdsAmount(3, IMPRESSION, 0); },
         {"ads_view_count_3(ad_source:t=net,ad_unit:t=unit-1,ad_format:t=REWARDED,placement:t=free_buy_energy,currency:t=USD,"
          "revenue:d=0.02)"}},
        // ---- economy and progress
        {"LogEarnResource", [](auto& c) { c.LogEarnResource("gem", 5, "quest"); },
         {"resource_gain(level:t=7,island:t=2,resource_type:t=gem,resource_amount:i=5,resource_gain_source:t=quest)"}},
        {"LogSpendResource", [](auto& c) { c.LogSpendResource("energy", 2, "mine"); },
         {"resource_spend(level:t=7,island:t=2,resource_type:t=energy,resource_amount:i=2,resource_spend_source:t=mine)"}},
        {"LogFarmAnItem", [](auto& c) { c.LogFarmAnItem("r_0_1", 2); },
         {"farm_an_item(level:t=7,island:t=2,item_id:t=r_0_1,energy_used:i=2)"}},
        {"LogSpendEnergy", [](auto& c) { c.LogSpendEnergy(2, 48); }, {"energy_spend(level:t=7,island:t=2,spend_amount:i=2,spend_remain:i=48)"}},
        {"LogRefillEnergy", [](auto& c) { c.LogRefillEnergy("ads"); }, {"energy_refill(level:t=7,island:t=2,refill_method:t=ads)"}},
        {"LogLevelUp", [](auto& c) { c.LogLevelUp(8, 600); }, {"player_user_level_reach(level:t=8,level_play_time_seconds:i=600)"}},
        {"LogReachUserLevel", [](auto& c) { c.LogReachUserLevel(7); }, {"user_level_reach_7(level:t=7)", "af:level 7"}},
        {"LogIslandPlayTime", [](auto& c) { c.LogIslandPlayTime(2, 300); },
         {"island_2_play_time(island_play_time_seconds:i=300)", "join_map_2(level:t=7,time_play:t=300)"}},
        {"LogJoinMap", [](auto& c) { c.LogJoinMap(1, 40); }, {"join_map_1(level:t=7,time_play:t=40)"}},
        {"LogUnlockIsland", [](auto& c) { c.LogUnlockIsland(3); }, {"island_unlock(level:t=7,island:t=3)"}},
        {"LogUnlockProperty", [](auto& c) { c.LogUnlockProperty("p"); }, {"property_unlock(level:t=7,island:t=2,property_id:t=p)"}},
        {"LogOpenChest", [](auto& c) { c.LogOpenChest("c1", "ss_001", 5, "7", "0_2"); },
         {"track_open_chest(source:t=c1,item_name:t=ss_001,longvalue:i=5,level_name:t=7,zone_id:t=0_2)"}},
        {"LogBomb", [](auto& c) { c.LogBomb("b1", "map"); }, {"track_boom(item_name:t=map_b1)"}, false, [](auto& c) { c.LogBomb("", "map"); }},
        {"LogTradeBoat", [](auto& c) { c.LogTradeBoat("boat"); }, {"track_trade_boat(source:t=boat)"}, false,
         [](auto& c) { c.LogTradeBoat(""); }},
        {"LogFishingStart", [](auto& c) { c.LogFishingStart(); }, {"start_fishing(level:t=7)"}},
        {"LogFishingComplete", [](auto& c) { c.LogFishingComplete("m_9"); }, {"complete_fishing(item_name:t=m_9)"}, false,
         [](auto& c) { c.LogFishingComplete(""); }},
        {"LogFishingMiss", [](auto& c) { c.LogFishingMiss(); }, {"miss_fishing(level:t=7)"}},
        {"TrackPirateWheel", [](auto& c) { c.TrackPirateWheel("spin"); }, {"track_pirate_wheel(action:t=spin)"}},
        {"LogAssetBundle", [](auto& c) { c.LogAssetBundle("load", "start", "island_1"); },
         {"track_download(source:t=load,action:t=start,item_name:t=island_1)"}, false, [](auto& c) { c.LogAssetBundle("", "s", "b"); }},
        // ---- quests, tutorial, account and social
        {"LogQuestStart", [](auto& c) { c.LogQuestStart("q_0_1", "main"); }, {"quest_start(quest_id:t=q_0_1,quest_type:t=main)"}},
        {"LogQuestComplete", [](auto& c) { c.LogQuestComplete("q_0_1", "main"); }, {"quest_complete(quest_id:t=q_0_1,quest_type:t=main)"}},
        {"LogQuest", [](auto& c) { c.LogQuest("q_0_1", false); }, {"track_quest(level_name:t=q_0_1,questDone:i=1)"}, false,
         [](auto& c) { c.LogQuest("", true); }},
        {"LogDailyQuest", [](auto& c) { c.LogDailyQuest("dq_1"); }, {"daily_quest(item_name:t=dq_1)"}, false,
         [](auto& c) { c.LogDailyQuest(""); }},
        {"LogEventJoinEvent", [](auto& c) { c.LogEventJoinEvent("event_pass"); }, {"event_join(level:t=7,event_name:t=event_pass)"}},
        {"LogTutorial", [](auto& c) { c.LogTutorial("tut_1"); }, {"fire_tutorial(source:t=tut_1)"}, false, [](auto& c) { c.LogTutorial(""); }},
        {"LogInAppRating", [](auto& c) { c.LogInAppRating("5"); }, {"in_app_rating(rating:t=5)"}},
        {"LogSignIn", [](auto& c) { c.LogSignIn("google"); }, {"save_progress(source:t=google)"}, false, [](auto& c) { c.LogSignIn(""); }},
        {"LogDeleteAccount", [](auto& c) { c.LogDeleteAccount("confirm"); }, {"delete_account_data(source:t=confirm)"}, false,
         [](auto& c) { c.LogDeleteAccount(""); }},
        {"TrackLoginTovi", [](auto& c) { c.TrackLoginTovi("401", "expired"); }, {"track_tovi_api_login(source:t=401_expired)"}, true},
        {"LogRandom", [](auto& c) { c.LogRandom("Loot", "m"); }, {"random_error_prod(source:t=Loot,message:t=m)"}, true},
        {"LogVisitFriend", [](auto& c) { c.LogVisitFriend("u2", std::nullopt); },
         {"visit_friend(level:t=7,island:t=2,friend_user_id:t=u2,friend_user_name:t=Unknown)"}},
        {"LogExitVisitFriend", [](auto& c) { c.LogExitVisitFriend("Ann"); },
         {"exit_visit_friend(level:t=7,island:t=2,friend_user_name:t=Ann)", "call:StopRealTimeListenerForVisitedFriend"}},
        {"LogFollowUser", [](auto& c) { c.LogFollowUser("u2", "follow"); }, {"follow_user(action:t=follow,target_user_id:t=u2,level:t=7)"}},
        {"LogLikeFarm", [](auto& c) { c.LogLikeFarm("u2", "like"); }, {"like_farm(level:t=7,island:t=2,target_user_id:t=u2,action:t=like)"}},
    };
    return rows;
}

TEST_F(Analytics, EveryOperationSendsItsEventWithItsParametersInOrderThenItsTwins) {
    // Guards against a row being lost or added unnoticed; the number has to be raised together
    // with the table.
    ASSERT_EQ(Rows().size(), 61u);
    for (bool tester : {false, true}) {
        // Written straight to the shared flag the service reads, which replaces the value start-up
        // worked out from the remote list of tester ids.
        frame::FirebaseServiceController::Get().isTester = tester;
        for (const auto& row : Rows()) {
            // Adds the operation's name and the pass to a failure message, since all rows fail on
            // the same few lines.
            SCOPED_TRACE(std::string(row.op) + (tester ? " on a tester" : ""));
            rt->prefs().DeleteAll();  // the marks of the rows with state start clear
            row.call(*Cloud());
            auto sent = Taken();
            // For a tester this operation changes the event's name instead of keeping silent, so
            // the expected text cannot come from the row, which holds random_error_prod. The jump
            // also avoids the general check below, which would compare with that name.
            if (tester && std::string(row.op) == "LogRandom") {
                EXPECT_EQ(sent, std::vector<std::string>{"random_error_dev(source:t=Loot,message:t=m)"});
                continue;
            }
            // The whole list has to be empty for a tester, so this also proves that the
            // attribution calls, the SDK's log and the stop of the friend's listener are left out
            // along with the event.
            EXPECT_EQ(sent, (tester && !row.testerToo) ? std::vector<std::string>{} : row.sent);
            // An unset std::function tests as false, which passes over rows without an
            // empty-argument call. The reading above has already emptied the recorders, so
            // anything found here was sent by the second call.
            if (row.emptyArgument) {
                row.emptyArgument(*Cloud());
                EXPECT_EQ(Taken(), std::vector<std::string>{});
            }
        }
    }
}

TEST_F(Analytics, APurchaseWithoutATransactionIdGetsAFreshGuidEachTime) {
    std::vector<std::string> ids;
    for (int i = 0; i < 2; ++i) {
        // Only the last field, the transaction id, differs from the purchase in the table: it is
        // empty, which makes the service supply an id of its own.
        Cloud()->LogInAppPurchase({"gem_1", "Consumable", hosted::Decimal{99, 2}, "USD", ""}, "gem_pack_1", "shop");
        // Must stop the test on failure, because the next line indexes the first event.
        ASSERT_EQ(analytics->events.size(), 1u);
        // transaction_id is the last parameter of in_app_purchased, so back() finds it; a
        // parameter added after it would break this line.
        ids.push_back(std::get<std::string>(analytics->events[0].parameters.back().value));
        analytics->events.clear();
    }
    // The form of a random, version 4 GUID in lower case: the third group starts with 4 and the
    // fourth with 8, 9, a or b. regex_match needs the whole text to fit, so braces or spaces
    // around the id would fail.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (const auto& id : ids) EXPECT_TRUE(std::regex_match(id, guid)) << id;
    EXPECT_NE(ids[0], ids[1]);
}

TEST_F(Analytics, TheFirstRemoveAdsReportIsSpentOnlyByAValueOtherThanShowingThePopup) {
    // The steps share one stored mark and must run in this order. Showing the popup reports
    // first_show_popup twice without using the mark up; click_buy reports first_click_buy and
    // spends it. After that a popup is silent with firstShow false and reports plain show_popup
    // with it true.
    struct Step {
        const char* value;
        bool firstShow;
        std::vector<std::string> sent;
    } steps[] = {
        {"show_popup", false, {"track_remove_adsfull(source:t=first_show_popup)"}},
        {"show_popup", true, {"track_remove_adsfull(source:t=first_show_popup)"}},
        {"click_buy", false, {"track_remove_adsfull(source:t=first_click_buy)"}},
        {"show_popup", false, {}},
        {"show_popup", true, {"track_remove_adsfull(source:t=show_popup)"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.value) + (s.firstShow ? " first" : ""));
        Cloud()->LogRemoveAdsFull(s.value, s.firstShow);
        // Taken() empties the recorders after each step, so the silent fourth step is checked as a
        // true absence and not hidden by earlier events.
        EXPECT_EQ(Taken(), s.sent);
    }
}

TEST_F(Analytics, EachEventIsJoinedOncePerInstallationAcrossARestart) {
    Cloud()->LogEventJoinEvent("event_pass");
    Cloud()->LogEventJoinEvent("event_pass");
    Cloud()->LogEventJoinEvent("order_board_ranking");
    // Three calls but two distinct names: the second event_pass is dropped, and
    // order_board_ranking shows that the mark is kept per event and not once for all.
    EXPECT_EQ(Taken().size(), 2u);
    // The marks have to be written out before the service is made again, or the restart would have
    // nothing to read them from.
    rt->prefs().Save();
    Make();  // the game starts again on the same data folder
    Start();
    Run(0.5f);
    info.Initialize(player);
    Cloud()->LogEventJoinEvent("event_pass");
    Cloud()->LogEventJoinEvent("event_island_10");
    // event_pass was marked before the restart and stays silent, so the single event has to be the
    // one for event_island_10.
    ASSERT_EQ(analytics->events.size(), 1u);
    // Index 1 is event_name; index 0 holds the player's level.
    EXPECT_EQ(std::get<std::string>(analytics->events[0].parameters[1].value), "event_island_10");
}

}  // namespace
}  // namespace isle::cloud
