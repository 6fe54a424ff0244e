/*
 * Checks which links are let through, that the record and the callback see the same ones in the
 * same order, and how mail text is encoded. The opener is a service of the runtime, so each test
 * starts with an empty record.
 */
#include "engine/link_opener.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace isle::engine {
namespace {

TEST(LinkOpener, OpensOnlyWebStoreAndMailLinks) {
    Runtime runtime;
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/privacy", true}, {"http://example.org", true},
        {"mailto:help@example.org", true},     {"market://details?id=x", true},
        {"itms-apps://apps.apple.com/app/id1", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},        {"https://", false},
        {"", false},
    };
    auto& opener = LinkOpener::Get();
    std::vector<std::string> forwarded;
    opener.platformOpen = [&](const std::string& url) { forwarded.push_back(url); };
    // Built from the table as it is walked, so a refused link that was recorded or forwarded
    // anyway breaks the comparison.
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(opener.OpenURL(c.url), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(opener.opened(), expected);
    EXPECT_EQ(forwarded, expected);
}

TEST(LinkOpener, MailLinkEncodesSubjectAndBody) {
    Runtime runtime;
    auto& opener = LinkOpener::Get();
    ASSERT_TRUE(opener.OpenMail("help@example.org", "Bug & crash", "id=7\nline two"));
    // Space gives %20, '=' gives %3D, and the newline, byte 10, gives %0A.
    EXPECT_EQ(opener.opened().back(), "mailto:help@example.org?subject=Bug%20%26%20crash&body=id%3D7%0Aline%20two");
}

}  // namespace
}  // namespace isle::engine
