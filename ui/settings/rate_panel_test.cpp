// The rating flow: the store rating logged once, the low rating's re-arming rule, and the prompt after
// the quests of "rate_configs" only.
#include "ui/settings/rate_panel.h"

#include "frame/constants.h"
#include "ui/settings/settings_fixture.h"

namespace isle::ui {
namespace {

using Rate = frame::Constants::Rate;

struct RateTest : testing::SettingsFixture {
    // Reads the stored number directly instead of through RatePrefs, so the tests check what was
    // really written.
    bool Pref(const char* key) { return rt.prefs().GetInt(key, 0) == 1; }
    void CompleteQuest(const std::string& id) {
        frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(
            frame::Message(frame::QenMessageType::OnCompleteQuest, id));
        Settle(0.1f);
    }
    bool RateOpen() { return RatePanel::Instance()->IsOpen(); }
};

TEST_F(RateTest, HighRatingLogsFiveOnceAndAlwaysOpensTheStore) {
    auto* rate = RatePanel::Instance();
    rate->Show();
    rate->OnClickRate();
    Settle();
    rate->Show();
    rate->OnClickRate();
    GoodRatePanel::Instance()->OnClickRate();
    // Three taps, two here and one on the lighter panel, open the store three times but leave a
    // single log entry, because the first tap set RATE_US.
    EXPECT_EQ(Take(), Strings{"LogInAppRating 5"});
    EXPECT_EQ(opened(), Strings(3, frame::Constants::Link::STORE_PAGE));
    EXPECT_TRUE(Pref(Rate::RATE_US));
}

TEST_F(RateTest, ClosingTheFeedbackPanelReArmsThePromptUnlessFeedbackCameFromTheSettings) {
    struct Case {
        bool fromSettings, mail;
        bool rearmed;
    };
    // Closing re-arms the prompt, mailing does not, and neither does closing after a visit from
    // the settings.
    for (auto c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.fromSettings << c.mail);
        // Each case starts with no flags, which is why the low rating is logged three times in the
        // end.
        rt.prefs().DeleteAll();
        // This route must leave Rate::FEEDBACK set, the only flag that keeps OnClickClose from
        // clearing RATE_LOW.
        if (c.fromSettings) SettingPanel::Instance()->OnClickFeedBack();
        RatePanel::Instance()->Show();
        RatePanel::Instance()->OnClickFeedback();  // the low rating
        Settle();
        auto* feedback = FeedbackPanel::Instance();
        EXPECT_TRUE(feedback->IsOpen());
        EXPECT_FALSE(RateOpen());
        EXPECT_TRUE(Pref(Rate::RATE_LOW));
        if (c.mail) feedback->OnClickContact();
        else feedback->OnClickClose();
        Settle();
        EXPECT_FALSE(feedback->IsOpen());
        EXPECT_EQ(Pref(Rate::RATE_LOW), !c.rearmed);
        EXPECT_EQ(RatePrefs::MayPrompt(), c.rearmed);
    }
    EXPECT_EQ(Take(), (Strings{"LogInAppRating 1-4", "LogInAppRating 1-4", "LogInAppRating 1-4"}));
}

TEST_F(RateTest, OnlyAListedQuestPromptsAndOnlyWhileNotRated) {
    auto* scene = engine::GameObject::Create("RateUs");
    // The controller has to be enabled before the first quest completes, since OnEnable both
    // subscribes it and loads the list.
    scene->AddComponent<RateUsController>();
    Settle(0.1f);
    CompleteQuest("q_0_11");  // the shipped rate_configs lists q_0_10, q_0_20, q_1_05
    EXPECT_FALSE(RateOpen());
    CompleteQuest("q_0_10");
    EXPECT_TRUE(RateOpen());
    // Rating sets RATE_US, so the next quest stays quiet although it is listed.
    RatePanel::Instance()->OnClickRate();
    Settle();
    CompleteQuest("q_0_20");
    EXPECT_FALSE(RateOpen());
}

}  // namespace
}  // namespace isle::ui
