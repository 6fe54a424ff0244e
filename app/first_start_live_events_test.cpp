// The live events a new player meets, in the started game: the in-process back-end made on the game's
// first start holds the shipped rankings and the welcome mail, and so does a back-end started apart with
// the same seed; a mail's gift claimed survives the game being stopped at any moment of its road.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/first_start_live_events.h"
#include "app/returning_island_fixture.h"
#include "app/shipped_script.h"
#include "backend/backend_server.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "events/leaderboard_controller.h"
#include "events/mail_box.h"
#include "frame/player_pref_controller.h"
#include "frame/popup/popup_gift.h"
#include "isle/source_dir.h"
#include "sdk/clients/tovi_mail_box.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

constexpr const char* WELCOME_MAIL = "mail_welcome";
constexpr int WELCOME_GEMS = 30;  // the shipped welcome mail's gems

// Lines of the log at error level.
struct ErrorLines {
    engine::LogCapture capture;
    std::string Errors() const {
        std::string out;
        for (const auto& line : capture.Lines())
            if (line.level == engine::LogLevel::Error) out += line.text + "\n";
        return out;
    }
};

class FirstStart : public ReturningIslandTest {
protected:
    FirstStart() : ReturningIslandTest("isle-first-start") {
        saveOptions.level = 7;
        saveOptions.freshBackend = true;
    }
    // The disk as a stop at this moment leaves it: the data folder copied aside, the game dropped, the
    // copy put back.
    void KillHere() {
        if (auto* dc = data::DataController::Self()) dc->WaitForIslandWrites();
        const fs::path killed = data.string() + "-killed";
        fs::remove_all(killed);
        fs::copy(data, killed, fs::copy_options::recursive);
        rt.reset();
        fs::remove_all(data);
        fs::rename(killed, data);
    }
    std::string Play(const std::string& text, int seconds = 60) {
        std::string error;
        auto script = TapScript::Parse(text, error);
        EXPECT_NE(script, nullptr) << error;
        return script ? RunScriptToEnd(*rt, *script, seconds) : std::string();
    }
    // The server's own list of the player's mail.
    std::vector<sdk::MailBoxItem> ServerMails() {
        std::optional<std::vector<sdk::MailBoxItem>> list;
        sdk::ToviMailBox::GetMails([&](std::optional<std::vector<sdk::MailBoxItem>> l) { list = l.value_or(std::vector<sdk::MailBoxItem>{}); },
                                   "en", {});
        if (!StepUntil(*rt, [&] { return list.has_value(); }, "the mail list", 10)) return {};
        return *list;
    }
    bool UsedOnServer(const std::string& mailId) {
        for (const auto& m : ServerMails())
            if (m.id == mailId) return m.used;
        return false;
    }
    static const data::MailGiftState* Saved(const std::string& mailId) {
        for (const auto& g : data::DataController::Self()->gameData->mailGifts)
            if (g.mailId == mailId) return &g;
        return nullptr;
    }
};

TEST_F(FirstStart, ANewPlayerMeetsBothRankingsAndTheWelcomeMailAndTheIntroductionOnlyOnce) {
    ErrorLines log;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NE(InProcessBackend(*rt), nullptr);
    const int gems = data::DataWrapperItem::Gem();
    auto script = ShippedScript("meet_the_live_events.tap");
    ASSERT_NE(script, nullptr);
    const std::string out = RunScriptToEnd(*rt, *script, 240);
    auto* board = events::LeaderboardController::Self();
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->GetLeaderBoardInstance("orderScore"), nullptr);
    EXPECT_NE(board->GetLeaderBoardInstance("energyScore"), nullptr);
    EXPECT_NE(out.find("MailItem0/textTitle \"Welcome to the islands\""), std::string::npos) << out;
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + WELCOME_GEMS);
    EXPECT_FALSE(frame::PlayerPrefController::FirstShowLeaderboard());
    EXPECT_EQ(log.Errors(), "");

    // Stopped without a pause (the grant perhaps not yet written, so its popup may show again): the next
    // start neither shows the introduction again nor seeds a second welcome mail, and the gift is had once.
    KillHere();
    ASSERT_NO_FATAL_FAILURE(Start());
    rt->StepFor(5.0f);
    if (frame::PopupGift::Instance()->IsOpen()) Play("seconds 1\ntap PopupGift\nseconds 3\n");
    EXPECT_FALSE(frame::PlayerPrefController::FirstShowLeaderboard());
    EXPECT_EQ(rt->FindGameObject("btnStartLeaderboard") && rt->FindGameObject("btnStartLeaderboard")->activeInHierarchy(), false);
    EXPECT_EQ(ServerMails().size(), 1u);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + WELCOME_GEMS);
}

// A stop at each moment of a claim: just after the tap (the server's answer not yet in), with the reward
// popup open, and just after the popup's tap (its grant not yet written). The next start ends with the gift
// granted exactly once and the mail used on the server.
TEST_F(FirstStart, AMailGiftStoppedAtAnyMomentOfItsClaimIsGrantedOnceAtTheNextStart) {
    struct Moment {
        const char* name;
        const char* play;  // after the mail is opened
    };
    const Moment moments[] = {
        {"after the claim's tap", "tap btnMailAction\n"},
        {"with the popup open", "tap btnMailAction\nwait-object PopupGift\nseconds 2\n"},
        {"after the popup's tap", "tap btnMailAction\nwait-object PopupGift\nseconds 3\ntap PopupGift\n"},
    };
    saveOptions.level = 6;  // the mailbox open, the rankings not yet
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        fs::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data, saveOptions));
        ASSERT_NO_FATAL_FAILURE(Start());
        const int gems = data::DataWrapperItem::Gem();
        Play("tap ButtonArrow\nseconds 1\ntap MailBox\nwait-object MailItem0\nseconds 1\ntap MailItem0\nwait-object btnMailAction\n");
        Play(moment.play);
        KillHere();

        ASSERT_NO_FATAL_FAILURE(Start());
        rt->StepFor(3.0f);
        for (int i = 0; i < 3 && frame::PopupGift::Instance()->IsOpen(); ++i) Play("seconds 3\ntap PopupGift\nseconds 3\n");
        EXPECT_EQ(data::DataWrapperItem::Gem(), gems + WELCOME_GEMS);
        const data::MailGiftState* saved = Saved(WELCOME_MAIL);
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(saved->granted);
        EXPECT_TRUE(saved->rewards.empty());
        rt->StepFor(2.0f);
        EXPECT_TRUE(UsedOnServer(WELCOME_MAIL)) << "the server hears of the claim, at the latest at the next start";

        // Claimed again from the mailbox: nothing more.
        Play("tap ButtonArrow\nseconds 1\ntap MailBox\nwait-object MailItem0\nseconds 1\ntap MailItem0\nseconds 1\n");
        EXPECT_FALSE(events::MailBoxPanel::Instance()->buttonSubmitPanel->activeSelf()) << "no claim button";
        events::MailBoxPanel::Instance()->ClaimAll();
        rt->StepFor(5.0f);
        EXPECT_EQ(data::DataWrapperItem::Gem(), gems + WELCOME_GEMS);
        rt.reset();
    }
}

// `isle --backend URL`: no back-end in the process; the one started apart, seeded with the shipped seed as
// `isle-backend --seed` takes it, serves the same rankings and mail.
TEST_F(FirstStart, ABackendStartedApartServesTheShippedSeed) {
    ErrorLines log;
    backend::BackendOptions options;
    options.databasePath = (data / "apart.db").string();
    backend::BackendServer apart(options);
    engine::TextAssets assets(fs::path(ISLE_SOURCE_DIR) / "content");
    apart.Seed(assets.Get(FIRST_START_SEED).value_or(""));
    ASSERT_TRUE(apart.Start());
    engine::RuntimeOptions opts;
    opts.dataFolder = data;
    rt = std::make_unique<engine::Runtime>(opts);
    ThreadPacing::Install(*rt);
    StartupOptions startup;
    startup.acceptPrivacy = true;
    startup.backendRoot = apart.Root();
    StartGame(*rt, startup);
    ASSERT_TRUE(StepUntil(*rt, [] { return !IslandLoadedLine().empty(); }, "the island's load", 60));
    EXPECT_EQ(InProcessBackend(*rt), nullptr);
    const int gems = data::DataWrapperItem::Gem();
    auto script = ShippedScript("meet_the_live_events.tap");
    ASSERT_NE(script, nullptr);
    RunScriptToEnd(*rt, *script, 240);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + WELCOME_GEMS);
    EXPECT_GT(apart.RequestCount("/api/mail/use/" + std::string(WELCOME_MAIL)), 0u);
    EXPECT_FALSE(fs::exists(data / "backend.db")) << "no back-end of its own";
    EXPECT_EQ(log.Errors(), "");
    rt.reset();
}

TEST(BackendRoot, OnlyAnHttpRootWithAnOptionalPortIsABackend) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080", true}, {"https://backend.example", true}, {"http://localhost:1/", true},
        {"ftp://127.0.0.1:8080", false}, {"http://", false},     {"http://host:0", false},
        {"http://host:70000", false},    {"http://host/path", false}, {"127.0.0.1:8080", false},
        {"http://a b:1", false},         {"http://host:80x", false}};
    for (const auto& [url, ok] : cases) EXPECT_EQ(IsBackendRoot(url), ok) << url;
}

}  // namespace
}  // namespace isle::app
