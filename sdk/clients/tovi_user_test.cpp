// The user record client against a scripted web client.
#include "sdk/clients/tovi_user.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log.h"
#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::PumpUntil;

class UserClient : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    testing::BootedSdk sdk{testing::TestFolder("user")};

    // Path and query of every request so far, sorted: requests run on pool threads side by side.
    std::vector<std::string> Targets() {
        std::vector<std::string> out;
        for (const auto& r : sdk.web->Requests()) out.push_back(r.url.substr(r.url.find("/api/")));
        std::sort(out.begin(), out.end());
        return out;
    }
    bool WaitRequests(size_t n) { return PumpUntil(sdk.rt, [&] { return sdk.web->Count() >= n; }); }
    void SettleFrames() {
        for (int i = 0; i < 5; ++i) sdk.rt.Step(0.02f);
    }
    void LogOut() { sdk.core->GetSharedState()->SetToken(""); }
    void LogIn() { sdk.core->GetSharedState()->SetToken("token"); }
};

TEST_F(UserClient, PropertyFilterDropsEmptyKeysAndBarsInNameOrAvatar) {
    engine::LogCapture log;
    PropertyMap map;
    map["name"] = "A|B";
    map[""] = 1;
    map["lang"] = "A|B";
    map["avatar"] = "x|y";
    map["scene"] = "Island";
    ToviUser::SetUserProperties(map);
    ASSERT_TRUE(WaitRequests(1));
    auto request = sdk.web->Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_NE(request.url.find(ToviUser::SET_PATH), std::string::npos);
    EXPECT_EQ(request.body, R"({"lang":"A|B","scene":"Island"})");
    EXPECT_TRUE(log.Contains("Property name is null or empty!!"));
    EXPECT_TRUE(log.Contains("Invalid character in A|B"));
    EXPECT_TRUE(log.Contains("Invalid character in x|y"));

    // Custom data keeps bars under any key; only the empty key goes.
    PropertyMap custom;
    custom["name"] = "A|B";
    custom[""] = 2;
    ToviUser::SetCustomData(custom);
    ASSERT_TRUE(WaitRequests(2));
    request = sdk.web->Requests()[1];
    EXPECT_NE(request.url.find(ToviUser::SET_CUSTOM_DATA_PATH), std::string::npos);
    EXPECT_EQ(request.body, R"({"name":"A|B"})");
}

TEST_F(UserClient, ArrayFormUsesMemberNamesAndTheLaterValueOfAPreset) {
    ToviUser::SetUserProperties(std::vector<Property>{{PropertyPreset::lang, "en"},
                                                      {PropertyPreset::fcmToken, "t1"},
                                                      {PropertyPreset::lang, "vi"}});
    ASSERT_TRUE(WaitRequests(1));
    EXPECT_EQ(sdk.web->Requests()[0].body, R"({"lang":"vi","fcmToken":"t1"})");
}

TEST_F(UserClient, OfflineWritesMergePerKeyAndAreSentOnceAtLogin) {
    LogOut();
    PropertyMap first;
    first["name"] = "Ann";
    first["lang"] = "en";
    ToviUser::SetUserProperties(first);
    PropertyMap second;
    second["lang"] = "vi";
    ToviUser::SetUserProperties(second);
    PropertyMap custom;
    custom["farm"] = 3;
    ToviUser::SetCustomData(custom);
    SettleFrames();
    EXPECT_EQ(sdk.web->Count(), 0u);

    LogIn();
    ASSERT_TRUE(WaitRequests(2));
    SettleFrames();
    auto requests = sdk.web->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].url.find(ToviUser::SET_PATH), std::string::npos);
    EXPECT_EQ(requests[0].body, R"({"name":"Ann","lang":"vi"})");
    EXPECT_NE(requests[1].url.find(ToviUser::SET_CUSTOM_DATA_PATH), std::string::npos);
    EXPECT_EQ(requests[1].body, R"({"farm":3})");
    EXPECT_TRUE(PumpUntil(sdk.rt, [] { return UserStatics::Current().queueParams.empty(); }));
    EXPECT_TRUE(UserStatics::Current().queueCustomData.empty());
    EXPECT_EQ(UserStatics::Current().delayTask, 0u);

    // A later offline write starts a new waiting task and is posted at the next login, alone.
    LogOut();
    PropertyMap third;
    third["scene"] = "Shop";
    ToviUser::SetUserProperties(third);
    EXPECT_NE(UserStatics::Current().delayTask, 0u);
    LogIn();
    ASSERT_TRUE(WaitRequests(3));
    EXPECT_EQ(sdk.web->Requests()[2].body, R"({"scene":"Shop"})");
}

TEST_F(UserClient, ARefusedPostKeepsItsEntriesAndADirectWriteDropsTheOlderValue) {
    LogOut();
    PropertyMap offline;
    offline["lang"] = "en";
    offline["name"] = "Ann";
    ToviUser::SetUserProperties(offline);
    sdk.web->answer = [](const WebRequest&) { return Answer(500, R"({"StatusCode":500,"Message":"down"})"); };
    LogIn();
    ASSERT_TRUE(PumpUntil(sdk.rt, [] { return UserStatics::Current().delayTask == 0; }));
    EXPECT_EQ(UserStatics::Current().queueParams.size(), 2u);

    sdk.web->answer = {};
    PropertyMap direct;
    direct["lang"] = "vi";
    ToviUser::SetUserProperties(direct);
    ASSERT_TRUE(WaitRequests(2));
    EXPECT_EQ(sdk.web->Requests()[1].body, R"({"lang":"vi"})");
    // Only "name" still waits: the direct write made the pending "en" stale.
    const auto& pending = UserStatics::Current().queueParams;
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending.begin()->first, "name");
}

TEST_F(UserClient, NothingHappensWithoutACore) {
    engine::GameObject::Destroy(&sdk.core->gameObject());
    sdk.rt.Step(0.02f);
    ASSERT_EQ(ToviBehaviour::GetInstance(), nullptr);
    bool called = false;
    ToviUser::SetUserProperties(PropertyMap{{"lang", "en"}});
    ToviUser::GetProperties(std::nullopt, [&](const std::string&) { called = true; },
                            [&](int64_t, const std::string&) { called = true; });
    ToviUser::GetInviteCount([&](int32_t) { called = true; });
    SettleFrames();
    EXPECT_FALSE(called);
    EXPECT_EQ(sdk.web->Count(), 0u);
    EXPECT_TRUE(UserStatics::Current().queueParams.empty());
}

TEST_F(UserClient, ReadsBuildTheirQueries) {
    auto ignore = [](const std::string&) {};
    ToviUser::GetProperties(std::nullopt, ignore, {});
    ToviUser::GetProperties(std::vector<PropertyPreset>{PropertyPreset::name, PropertyPreset::avatar}, ignore, {});
    ToviUser::GetCustomData({"b a", "c"}, ignore, {});
    ToviUser::UpdateInstallChannel("store&x", "whale", {});
    ToviUser::LogInstallReferrer("utm=a b");
    ToviUser::LogInstallReferrer("");
    ASSERT_TRUE(WaitRequests(5));
    SettleFrames();
    EXPECT_EQ(Targets(), (std::vector<std::string>{
                             "/api/user/get/custom/data?keys=b%20a%2Cc",
                             "/api/user/log/referrer?referrer=utm%3Da%20b",
                             "/api/user/properties?fields=",
                             "/api/user/properties?fields=name%2Cavatar",
                             "/api/user/update/install-channel?installChannel=store%26x&userClassify=whale",
                         }));
}

TEST_F(UserClient, PropertiesRecordAnswers) {
    struct Case {
        std::string body;
        int64_t code;
        std::string error;  // a fragment; empty: success
    } cases[] = {
        {"", 200, "Not Found Data"},
        {"not json", 200, "parse"},
        {R"({"id":"u1","lang":"vi","data":{"k":1},"iapCount":2})", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        sdk.web->answer = [&](const WebRequest&) { return Answer(200, c.body); };
        std::optional<UserProperties> got;
        std::optional<std::pair<int64_t, std::string>> failed;
        ToviUser::GetProperties([&](const UserProperties& p) { got = p; },
                                [&](int64_t code, const std::string& e) { failed.emplace(code, e); });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return got || failed; }));
        if (c.error.empty()) {
            ASSERT_TRUE(got);
            EXPECT_EQ(got->id, "u1");
            EXPECT_EQ(got->lang, "vi");
            EXPECT_EQ(got->data["k"], 1);
            EXPECT_EQ(got->iapCount, 2);
            EXPECT_EQ(got->iapRevenue, 0);
        } else {
            ASSERT_TRUE(failed);
            EXPECT_EQ(failed->first, c.code);
            EXPECT_NE(failed->second.find(c.error), std::string::npos) << failed->second;
        }
    }
}

TEST_F(UserClient, InviteAnswers) {
    struct Case {
        std::string body;
        std::optional<int32_t> count;
    } cases[] = {{"12", 12}, {"twelve", std::nullopt}, {"12.5", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        sdk.web->answer = [&](const WebRequest&) { return Answer(200, c.body); };
        const size_t before = sdk.web->Count();
        std::optional<int32_t> got;
        ToviUser::GetInviteCount([&](int32_t n) { got = n; });
        ASSERT_TRUE(WaitRequests(before + 1));
        if (c.count) {
            ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return got.has_value(); }));
        }
        SettleFrames();
        EXPECT_EQ(got, c.count);
    }

    sdk.web->answer = [](const WebRequest&) { return Answer(200, "ab12x"); };
    std::string code, referrer;
    ToviUser::GetInviteCode([&](const std::string& c) { code = c; });
    ToviUser::GetInviteReferrerCode([&](const std::string& r) { referrer = r; });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return !code.empty() && !referrer.empty(); }));
    EXPECT_EQ(code, "AB12X");
    EXPECT_EQ(referrer, "inviteCode%3dAB12X");
    EXPECT_EQ(ToviUser::GetInviteReferrerCode(""), "inviteCode%3d");
    EXPECT_EQ(ToviUser::GetInviteReferrerCode("a b/é*"), "inviteCode%3da+b%2f%c3%a9*");

    // A failure gives the invite callbacks nothing.
    sdk.web->answer = [](const WebRequest&) { return Answer(500, "{}"); };
    bool called = false;
    const size_t sent = sdk.web->Count();  // before the call: a pool thread may send at once
    ToviUser::GetInviteLink([&](const std::string&) { called = true; });
    ASSERT_TRUE(WaitRequests(sent + 1));
    SettleFrames();
    EXPECT_FALSE(called);
}

TEST_F(UserClient, ReferrerIsDecodedTwice) {
    struct Case {
        std::string link;
        std::string referrer;
    } cases[] = {
        {"https://isle.example/open?referrer=utm_source%253Dads%2526x%253D1", "utm_source=ads&x=1"},
        {"https://isle.example/open?referrer=a+b", "a b"},
        {"https://isle.example/open?other=1", ""},
        {"https://isle.example/open", ""},
        {"isle://open?referrer=friend%2520code#top", "friend code"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToviUser::GetReferrer(c.link), c.referrer) << c.link;
    EXPECT_THROW(ToviUser::GetReferrer("not a link"), std::invalid_argument);
}

TEST_F(UserClient, DeepLinkIsLoggedOncePerProcessAfterLogin) {
    LogOut();
    ToviUser::SendDeepLink("https://isle.example/open?utm=1");
    EXPECT_FALSE(UserStatics::Current().sendDeepLink);
    LogIn();
    EXPECT_THROW(ToviUser::SendDeepLink("nonsense"), std::invalid_argument);
    EXPECT_FALSE(UserStatics::Current().sendDeepLink);
    ToviUser::SendDeepLink("https://isle.example/open?utm=1");
    ToviUser::SendDeepLink("https://isle.example/open?utm=2");
    ASSERT_TRUE(WaitRequests(1));
    SettleFrames();
    EXPECT_EQ(Targets(), std::vector<std::string>{"/api/user/log/referrer?referrer=utm%3D1"});
}

TEST_F(UserClient, DeepLinkOfTheGamesOwnSchemeIsLoggedLikeAWebLink) {
    ToviUser::SendDeepLink("isle://open?ref=abc");
    EXPECT_TRUE(UserStatics::Current().sendDeepLink);
    ASSERT_TRUE(WaitRequests(1));
    SettleFrames();
    EXPECT_EQ(Targets(), std::vector<std::string>{"/api/user/log/referrer?referrer=ref%3Dabc"});
}

TEST_F(UserClient, DeepLinkWithoutQueryIsMarkedAndSendsNothing) {
    ToviUser::SendDeepLink("https://isle.example/open");
    EXPECT_TRUE(UserStatics::Current().sendDeepLink);
    SettleFrames();
    EXPECT_EQ(sdk.web->Count(), 0u);
}

}  // namespace
}  // namespace isle::sdk
