// Account deletion against a real isle-cloud in the test's process, with two other players as clients
// of their own: they lose the player from their follow lists in every form, the player's documents go
// 2 s later, and the device is wiped into a new game; and over a failing store, a refused Main
// deletion that leaves the device as it was.
#include <chrono>
#include <thread>

#include "backend/cloud/cloud_server.h"
#include "cloud/firebase_service_controller.h"
#include "cloud/save/cloud_save_fixture.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/files.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/secure_store.h"
#include "frame/constants.h"
#include "hosted/cloud/http_cloud.h"

namespace isle::cloud {
namespace {
namespace fs = std::filesystem;
using Cloud = FirebaseServiceController;
using Json = hosted::CloudJson;
const std::string FRIEND = frame::Constants::SpecialID::FRIEND_ID;

// Another player on the same isle-cloud, a client of its own.
struct Other {
    engine::MainThreadQueue queue;
    engine::HttpClient http{queue};
    std::unique_ptr<hosted::HttpAuthService> auth;
    std::unique_ptr<hosted::HttpDocumentStore> store;
    std::string uid;

    Other(const std::string& root, const fs::path& folder, const std::string& account) {
        fs::create_directories(folder);
        auth = std::make_unique<hosted::HttpAuthService>(http, root, folder, [] { return int64_t{1'767'225'600'000}; });
        store = std::make_unique<hosted::HttpDocumentStore>(http, root, auth.get());
        hosted::HttpSignInProviders providers(http, root, account);
        auto login = providers.LogIn("facebook", "");
        Wait(login);
        auto user = auth->SignInWithCredential({"facebook", login.Result().token, "", ""});
        Wait(user);
        uid = user.Result().userId;
    }
    template <class R>
    void Wait(const R& r) {
        for (int i = 0; i < 20000 && !r.Ended(); ++i) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(r.Ended());
    }
    hosted::DocumentSnapshot Follows() {
        auto r = store->Get("Follows", uid);
        Wait(r);
        return r.Result();
    }
};

// The player's entries as the game has written them over time: the current map with its extra keys,
// the five keys of a deletion's own value, and the older bare id.
Json EveryForm(const std::string& uid, const Json& keep) {
    return Json::array({Json{{"userId", uid}, {"username", "Me"}, {"level", 5}, {"avatarId", "3"}, {"likes", 2},
                             {"accountId", "ME0001"}, {"decorScore", 9}, {"storyProgress", 4}},
                        keep,
                        Json{{"userId", uid}, {"username", "Old name"}, {"level", 1}, {"avatarId", "1"}, {"decorScore", 0}},
                        uid});
}

struct DeletionOnIsleCloud : CloudSaveFixture {
    std::unique_ptr<backend::cloud::CloudServer> server;
    std::vector<std::unique_ptr<Other>> others;
    std::string uid;
    int resets = 0;

    void SetUp() override {
        server = std::make_unique<backend::cloud::CloudServer>(backend::cloud::CloudOptions{});
        ASSERT_TRUE(server->Start());
        ASSERT_NO_FATAL_FAILURE(StartWithSave([this](engine::Runtime& r) {
            r.Get<hosted::CloudServices>().Connect(r, server->Root(), "player-me");
            r.prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
            r.scenes().RegisterBuilder(frame::SceneName::RESET, [this](engine::Scene&) { ++resets; });
        }));
        auto& cloud = rt->Get<hosted::CloudServices>();
        auto login = Await(cloud.Providers().LogIn("google", ""));
        auto user = Await(cloud.Auth().SignInWithCredential({"google", login.Result().token, "", ""}));
        ASSERT_TRUE(user.IsCompleted()) << user.Error().message;
        uid = user.Result().userId;
        ASSERT_EQ(Cloud()->firebaseUser, uid);
        for (const char* account : {"ann", "bob"})
            others.push_back(std::make_unique<Other>(server->Root(), folder / ("other-" + std::string(account)), account));
    }
    void TearDown() override {
        others.clear();
        rt.reset();
        server->Stop();
    }
    template <class T>
    hosted::CloudResult<T> Await(hosted::CloudResult<T> r) {
        for (int i = 0; i < 60 * 120 && !r.Ended(); ++i) Run(FRAME);
        EXPECT_TRUE(r.Ended());
        return r;
    }
    void Write(std::function<void(hosted::WriteBatch&)> fill) {
        hosted::WriteBatch batch;
        fill(batch);
        ASSERT_TRUE(Await(rt->Get<hosted::CloudServices>().Documents().Commit(std::move(batch))).IsCompleted());
    }
    // Read on the server itself, so looking takes no game time.
    bool Exists(const std::string& collection) { return server->Database().Read({collection, uid}).exists; }
};

bool Names(const hosted::DocumentSnapshot& doc, const std::string& field, const std::string& uid) {
    for (const auto& entry : doc.fields.value(field, Json::array()))
        if (entry == uid || (entry.is_object() && entry.value("userId", "") == uid)) return true;
    return false;
}

TEST_F(DeletionOnIsleCloud, TheOthersLoseThePlayerInEveryFormAndTheDeviceStartsANewGameAfterTheDocumentsGo) {
    Other& ann = *others[0];
    Other& bob = *others[1];
    const Json someone = Json{{"userId", "someone"}, {"username", "S"}};
    for (Other* o : {&ann, &bob}) {
        hosted::WriteBatch batch;
        batch.Set("Follows", o->uid, Json{{"follower", EveryForm(uid, someone)}, {"following", EveryForm(uid, someone)}});
        auto r = o->store->Commit(std::move(batch));
        o->Wait(r);
        ASSERT_TRUE(r.IsCompleted()) << r.Error().message;
    }
    // The player's own documents, and the default friend's, which names the player too.
    Write([&](hosted::WriteBatch& b) {
        b.Set("Main", uid, Json{{"data", "{}"}});
        b.Set("Map_0", uid, Json{{"data", "{}"}});
        b.Set("Map_3", uid, Json{{"data", "{}"}});
        b.Set("Follows", uid, Json{{"follower", Json::array()}, {"following", Json::array()}});
    });
    // Three followed (one of them without a document of its own), two followers, the friend in both.
    Record().followingIds = {FRIEND, ann.uid, "", bob.uid, "gone-player"};
    Record().followerIds = {FRIEND, bob.uid, ann.uid};
    // On the device: the saves, a kept-aside folder, a folder of its own and the databases beside them.
    const fs::path root = rt->files().root();
    Saves()->SaveData(true);
    Saves()->WaitForIslandWrites();
    fs::create_directories(root / (std::string(data::DataController::KEPT_ASIDE_PREFIX) + "100"));
    engine::WriteFileAtomic(root / (std::string(data::DataController::KEPT_ASIDE_PREFIX) + "100") / "data.dat", "old");
    fs::create_directories(root / "screens.data");
    engine::WriteFileAtomic(root / "screens.data" / "shot.dat", "kept");
    engine::WriteFileAtomic(root / "cloud.db", "kept");
    engine::WriteFileAtomic(root / "backend.db", "kept");
    engine::WriteFileAtomic(root / "friend_data.dat", "a visit's");
    engine::WriteFileAtomic(root / "ads_data.dat.tmp", "ad state");
    engine::SecureStore::Of(*rt).Set("GoogleTokenId", "token");
    rt->prefs().SetString("some_key", "x");
    bool anyDat = false;
    for (const auto& f : engine::ListFiles(root)) anyDat = anyDat || f.filename().string().find(".dat") != std::string::npos;
    ASSERT_TRUE(anyDat);

    Cloud()->DeleteAccount();
    Cloud()->DeleteAccount();  // while one runs: nothing more is sent
    // The removals land at once; the player's documents stay for 2 s of game time.
    for (int i = 0; i < 100; ++i) Run(FRAME);
    EXPECT_TRUE(Exists("Main"));
    // The deletions go over the wire: wait in real time, not in frames, which a loaded machine outruns.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (resets == 0 && std::chrono::steady_clock::now() < deadline) {
        Run(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(resets, 1) << "the Reset scene reloads the game";
    for (int i = 0; i < 60 * 4; ++i) Run(FRAME);
    EXPECT_EQ(resets, 1) << "the second press started nothing";
    for (Other* o : {&ann, &bob}) {
        SCOPED_TRACE(o->uid);
        const auto doc = o->Follows();
        EXPECT_FALSE(Names(doc, "follower", uid)) << doc.fields.dump();
        EXPECT_FALSE(Names(doc, "following", uid)) << doc.fields.dump();
        EXPECT_EQ(doc.fields["follower"], Json::array({someone})) << "the others' entries stay";
        EXPECT_EQ(doc.fields["following"], Json::array({someone}));
    }
    for (const char* c : {"Main", "Map_0", "Map_3", "Follows"}) EXPECT_FALSE(Exists(c)) << c;

    // Only the new game's own save is back; nothing of the old player's files is.
    for (const auto& f : engine::ListFiles(root)) {
        const std::string n = f.filename().string();
        EXPECT_TRUE(n.find(".dat") == std::string::npos || n == "data.dat" || n == "data_backup.dat" || n == "MAP_0.dat")
            << n << " is no file of the new game";
    }
    EXPECT_FALSE(engine::FileExists(root / "friend_data.dat"));
    EXPECT_FALSE(engine::FileExists(root / "ads_data.dat.tmp"));
    for (const auto& e : fs::directory_iterator(root))
        EXPECT_NE(e.path().filename().string().rfind(data::DataController::KEPT_ASIDE_PREFIX, 0), 0u) << e.path();
    EXPECT_TRUE(engine::FileExists(root / "screens.data" / "shot.dat"));
    EXPECT_TRUE(engine::FileExists(root / "cloud.db"));
    EXPECT_TRUE(engine::FileExists(root / "backend.db"));
    EXPECT_FALSE(engine::SecureStore::Of(*rt).Get("GoogleTokenId"));
    EXPECT_FALSE(rt->prefs().HasKey("some_key"));
    EXPECT_EQ(rt->prefs().GetInt(Cloud::USER_MANUALLY_LOGGED_OUT), 1);
    EXPECT_EQ(rt->prefs().GetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED), 0);
    EXPECT_FALSE(Cloud()->firebaseUser.has_value());
    EXPECT_EQ(Record().level, 1);
    EXPECT_EQ(Record().followingIds, std::vector<std::string>{FRIEND}) << "a new game";
}

struct DeletionOverAFake : CloudSaveFixture {
    int resets = 0;
    void SetUp() override {
        auth->Keep(User("user-d"));
        ASSERT_NO_FATAL_FAILURE(StartWithSave([this](engine::Runtime& r) {
            r.prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
            r.scenes().RegisterBuilder(frame::SceneName::RESET, [this](engine::Scene&) { ++resets; });
        }));
        FakeLaterParts();
        ASSERT_EQ(Cloud()->firebaseUser, "user-d");
        store->requests.clear();
    }
};

TEST_F(DeletionOverAFake, AFailedMainDeletionLeavesTheDeviceAndAVisitOrASignedOutPlayerSendsNothing) {
    Record().followingIds = {FRIEND};
    Record().followerIds = {FRIEND};
    Record().level = 9;
    Saves()->SaveData(true);
    Saves()->WaitForIslandWrites();
    rt->prefs().SetString("some_key", "x");
    const auto filesBefore = engine::ListFiles(rt->files().root());
    store->script = {{hosted::FakeDocumentStore::Step::Kind::Fault, 0, {"permission denied", ""}}};
    engine::LogCapture log;
    Cloud()->DeleteAccount();
    for (int i = 0; i < 60 * 4; ++i) Run(FRAME);
    EXPECT_TRUE(log.Contains("can't delete data: permission denied"));
    EXPECT_FALSE(Cloud()->IsDeletingAccount());
    EXPECT_EQ(store->requests.front(), "commit 1") << "nothing was sent to the default friend";
    EXPECT_EQ(store->requests.size(), 2u + static_cast<size_t>(data::ConfigWrapperMap::MaxMap()));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(rt->prefs().GetString("some_key"), "x");
    EXPECT_EQ(engine::ListFiles(rt->files().root()), filesBefore);
    EXPECT_EQ(Record().level, 9);
    EXPECT_EQ(Cloud()->firebaseUser, "user-d");

    store->requests.clear();
    data::FollowControllerHook::SetIsVisitorMode([] { return true; });
    Cloud()->DeleteAccount();
    data::FollowControllerHook::SetIsVisitorMode({});
    EXPECT_TRUE(log.Contains("DeleteAccount: Account deletion blocked - currently in visitor mode"));
    Cloud()->firebaseUser.reset();
    Cloud()->DeleteAccount();
    for (int i = 0; i < 60 * 3; ++i) Run(FRAME);
    EXPECT_TRUE(log.Contains("DeleteAccountWithCleanup: firebaseUser is null"));
    EXPECT_TRUE(store->requests.empty());
}

}  // namespace
}  // namespace isle::cloud
