// The settings asset: defaults, ad-unit tables, roots of the build.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "sdk/core/tovi_settings.h"

namespace isle::sdk {
namespace {

TEST(ToviSettings, DefaultsAndAdUnitTables) {
    auto s = ToviSettings::Parse(R"({"appId":"isle",
        "androidMAXUnitIds":[{"adName":"reward","adUnitId":"a1","adFormat":5},
                             {"adName":"reward","adUnitId":"a2","adFormat":5}],
        "iosMAXUnitIds":[{"adName":"inter","adUnitId":"i1","adFormat":2}],
        "androidAdmobUnitIds":[{"adName":"open","adUnitId":"o1","adFormat":1}]})");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->autoInit);
    EXPECT_EQ(s->requestTimeOut, 2);
    EXPECT_EQ(s->backgroundInterval, 5000);
    EXPECT_EQ(s->backgroundIntervalMax, 10000);
    ASSERT_TRUE(s->GetMAXAdUnit("reward"));
    EXPECT_EQ(s->GetMAXAdUnit("reward")->adUnitId, "a2");  // the later unit of a name wins
    EXPECT_EQ(s->GetMAXAdUnit("reward")->adFormat, MaxAdFormat::Rewarded);
    EXPECT_EQ(s->GetAdmobAdUnit("open")->adFormat, AdmobAdFormat::AppOpen);

    engine::LogCapture capture;
    EXPECT_FALSE(s->GetMAXAdUnit("inter"));  // the Android table, whatever the platform
    EXPECT_TRUE(capture.Contains("Not found MaxAdUnit with name: 'inter'"));
    EXPECT_FALSE(s->GetAdmobAdUnit("banner"));
    EXPECT_TRUE(capture.Contains("Not found AdmobAdUnit with name: 'banner'"));
}

TEST(ToviSettings, BackendRootServesEveryRole) {
    auto apart = ToviSettings::Parse(R"({"backendRoot":"http://10.0.0.2:7000","domainSSO":"http://x"})");
    ASSERT_TRUE(apart);
    BuildRoots r = apart->GetBuildRoots();
    for (const std::string* root : {&r.toviConfig, &r.sso, &r.toviProd, &r.toviDev, &r.game, &r.ads, &r.analytic,
                                    &r.sessionTime}) {
        EXPECT_EQ(*root, "http://10.0.0.2:7000");
    }
    auto split = ToviSettings::Parse(R"({"domainSSO":"http://sso","domainGame":"http://game"})");
    EXPECT_EQ(split->GetBuildRoots().sso, "http://sso");
    EXPECT_EQ(split->GetBuildRoots().game, "http://game");
    EXPECT_FALSE(ToviSettings::Parse("{broken"));
}

}  // namespace
}  // namespace isle::sdk
