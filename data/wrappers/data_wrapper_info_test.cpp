/*
 * Exercises the player profile against a real runtime, with a small level table and a fixed clock.
 * Most tests set fields of the shared record, call a static operation, and then compare the
 * record, the preferences, the bus lines and the analytics calls, often with their exact order.
 * The wrappers find the record through their static instance, so Init() has to run before any
 * operation. One test works without the fixture to show what happens before initialisation, and
 * the last two cover the tutorial and character wrappers on the same record.
 */
#include "data/wrappers/data_wrapper_info.h"

#include <gtest/gtest.h>

#include "data/wrappers/data_wrapper_character.h"
#include "data/wrappers/data_wrapper_fixture.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "frame/addressable_controller.h"
#include "frame/player_pref_controller.h"

namespace isle::data {
namespace {

using Prefs = frame::PlayerPrefController;
using Info = DataWrapperInfo;

// All three wrappers work on one record, because a level-up reaches into the tutorial wrapper for
// its passive hints.
struct InfoTest : testing::DataWrapperFixture {
    DataWrapperInfo info;
    DataWrapperTutorialDialog tutorials;
    DataWrapperCharacter characters;
    void SetUp() override {
        DataWrapperFixture::SetUp();
        Init();
    }
    // Tests call this again after changing the record to replay a start-up. The closing Take()
    // drops whatever the initialisation sent, so later checks start from an empty list.
    void Init() {
        info.Initialize(gameData);
        tutorials.Initialize(gameData);
        characters.Initialize(gameData);
        bus.Take();
    }
};

TEST_F(InfoTest, InitializeTakesTheLevelRowPreferencesAndClock) {
    gameData->level = 7;
    gameData->currentLevelStartTime = 5;
    gameData->currentLevelPlayTime = 321;
    Prefs::SetGoogleUserName("Gina");
    Prefs::SetAvatarIndex(6);
    Init();
    // Row 7 of the fixture's table: 100 + 7.
    EXPECT_EQ(Info::MaxEnergy(), 107);
    EXPECT_EQ(gameData->username, "Gina");
    EXPECT_EQ(gameData->avatarId, "6");
    // The old start of 5 gives way to the clock's time, while the 321 seconds already booked stay.
    EXPECT_EQ(gameData->currentLevelStartTime, 1'000'000);
    EXPECT_EQ(gameData->currentLevelPlayTime, 321);
    EXPECT_EQ(Info::Instance(), &info);

    gameData->level = 500;  // above the table: its last row
    Init();
    EXPECT_EQ(Info::MaxEnergy(), 130);
}

TEST_F(InfoTest, OneLevelUpPerGainAndTheRestStays) {
    // Level 3 needs 150 here: 140 + 30 leaves level 4 with 20.
    gameData->level = 3;
    gameData->exp = 140;
    // 40 seconds before the fixture's clock; with the 300 booked seconds this gives the 340
    // expected in LogLevelUp.
    gameData->currentLevelStartTime = 1'000'000 - 40;
    gameData->currentLevelPlayTime = 300;
    Info::AddExp(30);
    EXPECT_EQ(gameData->level, 4);
    EXPECT_EQ(gameData->exp, 20);
    EXPECT_EQ(gameData->currentLevelPlayTime, 0);
    EXPECT_EQ(gameData->currentLevelStartTime, 1'000'000);
    EXPECT_EQ(Info::MaxEnergy(), 104);
    // In the recorder's numbers 12 is the level-up, 1 the received item and 0 the data change, and
    // they must arrive in that order.
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"12", "1 ss_999 30", "0"}));
    EXPECT_EQ(analytics, (std::vector<std::string>{"Level=4", "LogLevelUp 4 340", "TrackLevel 4"}));
    analytics.clear();

    // A gain across two levels (need 200 at 4, 250 at 5) raises one level; passive hints 4 and 5 complete.
    Info::AddExp(500);
    // The remaining 20 plus 500 make 520; level 4 costs 200, which leaves 320. That would also pay
    // for level 5 (250), yet only one level is gained.
    EXPECT_EQ(gameData->level, 5);
    EXPECT_EQ(gameData->exp, 320);
    EXPECT_EQ(gameData->passiveTutorialCompleted, (std::vector<int>{4, 5}));
    // Type 27 reports a completed passive hint, and both come before the level-up.
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"27 4", "27 5", "12", "1 ss_999 500", "0"}));
    // The play time is 0 because the previous level-up reset the booked time and set the start to
    // the same fixed clock.
    EXPECT_EQ(analytics, (std::vector<std::string>{"Level=5", "LogLevelUp 5 0", "TrackLevel 5", "LogReachUserLevel 5"}));

    // The surplus makes the next level-up on the next call, even a gain of 0.
    Info::AddExp(0);
    EXPECT_EQ(gameData->level, 6);
    // 320 less the 250 of level 5.
    EXPECT_EQ(gameData->exp, 70);
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"12", "1 ss_999 0", "0"}));
    Info::AddExp(0);
    // 70 is below the 300 that level 6 needs, so no level-up line appears.
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"1 ss_999 0", "0"}));
}

TEST_F(InfoTest, ReachedLevelAnalyticsOnlyAtItsLevels) {
    struct Case { int from; bool reach; };
    // Starting from 29 also shows that the table's last level, 30, can still be reached.
    for (Case c : {Case{4, true}, Case{5, false}, Case{6, true}, Case{14, true}, Case{15, false}, Case{29, true}}) {
        gameData->level = c.from;
        // More than any row of the table asks for, so a gain of 0 raises one level in every case.
        gameData->exp = 10'000;
        analytics.clear();
        Info::AddExp(0);
        const std::string reach = "LogReachUserLevel " + std::to_string(c.from + 1);
        EXPECT_EQ(std::count(analytics.begin(), analytics.end(), reach), c.reach ? 1 : 0) << c.from;
        // TrackLevel comes with each level-up, whether or not the level is one of the reported
        // ones.
        EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "TrackLevel " + std::to_string(c.from + 1)), 1);
    }
}

TEST_F(InfoTest, PlayTimeOfAFutureStartIsTheStoredTimeAlone) {
    gameData->level = 2;
    // Exactly what level 2 needs; an equal amount is enough.
    gameData->exp = 100;
    // 500 seconds ahead of the clock, so it adds nothing and only the booked 75 remain.
    gameData->currentLevelStartTime = 1'000'500;
    gameData->currentLevelPlayTime = 75;
    Info::AddExp(0);
    // Index 1, because the "Level=3" property is recorded first.
    EXPECT_EQ(analytics.at(1), "LogLevelUp 3 75");
}

TEST_F(InfoTest, LevelStopsAtTheHighestRowAndKeepsTheExperience) {
    // Replaces the 30-row table, so level 12 is now the highest one that can be reached.
    LoadLevels(LevelTable(12));
    gameData->level = 12;
    gameData->exp = 0;
    Info::AddExp(1'000'000);
    Info::AddExp(5);
    EXPECT_EQ(gameData->level, 12);
    // Nothing is paid for a level, so both gains simply add up.
    EXPECT_EQ(gameData->exp, 1'000'005);
    EXPECT_TRUE(analytics.empty());
    EXPECT_EQ(bus.Take().size(), 4u);  // receive and data change, twice; no level-up

    // An old save above the table stays where it is.
    gameData->level = 40;
    Info::AddExp(1);
    // The level is neither raised nor pulled down to 12.
    EXPECT_EQ(gameData->level, 40);
    EXPECT_EQ(Info::MaxReachableLevel(), 12);
    // 647 below the int maximum, so a gain of 2,000 would pass it. Level 40 cannot rise, so
    // nothing is subtracted afterwards.
    gameData->exp = 2'147'483'000;
    Info::AddExp(2'000);  // saturates rather than overflowing
    EXPECT_EQ(gameData->exp, 2'147'483'647);
}

TEST_F(InfoTest, SettersAlsoWriteThePreferences) {
    struct Case { const char* avatar; int stored; };
    // Spaces around a number are accepted; letters, empty text and a number too large for int all
    // store 1. The record keeps the text unchanged in each case.
    for (Case c : {Case{"7", 7}, Case{"abc", 1}, Case{" 12 ", 12}, Case{"", 1}, Case{"99999999999", 1}}) {
        Info::SetAvatarId(c.avatar);
        EXPECT_EQ(Info::AvatarId(), c.avatar);
        EXPECT_EQ(Prefs::AvatarIndex(), c.stored) << c.avatar;
    }
    Info::SetUsername("Ola");
    EXPECT_EQ(Prefs::PlayerName(), "Ola");
    // This name is preferred over the "Ola" just stored, so the sync replaces the record's
    // username.
    Prefs::SetFBUserName("Fiona");
    Info::SyncUserDataFromPlayerPrefs();
    EXPECT_EQ(Info::Username(), "Fiona");
}

TEST_F(InfoTest, ExpeditionDiaryPages) {
    struct Case { const char* id; bool page; };
    // Both ends of the range, their neighbours outside it, a missing number, a trailing letter and
    // a capital S.
    for (Case c : {Case{"s_48", true}, Case{"s_57", true}, Case{"s_50", true}, Case{"s_47", false},
                   Case{"s_58", false}, Case{"s_", false}, Case{"", false}, Case{"m_50", false},
                   Case{"s_5x", false}, Case{"S_50", false}}) {
        EXPECT_EQ(Info::IsExpeditionDiary(c.id), c.page) << c.id;
    }
    // One below the cap: the first page reaches 10, the second is ignored and "m_01" is not a
    // page, hence a single message.
    gameData->storyProgress = 9;
    Info::CheckAndUpdateStoryProgress("s_49");
    Info::CheckAndUpdateStoryProgress("s_49");
    Info::CheckAndUpdateStoryProgress("m_01");
    EXPECT_EQ(gameData->storyProgress, 10);
    EXPECT_EQ(bus.Take(), std::vector<std::string>{"0"});
}

TEST_F(InfoTest, StoryProgressIsMigratedFromTheInventoryOnce) {
    // Initialize already migrated the new player's inventory (no pages).
    EXPECT_TRUE(Info::HasStoryProgressBeenInitialized());
    EXPECT_EQ(gameData->storyProgress, 0);
    // Removes the marker left by SetUp, so the migration can run once more.
    rt.prefs().DeleteKey(Prefs::STORY_PROGRESS_MIGRATED_KEY);

    gameData->inventory = {CountObject("s_48", 6), CountObject("s_50", 5), CountObject("s_48", 3),
                           CountObject("m_50", 9)};
    // 6 + 5 + 3 pages make 14, limited to 10; the nine "m_50" items are not counted.
    EXPECT_EQ(Info::CalculateStoryProgressFromInventory(), 10);
    // Keeps the first two stacks and cuts the second to one page, so the migration finds 6 + 1 =
    // 7.
    gameData->inventory.resize(2);
    gameData->inventory[1].countValue = 1;
    Info::MigrateStoryProgressIfNeeded();
    EXPECT_EQ(gameData->storyProgress, 7);
    EXPECT_EQ(rt.prefs().GetInt(Prefs::STORY_PROGRESS_MIGRATED_KEY), 1);
    EXPECT_TRUE(std::filesystem::exists(rt.prefs().file()));

    // The inventory still holds 7 pages; because the marker is back, the value 2 survives.
    gameData->storyProgress = 2;
    Info::MigrateStoryProgressIfNeeded();
    EXPECT_EQ(gameData->storyProgress, 2);
}

TEST_F(InfoTest, HomePlayerWhaleValues) {
    // No preference: 5, stored with today's day.
    EXPECT_EQ(Info::GetOriginalUserWhaleVisitCount(), 5);
    EXPECT_EQ(Prefs::OriginalUserWhaleVisitCount(), 5);
    EXPECT_EQ(Prefs::OriginalUserWhaleLastResetDay(), 1'000'000 / 86400);
    Prefs::SetOriginalUserWhaleVisitCount(2);
    EXPECT_EQ(Info::GetOriginalUserWhaleVisitCount(), 2);

    gameData->whaleLastResetDay = 3;
    gameData->accountId = "ACC1";
    // With the day at 0 and no visit, the getter falls back to the record's day 3.
    Prefs::SetOriginalUserWhaleLastResetDay(0);
    EXPECT_EQ(Info::GetOriginalUserWhaleLastResetDay(), 3);
    EXPECT_EQ(Info::GetOriginalUserAccountId(), "ACC1");
    Prefs::SetOriginalUserAccountId("HOME");
    EXPECT_EQ(Info::GetOriginalUserAccountId(), "HOME");

    bool visiting = true;
    // Captured by reference, so changing the local variable switches the mode without installing
    // the hook again. The variable must outlive each call that asks for the mode.
    FollowControllerHook::SetIsVisitorMode([&] { return visiting; });
    EXPECT_EQ(Info::GetOriginalUserWhaleLastResetDay(), 0);  // the preference as it is
}

TEST_F(InfoTest, HomePlayerSyncNeedsTheFollowManagerAndNoVisit) {
    gameData->whaleVisitCount = 3;
    gameData->whaleLastResetDay = 9;
    gameData->accountId = "ACC2";
    Info::SyncOriginalUserDataToPlayerPrefs();  // no follow manager: nothing
    Info::ForceSyncOriginalUserDataToPlayerPrefs();
    // -1 is what the preference gives while nothing is stored.
    EXPECT_EQ(Prefs::OriginalUserWhaleVisitCount(), -1);

    bool visiting = true;
    // Installing the hook also registers the follow manager, so from here on only the visit holds
    // the sync back.
    FollowControllerHook::SetIsVisitorMode([&] { return visiting; });
    Info::SyncOriginalUserDataToPlayerPrefs();
    EXPECT_EQ(Prefs::OriginalUserAccountId(), "");

    visiting = false;
    Info::SyncOriginalUserDataToPlayerPrefs();
    EXPECT_EQ(Prefs::OriginalUserWhaleVisitCount(), 3);
    // Day 11 and not the record's 9: the count was missing, so today was stored with it and the
    // record's day was no longer needed.
    EXPECT_EQ(Prefs::OriginalUserWhaleLastResetDay(), 1'000'000 / 86400);
    EXPECT_EQ(Prefs::OriginalUserAccountId(), "ACC2");

    gameData->whaleVisitCount = 4;  // the stored count never rises
    gameData->accountId = "ACC3";
    Info::ForceSyncOriginalUserDataToPlayerPrefs();
    EXPECT_EQ(Prefs::OriginalUserWhaleVisitCount(), 3);
    // The forced sync does take the record's day, even though one was already stored.
    EXPECT_EQ(Prefs::OriginalUserWhaleLastResetDay(), 9);
    EXPECT_EQ(Prefs::OriginalUserAccountId(), "ACC3");
    // Below the stored 3, so this time the count is replaced.
    gameData->whaleVisitCount = 1;
    Info::ForceSyncOriginalUserDataToPlayerPrefs();
    EXPECT_EQ(Prefs::OriginalUserWhaleVisitCount(), 1);
}

TEST_F(InfoTest, FrameHooksReachTheRecord) {
    Info::InstallFrameHooks();
    gameData->level = 9;
    // The first call returns the stored function, the second runs it.
    EXPECT_EQ(frame::AddressableController::PlayerLevel()(), 9);
    auto& hooks = frame::TimeManager::Hooks();
    hooks.addTotalPlayTimeMinute();
    hooks.addLevelPlayTime(42);
    hooks.setLevelStartTime(77);
    EXPECT_EQ(gameData->totalPlayTime, 1);
    EXPECT_EQ(gameData->currentLevelPlayTime, 42);
    // The value set through one hook is read back through the other, by way of the record.
    EXPECT_EQ(hooks.getLevelStartTime(), 77);
}

TEST_F(InfoTest, StaticsOutliveReinitialisation) {
    Info::MaxFood() = 4;
    Info::CurrentMap() = std::make_shared<MapState>();
    Init();
    EXPECT_EQ(Info::MaxFood(), 4);
    EXPECT_NE(Info::CurrentMap(), nullptr);
}

// Uses no fixture, because SetUp would initialise the wrappers. Operations must then log and
// return their fallback instead of touching a record.
TEST(DataWrapperInfoWithoutData, OperationsRefuseWithALogLine) {
    engine::Runtime rt;
    // Created before the operations, so that their log lines are captured.
    engine::LogCapture log;
    Info::AddExp(10);
    EXPECT_EQ(Info::Level(), 1);
    DataWrapperTutorialDialog::CompleteTutorial("tt0_1");
    EXPECT_FALSE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Amelia));
    EXPECT_TRUE(log.Contains("DataWrapperInfo: AddExp: the wrapper is not initialised"));
    EXPECT_TRUE(log.Contains("DataWrapperTutorialDialog: CompleteTutorial"));
}

TEST_F(InfoTest, TutorialsDialogsAndHints) {
    gameData->isPlayingTutorial = true;
    DataWrapperTutorialDialog::CompleteTutorial("tt0_1_7");
    // Raised again to show that completing a known tutorial still clears the flag, although the id
    // is not added twice.
    gameData->isPlayingTutorial = true;
    DataWrapperTutorialDialog::CompleteTutorial("tt0_1_7");
    EXPECT_EQ(gameData->tutorials, std::vector<std::string>{"tt0_1_7"});
    EXPECT_FALSE(gameData->isPlayingTutorial);
    EXPECT_TRUE(DataWrapperTutorialDialog::IsCompleteTutorial("tt0_1_7"));
    DataWrapperTutorialDialog::RemoveCompletedTutorial("tt0_1_7");
    // An id that was never completed can be removed without effect.
    DataWrapperTutorialDialog::RemoveCompletedTutorial("tt_none");
    EXPECT_FALSE(DataWrapperTutorialDialog::HasTutorialPlayed("tt0_1_7"));

    DataWrapperTutorialDialog::CompleteDialog("dl_1");
    EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("dl_1"));
    DataWrapperTutorialDialog::CompleteDialog("dl_1");
    EXPECT_EQ(DataWrapperTutorialDialog::GetAllDialogs()->size(), 2u);

    DataWrapperTutorialDialog::CompletePassiveTutorial(4);
    DataWrapperTutorialDialog::CompletePassiveTutorial(4);
    // Only the first completion sends a message; the repeat is silent. AddExp relies on this when
    // it completes both hints again at later level-ups.
    EXPECT_EQ(bus.Take(), std::vector<std::string>{"27 4"});
    EXPECT_TRUE(DataWrapperTutorialDialog::IsPassiveTutorialCompleted(4));
}

TEST_F(InfoTest, Characters) {
    EXPECT_TRUE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Cupid));
    EXPECT_FALSE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Robert));
    DataWrapperCharacter::UnlockCharacter(3);
    // The repeated unlock must leave the count checked below at 5.
    DataWrapperCharacter::UnlockCharacter(3);
    EXPECT_EQ(DataWrapperCharacter::GetUnlockCharacterCount(), 5);
    EXPECT_TRUE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Robert));
}

}  // namespace
}  // namespace isle::data
