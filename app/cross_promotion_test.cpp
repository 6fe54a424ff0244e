// The cross-promotion provider in the started game against a campaign server on loopback (an isle-backend
// of the test's own, named by the settings): what a start downloads again, which creatives it refuses,
// the cache file, readiness, the views and the status reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "data/wrappers/data_wrapper_item.h"
#include "engine/bounded_json.h"
#include "app/island_game.h"
#include "backend/backend_server.h"
#include "engine/files.h"
#include "engine/log.h"
#include "frame/time_manager.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/core/tovi_settings.h"
#include "hosted/ads/fake_mediation.h"
#include "hosted/ads/mediation_platform.h"
#include "shop/ads_controller.h"
#include "shop/nrbf_string.h"
#include "shop/player_classify_controller.h"
#include "shop/remove_ad.h"
#include "shop/zarvo_ads.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;
using shop::ZarvoAdsController;

// The campaign server: outside the game, its creatives files of a folder of its own.
struct CampaignServer {
    fs::path media;
    std::unique_ptr<backend::BackendServer> server;
    // The folder exists before the server starts on it. A failed start is reported with EXPECT,
    // since the ASSERT macros return from the function and cannot be used in a constructor.
    explicit CampaignServer(const std::string& name) {
        media = fs::temp_directory_path() / ("isle-camp-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(media);
        fs::create_directories(media);
        backend::BackendOptions options;
        options.mediaFolder = media.string();
        server = std::make_unique<backend::BackendServer>(options);
        EXPECT_TRUE(server->Start());
    }
    // The server stops before its folder goes, so no request is answered from a half-removed
    // folder. The error_code overload keeps a failed removal from throwing out of the destructor.
    ~CampaignServer() {
        server->Stop();
        std::error_code ec;
        fs::remove_all(media, ec);
    }
    // The temporary stream closes at the end of the statement, so the file is complete when Put
    // returns. The default bytes are no picture, which is enough where only downloading and
    // readiness matter.
    void Put(const std::string& name, const std::string& bytes = "creative") {
        std::ofstream(media / name, std::ios::binary) << bytes;
    }
    std::string Url(const std::string& name) const { return server->Root() + "/media/" + name; }
    // One campaign "farm2" of version `time` with elements {type, name} served from this server.
    void Seed(int64_t time, const std::vector<std::pair<std::string, std::string>>& elements) {
        // The element's type goes out as text, while the status reports give it back as a number:
        // an element seeded as "6" is reported as 6.
        nlohmann::json images = nlohmann::json::array();
        for (const auto& [type, name] : elements) images.push_back({{"type", type}, {"url", Url(name)}, {"name", name}});
        nlohmann::json campaign = {{"id", "farm2"}, {"pknId", "com.maker.farm2"}, {"targetUrl", "https://store/farm2"},
                                   {"arrImages", images}, {"time", time}};
        server->Seed(nlohmann::json{{"crossPromotion", {campaign}}}.dump());
    }
    // Counts over the server's whole life, so the number runs on when the game is restarted
    // against the same server.
    size_t Fetches(const std::string& name) const { return server->RequestCount("/media/" + name); }
};

// Names the campaign server in the shipped SDK settings, as a build pointed at it would.
std::function<void(engine::Runtime&)> Settings(const std::string& root, const std::function<void(engine::Runtime&)>& more = {}) {
    // Both arguments are captured by value because the callback runs after this function has
    // returned. It changes the one key and leaves the other shipped settings as they are; `more`
    // runs last and so sees the changed asset.
    return [root, more](engine::Runtime& rt) {
        auto j = engine::ParseJsonText(rt.assets().Get(sdk::ToviSettings::ASSET_KEY).value_or("{}"));
        j["campaignRoot"] = root;
        rt.assets().Set(sdk::ToviSettings::ASSET_KEY, j.dump());
        if (more) more(rt);
    };
}

// The header of a 64 x 64 PNG, all a view reads of a picture.
std::string Png() {
    // The explicit lengths are needed because the text holds zero bytes, at which a plain literal
    // would end. PNG numbers are big-endian, so 0 0 0 0x40 is 64, used for width and height. The
    // header's length of 0x0d is 13: four bytes each for those two and five for the format.
    const std::string be64("\0\0\0\x40", 4);
    return std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0d", 4) + "IHDR" + be64 + be64 +
           std::string("\x08\x06\x00\x00\x00", 5) + std::string(4, '\0');
}

// Looked up anew at each call, so a test that restarts the game keeps no reference from the
// earlier run.
ZarvoAdsController& Provider() { return *ZarvoAdsController::Instance(); }
fs::path Creative(engine::Runtime& rt, const std::string& name) {
    return rt.files().root() / ZarvoAdsController::FOLDER / name;
}
// Steps until the start-up's downloads have come in (the provider's list read and the files there).
void Settle(engine::Runtime& rt) { rt.StepFor(ZarvoAdsController::START_DELAY_SECONDS + 2, 0.05f); }

TEST(CrossPromotion, ASecondStartDownloadsAChangedOrIncompleteCampaignWholeAndLeavesACompleteOneAlone) {
    // A count of 2 means one download at each start. In "one-missing" only the icon is deleted,
    // yet both creatives are expected twice, because an incomplete campaign is fetched whole. In
    // "time-changed" both files are still there and the new version alone causes the second
    // download.
    struct Case {
        const char* name;
        int64_t secondTime;
        bool removeOne;
        size_t fetchesEach;  // per creative, over both starts
    };
    const Case cases[] = {{"time-changed", 2, false, 2}, {"one-missing", 1, true, 2}, {"unchanged", 1, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignServer camp(std::string("again-") + c.name);
        camp.Put("icon.png");
        camp.Put("inter.png");
        camp.Seed(1, {{"1", "icon.png"}, {"4", "inter.png"}});
        IslandGame game((std::string("xpromo-") + c.name).c_str(), {}, Settings(camp.server->Root()));
        Settle(*game.rt);
        ASSERT_TRUE(fs::exists(Creative(*game.rt, "inter.png")));
        // The type "4" picture makes the interstitial ready. Neither it nor the type "1" icon
        // counts as a video.
        EXPECT_TRUE(Provider().IsInterstitialAdsReady());
        EXPECT_FALSE(Provider().IsVideoRewardAdsReady());
        if (c.removeOne) fs::remove(Creative(*game.rt, "icon.png"));
        camp.Seed(c.secondTime, {{"1", "icon.png"}, {"4", "inter.png"}});
        // The old runtime is destroyed first. Assigning directly would build the new one while the
        // old was still alive on the same data folder.
        game.rt.reset();
        game.rt = StartToIsland(game.data, Settings(camp.server->Root()));
        Settle(*game.rt);
        EXPECT_EQ(camp.Fetches("icon.png"), c.fetchesEach);
        EXPECT_EQ(camp.Fetches("inter.png"), c.fetchesEach);
        // The list is asked for once per start, even when no creative has to be downloaded again.
        EXPECT_EQ(camp.server->RequestCount(backend::CampaignStore::LIST_PATH), 2u);
        // A second download replaces the campaign's entry and does not add to it, so there is
        // still one icon.
        EXPECT_EQ(Provider().GetAdsElementWithType("1").size(), 1u);
    }
}

TEST(CrossPromotion, OnlyPlainNamedSmallCreativesFromTheCampaignServerAreKeptAndTheSaveIsNeverTouched) {
    CampaignServer camp("refused");
    camp.Put("data.dat", "not a save");
    camp.Put("ok.png");
    camp.Put("x.png");
    // One byte over the limit, the smallest size that must be refused. The server answers with
    // this body directly, so no such file is put in its folder.
    const std::string big(sdk::AdInhouseController::MAX_CREATIVE_BYTES + 1, 'x');
    camp.server->AddFault({.path = "/media/big.png", .body = big});
    // The first two entries are to be kept. The others are refused for their size, for a name that
    // holds a path (twice), for a host written differently from the campaign server's, and for a
    // file address.
    nlohmann::json images = {
        {{"type", "4"}, {"url", camp.Url("data.dat")}, {"name", "data.dat"}},
        {{"type", "4"}, {"url", camp.Url("ok.png")}, {"name", "ok.png"}},
        {{"type", "4"}, {"url", camp.Url("big.png")}, {"name", "big.png"}},
        {{"type", "4"}, {"url", camp.Url("x.png")}, {"name", "../x.png"}},
        {{"type", "4"}, {"url", camp.Url("x.png")}, {"name", "sub/x.png"}},
        {{"type", "4"}, {"url", "http://localhost:" + std::to_string(camp.server->port()) + "/media/x.png"}, {"name", "off.png"}},
        {{"type", "4"}, {"url", "file:///etc/hostname"}, {"name", "file.png"}},
    };
    // Seeded by hand because the helper builds each address from the name, and here the two have
    // to differ.
    camp.server->Seed(nlohmann::json{{"crossPromotion", {{{"id", "c"}, {"arrImages", images}, {"time", 1}}}}}.dump());
    IslandGame game("xpromo-refused", {}, Settings(camp.server->Root()));
    Settle(*game.rt);
    // The creative has the same file name as a file in the root of the game's folder. Both are
    // read to show that the download landed in the creatives' folder and left the other alone.
    EXPECT_EQ(engine::ReadFile(Creative(*game.rt, "data.dat")).value_or(""), "not a save") << "kept in its own folder";
    EXPECT_NE(engine::ReadFile(game.rt->files().root() / "data.dat").value_or(""), "not a save");
    struct Want {
        const char* file;
        bool kept;
    };
    for (const Want& w : {Want{"ok.png", true}, Want{"big.png", false}, Want{"x.png", false}, Want{"off.png", false},
                          Want{"file.png", false}})
        EXPECT_EQ(fs::exists(Creative(*game.rt, w.file)), w.kept) << w.file;
    // From the creatives' folder, "../x.png" would lead to this very path.
    EXPECT_FALSE(fs::exists(game.rt->files().root() / "x.png"));
    // These entries are refused before any request is made. The large file is requested once, as
    // its size shows only in the answer.
    EXPECT_EQ(camp.Fetches("x.png"), 0u) << "neither a folder name nor another host is asked";
    EXPECT_EQ(camp.Fetches("big.png"), 1u);
    // Refused creatives are left out of the provider's list as well as off the disk, so none can
    // be picked for a show.
    EXPECT_EQ(Provider().GetAdsElementWithType("4").size(), 2u) << "data.dat and ok.png";
    // A download given up halfway, as for the large file, must not leave its temporary file behind
    // either.
    for (const auto& e : fs::directory_iterator(game.rt->files().root() / ZarvoAdsController::FOLDER))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "no temporary file left: " << e.path();
}

TEST(CrossPromotion, PortraitVideosAloneUseThePortraitViewWhichPaysOnlyAfterItsCountdownAndEachShowIsReported) {
    CampaignServer camp("video");
    camp.Put("v.mp4");
    camp.Seed(1, {{"6", "v.mp4"}});
    IslandGame game("xpromo-video", {}, Settings(camp.server->Root()));
    Settle(*game.rt);
    ASSERT_TRUE(Provider().IsVideoRewardAdsReady());
    EXPECT_FALSE(Provider().IsInterstitialAdsReady());
    int rewards = 0, closes = 0;
    // Searches at each call because every show makes a new copy of the template. The result is
    // null while no view is up.
    auto view = [&] {
        auto* go = game.rt->FindGameObject("ZarvoVideoPortrait(Clone)");
        return go ? go->GetComponent<shop::ZarvoVideoAds>() : nullptr;
    };
    Provider().ShowVideoAds([&] { ++rewards; }, [&] { ++closes; });
    // Three seconds fall before the end of the countdown, and the 10.5 seconds of the second show
    // fall after it.
    game.rt->StepFor(3);
    ASSERT_NE(view(), nullptr) << "the portrait template's copy";
    EXPECT_EQ(game.rt->FindGameObject("ZarvoVideoLandscape(Clone)"), nullptr);
    EXPECT_FALSE(game.Shown("ZarvoVideoPortrait(Clone)/CloseButton")) << "no close before the countdown ends";
    // Calls the handler directly, as the button is still hidden. Closing early runs the close
    // callback but pays nothing.
    view()->OnClickClose();
    game.rt->StepFor(0.1f);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    Provider().ShowVideoAds([&] { ++rewards; }, [&] { ++closes; });
    game.rt->StepFor(10.5f);
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(game.Shown("ZarvoVideoPortrait(Clone)/CloseButton"));
    view()->OnClickClose();
    // A view closed after its countdown runs both callbacks: one reward in total, and a second
    // close.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 2);
    // Counts the reports the server received with the given `act`: 1 for a show, 2 for a click.
    auto reports = [&](int act) {
        int n = 0;
        for (const auto& r : camp.server->Campaigns().Reports()) n += r.value("act", 0) == act;
        return n;
    };
    // Reports travel over HTTP while the game steps, so time must pass before they are counted.
    game.rt->StepFor(1);
    EXPECT_EQ(reports(1), 2) << "each show reported";
    // Comparing the dumped text pins the exact set of fields and their types. The order written
    // here does not matter, since the JSON library sorts an object's keys.
    const auto first = camp.server->Campaigns().Reports().front();
    EXPECT_EQ(first.dump(), nlohmann::json({{"appId", "isle"}, {"campId", "farm2"}, {"deviceId", game.rt->device().deviceUniqueIdentifier},
                                            {"os", 2}, {"act", 1}, {"type", 6}}).dump());
}

TEST(CrossPromotion, TheInterstitialCallsBackAtOnceItsClickIsReportedAtTheNextResumeAndOfflineNothingIsReady) {
    CampaignServer camp("inter");
    camp.Put("p.png");
    // The icon gets a readable picture header because the HUD is expected to show it further down.
    camp.Put("i.png", Png());
    camp.Seed(1, {{"4", "p.png"}, {"1", "i.png"}});
    engine::LogCapture log;
    IslandGame game("xpromo-inter", {}, Settings(camp.server->Root()));
    Settle(*game.rt);
    ASSERT_TRUE(Provider().IsInterstitialAdsReady());
    int closed = 0;
    Provider().ShowInterstitial([&] { ++closed; });
    // Checked before any step, so the callback must have run inside ShowInterstitial itself.
    // Whoever waits for it goes on while the view is still open.
    EXPECT_EQ(closed, 1) << "at once, before the view closes";
    game.rt->StepFor(0.5f);
    auto* go = game.rt->FindGameObject("ZarvoInterstitialPortrait(Clone)");
    ASSERT_NE(go, nullptr);
    go->GetComponent<shop::ZarvoInterstitialAds>()->OnClickAds();
    game.rt->StepFor(1);
    // Counts click reports alone, so the show report of the same interstitial does not disturb the
    // result.
    auto clicks = [&] {
        int n = 0;
        for (const auto& r : camp.server->Campaigns().Reports()) n += r.value("act", 0) == 2;
        return n;
    };
    EXPECT_EQ(clicks(), 0) << "reported only when the game comes back";
    // The click opens a page outside the game, so pausing and resuming plays the player's trip
    // there and back. The report goes out on the way back.
    game.rt->Pause(true);
    game.rt->StepFor(0.1f);
    game.rt->Pause(false);
    game.rt->StepFor(1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(log.Contains("Status Code: 200"));
    // The HUD's icon found no campaign when the island loaded; enabled again it shows the one come since.
    auto* icon = game.rt->FindGameObject("zarvoAdsIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->Find("Picture")->activeInHierarchy());
    icon->SetActive(false);
    icon->SetActive(true);
    game.rt->StepFor(1);
    EXPECT_TRUE(icon->Find("Picture")->activeInHierarchy());
    int iconShows = 0;
    // The type is checked too, because the interstitial's own show has the same `act` but type 4.
    for (const auto& r : camp.server->Campaigns().Reports()) iconShows += r.value("act", 0) == 1 && r.value("type", 0) == 1;
    EXPECT_EQ(iconShows, 1);
    game.rt->reachability().Set(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(Provider().IsInterstitialAdsReady()) << "cached, but offline";
    int none = 0;
    // The file is removed and the network restored, so the lack of a picture is the one reason
    // left for having nothing to show. The callback must still run, or a caller waiting for it
    // would be stuck.
    fs::remove(Creative(*game.rt, "p.png"));
    game.rt->reachability().Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Provider().ShowInterstitial([&] { ++none; });
    EXPECT_EQ(none, 1) << "called back with nothing to show";
}

TEST(CrossPromotion, ADamagedCacheIsLoggedAndRewrittenFromTheNextList) {
    CampaignServer camp("damaged");
    camp.Put("p.png");
    camp.Seed(1, {{"5", "p.png"}});
    engine::LogCapture log;
    // The extra step runs on the runtime together with the changed settings, before the start-up
    // reads the cache file.
    IslandGame game("xpromo-damaged", {}, Settings(camp.server->Root(), [](engine::Runtime& rt) {
        std::string error;
        ASSERT_TRUE(engine::WriteFileAtomic(rt.files().root() / ZarvoAdsController::FILE_NAME, "\x00\x01garbage", &error));
    }));
    Settle(*game.rt);
    EXPECT_TRUE(log.Contains("ads_inhouse_data.dat is damaged"));
    // The cache has two layers: a serialized string, and the campaign list as text inside it. Each
    // is read and checked in turn, so a failure tells which one is wrong.
    auto text = shop::ReadNrbfString(engine::ReadFile(game.rt->files().root() / ZarvoAdsController::FILE_NAME).value_or(""));
    ASSERT_TRUE(text);
    auto read = shop::ParseCampaigns(*text);
    ASSERT_TRUE(read && read->result);
    ASSERT_EQ(read->result->size(), 1u);
    EXPECT_EQ(read->result->front().id, "farm2");
    // Type "5" makes an interstitial ready just as type "4" does in the other tests.
    EXPECT_TRUE(Provider().IsInterstitialAdsReady());
    // A later start whose list request fails keeps the cached list.
    camp.server->AddFault({.path = backend::CampaignStore::LIST_PATH, .status = 500});
    game.rt.reset();
    game.rt = StartToIsland(game.data, Settings(camp.server->Root()));
    Settle(*game.rt);
    EXPECT_TRUE(Provider().IsInterstitialAdsReady());
    // With the list request failing, this value can come only from the cache, so it shows that a
    // campaign's fields survive being written and read back.
    EXPECT_EQ(Provider().GetAdsElementWithType("5").front().pknId, "com.maker.farm2");
}

TEST(CrossPromotion, TheWorkshopsGateShowsACampaignsInterstitialWhenTheMediationNetworkHasNone) {
    CampaignServer camp("gate");
    camp.Put("p.png");
    camp.Seed(1, {{"4", "p.png"}});
    auto network = std::make_shared<hosted::FakeMediation>();
    // Queues forty refusals for interstitial loads, so repeated attempts by the game find nothing
    // either.
    network->fills[hosted::AdUnitKind::Interstitial] = std::deque<bool>(40, false);
    // The preferences and the ad platform are set before the game starts on them. The test keeps
    // its own pointer to the network to read its count of shows afterwards.
    IslandGame game("xpromo-gate", {.level = 15}, Settings(camp.server->Root(), [&](engine::Runtime& r) {
        r.prefs().SetInt(shop::RemoveAdController::SHOW_FIRST_KEY, 0);
        r.prefs().SetInt(shop::RemoveAdController::FIRST_SHOW_PANEL_KEY, static_cast<int>(std::time(nullptr)));
        r.Get<hosted::MediationHost>().platform = network;
    }));
    Settle(*game.rt);
    const int cooldown = shop::PlayerClassifyController::Get()->GetAdsFullCondition().adsCooldown;
    // Puts the last full-screen ad just outside the cooldown. With a cooldown of 60 at time 1000
    // it stores 939, which is 61 seconds ago. This is done after the start because the cooldown
    // comes from the running game.
    game.rt->prefs().SetInt(shop::AdsController::ADS_FULL_TIMESTAMP,
                            static_cast<int>(frame::TimeManager::UnixTimeNow()) - cooldown - 1);
    ASSERT_TRUE(shop::RemoveAdController::Instance()->IsAdFullActive()) << "the campaign's interstitial is ready";
    const std::string out = game.Run("tap b_0_3\nseconds 1\n", 10);
    // The network's count must stay at 0, so the view found next can only be the campaign's.
    EXPECT_EQ(network->shows, 0);
    EXPECT_TRUE(game.Shown("ZarvoInterstitialPortrait(Clone)")) << out;
    int shows = 0;
    // Type 4 restricts the count to the interstitial, leaving out any show of another kind.
    for (const auto& r : camp.server->Campaigns().Reports()) shows += r.value("act", 0) == 1 && r.value("type", 0) == 4;
    EXPECT_EQ(shows, 1);
}

// The shipped campaigns from the game's own back-end, with an ad network that fills nothing: the player
// watches the campaign's video for energy and closes the campaign's picture at the gate, each by its own
// close button once its countdown has run.
TEST(CrossPromotion, WithoutAFillTheShippedCampaignsVideoPaysEnergyAndTheGateShowsItsPicture) {
    auto network = std::make_shared<hosted::FakeMediation>();
    network->fills[hosted::AdUnitKind::Interstitial] = std::deque<bool>(40, false);
    network->fills[hosted::AdUnitKind::Rewarded] = std::deque<bool>(40, false);
    // The campaign root is left as shipped, unlike in the other tests, so the game talks to its
    // own back-end.
    IslandGame game("xpromo-shipped", {.level = 15}, [&](engine::Runtime& r) { r.Get<hosted::MediationHost>().platform = network; });
    const int energy = data::DataWrapperItem::Energy();
    auto script = ShippedScript("cross_promotion_without_fill.tap");
    ASSERT_NE(script, nullptr);
    const std::string out = RunScriptToEnd(*game.rt, *script, 120);
    EXPECT_EQ(network->shows, 0);
    // Asks only for more energy than before the script, so the size of the reward can change
    // without breaking the test.
    EXPECT_GT(data::DataWrapperItem::Energy(), energy) << out;
    // All four templates are checked, as a view left open in either orientation would cover the
    // game.
    for (const char* view : {"ZarvoVideoPortrait(Clone)", "ZarvoVideoLandscape(Clone)", "ZarvoInterstitialPortrait(Clone)",
                             "ZarvoInterstitialLandscape(Clone)"})
        EXPECT_FALSE(game.Shown(view)) << view << " stays after its close\n" << out;
    for (const char* name : {"xpromo_icon.png", "xpromo_portrait.png", "xpromo_portrait.y4m"})
        EXPECT_TRUE(fs::exists(Creative(*game.rt, name))) << name;
    int shows = 0;
    // Counts shows of every type. Exactly two are expected, so a repeated report or one from a
    // further view would fail here.
    for (const auto& r : InProcessBackend(*game.rt)->Campaigns().Reports()) shows += r.value("act", 0) == 1;
    EXPECT_EQ(shows, 2) << "the video and the picture";
}

}  // namespace
}  // namespace isle::app
