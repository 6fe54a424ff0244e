// The mailbox client against a scripted web client.
#include "sdk/clients/tovi_mail_box.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log.h"
#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::PumpUntil;

// A new fixture object per test gives each one a separately booted SDK, so the request count and
// the scripted answer start fresh.
class MailBoxClient : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void AnswerWith(std::string body) {
        // The script owns a copy of the body, since it runs when a request is served and not when
        // it is set.
        sdk.web->answer = [body](const WebRequest&) { return Answer(200, body); };
    }
    testing::BootedSdk sdk{testing::TestFolder("mail")};
};

// The accepted spellings show that the number counts and not the text: blanks, a leading zero and
// a plus sign are fine. "1.0" is refused because it is not a whole decimal, and "2" because only
// the value 1 succeeds.
TEST_F(MailBoxClient, NumericAcknowledgements) {
    struct Case {
        std::string answer;
        bool ok;
    } cases[] = {{"1", true}, {" 1 ", true}, {"01", true}, {"+1", true}, {"0", false},
                 {"true", false}, {"", false}, {"2", false}, {"1.0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.answer + "'");
        AnswerWith(c.answer);
        bool ok = false;
        std::optional<std::pair<int64_t, std::string>> error;
        ToviMailBox::ReadMail("m1", [&] { ok = true; }, [&](int64_t code, const std::string& e) { error.emplace(code, e); });
        // The wait ends on either callback, so a wrongly refused or wrongly accepted answer fails
        // at the next check instead of running out of time.
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return ok || error; }));
        EXPECT_EQ(ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(*error, (std::pair<int64_t, std::string>{200, ""}));
        }
    }
}

TEST_F(MailBoxClient, RequestsCarryTheirArgumentsEncoded) {
    // Empty callbacks are passed on purpose, as this test looks only at what is sent. The slash,
    // the blank and the ampersand in the arguments are the characters that would change the URL if
    // they were not encoded.
    ToviMailBox::UseMail("a/b", {}, {});
    ToviMailBox::SubmitInput("m 1", "hi&bye", {}, {});
    ToviMailBox::ActivatedTriggerPoint("level_5", {}, {});
    ToviMailBox::GetMails([](auto) {}, "vi", {});
    ToviMailBox::DeleteMails({"a1", "b2"}, {}, {});
    // All five calls are started together, and the requests are read only once every one of them
    // has been recorded.
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return sdk.web->Count() == 5; }));
    std::vector<std::string> targets;
    std::string deleteBody;
    for (const auto& r : sdk.web->Requests()) {
        targets.push_back(r.method + " " + r.url.substr(r.url.find("/api/")));
        // Deleting is the only call here that posts, so a single variable is enough to hold its
        // body.
        if (r.method == "POST") deleteBody = r.body;
    }
    // The order of sending is not part of the check, so both sides are compared in sorted order.
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::string>{
                           "GET /api/mail/activated/level_5",
                           "GET /api/mail/all?lang=vi",
                           "GET /api/mail/processInput/m%201?inputValue=hi%26bye",
                           "GET /api/mail/use/a%2Fb",
                           "POST /api/mail/delete",
                       }));
    EXPECT_EQ(deleteBody, R"(["a1","b2"])");
    // Two brackets, two quoted ids of four characters and one comma make 11, so the JSON is
    // written without blanks.
    EXPECT_EQ(deleteBody.size(), 11u);
}

TEST_F(MailBoxClient, CountsAndLists) {
    struct CountCase {
        std::string answer;
        int64_t count;
    } counts[] = {{"", 0}, {"7", 7}, {"many", 0}, {"12345678901", 12345678901}};
    // The last count does not fit in 32 bits and would come out wrong if it were narrowed on the
    // way to the callback.
    for (const auto& c : counts) {
        SCOPED_TRACE(c.answer);
        AnswerWith(c.answer);
        std::optional<int64_t> got;
        ToviMailBox::GetMailCount([&](int64_t n) { got = n; }, {});
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return got.has_value(); }));
        EXPECT_EQ(*got, c.count);
    }

    // A size of 0 and no size are different results: an empty body is an empty mailbox, while text
    // that is not JSON gives the callback no list at all.
    struct ListCase {
        std::string answer;
        std::optional<size_t> size;
    } lists[] = {{"", 0}, {"[]", 0}, {"not json", std::nullopt}, {R"([{"id":"m1","type":2,"reward":"gem:5"}])", 1}};
    for (const auto& c : lists) {
        SCOPED_TRACE(c.answer);
        AnswerWith(c.answer);
        // None is a valid result here, so the wait needs its own flag; waiting for a list would
        // run out on "not json".
        bool called = false;
        std::optional<std::vector<MailBoxItem>> got;
        ToviMailBox::GetMails([&](std::optional<std::vector<MailBoxItem>> m) { called = true, got = std::move(m); }, "en",
                              {});
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return called; }));
        ASSERT_EQ(got.has_value(), c.size.has_value());
        if (!got) continue;
        ASSERT_EQ(got->size(), *c.size);
        if (*c.size == 1) {
            // Type 2 in the answer reads as a reward mail. The read and used marks are absent from
            // the JSON and come out false.
            EXPECT_EQ((*got)[0].type, MailContentType::Reward);
            EXPECT_FALSE((*got)[0].read);
            EXPECT_FALSE((*got)[0].used);
        }
    }

    // The numbers: nothing for an unreadable record, and a throwing callback stays out of the error path.
    AnswerWith("garbage");
    bool called = false, failed = false;
    ToviMailBox::GetMailNumber(
        [&](std::optional<MailNumnberInfo> info) {
            // The flag must be set before the throw, otherwise the wait below would never see that
            // the callback ran.
            called = true;
            EXPECT_FALSE(info);
            throw std::runtime_error("panel gone");
        },
        [&](int64_t, const std::string&) { failed = true; });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return called; }));
    // Five more steps of 0.02, 0.1 in all, give a late error report time to arrive; checked at
    // once, the flag could still be false only because nothing had run yet.
    for (int i = 0; i < 5; ++i) sdk.rt.Step(0.02f);
    EXPECT_FALSE(failed);
}

TEST_F(MailBoxClient, TransportFailuresReachTheErrorCallback) {
    // Unlike a refused acknowledgement, which reports 200, a failed request hands its own status
    // to the error callback.
    sdk.web->answer = [](const WebRequest&) { return Answer(404, R"({"StatusCode":404,"Message":"no such mail"})"); };
    std::optional<int64_t> code;
    ToviMailBox::UseMail("zz", [] { FAIL(); }, [&](int64_t c, const std::string&) { code = c; });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return code.has_value(); }));
    EXPECT_EQ(*code, 404);
}

}  // namespace
}  // namespace isle::sdk
