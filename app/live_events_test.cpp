// The leaderboard events and the mailbox in the started game, against the in-process back-end seeded
// with a running energy ranking and two mails: the shipped script plays the main road with a player's
// steps; the other cases read what the game shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "engine/log.h"
#include "app/live_events_seed.h"
#include "app/returning_island_fixture.h"
#include "app/shipped_script.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_info.h"
#include "events/leaderboard_controller.h"
#include "events/leaderboard_icons.h"
#include "sdk/core/tovi_behaviour.h"
#include "events/leaderboard_panels.h"
#include "events/mail_box.h"
#include "engine/skeleton_graphic.h"
#include "backend/backend_server.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "frame/popup/popup_gift.h"
#include "ui/popup/notify.h"

namespace isle::app {
namespace {

class LiveEvents : public testing::Test {
protected:
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("live-events-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Runtime> rt;

    void SetUp() override {
        std::filesystem::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data, {.level = 7}));
        ASSERT_TRUE(SeedLiveEvents(data));
    }
    void TearDown() override {
        rt.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    void Start() {
        rt.reset();
        rt = StartToIsland(data);
        ASSERT_FALSE(IslandLoadedLine().empty());
    }
    static events::LeaderboardController* Board() { return events::LeaderboardController::Self(); }
    void Gain(const std::string& scoreType, int base) {
        frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(frame::Message(
            frame::QenMessageType::OnEarnScoreRanking, scoreType, std::to_string(base), engine::Ref<engine::GameObject>()));
    }
    // The seeded ranking's scoring time put behind the server's now; its claim time stays ahead.
    void EndSeededEvent() {
        auto event = engine::ParseJsonText(LiveEventsSeed())["seasonEvents"][0];
        event["endTime"] = 639'028'224'000'000'000;  // 2026-01-01
        InProcessBackend(*rt)->Leaderboards().AddSeasonEvent(event.get<sdk::ToviLeaderboadSeason::EventRawData>());
    }
    // Plays 200 points into the running ranking and lets the delayed saver write them.
    void ScoreAndEnd() {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(StepUntil(*rt, [] { return Board() && Board()->GetLeaderBoardInstance("energyScore"); }, "the event", 10));
        Gain("energyScore", 600);
        rt->StepFor(35.0f);
        EndSeededEvent();
    }
    static frame::PopupGift* OpenGift() {
        auto* popup = frame::PopupGift::Instance();
        return popup && popup->IsOpen() ? popup : nullptr;
    }
    // Plays a few lines of the tap script to their end.
    std::string Play(const std::string& text, int seconds = 60) {
        std::string error;
        auto script = TapScript::Parse(text, error);
        EXPECT_NE(script, nullptr) << error;
        return script ? RunScriptToEnd(*rt, *script, seconds) : std::string();
    }
    // From the start-up queue's introduction through the tutorial to the ranks.
    static constexpr const char* OPEN_RANKS =
        "wait-object btnStartLeaderboard\nseconds 1\ntap btnStartLeaderboard\nwait-object btnCloseTut\ntap btnCloseTut\n"
        "wait-object UI/LeaderboardPanelER/popup/LeaderboardSeason/Rows/row0/txtName\n";
    static constexpr const char* VIEW = "UI/LeaderboardPanelER/popup/LeaderboardSeason";
    static events::LeaderboardSeasonPanelController* View() {
        return engine::Runtime::Current().FindObjectOfType<events::LeaderboardSeasonPanelController>(true);
    }
    // A strip's position read back through its layout carries float noise.
    static constexpr float GLIDE_EPSILON = 1e-5f;
    // Steps frames while `value` moves, until it stands at `target`: every value seen on the way.
    std::vector<float> Glide(const std::function<float()>& value, float target, float seconds) {
        std::vector<float> seen{value()};
        for (float t = 0; t < seconds && std::abs(seen.back() - target) > GLIDE_EPSILON; t += 1.0f / 60) {
            rt->Step(1.0f / 60);
            seen.push_back(value());
        }
        return seen;
    }
    static void ExpectEasedGlide(const std::vector<float>& seen, float target, int minFrames, int maxFrames) {
        ASSERT_FALSE(seen.empty());
        EXPECT_NEAR(seen.back(), target, GLIDE_EPSILON) << "it ends on the target";
        int between = 0;
        for (size_t i = 1; i < seen.size(); ++i) {
            EXPECT_GE((seen[i] - seen[i - 1]) * (target - seen.front()), -GLIDE_EPSILON) << "frame " << i << " turned back";
            between += std::abs(seen[i] - seen.front()) > GLIDE_EPSILON && std::abs(seen[i] - target) > GLIDE_EPSILON;
        }
        EXPECT_GE(between, minFrames) << "a glide, not a jump";
        EXPECT_LE(static_cast<int>(seen.size()), maxFrames);
        if (seen.size() > 4) {  // the cubic ease-out covers more ground early than late
            const size_t mid = seen.size() / 2;
            EXPECT_GT(std::abs(seen[mid] - seen.front()), std::abs(target - seen[mid]));
        }
    }
    static std::string TextOf(const std::string& path) {
        engine::GameObject* go = engine::Runtime::Current().FindGameObject(path);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
};

TEST_F(LiveEvents, TheShippedScriptShowsTheRanksAndClaimsTheGiftMailOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const int gems = data::DataWrapperItem::Gem(), coins = data::DataWrapperItem::Coin();
    auto script = ShippedScript("rank_and_claim_mail.tap");
    ASSERT_NE(script, nullptr);
    const std::string out = RunScriptToEnd(*rt, *script, 240);
    // The seeded board, best first; the player has no score yet, so their own row stands beyond it.
    EXPECT_NE(out.find("text UI/LeaderboardPanelER/popup/LeaderboardSeason/Rows/row0/txtRank \"1\""), std::string::npos) << out;
    EXPECT_NE(out.find("text UI/LeaderboardPanelER/popup/LeaderboardSeason/Rows/row0/txtName \"Marina\""), std::string::npos) << out;
    EXPECT_NE(out.find("text UI/LeaderboardPanelER/popup/LeaderboardSeason/Rows/row1/txtName \"Tobias\""), std::string::npos) << out;
    EXPECT_NE(out.find("text UI/LeaderboardPanelER/popup/LeaderboardSeason/playerInfo/txtRank \"200+\""), std::string::npos) << out;
    EXPECT_NE(out.find("text UI/UIPlay/panelBot/leaderboardIcons/LeaderboardIcon_energyScore/button/textTop \"200+\""), std::string::npos) << out;
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + SEEDED_GIFT_GEMS);
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins + SEEDED_GIFT_COINS);
    EXPECT_FALSE(frame::PlayerPrefController::FirstShowLeaderboard()) << "the introduction was shown";
    EXPECT_TRUE(events::DataWrapperLeaderBoard::GetHasShowTut("energyScore"));

    // After a restart the server remembers the claim: the gift shows used, and nothing more is paid.
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* panel = events::MailBoxPanel::Instance();
    ASSERT_NE(panel, nullptr);
    auto* mailbox = events::MailBoxController::Current();
    ASSERT_NE(mailbox, nullptr);
    mailbox->ShowMailBox();
    ASSERT_TRUE(StepUntil(*rt, [&] { return panel->GetMailItem(SEEDED_GIFT_MAIL) != nullptr; }, "the mail list", 10));
    EXPECT_TRUE(panel->GetMailItem(SEEDED_GIFT_MAIL)->Data->used);
    EXPECT_FALSE(panel->GetMailItem(SEEDED_NOTE_MAIL)->Data->read) << "the note was never opened";
}

// Points from the bus as the minerals, the order board and the sky trader send them, uploaded whole
// after every gain: the board shows the player's total once it is back.
TEST_F(LiveEvents, EnergySpentScoresAThirdAndTheBoardRanksTheUploadedTotal) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return Board() && Board()->GetLeaderBoardInstance("energyScore"); }, "the event", 10));
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    const struct {
        int base, points;
    } gains[] = {{2, 0}, {3, 1}, {100, 33}, {600, 200}};
    int total = 0;
    for (const auto& g : gains) {
        bus->SendMessage(frame::Message(frame::QenMessageType::OnEarnScoreRanking, "energyScore", std::to_string(g.base),
                                        engine::Ref<engine::GameObject>()));
        total += g.points;
        EXPECT_EQ(events::DataWrapperLeaderBoard::GetEventState("energyScore")->score, total) << "base " << g.base;
    }
    rt->StepFor(1.0f);
    const events::LeaderboardData* shown = nullptr;
    Board()->GetLeaderboardData("energyScore", [&](const events::LeaderboardData* d) { shown = d; });
    ASSERT_TRUE(StepUntil(*rt, [&] { return shown != nullptr; }, "the board", 10));
    EXPECT_TRUE(shown->hasUserInList);
    EXPECT_EQ(shown->top, 3) << "234 points rank between 450 and 120";
    EXPECT_EQ(shown->score, 234);
}

// A finished ranking pays its place (3rd of 4: "ss_001,50") and the milestone reached (200 points: 20
// energy) in the reward popup at the next start. A stop with the popup open pays nothing; the start after
// it shows the page again, and its claim pays once, removes the saved event and claims it on the server.
TEST_F(LiveEvents, AFinishedRankingPaysItsPlaceAndMilestoneOnceAcrossAStopWithThePopupOpen) {
    ASSERT_NO_FATAL_FAILURE(ScoreAndEnd());
    const std::vector<frame::GiftReward> page = {{"ss_001", 50}, {"ss_000", 20}};
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return OpenGift() != nullptr; }, "the ranking's reward page", 20));
    EXPECT_EQ(OpenGift()->rewards(), page);
    const int gems = data::DataWrapperItem::Gem();
    rt.reset();  // stopped before the claim

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems) << "nothing was paid by the stop";
    ASSERT_NE(events::DataWrapperLeaderBoard::GetEventState("energyScore"), nullptr);
    std::string error;
    auto claim = TapScript::Parse("wait-object PopupGift\nseconds 3\ntap PopupGift\nseconds 3\n", error);
    ASSERT_NE(claim, nullptr) << error;
    RunScriptToEnd(*rt, *claim, 60);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 50);
    EXPECT_EQ(events::DataWrapperLeaderBoard::GetEventState("energyScore"), nullptr);
    rt->StepFor(1.0f);
    EXPECT_EQ(InProcessBackend(*rt)->RequestCount(std::string("/api/leaderboardseason/claim/") + SEEDED_EVENT_ID), 1u);

    ASSERT_NO_FATAL_FAILURE(Start());
    rt->StepFor(5.0f);
    EXPECT_EQ(OpenGift(), nullptr);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 50) << "paid once";
    EXPECT_EQ(InProcessBackend(*rt)->RequestCount("/api/leaderboardseason/finishes"), 0u) << "no saved event: no request";
}

// An event that ended with no points is never completed: no page, no routine, and its saved state stays
// as it was.
TEST_F(LiveEvents, AnEventEndedWithNoPointsIsNeverCompleted) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return Board() && Board()->GetLeaderBoardInstance("energyScore"); }, "the event", 10));
    rt->StepFor(35.0f);
    EndSeededEvent();
    ASSERT_NO_FATAL_FAILURE(Start());
    rt->StepFor(5.0f);
    EXPECT_EQ(OpenGift(), nullptr);
    EXPECT_FALSE(Board()->CompleteEvent("energyScore"));
    const data::EventState* state = events::DataWrapperLeaderBoard::GetEventState("energyScore");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->score, 0);
}

// While the start-up queue's routine for the finished event runs, or its page waits, a second routine
// (the icon's countdown, another check) starts nothing: one page, paid once.
TEST_F(LiveEvents, TwoCompletionRoutinesAtOnceShowOnePage) {
    ASSERT_NO_FATAL_FAILURE(ScoreAndEnd());
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return Board()->RoutineRunning("energyScore"); }, "the queue's routine", 10));
    EXPECT_FALSE(Board()->CheckCompleteEvent());
    ASSERT_TRUE(StepUntil(*rt, [] { return OpenGift() != nullptr; }, "the reward page", 20));
    EXPECT_FALSE(Board()->CompleteEvent("energyScore")) << "none while its page waits";
    const int gems = data::DataWrapperItem::Gem();
    std::string error;
    auto claim = TapScript::Parse("seconds 3\ntap PopupGift\nseconds 5\n", error);
    ASSERT_NE(claim, nullptr) << error;
    RunScriptToEnd(*rt, *claim, 60);
    EXPECT_EQ(OpenGift(), nullptr) << "no second page";
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 50);
}

// The saved state follows the server: the same event continues with the server's higher total, and a new
// event of the score type replaces it at 0 without paying the old one.
TEST_F(LiveEvents, TheSameEventTakesTheServersHigherTotalAndANewOneReplacesIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return Board() && Board()->GetLeaderBoardInstance("energyScore"); }, "the event", 10));
    Gain("energyScore", 30);
    rt->StepFor(35.0f);
    auto* core = sdk::ToviBehaviour::GetInstance();
    ASSERT_TRUE(core && core->UserId);
    InProcessBackend(*rt)->Leaderboards().PutSeasonScores(SEEDED_EVENT_ID, {{*core->UserId, 777}}, 639'028'224'000'000'000);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] {
        auto* i = Board() ? Board()->GetLeaderBoardInstance("energyScore") : nullptr;
        return i && i->leaderboardData;
    }, "the board", 10));
    EXPECT_EQ(events::DataWrapperLeaderBoard::GetEventState("energyScore")->score, 777);

    auto next = engine::ParseJsonText(LiveEventsSeed())["seasonEvents"][0];
    next["id"] = "energy_week_2";
    InProcessBackend(*rt)->Leaderboards().AddSeasonEvent(next.get<sdk::ToviLeaderboadSeason::EventRawData>());
    EndSeededEvent();
    rt->StepFor(35.0f);
    const int gems = data::DataWrapperItem::Gem();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return Board() && Board()->GetLeaderBoardInstance("energyScore"); }, "the new event", 10));
    rt->StepFor(5.0f);
    const data::EventState* state = events::DataWrapperLeaderBoard::GetEventState("energyScore");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->id, "energy_week_2");
    EXPECT_EQ(state->score, 0);
    EXPECT_EQ(OpenGift(), nullptr) << "the replaced event pays nothing";
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems);
}

// Below level 7 nothing is fetched; the level-up to 7 starts the events and their HUD icons at once, and
// a later level-up fetches nothing more.
TEST_F(LiveEvents, TheLevelUpToSevenStartsTheEventsAndTheirIconsAndEightDoesNothing) {
    std::filesystem::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data, {.level = 6}));
    ASSERT_TRUE(SeedLiveEvents(data));
    ASSERT_NO_FATAL_FAILURE(Start());
    rt->StepFor(2.0f);
    EXPECT_EQ(InProcessBackend(*rt)->RequestCount("/api/leaderboardseason/events"), 0u);
    auto levelUp = [&](int level) {
        data::DataWrapperInfo::SetLevel(level);
        frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(frame::Message(frame::QenMessageType::OnLevelUp));
        rt->StepFor(2.0f);
    };
    levelUp(7);
    EXPECT_NE(Board()->GetLeaderBoardInstance("energyScore"), nullptr);
    ASSERT_TRUE(StepUntil(*rt, [] {
        auto* icon = events::LeaderBoardIconController::GetIconByScoreType("energyScore");
        return icon && icon->button && icon->button->activeInHierarchy();
    }, "the icon", 10));
    levelUp(8);
    EXPECT_EQ(InProcessBackend(*rt)->RequestCount("/api/leaderboardseason/events"), 1u);
}

// The introduction opens once per new event and its close is ignored until the start; the tutorial's
// texts come at 0, 0.2 and 0.4 s and its close at 0.8 s; the next opening goes straight to the ranks.
TEST_F(LiveEvents, TheIntroductionWaitsForItsStartAndTheTutorialRevealsItselfInSteps) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* panel = engine::Runtime::Current().FindObjectOfType<events::LeaderboardEventPanel>(true);
    ASSERT_TRUE(StepUntil(*rt, [&] {
        panel = engine::Runtime::Current().FindObjectOfType<events::LeaderboardEventPanel>(true);
        return panel && panel->popupStart && panel->popupStart->activeInHierarchy();
    }, "the introduction from the start-up queue", 10));
    EXPECT_FALSE(frame::PlayerPrefController::FirstShowLeaderboard());
    panel->OnClickClose();
    rt->StepFor(1.0f);
    EXPECT_TRUE(panel->popupStart->activeInHierarchy()) << "closing is ignored on the introduction";
    panel->OnClickStart();
    ASSERT_TRUE(StepUntil(*rt, [&] { return panel->tutPanel->activeInHierarchy(); }, "the tutorial", 2));
    const auto shown = [](const engine::Ref<engine::GameObject>& g) { return g->activeSelf(); };
    EXPECT_TRUE(shown(panel->text2));
    EXPECT_FALSE(shown(panel->text3));
    rt->StepFor(0.25f);
    EXPECT_TRUE(shown(panel->text3));
    EXPECT_FALSE(shown(panel->text4));
    rt->StepFor(0.2f);
    EXPECT_TRUE(shown(panel->text4));
    EXPECT_FALSE(shown(panel->closeTut));
    rt->StepFor(0.4f);
    EXPECT_TRUE(shown(panel->closeTut));
    // The tutorial's hand plays under it, and one copy only when the tutorial button shows it again.
    const auto hands = [&] {
        int n = 0;
        for (const auto& child : panel->tutPanel->children()) n += child->name.rfind("animTut", 0) == 0;
        return n;
    };
    ASSERT_TRUE(panel->animTut);
    EXPECT_EQ(panel->animTut->parent(), panel->tutPanel.get());
    EXPECT_EQ(panel->animTut->transform().localPosition, events::LeaderboardEventPanel::ANIM_TUT_AT);
    auto* hand = panel->animTut->GetComponent<engine::SkeletonGraphic>();
    ASSERT_TRUE(hand && hand->GetCurrent(0));
    EXPECT_EQ(hand->GetCurrent(0)->animation, "hand");
    EXPECT_TRUE(hand->GetCurrent(0)->loop);
    panel->CloseTut();
    rt->StepFor(0.1f);
    EXPECT_EQ(hands(), 0) << "closing the tutorial takes its hand away";
    panel->OnClickTut();
    rt->StepFor(0.1f);
    panel->OnClickTut();
    rt->StepFor(0.1f);
    EXPECT_EQ(hands(), 1);
    rt->StepFor(1.0f);
    panel->CloseTut();
    panel->OnClickClose();
    rt->StepFor(1.0f);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    panel->Show("energyScore");
    rt->StepFor(1.0f);
    EXPECT_TRUE(panel->popup->activeInHierarchy()) << "the ranks at once";
    EXPECT_FALSE(panel->tutPanel->activeInHierarchy());
}

// The HUD icon counts down to the event's end: days and hours above a day, hours and minutes below.
TEST_F(LiveEvents, TheIconsCountdownShowsDaysAndHoursOrHoursAndMinutes) {
    const struct {
        int64_t seconds;  // left at the start, a margin above the label's lower edge
        const char* label;
    } cases[] = {{90'000 + 30, "1d 01h"}, {3'700 + 15, "01h 01m"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        rt.reset();
        std::filesystem::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data, {.level = 7}));
        auto seed = engine::ParseJsonText(LiveEventsSeed());
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        seed["seasonEvents"][0]["endTime"] = (now + c.seconds) * 10'000'000 + 621'355'968'000'000'000;
        ASSERT_TRUE(SeedLiveEvents(data, seed.dump()));
        ASSERT_NO_FATAL_FAILURE(Start());
        events::LeaderboardIcon* icon = nullptr;
        ASSERT_TRUE(StepUntil(*rt, [&] {
            icon = events::LeaderBoardIconController::GetIconByScoreType("energyScore");
            return icon && icon->textCountDown && !icon->textCountDown->text.empty();
        }, "the icon's countdown", 10));
        EXPECT_EQ(icon->textCountDown->text, c.label);
    }
}

// The milestone strip eases to the box that matters: the reached, unclaimed first box at first, then,
// once it is claimed, the next to reach (a third along of 0..1 per box step), over one second of game
// time. The arrows show where more of the strip lies, and boxes outside the visible part fade away.
TEST_F(LiveEvents, TheMilestoneStripEasesToTheBoxThatMattersAndItsArrowsFollowIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return Board() && Board()->GetLeaderBoardInstance("energyScore"); }, "the event", 10));
    Gain("energyScore", 750);  // 250 points: milestone 0 (200) reached, 1 (500) not
    Play(std::string(OPEN_RANKS) + "seconds 2\n");
    auto* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->myScore, 250);
    auto strip = [&] { return view->scrollRectRewards->horizontalNormalizedPosition(); };
    auto alpha = [&](int box) { return view->boxRewards[box]->GetComponent<engine::Image>()->color.a; };
    EXPECT_FLOAT_EQ(strip(), 0.0f) << "the first box is reached and unclaimed";
    EXPECT_FALSE(view->leftArrowButton->activeSelf());
    EXPECT_TRUE(view->rightArrowButton->activeSelf());
    EXPECT_EQ(alpha(2), 0.0f) << "the last box lies beyond the visible part";
    EXPECT_LT(alpha(1), 1.0f) << "the middle box stands in the right edge's fade";

    Play(std::string("tap ") + VIEW + "/rightArrowButton\nseconds 1\n");
    EXPECT_NEAR(strip(), 0.2f, 1e-4f);
    EXPECT_TRUE(view->leftArrowButton->activeSelf());
    EXPECT_TRUE(view->rightArrowButton->activeSelf());
    EXPECT_EQ(alpha(1), 1.0f);
    Play(std::string("tap ") + VIEW + "/leftArrowButton\nseconds 1\n");
    EXPECT_FLOAT_EQ(strip(), 0.0f);
    EXPECT_FALSE(view->leftArrowButton->activeSelf());

    const int energy = data::DataWrapperItem::Energy();
    Play(std::string("tap ") + VIEW + "/Milestones/content/milestoneBox0\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 2\n"
         "tap btnCloseLeaderboard\nseconds 1\ntap UI/UIPlay/panelBot/leaderboardIcons/LeaderboardIcon_energyScore/button\n");
    EXPECT_EQ(data::DataWrapperItem::Energy(), energy + 20) << "the first box's reward";
    ASSERT_TRUE(StepUntil(*rt, [&] { return strip() > 1e-3f; }, "the strip's move", 10));
    const std::vector<float> seen = Glide(strip, 0.5f, 3);
    // One second at 60 frames, the first of them already on its way.
    ExpectEasedGlide(seen, 0.5f, 50, 64);
    EXPECT_TRUE(view->leftArrowButton->activeSelf());
    EXPECT_TRUE(view->rightArrowButton->activeSelf());
    EXPECT_FALSE(view->boxRewards[0]->activeSelf()) << "a claimed box is put away";
}

// A long board with the player fourth: the list eases to the player's row in a second; a finger drags
// the list on, and a copy of the player's row stays pinned at the top edge while the row is out of view.
TEST_F(LiveEvents, TheListGlidesToThePlayersRowAndDraggingItAwayPinsTheRowAtTheEdge) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return Board() && Board()->GetLeaderBoardInstance("energyScore"); }, "the event", 10));
    std::vector<std::pair<std::string, int64_t>> others;
    for (int i = 0; i < 30; ++i) others.emplace_back("player_" + std::to_string(i), 3000 - 10 * i);
    InProcessBackend(*rt)->Leaderboards().PutSeasonScores(SEEDED_EVENT_ID, others, 639'028'224'000'000'000);
    Gain("energyScore", 8925);  // 2,975 points: after 3,000, 2,990 and 2,980
    Play(OPEN_RANKS);
    auto* view = View();
    ASSERT_NE(view, nullptr);
    auto* scroller = view->scroller.get();
    ASSERT_NE(scroller, nullptr);
    ASSERT_TRUE(StepUntil(*rt, [&] { return view->MyCell == 4; }, "the player's place", 10));
    const std::vector<float> seen = Glide([&] { return scroller->position(); }, 3.0f, 3);
    ExpectEasedGlide(seen, 3.0f, 40, 64);
    rt->StepFor(0.5f);
    EXPECT_EQ(TextOf(std::string(VIEW) + "/Rows/row0/txtRank"), "4");
    EXPECT_TRUE(engine::Runtime::Current().FindGameObject(std::string(VIEW) + "/Rows/row0/bgPlayer")->activeSelf());
    engine::GameObject* up = scroller->keepCellUp.get();
    engine::GameObject* down = scroller->keepCellDown.get();
    ASSERT_TRUE(up && down);
    EXPECT_FALSE(up->activeSelf());
    EXPECT_FALSE(down->activeSelf());

    Play(std::string("drag ") + VIEW + "/Rows +0,100 +0,200 +0,300 +0,100\nseconds 1\n");
    EXPECT_GT(scroller->position(), 4.0f) << "dragged on to later rows";
    EXPECT_EQ(scroller->position(), std::round(scroller->position())) << "a released drag settles on a row";
    EXPECT_TRUE(up->activeSelf());
    EXPECT_FALSE(down->activeSelf());
    EXPECT_EQ(TextOf(std::string(VIEW) + "/Rows/keepCellUp/txtRank"), "4");
    EXPECT_EQ(TextOf(std::string(VIEW) + "/Rows/keepCellUp/txtName"), TextOf(std::string(VIEW) + "/playerInfo/txtName"));
    EXPECT_NE(TextOf(std::string(VIEW) + "/Rows/row0/txtRank"), "4");

    Play(std::string("drag ") + VIEW + "/Rows +0,-400 +0,-400 +0,-400 +0,-400\nseconds 1\n");
    EXPECT_EQ(scroller->position(), 0.0f);
    EXPECT_FALSE(up->activeSelf()) << "the row is back in view";
    EXPECT_EQ(TextOf(std::string(VIEW) + "/Rows/row0/txtRank"), "1");
}

// Beyond the board's hundred rows the player's row, "200+", stays pinned at the bottom edge wherever the
// list is dragged.
TEST_F(LiveEvents, BeyondTheBoardsRowsThePlayersRowStaysPinnedAtTheBottom) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return Board() && Board()->GetLeaderBoardInstance("energyScore"); }, "the event", 10));
    std::vector<std::pair<std::string, int64_t>> others;
    for (int i = 0; i < 110; ++i) others.emplace_back("player_" + std::to_string(i), 10'000 - 10 * i);
    InProcessBackend(*rt)->Leaderboards().PutSeasonScores(SEEDED_EVENT_ID, others, 639'028'224'000'000'000);
    Gain("energyScore", 9);
    Play(std::string(OPEN_RANKS) + "seconds 2\n");
    auto* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->MyCell, events::LeaderboardSeasonPanelController::OUTSIDE_CELL);
    engine::GameObject* down = view->scroller->keepCellDown.get();
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(down->activeSelf());
    EXPECT_EQ(TextOf(std::string(VIEW) + "/Rows/keepCellDown/txtRank"), "200+");
    std::string far = std::string("drag ") + VIEW + "/Rows";
    for (int i = 0; i < 12; ++i) far += " +0,300";
    Play(far + "\nseconds 1\n");
    EXPECT_GT(view->scroller->position(), 20.0f);
    EXPECT_TRUE(down->activeSelf());
    EXPECT_FALSE(view->scroller->keepCellUp->activeSelf());
}

// An upload the server refuses is not retried: the next gain sends the whole total, so the board
// catches up with every point.
TEST_F(LiveEvents, ALostUploadIsRepairedByTheNextGain) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return Board() && Board()->GetLeaderBoardInstance("energyScore"); }, "the event", 10));
    const char* update = "/api/leaderboardseason/update";
    InProcessBackend(*rt)->AddFault({.path = update, .status = 500, .message = "down", .body = std::nullopt, .times = 1});
    Gain("energyScore", 300);
    ASSERT_TRUE(StepUntil(*rt, [&] { return InProcessBackend(*rt)->RequestCount(update) == 1; }, "the lost upload", 10));
    rt->StepFor(1.0f);
    auto board = [&] {
        const events::LeaderboardData* shown = nullptr;
        Board()->GetLeaderboardData("energyScore", [&](const events::LeaderboardData* d) { shown = d; });
        EXPECT_TRUE(StepUntil(*rt, [&] { return shown != nullptr; }, "the board", 10));
        return shown;
    };
    const events::LeaderboardData* lost = board();
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(lost->hasUserInList) << "the server never got the 100 points";
    Gain("energyScore", 3);
    ASSERT_TRUE(StepUntil(*rt, [&] { return InProcessBackend(*rt)->RequestCount(update) == 2; }, "the next upload", 10));
    rt->StepFor(1.0f);
    const events::LeaderboardData* repaired = board();
    ASSERT_NE(repaired, nullptr);
    EXPECT_TRUE(repaired->hasUserInList);
    EXPECT_EQ(repaired->score, 101);
}

// A finished event that ranks the player beyond the list (rank -1) pays the consolation of 5 energy and
// the reached milestone, whatever reward text the answer carries. The icon's countdown ends the event.
TEST_F(LiveEvents, AFinishBeyondTheListPaysFiveEnergyAndTheReachedMilestone) {
    std::filesystem::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data, {.level = 7}));
    auto seed = engine::ParseJsonText(LiveEventsSeed());
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    seed["seasonEvents"][0]["endTime"] = (now + 90) * 10'000'000 + 621'355'968'000'000'000;
    ASSERT_TRUE(SeedLiveEvents(data, seed.dump()));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(*rt, [] { return Board() && Board()->GetLeaderBoardInstance("energyScore"); }, "the event", 10));
    Gain("energyScore", 600);  // 200 points: the first milestone
    const nlohmann::json finished = nlohmann::json::array(
        {{{"id", SEEDED_EVENT_ID}, {"rank", -1}, {"reward", "ss_001,100"}, {"topPlayerDatas", nlohmann::json::array()}}});
    InProcessBackend(*rt)->AddFault({.path = "/api/leaderboardseason/finishes", .status = 0, .message = "", .body = finished.dump()});
    ASSERT_TRUE(StepUntil(*rt, [] { return OpenGift() != nullptr; }, "the reward page after the countdown", 150));
    const std::vector<frame::GiftReward> page = {{"ss_000", 5}, {"ss_000", 20}};
    EXPECT_EQ(OpenGift()->rewards(), page) << "the consolation, not the answer's reward text";
    const int energy = data::DataWrapperItem::Energy(), gems = data::DataWrapperItem::Gem();
    Play("seconds 3\ntap PopupGift\nseconds 3\n");
    EXPECT_EQ(data::DataWrapperItem::Energy(), energy + 25);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems);
}

// ---- the mailbox over loopback ----

class Mailbox : public LiveEvents {
protected:
    static std::string Mail(const std::string& id, int type, const nlohmann::json& items, const nlohmann::json& amounts) {
        nlohmann::json mail = {{"id", id}, {"title", id}, {"body", "body of " + id}, {"type", type}, {"createdAt", 639'028'224'000'000'000}};
        if (!items.is_null()) mail["reward"] = nlohmann::json{{"items", items}, {"amounts", amounts}}.dump();
        return mail.dump();
    }
    void SeedMails(const std::vector<std::string>& mails, int level = 7) {
        std::filesystem::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data, {.level = level}));
        std::string list;
        for (const auto& m : mails) list += (list.empty() ? "" : ",") + m;
        ASSERT_TRUE(SeedLiveEvents(data, "{\"mails\": [" + list + "]}"));
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    events::MailBoxPanel* Open() {
        auto* mailbox = events::MailBoxController::Current();
        EXPECT_NE(mailbox, nullptr);
        if (!mailbox) return nullptr;
        mailbox->ShowMailBox();
        auto* panel = events::MailBoxPanel::Instance();
        StepUntil(*rt, [&] { return panel && panel->IsOpen() && server()->RequestCount("/api/mail/all") > 0; }, "the mail list", 10);
        rt->StepFor(1.0f);
        return panel;
    }
    backend::BackendServer* server() { return InProcessBackend(*rt); }
    size_t Sent(const std::string& what, const std::string& id) { return server()->RequestCount("/api/mail/" + what + "/" + id); }
    void ClaimGifts(int pages) {
        std::string text;
        for (int i = 0; i < pages; ++i) text += "wait-object PopupGift\nseconds 3\ntap PopupGift\nseconds 3\n";
        std::string error;
        auto script = TapScript::Parse(text, error);
        ASSERT_NE(script, nullptr) << error;
        RunScriptToEnd(*rt, *script, 30 * pages);
    }
};

// Claim all starts one claim per unused reward mail, a second tap while they are out sends nothing more,
// and each mail's list is granted once through the reward popup's queue; what no item table knows, a
// missing or non-positive amount is dropped, and an amount is capped at 999,999.
TEST_F(Mailbox, ClaimAllGrantsEachRewardMailOnceAndDropsWhatNoItemKnows) {
    ASSERT_NO_FATAL_FAILURE(SeedMails({Mail("g1", 2, {"ss_001"}, {1}), Mail("g2", 2, {"ss_001", "ss_003"}, {2, 20}),
                                       Mail("g3", 2, {"ss_001", "nope_x", "ss_003", "ss_000"}, {4, 5, 0}),
                                       Mail("g4", 2, {"ss_003"}, {5'000'000}), Mail("note", 1, nullptr, nullptr)}));
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(events::GetRewardData(panel->GetMailItem("g3")->Data->reward).size(), 1u);
    const int gems = data::DataWrapperItem::Gem(), coins = data::DataWrapperItem::Coin();
    panel->ClaimAll();
    panel->ClaimAll();  // a double tap
    ASSERT_NO_FATAL_FAILURE(ClaimGifts(4));
    for (const char* id : {"g1", "g2", "g3", "g4"}) EXPECT_EQ(Sent("use", id), 1u) << id;
    EXPECT_EQ(Sent("use", "note"), 0u);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 1 + 2 + 4);
    EXPECT_EQ(events::GetRewardData(panel->GetMailItem("g4")->Data->reward)[0].countValue, events::MAX_MAIL_AMOUNT);
    EXPECT_GT(data::DataWrapperItem::Coin(), coins + 20);
    panel->ClaimAll();
    rt->StepFor(2.0f);
    EXPECT_EQ(Sent("use", "g1"), 1u) << "a used mail is not claimed again";
}

// Opening a plain mail the first time sends read and use, which the server takes without an error line;
// opening it again sends nothing. After a restart the server lists it used, so delete read removes it (the
// only used mail) and, with the gift unopened, sends only its id.
TEST_F(Mailbox, APlainMailIsReadAndUsedOnceAndDeleteReadTakesOnlyUsedMailAfterARestart) {
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(SeedMails({Mail("note", 1, nullptr, nullptr), Mail("gift", 2, {"ss_001"}, {3})}));
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->panelEmpty->activeSelf());
    EXPECT_TRUE(panel->panelEmptyContent->activeSelf()) << "no mail chosen yet";
    for (int i = 0; i < 2; ++i) {
        panel->GetMailItem("note")->OnClick();
        rt->StepFor(1.0f);
    }
    EXPECT_EQ(Sent("read", "note"), 1u);
    EXPECT_EQ(Sent("use", "note"), 1u);
    EXPECT_FALSE(panel->buttonSubmitPanel->activeSelf()) << "a plain mail has no action";
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    ASSERT_NO_FATAL_FAILURE(Start());
    panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetMailItem("note"), nullptr);
    EXPECT_TRUE(panel->GetMailItem("note")->Data->used) << "the server's list says used";
    panel->GetMailItem("gift")->OnClick();
    rt->StepFor(1.0f);
    EXPECT_TRUE(panel->buttonSubmitPanel->activeSelf());
    EXPECT_EQ(panel->rewardText->text, frame::GameUtils::GetTranslateText("txt_mail_reward_2"));
    panel->DeleteRead();
    rt->StepFor(1.0f);
    EXPECT_EQ(panel->GetMailItem("note"), nullptr);
    EXPECT_NE(panel->GetMailItem("gift"), nullptr);
}

// A question sent with an empty answer does not reach the server; a claimed gift opened again shows its
// reward under the used label and no action button.
TEST_F(Mailbox, AnEmptyAnswerSendsNothingAndAClaimedGiftShowsTheUsedLabel) {
    ASSERT_NO_FATAL_FAILURE(SeedMails({Mail("quiz", 4, nullptr, nullptr), Mail("gift", 2, {"ss_001"}, {3})}));
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    panel->GetMailItem("quiz")->OnClick();
    rt->StepFor(1.0f);
    EXPECT_TRUE(panel->inputPanel->activeSelf());
    panel->OnClickAction();
    rt->StepFor(1.0f);
    EXPECT_EQ(Sent("processInput", "quiz"), 0u);
    panel->inputText->SetText("blue");
    panel->OnClickAction();
    rt->StepFor(1.0f);
    EXPECT_EQ(Sent("processInput", "quiz"), 1u) << "an answer goes out";

    panel->GetMailItem("gift")->OnClick();
    rt->StepFor(1.0f);
    panel->OnClickAction();
    ASSERT_NO_FATAL_FAILURE(ClaimGifts(1));
    panel->Close();
    rt->StepFor(1.0f);
    panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetMailItem("gift"), nullptr);
    EXPECT_TRUE(panel->GetMailItem("gift")->Data->used) << "the server's list says used";
    panel->GetMailItem("gift")->OnClick();
    rt->StepFor(1.0f);
    EXPECT_EQ(panel->rewardText->text, frame::GameUtils::GetTranslateText("txt_mail_reward"));
    EXPECT_TRUE(panel->rewardPanel->activeSelf());
    EXPECT_FALSE(panel->buttonSubmitPanel->activeSelf());
}

// With no mail the empty view shows and the detail placeholder hides; below the unlock level the button
// is grey, and a tap shows "Not unlocked" without asking the server.
TEST_F(Mailbox, NoMailShowsTheEmptyViewAndALockedMailboxAsksNothing) {
    ASSERT_NO_FATAL_FAILURE(SeedMails({}));
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->panelEmpty->activeSelf());
    EXPECT_FALSE(panel->panelEmptyContent->activeSelf());
    EXPECT_FALSE(events::MailBoxController::Current()->HasNotification());

    ASSERT_NO_FATAL_FAILURE(SeedMails({Mail("gift", 2, {"ss_001"}, {3})}, events::MailBoxController::LEVEL_UNLOCK_MAILBOX - 1));
    auto* mailbox = events::MailBoxController::Current();
    ASSERT_NE(mailbox, nullptr);
    rt->StepFor(2.0f);
    EXPECT_EQ(mailbox->mailboxIcon->materialKey, mailbox->grayMat);
    mailbox->ShowMailBox();
    rt->StepFor(0.5f);
    auto* toast = ui::Notify::Instance();
    ASSERT_TRUE(toast && toast->IsOpen() && toast->conten);
    EXPECT_EQ(toast->conten->text, frame::GameUtils::GetTranslateText("Not unlocked"));
    EXPECT_EQ(server()->RequestCount("/api/mail/all"), 0u);
    EXPECT_EQ(server()->RequestCount("/api/mail/count/all"), 0u);
}

}  // namespace
}  // namespace isle::app
