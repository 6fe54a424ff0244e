// A visit to another player's island: the three reads on isle-cloud with the visited player as a second
// client, the backup and the swap, the refused writes while visiting, a visit from a visit, the way home,
// and the load's failures on a scripted store.
#include <gtest/gtest.h>

#include <fstream>

#include "data/save/data_controller.h"
#include "data/save/save_record.h"
#include "data/wrappers/data_wrapper_info.h"
#include "frame/message_manager.h"
#include "hosted/cloud/fake_document_store.h"
#include "social/friend_visit_loader.h"
#include "social/social_fixture.h"
#include "social/visitor_mode.h"

namespace isle::social {
namespace {
using data::DataController;
using testing::SocialFixture;

// Types are logged in order of arrival: OnReplaceData as "1003" and anything else as "0". Watch
// subscribes to just two types, so in these tests "0" can only mean OnDataChange.
struct BusLog : frame::IMessageHandle {
    std::vector<std::string> seen;
    void Handle(const frame::Message& m) override {
        seen.push_back(m.type == frame::QenMessageType::OnReplaceData ? "1003" : "0");
    }
};

// Gives the text of a Main document's "data" field through the same SaveRecord writer the saves
// use. The maps are cleared because the island is seeded on its own, as Map_0.
std::string MainData(const std::string& name, int level, int exp) {
    data::GameData d;
    d.username = name;
    d.level = level;
    d.exp = exp;
    d.tutorials = {"tt0_1_7"};
    d.maps.clear();
    return data::SaveRecord::JsonText(d);
}

// The marker comes back as the loaded island's totalPlayTime, which is how a test tells whose
// island is on screen: 77 in, 77 expected from CurrentMap.
std::string HomeIsland(int marker) { return data::SaveRecord::JsonText(data::testing::Island(0, marker)); }

struct FriendVisit : SocialFixture {
    BusLog bus;
    std::vector<std::string> failures;

    void SetUp() override {
        SocialFixture::SetUp();
        Watch();
    }
    // Kept apart from SetUp because a test that calls Boot again needs the bus log and the failure
    // list subscribed once more.
    void Watch() {
        auto* messages = frame::ManagerContainer::GetManager<frame::MessageManager>();
        for (auto type : {frame::QenMessageType::OnDataChange, frame::QenMessageType::OnReplaceData})
            messages->AddSubscriber(type, &bus);
        Manager().OnVisitFailed.Subscribe([this](const std::string& e) { failures.push_back(e); });
    }
    DataController& Saves() { return *DataController::Self(); }
    // A player with a save of their own on isle-cloud: name, level 12, exp 500 and island 0 marked 77.
    std::unique_ptr<testing::OtherPlayer> Visited(const std::string& account, const std::string& name, int likes) {
        auto other = Other(account);
        // All three documents go up in one commit, so a visit can't meet a player with only some
        // of them. The follower list has one entry, hence the follower count of 1 later.
        hosted::WriteBatch b;
        b.Set("Main", other->uid, {{"data", MainData(name, 12, 500)}});
        b.Set("Map_0", other->uid, {{"data", HomeIsland(77)}});
        b.Set("Follows", other->uid, {{"likes", likes}, {"follower", CloudJson::array({other->Map("Fan")})}});
        EXPECT_TRUE(other->Commit(std::move(b)));
        return other;
    }
    // The id is needed as well as the flag: in a visit from a visit isVisitorMode is already true
    // from the first one. Waiting for IsLoading to end keeps the checks that follow from running
    // in the middle of a load.
    bool Visiting(const std::string& id) {
        return Until([&] { return Manager().isVisitorMode && Manager().visitedUserId == id && !FriendVisitLoader::Get().IsLoading(); });
    }
    // Reads the raw bytes so that two moments can be compared exactly. A file that can't be opened
    // gives an empty string.
    std::string FileBytes(const std::string& name) {
        std::ifstream in(folder.path / "game-me" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FriendVisit, TheVisitedIslandComesInBehindABackupAndHomeBringsBackTheLatestOwnState) {
    Data().exp = 33;  // not saved yet: the visit's backup and the save before it hold it
    Saves().SaveData(true);
    auto ann = Visited("ann", "Ann", 4);

    VisitorMode::EnterVisitorMode(Manager(), ann->uid, std::string("Ann"));
    ASSERT_TRUE(Visiting(ann->uid));
    // The whole list is compared, so a second swap, or a swap announced ahead of the save's own
    // message, fails here.
    EXPECT_EQ(bus.seen, (std::vector<std::string>{"0", "1003"}));
    data::GameData saved;
    // Read from the disk because the live record is Ann's by now: the file must hold the 33 that
    // was set just before the visit.
    ASSERT_TRUE(data::SaveRecord::Read(folder.path / "game-me" / "data.dat", saved));
    EXPECT_EQ(saved.exp, 33);
    EXPECT_TRUE(Saves().HasOriginalUserDataBackup());
    EXPECT_TRUE(std::filesystem::exists(folder.path / "game-me" / "FRIEND_MAP_0.dat"));
    EXPECT_EQ(data::DataWrapperInfo::CurrentMap()->totalPlayTime, 77);
    // This pointer is kept for the live check below. The listener has to change this same profile
    // object, as one swapped for a new object would leave likes at 4 here.
    auto profile = VisitorMode::GetVisitedFriendProfile(Manager());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->username, "Ann");
    EXPECT_EQ(profile->level, 12);
    EXPECT_EQ(profile->likes, 4);
    EXPECT_EQ(VisitorMode::GetVisitedFriendFollowers(Manager()).size(), 1u);
    EXPECT_EQ(rt->prefs().GetInt(FollowController::VISITOR_MODE_KEY), 1);
    EXPECT_EQ(rt->prefs().GetString(FollowController::VISITED_USER_NAME_KEY), "Ann");

    // The visited player's likes reach the visitor live.
    hosted::WriteBatch like;
    like.Merge("Follows", ann->uid, {{"likes", 9}});
    ASSERT_TRUE(ann->Commit(std::move(like)));
    EXPECT_TRUE(Until([&] { return profile->likes == 9; }));

    // While visiting nothing of the player's own is written; a visit from here keeps the first backup.
    const std::string own = FileBytes("data.dat"), home = FileBytes("MAP_0.dat");
    // Taken during Ann's visit and compared after Bob's: a second backup at that point would store
    // Ann's record as the player's own.
    const std::string backup = Saves().originalUserDataBackup;
    Saves().SaveData(true);
    EXPECT_TRUE(log->Contains("SaveData blocked"));
    auto bob = Visited("bob", "Bob", 0);
    VisitorMode::EnterVisitorMode(Manager(), bob->uid, std::string("Bob"));
    ASSERT_TRUE(Visiting(bob->uid));
    EXPECT_EQ(Saves().originalUserDataBackup, backup);
    EXPECT_EQ(FileBytes("data.dat"), own);
    EXPECT_EQ(FileBytes("MAP_0.dat"), home);

    VisitorMode::ExitVisitorMode(Manager());
    // The way home is checked after some stepped frames, not straight after ExitVisitorMode
    // returns.
    rt->StepFor(0.2f);
    EXPECT_FALSE(Manager().isVisitorMode);
    EXPECT_EQ(Data().exp, 33);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "game-me" / "FRIEND_MAP_0.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "game-me" / "friend_data.dat"));
    EXPECT_EQ(rt->prefs().GetInt(FollowController::VISITOR_MODE_KEY), 0);
    EXPECT_FALSE(Saves().HasOriginalUserDataBackup());
}

TEST_F(FriendVisit, AVisitOfOneselfOrAnEmptyIdReadsNothing) {
    hosted::FakeDocumentStore store;
    FriendVisitLoader::Get().documentStore = [&store] { return &store; };
    // Both ids must be turned away before the store is asked and without a failure text, so the
    // request list and the failure list both stay empty.
    for (const std::string& id : {uid, std::string()}) VisitorMode::EnterVisitorMode(Manager(), id, std::nullopt);
    rt->StepFor(0.5f);
    EXPECT_TRUE(store.requests.empty());
    EXPECT_TRUE(failures.empty());
}

// The load on a scripted server: each failure leaves the player at home, without a listener or backup.
TEST_F(FriendVisit, AFailedLoadLeavesThePlayerAtHomeWithTheTextTheToastReads) {
    using Step = hosted::FakeDocumentStore::Step;
    // A fault carries a text and a code, and the code is added only when there is one: "offline"
    // with no code ends the message as it is, while the refusal reads "the server refused: 500".
    // The two also take different openings, a lost connection against a failed map load.
    const Step answer{}, hang{Step::Kind::Hang, 0, {}}, offline{Step::Kind::Fault, 0, {"offline", ""}},
        refused{Step::Kind::Fault, 0, {"the server refused", "500"}};
    // Each row departs from a complete player in one respect. A missing Follows document is the
    // one gap that still lets the visit go ahead; a missing Main or Map_0 ends it.
    struct Case {
        const char* what;
        bool main, emptyData, follows, island;
        std::vector<Step> script;  // the listener, Main, Follows, Map_0
        std::string failure;       // empty: the visit goes ahead
    } cases[] = {
        {"no Main", false, false, true, true, {}, "User with Firebase ID ghost does not exist in database"},
        {"empty data", true, true, true, true, {}, "Remote data is empty or corrupted"},
        {"no Map_0", true, false, true, false, {}, "Friend's map data is invalid or corrupted"},
        {"offline", true, false, true, true, {answer, offline}, "Can't connect to database: offline"},
        {"never answers", true, false, true, true, {answer, hang}, "Can't connect to database: timeout"},
        {"another error", true, false, true, true, {answer, answer, answer, refused},
         "Failed to load map 0: the server refused: 500"},
        {"no Follows", true, false, false, true, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hosted::FakeDocumentStore store;
        // The hook holds the store by reference, so each case points it at its own store before
        // the visit starts.
        FriendVisitLoader::Get().documentStore = [&store] { return &store; };
        hosted::WriteBatch seed;
        if (c.main) seed.Set("Main", "ghost", {{"data", c.emptyData ? std::string() : MainData("Ghost", 3, 1)}});
        if (c.follows) seed.Set("Follows", "ghost", {{"likes", 2}});
        if (c.island) seed.Set("Map_0", "ghost", {{"data", HomeIsland(5)}});
        // Main holds another player's document in each case, so "no Main" tests a missing record
        // and not an empty collection.
        seed.Set("Main", "seed", {{"data", "x"}});
        store.Commit(std::move(seed));
        store.Update();
        // Set after the seed is committed, so the steps are left for the load alone. With {answer,
        // offline} the listener attaches and the read of Main fails.
        store.script.assign(c.script.begin(), c.script.end());
        // The list belongs to the fixture and outlives a case; without this the count of one below
        // would include earlier failures.
        failures.clear();

        VisitorMode::EnterVisitorMode(Manager(), "ghost", std::string("Ghost"));
        // The cap is 1200 frames of 1/60 s, or 20 seconds, which is longer than the 15 second read
        // timeout. The read that never answers therefore ends by timeout inside the loop.
        for (int frame = 0; frame < 20 * 60 && FriendVisitLoader::Get().IsLoading(); ++frame) {
            store.Update();
            rt->Step(1.0f / 60);
        }
        if (c.failure.empty()) {
            EXPECT_TRUE(failures.empty());
            EXPECT_TRUE(Manager().isVisitorMode);
            // Goes home again so that a case added after this one also starts outside visitor
            // mode.
            VisitorMode::ExitVisitorMode(Manager());
            rt->StepFor(0.2f);
            continue;
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0], c.failure);
        EXPECT_FALSE(Manager().isVisitorMode);
        EXPECT_EQ(rt->prefs().GetInt(FollowController::VISITOR_MODE_KEY), 0);
        EXPECT_FALSE(Saves().HasOriginalUserDataBackup());
        EXPECT_FALSE(Saves().HasFriendData());
        store.Update();
        // The listener is the first step of the script, so it was attached before the failing
        // read. Zero here means the failure path took it off again.
        EXPECT_EQ(store.Listeners(), 0u);
    }
}

TEST_F(FriendVisit, AKillMidVisitRestoresTheOwnDataAtTheNextStart) {
    Data().exp = 41;
    Saves().SaveData(true);
    auto ann = Visited("ann", "Ann", 0);
    VisitorMode::EnterVisitorMode(Manager(), ann->uid, std::string("Ann"));
    ASSERT_TRUE(Visiting(ann->uid));
    // The visitor flag must be on disk before the restart, since the next start has only the
    // folder to learn from.
    rt->prefs().Save();

    Boot();  // killed: the next start on the same folder
    Watch();
    // The flag, the pref and the friend's map file are checked as soon as Boot returns; the
    // player's own record is checked only after the frames below.
    EXPECT_FALSE(Manager().isVisitorMode);
    EXPECT_EQ(rt->prefs().GetInt(FollowController::VISITOR_MODE_KEY), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "game-me" / "FRIEND_MAP_0.dat"));
    rt->StepFor(0.5f);  // the restore waits its frames
    EXPECT_EQ(Data().exp, 41);
    EXPECT_EQ(data::DataWrapperInfo::CurrentMap()->id, 0);
    EXPECT_FALSE(Saves().HasOriginalUserDataBackup());
}

}  // namespace
}  // namespace isle::social
