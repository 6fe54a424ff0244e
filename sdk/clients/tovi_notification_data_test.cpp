// The notification client against a scripted web client.
#include "sdk/clients/tovi_notification_data.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::PumpUntil;

// These tests drive the notification client through a booted SDK whose web client answers with
// whatever each test scripts. A test sets the answer, calls the client, then steps the runtime
// until a callback has filled a local variable, because the answers arrive on later frames. The
// last test removes the core first and expects the error callback to report it without a request.
// Each test gets its own SDK from the fixture, so request counts start at zero.
class NotificationClient : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    testing::BootedSdk sdk{testing::TestFolder("notify")};
};

TEST_F(NotificationClient, AnswersAreReadOrReportedAs200) {
    struct Case {
        std::string answer;
        const char* outcome;  // "none", "list N" or "error"
    } cases[] = {{"[]", "list 0"}, {"", "none"}, {"not json", "error"}, {R"({"id":"n1"})", "error"},
                 {R"([{"id":"n1","title":"Hi","customData":{"k":"v"}}])", "list 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        sdk.web->answer = [&](const WebRequest&) { return Answer(200, c.answer); };
        std::string outcome;
        ToviNotificationData::GetNotificationDatas(
            [&](ToviNotificationData::Items items) {
                // Empty optional and empty list are different results: an empty body gives "none",
                // while "[]" gives "list 0".
                outcome = items ? "list " + std::to_string(items->size()) : "none";
                if (items && !items->empty()) {
                    EXPECT_EQ((*items)[0].customData.at("k"), "v");
                }
            },
            [&](int64_t code, const std::string&) { outcome = code == 200 ? "error" : "other"; });
        // The outcome string doubles as the arrival flag, so both callbacks must write something
        // that is not empty.
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return !outcome.empty(); }));
        EXPECT_EQ(outcome, c.outcome);
    }

    // An empty claim gives no record, not an error.
    sdk.web->answer = [](const WebRequest&) { return Answer(200, ""); };
    bool called = false, failed = false;
    ToviNotificationData::ClaimNotificationData("n 1", [&](std::optional<NotificationDataItem> item) {
        called = true;
        EXPECT_FALSE(item);
    }, [&](int64_t, const std::string&) { failed = true; });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return called || failed; }));
    EXPECT_FALSE(failed);
    const std::string url = sdk.web->Requests().back().url;
    // The space of "n 1" has to reach the path as %20, which gives n%201.
    EXPECT_NE(url.find("/api/user/notification/claim/n%201"), std::string::npos) << url;
}

TEST_F(NotificationClient, ClaimsPostTheIdsInOrder) {
    sdk.web->answer = [](const WebRequest&) { return Answer(200, "not json"); };
    std::optional<std::pair<int64_t, bool>> error;
    ToviNotificationData::ClaimNotificationDatas({"b", "a"}, [](auto) { FAIL(); },
                                                 [&](int64_t c, const std::string& e) { error.emplace(c, !e.empty()); });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return error.has_value(); }));
    // The pair holds the code and whether a message came with it, so the wording of the parser
    // stays out of the test.
    EXPECT_EQ(*error, (std::pair<int64_t, bool>{200, true}));
    // The body is a bare JSON array with the ids in the order passed, "b" before "a", not sorted.
    EXPECT_EQ(sdk.web->Requests()[0].body, R"(["b","a"])");
}

TEST_F(NotificationClient, WithoutACoreTheErrorCallbackHearsIt) {
    engine::GameObject::Destroy(&sdk.core->gameObject());
    sdk.rt.Step(0.02f);
    std::vector<std::string> errors;
    auto onError = [&](int64_t code, const std::string& e) { errors.push_back(std::to_string(code) + " " + e); };
    ToviNotificationData::GetNotificationDatas({}, onError);
    ToviNotificationData::ClaimNotificationData("n1", {}, onError);
    ToviNotificationData::ClaimNotificationDatas({"n1"}, {}, onError);
    // No frame runs between the three calls and this check, so the errors must have been delivered
    // inside the calls themselves.
    EXPECT_EQ(errors, std::vector<std::string>(3, "200 Tovi is not Init"));
    EXPECT_EQ(sdk.web->Count(), 0u);
}

}  // namespace
}  // namespace isle::sdk
