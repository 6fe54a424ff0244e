// The in-house ad views on a moved clock: countdowns, the video's reward, closes and clicks.
#include "sdk/ads/tovi_ads_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/link_opener.h"
#include "engine/ui_widgets.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

namespace fs = std::filesystem;
using testing::PumpUntil;

// A view template: the parts the views look for, and the view.
template <class View>
std::unique_ptr<engine::GameObject> Template() {
    auto go = std::make_unique<engine::GameObject>("AdView");
    for (const char* name : {"Picture", "CloseButton", "InstallButton", "CountDownText", "CountDownCircle"}) {
        auto* part = engine::GameObject::Create(name, go.get());
        if (std::string(name) == "CountDownText") part->AddComponent<engine::Text>();
        if (std::string(name) == "CountDownCircle") part->AddComponent<engine::Image>();
    }
    go->AddComponent<View>();
    return go;
}

class AdViews : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        fs::create_directories(sdk.rt.files().root());
        creative = (sdk.rt.files().root() / "creative.png").string();
        std::ofstream(creative, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x40\0\0\0\xb4xxxxxxxxx", 33);
        ad = ToviAdsData{"c1", ToviAdsType::AdFullPortrait, "creative.png", "https://store.example/app", creative};
        auto* go = engine::GameObject::Create("Controller");
        controller = go->AddComponent<AdInhouseController>();
        AdsStatics::Current().OnAdCloseEvent.Subscribe([this](const ToviAdsData&) { ++closeEvents; });
    }
    void TearDown() override { fs::remove_all(sdk.rt.files().root()); }
    // Real time in quarter-second frames.
    void Wait(float seconds) { sdk.rt.StepFor(seconds, 0.25f); }
    static std::string TextOf(engine::GameObject& view) {
        return view.Find("CountDownText")->GetComponent<engine::Text>()->text;
    }
    static bool Active(engine::GameObject& view, const char* part) { return view.Find(part)->activeSelf(); }

    testing::BootedSdk sdk{testing::TestFolder("adviews")};
    std::string creative;
    ToviAdsData ad;
    AdInhouseController* controller = nullptr;
    int closeEvents = 0;
};

TEST_F(AdViews, TheVideoRewardsOnceAt15SecondsThenOffersCloseAndInstall) {
    auto tpl = Template<ToviVideoAds>();
    int rewards = 0, closes = 0;
    ad.type = ToviAdsType::VideoAdPortrait;
    auto* view = ToviVideoAds::Spawn(*tpl, ad, [&] { ++rewards; }, [&] { ++closes; });
    ASSERT_NE(view, nullptr);
    auto& go = view->gameObject();
    sdk.rt.Step(0.02f);  // the view starts
    EXPECT_EQ(engine::RenderTargets::Get().live, 1);
    EXPECT_EQ(TextOf(go), "15");
    Wait(1.25f);
    EXPECT_EQ(TextOf(go), "14");
    Wait(13.25f);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(view->CanClose());
    view->OnClickClose();  // not there yet
    EXPECT_EQ(closes, 0);
    Wait(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(Active(go, "CloseButton"));
    EXPECT_TRUE(Active(go, "InstallButton"));
    Wait(5);
    EXPECT_EQ(rewards, 1);
    view->OnClickClose();
    sdk.rt.Step(0.02f);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(closeEvents, 1);
    EXPECT_EQ(engine::RenderTargets::Get().live, 0);
}

TEST_F(AdViews, AVideoWithoutItsFileOffersCloseAndNoReward) {
    auto tpl = Template<ToviVideoAds>();
    fs::remove(creative);
    int rewards = 0;
    auto* view = ToviVideoAds::Spawn(*tpl, ad, [&] { ++rewards; }, {});
    Wait(16);
    EXPECT_TRUE(view->CanClose());
    EXPECT_FALSE(view->HasVideo());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(engine::RenderTargets::Get().live, 0);
}

TEST_F(AdViews, CountdownTextsOfAFractionalWait) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video);
        auto tpl = video ? Template<ToviVideoAds>() : Template<ToviInterstitialAds>();
        ToviAdsView* view = nullptr;
        if (video) {
            auto* v = ToviVideoAds::Spawn(*tpl, ad, {}, {});
            v->waitTime = 2.5f;
            view = v;
        } else {
            auto* i = ToviInterstitialAds::Spawn(*tpl, ad, {});
            i->waitTime = 2.5f;
            view = i;
        }
        auto& go = view->gameObject();
        std::vector<std::string> texts;
        for (int step = 0; step < 3; ++step) {
            sdk.rt.Step(0.02f);
            texts.push_back(TextOf(go));
            Wait(1);
        }
        EXPECT_EQ(texts, video ? (std::vector<std::string>{"2.5", "1.5", "0.5"}) : (std::vector<std::string>{"2", "1", "0"}));
        sdk.rt.Step(0.02f);
        EXPECT_TRUE(Active(go, "CloseButton"));
        EXPECT_FALSE(Active(go, "CountDownCircle"));
    }
}

TEST_F(AdViews, AnInterstitialWithAVanishedPictureStillCountsDownAndCloses) {
    auto tpl = Template<ToviInterstitialAds>();
    fs::remove(creative);
    int closes = 0;
    auto* view = ToviInterstitialAds::Spawn(*tpl, ad, [&] { ++closes; throw std::runtime_error("caller gone"); });
    auto& go = view->gameObject();
    sdk.rt.Step(0.02f);
    EXPECT_FALSE(Active(go, "Picture"));
    EXPECT_FALSE(Active(go, "CloseButton"));
    Wait(5.25f);
    ASSERT_TRUE(view->CanClose());
    view->OnClickClose();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(closeEvents, 1);
}

TEST_F(AdViews, APictureIsShownAtItsSizeAndATapReportsAndOpens) {
    auto tpl = Template<ToviInterstitialAds>();
    auto* view = ToviInterstitialAds::Spawn(*tpl, ad, {});
    sdk.rt.Step(0.02f);
    EXPECT_TRUE(view->pictureShown);
    EXPECT_EQ(view->picture.width(), 320);
    EXPECT_EQ(view->picture.height(), 180);
    int clicks = 0;
    AdsStatics::Current().OnAdClickEvent.Subscribe([&](const ToviAdsData&) { ++clicks; });
    view->OnClickAds();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine::LinkOpener::Get().opened().back(), "https://store.example/app");
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] {
        for (const auto& r : sdk.web->Requests()) {
            if (r.body == R"({"campId":"c1","act":2,"type":4})") return true;
        }
        return false;
    }));
}

TEST_F(AdViews, AnIconWithoutAReadyAdStaysHiddenAndAsksForOne) {
    auto* go = engine::GameObject::Create("Icon");
    engine::GameObject::Create("Frame", go);
    go->AddComponent<ToviAdsIcon>();
    const size_t before = sdk.web->Count();
    Wait(9.5f);
    EXPECT_FALSE(go->Find("Frame")->activeSelf());
    Wait(1);
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] {
        for (const auto& r : sdk.web->Requests()) {
            if (r.url.find("/api/ads/load?type=1") != std::string::npos) return sdk.web->Count() > before;
        }
        return false;
    }));
    EXPECT_FALSE(go->Find("Frame")->activeSelf());
}

}  // namespace
}  // namespace isle::sdk
