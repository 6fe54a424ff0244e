// Server roots by role and environment, and the allow-list for roots sent by the configuration server.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "sdk/core/domain_helper.h"

namespace isle::sdk {
namespace {

// Checks which url each role yields as environments change, and which received roots may replace
// the build's. Every test starts from the same roots, set in SetUp. Since received roots change
// only the base set, a test must call SetDomain(Environment) before a getter shows them; one test
// pins down that delay, and the table test relies on it for each case.
class DomainRootsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Values follow the member order of BuildRoots: configuration, sso, production,
        // development, game, ads, analytic, session time. The port 8443 and the plain http
        // loopback root are there so the origin checks meet more than default https.
        roots.SetBuildRoots(BuildRoots{"https://config.example", "https://sso.example", "https://prod.example",
                                       "https://dev.example", "https://game.example", "https://ads.example",
                                       "https://analytic.example:8443", "http://127.0.0.1:7000"});
    }
    DomainRoots roots;
};

TEST_F(DomainRootsTest, EnvironmentsRepointEveryRoleButConfiguration) {
    EXPECT_EQ(roots.GetLoginUrl(RequestContentType::MessagePack), "https://sso.example/api/auth/sdk/login");
    EXPECT_EQ(roots.GetLoginUrl(RequestContentType::Json), "https://sso.example/api/auth/login");
    EXPECT_EQ(roots.GetLogEventUrl(RequestContentType::MessagePack),
              "https://analytic.example:8443/api/analytic/log/event/batch");
    EXPECT_EQ(roots.GetLogEventUrl(RequestContentType::Json), "https://analytic.example:8443/api/analytic/log/eventbatch");

    roots.SetDomain(Environment::Development);
    for (const std::string& r : {roots.domainTovi(), roots.domainSSO(), roots.domainGame(), roots.domainAds(),
                                 roots.domainAnalytic(), roots.domainSessionTime()}) {
        EXPECT_EQ(r, "https://dev.example");
    }
    EXPECT_EQ(roots.GetConfigUrl(), "https://config.example/api/config");

    // A value outside the enum must leave the roots as they were, here still those of Development.
    roots.SetDomain(static_cast<Environment>(7));
    EXPECT_EQ(roots.domainSSO(), "https://dev.example");

    roots.SetDomain(Environment::Production);
    EXPECT_EQ(roots.domainTovi(), "https://prod.example");
    EXPECT_EQ(roots.domainGame(), "https://game.example");
    EXPECT_EQ(roots.domainSessionTime(), "http://127.0.0.1:7000");
}

TEST_F(DomainRootsTest, ReceivedRootsApplyAtTheNextEnvironmentSwitch) {
    DomainConfig domains;
    domains.sso = "https://game.example";  // another allowed origin
    // The path is not part of an origin, so the trailing slash does not matter to the check, and
    // the root is kept exactly as received.
    domains.toviProd = "https://dev.example/";
    roots.SetDomain(domains);
    EXPECT_EQ(roots.domainSSO(), "https://sso.example");
    roots.SetDomain(Environment::Production);
    EXPECT_EQ(roots.domainSSO(), "https://game.example");
    EXPECT_EQ(roots.domainTovi(), "https://dev.example/");
    EXPECT_EQ(roots.domainGame(), "https://game.example");  // missing role keeps its root
}

// A received root must be an allowed origin: https on an allowed host and port, or http on the
// loopback back-end of the build. Anything else keeps the built-in root, with the reason logged.
TEST_F(DomainRootsTest, ReceivedRootsOnlyMoveToAllowedOrigins) {
    struct Case {
        const char* root;
        const char* why;  // empty: taken
    };
    const Case cases[] = {
        {"https://sso.example:443", ""},
        {"https://analytic.example:8443", ""},
        {"http://127.0.0.1:7000", ""},
        {"https://evil.example", "host not allowed"},
        {"http://sso.example", "only https leaves this device"},
        {"https://sso.example:8443", "scheme or port not allowed for this host"},
        {"http://127.0.0.1:7001", "scheme or port not allowed for this host"},
        {"http://localhost:7000", "host not allowed"},
        {"https://127.0.0.1:7000", "scheme or port not allowed for this host"},
        {"https://sso.example/?steal=1", "a root carries no query or fragment"},
        {"not a url", "not an http or https url"},
        {"ftp://sso.example", "not an http or https url"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(roots.WhyRefused(c.root), c.why);
        // Made anew for each case, so a warning from an earlier row cannot satisfy the check
        // below.
        engine::LogCapture capture;
        DomainConfig domains;
        domains.sso = c.root;
        roots.SetDomain(domains);
        // Copies the base root to the effective one; without it domainSSO would still return the
        // old value even for an accepted root.
        roots.SetDomain(Environment::Production);
        // `*c.why` is zero for an empty reason, meaning the root was taken; otherwise the built-in
        // root must still be there.
        EXPECT_EQ(roots.domainSSO(), *c.why ? "https://sso.example" : c.root);
        // Works both ways: a refused root must log its exact reason, and an accepted one must log
        // no refusal.
        EXPECT_EQ(capture.Contains(std::string("root for 'sso' refused, the built-in one stays: ") + c.why), *c.why != 0);
        // Restores the base root, since an accepted row such as the one with port 443 would
        // otherwise remain and a later refused row would find it instead of the built-in one.
        DomainConfig back;
        back.sso = "https://sso.example";
        roots.SetDomain(back);
    }

    // Given in capitals to show that AllowHost lowers the name before storing it. It allows https
    // alone, so http to the same host is still refused.
    roots.AllowHost("EXTRA.example");
    EXPECT_EQ(roots.WhyRefused("https://extra.example"), "");
    EXPECT_EQ(roots.WhyRefused("http://extra.example"), "only https leaves this device");
}

}  // namespace
}  // namespace isle::sdk
