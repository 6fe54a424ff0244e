// Gift codes and the newsletter against a scripted web client.
#include "sdk/clients/validator_gift_code.h"

#include <gtest/gtest.h>

#include "sdk/analytics/analytics_test_support.h"
#include "sdk/clients/tovi_sendy.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::PumpUntil;

class GiftAndNewsletter : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void AnswerWith(int64_t status, std::string body) {
        sdk.web->answer = [status, body](const WebRequest&) { return Answer(status, body); };
    }
    testing::BootedSdk sdk{testing::TestFolder("gift")};
};

TEST_F(GiftAndNewsletter, RedeemAnswers) {
    struct Case {
        int64_t status;
        std::string answer;
        std::string gift;   // success with this
        std::string error;  // or failure with this
    } cases[] = {
        {200, R"({"code":0,"result":{"gift":"gem:100"}})", "gem:100", ""},
        {200, R"({"code":2,"result":{"gift":"coin:5"}})", "coin:5", ""},
        {200, R"({"code":1})", "", "This giftcode out of quota"},
        {200, R"({"code":1,"result":{"message":"Code used"}})", "", "Code used"},
        {200, "", "", "Server error!"},
        {200, "{}", "", "Server error!"},
        {200, "[1]", "", "Server error!"},
        {404, R"({"StatusCode":404,"Message":"Unknown code"})", "", "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        AnswerWith(c.status, c.answer);
        std::optional<std::string> gift, error;
        ValidatorGiftCode::RedeemGiftCode("SPRING 24", [&](const std::string& g) { gift = g; },
                                          [&](const std::string& e) { error = e; });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return gift || error; }));
        EXPECT_EQ(gift.value_or(""), c.gift);
        if (c.error == "*") {
            EXPECT_FALSE(error.value_or("").empty());
        } else {
            EXPECT_EQ(error.value_or(""), c.error);
        }
    }
    EXPECT_NE(sdk.web->Requests().back().url.find("/api/giftcode/sdk/check/SPRING%2024"), std::string::npos);

    const size_t sent = sdk.web->Count();
    std::optional<std::string> error;
    ValidatorGiftCode::RedeemGiftCode("   ", [](const std::string&) { FAIL(); }, [&](const std::string& e) { error = e; });
    EXPECT_EQ(error, "giftCode is blank!!");
    for (int i = 0; i < 5; ++i) sdk.rt.Step(0.02f);
    EXPECT_EQ(sdk.web->Count(), sent);
}

TEST_F(GiftAndNewsletter, NewsletterCalls) {
    AnswerWith(200, "1");
    int acks = 0;
    auto ok = [&] { ++acks; };
    ToviSendy::Subscribe("a@b.c", "", std::nullopt, ok, {});
    ToviSendy::Subscribe("a@b.c", "Lan Anh", std::map<std::string, std::string>{{"farm", "Isle"}}, ok, {});
    ToviSendy::UnSubscribe("a@b.c", ok, {});
    ToviSendy::Delete("a@b.c", ok, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return acks == 4; }));
    std::vector<std::string> sent;
    for (const auto& r : sdk.web->Requests()) sent.push_back(r.method + " " + r.url.substr(r.url.find("/api/")) + " " + r.body);
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "GET /api/sendy/subscribers/delete/a%40b.c ",
                        "GET /api/sendy/unsubscribe/a%40b.c ",
                        "POST /api/sendy/subscribe/a%40b.c ",
                        R"(POST /api/sendy/subscribe/a%40b.c?name=Lan%20Anh {"farm":"Isle"})",
                    }));

    struct Case {
        std::string answer;
        std::optional<SendySubscribedStatus> status;  // none: 500
    } cases[] = {{"4", SendySubscribedStatus::Bounced}, {"1", SendySubscribedStatus::Subscribed},
                 {"9", static_cast<SendySubscribedStatus>(9)}, {"gone", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        AnswerWith(200, c.answer);
        std::optional<SendySubscribedStatus> status;
        std::optional<int64_t> code;
        ToviSendy::CheckSubscribeStatus("a@b.c", [&](SendySubscribedStatus s) { status = s; },
                                        [&](int64_t cd, const std::string&) { code = cd; });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return status || code; }));
        EXPECT_EQ(status, c.status);
        if (!c.status) {
            EXPECT_EQ(code, 500);
        }
    }

    AnswerWith(200, "0");
    std::optional<int64_t> code;
    ToviSendy::UnSubscribe("a@b.c", [] { FAIL(); }, [&](int64_t c, const std::string&) { code = c; });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return code.has_value(); }));
    EXPECT_EQ(*code, 200);
}

}  // namespace
}  // namespace isle::sdk
