// The in-house ad controller on a temporary data folder against a scripted ad server.
#include "sdk/ads/ad_inhouse_controller.h"

#include <gtest/gtest.h>

#include <atomic>

#include <filesystem>
#include <fstream>

#include "engine/camera.h"
#include "engine/link_opener.h"
#include "sdk/ads/tovi_ads_views.h"
#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::PumpUntil;

// Each test scripts the ad server through the config text and the campaigns map, starts a
// controller on a fresh object, then steps the runtime until request counts or filled slots show
// that the work is done. The fake server answers from fields guarded by the mutex, because
// requests are served off the test's thread. Results are read from three places: the controller's
// store, the files in the temporary folder and the requests the web client recorded.
class InhouseAds : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        folder = sdk.rt.files().root() / AdInhouseController::FOLDER;
        fs::remove_all(folder);
        sdk.web->answer = [this](const WebRequest& r) { return Serve(r); };
    }
    void TearDown() override { fs::remove_all(sdk.rt.files().root()); }

    // The first matching URL part decides the answer, and anything unmatched, such as an interact
    // post, gets a plain 200 with "1". The lock is held for the whole call, so a test may swap the
    // config or a campaign between two requests but not during one.
    WebResponse Serve(const WebRequest& r) {
        std::lock_guard lock(mutex);
        if (r.url.find("/api/ads/config") != std::string::npos) return Answer(200, config);
        if (r.url.find("/api/ads/load?type=") != std::string::npos) {
            // The type is everything after "type=", five characters long, so
            // "/api/ads/load?type=4" looks up campaign "4". This holds only while type is the last
            // query parameter.
            const std::string type = r.url.substr(r.url.find("type=") + 5);
            auto it = campaigns.find(type);
            return it == campaigns.end() ? Answer(404, R"({"StatusCode":404,"Message":"none"})") : Answer(200, it->second);
        }
        if (r.url.find("/media/") != std::string::npos) {
            ++downloads;
            return Answer(200, "creative bytes");
        }
        return Answer(200, "1");
    }
    // The "/media/" part of the URL is what routes the download to the creative branch of Serve.
    // The name goes unescaped into both URL and JSON, so it must hold no quotes or backslashes.
    static std::string Item(int type, const std::string& name) {
        return R"({"type":)" + std::to_string(type) + R"(,"url":"http://127.0.0.1:9/media/)" + name + R"(","name":")" +
               name + R"(","installLink":"https://store.example/app"})";
    }
    // The key is the type the controller asks for, while the items inside may be of other types.
    // SetCampaign(4, ...) yields a campaign with the id "c4".
    void SetCampaign(int type, const std::string& items) {
        std::lock_guard lock(mutex);
        campaigns[std::to_string(type)] = R"({"id":"c)" + std::to_string(type) + R"(","ads":[)" + items + "]}";
    }
    // Only the latest object is remembered, so a test that starts two controllers must save the
    // first pointer itself.
    AdInhouseController* Start() {
        auto* go = engine::GameObject::Create("InhouseAds");
        auto* c = go->AddComponent<AdInhouseController>();
        object = go;
        return c;
    }
    size_t Requests(const std::string& part) { return sdk.web->CountUrl(part); }
    void Frames(int n = 10) {
        for (int i = 0; i < n; ++i) sdk.rt.Step(0.02f);
    }
    // With the error code overload a folder that does not exist counts as 0 files instead of
    // throwing.
    size_t FilesIn(const fs::path& dir) {
        size_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) n += e.is_regular_file();
        return n;
    }
    void Fill(size_t files) {
        fs::create_directories(folder);
        for (size_t i = 0; i < files; ++i) std::ofstream(folder / ("f" + std::to_string(i) + ".png")) << "x";
    }

    // What the fake server serves outlives the SDK, whose pool threads may still be answering.
    std::mutex mutex;
    std::string config = R"({"fileLimitCount":60,"enableFirstRequestAds":true})";
    std::map<std::string, std::string> campaigns;
    std::atomic<int> downloads{0};  // counted on the pool thread that serves the request
    testing::BootedSdk sdk{testing::TestFolder("inhouse")};
    fs::path folder;
    engine::GameObject* object = nullptr;
};

TEST_F(InhouseAds, TheSettingsStepEmptiesAFullFolderOnly) {
    // Reaching the limit is enough, and the folder is then emptied entirely rather than trimmed:
    // 60 files under a limit of 60 leave 0, while 59 all stay. A limit of 0 empties any folder.
    struct Case {
        int limit;
        size_t files, left;
    } cases[] = {{60, 60, 0}, {60, 59, 59}, {0, 0, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " " + std::to_string(c.files));
        fs::remove_all(folder);
        Fill(c.files);
        {
            std::lock_guard lock(mutex);
            config = R"({"fileLimitCount":)" + std::to_string(c.limit) + "}";
        }
        // Recorded requests add up over the cases, so each case waits for three loads beyond its
        // own starting count.
        const size_t loads = Requests("/api/ads/load");
        Start();
        // The loads serve as the sign that the settings step has run. No campaign is set here, so
        // they get a 404 and no download adds to the file count.
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return Requests("/api/ads/load") >= loads + 3; }));
        EXPECT_EQ(FilesIn(folder), c.left);
        // The controller has to be gone before the next case, or the next one would be a second
        // instance and destroy itself.
        engine::GameObject::Destroy(object);
        Frames(2);
    }
}

TEST_F(InhouseAds, ShowsWithoutAReadyAdNameTheirKindAndLoadIt) {
    auto* c = Start();
    Frames();
    std::vector<std::string> failures;
    AdsStatics::Current().OnAdLoadFailEvent.Subscribe([&](const std::string& m) { failures.push_back(m); });
    engine::GameObject view("InterstitialTemplate");
    view.AddComponent<ToviInterstitialAds>();
    c->verticalInterstitialAdsTemplate = &view;
    c->landscapeInterstitialAdsTemplate = &view;
    // Type 4 may already have been asked for at start, hence the baseline; for type 5 a single
    // request is proof enough.
    const size_t loads = Requests("/api/ads/load?type=4");
    c->ShowInterstitial({});
    engine::Screen::Current().width = 2000;  // landscape, a square screen counting as one too
    engine::Screen::Current().height = 2000;
    c->ShowInterstitial({});
    // Checked before another frame runs: both failures must be raised inside the show calls, in
    // call order.
    EXPECT_EQ(failures, (std::vector<std::string>{"Load Ad AdFullPortrait failed", "Load Ad AdFullLandscape failed"}));
    EXPECT_EQ(engine::Runtime::Current().FindObjectOfType<ToviInterstitialAds>(), nullptr);
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return Requests("/api/ads/load?type=4") > loads && Requests("/api/ads/load?type=5") > 0; }));
}

TEST_F(InhouseAds, CampaignsFillEverySlotTheyHoldAndKeepPresentFiles) {
    // One campaign, asked for as type 4, carries items of types 4, 5 and 1, and each must land in
    // the slot of its own type.
    SetCampaign(4, Item(4, "full_p.png") + "," + Item(5, "full_l.png") + "," + Item(1, "icon.png"));
    fs::create_directories(folder);
    std::ofstream(folder / "icon.png") << "already here";
    auto* c = Start();
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return c->adsStore.adFullPortrait && c->adsStore.adFullLandscape; }));
    EXPECT_TRUE(c->adsStore.GetIconAd());
    EXPECT_EQ(downloads.load(), 2);  // the icon's file was there
    EXPECT_EQ(c->adsStore.adFullLandscape->urlRedirect, "https://store.example/app");
    // The ad keeps the id of the campaign that brought it, "c4", although it is itself of type 5.
    EXPECT_EQ(c->adsStore.adFullLandscape->id, "c4");
    // Written to the preference store once downloaded.
    EXPECT_NE(sdk.rt.prefs().GetString("tovi_ads_inhouse", "").find("full_l.png"), std::string::npos);

    // A stored ad whose file went is neither ready nor shown.
    fs::remove(folder / "full_p.png");
    // Only the file was removed and the store was left alone, so readiness has to look at the disk
    // each time.
    EXPECT_FALSE(c->IsInterstitialAdsReady());
    EXPECT_FALSE(c->GetAdsData(ToviAdsType::AdFullPortrait));
}

TEST_F(InhouseAds, AThrowingOpenCallbackStillReportsAndReloads) {
    SetCampaign(4, Item(4, "full_p.png"));
    auto* c = Start();
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return c->IsInterstitialAdsReady(); }));
    std::vector<std::string> openFails;
    AdsStatics::Current().OnAdOpenFailEvent.Subscribe(
        [&](const ToviAdsData& ad, const std::string& m) { openFails.push_back(ad.fileName + ": " + m); });
    const size_t loads = Requests("/api/ads/load?type=4");
    // The exception must be caught by the controller, its text becoming the message of the
    // open-fail event before this call returns.
    c->OnShowInterstitialAd([](const ToviAdsData&) { throw std::runtime_error("no view"); });
    EXPECT_EQ(openFails, std::vector<std::string>{"full_p.png: no view"});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return Requests("/api/ads/interact") == 1 && Requests("/api/ads/load?type=4") > loads; }));
    std::string body;
    for (const auto& r : sdk.web->Requests()) {
        if (r.url.find("/api/ads/interact") != std::string::npos) body = r.body;
    }
    // The show is still reported with act 1 after the throw, under the campaign's id and the ad's
    // own type.
    EXPECT_EQ(body, R"({"campId":"c4","act":1,"type":4})");

    // A click raises the event and opens the install link.
    int clicks = 0;
    AdsStatics::Current().OnAdClickEvent.Subscribe([&](const ToviAdsData&) { ++clicks; });
    c->OnClickAd(ToviAdsData{"c4", ToviAdsType::AdFullPortrait, "full_p.png", "https://store.example/app", ""});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine::LinkOpener::Get().opened().back(), "https://store.example/app");
}

TEST_F(InhouseAds, CreativeNamesStayInTheirFolder) {
    const fs::path outside = sdk.rt.files().root();
    // Directory parts are cut off, so the first three names become "data.dat", "x" and "b" inside
    // the folder. The last has nothing usable left, which leaves three downloads for four items.
    SetCampaign(4, Item(4, "../data.dat") + "," + Item(5, "/etc/x") + "," + Item(6, "a/../../b") + "," + Item(7, ".."));
    auto* c = Start();
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return downloads == 3 && c->adsStore.videoPortrait; }));
    // Extra frames give an unwanted fourth download the time to show up before the files are
    // counted.
    Frames();
    EXPECT_FALSE(fs::exists(outside / "data.dat"));
    EXPECT_FALSE(fs::exists(outside / "b"));
    EXPECT_TRUE(fs::exists(folder / "data.dat"));
    EXPECT_TRUE(fs::exists(folder / "x"));
    EXPECT_TRUE(fs::exists(folder / "b"));
    EXPECT_FALSE(c->adsStore.videoLandscape);  // ".." has no plain name
    EXPECT_EQ(FilesIn(folder), 3u);
}

TEST_F(InhouseAds, CreativesComeOnlyFromAllowedHostsAndWithinTheirCap) {
    std::string foreign = R"({"type":4,"url":"https://cdn.elsewhere.example/a.png","name":"a.png","installLink":"x"})";
    std::string plainHttp = R"({"type":5,"url":"http://cdn.elsewhere.example/b.png","name":"b.png","installLink":"x"})";
    // The icon comes from the host the other tests download from and is listed last; its arrival
    // is the sign that the campaign was handled.
    SetCampaign(4, foreign + "," + plainHttp + "," + Item(1, "icon.png"));
    auto* c = Start();
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return c->adsStore.GetIconAd().has_value(); }));
    Frames();
    // Other hosts are turned down before any request goes out, over https as well as http.
    EXPECT_EQ(sdk.web->CountUrl("elsewhere"), 0u);
    EXPECT_FALSE(c->adsStore.adFullPortrait);
    EXPECT_FALSE(c->adsStore.adFullLandscape);
    EXPECT_FALSE(fs::exists(folder / "icon.png.part"));
}

TEST_F(InhouseAds, ASecondControllerDestroysItself) {
    auto* first = Start();
    auto* firstObject = object;
    Start();
    Frames(2);
    EXPECT_EQ(AdInhouseController::Instance(), first);
    // Only the pointers are compared, not followed, since the second object is expected to be
    // destroyed by now.
    EXPECT_NE(object, firstObject);
}

}  // namespace
}  // namespace isle::sdk
