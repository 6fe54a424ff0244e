// The upload of the save against a real isle-cloud in the test's process, its player signed in through
// the provider stand-ins: Main/{uid} with exactly its five fields, one island document per island of
// the table (from memory, else from the island's file), and an upload refused whole with its islands
// put back.
#include "backend/cloud/cloud_server.h"
#include "cloud/auth/account_id_generator.h"
#include "cloud/firebase_service_controller.h"
#include "cloud/save/cloud_save_fixture.h"
#include "data/save/save_file.h"
#include "data/save/save_record.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/log.h"
#include "frame/player_pref_controller.h"

namespace isle::cloud {
namespace {

using Cloud = FirebaseServiceController;
using Json = nlohmann::ordered_json;

// Runs the game's own upload code against a server in the same process and reads back the
// documents it wrote. SetUp brings up the server, then the game with its save, then signs a player
// in and keeps the uid, which names that player's document in each collection. The tests change
// the live record, call UploadAndWait and compare the documents with the record. Waiting is done
// by running frames up to a limit, so a request that hangs ends as a failed expectation and not as
// a stuck test.
struct OnIsleCloud : CloudSaveFixture {
    std::unique_ptr<backend::cloud::CloudServer> server;
    std::string uid;

    void SetUp() override {
        server = std::make_unique<backend::cloud::CloudServer>(backend::cloud::CloudOptions{});
        ASSERT_TRUE(server->Start());
        // The server must already be running here, because the connection takes its root.
        // Connection and preference go into `before` so that the start-up's wiring finds both in
        // place.
        ASSERT_NO_FATAL_FAILURE(StartWithSave([this](engine::Runtime& r) {
            r.Get<hosted::CloudServices>().Connect(r, server->Root(), "player-a");
            r.prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
        }));
        // Signed in through the provider's stand-in; the service reports the user to the game.
        auto& cloud = rt->Get<hosted::CloudServices>();
        auto login = Await(cloud.Providers().LogIn("google", ""));
        ASSERT_TRUE(login.IsCompleted());
        auto user = Await(cloud.Auth().SignInWithCredential({"google", login.Result().token, "", ""}));
        ASSERT_TRUE(user.IsCompleted()) << user.Error().message;
        uid = user.Result().userId;
        ASSERT_TRUE(Cloud()->IsFullyAuthenticated());
    }
    void TearDown() override {
        // The runtime goes first, while the server it is connected to still runs.
        rt.reset();
        server->Stop();
    }
    template <class T>
    hosted::CloudResult<T> Await(hosted::CloudResult<T> r) {
        // Gives up after 7200 frames; the expectation below then reports the request that has not
        // ended.
        for (int i = 0; i < 60 * 120 && !r.Ended(); ++i) Run(FRAME);
        EXPECT_TRUE(r.Ended());
        return r;
    }
    void UploadAndWait(bool pushAllMap) {
        // Passing true for isUserAction skips PostData's check that a map is loaded. An upload
        // refused inside PostData starts no task, so the loop ends at once and the test has to
        // look at the outcome itself.
        Cloud()->PostData(pushAllMap, true);
        for (int i = 0; i < 60 * 120 && Cloud()->IsUploading(); ++i) Run(FRAME);
        ASSERT_FALSE(Cloud()->IsUploading());
    }
    hosted::DocumentSnapshot Doc(const std::string& collection) {
        return Await(rt->Get<hosted::CloudServices>().Documents().Get(collection, uid)).Result();
    }
    std::optional<data::MapState> CloudIsland(int id) {
        auto doc = Doc("Map_" + std::to_string(id));
        // An absent document gives nullopt, while a document whose text does not parse fails the
        // test.
        if (!doc.exists) return std::nullopt;
        data::MapState m;
        EXPECT_TRUE(data::SaveRecord::Parse(doc.GetString("data").value_or(""), m));
        return m;
    }
};

TEST_F(OnIsleCloud, MainHoldsItsFiveFieldsAndEachIslandOfTheTableComesFromMemoryElseFromItsFile) {
    // Islands 0 and 2 in memory, island 1 only in its file, island 3 nowhere; the record knows three.
    auto island2 = std::make_shared<data::MapState>(data::testing::Island(2, 22));
    Record().maps.push_back(island2);
    // The island goes straight to its file and not into the record, so the upload can find it on
    // disk but not in the list.
    ASSERT_EQ(data::SaveRecord::Write(rt->files().Path(data::SaveFile::MapFileName(1)), std::nullopt,
                                      data::testing::Island(1, 11)),
              data::RecordWrite::Written);
    Record().mapDataCount = 3;
    // A record that never had its account id: the first attempt makes it.
    Record().accountId.clear();
    // With the preference gone, the later comparison passes only if the upload stored the id
    // again.
    rt->prefs().DeleteKey(Cloud::ORIGINAL_USER_ACCOUNT_ID);
    const std::string accountId = AccountIdGenerator::GenerateAccountId(uid);

    ASSERT_NO_FATAL_FAILURE(UploadAndWait(true));
    auto main = Doc("Main");
    ASSERT_TRUE(main.exists);
    std::vector<std::string> keys;
    for (const auto& [key, value] : main.fields.items()) keys.push_back(key);
    // The order of the fields is not part of the contract, so the names are sorted before they are
    // compared as a whole.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"accountId", "data", "deviceId", "lastSaveTime", "randIndex"}));
    EXPECT_EQ(main.GetString("accountId").value_or(""), accountId);
    EXPECT_EQ(accountId.size(), 6u);
    EXPECT_EQ(Record().accountId, accountId);
    EXPECT_EQ(rt->prefs().GetString(Cloud::ORIGINAL_USER_ACCOUNT_ID), accountId);
    EXPECT_EQ(main.GetString("deviceId").value_or(""), rt->device().deviceUniqueIdentifier);
    EXPECT_EQ(main.GetInt64("lastSaveTime").value_or(0), serverNow);
    // The value travels as a float widened to a double, hence a tolerance instead of equality.
    EXPECT_NEAR(main.GetDouble("randIndex").value_or(-1), Record().randIndex, 1e-6);
    auto data = Json::parse(main.GetString("data").value_or("{}"));
    // The main text is made while the islands are detached, so its list is there but empty.
    EXPECT_EQ(data["maps"], Json::array());
    EXPECT_EQ(data["level"], Record().level);
    EXPECT_EQ(Record().maps.size(), 2u) << "the islands are back in the record";

    EXPECT_EQ(data::SaveRecord::JsonText(CloudIsland(0).value_or(data::MapState{})),
              data::SaveRecord::JsonText(*data::DataWrapperInfo::CurrentMap()));
    EXPECT_EQ(CloudIsland(1).value_or(data::MapState{}).totalPlayTime, 11) << "from its file";
    EXPECT_EQ(CloudIsland(2).value_or(data::MapState{}).totalPlayTime, 22) << "from memory";
    auto island3 = CloudIsland(3);
    // An assertion and not an expectation, because the next lines dereference the island.
    ASSERT_TRUE(island3);
    ASSERT_EQ(island3->bridgeStates.size(), 1u);
    EXPECT_EQ(island3->bridgeStates[0]->id, "br_3_0");
    // The upload runs through id 3, the record's mapDataCount, inclusive. Island 4 is not asked
    // for although the table has six rows.
    EXPECT_FALSE(CloudIsland(4)) << "beyond the record's islands";
}

TEST_F(OnIsleCloud, TwoIslandsOfOneIdStopTheUploadAndTheListComesBackUnchanged) {
    Record().maps.push_back(std::make_shared<data::MapState>(data::testing::Island(2, 1)));
    Record().maps.push_back(std::make_shared<data::MapState>(data::testing::Island(2, 2)));
    const auto before = Record().maps;
    // Taken after both insertions, since push_back may move the storage. Equal addresses at the
    // end show that the list was moved out and back, not copied.
    const auto* storage = Record().maps.data();
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(UploadAndWait(true));
    EXPECT_TRUE(log.Contains("PostData: Unexpected error: island 2 is listed twice in gameData.maps"));
    EXPECT_EQ(Record().maps, before);
    EXPECT_EQ(Record().maps.data(), storage) << "the same list";
    // The duplicate is found while the texts are being built, before the upload task starts, so
    // not even the main document is written.
    EXPECT_FALSE(Doc("Main").exists);
}

}  // namespace
}  // namespace isle::cloud
