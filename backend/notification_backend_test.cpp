// The notification client against the back-end substitute over loopback: listed, claimed once, kept.
#include <gtest/gtest.h>

#include <httplib.h>

#include "backend/backend_test_support.h"
#include "sdk/clients/tovi_notification_data.h"

namespace isle::sdk {
namespace {

using testing::LoopbackGame;
using testing::PumpUntil;

// Drives the notification client through a loopback server and checks that a claim takes a
// notification from one player only, once, and for good. The fixture seeds three notifications for
// everyone, and its helper returns the ids the logged-in player can still claim. The first test
// builds up claims step by step and then restarts the server, so its later checks rely on the
// earlier claims. The second posts malformed bodies directly and checks that nothing was claimed.
class NotificationBackend : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        for (const char* id : {"n1", "n2", "n3"}) {
            NotificationDataItem item;
            item.id = id;
            item.title = std::string("title ") + id;
            item.customData = {{"gift", "gem"}};
            server->Notifications().AddNotification(item);
        }
    }
    std::vector<std::string> Pending() {
        std::optional<ToviNotificationData::Items> got;
        ToviNotificationData::GetNotificationDatas([&](ToviNotificationData::Items i) { got = std::move(i); }, {});
        EXPECT_TRUE(PumpUntil(*rt, [&] { return got.has_value(); }));
        std::vector<std::string> ids;
        if (got && *got) {
            for (const auto& n : **got) ids.push_back(n.id);
        }
        return ids;
    }
};

TEST_F(NotificationBackend, ClaimsTakeOncePerPlayerAndSurviveARestart) {
    StartGame("device-a");
    LogIn();
    EXPECT_EQ(Pending(), (std::vector<std::string>{"n1", "n2", "n3"}));

    std::vector<std::optional<NotificationDataItem>> claims;
    for (int i = 0; i < 2; ++i) {
        ToviNotificationData::ClaimNotificationData("n1", [&](std::optional<NotificationDataItem> n) { claims.push_back(n); }, {});
        // Each answer adds one entry, so the loop waits for one and then two before going on; this
        // keeps the entries in the order of the calls.
        ASSERT_TRUE(PumpUntil(*rt, [&] { return claims.size() == static_cast<size_t>(i + 1); }));
    }
    ASSERT_TRUE(claims[0]);
    EXPECT_EQ(claims[0]->customData.at("gift"), "gem");
    EXPECT_FALSE(claims[1]) << "a second claim takes nothing";

    std::optional<ToviNotificationData::Items> many;
    // "n1" was claimed above, so it is left out without an error and only "n3" comes back.
    ToviNotificationData::ClaimNotificationDatas({"n3", "n1"}, [&](ToviNotificationData::Items i) { many = i; }, {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return many.has_value(); }));
    ASSERT_TRUE(*many);
    ASSERT_EQ((*many)->size(), 1u);
    EXPECT_EQ((**many)[0].id, "n3");

    std::optional<int64_t> code;
    // "n2" exists but "zz" does not, and the unknown id refuses the whole claim. That "n2" was not
    // taken shows after the restart, where it is the one still pending.
    ToviNotificationData::ClaimNotificationDatas({"n2", "zz"}, {}, [&](int64_t c, const std::string&) { code = c; });
    ASSERT_TRUE(PumpUntil(*rt, [&] { return code.has_value(); }));
    EXPECT_EQ(*code, 404);

    rt.reset();
    server.reset();
    StartServer();
    StartGame("device-a");
    LogIn();
    EXPECT_EQ(Pending(), (std::vector<std::string>{"n2"}));
    StartGame("device-b");
    LogIn();
    // Claims are kept per player, so the second player still has all three.
    EXPECT_EQ(Pending(), (std::vector<std::string>{"n1", "n2", "n3"}));
}

TEST_F(NotificationBackend, MalformedClaimsAreRefused) {
    StartGame("device-a");
    LogIn();
    httplib::Client client("127.0.0.1", server->port());
    const httplib::Headers auth{{"Authorization", "Bearer " + core->GetAccessToken()}};
    // Broken JSON, an object, and an array with a number in it.
    for (const char* body : {"[n1", R"({"id":"n1"})", R"(["n1",2])"}) {
        SCOPED_TRACE(body);
        auto res = client.Post("/api/user/notification/claims", auth, body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_NE(res->body.find("not a JSON array"), std::string::npos);
    }
    // "n1" appears in each refused body, so a claim taken from one of them would be missing here.
    EXPECT_EQ(Pending(), (std::vector<std::string>{"n1", "n2", "n3"}));
}

}  // namespace
}  // namespace isle::sdk
