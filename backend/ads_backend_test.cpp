// In-house ads over loopback: a seeded interstitial campaign, its creative fetched from the back-end's
// media folder, shown, its show and click stored by the back-end, the install link opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <httplib.h>

#include "backend/backend_test_support.h"
#include "engine/link_opener.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/ads/tovi_ads_views.h"

namespace isle::sdk {
namespace {

using testing::LoopbackGame;
using testing::PumpUntil;

// Replaces the base fixture's server with one that has a database file and a media folder, then
// seeds it with one campaign holding a single type 4 item. The creative is written before the
// server starts, with an explicit length of 33 so that its zero bytes do not cut the string short.
// Seeding has to follow Start, because the item's URL is built from the running server's root. The
// seed also gives type 4 the ad source 0 and leaves the other types unset, which the test uses to
// tell a seeded source from the default.
class AdsBackend : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        media = folder / "media";
        std::filesystem::create_directories(media);
        std::ofstream(media / "full_p.png", std::ios::binary)
            << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x04\x00xxxxxxxxx", 33);
        server.reset();
        backend::BackendOptions options;
        options.databasePath = (folder / "backend.db").string();
        options.mediaFolder = media.string();
        server = std::make_unique<backend::BackendServer>(options);
        ASSERT_TRUE(server->Start());
        server->Seed(R"({"ads": {"campaigns": [{"id": "farm2", "ads": [{"type": 4, "url": ")" + server->Root() +
                     R"(/media/full_p.png", "name": "full_p.png", "installLink": "https://store.example/farm2"}]}],
                     "sources": {"4": 0}}})");
    }
    std::filesystem::path media;
};

TEST_F(AdsBackend, AnInterstitialIsFetchedShownAndItsShowAndClickStored) {
    StartGame("device-a");
    auto* controller = engine::GameObject::Create("InHouse")->AddComponent<AdInhouseController>();
    // Lives on the test's stack and the controller keeps a plain pointer to it, so it must outlast
    // the controller's use of it.
    engine::GameObject tpl("Interstitial");
    tpl.AddComponent<ToviInterstitialAds>();
    controller->verticalInterstitialAdsTemplate = &tpl;
    LogIn();
    // Ready has to mean that the creative is already on disk, as the next check shows.
    ASSERT_TRUE(PumpUntil(*rt, [&] { return controller->IsInterstitialAdsReady(); }));
    EXPECT_TRUE(std::filesystem::exists(rt->files().root() / "adinhouse" / "full_p.png"));

    bool closed = false;
    controller->ShowInterstitial([&] { closed = true; });
    auto* view = rt->FindObjectOfType<ToviInterstitialAds>();
    ASSERT_NE(view, nullptr);
    rt->Step(0.02f);
    EXPECT_EQ(view->picture.width(), 640);
    view->OnClickAds();
    // Showing and clicking each send a report in the background, so the test steps the runtime
    // until both rows are stored.
    ASSERT_TRUE(PumpUntil(*rt, [&] { return server->Ads().Actions().size() == 2; }));
    auto actions = server->Ads().Actions();  // the two reports travel side by side, in either order
    // Sorting by act puts the show (1) before the click (2) whatever the order of arrival.
    std::sort(actions.begin(), actions.end(), [](const auto& a, const auto& b) { return a.action.act < b.action.act; });
    EXPECT_EQ(actions[0].action.act, 1);
    EXPECT_EQ(actions[1].action.act, 2);
    for (const auto& a : actions) {
        EXPECT_EQ(a.action.campId, "farm2");
        EXPECT_EQ(a.action.type, 4);
    }
    EXPECT_EQ(engine::LinkOpener::Get().opened().back(), "https://store.example/farm2");
    rt->StepFor(6, 0.25f);
    view->OnClickClose();
    EXPECT_TRUE(closed);

    // Plain GETs of the media folder only: no way out of it, no unknown file.
    httplib::Client client("127.0.0.1", server->port());
    EXPECT_EQ(client.Get("/media/full_p.png")->status, 200);
    // The server decodes %2F to a slash, so the name becomes ../backend.db, a file that does exist
    // one level above the media folder. The 400 shows that the name was refused before any lookup.
    EXPECT_EQ(client.Get("/media/..%2Fbackend.db")->status, 400);
    // A plain name passes that check and fails at the file lookup instead, hence 404.
    EXPECT_EQ(client.Get("/media/none.png")->status, 404);
    httplib::Headers auth{{"Authorization", "Bearer " + core->GetAccessToken()}};
    EXPECT_EQ(client.Get("/api/ads/getAdSource?type=4", auth)->body, "0");
    // Type 5 has no seeded source, so the answer is DEFAULT_AD_SOURCE.
    EXPECT_EQ(client.Get("/api/ads/getAdSource?type=5", auth)->body, "1");
    EXPECT_EQ(client.Post("/api/ads/interact", auth, R"({"campId":"x","act":3,"type":4})", "application/json")->status,
              400);
    // Still the show and the click: the report with act 3 was refused before the insert.
    EXPECT_EQ(server->Ads().Actions().size(), 2u);
}

}  // namespace
}  // namespace isle::sdk
