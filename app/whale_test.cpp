// The whale off the home island and its random-visit panel in the started game: the road a player taps
// (rescue, the tutorial's visit of the default friend, home, a random visit), and the whale's and the
// panel's rules on saves made for each case, with isle-cloud in the game's process.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/collider.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "objects/widgets/arrow_find.h"
#include "quests/quest_links.h"
#include "social/follow_controller.h"
#include "social/player_lookup.h"
#include "social/random_visit/visit_random_friend_ui.h"
#include "social/visitor_mode.h"
#include "social/whale/whale_controller.h"
#include "ui/economy/resource_missing_single.h"
#include "ui/hud/hud_seams.h"
#include "ui/popup/notify.h"
#include "world/camera_controller.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;
using frame::PlayerPrefController;
using social::VisitRandomFriendUI;
using social::WhaleController;

constexpr int64_t DAY_MS = 86'400'000;

// Fixture for the cases below: a save is written into the data folder, Start runs a game on it,
// and a test may repeat the pair for another case. The save has to be written before Start, which
// only opens what the folder holds.
struct WhaleGame : ::testing::Test {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder.
    fs::path data = fs::temp_directory_path() / ("isle-whale-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<engine::Runtime> rt;
    // Set once in SetUp; Start counts its days from here, so two starts with the same `days` get
    // the same instant however long the test has been running.
    int64_t startMs = 0;

    void SetUp() override {
        fs::remove_all(data);
        startMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                      .count();
    }
    void TearDown() override {
        // rt is null when a test stopped before Start. The runtime is destroyed before its folder
        // is deleted, and the error_code overload keeps a failed removal from throwing out of the
        // teardown.
        if (rt) rt->StepFor(0.5f);
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }

    // The whale waits stranded (one net unless `nets` says otherwise), or is rescued already.
    void Save(int nets = 1, bool rescued = false, int gems = 0) {
        // The ready save's own items are dropped, so the nets and gems listed are the arguments'
        // alone, and a zero adds no entry. Save(0, true, 7) lists 7 gems and no net, with the
        // rescue quest already done.
        ReturningSaveOptions options = WhaleReadySave();
        options.items.clear();
        if (nets > 0) options.items.emplace_back("t_91", nets);
        if (gems > 0) options.items.emplace_back("ss_001", gems);
        if (rescued) options.questsDone.push_back("q_0_whalesave");
        ASSERT_TRUE(MakeReturningSave(data, options));
    }
    // The game on the save, `days` after the first start's day; `prefs` sees the store first.
    void Start(int days = 0, const std::function<void(engine::Runtime&)>& prefs = {}) {
        // The old game is closed before the next one opens the same folder; assigning the new
        // runtime directly would leave both alive while the new one starts.
        rt.reset();
        // With days = 2 this is startMs + 172,800,000. The clock handed over keeps its own copy
        // and returns that one instant at every call.
        const int64_t at = startMs + days * DAY_MS;
        rt = StartToIsland(data, prefs, [at] { return at; });
        // Whale() can be null while the scene is being built, so it is tested before its flag is
        // read. Tests may use Whale() freely once this has passed.
        ASSERT_TRUE(StepUntil(*rt, [] { return Whale() && Whale()->isInitialized; }, "the whale's set-up", 10));
    }
    // The owner's visits left, counted today: the day's reset leaves them as they are.
    std::function<void(engine::Runtime&)> VisitsLeft(int n) {
        // Integer division gives whole days since the Unix epoch. It is reckoned from startMs, so
        // it is the day of a start with days = 0; for a later start the stored day would lie in
        // the past.
        const int today = int(startMs / 1000 / WhaleController::SECONDS_PER_DAY);
        return [n, today](engine::Runtime& r) {
            r.prefs().SetInt(PlayerPrefController::OriginalUserWhaleVisitCount_KEY, n);
            r.prefs().SetInt(PlayerPrefController::OriginalUserWhaleLastResetDay_KEY, today);
        };
    }
    static WhaleController* Whale() { return WhaleController::Find(); }
    // The object that carries the skeleton. Tests read its active flag to tell whether the whale
    // itself is to be seen, apart from its rescue bubble.
    static engine::GameObject* Body() { return &Whale()->skeletonAnimation->gameObject(); }
    static std::string Playing() {
        // Track 0 may have nothing on it; the empty name then fails a comparison instead of a null
        // being followed.
        auto* current = Whale()->skeletonAnimation->GetCurrent(0);
        return current ? current->animation : "";
    }
    // Reckoned from TimeManager's time, where VisitsLeft reckons from the fixture's startMs.
    static int Today() { return int(frame::TimeManager::UnixTimeNow() / WhaleController::SECONDS_PER_DAY); }
    static int Visits() { return PlayerPrefController::OriginalUserWhaleVisitCount(); }
    static int SaveCounter() {
        return data::DataWrapperQuest::GetAchievement(data::AchievementType::OnSaveWhale, "whale_save")->count;
    }
    static VisitRandomFriendUI& Panel() { return *VisitRandomFriendUI::Instance(); }
    static std::string LastToast() {
        auto* toast = ui::Notify::Instance();
        // Gives the text the toast holds without asking whether it is still on screen; the result
        // is empty when there is no toast or no label.
        return toast && toast->conten ? toast->conten->text : "";
    }
    static void SendVisitCount(int n) {
        // This only announces a count. The stored one is a separate value, which the callers set
        // to the same number first.
        frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(
            frame::Message(frame::QenMessageType::OnWhaleVisitCountChanged, n));
    }
    // The comma operator runs the frames and then yields true, whatever StepFor returns.
    bool Frames(float seconds) { return rt->StepFor(seconds), true; }
};

// ---- the road ------------------------------------------------------------------------------------

TEST(WhaleRoad, RescueTheWhaleFollowItsTutorialToTheDefaultFriendComeHomeAndGoOnFromThePanel) {
    // This test does without the fixture, so it prepares and removes its own folder.
    const fs::path data = fs::temp_directory_path() / ("isle-whale-road-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data, WhaleReadySave()));
    {
        // The inner block ends the runtime's life before the folder is removed after it.
        engine::RuntimeOptions opts;
        opts.dataFolder = data;
        auto rt = std::make_unique<engine::Runtime>(opts);
        ThreadPacing::Install(*rt);
        StartGame(*rt, StartupOptions{.acceptPrivacy = true, .cloudAccount = "whale-player"});
        // The script's touches need an island to land on, so it starts only after the load line
        // has appeared.
        ASSERT_TRUE(StepUntil(*rt, [] { return !IslandLoadedLine().empty(); }, "the island's load", 60));
        auto script = ShippedScript("rescue_the_whale_and_visit.tap");
        ASSERT_NE(script, nullptr);
        const std::string out = RunScriptToEnd(*rt, *script, 240);
        // The lines are looked for anywhere in the output, so their order is not checked. The
        // trips go from 5 to 4 with the visit of the default friend and to 3 with the random one,
        // which is the 3 expected from the stored count below.
        for (const char* line : {"quest q_0_whalesave done", "tutorial tt_use_whale",
                                 "textLimitTime \"Whale trips left today: 5/5\"", "read textNameFriend \"Reze\"",
                                 "quest q_0_whalevist done", "textLimitTime \"Whale trips left today: 4/5\"",
                                 "textLimitTime \"Whale trips left today: 3/5\"", "t_91 1->0"})
            EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        EXPECT_EQ(PlayerPrefController::OriginalUserWhaleVisitCount(), 3);
        EXPECT_FALSE(social::FollowController::Registered()->isVisitorMode);
        EXPECT_TRUE(data::DataWrapperInfo::HasUnlockedSocial());
        rt->StepFor(0.5f);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

// ---- the whale -----------------------------------------------------------------------------------

TEST_F(WhaleGame, TheStrandedWhalesBubbleSaysWhetherARescueNetIsInTheBag) {
    struct Case {
        int nets;
        const char* bubble;
    };
    for (Case c : {Case{1, "whale_bubble_blue"}, Case{0, "whale_bubble_red"}}) {
        SCOPED_TRACE(c.nets);
        // Each case begins in this order: close the old game, empty the folder, write the save,
        // start. Removing the folder first would take it from under a running game.
        rt.reset();
        fs::remove_all(data);
        Save(c.nets);
        Start();
        EXPECT_TRUE(Whale()->saveUI->activeSelf());
        EXPECT_EQ(Whale()->spriteRenderer->sprite->key, c.bubble);
        EXPECT_EQ(Playing(), "idle_ranAgroud");
        EXPECT_EQ(Body()->transform().localPosition, Whale()->ranAgroudPos->transform().localPosition);
    }
    // The rescue quest's find button points at the whale.
    quests::QuestLinks::Get().ArrowFindShowWhale();
    auto* arrow = objects::ArrowFind::Instance();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->IsShown());
    const engine::Vec3 at = arrow->ArrowPosition(), whale = Whale()->transform().position();
    // The arrow stands straight above the whale: the same x within 0.01, and a greater y.
    EXPECT_NEAR(at.x, whale.x, 0.01f);
    EXPECT_GT(at.y, whale.y);
}

TEST_F(WhaleGame, HiddenUntilTheThirdIslandsLastQuest) {
    ReturningSaveOptions options = WhaleReadySave();
    // Everything else in the ready save stays, so the missing finished quests are the one
    // difference that can keep the whale hidden.
    options.questsDone.clear();
    ASSERT_TRUE(MakeReturningSave(data, options));
    Start();
    EXPECT_FALSE(Body()->activeSelf());
    EXPECT_FALSE(Whale()->saveUI->activeSelf());
}

TEST_F(WhaleGame, ARescueLeavesNoNetWhetherTheNetWasInTheBagOrBoughtInThePopup) {
    for (bool bought : {false, true}) {
        SCOPED_TRACE(bought ? "bought in the popup" : "in the bag");
        rt.reset();
        fs::remove_all(data);
        // In the bag: one net and no gems. Bought: no net and 20 gems, so the tap opens the popup,
        // and the 10 gems left afterwards show a price of 10.
        Save(bought ? 0 : 1, false, bought ? 20 : 0);
        Start();
        Whale()->OnWhaleClicked();
        if (bought) {
            auto* popup = ui::ResourceMissingSingle::Instance();
            ASSERT_TRUE(popup && popup->IsOpen());
            // Opening the popup does not count as a rescue; the counter moves once the net has
            // been bought.
            EXPECT_EQ(SaveCounter(), 0);
            popup->OnClickBuy();
            Frames(0.1f);
            EXPECT_EQ(data::DataWrapperItem::Gem(), 10);
        }
        // Zero means something different in each case: the net from the bag was spent, and the
        // bought one was spent too rather than left in the bag.
        EXPECT_EQ(data::DataWrapperItem::GetItem("t_91"), 0);
        EXPECT_EQ(SaveCounter(), 1);
        EXPECT_FALSE(Whale()->spriteRenderer->gameObject().activeSelf());
        // Hidden while the camera comes to it, then awake.
        EXPECT_FALSE(Body()->activeSelf());
        Frames(1.5f);
        EXPECT_TRUE(Body()->activeSelf());
        EXPECT_FLOAT_EQ(world::CameraController::Instance()->MainCamera()->orthographicSize, WhaleController::CAMERA_SIZE);
    }
}

TEST_F(WhaleGame, TheRescueCounterKeepsAHigherCount) {
    Save();
    Start();
    // Written straight into the live record before the tap. The count must stay 2, neither set
    // back to 1 nor raised to 3.
    data::DataWrapperQuest::GetAchievement(data::AchievementType::OnSaveWhale, "whale_save")->count = 2;
    Whale()->OnWhaleClicked();
    EXPECT_EQ(SaveCounter(), 2);
}

TEST_F(WhaleGame, AsleepOnceTheDaysVisitsAreSpentAndAwakeWithFiveTheNextDay) {
    Save(0, true);
    Start(0, [](engine::Runtime&) {});
    EXPECT_FALSE(Whale()->isSleeping);
    PlayerPrefController::SetOriginalUserWhaleVisitCount(0);
    // No frame is stepped between this message and the checks after it, so the whale has to fall
    // asleep while the message is being delivered.
    SendVisitCount(0);
    EXPECT_TRUE(Whale()->isSleeping);
    EXPECT_EQ(Playing(), "to_sleep");
    // Tapped at home it still opens the panel.
    Whale()->OnWhaleClicked();
    EXPECT_TRUE(Panel().IsOpen());
    // Start(1) destroys this runtime, so the spent count is written out first; the next day's
    // start then has a stored 0 to raise to 5.
    rt->prefs().Save();
    Start(1);
    EXPECT_EQ(Visits(), 5);
    EXPECT_EQ(PlayerPrefController::OriginalUserWhaleLastResetDay(), Today());
    EXPECT_FALSE(Whale()->isSleeping);
    // Either animation will do, because the frames stepped during the start may already have
    // carried the whale from waking to idling.
    EXPECT_TRUE(Playing() == "wake_up" || Playing() == "idle") << Playing();
}

TEST_F(WhaleGame, AResetDayInTheFutureHoldsTheResetBackUntilThatDay) {
    Save(0, true);
    int today = 0;
    // This first start serves to learn the game's day number, from which the future reset day is
    // made.
    Start(0);
    today = Today();
    rt.reset();
    Start(0, [today](engine::Runtime& r) {
        r.prefs().SetInt(PlayerPrefController::OriginalUserWhaleVisitCount_KEY, 0);
        r.prefs().SetInt(PlayerPrefController::OriginalUserWhaleLastResetDay_KEY, today + 2);
        // Saved to disk because the two later starts set no preferences of their own and must
        // still find these.
        r.prefs().Save();
    });
    EXPECT_EQ(Visits(), 0);
    EXPECT_TRUE(Whale()->isSleeping);
    // The stored reset day is today + 2. On day 2 the two are equal and the count stays 0; on day
    // 3 the stored day has passed and the count becomes 5.
    Start(2);
    EXPECT_EQ(Visits(), 0);
    Start(3);
    EXPECT_EQ(Visits(), 5);
    EXPECT_FALSE(Whale()->isSleeping);
}

TEST_F(WhaleGame, TheFocusZoneHearsOnlyTheCamerasCollider) {
    Save(0, true);
    Start();
    auto* camera = world::CameraController::Instance()->MainCamera();
    const engine::Vec3 whale = Whale()->transform().position();
    // Every start of the spray sound so far.
    auto sprays = [] {
        size_t n = 0;
        auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>();
        // Each comparison adds 0 or 1. The list holds earlier starts as well, so the test compares
        // counts taken before and after a wait, not fixed totals.
        for (const auto& p : audio->sfxSource->played) n += p.clip == "sfx_whale_spray";
        return n;
    };
    // Only x and y are moved onto the whale; the camera keeps its own z.
    camera->transform().SetPosition({whale.x, whale.y, camera->transform().position().z});
    Frames(0.1f);
    EXPECT_TRUE(Whale()->isFocusZone);
    // One loop of the idle animation, whose spray event the skeleton plays once a loop.
    const size_t before = sprays();
    Frames(4.0f);
    EXPECT_EQ(sprays(), before + 1);
    camera->transform().SetPosition({whale.x + 40, whale.y + 40, camera->transform().position().z});
    Frames(0.1f);
    EXPECT_FALSE(Whale()->isFocusZone);
    // Counted again after the camera has left, so sounds started up to then do not matter; four
    // more seconds must add none.
    const size_t away = sprays();
    Frames(4.0f);
    EXPECT_EQ(sprays(), away);
    // Another collider in the zone changes nothing.
    auto* stone = engine::GameObject::Create("stone");
    // The stone lies on the whale's very centre while the camera is still 40 units off on both
    // axes, so focus gained now could come only from the stone.
    stone->transform().SetPosition(whale);
    stone->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
    Frames(0.1f);
    EXPECT_FALSE(Whale()->isFocusZone);
}

// ---- the random-visit panel ----------------------------------------------------------------------

TEST_F(WhaleGame, WithNoVisitLeftThePanelOffersTheResetForFiveGems) {
    Save(0, true);
    Start(0, VisitsLeft(0));
    Whale()->OnWhaleClicked();
    auto& panel = Panel();
    EXPECT_EQ(panel.textLimitTime->text, "Whale trips left today: 0/5");
    // At zero the two buttons trade places, so the panel does not offer a trip that cannot be paid
    // for with a visit.
    EXPECT_FALSE(panel.buttonGoNow->gameObject().activeSelf());
    EXPECT_TRUE(panel.buttonResetVisits->gameObject().activeSelf());
    EXPECT_EQ(panel.textResetCost->text, "5");
}

TEST_F(WhaleGame, TheResetTakesFiveGemsOrOpensTheGemShop) {
    struct Case {
        int gems, gemsAfter, visitsAfter;
        bool shop;
    };
    // The cases sit on both sides of the price: with 4 gems nothing is taken and the shop opens,
    // with 5 the bag is emptied and five visits return.
    for (Case c : {Case{4, 4, 0, true}, Case{5, 0, 5, false}}) {
        SCOPED_TRACE(c.gems);
        rt.reset();
        fs::remove_all(data);
        Save(0, true);
        Start(0, VisitsLeft(0));
        ASSERT_TRUE(Whale()->isSleeping);
        Whale()->OnWhaleClicked();
        // The quest's reward must have landed before the gems are counted; arriving later, it
        // would come on top of the adjusted bag.
        Frames(0.6f);
        // The whale-visit quest is done once a visit is spent, and pays its gems: the bag holds c.gems.
        const int owned = data::DataWrapperItem::Gem();
        // Brings the bag to exactly c.gems from either side; when it already holds that many,
        // neither line acts.
        if (owned > c.gems) data::DataWrapperItem::RemoveItem("ss_001", owned - c.gems);
        if (owned < c.gems) data::DataWrapperItem::AddItem("ss_001", c.gems - owned);
        Panel().buttonResetVisits->Press();
        EXPECT_EQ(data::DataWrapperItem::Gem(), c.gemsAfter);
        EXPECT_EQ(Visits(), c.visitsAfter);
        EXPECT_EQ(ui::PanelLinks::Get().ShopPanelActive(), c.shop);
        // The shop flag also stands for a refused reset: the whale sleeps on and the panel stays
        // open. A paid reset wakes the whale at once and has the panel closed 0.6 seconds later.
        EXPECT_EQ(Whale()->isSleeping, c.shop);
        Frames(0.6f);
        EXPECT_EQ(Panel().IsOpen(), c.shop);
    }
}

// A random-player endpoint on loopback that names one player and keeps what it was asked.
class RandomPlayerEndpoint {
public:
    // The route is set and the port bound before the thread starts, so Url() is complete as soon
    // as the constructor returns. The handler keeps `this`, so the object must stay where it is;
    // its mutex member already rules out copying and moving.
    explicit RandomPlayerEndpoint(std::string answer) : answer_(std::move(answer)) {
        server_.Post("/random", [this](const httplib::Request& req, httplib::Response& res) {
            // Requests are handled on the server's threads while the test reads from its own, so
            // bodies_ is touched under the lock. answer_ needs none for that: it is set before the
            // thread starts and not changed afterwards.
            std::lock_guard lock(mutex_);
            bodies_.push_back(req.body);
            res.set_content(answer_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~RandomPlayerEndpoint() {
        // stop() makes the listening call return, without which join() would wait forever. The
        // join is needed too, since destroying a joinable std::thread ends the process.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/random"; }
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex_);
        // Returns a copy made under the lock, so the caller can index it while further requests
        // arrive.
        return bodies_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string answer_;
    std::vector<std::string> bodies_;
};

TEST_F(WhaleGame, AVisitIsTakenBeforeTheIslandLoadsAndAFailedLoadNeitherGivesItBackNorDrawsThatPlayerAgain) {
    // A player the endpoint names but isle-cloud does not hold: the island cannot load.
    RandomPlayerEndpoint endpoint(R"({"success":true,"message":"","userId":"gone_player","username":"Gone","level":3,"avatarId":"2"})");
    Save(0, true);
    Start(0, VisitsLeft(3));
    social::PlayerLookupSettings::Get().randomPlayerUrl = endpoint.Url();
    Whale()->OnWhaleClicked();
    auto& panel = Panel();
    panel.buttonGoNow->Press();
    EXPECT_TRUE(panel.loadingIndicator->activeSelf());
    // The count drops from 3 to 2 while visitor mode is still off, so the visit is charged on the
    // draw and not on arrival.
    ASSERT_TRUE(StepUntil(*rt, [] { return Visits() == 2; }, "the visit taken", 20));
    EXPECT_FALSE(social::FollowController::Registered()->isVisitorMode);
    // The indicator going off marks the end of the attempt; the count is read again only then, to
    // see that the visit was not returned.
    ASSERT_TRUE(StepUntil(*rt, [&] { return !panel.loadingIndicator->activeSelf(); }, "the failed load", 30));
    EXPECT_EQ(Visits(), 2);
    EXPECT_TRUE(panel.buttonGoNow->IsInteractable());
    EXPECT_FALSE(social::FollowController::Registered()->isVisitorMode);
    panel.buttonGoNow->Press();
    // Waits for the request itself to arrive, not for the outcome of the second visit.
    ASSERT_TRUE(StepUntil(*rt, [&] { return endpoint.Bodies().size() == 2; }, "the second draw", 20));
    // The default "?" tells a missing field from an empty one: the first draw must send the field
    // with an empty value. The second must send the id that the first answer named.
    EXPECT_EQ(nlohmann::json::parse(endpoint.Bodies()[0]).value("excludeUserId", "?"), "");
    EXPECT_EQ(nlohmann::json::parse(endpoint.Bodies()[1]).value("excludeUserId", ""), "gone_player");
}

TEST_F(WhaleGame, AFailedDrawSaysWhyTakesNoVisitAndLeavesGoNowUsable) {
    RandomPlayerEndpoint endpoint(R"({"success":false,"message":"No players online"})");
    Save(0, true);
    Start(0, VisitsLeft(3));
    social::PlayerLookupSettings::Get().randomPlayerUrl = endpoint.Url();
    Whale()->OnWhaleClicked();
    auto& panel = Panel();
    panel.buttonGoNow->Press();
    ASSERT_TRUE(StepUntil(*rt, [&] { return !panel.loadingIndicator->activeSelf(); }, "the draw's answer", 20));
    // rfind with position 0 can match only at the start of the text, so this checks a prefix; the
    // endpoint's own message is looked for separately below.
    EXPECT_EQ(LastToast().rfind("No island to visit was found: ", 0), 0u) << LastToast();
    EXPECT_NE(LastToast().find("No players online"), std::string::npos) << LastToast();
    // No player was named, so the count stays at 3, unlike a named player whose island fails to
    // load.
    EXPECT_EQ(Visits(), 3);
    EXPECT_TRUE(panel.buttonGoNow->IsInteractable());
}

TEST_F(WhaleGame, OnTheDefaultFriendsIslandTheWhaleIsRescuedAndAResetSparesTheVisitedRecord) {
    Save(0, true, 7);
    Start();
    Whale()->OnWhaleClicked();
    Panel().OnClickGoNowTut();
    // Checked before any frame is stepped: going from the tutorial takes one of the five visits at
    // once.
    EXPECT_EQ(Visits(), 4);
    ASSERT_TRUE(StepUntil(
        *rt,
        [] {
            auto* f = social::FollowController::Registered();
            // Level 99 shows that the friend's record is the one being read; the visitor flag
            // alone would not say so. The whale's set-up is awaited as well, because the checks
            // below use it.
            return f && f->isVisitorMode && data::DataWrapperInfo::Level() == 99 && Whale() && Whale()->isInitialized;
        },
        "the default friend's island", 60));
    // Her record has not met the whale, yet a visitor finds it rescued.
    EXPECT_FALSE(data::DataWrapperQuest::IsQuestCompleted("q_3_02"));
    EXPECT_TRUE(Body()->activeSelf());
    EXPECT_FALSE(Whale()->saveUI->activeSelf());
    // During the visit this reads the friend's record, and it is kept to show that the reset
    // leaves her gems alone.
    const int visitedGems = data::DataWrapperItem::Gem();

    // Out of visits: the sleeping whale of a visit only says to go home.
    PlayerPrefController::SetOriginalUserWhaleVisitCount(0);
    SendVisitCount(0);
    EXPECT_TRUE(Whale()->isSleeping);
    Whale()->OnWhaleClicked();
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_EQ(LastToast(), "Go home to wake the whale up");

    // The HUD's whale button opens the panel; the reset takes the player's own gems.
    ui::PanelLinks::Get().VisitRandomFriendUIShow();
    // The player's own gems are read through OwnGems here, since DataWrapperItem::Gem() answers
    // for the visited record until the way home.
    const int own = VisitRandomFriendUI::OwnGems();
    ASSERT_GE(own, 7);  // the save's, and the whale-visit quest's reward once it is done
    Panel().buttonResetVisits->Press();
    EXPECT_EQ(Visits(), 5);
    EXPECT_EQ(data::DataWrapperItem::Gem(), visitedGems);
    EXPECT_EQ(VisitRandomFriendUI::OwnGems(), own - 5);

    social::VisitorMode::ExitVisitorMode(*social::FollowController::Registered());
    ASSERT_TRUE(StepUntil(
        *rt,
        [] {
            auto* f = social::FollowController::Registered();
            // The level returning to the ready save's value shows that the player's own record is
            // back, which the cleared visitor flag alone would not prove.
            return f && !f->isVisitorMode && data::DataWrapperInfo::Level() == WHALE_READY_LEVEL && Whale() &&
                   Whale()->isInitialized;
        },
        "the way home", 60));
    // At home the ordinary gem count is the player's own again, and the five spent abroad stay
    // spent: 7 before the reset would be 2 here.
    EXPECT_EQ(data::DataWrapperItem::Gem(), own - 5);
    EXPECT_EQ(Visits(), 5);
}

}  // namespace
}  // namespace isle::app
