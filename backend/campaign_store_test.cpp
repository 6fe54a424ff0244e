// The campaign routes over loopback: a faulty seed stores nothing, the list and the reports need no login,
// a creative named by its path is answered on this server, and a report that is not a JSON object is refused.
#include <gtest/gtest.h>

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "backend/backend_server.h"
#include "engine/log.h"

namespace isle::backend {
namespace {

TEST(CampaignRoutes, AFaultySeedStoresNothingAndTheRoutesAnswerWithoutLogin) {
    engine::Log::SetConsoleEnabled(false);
    BackendServer server;
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.port());
    const char* good = R"({"crossPromotion": [{"id": "a", "arrImages": [{"type": "4", "url": "http://cdn/u", "name": "n"},
                                                                      {"type": "1", "url": "/media/i.png", "name": "i.png"}], "time": 3}]})";
    server.Seed(good);
    EXPECT_THROW(server.Seed(R"({"crossPromotion": [{"id": "b"}, {"pknId": "no id"}]})"), std::invalid_argument);
    auto list = client.Get("/api/camp/get?appId=isle&os=2");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->status, 200);
    const auto answer = engine::ParseJsonText(list->body);
    ASSERT_EQ(answer["result"].size(), 1u) << "the faulty seed left the list as it was";
    EXPECT_EQ(answer["result"][0]["id"], "a");
    EXPECT_EQ(answer["result"][0]["time"], 3);
    EXPECT_EQ(answer["result"][0]["arrImages"][0]["url"], "http://cdn/u");
    EXPECT_EQ(answer["result"][0]["arrImages"][1]["url"], server.Root() + "/media/i.png") << "a path is on this server";
    EXPECT_EQ(client.Get("/api/camp/get")->status, 400) << "no appId";
    struct Case {
        const char* body;
        int status;
    };
    for (const Case& c : {Case{R"({"appId":"isle","campId":"a","act":2,"type":4})", 200}, Case{"[1]", 400}, Case{"{", 400}}) {
        auto r = client.Post("/api/camp/update", c.body, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << c.body;
    }
    ASSERT_EQ(server.Campaigns().Reports().size(), 1u);
    EXPECT_EQ(server.Campaigns().Reports()[0]["act"], 2);
    server.Stop();
}

}  // namespace
}  // namespace isle::backend
