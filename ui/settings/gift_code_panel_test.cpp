// Gift codes against a scripted facade: the empty-input warning, the facade's refusal texts, the
// reward popup on success, retry, and the block layer that lifts by itself after 15 s.
#include "ui/settings/gift_code_panel.h"

#include "frame/utils.h"
#include "ui/settings/settings_fixture.h"

namespace isle::ui {
namespace {

struct GiftCodeTest : testing::SettingsFixture {
    // None is the default, so a test that sets no answer leaves a non-blank request pending.
    enum class Answer { Success, Failure, None } answer = Answer::None;
    Strings sent;
    GiftCodePanel* panel = nullptr;
    GiftCodeTest() {
        frame::PopupGiftServices::Get().AddItem = [](const std::string&, int) {};
        // The facade as it answers: blanks refused, a known code a pack, anything else the server's text.
        SettingsServices::Get().RedeemGiftCode = [this](const std::string& code, SettingsServices::RedeemSuccess ok,
                                                        SettingsServices::RedeemFailure fail) {
            // Recorded before any refusal, so the list shows all that got past the panel's own
            // check.
            sent.push_back(code);
            // The callbacks run inside OnClickRedeem, so these answers arrive before the panel has
            // started its timer.
            if (frame::Utils::Trim(code).empty()) return fail("giftCode is blank!!");
            if (answer == Answer::Success) return ok(GiftPack{{"ss_001", "ss_003"}, {5, 100}});
            if (answer == Answer::Failure) return fail("Code expired");
        };
        panel = GiftCodePanel::Instance();
        panel->Show();
        Settle();
    }
    void Redeem(const std::string& code) {
        panel->inputField->SetText(code);
        panel->OnClickRedeem();
    }
};

TEST_F(GiftCodeTest, EmptyInputWarnsAndSendsNothing) {
    Redeem("");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(panel->textWarning->gameObject().activeSelf());
    // Checked before any time passes: the label is already active but still transparent, at the
    // start of its fade.
    EXPECT_FLOAT_EQ(panel->textWarning->color.a, 0);
    Settle();
    EXPECT_FLOAT_EQ(panel->textWarning->color.a, 1);
    EXPECT_FALSE(Shown(panel->blockPanel));
}

TEST_F(GiftCodeTest, BlanksReachTheFacadeAndItsRefusalShowsWithRetry) {
    // Three spaces are not an empty string, so they pass the panel's check; only the facade trims.
    Redeem("   ");
    EXPECT_EQ(sent, Strings{"   "});
    EXPECT_FALSE(panel->textWarning->gameObject().activeSelf());
    EXPECT_TRUE(Shown(panel->failPanel));
    EXPECT_EQ(panel->failMessage->text, "giftCode is blank!!");
    EXPECT_FALSE(Shown(panel->redeemBtn));
    EXPECT_TRUE(Shown(panel->retryBtn));
    EXPECT_FALSE(Shown(panel->blockPanel));  // the answer lifted it at once

    // Retry undoes the failure view, and the player has to type the code again.
    panel->OnClickRetry();
    EXPECT_EQ(panel->inputField->text(), "");
    EXPECT_FALSE(Shown(panel->failPanel));
    EXPECT_TRUE(Shown(panel->redeemBtn));
    EXPECT_FALSE(Shown(panel->retryBtn));
}

TEST_F(GiftCodeTest, SuccessShowsThePackInTheRewardPopupAndLeavesTheInput) {
    answer = Answer::Success;
    Redeem("SPRING");
    auto* gift = frame::PopupGift::Instance();
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->IsOpen());
    // The pack's two parallel lists come out as pairs: the first item with 5, the second with 100.
    EXPECT_EQ(gift->rewards(), (std::vector<frame::GiftReward>{{"ss_001", 5}, {"ss_003", 100}}));
    EXPECT_TRUE(panel->IsOpen());
    // The success path touches neither the input nor the buttons, so the code stays and redeem is
    // still offered.
    EXPECT_EQ(panel->inputField->text(), "SPRING");
    EXPECT_TRUE(Shown(panel->redeemBtn));
}

TEST_F(GiftCodeTest, WithoutAnAnswerTheBlockLiftsAfterFifteenSeconds) {
    Redeem("SPRING");
    EXPECT_TRUE(Shown(panel->blockPanel));
    // 14.9 s is just short of the 15 s limit, and the further 0.2 s makes 15.1 s, just past it.
    Settle(14.9f);
    EXPECT_TRUE(Shown(panel->blockPanel));
    Settle(0.2f);
    EXPECT_FALSE(Shown(panel->blockPanel));
    // A timeout is not a refusal: only the layer goes, and no retry button replaces redeem.
    EXPECT_TRUE(Shown(panel->redeemBtn));
}

}  // namespace
}  // namespace isle::ui
