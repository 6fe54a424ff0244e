// Counted quest kinds: the matching rules and amounts, availability, counting into the event pass and the
// board's unclaimed entries, and one subscription however many holders load a kind.
#include "quests/daily_quest_kinds.h"

#include "data/wrappers/data_wrapper_offer.h"
#include "engine/log.h"
#include "quests/daily_quest_prefs.h"
#include "quests/quest_fixture.h"

namespace isle::quests {
namespace {

using frame::QenMessageType;
using testing::Strings;

// Recording starts in the constructor, so Take() returns the progress reports a test has caused
// since it last asked.
struct DailyQuestKindsTest : testing::QuestFixture {
    DailyQuestKindsTest() {
        Start();
        RecordMessages(QenMessageType::OnProgressDailyQuest);
    }
    // Gives the kind an event pass state under the same id, so that Progressing has something to
    // add to. The kind comes back unloaded: a test sets its matching fields, then calls Load.
    template <class K>
    std::shared_ptr<K> Kind(const std::string& id, QenMessageType type) {
        auto k = std::make_shared<K>();
        k->id = id;
        k->messageType = type;
        k->quality = 10;
        eventPass[id] = data::EventPassQuestElementState(id);
        return k;
    }
    int Progress(const std::string& id) { return eventPass[id].progress; }
};

TEST_F(DailyQuestKindsTest, AClassicKindCountsItsIdByTheMessagesAmount) {
    auto k = Kind<DailyQuestSOClassic>("wq_coins", QenMessageType::OnReceiveItem);
    k->requirementId = "ss_003";
    k->Load(KindHolder::EventPass);
    // The totals run on through one state: 0 + 5 = 5, then 6, then 7, and the foreign id leaves 7.
    struct Case {
        frame::Message message;
        int total;
    } cases[] = {
        {frame::Message(QenMessageType::OnReceiveItem, "ss_003", 5), 5},
        {frame::Message(QenMessageType::OnReceiveItem, "ss_003"), 6},          // no amount: 1
        {frame::Message(QenMessageType::OnReceiveItem, "ss_003", "lots"), 7},  // not a number: 1
        {frame::Message(QenMessageType::OnReceiveItem, "ss_001", 5), 7},       // another id
    };
    for (auto& c : cases) {
        Bus().SendMessage(c.message);
        EXPECT_EQ(Progress("wq_coins"), c.total);
    }
    // Four messages give three reports, since the one that did not match sends none.
    EXPECT_EQ(Take(), (Strings{"Message 33 wq_coins", "Message 33 wq_coins", "Message 33 wq_coins"}));
    // Subscribe was handed a plain pointer to the kind, so the kind is unloaded before its last
    // shared pointer goes.
    k->Unload(KindHolder::EventPass);
}

TEST_F(DailyQuestKindsTest, PrefixAndNoIdKinds) {
    auto prefix = Kind<DailyQuestSOPrefix>("wq_tools", QenMessageType::OnStartCrafting);
    prefix->requirementPrefixId = "t_";
    auto noId = Kind<DailyQuestSONoID>("dq_energy", QenMessageType::OnBuyEnergy);
    prefix->Load(KindHolder::EventPass);
    noId->Load(KindHolder::EventPass);
    // 2 plus the default 1 makes 3; the 4 of "m_01" fails the prefix and is left out.
    Send(QenMessageType::OnStartCrafting, "t_01", 2);
    Send(QenMessageType::OnStartCrafting, "t_05");
    Send(QenMessageType::OnStartCrafting, "m_01", 4);
    // Here 30 is element 0, which a kind without an id reads as the amount; the empty message
    // brings the total to 31.
    Send(QenMessageType::OnBuyEnergy, 30);
    Send(QenMessageType::OnBuyEnergy);
    EXPECT_EQ(Progress("wq_tools"), 3);
    EXPECT_EQ(Progress("dq_energy"), 31);
    prefix->Unload(KindHolder::EventPass);
    noId->Unload(KindHolder::EventPass);
}

TEST_F(DailyQuestKindsTest, Availability) {
    auto ads = Kind<DailyQuestSOAds>("dq_ads", QenMessageType::OnWatchAds);
    ads->minAdsYesterday = 3;
    ads->maxAdsYesterday = 10;
    // The values sit on both sides of each bound, so an exclusive comparison at either end would
    // fail.
    for (auto [watched, open] : {std::pair{2, false}, {3, true}, {10, true}, {11, false}}) {
        DailyQuestPrefs::Prefs().SetInt(DailyQuestPrefs::ADS_YESTERDAY_KEY, watched);
        EXPECT_EQ(ads->IsUnlock(), open) << watched;
    }
    // 5 lies inside the range of 3 to 10, so only the purchase can close the kind.
    DailyQuestPrefs::Prefs().SetInt(DailyQuestPrefs::ADS_YESTERDAY_KEY, 5);
    data.iapPackBought.push_back("pack_starter");
    EXPECT_FALSE(ads->IsUnlock());

    auto first = Kind<DailyQuestSONoID>("dq_33", QenMessageType::OnLevelUp);
    EXPECT_TRUE(first->IsUnlock());
    data::DataWrapperQuest::CompleteDailyQuest("dq_33");
    EXPECT_FALSE(first->IsUnlock());

    // Built by hand because Kind() would have given it an event pass state.
    auto requirement = std::make_shared<DailyQuestSORequirement>();
    requirement->id = "wq_none";  // the event pass holds no state of it
    EXPECT_FALSE(requirement->IsUnlock());
}

TEST_F(DailyQuestKindsTest, AKindLoadedByBoardAndEventPassCountsOnceAndIntoBothHolders) {
    auto k = Kind<DailyQuestSOClassic>("dq_mining", QenMessageType::OnMiningResource);
    k->requirementId = "r_01";
    eventPass["dq_mining"].hasReceiveReward = true;  // claimed in the event pass: still counts
    auto& board = *data::DataWrapperQuest::GetActiveDailyQuests();
    board.emplace_back("dq_mining");
    // A second entry of the same id, claimed, shows that entries are judged one by one and not by
    // id.
    board.emplace_back("dq_mining");
    board.back().hasReceiveReward = true;

    k->Load(KindHolder::DailyBoard);
    k->Load(KindHolder::EventPass);
    k->Load(KindHolder::DailyBoard);  // a second load the same day adds nothing
    // Three loads by two holders leave one subscriber, so the single message below adds 1 and not
    // 2 or 3.
    EXPECT_EQ(Bus().SubscriberCount(QenMessageType::OnMiningResource), 1u);
    Send(QenMessageType::OnMiningResource, "r_01");
    EXPECT_EQ(Progress("dq_mining"), 1);
    EXPECT_EQ(board[0].progress, 1);
    EXPECT_EQ(board[1].progress, 0);  // claimed entries stay as they are
    EXPECT_EQ(Take(), (Strings{"Message 33 dq_mining"}));

    k->Unload(KindHolder::DailyBoard);
    Send(QenMessageType::OnMiningResource, "r_01");
    EXPECT_EQ(Progress("dq_mining"), 2);  // the event pass still holds it
    EXPECT_EQ(board[0].progress, 2);     // and a loaded kind counts into the board's entries too
    // Empties the record, so that the last check sees only the report of its own message.
    Take();
    k->Unload(KindHolder::EventPass);
    EXPECT_EQ(Bus().SubscriberCount(QenMessageType::OnMiningResource), 0u);

    // With the states gone, only the open board entry can take the amount; it goes from 2 to 3 and
    // is enough to cause a report.
    eventPass.clear();  // the board alone still counts and reports
    k->Load(KindHolder::DailyBoard);
    Send(QenMessageType::OnMiningResource, "r_01");
    EXPECT_EQ(board[0].progress, 3);
    EXPECT_EQ(Take(), (Strings{"Message 33 dq_mining"}));
    k->Unload(KindHolder::DailyBoard);
}

TEST_F(DailyQuestKindsTest, TheShippedDocumentLoadsEveryListAndRefusesBadEntries) {
    DailyQuestKinds kinds;
    engine::LogCapture log;
    // Entry "a" is sound, "b" has an unknown kind, the third has no id, and "c" throws on its
    // quality. The board also names "b", which never reached the map, so one kind is left in that
    // list.
    kinds.LoadFrom(R"({"kinds":[{"kind":"Classic","id":"a","requirementId":"r_01","groupId":2},
        {"kind":"Magic","id":"b"},{"kind":"NoID"},{"kind":"Prefix","id":"c","quality":"many"}],
        "dailyBoard":["a","b"],"eventPassDaily":["a"]})");
    ASSERT_EQ(kinds.dailyBoard.size(), 1u);
    EXPECT_EQ(kinds.dailyBoard[0], kinds.eventPassDaily[0]);  // one shared asset
    EXPECT_TRUE(log.Contains("unknown counted quest kind \"Magic\""));
    EXPECT_TRUE(log.Contains("has no id"));
    EXPECT_TRUE(log.Contains("wrong kind"));

    // Get() fills the runtime's own object from the content document, apart from the local one
    // used above.
    auto& shipped = DailyQuestKinds::Get();
    EXPECT_FALSE(shipped.dailyBoard.empty());
    EXPECT_FALSE(shipped.eventPassDaily.empty());
    EXPECT_FALSE(shipped.eventPassWeekly.empty());
}

}  // namespace
}  // namespace isle::quests
