// The support mails: every identifier goes into the link percent-encoded, in the rating panels' subject
// as in the feedback and deletion bodies.
#include "ui/settings/support_mail.h"

#include "frame/constants.h"
#include "ui/settings/settings_fixture.h"

namespace isle::ui {
namespace {

struct SupportMailTest : testing::SettingsFixture {};

TEST_F(SupportMailTest, IdentifiersAreEncodedIntoEveryMailLink) {
    struct Case {
        std::string device, user, model, version;
        std::string contactSubject, report;  // the encoded subject tail and the encoded report (no closing)
    };
    // The first row puts a space, "&", "?" and "#" into the identifiers, which would break a link
    // if left raw. The second has multi-byte letters, which encode byte by byte, an "=" in the
    // model and an empty user, which must come out as the logged-out placeholder.
    const Case cases[] = {
        {"id 1&2", "u?#", "Pixel 7", "1.4.2", "id%201%262_fbid_u%3F%23_Pixel%207_1.4.2_t3",
         "Id%20%3Aid%201%262%0AFbid%3A%20u%3F%23%0ADevice%3A%20Pixel%207%0AVersion%3A%201.4.2_3%0A"},
        {"\xC4\x90i\xE1\xBB\x87n", "", "a=b", "2.0", "%C4%90i%E1%BB%87n_fbid_Not_Logged_In_Device_a%3Db_2.0_t3",
         "Id%20%3A%C4%90i%E1%BB%87n%0AFbid%3A%20Not_Logged_In_Device%0ADevice%3A%20a%3Db%0AVersion%3A%202.0_3%0A"},
    };
    // One purchase, below every money bound: the third class.
    prices["pack_small"] = 1.99f;
    // Both rows expect this class, as _t3 in the subject and _3 in the report, so the purchase has
    // to come before the clicks.
    data::DataWrapperIAP::BuyIAP("pack_small");
    const std::string to = std::string("mailto:") + frame::Constants::Link::SUPPORT_EMAIL;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        auto& device = rt.device();
        device.deviceUniqueIdentifier = c.device;
        device.deviceModel = c.model;
        device.appVersion = c.version;
        userId = c.user;
        // The checks index from here, so links recorded by the earlier row do not shift them.
        const size_t before = opened().size();

        RatePanel::Instance()->OnClickContact();
        GoodRatePanel::Instance()->OnClickContact();
        FeedbackPanel::Instance()->OnClickContact();
        PrivacySetting::Instance()->OnClickEmail();

        // Ends the test on a wrong count, before the lines below could index past the end.
        ASSERT_EQ(opened().size(), before + 4);
        const std::string contact = to + "?subject=Lumbrook%20Feedback_" + c.contactSubject + "&body=Your%20feedback%20here:";
        EXPECT_EQ(opened()[before], contact);
        EXPECT_EQ(opened()[before + 1], contact);
        // Here the closing is encoded with the rest of the body, so its colon is %3A; the contact
        // link above carries it raw.
        EXPECT_EQ(opened()[before + 2],
                  to + "?subject=Lumbrook%20Feedback&body=" + c.report + "Your%20feedback%20here%3A");
        EXPECT_EQ(opened()[before + 3],
                  to + "?subject=Lumbrook%20Delete%20Account&body=" + c.report + "Your%20reason%20delete%20account%3A");
    }
}

TEST_F(SupportMailTest, PrivacyPanelOpensWithBothSubPopupsClosedAndLinksTheSitePages) {
    auto* privacy = PrivacySetting::Instance();
    ASSERT_NE(privacy, nullptr);
    privacy->Show();
    privacy->OnClickDelete();
    privacy->OnClickAdPersonalization();
    Settle();
    EXPECT_TRUE(Shown(privacy->popupDelete));
    // The delete popup is still up when the panel closes, so the second Show must not bring it
    // back.
    privacy->ClosePanel();
    Settle();
    privacy->Show();
    EXPECT_FALSE(Shown(privacy->popupDelete));
    EXPECT_FALSE(Shown(privacy->popupAd));

    privacy->OnClickPrivacy();
    privacy->OnClickTerm();
    // Exact equality also proves that the earlier clicks on delete and ad personalization opened
    // no link.
    EXPECT_EQ(opened(), (Strings{frame::Constants::Link::PRIVACY_POLICY, frame::Constants::Link::TERM_SERVICE}));
    privacy->OnClickDeleteAccount();
    EXPECT_EQ(Take(), Strings{"DeleteAccount"});
    EXPECT_TRUE(privacy->IsOpen());
}

}  // namespace
}  // namespace isle::ui
