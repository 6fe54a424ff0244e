// Devices of one player signed in with one Google account against isle-cloud. The main road by touches
// alone on one isle-cloud started apart: the first device's save becomes the cloud copy, the second takes
// it in the chooser and starts again on it, the third closes the chooser and writes nothing. Then the
// first sign-in decision over each kind of cloud copy, against the game's own isle-cloud.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/cloud_process.h"
#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "cloud/auth/account_id_generator.h"
#include "cloud/firebase_service_controller.h"
#include "cloud/signin/account_transaction_controller.h"
#include "cloud/signin/apple_sign_in_controller.h"
#include "cloud/signin/choose_data_panel.h"
#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/save/save_file.h"
#include "data/save/save_record.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/secure_store.h"
#include "hosted/cloud/cloud_services.h"
#include "ui/settings/settings_services.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;
using cloud::FirebaseServiceController;

// The game on `data`, a device of its own named `deviceId`.
std::unique_ptr<engine::Runtime> StartDevice(const fs::path& data, const std::string& cloudRoot,
                                             const std::string& deviceId = "headless-0000000000000000") {
    engine::RuntimeOptions opts;
    opts.dataFolder = data;
    auto rt = std::make_unique<engine::Runtime>(opts);
    rt->device().deviceUniqueIdentifier = deviceId;
    ThreadPacing::Install(*rt);
    StartupOptions options;
    options.acceptPrivacy = true;
    options.cloudRoot = cloudRoot;
    options.cloudAccount = "kim";
    StartGame(*rt, options);
    if (StepUntil(*rt, [] { return !IslandLoadedLine().empty(); }, "the island's load", 60)) rt->StepFor(1.0f);
    return rt;
}

// The player leaves: the phone pauses the game, which saves (and pushes what it may) before it closes.
void Leave(std::unique_ptr<engine::Runtime>& rt) {
    rt->Pause(true);
    rt->StepFor(3.0f);
    if (auto* saves = data::DataController::Self()) saves->WaitForIslandWrites();
    rt.reset();
}

// The player's cloud copy, as another client of the same account reads it.
struct CloudLook {
    engine::MainThreadQueue queue;
    engine::HttpClient http{queue};
    fs::path folder;
    std::unique_ptr<hosted::HttpAuthService> auth;
    std::unique_ptr<hosted::HttpDocumentStore> store;
    std::string uid;
    CloudLook(const std::string& root, const fs::path& f) : folder(f) {
        fs::create_directories(folder);
        auth = std::make_unique<hosted::HttpAuthService>(http, root, folder, [] { return int64_t{1'767'225'600'000}; });
        store = std::make_unique<hosted::HttpDocumentStore>(http, root, auth.get());
        hosted::HttpSignInProviders providers(http, root, "kim");
        auto login = providers.LogIn("google", "");
        Drain(login);
        auto user = auth->SignInWithCredential({"google", login.Result().token, "", ""});
        Drain(user);
        uid = user.Result().userId;
    }
    template <class R>
    bool Drain(const R& r) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!r.Ended() && std::chrono::steady_clock::now() < deadline) {
            queue.Drain();
            std::this_thread::yield();
        }
        return r.Ended();
    }
    hosted::DocumentSnapshot Read(const std::string& collection) {
        auto r = store->Get(collection, uid);
        Drain(r);
        return r.Result();
    }
    void Write(const std::string& collection, hosted::CloudJson fields) {
        hosted::WriteBatch b;
        b.Set(collection, uid, std::move(fields));
        auto r = store->Commit(std::move(b));
        Drain(r);
    }
    int Level() {
        data::GameData d;
        const auto text = Read("Main").GetString("data");
        return text && engine::ReadJson(*text, d, "CloudLook") ? d.level : -1;
    }
};

// A returning player's game on its own in-process isle-cloud.
struct IslandGameOnOwnCloud {
    fs::path data;
    std::unique_ptr<engine::Runtime> rt;
    explicit IslandGameOnOwnCloud(const std::string& name)
        : data(fs::temp_directory_path() / ("isle-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(data);
        EXPECT_TRUE(MakeReturningSave(data, {}));
        rt = StartDevice(data, "");
    }
    ~IslandGameOnOwnCloud() {
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
};

// The cloud copy is written by the save's upload; these roads wait for it where it is not built yet.
bool UploadBuilt(engine::Runtime&) { return static_cast<bool>(data::DataLinks::Get().postData); }

std::string Play(engine::Runtime& rt, const char* script) {
    auto tap = ShippedScript(script);
    EXPECT_NE(tap, nullptr) << script;
    return tap ? RunScriptToEnd(rt, *tap, 200) : std::string();
}

TEST(SignInRoad, ThreeDevicesOfOnePlayerShareOneCloudCopyByTouchesAlone) {
    const fs::path work = fs::temp_directory_path() / ("isle-sign-in-road-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    CloudProcess isleCloud;
    ASSERT_TRUE(isleCloud.Start(work / "cloud.db"));
    ASSERT_TRUE(MakeReturningSave(work / "A", {.level = 9}));
    ASSERT_TRUE(MakeReturningSave(work / "B", {}));
    ASSERT_TRUE(MakeReturningSave(work / "C", {.level = 4}));
    std::string deviceB;
    {
        auto a = StartDevice(work / "A", isleCloud.root(), "device-A");
        if (!UploadBuilt(*a)) GTEST_SKIP() << "the cloud upload is not built yet";
        const std::string out = Play(*a, "sign_in_first_device.tap");
        EXPECT_EQ(cloud::AccountTransactionController::Instance()->detailStatus->text, "Data has saved\n\nDouble tap to close");
        EXPECT_TRUE(FirebaseServiceController::Instance()->IsFullyAuthenticated()) << out;
        Leave(a);
    }
    CloudLook look(isleCloud.root(), work / "look");
    EXPECT_EQ(look.Level(), 9);
    {
        auto b = StartDevice(work / "B", isleCloud.root(), "device-B");
        deviceB = b->device().deviceUniqueIdentifier;
        const std::string out = Play(*b, "sign_in_take_the_cloud_copy.tap");
        EXPECT_NE(out.find("\"Lv. 9\""), std::string::npos) << out;
        EXPECT_EQ(data::DataWrapperInfo::Level(), 9) << out;
        Leave(b);
    }
    {
        auto c = StartDevice(work / "C", isleCloud.root(), "device-C");
        const std::string out = Play(*c, "sign_in_close_the_chooser.tap");
        EXPECT_NE(out.find("level 4"), std::string::npos) << out;
        EXPECT_TRUE(FirebaseServiceController::Instance()->IsFullyAuthenticated());
        EXPECT_TRUE(FirebaseServiceController::Instance()->ShouldShowSyncButton());
        Leave(c);
    }
    EXPECT_EQ(look.Level(), 9);  // nothing of the third device reached it
    EXPECT_EQ(look.Read("Main").GetString("deviceId"), deviceB);
    {
        auto b = StartDevice(work / "B", isleCloud.root(), "device-B");
        const std::string out = Play(*b, "sign_in_after_taking_the_cloud_copy.tap");
        EXPECT_NE(out.find("level 9"), std::string::npos) << out;
        EXPECT_FALSE(FirebaseServiceController::Instance()->ShouldShowSyncButton()) << out;
        Leave(b);
    }
    std::error_code ec;
    fs::remove_all(work, ec);
}

// What the game's own isle-cloud holds for its signed-in player, read through the game's services.
hosted::DocumentSnapshot OwnCloud(engine::Runtime& rt, const std::string& collection) {
    const auto& uid = FirebaseServiceController::Instance()->firebaseUser;
    if (!uid) return {};
    auto r = rt.Get<hosted::CloudServices>().Documents().Get(collection, *uid);
    StepUntil(rt, [&] { return r.Ended(); }, "the cloud's answer", 30);
    return r.Ended() && r.IsCompleted() ? r.Result() : hosted::DocumentSnapshot{};
}

// A record as the save writes it, without the islands, which travel in documents of their own, and
// without the clocks of the running session: each save books the seconds played since the last, and the
// pause and the travel upload before their save books them.
template <class T>
std::string Form(T record) {
    if constexpr (std::is_same_v<T, data::GameData>) {
        record.maps.clear();
        record.currentLevelStartTime = record.currentLevelPlayTime = 0;
    } else {
        record.currentSessionStartTime = record.totalPlayTime = 0;
    }
    return data::SaveRecord::JsonText(record);
}

// The top-level fields where two records' JSON forms differ, with both values.
std::string Differences(const std::string& a, const std::string& b) {
    const auto ja = nlohmann::ordered_json::parse(a), jb = nlohmann::ordered_json::parse(b);
    std::string out;
    for (const auto& [key, value] : ja.items())
        if (!jb.contains(key) || jb[key] != value)
            out += key + ": " + value.dump().substr(0, 200) + " / " + (jb.contains(key) ? jb[key].dump().substr(0, 200) : "-") + "\n";
    return out;
}

// Signed in by taps on an earlier run, the player is signed in again at start, plays on the home island
// and travels to island 1 and back; the cloud copy then holds the save and both islands as this device
// keeps them.
TEST(CloudSaveRoad, ASignedInPlayerRestoredAtStartLeavesTheCloudHoldingTheSaveAndTheIslandsPlayed) {
    const fs::path data = fs::temp_directory_path() / ("isle-cloud-save-road-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data, {.secondIslandOpen = true}));
    {
        auto rt = StartDevice(data, "");
        const std::string out = Play(*rt, "sign_in_first_device.tap");
        ASSERT_TRUE(FirebaseServiceController::Instance()->IsFullyAuthenticated()) << out;
        Leave(rt);
    }
    auto rt = StartDevice(data, "");
    ASSERT_TRUE(FirebaseServiceController::Instance()->IsFullyAuthenticated()) << "restored at start";
    const std::string out = Play(*rt, "play_signed_in_on_two_islands.tap");
    EXPECT_EQ(out.find("failed"), std::string::npos) << out;
    rt->Pause(true);
    rt->StepFor(3.0f);
    if (auto* saves = data::DataController::Self()) saves->WaitForIslandWrites();
    auto* cloudSide = FirebaseServiceController::Instance();
    StepUntil(*rt, [&] { return !cloudSide->IsUploading(); }, "the upload's end", 30);

    data::GameData local, remote;
    ASSERT_TRUE(data::SaveRecord::Read(data / data::SaveFile::DATA_FILE, local));
    const auto main = OwnCloud(*rt, "Main");
    ASSERT_TRUE(main.exists);
    ASSERT_TRUE(data::SaveRecord::Parse(main.GetString("data").value_or(""), remote));
    EXPECT_EQ(Differences(Form(remote), Form(local)), "");
    EXPECT_EQ(main.GetString("accountId").value_or(""), local.accountId);
    EXPECT_TRUE(cloud::AccountIdGenerator::IsValidAccountId(local.accountId)) << local.accountId;
    EXPECT_EQ(main.GetString("deviceId").value_or(""), rt->device().deviceUniqueIdentifier);
    for (int id : {0, 1}) {
        SCOPED_TRACE("island " + std::to_string(id));
        data::MapState kept, sent;
        ASSERT_TRUE(data::SaveRecord::Read(data / data::SaveFile::MapFileName(id), kept));
        const auto doc = OwnCloud(*rt, "Map_" + std::to_string(id));
        ASSERT_TRUE(doc.exists);
        ASSERT_TRUE(data::SaveRecord::Parse(doc.GetString("data").value_or(""), sent));
        EXPECT_EQ(Differences(Form(sent), Form(kept)), "");
    }
    rt.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
}

// With the chooser closed and no choice made, nothing the player does writes over the other device's
// cloud copy: not the phone's pause, not a purchase, not the log-out with its whole save.
TEST(CloudSaveRoad, WithAChoicePendingAPauseAPurchaseAndALogOutWriteNothingToTheCloud) {
    const fs::path work = fs::temp_directory_path() / ("isle-pending-choice-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        const char* script;  // none: the phone pauses the game
    };
    const Case cases[] = {{"a pause", nullptr}, {"a purchase", "buy_gem_1_in_gem_shop.tap"}, {"a log-out", "log_out_after_signing_in.tap"}};
    data::GameData theirs;
    theirs.level = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(work);
        ASSERT_TRUE(MakeReturningSave(work / "game", {.level = 6}));
        CloudProcess isleCloud;
        ASSERT_TRUE(isleCloud.Start(work / "cloud.db"));
        CloudLook look(isleCloud.root(), work / "look");
        look.Write("Main", hosted::CloudJson{{"data", engine::WriteJson(theirs)}, {"deviceId", "another-phone"}});
        const auto before = look.Read("Main").fields;
        auto rt = StartDevice(work / "game", isleCloud.root());
        std::string out = Play(*rt, "sign_in_close_the_chooser.tap");
        ASSERT_TRUE(FirebaseServiceController::Instance()->ShouldShowSyncButton()) << out;
        engine::LogCapture log;
        if (c.script) {
            out = Play(*rt, c.script);
            EXPECT_EQ(out.find("failed"), std::string::npos) << out;
        } else {
            rt->Pause(true);
        }
        rt->StepFor(10.0f);
        EXPECT_TRUE(log.Contains("PostData: Sync button flag is set - blocking")) << out;
        EXPECT_EQ(look.Read("Main").fields, before);
        EXPECT_FALSE(look.Read("Map_0").exists);
        rt.reset();
    }
    std::error_code ec;
    fs::remove_all(work, ec);
}

// The first sign-in decision over each kind of cloud copy: what it stores, uploads and tells the player.
TEST(SignInDecision, EachCloudCopyGivesItsOutcome) {
    const fs::path work = fs::temp_directory_path() / ("isle-sign-in-decision-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::optional<hosted::CloudJson> main;  // none: no Main document
        std::string title;                      // on the overlay; empty: the chooser opens
        std::string detail;
        int hasCloudData, needSync;  // -1: absent
        bool fullyAuthenticated;
        int cloudLevel;  // the cloud copy's level afterwards; DEVICE: this device's save was uploaded
    };
    constexpr int DEVICE = -2, NONE = -1;
    data::GameData level0, level3;
    level0.level = 0;
    level3.level = 3;
    const std::string zero = engine::WriteJson(level0), three = engine::WriteJson(level3);
    const Case cases[] = {
        {"no Main document", std::nullopt, "Logged in successful", "Data has saved", 0, 0, true, DEVICE},
        {"empty data", hosted::CloudJson{{"data", ""}}, "Failed to access Database. Try again later",
         "Remote data is empty or corrupted", -1, -1, false, NONE},
        {"level 0", hosted::CloudJson{{"data", zero}}, "Logged in successful", "Data has saved (invalid remote data)", -1, 0,
         true, DEVICE},
        {"same device", hosted::CloudJson{{"data", three}, {"deviceId", "@self"}}, "", "", 1, 0, false, 3},
        {"empty deviceId", hosted::CloudJson{{"data", three}, {"deviceId", ""}}, "", "", 1, 0, false, 3},
        {"another device", hosted::CloudJson{{"data", three}, {"deviceId", "someone-else"}}, "", "", 1, 1, false, 3},
        {"no deviceId field", hosted::CloudJson{{"data", three}}, "", "", 1, 1, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(work);
        ASSERT_TRUE(MakeReturningSave(work / "game", {}));
        CloudProcess isleCloud;
        ASSERT_TRUE(isleCloud.Start(work / "cloud.db"));
        auto rt = StartDevice(work / "game", isleCloud.root());
        if (!UploadBuilt(*rt)) GTEST_SKIP() << "the cloud upload is not built yet";
        CloudLook look(isleCloud.root(), work / "look");
        if (c.main) {
            hosted::CloudJson fields = *c.main;
            if (fields.contains("deviceId") && fields["deviceId"] == "@self") fields["deviceId"] = rt->device().deviceUniqueIdentifier;
            look.Write("Main", fields);
        }
        ui::SettingsServices::Get().LoginWithGoogle();
        rt->StepFor(5.0f);
        auto* overlay = cloud::AccountTransactionController::Instance();
        auto* chooser = cloud::ChooseDataPanel::Instance();
        ASSERT_TRUE(overlay && chooser);
        if (c.title.empty()) {
            EXPECT_TRUE(chooser->IsOpen());
            EXPECT_FALSE(overlay->panel->activeSelf());
            EXPECT_EQ(chooser->textLevelCloud->text, "Lv. 3");
        } else {
            EXPECT_FALSE(chooser->IsOpen());
            EXPECT_EQ(overlay->transactionStatus->text, c.title);
            EXPECT_EQ(overlay->detailStatus->text, c.detail + "\n\nDouble tap to close");
        }
        EXPECT_EQ(rt->prefs().GetInt(FirebaseServiceController::FIREBASE_USER_HAS_CLOUD_DATA, -1), c.hasCloudData);
        EXPECT_EQ(rt->prefs().GetInt(FirebaseServiceController::NEED_SYNC_BUTTON, -1), c.needSync);
        EXPECT_EQ(FirebaseServiceController::Instance()->IsFullyAuthenticated(), c.fullyAuthenticated);
        EXPECT_EQ(look.Level(), c.cloudLevel == DEVICE ? data::DataWrapperInfo::Level() : c.cloudLevel);
        rt.reset();
    }
    std::error_code ec;
    fs::remove_all(work, ec);
}


// Apple, hidden from the sign-in choice, signs in against the game's own isle-cloud, which checks that
// the raw nonce hashes to the one its identity token carries.
TEST(SignInDecision, AppleSignsInWithTheNonceIsleCloudChecks) {
    IslandGameOnOwnCloud game("sign-in-apple");
    auto* apple = cloud::AppleSignInController::Instance();
    ASSERT_TRUE(apple && apple->appleAuthManager);
    apple->LoginWithAppleIdAndFirebase();
    game.rt->StepFor(5.0f);
    auto* overlay = cloud::AccountTransactionController::Instance();
    EXPECT_EQ(overlay->transactionStatus->text, "Logged in successful");
    EXPECT_TRUE(FirebaseServiceController::Instance()->firebaseUser);
    // A nonce other than the one Apple was given is refused.
    const std::string kept = engine::SecureStore::Of(*game.rt).Get(cloud::AppleSignInController::APPLE_RAW_NONCE).value_or("");
    std::vector<std::string> answers;
    FirebaseServiceController::Instance()->SignInWithAppleId(
        engine::SecureStore::Of(*game.rt).Get(cloud::AppleSignInController::APPLE_TOKEN).value_or(""),
        engine::SecureStore::Of(*game.rt).Get(cloud::AppleSignInController::APPLE_AUTH_CODE).value_or(""), kept + "x",
        [&](const std::string& m) { answers.push_back(m); }, [&](const std::string& m) { answers.push_back(m); });
    game.rt->StepFor(2.0f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].find("SignInWithCredentialAsync encountered an error: "), std::string::npos) << answers[0];
    EXPECT_NE(answers[0].find("nonce"), std::string::npos) << answers[0];
}

}  // namespace
}  // namespace isle::app
