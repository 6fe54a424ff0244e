// Server roots by role and environment, and the allow-list for roots sent by the configuration server.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "sdk/core/domain_helper.h"

namespace isle::sdk {
namespace {

class DomainRootsTest : public ::testing::Test {
protected:
    void SetUp() override {
        roots.SetBuildRoots(BuildRoots{"http://config.example", "http://sso.example", "http://prod.example",
                                       "http://dev.example", "http://game.example", "http://ads.example",
                                       "http://analytic.example", "http://session.example"});
    }
    DomainRoots roots;
};

TEST_F(DomainRootsTest, EnvironmentsRepointEveryRoleButConfiguration) {
    EXPECT_EQ(roots.GetLoginUrl(RequestContentType::MessagePack), "http://sso.example/api/auth/sdk/login");
    EXPECT_EQ(roots.GetLoginUrl(RequestContentType::Json), "http://sso.example/api/auth/login");
    EXPECT_EQ(roots.GetLogEventUrl(RequestContentType::MessagePack),
              "http://analytic.example/api/analytic/log/event/batch");
    EXPECT_EQ(roots.GetLogEventUrl(RequestContentType::Json), "http://analytic.example/api/analytic/log/eventbatch");

    roots.SetDomain(Environment::Development);
    for (const std::string& r : {roots.domainTovi(), roots.domainSSO(), roots.domainGame(), roots.domainAds(),
                                 roots.domainAnalytic(), roots.domainSessionTime()}) {
        EXPECT_EQ(r, "http://dev.example");
    }
    EXPECT_EQ(roots.GetConfigUrl(), "http://config.example/api/config");

    roots.SetDomain(static_cast<Environment>(7));
    EXPECT_EQ(roots.domainSSO(), "http://dev.example");

    roots.SetDomain(Environment::Production);
    EXPECT_EQ(roots.domainTovi(), "http://prod.example");
    EXPECT_EQ(roots.domainGame(), "http://game.example");
    EXPECT_EQ(roots.domainSessionTime(), "http://session.example");
}

TEST_F(DomainRootsTest, ReceivedRootsApplyAtTheNextEnvironmentSwitch) {
    DomainConfig domains;
    domains.sso = "http://game.example:9000";  // an allowed host, another port
    domains.toviProd = "https://dev.example";
    roots.SetDomain(domains);
    EXPECT_EQ(roots.domainSSO(), "http://sso.example");
    roots.SetDomain(Environment::Production);
    EXPECT_EQ(roots.domainSSO(), "http://game.example:9000");
    EXPECT_EQ(roots.domainTovi(), "https://dev.example");
    EXPECT_EQ(roots.domainGame(), "http://game.example");  // missing role keeps its root
}

TEST_F(DomainRootsTest, RootsOnForeignHostsAreRefused) {
    engine::LogCapture capture;
    DomainConfig domains;
    domains.sso = "http://evil.example";
    domains.game = "not a url";
    domains.ads = "http://ads.example/?steal=1";
    domains.toviAnalytic = "http://extra.example";
    roots.SetDomain(domains);
    roots.SetDomain(Environment::Production);
    EXPECT_EQ(roots.domainSSO(), "http://sso.example");
    EXPECT_EQ(roots.domainGame(), "http://game.example");
    EXPECT_EQ(roots.domainAds(), "http://ads.example");
    EXPECT_EQ(roots.domainAnalytic(), "http://analytic.example");
    EXPECT_EQ(capture.Count("host not allowed"), 4u);

    roots.AllowHost("EXTRA.example");
    roots.SetDomain(domains);
    roots.SetDomain(Environment::Production);
    EXPECT_EQ(roots.domainAnalytic(), "http://extra.example");
}

}  // namespace
}  // namespace isle::sdk
